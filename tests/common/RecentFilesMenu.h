#pragma once
// The File menu of either program with its recent files: each row's caption
// and command, the list's own entries and the stored list.
#include "platform/Registry.h"
#include "sheet/QV_HistoryList.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <QStringList>

#include <functional>

#include <gtest/gtest.h>

namespace recentmenu {

// "-" for a separator, else caption, object name and shortcut: what a row
// shows and which command it runs.
inline QString row(const QAction *a)
{
    if (a->isSeparator())
        return QStringLiteral("-");
    return a->text() + QLatin1Char('|') + a->objectName() + QLatin1Char('|') + a->shortcut().toString();
}

inline QStringList rows(const QMenu &menu)
{
    QStringList out;
    for (const QAction *a : menu.actions())
        out << row(a);
    return out;
}

inline void writeStored(const QString &keyPath, const QStringList &files)
{
    auto key = plat::RegistryKey::open(plat::HKEY_CURRENT_USER, keyPath, true);
    ASSERT_TRUE(key);
    for (int i = 0; i < files.size(); ++i) {
        key->writeString(QStringLiteral("File%1").arg(i), files[i]);
        key->writeString(QStringLiteral("Name%1").arg(i), QFileInfo(files[i]).fileName());
    }
}

// The stored paths, newest first, each with its name beside it.
inline QStringList stored(const QString &keyPath)
{
    QStringList files;
    const auto key = plat::RegistryKey::open(plat::HKEY_CURRENT_USER, keyPath, false);
    for (int n = 0; key; ++n) {
        const auto file = key->readString(QStringLiteral("File%1").arg(n));
        if (!file)
            break;
        EXPECT_EQ(key->readString(QStringLiteral("Name%1").arg(n)).value_or(QString()), QFileInfo(*file).fileName());
        files << *file;
    }
    return files;
}

// The menu shows its own rows (as a menu without recent files has them),
// then a separator and one entry per file, newest first; those entries are
// the list's.
inline void expectMenu(const QMenu &menu, const TQV_HistoryList &list, const QStringList &own,
                       const QStringList &files)
{
    QStringList expected = own;
    if (!files.isEmpty())
        expected << QStringLiteral("-");
    for (const QString &f : files)
        expected << QFileInfo(f).fileName() + QStringLiteral("||");
    EXPECT_EQ(rows(menu).join(QLatin1Char('\n')).toStdString(), expected.join(QLatin1Char('\n')).toStdString());
    ASSERT_EQ(list.GetItemCount(), files.size());
    const QList<QAction *> actions = menu.actions();
    for (int i = 0; i < files.size(); ++i) {
        EXPECT_EQ(list.GetHistoryItem(i), actions.value(own.size() + 1 + i)) << i;
        EXPECT_EQ(TQV_HistoryList::EntryHint(list.GetHistoryItem(i)), files[i]);
    }
}

// One step of a user and the files the list then holds, newest first.
struct Step {
    const char *what;
    std::function<void()> run;
    QStringList files;
};

// Runs the steps on the window form holds (a step may make it anew) and
// checks after each its File menu, the stored list and that every file
// dialog answer was taken.
template <class FormHolder>
void expectSteps(std::initializer_list<Step> steps, const FormHolder &form, const QStringList &own,
                 const QString &keyPath, const QStringList &answersLeft)
{
    for (const Step &step : steps) {
        SCOPED_TRACE(step.what);
        step.run();
        EXPECT_TRUE(answersLeft.isEmpty());
        expectMenu(*form->FileMenu, *form->QV_HistoryList1, own, step.files);
        EXPECT_EQ(stored(keyPath).join(QLatin1Char('\n')).toStdString(),
                  step.files.join(QLatin1Char('\n')).toStdString());
    }
}

} // namespace recentmenu
