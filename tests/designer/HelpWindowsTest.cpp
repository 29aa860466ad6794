// The help, tips, event, about and contact windows, and the main window's
// Help menu, web pages, update check and CD program command.
#include "desktop/CallFrm.h"
#include "designer/EventForm.h"
#include "desktop/HelpForm.h"
#include "desktop/TipForm.h"
#include "desktop/WebBrowser.h"
#include "desktop/ZelAbout.h"
#include "designer/prvLabelWork_Frm.h"

#include "MainFormTestUtil.h"
#include "common/HttpServer.h"
#include "platform/Net.h"
#include "platform/Paths.h"
#include "platform/Registry.h"
#include "platform/Shell.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTextBrowser>
#include <QToolButton>
#include <QTreeWidget>

using namespace mainformtest;

namespace {

const QString kRegKey = QStringLiteral("Software\\VARNEX\\Vellora");

// Fixture for the help windows. Each test starts with the internet reported as connected, and
// shell records every open-URL and start-program request for the test to read back through
// shell.calls().
class HelpWindows : public MainFormTest {
protected:
    void SetUp() override
    {
        MainFormTest::SetUp();
        // The connectivity answer is forced so that message texts do not depend on the test
        // machine's network; rows that need the offline case set it to false themselves.
        plat::setInternetConnectedOverride(true);
    }
    void TearDown() override
    {
        // std::nullopt removes the override, so later suites get the real connectivity check
        // again; this is done before the base teardown runs.
        plat::setInternetConnectedOverride(std::nullopt);
        MainFormTest::TearDown();
    }
    // Label.Dat of the fixture with more lines.
    void labelDat(const QByteArray &more)
    {
        // The extra lines are appended to the fixture's base text, so the base sections stay in
        // the file and a test only writes the sections it is about.
        put(QStringLiteral("Label.Dat"), kLabelDat + more);
        // The main window keeps its own writes in the user's copy, which is read first.
        QFile::remove(plat::resolveFile(IniFileName).writePath);
    }
    // Gathers the text of every box the script has shown, in order, so one list comparison checks
    // both how many boxes appeared and what they said; an empty list means none appeared.
    QStringList shownTexts() const
    {
        QStringList t;
        for (const plat::ShownDialog &d : script.shown())
            t << d.text;
        return t;
    }
    // Recorder for the shell requests made during a test; rows that need a fresh count call
    // clear() on it first.
    plat::ShellRecorder shell;
};

// Menu texts are compared in order with separators skipped, so an added, missing or reordered item
// fails. F1 must sit on N66, and the three toolbar buttons must be enabled even with only the base
// Label.Dat.
TEST_F(HelpWindows, HelpMenuHoldsEveryItemAndTheButtonsWork)
{
    const QStringList expected = {QStringLiteral("벨로라 도움말"), QStringLiteral("업데이트 확인"),
                                  QStringLiteral("온라인 고객지원"), QStringLiteral("제품구매하기"),
                                  QStringLiteral("문의처"), QStringLiteral("벨로라 정보")};
    QStringList items;
    for (QAction *a : form->HelpMenu->actions())
        if (!a->isSeparator())
            items << a->text();
    EXPECT_EQ(items, expected);
    EXPECT_EQ(form->N66->shortcut(), QKeySequence(Qt::Key_F1));
    for (const char *b : {"HelpBtn", "HomepageBtn", "CDRBtn"})
        EXPECT_TRUE(form->ToolButton(QLatin1String(b))->isEnabled()) << b;
}

// HelpURL names index.htm with a backslash and lower case, but the page is written as
// Help/Index.htm, so the test passes only if that lookup still finds the file.
TEST_F(HelpWindows, HelpShowsTheShippedPageInTheHelpWindow)
{
    labelDat("[Help]\nHelpURL=Help\\index.htm\n");
    put(QStringLiteral("Help/Index.htm"), "<html><body><p>HELPTEXT</p></body></html>");
    form->N66->trigger();
    THelpForm *help = form->HelpWindow();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    // The help window is modeless, so the main window stays usable while it is open.
    EXPECT_FALSE(help->isModal());
    EXPECT_TRUE(help->WebBrowser1->PageShown());
    EXPECT_TRUE(help->WebBrowser1->toPlainText().contains(QStringLiteral("HELPTEXT")));
    // A shipped page is shown in the built-in window, and no shell request is made for it.
    EXPECT_TRUE(shell.calls().empty());
    help->close();
}

// A web address is passed to the shell unchanged as exactly one request, and no help window is
// created.
TEST_F(HelpWindows, HelpAddressOnTheWebOpensInTheBrowser)
{
    labelDat("[Help]\nHelpURL=https://help.vellora.example/\n");
    form->ToolButton(QStringLiteral("HelpBtn"))->click();
    ASSERT_EQ(shell.calls().size(), 1u);
    EXPECT_EQ(shell.calls()[0].target, QStringLiteral("https://help.vellora.example/"));
    EXPECT_EQ(form->HelpWindow(), nullptr);
}

// The base Label.Dat has no HelpURL, so exactly one box is expected and no help window may exist
// afterwards.
TEST_F(HelpWindows, WithoutHelpAddressTheUserIsTold)
{
    form->HelpBtnClick();
    EXPECT_EQ(shownTexts(), QStringList{QStringLiteral("도움말 경로를 찾을 수 없습니다. 문의처에 문의 하십시오.")});
    EXPECT_EQ(form->HelpWindow(), nullptr);
}

// Each route reads its own key of [About]: URL for the homepage button, Online_URL for N108, and
// the third key for N63.
TEST_F(HelpWindows, WebPagesOpenFromLabelDat)
{
    labelDat("[About]\nURL=https://home.example/\nOnline_URL=https://support.example/\n"
             "Vellora_URL=https://shop.example/\n");
    struct Case {
        std::function<void()> run;
        const char *url;
    } cases[] = {
        {[&] { form->ToolButton(QStringLiteral("HomepageBtn"))->click(); }, "https://home.example/"},
        {[&] { form->N108->trigger(); }, "https://support.example/"},
        {[&] { form->N63->trigger(); }, "https://shop.example/"},
    };
    // The recorder is cleared before each case, so a count of one belongs to that case alone.
    for (const Case &c : cases) {
        shell.clear();
        c.run();
        ASSERT_EQ(shell.calls().size(), 1u) << c.url;
        EXPECT_EQ(shell.calls()[0].kind, plat::ShellCall::OpenUrl);
        EXPECT_EQ(shell.calls()[0].target, QLatin1String(c.url));
    }
}

// A page that cannot be opened (no browser) is told, with why where known.
TEST_F(HelpWindows, WebPagesThatCannotOpenAreTold)
{
    labelDat("[About]\nURL=https://home.example/\nOnline_URL=https://support.example/\n"
             "Vellora_URL=https://shop.example/\n");
    // From here on, every shell request reports failure.
    shell.setSucceed(false);
    const QString noBrowser = QStringLiteral("웹 브라우저를 찾을 수 없거나 시작할 수 없습니다.");
    struct Row {
        const char *name;
        std::function<void()> run;
        const char *url;
        bool online;
    } rows[] = {
        {"Homepage", [&] { form->ToolButton(QStringLiteral("HomepageBtn"))->click(); }, "https://home.example/", true},
        {"Support", [&] { form->N108->trigger(); }, "https://support.example/", true},
        {"Purchase", [&] { form->N63->trigger(); }, "https://shop.example/", true},
        {"SupportOffline", [&] { form->N108->trigger(); }, "https://support.example/", false},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        // Connectivity is set per row, so only the last row adds the offline line, while its shell
        // request is still made.
        plat::setInternetConnectedOverride(r.online);
        script.clear();
        shell.clear();
        r.run();
        EXPECT_EQ(shell.calls().size(), 1u);
        // Expected text: the failure line with the address, then the no-browser line, and the
        // connection line only when offline. Exactly one box is expected per row.
        QString said = QStringLiteral("페이지를 열 수 없습니다: ") + QLatin1String(r.url) + QLatin1Char('\n') + noBrowser;
        if (!r.online)
            said += QStringLiteral("\n인터넷에 연결 되어 있지 않습니다.");
        EXPECT_EQ(shownTexts(), QStringList{said});
    }
}

// Without a URL key, the homepage button makes no shell request at all.
TEST_F(HelpWindows, HomepageWithoutAddressOpensNothing)
{
    form->HomepageBtnClick();
    EXPECT_TRUE(shell.calls().empty());
}

// ---- update check from the Help menu

struct MenuUpdateCase {
    // Row name; the generator in INSTANTIATE_TEST_SUITE_P turns it into the test name suffix.
    const char *name;
    const char *url;        // [Update] URL, "%1" the server
    const char *installed;  // registry LabelVersion
    const char *offered;    // served version; nullptr: 404
    // The button the scripted box returns when the program asks whether to update.
    int answer;
    const char *message;    // the only box shown; nullptr: none
    // Whether a start request for RezadEdeziz is expected; the main window must be hidden in
    // exactly those rows.
    bool updaterStarted;
};

// Equal versions report up to date. The URL "%1/up/" must still fetch /up/ver.dat, so no double
// slash is added. "1.0" against "1.00" counts as a difference, and cancelling leaves the updater
// unstarted. A missing file reports the server error.
const MenuUpdateCase kMenuCases[] = {
    {"Equal_UpToDate", "%1/up", "20260101", "20260101", plat::IDOK, "현재 프로그램은 최신 버전입니다.", false},
    {"SlashAddedOnce", "%1/up/", "20260101", "20260101", plat::IDOK, "현재 프로그램은 최신 버전입니다.", false},
    {"TrailingZeroDiffers_Asks_Cancel", "%1/up", "1.0", "1.00", plat::IDCANCEL,
     "프로그램이 업데이트 되었습니다. 업데이트 하시겠습니까?", false},
    {"Newer_Ok_ClosesAndStartsUpdater", "%1/up", "1", "2", plat::IDOK,
     "프로그램이 업데이트 되었습니다. 업데이트 하시겠습니까?", true},
    {"Http404_Told", "%1/up", "1", nullptr, plat::IDOK,
     "업데이트를 확인할 수 없습니다. 업데이트 정보를 받지 못했습니다.\n서버가 오류로 응답했습니다.", false},
};

// Built on the HelpWindows fixture, so the connectivity override and the shell recorder apply to
// every row.
class MenuUpdate : public HelpWindows, public ::testing::WithParamInterface<MenuUpdateCase> {};

TEST_P(MenuUpdate, FollowsTheRules)
{
    const MenuUpdateCase &c = GetParam();
    // One local server per row. When offered is null no route is added, so the request for ver.dat
    // gets a 404.
    httptest::HttpServer server;
    if (c.offered)
        server.add(QStringLiteral("/up/ver.dat"), QByteArray("[Update]\nVersion=") + c.offered + "\n");
    // %1 in the URL template is filled with the server's base address; the section is then added
    // to Label.Dat as UTF-8 bytes.
    labelDat("[Update]\nURL=" + QString::fromLatin1(c.url).arg(server.url()).toUtf8() + "\nVersionFile=ver.dat\n");
    put(QStringLiteral("RezadEdeziz"), "#!/bin/sh\n");
    // Owner read, write and execute bits make the updater script in the program folder runnable.
    QFile::setPermissions(program + QStringLiteral("/RezadEdeziz"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The installed version is read from the local-machine hive under the Update key.
    WriteRegString(QStringLiteral("Software\\VARNEX\\Update"), QStringLiteral("LabelVersion"),
                   QLatin1String(c.installed), HKEY_LOCAL_MACHINE);
    // The form is shown first, so hiding it when the updater starts can be seen through isVisible.
    form->show();
    script.push(c.answer);
    form->N107->trigger();
    // Exactly one request is made in every row, including the 404 row.
    EXPECT_EQ(server.count(QStringLiteral("GET /up/ver.dat")), 1);
    EXPECT_EQ(shownTexts(), c.message ? QStringList{QString::fromUtf8(c.message)} : QStringList{});
    bool started = false;
    for (const plat::ShellCall &call : shell.calls())
        started |= call.kind == plat::ShellCall::StartProgram && call.target.endsWith(QLatin1String("RezadEdeziz"));
    EXPECT_EQ(started, c.updaterStarted);
    EXPECT_EQ(form->isVisible(), !c.updaterStarted);
}

// Row names become test names, so each must be unique and made of letters, digits and underscores
// only, as the test framework requires.
INSTANTIATE_TEST_SUITE_P(HelpMenu, MenuUpdate, ::testing::ValuesIn(kMenuCases),
                         [](const auto &info) { return std::string(info.param.name); });

// A check that cannot reach its server, or has no settings file, says so.
TEST_F(HelpWindows, UpdateCheckThatCannotAskSaysWhy)
{
    struct Row {
        const char *name;
        QByteArray update; // [Update] lines of Label.dat ("" : no Label.dat at all)
        const char *said;
    };
    // Port 1 on loopback refuses the connection. The ftp scheme is turned down before any request.
    // An empty update removes both Label.Dat and the user's copy.
    const Row rows[] = {
        {"ServerRefuses", "[Update]\nURL=http://127.0.0.1:1/up\nVersionFile=ver.dat\n",
         "업데이트를 확인할 수 없습니다. 업데이트 정보를 받지 못했습니다.\n서버에 연결할 수 없습니다."},
        {"NotAWebAddress", "[Update]\nURL=ftp://update.example/up\nVersionFile=ver.dat\n",
         "업데이트를 확인할 수 없습니다. 업데이트 정보를 받지 못했습니다.\n주소가 올바른 인터넷 주소가 아닙니다."},
        {"NoSettingsFile", "",
         "업데이트를 확인할 수 없습니다.\n업데이트 설정 파일(Label.dat 또는 Sorvane.dat)이 프로그램 폴더에 없습니다."},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        script.clear();
        // The empty row deletes the files instead of writing an empty section; only then is the
        // missing-settings text reached.
        if (r.update.isEmpty()) {
            QFile::remove(program + QStringLiteral("/Label.Dat"));
            QFile::remove(plat::resolveFile(IniFileName).writePath);
        } else {
            labelDat(r.update);
        }
        form->N107->trigger();
        EXPECT_EQ(shownTexts(), QStringList{QString::fromUtf8(r.said)});
        // No failing row may start the updater.
        EXPECT_TRUE(shell.calls().empty());
    }
}

// Offline, the check stops at once: the connection message is the only box shown.
TEST_F(HelpWindows, UpdateCheckOfflineSaysSo)
{
    plat::setInternetConnectedOverride(false);
    form->N107Click();
    EXPECT_EQ(shownTexts(), QStringList{QStringLiteral("인터넷에 연결 되어 있지 않습니다.")});
}

// ---- the CD program

TEST_F(HelpWindows, CdProgramNoStartsItAndKeepsTheDocument)
{
    // The CD program is looked for in a folder next to the program folder, not inside it.
    const QString cd = QFileInfo(program).path() + QStringLiteral("/Sorvane2/Sorvane");
    testenv::writeFile(cd, "#!/bin/sh\n");
    QFile::setPermissions(cd, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    newSheet();
    // ZelCD and ZelCDCaption are added to [MainMessage]; the caption becomes the title of the
    // first box, which is checked below.
    put(QStringLiteral("Label.Dat"), QByteArray(kLabelDat).replace("[MainMessage]\n", "[MainMessage]\nZelCD=CD?\nZelCDCaption=CD\n"));
    QFile::remove(plat::resolveFile(IniFileName).writePath);
    form->Modified = true;
    form->show();
    // The first box is answered with IDNO. The start request is still made, the window stays
    // visible, and Modified stays true, so the document is neither saved nor dropped.
    script.push(plat::IDNO);
    form->ToolButton(QStringLiteral("CDRBtn"))->click();
    ASSERT_EQ(shell.calls().size(), 1u);
    EXPECT_EQ(shell.calls()[0].kind, plat::ShellCall::StartProgram);
    // Both paths are resolved before comparing, so different spellings of the same file compare
    // equal.
    EXPECT_EQ(QFileInfo(shell.calls()[0].target).canonicalFilePath(), QFileInfo(cd).canonicalFilePath());
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(form->Modified);
    ASSERT_FALSE(script.shown().empty());
    EXPECT_EQ(script.shown()[0].caption, QStringLiteral("CD"));
    QFile::remove(cd);
}

// With no CD program file, no request is made. The second box, after the scripted answer to the
// first, ends with the not-found text.
TEST_F(HelpWindows, MissingCdProgramIsReported)
{
    script.push(plat::IDNO);
    form->CDRBtnClick();
    EXPECT_TRUE(shell.calls().empty());
    ASSERT_EQ(script.shown().size(), 2u);
    EXPECT_TRUE(script.shown()[1].text.endsWith(QStringLiteral(" 파일을 찾을 수 없습니다.")));
}

// The file exists but the shell fails: one request is made and the second box reports that the
// start failed.
TEST_F(HelpWindows, FailedCdProgramStartIsTold)
{
    const QString cd = QFileInfo(program).path() + QStringLiteral("/Sorvane2/Sorvane");
    testenv::writeFile(cd, "#!/bin/sh\n");
    QFile::setPermissions(cd, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    shell.setSucceed(false);
    script.push(plat::IDNO);
    form->CDRBtnClick();
    ASSERT_EQ(shell.calls().size(), 1u);
    ASSERT_EQ(script.shown().size(), 2u);
    EXPECT_TRUE(script.shown()[1].text.contains(QStringLiteral("프로그램을 시작할 수 없습니다.")));
    QFile::remove(cd);
}

// ---- about and contact

TEST_F(HelpWindows, AboutShowsItsKeysAndOpensTheHomePage)
{
    // Each [About] key lands in one widget. HomePage becomes Label_TzIO2's text, and a press on
    // Label_TzIO1 opens URL.
    labelDat("[About]\nCaption=About V\nUpdate=U1\nCopyRight=C1\nClosebtn=Close\nVersion=V2\nHomePage=Home:\n"
             "URL=https://home.example/\n");
    bool checked = false;
    // This runs when the about dialog is shown modally. It checks the widgets, presses the link
    // label and closes the dialog; checked proves it ran.
    script.pushModal([&](QDialog &d) {
        auto &a = static_cast<TZelAbout &>(d);
        EXPECT_EQ(a.windowTitle(), QStringLiteral("About V"));
        EXPECT_EQ(a.Update->text(), QStringLiteral("U1"));
        EXPECT_EQ(a.CopyRight->text(), QStringLiteral("C1"));
        EXPECT_EQ(a.CloseBtn->text(), QStringLiteral("Close"));
        EXPECT_EQ(a.Version->text(), QStringLiteral("V2"));
        EXPECT_EQ(a.Label_TzIO2->text(), QStringLiteral("Home:"));
        EXPECT_TRUE(a.Image1->pixmap().isNull()); // no img/intro.jpg here
        a.Label_TzIO1MouseDown();
        a.CloseBtn->click();
        checked = true;
    });
    form->N67->trigger();
    EXPECT_TRUE(checked);
    ASSERT_EQ(shell.calls().size(), 1u);
    // The link press makes exactly one shell request, for URL.
    EXPECT_EQ(shell.calls()[0].target, QStringLiteral("https://home.example/"));
}

#ifdef VL_INTRO_JPG
// Built only when VL_INTRO_JPG names a picture. Copied to img/intro.jpg, it must be loaded into
// Image1 by the constructor.
TEST_F(HelpWindows, AboutShowsTheIntroPicture)
{
    ASSERT_TRUE(QDir().mkpath(program + QStringLiteral("/img")));
    ASSERT_TRUE(QFile::copy(QStringLiteral(VL_INTRO_JPG), program + QStringLiteral("/img/intro.jpg")));
    TZelAbout about;
    EXPECT_FALSE(about.Image1->pixmap().isNull());
}
#endif

// Keys of [About] fill the contact labels and group titles. Btn_Offline opens C_URL through the
// shell.
TEST_F(HelpWindows, ContactShowsItsKeysAndOpensTheResellers)
{
    labelDat("[About]\nCollectCall=080\nA_CALL=Head\nA_ADDR=Addr\nA_TEL=Tel\nA_FAX=Fax\nA_EMAIL=Mail\n"
             "A_URL1=U1\nA_URL2=U2\nB_CALL=Branch\nB_ADDR=BAddr\nB_TEL=BTel\nB_FAX=BFax\nC_CALL=Shops\n"
             "C_URL=https://shops.example/\n");
    script.pushModal([](QDialog &d) {
        auto &c = static_cast<TCallFrm &>(d);
        EXPECT_EQ(c.windowTitle(), QStringLiteral("문의처"));
        EXPECT_EQ(c.lbl_CollectCall->text(), QStringLiteral("080"));
        EXPECT_EQ(c.Grb_a_call->title(), QStringLiteral("Head"));
        EXPECT_EQ(c.lbl_a_home2->text(), QStringLiteral("U2"));
        EXPECT_EQ(c.Grb_b_call->title(), QStringLiteral("Branch"));
        EXPECT_EQ(c.lbl_b_fax->text(), QStringLiteral("BFax"));
        EXPECT_EQ(c.Btn_Offline->text(), QStringLiteral("Shops"));
        c.Btn_Offline->click();
    });
    form->N64->trigger();
    // Zero pending handlers proves the contact dialog was shown and its handler ran.
    EXPECT_EQ(script.pendingModals(), 0);
    ASSERT_EQ(shell.calls().size(), 1u);
    EXPECT_EQ(shell.calls()[0].target, QStringLiteral("https://shops.example/"));
}

// ---- event window

TEST_F(HelpWindows, EventDaysComeFromHideDay)
{
    // HideDay's comma list becomes the combo items in order, and Width and Height give the window
    // size.
    labelDat("[Event]\nHideDay=3,9\nWidth=300\nHeight=200\n");
    TEventForm two;
    ASSERT_EQ(two.ComboBox1->count(), 2);
    EXPECT_EQ(two.ComboBox1->itemText(0), QStringLiteral("3"));
    EXPECT_EQ(two.ComboBox1->itemText(1), QStringLiteral("9"));
    EXPECT_EQ(two.size(), QSize(300, 200));
    // With no HideDay, the combo holds a single item, "0".
    labelDat({});
    TEventForm none;
    ASSERT_EQ(none.ComboBox1->count(), 1);
    EXPECT_EQ(none.ComboBox1->itemText(0), QStringLiteral("0"));
}

// A plain close counts as accepted and stores nothing. With the popup box ticked and item 1 ("7")
// chosen, even Esc stores the day number of today plus 7, so the hide date is not yet reached.
TEST_F(HelpWindows, ClosingTheEventWindowStoresTheChoice)
{
    labelDat("[Event]\nHideDay=1,7,15\n");
    {
        TEventForm e;
        e.show();
        e.close();
        EXPECT_EQ(e.result(), QDialog::Accepted);
    }
    // Nothing is stored when the window closes with the box unticked.
    EXPECT_TRUE(ReadRegString(kRegKey, QStringLiteral("HideEvent"), HKEY_LOCAL_MACHINE).isEmpty());
    {
        TEventForm e;
        e.Chk_Popup->setChecked(true);
        e.ComboBox1->setCurrentIndex(1);
        e.reject(); // Esc
    }
    EXPECT_EQ(ReadRegString(kRegKey, QStringLiteral("HideEvent"), HKEY_LOCAL_MACHINE),
              QString::number(HideDayNumber(QDate::currentDate()) + 7));
    EXPECT_FALSE(IsHideDateReached(kRegKey, QStringLiteral("HideEvent")));
}

// ---- help window topics

TEST_F(HelpWindows, TopicTreeAndPages)
{
    // [HelpIndex] lists the top nodes, and each node's section lists its children; an item's text
    // may contain commas. [HelpFileName] maps a child to its page: NoPage has no entry, and Whole
    // maps to a file that is not there.
    put(QStringLiteral("ZelHelp.Dat"), "[HelpIndex]\nItemCount=2\nItem1=A\nItem2=B\n"
                                       "[A]\nItemCount=2\nItem1=Text,with comma\nItem2=NoPage\n"
                                       "[B]\nItemCount=1\nItem1=Whole\n"
                                       "[HelpFileName]\nText=Text\nWhole=Gone\n");
    put(QStringLiteral("Help/Text.htm"), "<p>TEXTPAGE</p>");
    THelpForm help;
    ASSERT_EQ(help.TreeView1->topLevelItemCount(), 2);
    QTreeWidgetItem *a = help.TreeView1->topLevelItem(0);
    ASSERT_EQ(a->childCount(), 2);
    EXPECT_EQ(a->child(0)->text(0), QStringLiteral("Text"));
    EXPECT_EQ(help.TreeView1->topLevelItem(1)->child(0)->text(0), QStringLiteral("Whole"));
    help.TreeView1->setCurrentItem(a->child(0));
    // ShowTopic loads Help/<page>.htm for the current tree item.
    help.ShowTopic();
    EXPECT_TRUE(help.RxRichEdit1->toPlainText().contains(QStringLiteral("TEXTPAGE")));
    // A topic with no page, or with a missing file, leaves the previous page in view.
    for (QTreeWidgetItem *unchanged : {a->child(1), help.TreeView1->topLevelItem(1)->child(0)}) {
        help.TreeView1->setCurrentItem(unchanged);
        help.ShowTopic();
        EXPECT_TRUE(help.RxRichEdit1->toPlainText().contains(QStringLiteral("TEXTPAGE")));
    }
}

// ---- tips window

TEST_F(HelpWindows, BuiltInTipsStepForwardAndBack)
{
    // The built-in list has 13 tips. Tip 1 uses Text.htm and tip 13 PrintMargin.htm; the others
    // all share Font.htm, which is rewritten with the same text.
    for (int n = 1; n <= 13; ++n)
        put(QStringLiteral("Help/%1.htm").arg(n == 1 ? QStringLiteral("Text") : n == 13 ? QStringLiteral("PrintMargin") : QStringLiteral("Font")),
            n == 1 ? "<p>TIP1</p>" : n == 13 ? "<p>TIP13</p>" : "<p>TIPX</p>");
    TTipForm tips;
    tips.show();
    // Without a [HelpTipFile] section, the built-in list is used.
    EXPECT_FALSE(tips.TipsFromIni());
    ASSERT_EQ(tips.TipLabels().size(), 13);
    EXPECT_EQ(tips.TipLabels()[0]->text(), QStringLiteral("글자입력"));
    EXPECT_EQ(tips.TipLabels()[12]->text(), QStringLiteral("인쇄(여백수정)"));
    EXPECT_TRUE(tips.TipLabels()[0]->isVisible());
    // No page is loaded until a tip is chosen; until then the list stays in front.
    EXPECT_TRUE(tips.LoadedPage().isEmpty());
    EXPECT_TRUE(tips.ListInFront());
    // Next from the list opens tip 1, since tips are numbered from 1.
    tips.Spd_Next->click();
    EXPECT_EQ(tips.CurrentTip(), 1);
    EXPECT_TRUE(tips.RxRichEdit1->toPlainText().contains(QStringLiteral("TIP1")));
    // At tip 1 Previous is disabled, and calling its handler directly still stays on tip 1. Next
    // behaves the same way at tip 13.
    EXPECT_FALSE(tips.Spd_Previous->isEnabled());
    tips.Spd_PreviousClick();
    EXPECT_EQ(tips.CurrentTip(), 1);
    tips.SelectTip(13);
    EXPECT_TRUE(tips.RxRichEdit1->toPlainText().contains(QStringLiteral("TIP13")));
    EXPECT_FALSE(tips.Spd_Next->isEnabled());
    tips.Spd_NextClick();
    EXPECT_EQ(tips.CurrentTip(), 13);
    // SpeedButton2 brings the list back in front.
    tips.SpeedButton2->click();
    EXPECT_TRUE(tips.ListInFront());
    bool told = false;
    // OnClosed lets the owner learn that the window was closed.
    tips.OnClosed = [&] { told = true; };
    tips.close();
    EXPECT_TRUE(told);
}

TEST_F(HelpWindows, TipsFromLabelDat)
{
    // ItemN gives each tip's page name, and the key of that name gives its label text. TipPage
    // takes a number counted from 1.
    labelDat("[HelpTipFile]\nItemCount=2\nItem1=One\nItem2=Two\nOne=First tip\nTwo=Second tip\n");
    TTipForm tips;
    tips.show();
    EXPECT_TRUE(tips.TipsFromIni());
    ASSERT_EQ(tips.TipLabels().size(), 2);
    EXPECT_EQ(tips.TipLabels()[1]->text(), QStringLiteral("Second tip"));
    EXPECT_EQ(tips.TipPage(2), QStringLiteral("Two"));
}

// ShowTipWindow creates TipForm on first use and afterwards only shows or hides it.
TEST_F(HelpWindows, MainWindowShowsAndHidesTheTips)
{
    form->ShowTipWindow(true);
    ASSERT_NE(form->TipForm, nullptr);
    EXPECT_TRUE(form->TipForm->isVisible());
    form->ShowTipWindow(false);
    EXPECT_FALSE(form->TipForm->isVisible());
}

// mnHelpTip sits in the N19 menu. Each trigger toggles both the tips window and the tick.
TEST_F(HelpWindows, TipMenuItemTicksWithTheWindow)
{
    ASSERT_NE(form->mnHelpTip, nullptr);
    EXPECT_TRUE(form->N19->actions().contains(form->mnHelpTip));
    EXPECT_EQ(form->mnHelpTip->text(), QStringLiteral("도움말 팁 화면"));
    form->mnHelpTip->trigger();
    ASSERT_NE(form->TipForm, nullptr);
    EXPECT_TRUE(form->TipForm->isVisible());
    EXPECT_TRUE(form->mnHelpTip->isChecked());
    form->mnHelpTip->trigger();
    EXPECT_FALSE(form->TipForm->isVisible());
    EXPECT_FALSE(form->mnHelpTip->isChecked());
    // Closing the tips window itself takes the tick away.
    form->mnHelpTip->trigger();
    // SpeedButton1 is found next to Spd_Next; closing the window from inside must still clear the
    // menu tick.
    form->TipForm->Spd_Next->parentWidget()->findChild<QToolButton *>(QStringLiteral("SpeedButton1"))->click();
    EXPECT_FALSE(form->TipForm->isVisible());
    EXPECT_FALSE(form->mnHelpTip->isChecked());
    form->mnHelpTip->trigger();
    EXPECT_TRUE(form->TipForm->isVisible());
    EXPECT_TRUE(form->mnHelpTip->isChecked());
}

// With FirstStart false, showing the form shows the sheet tool window and the tips. The tips'
// top-left corner must sit just below the tool window's frame: x equals its left edge, y equals
// top plus height.
TEST_F(HelpWindows, StartUpShowsTheTipsUnderTheSheetToolWindow)
{
    form->FirstStart = false;
    form->show();
    ASSERT_TRUE(form->prvLabelWorkForm->isVisible());
    ASSERT_NE(form->TipForm, nullptr);
    EXPECT_TRUE(form->TipForm->isVisible());
    EXPECT_TRUE(form->mnHelpTip->isChecked());
    const QRect tool = form->prvLabelWorkForm->frameGeometry();
    EXPECT_EQ(form->TipForm->frameGeometry().topLeft(), QPoint(tool.left(), tool.top() + tool.height()));
}

} // namespace
