/*
 * Tests TQV_HistoryList, a most-recently-used file list that keeps its entries as actions on a
 * base menu and mirrors them in the registry under \Software\<RegPath>\MRUList as File<n> paths
 * and Name<n> file names, newest at 0. Each test gets its own temporary folder and a registry path
 * named after the test, so stored lists do not leak between tests. The tests show the order a list
 * needs: the stored list is read when MaxItems is set after the path and base menu, and only a
 * loaded list writes an addition at once.
 */
#include "sheet/QV_HistoryList.h"

#include "common/TestEnv.h"
#include "platform/Registry.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <gtest/gtest.h>

namespace {

class HistoryList : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Names the registry path after the running test, so each test starts with no stored list.
        dir = testenv::makeTempDir(QStringLiteral("mru"));
        regPath = QStringLiteral("Varnex\\") + QString::fromLatin1(
                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
    }

    // Returns a path in the test folder, creating an empty file there unless create is false.
    QString file(const QString &name, bool create = true) const
    {
        const QString path = dir + QLatin1Char('/') + name;
        if (create) {
            QFile f(path);
            f.open(QIODevice::WriteOnly);
        }
        return path;
    }

    // A list on the menu with the test's own registry path.
    std::unique_ptr<TQV_HistoryList> makeList(QMenu &menu, int maxItems = 20) const
    {
        auto list = std::make_unique<TQV_HistoryList>();
        list->SetRegPath(regPath);
        list->SetBaseMenu(&menu);
        list->SetMaxItems(maxItems);
        return list;
    }

    static QStringList captions(const QMenu &menu)
    {
        QStringList out;
        for (const QAction *a : menu.actions())
            out << (a->isSeparator() ? QStringLiteral("-") : a->text());
        return out;
    }
    static QStringList entries(const TQV_HistoryList &list)
    {
        QStringList out;
        for (int i = 0; i < list.GetItemCount(); ++i)
            out << TQV_HistoryList::EntryHint(list.GetHistoryItem(i));
        return out;
    }
    std::optional<QString> stored(const QString &value) const
    {
        // Looks up the key without creating it; an absent key or value gives std::nullopt.
        const auto key = plat::RegistryKey::open(plat::HKEY_CURRENT_USER,
                                                 QStringLiteral("\\Software\\") + regPath + QStringLiteral("\\MRUList"), false);
        return key ? key->readString(value) : std::nullopt;
    }

    QString dir;
    QString regPath;
};

} // namespace

TEST_F(HistoryList, CreatedWithTheDefaults)
{
    TQV_HistoryList list;
    EXPECT_EQ(list.RegPath(), QStringLiteral("Company\\Program Name"));
    EXPECT_EQ(list.RegKey(), QStringLiteral("MRUList"));
    EXPECT_EQ(list.MaxItems(), 4);
    EXPECT_FALSE(list.IsLoaded());
    EXPECT_EQ(list.GetItemCount(), 0);
    EXPECT_EQ(list.GetHistoryItem(0), nullptr);
    list.SetRegPath(QStringLiteral("Varnex\\MRUList"));
    EXPECT_EQ(list.GetRegKeyPath(), QStringLiteral("\\Software\\Varnex\\MRUList\\MRUList"));
}

TEST_F(HistoryList, NewPathsGoOnTopAndAKnownOneMovesUp)
{
    QMenu menu;
    auto list = makeList(menu);
    // An empty list shows a single disabled "(none)" item.
    EXPECT_EQ(captions(menu), QStringList{"(none)"});
    EXPECT_FALSE(menu.actions().front()->isEnabled());

    const QString a = file("a.lbl"), b = file("b.lbl"), c = file("c.lbl");
    list->AddFile(a);
    list->AddFile(b);
    list->AddFile(c);
    EXPECT_EQ(captions(menu), (QStringList{"c.lbl", "b.lbl", "a.lbl"}));
    EXPECT_EQ(entries(*list), (QStringList{c, b, a}));
    // Adding a path already listed moves it to the top instead of adding it twice.
    list->AddFile(a);
    EXPECT_EQ(entries(*list), (QStringList{a, c, b}));
    EXPECT_EQ(captions(menu), (QStringList{"a.lbl", "c.lbl", "b.lbl"}));
}

TEST_F(HistoryList, WhatIsNotAddedAndWhatCountsAsNew)
{
    QMenu menu;
    auto list = makeList(menu, 2);
    const QString a = file("a.lbl"), b = file("b.lbl"), c = file("c.lbl");
    // A missing file, an empty path and a folder are all skipped while Directories is off.
    list->AddFile(file("missing.lbl", false));
    list->AddFile(QString());
    list->AddFile(dir); // a folder while Directories is off
    EXPECT_EQ(list->GetItemCount(), 0);

    list->AddFile(a);
    list->AddFile(b);
    // With MaxItems 2, adding c drops a, the oldest.
    list->AddFile(c); // a full list drops the oldest
    EXPECT_EQ(entries(*list), (QStringList{c, b}));

    // Other letter case: another entry (the file exists on a case-sensitive system).
    const QString upper = file("C.lbl");
    // "C.lbl" and "c.lbl" are different entries, so the new one pushes b out.
    list->AddFile(upper);
    EXPECT_EQ(entries(*list), (QStringList{upper, c}));

    TQV_HistoryList folders;
    QMenu menu2;
    folders.SetBaseMenu(&menu2);
    folders.SetDirectories(true);
    folders.SetMaxItems(3);
    folders.AddFile(a);
    // With Directories on, the folder is added while the file a is not.
    folders.AddFile(dir);
    EXPECT_EQ(entries(folders), QStringList{dir});
}

TEST_F(HistoryList, MenuWithItemsOfItsOwnGetsASeparator)
{
    QMenu menu;
    menu.addAction(QStringLiteral("열기"));
    menu.addAction(QStringLiteral("저장"));
    auto list = makeList(menu);
    EXPECT_EQ(captions(menu), (QStringList{"열기", "저장"}));
    list->AddFile(file("a.lbl"));
    list->AddFile(file("b.lbl"));
    // A separator sets the entries apart from the menu's own commands.
    EXPECT_EQ(captions(menu), (QStringList{"열기", "저장", "-", "b.lbl", "a.lbl"}));
    EXPECT_EQ(list->GetItemCount(), 2);
}

// The owner inserts its commands above (and below) the entries after the list
// has loaded: the entries are still the list's own items, the commands keep
// their captions and the stored list stays whole.
TEST_F(HistoryList, CommandsInsertedAroundTheEntriesAfterTheyLoadStayTheirs)
{
    const QString a = file("a.lbl"), b = file("b.lbl"), c = file("c.lbl");
    {
        QMenu first;
        auto list = makeList(first);
        list->AddFile(a);
        list->AddFile(b);
    }
    QMenu menu;
    QAction *quit = menu.addAction(QStringLiteral("끝내기"));
    auto list = makeList(menu);
    ASSERT_EQ(captions(menu), (QStringList{"끝내기", "-", "b.lbl", "a.lbl"}));
    // Commands inserted before quit, and one appended after the entries, must stay where they are
    // when the list rebuilds its entries.
    QAction *print = new QAction(QStringLiteral("인쇄"), &menu);
    menu.insertAction(quit, print);
    menu.insertAction(quit, new QAction(QStringLiteral("환경설정"), &menu));
    menu.insertSeparator(quit);
    QAction *after = menu.addAction(QStringLiteral("뒤"));

    list->AddFile(c);
    list->AddFile(a);
    EXPECT_EQ(captions(menu), (QStringList{"인쇄", "환경설정", "-", "끝내기", "-", "a.lbl", "c.lbl", "b.lbl", "뒤"}));
    EXPECT_EQ(entries(*list), (QStringList{a, c, b}));
    // The list writes nothing into the owner's commands, such as a status tip.
    EXPECT_EQ(print->statusTip(), QString());
    EXPECT_FALSE(after->isSeparator());
    EXPECT_EQ(stored(QStringLiteral("File0")), a);
    EXPECT_EQ(stored(QStringLiteral("File1")), c);
    EXPECT_EQ(stored(QStringLiteral("File2")), b);
    EXPECT_EQ(stored(QStringLiteral("Name2")), QStringLiteral("b.lbl"));

    QString clicked;
    list->SetOnClick([&clicked](TDynamicMenuBase *, const QString &f) { clicked = f; });
    list->GetHistoryItem(1)->trigger();
    EXPECT_EQ(clicked, c);
    // Lowering the limit to 1 removes c and b from the menu at once and keeps a, the newest.
    list->SetMaxItems(1);
    EXPECT_EQ(captions(menu), (QStringList{"인쇄", "환경설정", "-", "끝내기", "-", "a.lbl", "뒤"}));
}

TEST_F(HistoryList, ClickHandsTheFullPathToTheOwner)
{
    QMenu menu;
    auto list = makeList(menu);
    const QString a = file("a.lbl");
    list->AddFile(a);
    QString clicked;
    TDynamicMenuBase *sender = nullptr;
    list->SetOnClick([&](TDynamicMenuBase *s, const QString &f) {
        sender = s;
        clicked = f;
    });
    // Triggering an entry calls OnClick with the list itself and the full path.
    list->GetHistoryItem(0)->trigger();
    EXPECT_EQ(clicked, a);
    EXPECT_EQ(sender, list.get());
}

TEST_F(HistoryList, SavedListLoadsBackAndDropsDeletedFiles)
{
    const QString a = file("a.lbl"), b = file("b.lbl"), c = file("c.lbl");
    {
        QMenu menu;
        auto list = makeList(menu);
        list->AddFile(a);
        list->AddFile(b);
        list->AddFile(c);
        list->SaveToRegistry();
    }
    // File0 holds the newest path; Name0 holds just its file name.
    EXPECT_EQ(stored("File0"), c);
    EXPECT_EQ(stored("Name0"), QStringLiteral("c.lbl"));
    EXPECT_EQ(stored("File2"), a);

    // Deleting b before the next load drops it from the loaded list.
    QFile::remove(b);
    QMenu menu;
    auto list = makeList(menu);
    EXPECT_EQ(entries(*list), (QStringList{c, a}));
    EXPECT_TRUE(list->IsLoaded());
}

TEST_F(HistoryList, LoweringMaxItemsTrimsAtOnceAndTheNextSaveDeletesTheRest)
{
    QStringList paths;
    for (int i = 0; i < 8; ++i)
        paths << file(QStringLiteral("f%1.lbl").arg(i));
    QMenu menu;
    auto list = makeList(menu);
    for (const QString &p : paths)
        list->AddFile(p);
    list->SaveToRegistry();
    // Eight files were added, so the oldest, paths[0], is stored as File7.
    ASSERT_EQ(stored("File7"), paths[0]);

    // Keeps the newest five, paths[7] down to paths[3]; the registry is not changed until the next
    // save.
    list->SetMaxItems(5);
    EXPECT_EQ(list->GetItemCount(), 5);
    EXPECT_EQ(entries(*list).front(), paths[7]);
    EXPECT_EQ(stored("File7"), paths[0]); // kept until the next save
    // A limit of 0 is not taken.
    list->SetMaxItems(0);                 // ignored
    EXPECT_EQ(list->MaxItems(), 5);

    // This save writes File0 to File4 and removes the values beyond them, such as File5, Name5 and
    // File7.
    list->SaveToRegistry();
    EXPECT_EQ(stored("File4"), paths[3]);
    EXPECT_FALSE(stored("File5"));
    EXPECT_FALSE(stored("Name5"));
    EXPECT_FALSE(stored("File7"));
}

TEST_F(HistoryList, SavingAnEmptyListOrTheDefaultPathWritesNothing)
{
    const QString a = file("a.lbl");
    {
        QMenu menu;
        auto list = makeList(menu);
        list->AddFile(a);
        list->SaveToRegistry();
    }
    QMenu menu;
    TQV_HistoryList list;
    list.SetRegPath(regPath);
    list.SetBaseMenu(&menu);
    // Not loaded yet (MaxItems never set): no entries, and saving keeps the values.
    list.SaveToRegistry();
    EXPECT_EQ(stored("File0"), a);

    TQV_HistoryList unnamed;
    QMenu menu2;
    unnamed.SetBaseMenu(&menu2);
    unnamed.SetMaxItems(4);
    unnamed.AddFile(a);
    // With the default path, nothing is written even after an addition and a save.
    unnamed.SaveToRegistry();
    EXPECT_FALSE(plat::registryKeyExists(plat::HKEY_CURRENT_USER,
                                         QStringLiteral("\\Software\\Company\\Program Name\\MRUList")));
}

TEST_F(HistoryList, BaseMenuIsTakenOnce)
{
    QMenu first, second;
    TQV_HistoryList list;
    list.SetBaseMenu(&first);
    // The first menu set stays; the second gets no items.
    list.SetBaseMenu(&second);
    EXPECT_EQ(list.BaseMenu(), &first);
    EXPECT_TRUE(second.actions().isEmpty());
    // nullptr does not clear the menu either.
    list.SetBaseMenu(nullptr);
    EXPECT_EQ(list.BaseMenu(), &first);
}

// A file added to a loaded list is in the registry at once (a run that is
// killed keeps it); a list not loaded yet leaves the stored one alone.
TEST_F(HistoryList, AnAddedFileIsStoredAtOnce)
{
    const QString a = file("a.lbl"), b = file("b.lbl"), c = file("c.lbl");
    // File0, File1, ... as stored now.
    const auto storedFiles = [this] {
        QStringList files;
        // Reads File0, File1 and so on until the first missing value.
        for (int n = 0; const auto f = stored(QStringLiteral("File%1").arg(n)); ++n)
            files << *f;
        return files;
    };
    const struct {
        const char *name;
        QStringList added;
        QStringList kept;
    } rows[] = {
        {"new files on top", {a, b}, {b, a}},
        {"a known file moves up", {a, b, a}, {a, b}},
    };
    // Each row starts a new list that loads the stored list; the last row leaves a and b stored
    // for the check below.
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        QMenu menu;
        auto list = makeList(menu);
        for (const QString &f : r.added)
            list->AddFile(f);
        EXPECT_EQ(storedFiles(), r.kept);
        EXPECT_EQ(stored("Name0"), QFileInfo(r.kept.front()).fileName());
    }
    QMenu menu;
    TQV_HistoryList early;
    early.SetRegPath(regPath);
    early.SetBaseMenu(&menu);
    // Without SetMaxItems this list is not loaded, so adding c leaves the stored list of the last
    // row as it was.
    early.AddFile(c); // before MaxItems: the stored list is not read yet
    EXPECT_EQ(storedFiles(), (QStringList{a, b}));
}
