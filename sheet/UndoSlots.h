// The numbered snapshot files undo and redo go through: at most kUndoSlots
// of them per history, the oldest dropped when a new one comes.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <functional>

namespace undo {

constexpr int kUndoSlots = 10;

// The whole file, or nothing when it does not open.
inline QByteArray fileBytes(const QString &path)
{
    QFile in(path);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

// The slot after `step` for the next snapshot; when every slot is taken the
// oldest goes and the others move down one.
inline int nextSlot(int step, const std::function<QString(int)> &slotFile)
{
    ++step;
    if (step > kUndoSlots) {
        QFile::remove(slotFile(1));
        for (int i = 1; i < kUndoSlots; ++i)
            QFile::rename(slotFile(i + 1), slotFile(i));
        step = kUndoSlots;
    }
    return step;
}

} // namespace undo
