// The numbered snapshot files undo and redo go through: at most kUndoSlots
// of them per history, the oldest dropped when a new one comes; and how a
// change the user makes becomes a step.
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

// A change the user made, as both programs record it: the design is
// modified and, with the undo option of the change's kind on, its state
// becomes a step (takeStep).
inline void recordEdit(bool &modified, bool undoable, const std::function<void()> &takeStep)
{
    modified = true;
    if (undoable)
        takeStep();
}

// A change that takes objects away or brings them: a state no step holds yet
// (a change made without one) is recorded first, so that undo takes back
// this change alone; then, when change answers that it changed anything, the
// change is recorded as above.
inline void undoableEdit(bool &modified, bool undoable, const std::function<void()> &takeStep,
                         const std::function<bool()> &change)
{
    if (undoable)
        takeStep();
    if (change())
        recordEdit(modified, undoable, takeStep);
}

} // namespace undo
