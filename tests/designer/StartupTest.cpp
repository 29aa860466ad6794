/*
 * Tests the start-up path: the fixed order in which the data module and forms are created, the
 * registry that creates them, the resource-file check with its message box and beep, the pictures
 * in the resource bundle, and the gates RunStartupChecks returns. They also cover the splash
 * window and the single-instance handover between starts. Dialogs, beeps, shell launches and the
 * connected state are replaced by recorders and overrides that each test sets and resets around
 * its calls. The Startup fixture gives each test its own program and user folders, and files are
 * written into them with put().
 */
#include "datalist/QVChgPdoxInit.h"
#include "desktop/SingleInstance.h"
#include "desktop/SplashForm.h"
#include "designer/VelloraProgram.h"

#include "common/StartupTestUtil.h"
#include "platform/Beep.h"
#include "platform/Dialogs.h"
#include "platform/Net.h"
#include "platform/ResourceBundle.h"
#include "platform/Shell.h"
#include "sheet/QV_Commlib.h"

#include <QFileInfo>
#include <QLabel>
#include <QMainWindow>
#include <QUuid>

using namespace startuptest;

namespace {

// A fresh UUID in Id128 form (32 hex digits, no braces or dashes) keeps server names of repeated
// or parallel runs from colliding.
QString uniqueName()
{
    return QStringLiteral("vl-test-") + QUuid::createUuid().toString(QUuid::Id128);
}

class Startup : public StartupFixture {};

} // namespace

// --- creation order -------------------------------------------------------

TEST(StartupOrder, DataModuleThenTheEighteenForms)
{
    // The whole list is compared, so both membership and order matter: the data module comes
    // first, then the forms.
    const QStringList expected{
        "TDBModule",        "TMainForm",         "TNewJobFrm",      "TImageFrm",         "TZipbarcodeFrm",
        "TbarcodeFrm",      "Tbarcode2Frm",      "TMakeDBFrm",      "TDBAdminFrm",       "TMakeLabelFrm",
        "TMakeBarcodeFrm",  "TWordArtForm",      "TprvLabelWorkForm", "TPropertyForm",   "TSerialNumberForm",
        "TQV_SpecialCharFrm", "TTipForm",        "TAddrTextFrm",    "TPostBoxFrm",       "TShapeFrm"};
    EXPECT_EQ(VelloraCreationOrder(), expected);
}

// Factories are registered in a scrambled order plus one name absent from the order list.
// createInOrder must follow the order list and skip the unlisted name.
TEST(StartupOrder, CreatesTheRegisteredOnesInOrderWhateverTheRegistrationOrder)
{
    StartupFormRegistry registry;
    QStringList made;
    for (const QString &name : {QStringLiteral("TShapeFrm"), QStringLiteral("TMainForm"),
                                QStringLiteral("TTipForm"), QStringLiteral("TDBModule"),
                                QStringLiteral("TNotInTheList")}) {
        // Each factory logs its name when called, so made shows the order in which the factories
        // actually ran, not merely what was returned.
        registry.add(name, [name, &made] {
            made << name;
            auto *o = new QObject;
            o->setObjectName(name);
            return o;
        });
    }
    const auto created = registry.createInOrder(VelloraCreationOrder());
    const QStringList expected{"TDBModule", "TMainForm", "TTipForm", "TShapeFrm"};
    // TNotInTheList never appears, so an unlisted factory is not called at all.
    EXPECT_EQ(made, expected);
    ASSERT_EQ(created.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(created[i].first, expected[i]);
        EXPECT_EQ(created[i].second->objectName(), expected[i]);
    }
}

TEST_F(Startup, MainFormIsRegisteredAndIsAWindow)
{
    StartupFormRegistry registry;
    RegisterVelloraForms(registry);
    ASSERT_TRUE(registry.contains(QStringLiteral("TMainForm")));
    const auto created = registry.createInOrder(VelloraCreationOrder());
    ASSERT_FALSE(created.empty());
    const auto main = std::find_if(created.begin(), created.end(),
                                   [](const auto &p) { return p.first == QLatin1String("TMainForm"); });
    ASSERT_NE(main, created.end());
    // qobject_cast yields null unless the created main form really derives from QMainWindow.
    EXPECT_NE(qobject_cast<QMainWindow *>(main->second.get()), nullptr);
}

// --- RESOURCE.DLL ---------------------------------------------------------

TEST_F(Startup, MissingResourceFileShowsTheErrorAndBeeps)
{
    plat::DialogScript dialogs;
    plat::BeepRecorder beeps;
    // With the program folder empty, the check fails and must show exactly one message box with OK
    // only and beep once.
    EXPECT_FALSE(CheckResourceFile());
    ASSERT_EQ(dialogs.shown().size(), 1u);
    const plat::ShownDialog &box = dialogs.shown().front();
    EXPECT_EQ(box.kind, plat::ShownDialog::WindowsMessageBox);
    EXPECT_EQ(box.text, QStringLiteral("resource.dll 파일을 찾을 수 없습니다."));
    EXPECT_EQ(box.caption, QStringLiteral("파일에러"));
    EXPECT_EQ(box.buttons, QList<int>{plat::IDOK});
    EXPECT_EQ(beeps.count(), 1);

    // The checks stop there: nothing else happens, no handle is written.
    plat::setInternetConnectedOverride(false);
    EXPECT_EQ(RunStartupChecks(nullptr, 77), StartupGate::NoResourceFile);
    plat::setInternetConnectedOverride(std::nullopt);
    // The handle 77 passed in is not stored; the open handle still reads 0.
    EXPECT_EQ(ReadOpenHandle(), 0);
}

TEST_F(Startup, ResourceFileNameMatchesWithoutRegardToCase)
{
    // The file is written in lower case. The check must still find it, which matters on
    // case-sensitive file systems.
    put(QStringLiteral("resource.dll"), "x");
    plat::DialogScript dialogs;
    plat::BeepRecorder beeps;
    EXPECT_TRUE(CheckResourceFile());
    EXPECT_TRUE(dialogs.shown().empty());
    EXPECT_EQ(beeps.count(), 0);
}

TEST_F(Startup, ResourceBundleServesEveryToolBarPicture)
{
    // The real bundle is copied in as RESOURCE.DLL so that open() finds it in the program folder.
    QFile::copy(QStringLiteral(VL_RESOURCE_DLL), program + QStringLiteral("/RESOURCE.DLL"));
    ASSERT_TRUE(plat::ResourceBundle::open());
    const QStringList names{
        "ICON_NEW", "ICON_OPEN", "ICON_SAVE", "ICON_CUT", "ICON_COPY", "ICON_PASTE", "ICON_PREVIEW",
        "ICON_PRINT", "ICON_ZOOMIN", "ICON_ZOOMOUT", "ICON_DBMANAGE", "ICON_DBMAKE", "ICON_DBOPEN",
        "ICON_L_ROTATE", "ICON_R_ROTATE", "ICON_LR_FLIP", "ICON_UD_FLIP", "ICON_BRINGTOFRONT",
        "ICON_SENDTOBACK", "ICON_TOBRING", "ICON_TOBACK", "ICON_GARO", "ICON_SERO", "ICON_HOMEPAGE",
        "ICON_HELP", "ICON_CDR", "ICON_UNDERLINE", "ICON_ITALIC", "ICON_BOLD", "ICON_FONTCOLOR",
        "ICON_L_ALIGN", "ICON_C_ALIGN", "ICON_R_ALIGN", "ICON_OBJ_LEFTALIGN", "ICON_OBJ_RIGHTALIGN",
        "ICON_OBJ_TOPALIGN", "ICON_TEXT", "ICON_IMAGE", "ICON_CLIPART", "ICON_GRADIENT", "ICON_WORDART",
        "ICON_SERIALNO", "ICON_BARCODE", "ICON_BARCODE2D", "ICON_ZIPBARCODE", "ICON_ZIPCODE", "ICON_LINE",
        "ICON_DLINE", "ICON_VLINE", "ICON_ROUNDRECT", "ICON_RECT", "ICON_ELLIPSE", "ICON_SHAPETABLE",
        "ICON_LINECOLOR", "ICON_FILLCOLOR", "ICON_LINETHICK", "ICON_LINESTYLE",
        "ICON_MAGIC", "ICON_SPECIALCHAR",
        "TBACK_LEFT_3", "TBACK_3", "TBACK_RIGHT_3", "LBACK_TOP_3", "LBACK_3", "LBACK_BOTTOM_3"};
    for (const QString &name : names) {
        const QImage img = plat::ResourceBundle::picture(name);
        ASSERT_FALSE(img.isNull()) << qPrintable(name);
        // Something is drawn: not every pixel is the key colour (bottom left).
        const QRgb key = img.pixel(0, img.height() - 1);
        bool drawn = false;
        for (int y = 0; y < img.height() && !drawn; ++y)
            for (int x = 0; x < img.width() && !drawn; ++x)
                drawn = img.pixel(x, y) != key;
        // The toolbar background strips (names containing BACK) may be a single colour, so they
        // are exempt from the drawn check.
        EXPECT_TRUE(drawn || name.contains(QLatin1String("BACK"))) << qPrintable(name);
    }
    // Lookup ignores case: "icon_new" finds ICON_NEW, and the icons are 24 by 24.
    EXPECT_EQ(plat::ResourceBundle::picture(QStringLiteral("icon_new")).size(), QSize(24, 24));
    EXPECT_EQ(plat::ResourceBundle::picture(QStringLiteral("TBACK_3")).height(), 29);
    EXPECT_TRUE(plat::ResourceBundle::picture(QStringLiteral("ICON_NOTHING")).isNull());
    plat::ResourceBundle::close();
    EXPECT_FALSE(plat::ResourceBundle::isOpen());
}

// The local Label.dat records version 20200101 while the server's ver.dat offers 20300101, so an
// online check sees a newer version. UpdateType.dat and the executable updater file complete what
// the update path needs.
TEST_F(Startup, HandleIsWrittenAlsoWhenAnUpdaterStarts)
{
    LocalHttpServer server;
    server.add(QStringLiteral("/ver.dat"), "[Update]\r\nVersion=20300101\r\n");
    put(QStringLiteral("RESOURCE.DLL"), "x");
    put(QStringLiteral("UpdateType.dat"), "[updatetype]\r\nupdate=velloralabel\r\n");
    put(QStringLiteral("Label.dat"), "[OPENHANDLE]\r\nHANDLE=0\r\n[Update]\r\nURL=" + server.url().toUtf8()
                                         + "\r\nVersionFile=ver.dat\r\nVersion=20200101\r\n");
    put(QStringLiteral("RezadEdeziz"), "#!/bin/sh\n");
    // Owner read and execute permission let the shell recorder's target be a runnable script.
    QFile(program + QStringLiteral("/RezadEdeziz")).setPermissions(QFile::ReadOwner | QFile::ExeOwner);

    plat::DialogScript dialogs;
    // Queues an OK answer for a dialog the update path may show.
    dialogs.push(plat::IDOK);
    plat::ShellRecorder shell;
    plat::setInternetConnectedOverride(false);
    // The offline run returns Continue and starts nothing. The online run returns UpdaterStarted
    // and launches the updater once, and handle 556 is written even so.
    EXPECT_EQ(RunStartupChecks(nullptr, 555), StartupGate::Continue); // offline: no check
    EXPECT_TRUE(shell.calls().empty());
    plat::setInternetConnectedOverride(true);
    EXPECT_EQ(RunStartupChecks(nullptr, 556), StartupGate::UpdaterStarted);
    plat::setInternetConnectedOverride(std::nullopt);
    ASSERT_EQ(shell.calls().size(), 1u);
    EXPECT_TRUE(shell.calls().front().target.endsWith(QStringLiteral("/RezadEdeziz")));
    EXPECT_EQ(ReadOpenHandle(), 556);
}

TEST_F(Startup, ParadoxNetworkDirectoryIsSetWithoutTheControlFile)
{
    put(QStringLiteral("RESOURCE.DLL"), "x");
    // The precondition is that the Paradox control file is absent; the hook must still be called.
    ASSERT_FALSE(QFileInfo::exists(ParadoxNetControlFile()));
    QStringList calls;
    SetParadoxNetDirHook([&](const QString &d) { calls << d; });
    plat::setInternetConnectedOverride(false);
    EXPECT_EQ(RunStartupChecks(nullptr, 557), StartupGate::Continue);
    plat::setInternetConnectedOverride(std::nullopt);
    // The hook is reset to empty so later tests do not append to this test's local list.
    SetParadoxNetDirHook({});
    // Exactly one call, with the root of drive C as the network directory.
    EXPECT_EQ(calls, QStringList{QStringLiteral("c:\\")});
}

// --- splash window -----------------------------------------------------------

TEST_F(Startup, SplashShowsTheIntroPicture)
{
    // The picture goes to IMG/Intro.JPG under the program folder. The splash is expected at 436 by
    // 294, frameless, kept on top, and inside a raised two-pixel panel.
    QDir(program).mkpath(QStringLiteral("IMG"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(VL_INTRO_JPG), program + QStringLiteral("/IMG/Intro.JPG")));
    plat::DialogScript dialogs;
    TSplashForm splash;
    EXPECT_TRUE(dialogs.shown().empty());
    EXPECT_EQ(splash.size(), QSize(436, 294));
    EXPECT_TRUE(splash.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(splash.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(splash.Panel1->frameShadow(), QFrame::Raised);
    EXPECT_EQ(splash.Panel1->lineWidth(), 2);
    EXPECT_EQ(splash.Image1->pixmap().size(), QSize(436, 294));
    EXPECT_EQ(splash.Image1->alignment(), Qt::AlignCenter);
}

TEST_F(Startup, SplashWithoutPictureReportsTheFileAndGoesOn)
{
    plat::DialogScript dialogs;
    // With no picture the splash still constructs: one dialog names intro.jpg, and the image stays
    // empty.
    TSplashForm splash;
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_TRUE(dialogs.shown().front().text.contains(QStringLiteral("intro.jpg")));
    EXPECT_TRUE(dialogs.shown().front().text.contains(QStringLiteral("파일을 열 수 없습니다.")));
    EXPECT_TRUE(splash.Image1->pixmap().isNull());
}

// --- single instance ---------------------------------------------------------

TEST_F(Startup, SecondStartBringsTheFirstForwardAndStartsOn)
{
    const QString name = uniqueName();
    SingleInstance first(name);
    // Before anyone listens, a notify attempt gets no answer and returns false.
    EXPECT_FALSE(first.notifyRunning(200)); // nobody runs yet
    ASSERT_TRUE(first.listen());
    int activated = 0;
    first.setActivateHandler([&activated] { ++activated; });

    put(QStringLiteral("RESOURCE.DLL"), "x");
    plat::setInternetConnectedOverride(false);
    SingleInstance second(name);
    // The second start reaches the first one and still goes on.
    EXPECT_EQ(RunStartupChecks(&second, 1234), StartupGate::Continue);
    plat::setInternetConnectedOverride(std::nullopt);
    EXPECT_FALSE(second.isListening());
    // The activation arrives through the event loop, so it is awaited with waitUntil instead of
    // being checked at once.
    EXPECT_TRUE(waitUntil([&] { return activated == 1; }));
    EXPECT_EQ(ReadOpenHandle(), 1234);
    // Written to the user's copy of Label.Dat.
    EXPECT_TRUE(QFileInfo::exists(user + QStringLiteral("/Label.Dat")));

    // Another start is handed over again.
    SingleInstance third(name);
    // A third start is handed to the same first instance, raising the activation count to 2.
    EXPECT_TRUE(third.notifyRunning());
    EXPECT_TRUE(waitUntil([&] { return activated == 2; }));
}

TEST_F(Startup, SecondServerCannotTakeARunningNameButTakesAStaleOne)
{
    const QString name = uniqueName();
    auto first = std::make_unique<SingleInstance>(name);
    ASSERT_TRUE(first->listen());
    SingleInstance other(name);
    // While first holds the name, listen fails for other.
    EXPECT_FALSE(other.listen());
    // Destroying first frees the name. Nobody answers the notify afterward, so other may then
    // listen on the stale name.
    first.reset();
    EXPECT_FALSE(other.notifyRunning(200));
    EXPECT_TRUE(other.listen());
}

TEST_F(Startup, BringToFrontRestoresAMinimisedWindow)
{
    QWidget w;
    w.showMinimized();
    // bringToFront must both show and un-minimise the window.
    SingleInstance::bringToFront(&w);
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(w.windowState() & Qt::WindowMinimized);
}

TEST(SingleInstanceName, IsPerProgramAndUser)
{
    const QString n = SingleInstance::defaultServerName();
    // The name is the application key plus a dash and a suffix, and repeated calls return the same
    // string.
    EXPECT_TRUE(n.startsWith(plat::applicationKey() + QLatin1Char('-')));
    EXPECT_EQ(n, SingleInstance::defaultServerName());
}
