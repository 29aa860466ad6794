// The play-list dialog (folders and MP3 files of a folder, checked entries,
// .mpl files) and the track lists the Insert menu makes of it.
#include "cdlabel/MPPlayList_Frm.h"
#include "cdlabel/MainForm.h"
#include "cdlabel/SorvaneShippedFixture.h"

#include "desktop/ObjectRecord.h"
#include "objects/QV_MPListBox.h"
#include "platform/TextCodec.h"
#include "sheet/Handles1.h"

#include <QAction>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QComboBox>
#include <QAbstractFileIconProvider>
#include <QFile>
#include <QFileSystemModel>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTreeView>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <cstdio>

#include <ftw.h>
#include <sys/stat.h>

using namespace sorvane;

namespace {

// Turns the UTF-8 literals of this file into QString for comparing with captions.
QString u8(const char *text)
{
    return QString::fromUtf8(text);
}

// Each test gets its own temporary folder, and SetUp stops the test at once when that folder could
// not be made.
class PlayList : public SorvaneShipped {
protected:
    void SetUp() override
    {
        SorvaneShipped::SetUp();
        ASSERT_TRUE(dir.isValid());
    }
    // A dummy MP3 file of the given size below the test folder.
    QString mp3(const QString &relative, qint64 size)
    {
        // Parent folders are created first, so a path such as album/b.mp3 works in an empty
        // folder. The file holds exactly size bytes, and that count is what the list shows as the
        // entry's sub-item.
        const QString path = dir.filePath(relative);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
        f.write(QByteArray(size, 'x'));
        return path;
    }
    // Creates the folder and any missing parents, then returns its full path.
    QString folder(const QString &relative)
    {
        QDir().mkpath(dir.filePath(relative));
        return dir.filePath(relative);
    }
    // Rows are top-level item indexes and must already be listed. Checking uses column 0, which
    // holds the check box.
    static void check(TMPPlayListFrm &dialog, std::initializer_list<int> rows)
    {
        for (int row : rows)
            dialog.ListView1->topLevelItem(row)->setCheckState(0, Qt::Checked);
    }
    // Returns an empty array when the file cannot be opened, so a missing file compares as empty
    // content.
    static QByteArray bytesOf(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The dialog's file dialogs answer with path and remember what they
    // were asked.
    void answerFileDialogs(TMPPlayListFrm &dialog, const QString &path)
    {
        // Each request is recorded before the fixed path is returned, so tests can check the save
        // flag, the filter and the default extension of every file dialog the form asked for.
        dialog.FileDialogHandler = [this, path](QWidget *, const FileDialogRequest &r) {
            requests.push_back(r);
            return path;
        };
    }

    // Removed together with everything it holds when the fixture ends. Names that are not UTF-8
    // need removeTree instead.
    QTemporaryDir dir;
    // Filled by answerFileDialogs in the order the dialog asks.
    std::vector<FileDialogRequest> requests;
};

// Removes a folder with all it holds: QTemporaryDir leaves names that are
// not UTF-8 behind.
void removeTree(const QByteArray &path)
{
    ::nftw(path.constData(), [](const char *p, const struct stat *, int, FTW *) { return std::remove(p); }, 16,
           FTW_DEPTH | FTW_PHYS);
}

// Turns entries into plain caption and sub-item pairs, so EXPECT_EQ can compare them with
// brace-written lists.
std::vector<std::pair<QString, QStringList>> pairs(const QList<PlayListEntry> &entries)
{
    std::vector<std::pair<QString, QStringList>> out;
    for (const PlayListEntry &e : entries)
        out.emplace_back(e.caption, e.subItems);
    return out;
}

} // namespace

// ---- listing a folder --------------------------------------------------------------------------

TEST_F(PlayList, ListsFoldersOrMp3FilesWithoutHiddenOrReadOnlyOnes)
{
    // The read-only file, the dot-named file and folder, and the .txt file are all expected to be
    // left out. A.MP3 is expected in, so the extension is matched whatever its case.
    mp3(QStringLiteral("album/b.mp3"), 2500);
    mp3(QStringLiteral("album/A.MP3"), 100);
    mp3(QStringLiteral("album/.hidden.mp3"), 10);
    const QString locked = mp3(QStringLiteral("album/locked.mp3"), 30);
    // Owner and group may read but nobody may write, so this file is read-only.
    ASSERT_TRUE(QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    mp3(QStringLiteral("album/notes.txt"), 5);
    folder(QStringLiteral("album/Music"));
    folder(QStringLiteral("album/.cache"));
    folder(QStringLiteral(u"album/보너스"));

    // The type is the index given to SetItemIndex: 0 lists folders and 1 lists MP3 files.
    struct Row {
        const char *name;
        int type;
        std::vector<std::pair<QString, QStringList>> entries;
    };
    // MP3 entries carry their size in bytes, while folder entries carry a single blank. A.MP3 is
    // listed before b.mp3.
    const Row rows[] = {
        {"MP3 files with their sizes",
         1,
         {{QStringLiteral("A.MP3"), {QStringLiteral("100")}}, {QStringLiteral("b.mp3"), {QStringLiteral("2500")}}}},
        {"folders with a blank",
         0,
         {{QStringLiteral("Music"), {QStringLiteral(" ")}}, {u8("보너스"), {QStringLiteral(" ")}}}},
    };
    for (const Row &r : rows) {
        // A new dialog for each row, so no folder or type carries over from the last row.
        TMPPlayListFrm dialog;
        dialog.SetItemIndex(r.type);
        dialog.SelectFolder(dir.filePath(QStringLiteral("album")));
        EXPECT_EQ(pairs(dialog.Entries()), r.entries) << r.name;
        EXPECT_EQ(dialog.StatusPanel2->text(), dir.filePath(QStringLiteral("album"))) << r.name;
        EXPECT_TRUE(dialog.CheckedCaptions().isEmpty()) << r.name;
    }
}

// The tree never reads a file to tell its type: some files (/proc/kmsg)
// never answer a read.
TEST_F(PlayList, TheFolderTreeTellsFileTypesWithoutReadingThem)
{
    // A file with no extension whose content begins with a recognisable file signature. Only
    // reading the file could tell its type apart.
    const QString png = dir.filePath(QStringLiteral("picture"));
    {
        QFile f(png);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(64, '\0'));
    }
    TMPPlayListFrm dialog;
    const QAbstractFileIconProvider *icons = dialog.ShellModel->iconProvider();
    ASSERT_NE(icons, nullptr);
    // Asking for the type must give the plain "File" without looking at the content.
    EXPECT_EQ(icons->type(QFileInfo(png)), QStringLiteral("File"));
    EXPECT_EQ(icons->type(QFileInfo(dir.path())), QStringLiteral("Folder"));
}

// A dialog shown with no folder chosen lists the home folder.
TEST_F(PlayList, TheFirstShowChoosesTheHomeFolder)
{
    // HOME is saved first and put back at the end, so later tests see the real home folder again.
    const QByteArray oldHome = qgetenv("HOME");
    const QString home = folder(QStringLiteral("home"));
    qputenv("HOME", home.toUtf8());
    {
        TMPPlayListFrm dialog;
        EXPECT_TRUE(dialog.SelectedFolder().isEmpty());
        // Showing the dialog chooses the home folder only while none is chosen. After another
        // folder is chosen, hiding and showing again keeps it.
        dialog.show();
        EXPECT_EQ(dialog.SelectedFolder(), home);
        dialog.SelectFolder(dir.path());
        dialog.hide();
        dialog.show();
        EXPECT_EQ(dialog.SelectedFolder(), dir.path());
    }
    qputenv("HOME", oldHome);
}

TEST_F(PlayList, TheTypeChangesTheListOnlyWhenAnotherFolderIsChosen)
{
    mp3(QStringLiteral("one/a.mp3"), 1);
    folder(QStringLiteral("one/sub"));
    folder(QStringLiteral("two/inner"));
    TMPPlayListFrm dialog;
    // A new dialog starts on the folder type with Open disabled.
    EXPECT_EQ(dialog.ItemIndex(), 0);
    EXPECT_FALSE(dialog.OpenBtn->isEnabled());

    dialog.SetItemIndex(1);
    dialog.SelectFolder(dir.filePath(QStringLiteral("one")));
    ASSERT_EQ(dialog.ListView1->topLevelItemCount(), 1);
    // Clicking the folder type does not redraw the list, so a.mp3 stays shown until another folder
    // is chosen.
    dialog.ViewTypeButton(0)->click();
    EXPECT_EQ(dialog.ListView1->topLevelItem(0)->text(0), QStringLiteral("a.mp3"));
    dialog.SelectFolder(dir.filePath(QStringLiteral("two")));
    ASSERT_EQ(dialog.ListView1->topLevelItemCount(), 1);
    EXPECT_EQ(dialog.ListView1->topLevelItem(0)->text(0), QStringLiteral("inner"));

    // The file type empties the list and keeps it while folders are chosen.
    dialog.ViewTypeButton(2)->click();
    // The file type enables Open and empties the list. The status bar still follows the chosen
    // folder.
    EXPECT_TRUE(dialog.OpenBtn->isEnabled());
    EXPECT_EQ(dialog.ListView1->topLevelItemCount(), 0);
    dialog.SelectFolder(dir.filePath(QStringLiteral("one")));
    EXPECT_EQ(dialog.ListView1->topLevelItemCount(), 0);
    EXPECT_EQ(dialog.StatusPanel2->text(), dir.filePath(QStringLiteral("one")));
}

// ---- play-list files ---------------------------------------------------------------------------

TEST_F(PlayList, SavesTheCheckedEntriesAndLoadsThemUnchecked)
{
    // Sizes are 100 times the letter's place: a is 100 bytes, b 200, c 300 and d 400.
    for (const char *name : {"a.mp3", "b.mp3", "c.mp3", "d.mp3"})
        mp3(QStringLiteral("songs/") + QLatin1String(name), 100 * (name[0] - 'a' + 1));
    const QString file = dir.filePath(QStringLiteral("list"));
    {
        TMPPlayListFrm dialog;
        dialog.SetItemIndex(1);
        dialog.SelectFolder(dir.filePath(QStringLiteral("songs")));
        // Rows 1 and 3 are b.mp3 and d.mp3, so the saved file holds only those two lines.
        check(dialog, {1, 3});
        answerFileDialogs(dialog, file);
        dialog.SaveBtn->click();
    }
    // The name is used as typed: no extension is added.
    EXPECT_EQ(bytesOf(file), QByteArray("b.mp3:200\r\nd.mp3:400\r\n"));
    ASSERT_EQ(requests.size(), 1u);
    // The save dialog offers the .mpl filter with no default extension.
    EXPECT_TRUE(requests[0].save);
    EXPECT_EQ(requests[0].filter, QStringLiteral("MP3 List|*.mpl"));
    EXPECT_TRUE(requests[0].defaultExt.isEmpty());

    TMPPlayListFrm dialog;
    answerFileDialogs(dialog, file);
    // The file type is what enables Open. The loaded entries come in unchecked and keep their
    // sizes in column 1.
    dialog.ViewTypeButton(2)->click();
    dialog.OpenBtn->click();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_FALSE(requests[1].save);
    EXPECT_EQ(requests[1].filter, QStringLiteral("MP3 List|*.mpl"));
    EXPECT_EQ(pairs(dialog.Entries()), (std::vector<std::pair<QString, QStringList>>{
                                           {QStringLiteral("b.mp3"), {QStringLiteral("200")}},
                                           {QStringLiteral("d.mp3"), {QStringLiteral("400")}}}));
    EXPECT_TRUE(dialog.CheckedCaptions().isEmpty());
    EXPECT_EQ(dialog.ListView1->topLevelItem(1)->text(1), QStringLiteral("400"));
}

TEST_F(PlayList, AFolderEntryIsWrittenWithAQuotedBlank)
{
    // A checked folder is saved as its name followed by a quoted blank. Loading the file gives the
    // blank sub-item back.
    folder(QStringLiteral("root/Music"));
    const QString file = dir.filePath(QStringLiteral("folders.mpl"));
    {
        TMPPlayListFrm dialog;
        dialog.SelectFolder(dir.filePath(QStringLiteral("root")));
        check(dialog, {0});
        ASSERT_TRUE(dialog.SavePlayList(file));
    }
    EXPECT_EQ(bytesOf(file), QByteArray("Music:\" \"\r\n"));
    TMPPlayListFrm dialog;
    ASSERT_TRUE(dialog.LoadPlayList(file));
    EXPECT_EQ(dialog.Entries(), (QList<PlayListEntry>{{QStringLiteral("Music"), {QStringLiteral(" ")}}}));
}

// A name with a CP949 form is written as CP949 bytes with no mark. A name without one is written
// as marked UTF-8. Blanks, commas, quotes and colons in a name must all read back as the same
// single name.
TEST_F(PlayList, EveryNameReadsBackAsSaved)
{
    struct Row {
        const char *name;
        const char *file;
        bool marked; // written as UTF-8 behind the mark
    };
    const Row rows[] = {
        {"Korean", "봄날의 노래.mp3", false},
        {"no CP949 form", "เพลง ♬ 🎵.mp3", true},
        {"blanks", "  My  Song .mp3", false},
        {"comma", "a,b.mp3", false},
        {"quote", "say \"hi\".mp3", false},
        {"colon", "12:30 live: 1.mp3", false},
    };
    for (const Row &r : rows) {
        const QString name = u8(r.file);
        // Each row uses its own folder, so its one MP3 file is the only listed entry. The file
        // "1234567" is 7 bytes, which is why the expected size is "7".
        QTemporaryDir songs;
        ASSERT_TRUE(songs.isValid());
        {
            QFile f(songs.filePath(name));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << r.name;
            f.write("1234567");
        }
        const QString file = songs.filePath(QStringLiteral("x.mpl"));
        {
            TMPPlayListFrm dialog;
            dialog.SetItemIndex(1);
            dialog.SelectFolder(songs.path());
            ASSERT_EQ(dialog.ListView1->topLevelItemCount(), 1) << r.name;
            check(dialog, {0});
            ASSERT_TRUE(dialog.SavePlayList(file)) << r.name;
        }
        const QByteArray bytes = bytesOf(file);
        // Unmarked rows must match the CP949 form of the whole line byte for byte.
        EXPECT_EQ(bytes.startsWith("\xEF\xBB\xBF"), r.marked) << r.name;
        if (!r.marked) {
            EXPECT_EQ(bytes, plat::toCp949(name + QStringLiteral(":7\r\n"))) << r.name;
        }
        TMPPlayListFrm dialog;
        ASSERT_TRUE(dialog.LoadPlayList(file)) << r.name;
        EXPECT_EQ(dialog.Entries(), (QList<PlayListEntry>{{name, {QStringLiteral("7")}}})) << r.name;
    }
}

// A Korean line is written in CP949: these very bytes.
TEST_F(PlayList, AKoreanLineIsWrittenInCp949)
{
    // Writing and reading without the dialog: the entry must give exactly these bytes, and reading
    // them back gives the entry.
    EXPECT_EQ(WritePlayList({{u8("노래.mp3"), {QStringLiteral("7")}}}),
              QByteArray("\xB3\xEB\xB7\xA1.mp3:7\r\n"));
    EXPECT_EQ(ReadPlayList(QByteArray("\xB3\xEB\xB7\xA1.mp3:7\r\n")),
              (QList<PlayListEntry>{{u8("노래.mp3"), {QStringLiteral("7")}}}));
}

// Names holding line breaks stay one entry each: in the list, in the saved
// file and in the track list; names that are not UTF-8 (CP949 names copied
// from Windows) are listed, read as CP949 or with "?" for bytes that read
// as nothing.
TEST_F(PlayList, OddNamesStayOneEntryAndAreNeverLeftOut)
{
    const QString songs = folder(QStringLiteral("odd"));
    // The folder is handled as raw bytes, so files can be made with names that QString could not
    // carry.
    const QByteArray raw = QFile::encodeName(songs) + '/';
    const auto cleanUp = qScopeGuard([&raw] { removeTree(raw); });
    // Names hold \n, \r or \r\n, CP949 bytes, or bytes that are valid in neither encoding. The
    // file is made with fopen, so the name reaches the disk as these exact bytes.
    const QByteArray names[] = {
        "a\nb.mp3", "c\rd.mp3", "e\r\nf.mp3", "\xB3\xEB\xB7\xA1.mp3", "\xFF\xFEx.mp3", "plain.mp3",
    };
    for (const QByteArray &name : names) {
        FILE *f = std::fopen((raw + name).constData(), "wb");
        ASSERT_NE(f, nullptr) << name.toHex().toStdString();
        std::fputs("12345", f);
        std::fclose(f);
    }
    ASSERT_EQ(::mkdir((raw + "live\r\nset").constData(), 0755), 0);
    ASSERT_EQ(::mkdir((raw + "\xB0\xA1\xBF\xE4").constData(), 0755), 0); // 가요 in CP949

    TMPPlayListFrm dialog;
    dialog.SetItemIndex(1);
    dialog.SelectFolder(songs);
    // Each line break in a name, whether one or two characters, shows as one blank. Each byte that
    // reads as nothing shows as "?". Every file holds 5 bytes.
    const QStringList expected = {QStringLiteral("??x.mp3"), QStringLiteral("a b.mp3"), QStringLiteral("c d.mp3"),
                                  QStringLiteral("e f.mp3"), QStringLiteral("plain.mp3"), u8("노래.mp3")};
    QStringList shown;
    for (const PlayListEntry &e : dialog.Entries()) {
        shown << e.caption;
        EXPECT_EQ(e.subItems, QStringList{QStringLiteral("5")}) << e.caption.toStdString();
    }
    EXPECT_EQ(shown, expected);

    // Every row is checked, so all six names are saved.
    for (int row = 0; row < dialog.ListView1->topLevelItemCount(); ++row)
        check(dialog, {row});
    const QString file = dir.filePath(QStringLiteral("odd.mpl"));
    ASSERT_TRUE(dialog.SavePlayList(file));
    const QByteArray bytes = bytesOf(file);
    // The file has six lines, and \r and \n appear only in the six line ends, so no break from a
    // name reaches the file. The CP949-named file is written back as its own bytes.
    EXPECT_EQ(bytes.count("\r\n"), 6);
    EXPECT_EQ(bytes.count('\r'), 6);
    EXPECT_EQ(bytes.count('\n'), 6);
    EXPECT_TRUE(bytes.contains("\xB3\xEB\xB7\xA1.mp3:5\r\n"));
    EXPECT_EQ(pairs(ReadPlayList(bytes)).size(), 6u);
    // A name read from a file shows as the dialog shows it, and is written
    // and read back the same.
    const QList<PlayListEntry> read = ReadPlayList(QByteArray("a\x12\x13" "b.mp3:5\r\n"));
    ASSERT_EQ(read.size(), 1);
    EXPECT_EQ(read[0].caption, QStringLiteral("a b.mp3"));
    EXPECT_EQ(ReadPlayList(WritePlayList(read)), read);

    // Folders likewise.
    dialog.SetItemIndex(0);
    // Another folder is chosen first, because changing the type alone leaves the list as it is.
    dialog.SelectFolder(dir.path());
    dialog.SelectFolder(songs);
    QStringList folders;
    for (const PlayListEntry &e : dialog.Entries())
        folders << e.caption;
    EXPECT_EQ(folders, (QStringList{QStringLiteral("live set"), u8("가요")}));

    // A caption given with a break is written as one line too.
    EXPECT_EQ(WritePlayList({{QStringLiteral("x\r\ny"), {QStringLiteral("1")}}}), QByteArray("x y:1\r\n"));
}

TEST_F(PlayList, ReadsLinesOfAnyEndAndEncoding)
{
    // A lone \n or \r ends a line, and so does the end of the file. A blank line still gives an
    // empty entry, and a line with no colon gives a caption with no sub-items. Sub-items split at
    // blanks and commas, while quotes keep "3 4" whole.
    struct Row {
        const char *name;
        QByteArray bytes;
        std::vector<std::pair<QString, QStringList>> entries;
    };
    const Row rows[] = {
        {"empty file", {}, {}},
        {"no colon", "plain", {{QStringLiteral("plain"), {}}}},
        {"last line without an end", "a:1\r\nb:2", {{"a", {"1"}}, {"b", {"2"}}}},
        {"LF and lone CR", "a:1\nb:2\rc:3\r\n", {{"a", {"1"}}, {"b", {"2"}}, {"c", {"3"}}}},
        {"blank line in between", "a:1\r\n\r\nb:2\r\n", {{"a", {"1"}}, {"", {}}, {"b", {"2"}}}},
        {"several sub-items", "x:1 2,\"3 4\"\r\n", {{"x", {"1", "2", "3 4"}}}},
        {"CP949", plat::toCp949(u8("노래:5\r\n")), {{u8("노래"), {"5"}}}},
        {"marked UTF-8", QByteArray("\xEF\xBB\xBF") + u8("노래:5\r\n").toUtf8(), {{u8("노래"), {"5"}}}},
    };
    for (const Row &r : rows)
        EXPECT_EQ(pairs(ReadPlayList(r.bytes)), r.entries) << r.name;
}

TEST_F(PlayList, AFileThatCannotBeWrittenIsToldAndLosesNothing)
{
    // Saving into folders that do not exist fails with one message. Loading a missing file fails
    // with a second message. Neither failure changes the checked entry.
    mp3(QStringLiteral("s/a.mp3"), 3);
    TMPPlayListFrm dialog;
    dialog.SetItemIndex(1);
    dialog.SelectFolder(dir.filePath(QStringLiteral("s")));
    check(dialog, {0});
    EXPECT_FALSE(dialog.SavePlayList(dir.filePath(QStringLiteral("missing/folder/x.mpl"))));
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_TRUE(dialogs.shown()[0].text.startsWith(u8("플레이 리스트 파일을 저장할 수 없습니다.")));
    EXPECT_FALSE(dialog.LoadPlayList(dir.filePath(QStringLiteral("none.mpl"))));
    EXPECT_EQ(dialogs.shown().size(), 2u);
    EXPECT_EQ(dialog.CheckedCaptions(), QStringList{QStringLiteral("a.mp3")});
}

// ---- captions ----------------------------------------------------------------------------------

TEST_F(PlayList, CaptionsComeWholeFromFormlang)
{
    // Every caption the dialog reads must come from the language file: at least 10 are read, and
    // none is missing.
    watchKeys();
    TMPPlayListFrm dialog;
    EXPECT_GE(keyReads, 10);
    EXPECT_TRUE(missingKeys.isEmpty()) << keyReport();
    struct Row {
        QString shown;
        const char *text;
    };
    const Row rows[] = {
        {dialog.windowTitle(), "플레이 리스트"},
        {dialog.gbFolder->title(), "폴더"},
        {dialog.Rdg_ViewType->title(), "타입"},
        {dialog.ViewTypeButton(0)->text(), "폴더"},
        {dialog.ViewTypeButton(1)->text(), "MP3 ( *.mp3 )"},
        {dialog.ViewTypeButton(2)->text(), "File ( *.mpl )"},
        {dialog.OpenBtn->text(), "불러오기"},
        {dialog.SaveBtn->text(), "저장"},
        {dialog.btnOK->text(), "확인"},
        {dialog.btnCancel->text(), "취소"},
    };
    for (const Row &r : rows)
        EXPECT_EQ(r.shown, u8(r.text));
}

// ---- track lists on the design -----------------------------------------------------------------

class PlayListInsert : public SorvaneDiscForm {
protected:
    // The dialog's answer: chooses folder, checks rows, presses OK.
    void answer(const QString &folder, std::initializer_list<int> rows, bool ok = true)
    {
        // The rows are copied into a vector because the initializer_list's array does not live
        // until the queued modal runs.
        std::vector<int> checked(rows);
        // The lambda runs when the form shows the dialog modally. It records the type and title
        // the dialog opened with, then chooses the folder, checks the rows and presses OK or
        // Cancel.
        dialogs.pushModal([this, folder, checked, ok](QDialog &d) {
            auto &dialog = dynamic_cast<TMPPlayListFrm &>(d);
            shownType = dialog.ItemIndex();
            shownTitle = dialog.windowTitle();
            dialog.SelectFolder(folder);
            for (int row : checked)
                dialog.ListView1->topLevelItem(row)->setCheckState(0, Qt::Checked);
            (ok ? dialog.btnOK : dialog.btnCancel)->click();
        });
    }
    TQV_MPListBox *onlyList() const
    {
        // Returns nullptr when the current surface holds no track list or more than one, so a
        // duplicate insert fails the tests.
        TQV_MPListBox *found = nullptr;
        int count = 0;
        for (plat::GraphicControl *c : form->CurrentSurface->controls())
            if (auto *l = dynamic_cast<TQV_MPListBox *>(c)) {
                found = l;
                ++count;
            }
        return count == 1 ? found : nullptr;
    }
    QString songs()
    {
        // Makes two folders, Live and Studio, and five files "01 song.mp3" to "05 song.mp3"
        // holding 10 to 50 bytes. The arg call pads the number to two digits.
        const QString path = dir.filePath(QStringLiteral("songs"));
        QDir().mkpath(path + QStringLiteral("/Live"));
        QDir().mkpath(path + QStringLiteral("/Studio"));
        for (int i = 1; i <= 5; ++i) {
            QFile f(path + QStringLiteral("/%1 song.mp3").arg(i, 2, 10, QLatin1Char('0')));
            EXPECT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(i * 10, 'x'));
        }
        return path;
    }

    QTemporaryDir dir;
    // -1 until a queued dialog has actually run.
    int shownType = -1;
    QString shownTitle;
};

// Rows 0, 2 and 4 are songs 01, 03 and 05. At 50 % the chosen size of 12 shows as 6, while
// ImsiFontSize keeps 12. The list lands at 100,100 with size 200x200, is the only selection, adds
// one snapshot and gets its mouse handlers.
TEST_F(PlayListInsert, ThreeCheckedMp3FilesMakeAThreeLineTrackList)
{
    const QString folder = songs();
    form->SetSurfaceZoom(50);
    form->FontSize->setCurrentText(QStringLiteral("12"));
    const int snapshots = form->CdSnapshotCount;
    // The flag is cleared so that its coming back true can only be caused by the insert.
    form->DesignModified = false;
    answer(folder, {0, 2, 4});
    watchKeys();
    form->N27->trigger();
    EXPECT_TRUE(missingKeys.isEmpty()) << keyReport();

    EXPECT_EQ(shownType, 1);
    TQV_MPListBox *list = onlyList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->WWTMemo(), (QStringList{u8("01 song.mp3"), u8("03 song.mp3"), u8("05 song.mp3")}));
    EXPECT_EQ(QRect(list->Left(), list->Top(), list->Width(), list->Height()), QRect(100, 100, 200, 200));
    EXPECT_EQ(list->owner(), form.get());
    EXPECT_EQ(list->Font().Name(), u8("굴림"));
    EXPECT_EQ(list->Font().Size(), 6);
    EXPECT_EQ(list->ImsiFontSize(), 12);
    EXPECT_TRUE(list->Transparent());
    EXPECT_EQ(form->Selection(), QList<plat::GraphicControl *>{list});
    EXPECT_TRUE(form->DesignModified);
    EXPECT_EQ(form->CdSnapshotCount, snapshots + 1);
    EXPECT_EQ(form->CurrentTool, 0);
    EXPECT_TRUE(list->OnMouseDown && list->OnMouseMove && list->OnMouseUp);
}

// A file name holding a line break gives one line of the track list.
TEST_F(PlayListInsert, ANameWithALineBreakIsOneTrack)
{
    // Both files are made empty with fopen, so the line break reaches the name as a real \n byte.
    const QString folder = dir.filePath(QStringLiteral("breaks"));
    QDir().mkpath(folder);
    for (const char *name : {"1 intro\n(live).mp3", "2 outro.mp3"}) {
        FILE *f = std::fopen((QFile::encodeName(folder) + '/' + name).constData(), "wb");
        ASSERT_NE(f, nullptr);
        std::fclose(f);
    }
    answer(folder, {0, 1});
    form->N27->trigger();
    TQV_MPListBox *list = onlyList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->WWTMemo(), (QStringList{QStringLiteral("1 intro (live).mp3"), QStringLiteral("2 outro.mp3")}));
}

// Folders whose names are not UTF-8 (CP949 copied from Windows) or hold a
// line break are in the folder tree once, on one line, and open: their songs
// are read from the real folder and make the track list.
TEST_F(PlayListInsert, EveryFolderOfTheTreeOpens)
{
    // One folder has a non-UTF-8 name and one has a \n in its name, and each holds a 5-byte "01
    // track.mp3". Reading that file through the folder the dialog reports proves the real folder
    // was opened.
    const QString disc = dir.filePath(QStringLiteral("disc"));
    QDir().mkpath(disc);
    const QByteArray raw = QFile::encodeName(disc) + '/';
    const auto cleanUp = qScopeGuard([&raw] { removeTree(raw); });
    const QByteArray cp949 = "\xB0\xA1\xBF\xE4"; // 가요
    const QByteArray broken = "live\nset";
    for (const QByteArray &folder : {cp949, broken}) {
        ASSERT_EQ(::mkdir((raw + folder).constData(), 0755), 0);
        FILE *f = std::fopen((raw + folder + "/01 track.mp3").constData(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs("12345", f);
        std::fclose(f);
    }

    struct Opened {
        QString status;
        QList<PlayListEntry> entries;
        QByteArray folder;
    };
    QStringList tree;
    std::vector<Opened> opened;
    dialogs.pushModal([&](QDialog &d) {
        auto &dialog = dynamic_cast<TMPPlayListFrm &>(d);
        QTreeView *view = dialog.ShellTreeView1;
        QAbstractItemModel *model = view->model();
        dialog.SelectFolder(disc);
        const QModelIndex parent = view->currentIndex();
        view->expand(parent);
        // The tree's model loads folders in the background, so the test asks for the rows and then
        // runs events for up to 3000 ms until both folders are listed.
        if (model->canFetchMore(parent))
            model->fetchMore(parent);
        QDeadlineTimer loading(3000);
        while (model->rowCount(parent) < 2 && !loading.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        for (int row = 0; row < model->rowCount(parent); ++row)
            tree << model->index(row, 0, parent).data().toString();
        // A click on each folder: the line break one, then the CP949 one.
        for (const QString &name : {QStringLiteral("live set"), u8("가요")}) {
            const int row = tree.indexOf(name);
            // A folder missing from the tree is skipped here. The size check on opened then fails
            // the test.
            if (row < 0)
                continue;
            view->setCurrentIndex(model->index(row, 0, parent));
            opened.push_back({dialog.StatusPanel2->text(), dialog.Entries(), dialog.SelectedNativeFolder()});
        }
        if (dialog.ListView1->topLevelItemCount() > 0)
            dialog.ListView1->topLevelItem(0)->setCheckState(0, Qt::Checked);
        dialog.btnOK->click();
    });
    form->N27->trigger();

    EXPECT_EQ(tree, (QStringList{QStringLiteral("live set"), u8("가요")}));
    ASSERT_EQ(opened.size(), 2u);
    // Listed in click order: the line-break folder first, then the CP949 one.
    const QByteArray folders[] = {broken, cp949};
    const QString shown[] = {QStringLiteral("live set"), u8("가요")};
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(opened[i].status, disc + u'/' + shown[i]);
        EXPECT_EQ(opened[i].entries,
                  (QList<PlayListEntry>{{QStringLiteral("01 track.mp3"), {QStringLiteral("5")}}}));
        EXPECT_EQ(opened[i].folder, raw + folders[i]);
        FILE *f = std::fopen((opened[i].folder + "/01 track.mp3").constData(), "rb");
        ASSERT_NE(f, nullptr) << shown[i].toStdString();
        char text[8] = {};
        EXPECT_EQ(std::fread(text, 1, sizeof text, f), 5u);
        std::fclose(f);
        EXPECT_STREQ(text, "12345");
    }
    TQV_MPListBox *list = onlyList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->WWTMemo(), QStringList{QStringLiteral("01 track.mp3")});
}

TEST_F(PlayListInsert, TheFolderTreeListsTheCheckedFolders)
{
    const QString folder = songs();
    answer(folder, {1});
    // The folder command opens the dialog on the folder type with its own title. Row 1 of Live and
    // Studio is Studio.
    form->N28->trigger();
    EXPECT_EQ(shownType, 0);
    EXPECT_EQ(shownTitle, u8("디렉토리 구조삽입"));
    TQV_MPListBox *list = onlyList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->WWTMemo(), QStringList{QStringLiteral("Studio")});
}

TEST_F(PlayListInsert, NothingIsInsertedWhenCancelledOrWithoutAProduct)
{
    const QString folder = songs();
    form->DesignModified = false;
    // Cancel inserts nothing, leaves the modified flag clear and uses up the queued answer.
    answer(folder, {0}, false);
    form->InsertTrackList(true);
    EXPECT_EQ(onlyList(), nullptr);
    EXPECT_FALSE(form->DesignModified);
    EXPECT_EQ(dialogs.pendingModals(), 0);

    // OK with nothing checked gives an empty list.
    answer(folder, {});
    form->InsertTrackList(true);
    ASSERT_NE(onlyList(), nullptr);
    EXPECT_TRUE(onlyList()->WWTMemo().isEmpty());

    // A new main form has no label chosen. The command shows a message instead of the dialog, so
    // the queued answer stays pending.
    sorvane::TMainForm fresh;
    dialogs.clear();
    answer(folder, {0});
    fresh.N27->trigger();
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].text, u8("작업하기를 원하는 라벨을 먼저 선택하십시오."));
    EXPECT_EQ(dialogs.pendingModals(), 1);
}

// Undo after the command that follows a track list takes back that command
// alone: the list stays.
TEST_F(PlayListInsert, UndoAfterATrackListKeepsTheList)
{
    RegisterStreamClasses();
    const QString folder = songs();
    // A rectangle is drawn before the list and another after it. The first undo must remove only
    // the second rectangle, and the second undo removes the list.
    dragRectangle(*form, {20, 20}, {60, 60});
    answer(folder, {0, 1});
    form->N27->trigger();
    ASSERT_NE(onlyList(), nullptr);
    const QStringList withList = objectsOf(form->ASide);
    dragRectangle(*form, {200, 200}, {260, 240});
    form->mnUndo->trigger();
    EXPECT_EQ(objectsOf(form->ASide), withList);
    ASSERT_NE(onlyList(), nullptr);
    EXPECT_EQ(onlyList()->WWTMemo(), (QStringList{u8("01 song.mp3"), u8("02 song.mp3")}));
    form->mnUndo->trigger();
    EXPECT_EQ(onlyList(), nullptr);
}
