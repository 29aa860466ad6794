// Sorvane's start-up and main window with the shipped data files: every key
// read is there, every kind has its 33 numbers, every picture loads, skins
// persist, and the start ends early where it must.
#include "cdlabel/CDRSelectForm.h"
#include "cdlabel/MainForm.h"
#include "cdlabel/SorvaneProgram.h"
#include "cdlabel/SorvaneShippedFixture.h"

#include "common/TestEnv.h"
#include "desktop/SingleInstance.h"
#include "desktop/CallFrm.h"
#include "desktop/HelpForm.h"
#include "desktop/Property_frm.h"
#include "desktop/SplashForm.h"
#include "desktop/TipForm.h"
#include "desktop/ZelAbout.h"
#include "objects/Gradient_Frm.h"
#include "objects/Image_frm.h"
#include "objects/ImgEffect_Frm.h"
#include "objects/Shape_frm.h"
#include "objects/SpecialChar_Frm.h"
#include "objects/TextBox_Frm.h"
#include "objects/WordArt_Frm.h"
#include "objects/barcode2_frm.h"
#include "objects/barcode_frm.h"
#include "common/StartupTestUtil.h"
#include "desktop/ProgramStart.h"
#include "platform/ApplicationTitle.h"
#include "platform/Dialogs.h"
#include "platform/FloatText.h"
#include "platform/HintPauses.h"
#include "platform/IniFile.h"
#include "platform/Net.h"
#include "platform/ResourceBundle.h"
#include "sheet/QV_Commlib.h"

#include <QAbstractButton>
#include <QScreen>
#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QFontMetrics>
#include <QPointer>
#include <QDialog>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QTimer>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <QDeadlineTimer>
#include <QHelpEvent>
#include <QStyle>
#include <QToolButton>
#include <QToolTip>
#include <QUuid>
#include <gtest/gtest.h>

#include <functional>

using namespace sorvane;


TEST_F(SorvaneShipped, MainWindowReadsNoMissingKey)
{
    watchKeys();
    TSplashForm splash;
    TMainForm form;
    form.show();
    QCoreApplication::processEvents();
    EXPECT_GT(keyReads, 50);
    EXPECT_TRUE(missingKeys.isEmpty()) << keyReport();
    EXPECT_TRUE(dialogs.shown().empty()) << dialogs.shown().front().text.toStdString();
    // Every button of the three bars shows its picture and a hint.
    int buttons = 0;
    for (QToolButton *b : form.findChildren<QToolButton *>()) {
        if (b->property("picture").toString().isEmpty())
            continue; // separators and the ruler corner
        ++buttons;
        const std::string name = b->objectName().toStdString();
        EXPECT_FALSE(b->toolTip().isEmpty()) << name;
        EXPECT_NE(b->toolTip(), QStringLiteral("0")) << name;
        EXPECT_FALSE(b->icon().isNull()) << name;
    }
    EXPECT_GE(buttons, 50);
    EXPECT_EQ(form.windowTitle(), ReadIniString(IniFileName, QStringLiteral("Sorvane_Form"), QStringLiteral("MainForm")));
    EXPECT_EQ(form.ShapeComboBox->count(), 7);
    EXPECT_FALSE(form.ShapeComboBox->isEnabled());
    // The window's number for a second start.
    EXPECT_EQ(ReadOpenHandle(QStringLiteral("Sorvane.Dat")), QCoreApplication::applicationPid());
}

// A button's hint comes 10 ms after the pointer rests on it and stays.
TEST_F(SorvaneShipped, HintsComeAtOnceAndStay)
{
    TMainForm form;
    form.show();
    EXPECT_EQ(QApplication::style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay), 10);
    EXPECT_EQ(plat::hintHidePause(), 10000000);
    QToolButton *button = form.ToolButton(QStringLiteral("NewBtn"));
    ASSERT_NE(button, nullptr);
    const QPoint at = button->rect().center();
    QHelpEvent help(QEvent::ToolTip, at, button->mapToGlobal(at));
    QApplication::sendEvent(button, &help);
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), ReadIniString(IniFileName, QStringLiteral("ButtonHint"), QStringLiteral("NewBtn")));
    QToolTip::hideText();
}

TEST_F(SorvaneShipped, EveryKindHasThirtyThreeNumbersAndItsNumberNamesIt)
{
    const plat::IniFile ini = plat::IniFile::forProgramFile(QStringLiteral("Sorvane.Dat"));
    int kinds = 0;
    QSet<int> groups;
    for (const QString &key : ini.sectionKeys(QStringLiteral("LabelCode"))) {
        if (plat::StrToFloat(key))
            continue; // a label number naming its kind
        const QStringList items = ini.readString(QStringLiteral("LabelCode"), key, {}).split(QLatin1Char(','));
        ASSERT_EQ(items.size(), 33) << key.toStdString();
        for (const QString &item : items)
            EXPECT_TRUE(plat::StrToFloat(item).has_value()) << key.toStdString();
        EXPECT_EQ(ini.readString(QStringLiteral("LabelCode"), items.at(1), {}), key) << key.toStdString();
        groups << items.at(0).toInt();
        ++kinds;
    }
    EXPECT_GE(kinds, 6);
    EXPECT_EQ(groups, (QSet<int>{1, 2, 3}));
}

TEST_F(SorvaneShipped, EveryPictureNameLoads)
{
    TMainForm form;
    QStringList names = {QStringLiteral("ICON_LSEPERATE"), QStringLiteral("ICON_TSEPERATE")};
    for (const char *prefix : {"TBACK_LEFT_", "TBACK_", "TBACK_RIGHT_", "LBACK_TOP_", "LBACK_", "LBACK_BOTTOM_"})
        names << QLatin1String(prefix) + QStringLiteral("3");
    for (QToolButton *b : form.findChildren<QToolButton *>()) {
        const QString picture = b->property("picture").toString();
        if (!picture.isEmpty())
            names << picture;
    }
    EXPECT_GT(names.size(), 50);
    for (const QString &n : names)
        EXPECT_FALSE(plat::ResourceBundle::picture(n).isNull()) << n.toStdString();
}

TEST_F(SorvaneShipped, SkinIsRememberedAndTheWindowOpensOnAnyValue)
{
    {
        TMainForm form;
        EXPECT_EQ(form.CurrentSkin, 13);
        form.SkinItems.at(2)->trigger(); // 스킨3
        EXPECT_EQ(form.CurrentSkin, 3);
        // A skin chosen from the menu leaves the bars without tiles.
        EXPECT_EQ(form.pnl_TopTools->findChild<QObject *>(QStringLiteral("BarTiles")), nullptr);
    }
    {
        TMainForm form;
        EXPECT_EQ(form.CurrentSkin, 3);
        EXPECT_FALSE(form.styleSheet().isEmpty());
        // The remembered skin brings the tiles at creation, and only then.
        for (QWidget *bar : {form.pnl_TopTools, form.pnl_StyleTools, form.pnl_LeftTools})
            EXPECT_NE(bar->findChild<QObject *>(QStringLiteral("BarTiles")), nullptr) << bar->objectName().toStdString();
        EXPECT_FALSE(form.TileLoadingEnabled);
        form.SkinItems.back()->trigger(); // 기본스킨
    }
    EXPECT_EQ(ReadIniString(IniFileName, QStringLiteral("SkinNo"), QStringLiteral("SkinNo")), QStringLiteral("13"));
    // Values that are not numbers read as 0.
    WriteIniString(IniFileName, QStringLiteral("SkinNo"), QStringLiteral("SkinNo"), QStringLiteral("abc"));
    WriteIniString(IniFileName, QStringLiteral("ShapeCombo"), QStringLiteral("ItemsCount"), QStringLiteral("x"));
    TMainForm form;
    EXPECT_EQ(form.CurrentSkin, 13);
    EXPECT_EQ(form.ShapeComboBox->count(), 0);
}

TEST_F(SorvaneShipped, KindsGoToTheSurfacesOfTheirGroup)
{
    TMainForm form;
    const plat::IniFile ini = plat::IniFile::forProgramFile(QStringLiteral("Sorvane.Dat"));
    const QString jacket = ini.readString(QStringLiteral("LabelCode"), QStringLiteral("5"), {});
    ASSERT_TRUE(form.ChooseKind(jacket));
    EXPECT_EQ(form.CurrentSurface, form.Jacket);
    EXPECT_TRUE(form.Jacket->Visible());
    EXPECT_FALSE(form.ASide->Visible());
    EXPECT_DOUBLE_EQ(form.Jacket->PaperSize().Width(), 210);

    const QString disc = ini.readString(QStringLiteral("LabelCode"), QStringLiteral("7"), {});
    ASSERT_TRUE(form.ChooseKind(disc));
    EXPECT_EQ(form.CurrentSurface, form.ASide);
    EXPECT_TRUE(form.BSide->Visible());
    EXPECT_DOUBLE_EQ(form.ASide->Geometry[14], 117);
    // The tips came with the first surface shown, and only then.
    ASSERT_NE(form.TipForm, nullptr);
    EXPECT_TRUE(form.TipForm->isVisible());
    EXPECT_FALSE(form.ShowTipsOnce);
    form.TipForm->hide();
    ASSERT_TRUE(form.ChooseKind(jacket));
    EXPECT_FALSE(form.TipForm->isVisible());
    ASSERT_TRUE(form.ChooseKind(disc));

    // A list that does not parse: a message naming the kind, nothing changes.
    WriteIniString(IniFileName, QStringLiteral("LabelCode"), QStringLiteral("망가진 종류"), QStringLiteral("1,9,x"));
    EXPECT_FALSE(form.ChooseKind(QStringLiteral("망가진 종류")));
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_TRUE(dialogs.shown().front().text.contains(QStringLiteral("망가진 종류")));
    EXPECT_EQ(form.CurrentSurface, form.ASide);
    EXPECT_DOUBLE_EQ(form.ASide->Geometry[1], 7);
}

TEST_F(SorvaneShipped, CreationOrderStartsWithTheMainWindow)
{
    EXPECT_EQ(SorvaneCreationOrder().size(), 21);
    EXPECT_EQ(SorvaneCreationOrder().front(), QStringLiteral("TMainForm"));
    EXPECT_EQ(SorvaneCreationOrder().back(), QStringLiteral("TZelAbout"));
}

TEST_F(SorvaneShipped, StartEndsWithoutResourceFileOrWhenHandedOver)
{
    const QString name = QStringLiteral("cd-test-") + QUuid::createUuid().toString(QUuid::Id128);
    SingleInstance first(name);
    ASSERT_TRUE(first.listen());
    int activated = 0;
    first.setActivateHandler([&] { ++activated; });
    SingleInstance second(name);
    EXPECT_EQ(RunSorvaneStartupChecks(second), SorvaneGate::HandedOver);
    EXPECT_TRUE(startuptest::waitUntil([&] { return activated == 1; }));
    EXPECT_FALSE(second.isListening());

    QFile::remove(program + QStringLiteral("/RESOURCE.DLL"));
    SingleInstance alone(name + QStringLiteral("-2"));
    EXPECT_EQ(RunSorvaneStartupChecks(alone), SorvaneGate::NoResourceFile);
    ASSERT_FALSE(dialogs.shown().empty());
    EXPECT_EQ(dialogs.shown().back().text, QStringLiteral("resource.dll 파일을 찾을 수 없습니다."));
}

// The program itself started twice: the second start reaches the first over
// the socket and ends before any window of its own, so the window number in
// the user's Sorvane.Dat stays the first's and the first runs on.
TEST_F(SorvaneShipped, SecondStartOfTheProgramEndsAndTheFirstRunsOn)
{
    const auto handle = [this] {
        return plat::IniFile(user + QStringLiteral("/Sorvane.Dat"))
            .readString(QStringLiteral("OPENHANDLE"), QStringLiteral("HANDLE"), {});
    };
    // A generous bound for a start on a busy machine, not a timing.
    const auto eventually = [](const std::function<bool()> &done) {
        QDeadlineTimer deadline(60000);
        while (!done() && !deadline.hasExpired())
            QThread::msleep(50);
        return done();
    };
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess first;
    first.setProcessEnvironment(environment);
    first.start(QStringLiteral(VL_SORVANE_PROGRAM), {});
    ASSERT_TRUE(first.waitForStarted());
    const QString firstNumber = QString::number(first.processId());
    EXPECT_TRUE(eventually([&] { return handle() == firstNumber; })) << handle().toStdString();

    QProcess second;
    second.setProcessEnvironment(environment);
    second.start(QStringLiteral(VL_SORVANE_PROGRAM), {});
    ASSERT_TRUE(second.waitForStarted());
    EXPECT_TRUE(second.waitForFinished(60000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(handle(), firstNumber);
    EXPECT_EQ(first.state(), QProcess::Running);
    first.kill();
    first.waitForFinished();
}

// ---- window life ------------------------------------------------------------

TEST_F(SorvaneShipped, AutoSavePausesWhileAnotherWindowOfTheProgramIsActive)
{
    TMainForm form;
    form.Options.AutoSaveFlag = true;
    form.show();
    EXPECT_TRUE(form.Timer1->isActive());
    QApplication::setActiveWindow(&form);
    EXPECT_TRUE(form.AutoSaveTimer->isActive());

    QDialog dialog(&form);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    EXPECT_FALSE(form.AutoSaveTimer->isActive());
    QApplication::setActiveWindow(&form);
    EXPECT_TRUE(form.AutoSaveTimer->isActive());

    // Another program in front leaves the window as it was; a dialog of the
    // program activated from there pauses it all the same.
    QApplication::setActiveWindow(nullptr);
    EXPECT_TRUE(form.AutoSaveTimer->isActive());
    QApplication::setActiveWindow(&dialog);
    EXPECT_FALSE(form.AutoSaveTimer->isActive());
    QApplication::setActiveWindow(&form);
    EXPECT_TRUE(form.AutoSaveTimer->isActive());

    // Auto-save off: the timer stops at its next tick and stays off.
    form.Options.AutoSaveFlag = false;
    form.AutoSaveTimerTimer();
    EXPECT_FALSE(form.AutoSaveTimer->isActive());
    QApplication::setActiveWindow(&dialog);
    QApplication::setActiveWindow(&form);
    EXPECT_FALSE(form.AutoSaveTimer->isActive());
    QApplication::setActiveWindow(nullptr);
}

TEST_F(SorvaneShipped, SurfacesAndPaperBoxesHandTheirMouseToTheWindow)
{
    TMainForm form;
    for (TQV_CDRForm *surface : {form.ASide, form.BSide, form.Jacket, form.MiniCDR}) {
        for (plat::GraphicControl *c : {static_cast<plat::GraphicControl *>(surface),
                                        static_cast<plat::GraphicControl *>(surface->PaperBox())}) {
            EXPECT_TRUE(c->OnMouseDown) << surface->name().toStdString();
            EXPECT_TRUE(c->OnMouseMove) << surface->name().toStdString();
            EXPECT_TRUE(c->OnMouseUp) << surface->name().toStdString();
        }
    }
}

// The dialogs of the objects and of the designer are made by the commands
// that show them, with the main window as owner (as in the label designer);
// start-up makes the forms registered, in the order of creation.
TEST_F(SorvaneShipped, DialogsAreMadeWhenNeededAndShowSorvanesTexts)
{
    StartupFormRegistry registry;
    RegisterSorvaneForms(registry);
    ASSERT_TRUE(registry.contains(QStringLiteral("TMainForm")));
    const auto created = registry.createInOrder(SorvaneCreationOrder());
    ASSERT_FALSE(created.empty());
    EXPECT_EQ(created.front().first, QStringLiteral("TMainForm"));
    QWidget *owner = qobject_cast<QWidget *>(created.front().second.get());
    ASSERT_NE(owner, nullptr);

    using Make = std::function<QWidget *(QWidget *)>;
    const std::pair<const char *, Make> made[] = {
        {"TQV_GradientFrm", [](QWidget *o) { return new TQV_GradientFrm(o); }},
        {"TImageFrm", [](QWidget *o) { return new TImageFrm(o); }},
        {"TWordArtForm", [](QWidget *o) { return new TWordArtForm(o); }},
        {"TPropertyForm", [](QWidget *o) { return new TPropertyForm(o); }},
        {"TImgEffectForm", [](QWidget *o) { return new TImgEffectForm(o); }},
        {"TbarcodeFrm", [](QWidget *o) { return new TbarcodeFrm(o); }},
        {"Tbarcode2Frm", [](QWidget *o) { return new Tbarcode2Frm(o); }},
        {"TCallFrm", [](QWidget *o) { return new TCallFrm(o); }},
        {"TShapeFrm", [](QWidget *o) { return new TShapeFrm(o); }},
        {"TQV_TextEditFrm", [](QWidget *o) { return new TQV_TextEditFrm(o); }},
        {"TQV_SpecialCharFrm", [](QWidget *o) { return new TQV_SpecialCharFrm(o); }},
        {"TTipForm", [](QWidget *o) { return new TTipForm(o); }},
        {"THelpForm", [](QWidget *o) { return new THelpForm(o); }},
        {"TZelAbout", [](QWidget *o) { return new TZelAbout(o); }},
    };
    for (const auto &[name, make] : made) {
        EXPECT_TRUE(SorvaneCreationOrder().contains(QLatin1String(name))) << name;
        EXPECT_FALSE(registry.contains(QLatin1String(name))) << name;
        watchKeys();
        std::unique_ptr<QWidget> dialog(make(owner));
        EXPECT_TRUE(missingKeys.isEmpty()) << name << "\n" << keyReport();
        QStringList zeros;
        if (dialog->windowTitle() == QLatin1String("0"))
            zeros << QStringLiteral("caption");
        for (const QLabel *l : dialog->findChildren<QLabel *>())
            if (l->text() == QLatin1String("0"))
                zeros << l->objectName();
        for (const QAbstractButton *b : dialog->findChildren<QAbstractButton *>())
            if (b->text() == QLatin1String("0"))
                zeros << b->objectName();
        for (const QGroupBox *g : dialog->findChildren<QGroupBox *>())
            if (g->title() == QLatin1String("0"))
                zeros << g->objectName();
        EXPECT_TRUE(zeros.isEmpty()) << name << ": " << zeros.join(QLatin1Char(' ')).toStdString();
    }
}

// The start removes what killed runs left in the per-user Temp folder
// before any form is made.
TEST_F(SorvaneShipped, TheStartRemovesTheFoldersOfKilledRuns)
{
    const QString dead = plat::userFolder() + QStringLiteral("/Temp/999999999-1");
    testenv::writeFile(dead + QStringLiteral("/reun1.tmp"), "x");
    // Its lock file, which no run holds any more.
    testenv::writeFile(dead + QLatin1Char('/') + QLatin1String(plat::kInstanceLockName), "");
    StartupFormRegistry registry;
    bool goneBeforeTheForms = false;
    // The run ends once the main window is shown (after the splash).
    struct EndWhenShown : QObject {
        bool eventFilter(QObject *, QEvent *e) override
        {
            if (e->type() == QEvent::Show)
                QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
            return false;
        }
    };
    registry.add(QStringLiteral("TMainForm"), [&] {
        goneBeforeTheForms = !QFileInfo::exists(dead);
        auto *window = new QWidget;
        auto *end = new EndWhenShown;
        end->setParent(window);
        window->installEventFilter(end);
        return window;
    });
    QPointer<QWidget> mainWindow;
    EXPECT_EQ(RunSplashAndForms(registry, {QStringLiteral("TMainForm")}, QStringLiteral("Sorvane(소르반)"), mainWindow,
                                10),
              0);
    EXPECT_TRUE(goneBeforeTheForms);
}

// The start gives the program its title: the caption of its message boxes.
// Window titles stay as the forms give them (Qt's display name would put
// " — Sorvane(소르반)" after each, and cut the side chooser's to "CD··· 반)").
TEST_F(SorvaneShipped, TheProgramTitleNamesItsBoxesAndNoWindowTitle)
{
    StartupFormRegistry registry;
    registry.add(QStringLiteral("TMainForm"), [] { return new QWidget; });
    QPointer<QWidget> mainWindow;
    QTimer::singleShot(100, qApp, [] {
        plat::ShowMessage(QStringLiteral("알림"));
        QCoreApplication::exit(0);
    });
    EXPECT_EQ(RunSplashAndForms(registry, {QStringLiteral("TMainForm")}, QStringLiteral("Sorvane(소르반)"), mainWindow,
                                10),
              0);
    ASSERT_FALSE(dialogs.shown().empty());
    EXPECT_EQ(dialogs.shown().back().caption, QStringLiteral("Sorvane(소르반)"));
    // Qt adds a display name to window titles only when one was set.
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), QCoreApplication::applicationName());

    TCDRSelectForm chooser;
    const QString display = QGuiApplication::applicationDisplayName();
    const QString shown = display == QCoreApplication::applicationName()
                              ? chooser.windowTitle()
                              : chooser.windowTitle() + QStringLiteral(" — ") + display;
    EXPECT_EQ(shown, QStringLiteral("CD-R 라벨 선택"));
    // Room for it beside a close button on the chooser's 156 pixels.
    EXPECT_LE(QFontMetrics(QApplication::font("QMdiSubWindowTitleBar")).horizontalAdvance(shown), 156 - 40);
    plat::SetApplicationTitle(QString());
}

TEST(SorvaneSplash, PictureIsSorvanesOwn)
{
    QFile sorvane(QStringLiteral(VL_SORVANE_INTRO_JPG));
    QFile vellora(QStringLiteral(VL_INTRO_JPG));
    ASSERT_TRUE(sorvane.open(QIODevice::ReadOnly));
    ASSERT_TRUE(vellora.open(QIODevice::ReadOnly));
    const QByteArray picture = sorvane.readAll();
    EXPECT_FALSE(QImage::fromData(picture).isNull());
    EXPECT_NE(picture, vellora.readAll());
}

// ---- the side chooser and the tips window on the screen ---------------------------------------

namespace {
// A disc design with a text box saved in the user's folder; empty when it
// could not be made.
QString savedDiscDesign(const QString &user)
{
    sorvane::TMainForm maker;
    if (!maker.NewCdDesign(ReadIniString(IniFileName, QStringLiteral("LabelCode"), QStringLiteral("7"))))
        return {};
    auto *box = new TQV_TextEdit(&maker);
    box->SetParent(maker.ASide);
    box->SetBounds(40, 40, 100, 30);
    const QString path = user + QStringLiteral("/start.cdl");
    return maker.SaveCdDesign(path) ? path : QString();
}
// The free area of the window's screen; empty without a screen.
QRect freeArea(const QWidget &window)
{
    const QScreen *screen = window.screen();
    return screen ? screen->availableGeometry() : QRect();
}
} // namespace

// Opened from the command line by a window that the window manager had put
// to the right, the chooser and the tips window stay on the screen.
TEST_F(SorvaneShipped, SideChooserAndTipsStayOnTheScreenAfterACommandLineOpen)
{
    const QString path = savedDiscDesign(user);
    ASSERT_FALSE(path.isEmpty());
    sorvane::TMainForm form;
    const QScreen *screen = form.screen();
    ASSERT_NE(screen, nullptr);
    const QRect area = screen->availableGeometry();
    form.move(area.left() + area.width() / 3, area.top() + 40);
    form.CommandLineArguments = {path};
    form.ShowTipsOnce = true;
    form.Timer1Timer();
    ASSERT_EQ(form.CurrentSurface, form.ASide);
    ASSERT_TRUE(form.CDRSelectForm->isVisible());
    EXPECT_TRUE(area.contains(form.CDRSelectForm->frameGeometry())) << form.CDRSelectForm->x();
    ASSERT_NE(form.TipForm, nullptr);
    ASSERT_TRUE(form.TipForm->isVisible());
    EXPECT_TRUE(area.contains(form.TipForm->frameGeometry())) << form.TipForm->x();
}

// After a command-line open the chooser stands where the kind's set-up puts
// it, beside the right edge of the window that fills the screen, and follows
// the window while a window manager still moves or sizes it; once the user
// has moved it, it stays there.
TEST_F(SorvaneShipped, SideChooserStandsBesideTheWindowsRightEdge)
{
    const QString path = savedDiscDesign(user);
    ASSERT_FALSE(path.isEmpty());
    sorvane::TMainForm form;
    const QRect area = freeArea(form);
    ASSERT_FALSE(area.isEmpty());
    form.move(area.left() + 51, area.top() + 40);
    form.show();
    form.CommandLineArguments = {path};
    form.StartActionPending = true;
    form.Timer1Timer();
    ASSERT_TRUE(form.CDRSelectForm->isVisible());
    // (A window wider than the screen leaves it at the screen's edge.)
    const auto expectedX = [&form, &area] {
        return std::min(form.mapToGlobal(QPoint(form.width() - form.CDRSelectForm->width() - 50, 0)).x(),
                        area.right() + 1 - form.CDRSelectForm->frameGeometry().width());
    };
    EXPECT_EQ(form.pos(), area.topLeft());
    EXPECT_EQ(form.CDRSelectForm->x(), expectedX());
    EXPECT_TRUE(area.contains(form.CDRSelectForm->frameGeometry())) << form.CDRSelectForm->x();
    // The window manager moves and narrows the window afterwards.
    form.move(area.left() + 20, area.top());
    form.resize(form.minimumSizeHint().width(), area.height() - 40);
    QCoreApplication::processEvents();
    EXPECT_EQ(form.CDRSelectForm->x(), expectedX());
    // Put aside by the user: it stays there.
    form.CDRSelectForm->move(area.left() + 10, area.top() + 300);
    form.resize(area.width() - 20, area.height() - 40);
    QCoreApplication::processEvents();
    EXPECT_EQ(form.CDRSelectForm->pos(), QPoint(area.left() + 10, area.top() + 300));
}

// Always on top, the chooser would cover the controls of the curved-text
// dialog and the preview: it is away while they are open and back after.
TEST_F(SorvaneShipped, SideChooserStandsAsideWhileTheDialogsItWouldCoverAreOpen)
{
    sorvane::TMainForm form;
    ASSERT_TRUE(form.NewCdDesign(ReadIniString(IniFileName, QStringLiteral("LabelCode"), QStringLiteral("7"))));
    ASSERT_TRUE(form.CDRSelectForm->isVisible());
    int seen = 0;
    dialogs.pushModal([&](QDialog &d) {
        ++seen;
        EXPECT_TRUE(d.isVisible());
        EXPECT_FALSE(form.CDRSelectForm->isVisible()) << "curved text";
        d.accept();
    });
    form.TextArtBtnClick();
    EXPECT_TRUE(form.CDRSelectForm->isVisible());
    dialogs.pushModal([&](QDialog &d) {
        ++seen;
        EXPECT_FALSE(form.CDRSelectForm->isVisible()) << "preview";
        d.reject();
    });
    form.PreviewBtnClick();
    EXPECT_EQ(seen, 2);
    EXPECT_TRUE(form.CDRSelectForm->isVisible());
    // Closed by the user, it stays closed after a dialog.
    form.CDRSelectForm->close();
    form.mmPreview->setChecked(false);
    dialogs.pushModal([](QDialog &d) { d.reject(); });
    form.PreviewBtnClick();
    EXPECT_FALSE(form.CDRSelectForm->isVisible());
}
