// Sorvane's Help menu and outward buttons: the shipped help page, web pages,
// contact window and about box read from Sorvane.Dat, the update check
// against a local server, and the start of the label program.
#include "cdlabel/MainForm.h"
#include "cdlabel/SorvaneShippedFixture.h"

#include "desktop/CallFrm.h"
#include "desktop/HelpForm.h"
#include "desktop/WebBrowser.h"
#include "desktop/ZelAbout.h"
#include "objects/QV_TextEdit.h"
#include "platform/IniFile.h"
#include "platform/Registry.h"
#include "platform/Shell.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace sorvane;

namespace {

// The update rows write CDVersion and LabelVersion under this key in HKEY_LOCAL_MACHINE before the
// check runs.
const QString kUpdateKey = QStringLiteral("Software\\VARNEX\\Update");
// Shown when the compared versions are equal; the next text is asked whenever they differ, even
// when the registry's version is the larger one, as in RegistryNewer_Asks_Cancel.
const char *const kNewest = "현재 프로그램은 최신 버전입니다.";
const char *const kAskUpdate = "프로그램이 업데이트 되었습니다. 업데이트 하시겠습니까?";
// A marker inside UpdateRow::messages, matched by pointer (m == kSaveQuestion) rather than by
// text, and swapped for the [PrgMessage] FileSave text read through DatText.
const char *const kSaveQuestion = "FileSave"; // [PrgMessage] key of the save question

// The tests use the form, dialogs, program and user members inherited from SorvaneDiscForm; this
// fixture adds a shell recorder and the answer that the form's file dialog gives.
class CdHelpTest : public SorvaneDiscForm {
protected:
    void SetUp() override
    {
        // Runs first because form is dereferenced right after it.
        SorvaneDiscForm::SetUp();
        // No start action (the kind chooser) when the window is shown.
        form->StartActionPending = false;
        // Every test starts online; the offline tests override this again.
        plat::setInternetConnectedOverride(true);
        // Every file dialog of the form answers with saveAs, which stays empty unless a row sets
        // it; Yes_SaveDialogCancelled_Stays relies on the empty answer acting as a cancelled
        // dialog.
        form->FileDialogHandler = [this](TMainForm *, const FileDialogRequest &) { return saveAs; };
    }
    void TearDown() override
    {
        // Removes the label-program script that CdVelloraStart rows create beside the program
        // folder, so it cannot carry over into a row that expects it to be missing.
        QFile::remove(sibling(QStringLiteral("Vellora2/Vellora")));
        SorvaneDiscForm::TearDown();
    }
    // A path beside the program folder.
    QString sibling(const QString &relative) const { return QFileInfo(program).path() + QLatin1Char('/') + relative; }
    // An executable script at path.
    static void executable(const QString &path)
    {
        // A shell header is enough content for a script that the recorder only has to see as a
        // started program.
        testenv::writeFile(path, "#!/bin/sh\n");
        // setPermissions replaces all bits, leaving the file readable, writable and executable by
        // its owner only.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // A modified design with one text box, so that the save flow asks.
    void modifiedDesign()
    {
        // The box is placed on side A and the flag is then set by hand, so the update and
        // label-program flows reach their save question.
        auto *text = new TQV_TextEdit(form.get());
        text->SetParent(form->ASide);
        text->SetBounds(10, 10, 100, 30);
        text->SetCaption(QStringLiteral("앨범"));
        form->DesignModified = true;
    }
    // The shipped Sorvane.Dat beside the program, with from replaced by to.
    void shippedWith(const QByteArray &from, const QByteArray &to)
    {
        // Reads the source copy each time rather than the one beside the program, so repeated
        // calls (one per HelpAddressRules row) always find from again.
        QFile f(testenv::sourcePath(QStringLiteral("data/Sorvane.Dat")));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QByteArray bytes = f.readAll();
        // A changed shipped file fails here instead of letting the test run against an unpatched
        // file.
        ASSERT_TRUE(bytes.contains(from)) << from.toStdString();
        // QByteArray::replace swaps every occurrence, not just the first.
        bytes.replace(from, to);
        testenv::writeFile(program + QStringLiteral("/Sorvane.Dat"), bytes);
    }
    QStringList shownTexts() const
    {
        // The text of each dialog shown through the recorder, in the order shown.
        QStringList t;
        for (const plat::ShownDialog &d : dialogs.shown())
            t << d.text;
        return t;
    }
    QStringList starts() const
    {
        QStringList s;
        // canonicalFilePath resolves links and relative parts so paths compare equal, and it
        // yields an empty string for a target that does not exist.
        for (const plat::ShellCall &c : shell.calls())
            if (c.kind == plat::ShellCall::StartProgram)
                s << QFileInfo(c.target).canonicalFilePath();
        return s;
    }

    // Records shell calls instead of running them; setSucceed decides whether each recorded call
    // reports success.
    plat::ShellRecorder shell;
    QString saveAs;
};

TEST_F(CdHelpTest, HelpMenuHoldsItsItemsAndTheButtonsAreLive)
{
    // Separators are skipped, and the expected list fixes both the texts and their order.
    QStringList items;
    for (QAction *a : form->HelpMenu->actions())
        if (!a->isSeparator())
            items << a->text();
    EXPECT_EQ(items, (QStringList{QStringLiteral("소르반 2.0 도움말"), QStringLiteral("업데이트 확인"),
                                  QStringLiteral("온라인 고객지원"), QStringLiteral("제품 구매하기"),
                                  QStringLiteral("문의처"), QStringLiteral("소르반 2.0 정보")}));
    EXPECT_EQ(form->HelpBtnn->shortcut(), QKeySequence(Qt::Key_F1));
    EXPECT_EQ(form->HelpBtnn->objectName(), QStringLiteral("HelpBtnn"));
    EXPECT_EQ(form->M_Sorvane->objectName(), QStringLiteral("M_Sorvane"));
    // Each of the three toolbar buttons that leave the window must be enabled.
    for (const char *b : {"HelpBtn", "HomepageBtn", "VelloraBtn"})
        EXPECT_TRUE(form->ToolButton(QLatin1String(b))->isEnabled()) << b;
}

TEST_F(CdHelpTest, HelpShowsTheShippedPageModally)
{
    // The help command looks for the page beside the program, so the shipped page is copied there.
    ASSERT_TRUE(QDir(program).mkpath(QStringLiteral("Help")));
    ASSERT_TRUE(QFile::copy(testenv::sourcePath(QStringLiteral("data/SorvaneHelp/index.htm")),
                            program + QStringLiteral("/Help/index.htm")));
    bool shown = false;
    // Runs when the form opens its modal, checking that it is a help window owned by the form,
    // showing the page, at a fixed size.
    dialogs.pushModal([&](QDialog &d) {
        auto *help = qobject_cast<THelpForm *>(&d);
        ASSERT_NE(help, nullptr);
        EXPECT_EQ(help->parent(), form.get());
        EXPECT_TRUE(help->WebBrowser1->PageShown());
        EXPECT_TRUE(help->WebBrowser1->toPlainText().contains(QStringLiteral("소르반 2.0 도움말")));
        EXPECT_EQ(help->size(), QSize(742, 616));
        shown = true;
    });
    form->HelpBtnn->trigger();
    EXPECT_TRUE(shown);
    // The shipped page opens in the help window, so nothing may go to the shell.
    EXPECT_TRUE(shell.calls().empty());
}

// Every menu path the help page names ("파일 - 새라벨 만들기") is a menu of the
// window and an item of that menu, as the user reads them.
TEST_F(CdHelpTest, TheHelpNamesMenusAsTheWindowShowsThem)
{
    QFile page(testenv::sourcePath(QStringLiteral("data/SorvaneHelp/index.htm")));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(page.readAll());
    // Strips mnemonics: a "(&F)" suffix or a lone "&", so "파일(&F)" becomes "파일" and "Save &As"
    // becomes "Save As".
    const auto plain = [](QString text) { return text.remove(QRegularExpression(QStringLiteral("\\(&.\\)|&"))); };
    // The first group excludes '<' and '-', so the first " - " inside a bold run splits the menu
    // name from the item name.
    QRegularExpressionMatchIterator it =
        QRegularExpression(QStringLiteral("<b>([^<-]+) - ([^<]+)</b>")).globalMatch(html);
    int paths = 0;
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        const QString menuName = m.captured(1).trimmed(), itemName = m.captured(2).trimmed();
        SCOPED_TRACE((menuName + QStringLiteral(" - ") + itemName).toStdString());
        ++paths;
        QMenu *menu = nullptr;
        for (QAction *a : form->menuBar()->actions())
            if (a->menu() && plain(a->text()) == menuName)
                menu = a->menu();
        ASSERT_NE(menu, nullptr);
        bool found = false;
        for (QAction *a : menu->actions())
            found = found || plain(a->text()) == itemName;
        EXPECT_TRUE(found);
    }
    // At least two matches are required, so a page or pattern change that finds nothing cannot
    // pass vacuously.
    EXPECT_GE(paths, 2);
}

TEST_F(CdHelpTest, HelpAddressRules)
{
    struct Row {
        const char *name;
        // An empty line removes the key altogether, since shippedWith replaces the whole line.
        QByteArray line;    // the [HELP] HelpURL line ("": no such key)
        bool message;       // the no-help-address message
        const char *opened; // address opened in the browser, or nullptr
        bool window;        // the help window was shown
    };
    const Row rows[] = {
        {"Empty_Told", "HelpURL=\n", true, nullptr, false},
        {"Missing_ReadsZero_WindowShown", "", false, nullptr, true},
        {"WebAddress_InTheBrowser", "HelpURL=https://help.example/sorvane/\n", false, "https://help.example/sorvane/",
         false},
    };
    for (const Row &row : rows) {
        // Each row restores the shipped file with only its HelpURL line swapped, so rows do not
        // affect one another.
        shippedWith("HelpURL=Help\\index.htm\n", row.line);
        dialogs.clear();
        shell.clear();
        bool window = false;
        if (row.window)
            dialogs.pushModal([&](QDialog &d) { window = qobject_cast<THelpForm *>(&d) != nullptr; });
        form->HelpBtnClick();
        EXPECT_EQ(window, row.window) << row.name;
        EXPECT_EQ(shownTexts().contains(QStringLiteral("도움말 경로를 찾을 수 없습니다. 문의처에 문의 하십시오.")),
                  row.message)
            << row.name;
        EXPECT_EQ(shell.calls().size(), row.opened ? 1u : 0u) << row.name;
        // Guarded so a failed size expectation cannot lead to indexing an empty list.
        if (row.opened && !shell.calls().empty()) {
            EXPECT_EQ(shell.calls()[0].target, QLatin1String(row.opened)) << row.name;
        }
        // A pushed modal that was never consumed means the help window was expected but did not
        // open.
        EXPECT_EQ(dialogs.pendingModals(), 0) << row.name;
    }
}

// Every key of [About] and [HELP] is read by the Help menu's commands, and
// every key they read is there.
TEST_F(CdHelpTest, AboutAndHelpSectionsAreReadWhole)
{
    QStringList read;
    // Records every read from sorvane.dat, whatever its case, as lowercased "section key"; a read
    // that finds nothing also goes into missingKeys.
    plat::setIniReadObserver([&](const QString &path, const QString &section, const QString &key, bool found) {
        if (QFileInfo(path).fileName().toLower() != QLatin1String("sorvane.dat"))
            return;
        read << section.toLower() + QLatin1Char(' ') + key.toLower();
        if (!found)
            missingKeys << section + QLatin1Char(' ') + key;
    });
    // One modal each for the help window, the contact window and the about box, consumed in that
    // order by the first three commands.
    dialogs.pushModal([](QDialog &) {});
    dialogs.pushModal([](QDialog &) {});
    dialogs.pushModal([](QDialog &) {});
    form->HelpBtnn->trigger();
    form->N34->trigger();
    form->M_Sorvane->trigger();
    form->ToolButton(QStringLiteral("HomepageBtn"))->click();
    form->N7->trigger();
    form->N33->trigger();
    // Answers No to the label-program question, so that command reads its keys without closing the
    // window.
    dialogs.push(plat::IDNO);
    form->ToolButton(QStringLiteral("VelloraBtn"))->click();
    // Cleared before the test reads the shipped file itself below.
    plat::setIniReadObserver(nullptr);
    EXPECT_TRUE(missingKeys.isEmpty()) << keyReport();
    const plat::IniFile shipped(program + QStringLiteral("/Sorvane.Dat"));
    // The reverse check: every key present in [About] and [HELP] must have been read by some
    // command.
    for (const char *section : {"About", "HELP"}) {
        const QStringList keys = shipped.sectionKeys(QLatin1String(section));
        EXPECT_FALSE(keys.isEmpty()) << section;
        for (const QString &key : keys)
            EXPECT_TRUE(read.contains(QString::fromLatin1(section).toLower() + QLatin1Char(' ') + key.toLower()))
                << section << " " << key.toStdString();
    }
    for (const char *key : {"mainmessage vellora", "mainmessage velloracaption"})
        EXPECT_TRUE(read.contains(QLatin1String(key))) << key;
}

TEST_F(CdHelpTest, WebPagesOpenFromSorvaneDat)
{
    const plat::IniFile shipped(program + QStringLiteral("/Sorvane.Dat"));
    // Reads a key of [About] from the shipped file, empty when the key is missing.
    const auto about = [&](const char *key) { return shipped.readString(QStringLiteral("About"), QLatin1String(key), {}); };
    struct Case {
        const char *name;
        std::function<void()> run;
        QString url;
    } cases[] = {
        {"Homepage", [&] { form->ToolButton(QStringLiteral("HomepageBtn"))->click(); }, about("URL")},
        {"Support", [&] { form->N7->trigger(); }, about("Online_URL")},
        {"Purchase", [&] { form->N33->trigger(); }, about("Vellora_URL")},
    };
    for (const Case &c : cases) {
        // Requiring https here keeps an empty lookup from passing as an empty target compared with
        // an empty address.
        ASSERT_TRUE(c.url.startsWith(QLatin1String("https://"))) << c.name;
        shell.clear();
        c.run();
        ASSERT_EQ(shell.calls().size(), 1u) << c.name;
        EXPECT_EQ(shell.calls()[0].kind, plat::ShellCall::OpenUrl) << c.name;
        EXPECT_EQ(shell.calls()[0].target, c.url) << c.name;
    }
}

// A page that cannot be opened (no browser) is told, with why where known.
TEST_F(CdHelpTest, WebPagesThatCannotOpenAreTold)
{
    const plat::IniFile shipped(program + QStringLiteral("/Sorvane.Dat"));
    const auto about = [&](const char *key) { return shipped.readString(QStringLiteral("About"), QLatin1String(key), {}); };
    // Every shell call now reports failure, as when no browser can be started.
    shell.setSucceed(false);
    struct Row {
        const char *name;
        std::function<void()> run;
        QString url;
        bool online;
    } rows[] = {
        {"Support", [&] { form->N7->trigger(); }, about("Online_URL"), true},
        {"Purchase", [&] { form->N33->trigger(); }, about("Vellora_URL"), true},
        {"PurchaseOffline", [&] { form->N33->trigger(); }, about("Vellora_URL"), false},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        // The online state decides whether the offline line is appended to the expected message.
        plat::setInternetConnectedOverride(r.online);
        dialogs.clear();
        shell.clear();
        r.run();
        EXPECT_EQ(shell.calls().size(), 1u);
        // The message names the address, then the browser reason, and adds the offline line only
        // when not connected.
        QString said = QStringLiteral("페이지를 열 수 없습니다: ") + r.url
                       + QStringLiteral("\n웹 브라우저를 찾을 수 없거나 시작할 수 없습니다.");
        if (!r.online)
            said += QStringLiteral("\n인터넷에 연결 되어 있지 않습니다.");
        EXPECT_EQ(shownTexts(), QStringList{said});
    }
}

TEST_F(CdHelpTest, ContactAndAboutAreModalWindowsOfTheMainWindow)
{
    QStringList seen;
    // Modals are consumed in the order pushed, so seen also checks that the contact window came
    // before the about box.
    dialogs.pushModal([&](QDialog &d) {
        auto *call = qobject_cast<TCallFrm *>(&d);
        ASSERT_NE(call, nullptr);
        EXPECT_EQ(call->parent(), form.get());
        EXPECT_EQ(call->ResellerURL(), QStringLiteral("https://www.vellora.example/shop/dealers/"));
        seen << QStringLiteral("call");
    });
    dialogs.pushModal([&](QDialog &d) {
        auto *about = qobject_cast<TZelAbout *>(&d);
        ASSERT_NE(about, nullptr);
        EXPECT_EQ(about->parent(), form.get());
        EXPECT_EQ(about->windowTitle(), QStringLiteral("소르반 정보"));
        EXPECT_EQ(about->Version->text(), QStringLiteral("Sorvane 2.0"));
        EXPECT_FALSE(about->Image1->pixmap().isNull());
        seen << QStringLiteral("about");
    });
    form->N34->trigger();
    form->M_Sorvane->trigger();
    EXPECT_EQ(seen, (QStringList{QStringLiteral("call"), QStringLiteral("about")}));
}

// ---- update check from the Help menu

struct UpdateRow {
    const char *name;
    bool labelDat;          // a Label.dat beside the program names the server
    const char *cdVersion;  // registry CDVersion
    const char *labelVersion;
    // nullptr registers no route, so the server answers 404 and the check reports the server
    // error.
    const char *offered;    // served version; nullptr: 404
    std::vector<int> answers;
    std::vector<const char *> messages; // texts shown, in order (kSaveQuestion: the save question)
    // True when the updater is started and the main window closes.
    bool updater;
};

// In Different_Ok_SaveNo, registry "1" differs from the served "2", so the check asks; OK brings
// the save question, and No closes the window and starts the updater. In LabelDatBeside,
// LabelVersion equals the served version, so the result is newest even though CDVersion "1"
// differs.
const UpdateRow kUpdateRows[] = {
    {"Equal_Newest", false, "20261201", "", "20261201", {}, {kNewest}, false},
    {"RegistryNewer_Asks_Cancel", false, "20270101", "", "20261201", {plat::IDCANCEL}, {kAskUpdate}, false},
    {"Different_Ok_SaveNo_ClosesThenStarts", false, "1", "", "2", {plat::IDOK, plat::IDNO},
     {kAskUpdate, kSaveQuestion}, true},
    {"Different_Ok_SaveCancel_StaysAndStartsNothing", false, "1", "", "2", {plat::IDOK, plat::IDCANCEL},
     {kAskUpdate, kSaveQuestion}, false},
    {"LabelDatBeside_ComparesLabelVersion", true, "1", "20261201", "20261201", {}, {kNewest}, false},
    {"NotFound_Told", false, "1", "", nullptr, {},
     {"업데이트를 확인할 수 없습니다. 업데이트 정보를 받지 못했습니다.\n서버가 오류로 응답했습니다."}, false},
};

class CdMenuUpdate : public CdHelpTest, public ::testing::WithParamInterface<UpdateRow> {};

TEST_P(CdMenuUpdate, FollowsTheRules)
{
    const UpdateRow &row = GetParam();
    // Serves the version file over local HTTP; count() gives how often each request line arrived.
    startuptest::LocalHttpServer server;
    if (row.offered)
        server.add(QStringLiteral("/up/ver.dat"), QByteArray("[Update]\nVersion=") + row.offered + "\n");
    // URL plus VersionFile makes the client request GET /up/ver.dat, which is checked below.
    const QByteArray update = "[Update]\nURL=" + server.url(QStringLiteral("/up")).toUtf8() + "\nVersionFile=ver.dat\n";
    // Either a separate Label.dat with the whole section, or the shipped file's two lines patched;
    // mid drops the "[Update]" header because that section already exists there.
    if (row.labelDat)
        put(QStringLiteral("Label.dat"), update);
    else
        shippedWith("URL=https://update.vellora.example/sorvane\nVersionFile=version.dat\n",
                    update.mid(int(qstrlen("[Update]\n"))));
    // The updater script that is started when the rows accept the update.
    executable(program + QStringLiteral("/RezadEdeziz"));
    WriteRegString(kUpdateKey, QStringLiteral("CDVersion"), QLatin1String(row.cdVersion), HKEY_LOCAL_MACHINE);
    WriteRegString(kUpdateKey, QStringLiteral("LabelVersion"), QLatin1String(row.labelVersion), HKEY_LOCAL_MACHINE);
    modifiedDesign();
    // Shown so that isVisible reveals whether the update flow closed the window.
    form->show();
    // Saved to show that reading Label.dat never switches the program's own settings file.
    const QString iniBefore = IniFileName;
    for (int a : row.answers)
        dialogs.push(a);
    form->N36->trigger();

    // Exactly one request per check, including in the 404 row.
    EXPECT_EQ(server.count(QStringLiteral("GET /up/ver.dat")), 1);
    QStringList expected;
    for (const char *m : row.messages)
        expected << (m == kSaveQuestion ? DatText(QStringLiteral("PrgMessage"), QStringLiteral("FileSave"))
                                        : QString::fromUtf8(m));
    EXPECT_EQ(shownTexts(), expected);
    EXPECT_EQ(dialogs.pendingAnswers(), 0);
    const QStringList expectedStarts = row.updater
        ? QStringList{QFileInfo(program + QStringLiteral("/RezadEdeziz")).canonicalFilePath()}
        : QStringList{};
    EXPECT_EQ(starts(), expectedStarts);
    // The window is hidden exactly when the updater is started.
    EXPECT_EQ(form->isVisible(), !row.updater);
    // The program's own settings file stays Sorvane.Dat.
    EXPECT_EQ(IniFileName, iniBefore);
}

INSTANTIATE_TEST_SUITE_P(HelpMenu, CdMenuUpdate, ::testing::ValuesIn(kUpdateRows),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(CdHelpTest, UpdateCheckOfflineSaysSo)
{
    plat::setInternetConnectedOverride(false);
    // Calls the handler directly; offline, it must say so and not reach the shell.
    form->N36Click();
    EXPECT_EQ(shownTexts(), QStringList{QStringLiteral("인터넷에 연결 되어 있지 않습니다.")});
    EXPECT_TRUE(shell.calls().empty());
}

// ---- the label program

struct VelloraRow {
    const char *name;
    std::vector<int> answers; // the label-program question, then the save question
    bool present;             // ../Vellora2/Vellora exists
    bool startWorks;
    bool saveToFile;          // the save dialog names a file
    bool started;
    bool stays;               // Sorvane stays open, its design modified
    const char *told;         // end of the last message, or nullptr
};

// In Yes_StartFails, the start is still recorded but fails, so the window stays and the failure
// text is shown; in No rows, no save question is asked.
const VelloraRow kVelloraRows[] = {
    {"No_StartsAndKeepsTheDesign", {plat::IDNO}, true, true, false, true, true, nullptr},
    {"Yes_SaveNo_StartsAndCloses", {plat::IDYES, plat::IDNO}, true, true, false, true, false, nullptr},
    {"Yes_SaveYes_SavesStartsAndCloses", {plat::IDYES, plat::IDYES}, true, true, true, true, false, nullptr},
    {"Yes_SaveCancel_StaysAndStartsNothing", {plat::IDYES, plat::IDCANCEL}, true, true, false, false, true, nullptr},
    {"Yes_SaveDialogCancelled_Stays", {plat::IDYES, plat::IDYES}, true, true, false, false, true, nullptr},
    {"Yes_Missing_ToldAndStays", {plat::IDYES, plat::IDNO}, false, true, false, false, true,
     " 파일을 찾을 수 없습니다."},
    {"Yes_StartFails_ToldAndStays", {plat::IDYES, plat::IDNO}, true, false, false, true, true, "recorded failure"},
    {"No_Missing_Told", {plat::IDNO}, false, true, false, false, true, " 파일을 찾을 수 없습니다."},
};

class CdVelloraStart : public CdHelpTest, public ::testing::WithParamInterface<VelloraRow> {};

TEST_P(CdVelloraStart, FollowsTheAnswers)
{
    const VelloraRow &row = GetParam();
    const QString vellora = sibling(QStringLiteral("Vellora2/Vellora"));
    // Only the rows that expect it create the script, so the others take the missing-file path.
    if (row.present)
        executable(vellora);
    shell.setSucceed(row.startWorks);
    // Otherwise saveAs stays empty and a save dialog counts as cancelled.
    if (row.saveToFile)
        saveAs = user + QStringLiteral("/album.cdl");
    modifiedDesign();
    form->show();
    for (int a : row.answers)
        dialogs.push(a);
    form->ToolButton(QStringLiteral("VelloraBtn"))->click();

    ASSERT_FALSE(dialogs.shown().empty());
    // The first message is always the label-program question, captioned and limited to Yes and No.
    EXPECT_EQ(dialogs.shown()[0].text, DatText(QStringLiteral("MainMessage"), QStringLiteral("Vellora")));
    EXPECT_EQ(dialogs.shown()[0].caption, QStringLiteral("라벨 프로그램"));
    EXPECT_EQ(dialogs.shown()[0].buttons, (QList<int>{plat::IDYES, plat::IDNO}));
    EXPECT_EQ(dialogs.pendingAnswers(), 0);
    // A recorded start that fails is still recorded.
    EXPECT_EQ(starts(), row.started ? QStringList{QFileInfo(vellora).canonicalFilePath()} : QStringList{});
    EXPECT_EQ(form->isVisible(), row.stays);
    if (row.stays) {
        EXPECT_TRUE(form->DesignModified);
        EXPECT_FALSE(form->SkipSaveOnClose);
    }
    if (row.told) {
        EXPECT_TRUE(dialogs.shown().back().text.endsWith(QString::fromUtf8(row.told)))
            << dialogs.shown().back().text.toStdString();
    } else {
        // Without a final message, at most the question and the save question were shown.
        EXPECT_LE(dialogs.shown().size(), 2u);
    }
    if (row.saveToFile) {
        // A saved design must have reached disk with content.
        EXPECT_GT(QFileInfo(saveAs).size(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(VelloraBtn, CdVelloraStart, ::testing::ValuesIn(kVelloraRows),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
