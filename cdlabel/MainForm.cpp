/*
 * Builds and starts the main window of the CD label editor. The constructor runs its build and
 * wire steps in a fixed order, then FormCreate, which reads settings and captions from the Dat
 * text, sets each surface's zoom and places its guides. Tool buttons are made disabled and kept in
 * m_buttons by object name. ToolButton looks them up, and BindToolButton enables one when a
 * command is attached. Every resize of the work area reruns layoutWork, which sizes the content
 * widget shared by the four surfaces so that each paper and its shadow fit. The destructor calls
 * FormDestroy before destroyComponents.
 */
#include "cdlabel/MainForm.h"

#include "desktop/MainWindowSkins.h"
#include "desktop/SingleInstance.h"
#include "platform/HintPauses.h"
#include "platform/Paths.h"
#include "sheet/QV_Commlib.h"
#include "sheet/MainWindowFrame.h"
#include "sheet/Rulers.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QStatusBar>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace sorvane {

namespace {

// Thickness of the ruler strips. BuildMainWindowFrame gets it, and layoutWork offsets the surface
// scroll area by it on both axes so the top and left rulers stay uncovered.
constexpr int kRulerThick = 20;

// Tool-bar entries: a button (with its picture in RESOURCE.DLL), a separator
// (Tag 10) or one of the boxes of the bar.
struct BarEntry {
    // Object name of the made widget; makeBar also picks the box kind by comparing this name.
    const char *name;
    const char *picture; // nullptr: a box or a separator
};

// Entry order is the left-to-right order on the bar; an entry with no picture that makeBar does
// not name as a box becomes a separator button.
const BarEntry kTopBar[] = {
    {"NewBtn", "ICON_NEW"}, {"OpenBtn", "ICON_OPEN"}, {"SaveBtn", "ICON_SAVE"}, {"Sep1", nullptr},
    {"CutBtn", "ICON_CUT"}, {"CopyBtn", "ICON_COPY"}, {"PasteBtn", "ICON_PASTE"}, {"Sep2", nullptr},
    {"PreviewBtn", "ICON_PREVIEW"}, {"PrintBtn", "ICON_PRINT"}, {"Sep3", nullptr},
    {"ZoominBtn", "ICON_ZOOMIN"}, {"ZoomOutBtn", "ICON_ZOOMOUT"}, {"ZoomPercentBox", nullptr}, {"Sep4", nullptr},
    {"HomepageBtn", "ICON_HOMEPAGE"}, {"HelpBtn", "ICON_HELP"}, {"VelloraBtn", "ICON_VELLORA"},
};
// FontName, FontSize, ShapeComboBox and LineGap become boxes in makeBar; LineGap alone yields
// three widgets (a label, a spin box and a unit label).
const BarEntry kStyleBar[] = {
    {"FontName", nullptr}, {"FontSize", nullptr}, {"BoldBtn", "ICON_BOLD"}, {"ItalicBtn", "ICON_ITALIC"},
    {"UnderlineBtn", "ICON_UNDERLINE"}, {"FontColorBtn", "ICON_FONTCOLOR"}, {"Sep5", nullptr},
    {"l_alignBtn", "ICON_L_ALIGN"}, {"C_alignBtn", "ICON_C_ALIGN"}, {"R_alignBtn", "ICON_R_ALIGN"},
    {"SpecialBtn", "ICON_SPECIALCHAR"}, {"Sep6", nullptr},
    {"Obj_LeftAlignBtn", "ICON_OBJ_LEFTALIGN"}, {"Obj_RightAlignBtn", "ICON_OBJ_RIGHTALIGN"},
    {"Obj_TopAlignBtn", "ICON_OBJ_TOPALIGN"}, {"Sep7", nullptr},
    {"L_RotateBtn", "ICON_L_ROTATE"}, {"R_RotateBtn", "ICON_R_ROTATE"}, {"LR_FlipBtn", "ICON_LR_FLIP"},
    {"UD_FlipBtn", "ICON_UD_FLIP"}, {"Sep8", nullptr},
    {"bringToFrontBtn", "ICON_BRINGTOFRONT"}, {"sendToBackBtn", "ICON_SENDTOBACK"},
    {"toBringBtn", "ICON_TOBRING"}, {"toBackBtn", "ICON_TOBACK"}, {"Sep9", nullptr},
    {"ShapeComboBox", nullptr}, {"LineGap", nullptr},
};
// Laid out vertically, so its separators get a 24x6 icon size instead of 6x24.
const BarEntry kLeftBar[] = {
    {"TextBtn", "ICON_TEXT"}, {"TextArtBtn", "ICON_TEXTART"}, {"ImgBtn", "ICON_IMAGE"},
    {"ClipartBtn", "ICON_CLIPART"}, {"CDRFullImgBtn", "ICON_CDR_FULLIMAGE"}, {"grdtBtn", "ICON_GRADIENT"},
    {"WordArtBtn", "ICON_WORDART"}, {"BarcodeBtn", "ICON_BARCODE"}, {"Barcode2DBtn", "ICON_BARCODE2D"},
    {"Sep10", nullptr},
    {"LineBtn", "ICON_LINE"}, {"DLineBtn", "ICON_DLINE"}, {"VLineBtn", "ICON_VLINE"},
    {"RoundRectBtn", "ICON_ROUNDRECT"}, {"RectBtn", "ICON_RECT"}, {"EllipseBtn", "ICON_ELLIPSE"},
    {"Sep11", nullptr},
    {"LineColorBtn", "ICON_LINECOLOR"}, {"FillColorBtn", "ICON_FILLCOLOR"}, {"LineThickBtn", "ICON_LINETHICK"},
    {"LineStyleBtn", "ICON_LINESTYLE"},
};

// [ButtonHint] keys in the order LoadCdCaptions reads them.
const char *const kHintControls[] = {
    "TextBtn", "ImgBtn", "grdtBtn", "WordArtBtn", "BarcodeBtn", "Barcode2DBtn", "LineBtn", "DLineBtn", "VLineBtn",
    "RoundRectBtn", "RectBtn", "EllipseBtn", "LineColorBtn", "FillColorBtn", "LineThickBtn", "LineStyleBtn",
    "FontName", "FontSize", "UnderlineBtn", "ItalicBtn", "BoldBtn", "FontColorBtn", "l_alignBtn", "C_alignBtn",
    "R_alignBtn", "Obj_LeftAlignBtn", "Obj_RightAlignBtn", "Obj_TopAlignBtn", "ShapeComboBox", "NewBtn", "OpenBtn",
    "SaveBtn", "CutBtn", "CopyBtn", "PasteBtn", "PreviewBtn", "PrintBtn", "ZoominBtn", "ZoomOutBtn",
    "ZoomPercentBox", "L_RotateBtn", "R_RotateBtn", "LR_FlipBtn", "UD_FlipBtn", "bringToFrontBtn", "sendToBackBtn",
    "toBringBtn", "toBackBtn", "HomepageBtn", "HelpBtn", "CDRFullImgBtn", "VelloraBtn", "TextArtBtn",
};


// A value that is not a number reads as 0.
int datNumber(const QString &section, const QString &key)
{
    bool ok = false;
    // The text is trimmed, so " 12 " reads as 12, while "12a" fails to parse and datNumber returns
    // 0.
    const int n = DatText(section, key).trimmed().toInt(&ok);
    return ok ? n : 0;
}

// A combo box of the style or tool bar.
QComboBox *combo(QWidget *parent, const QString &name, bool editable, int minWidth, const QStringList &items)
{
    // The parent is the bar's icon panel, which owns the box; editable boxes accept typed text as
    // well as the listed items.
    auto *box = new QComboBox(parent);
    box->setObjectName(name);
    box->setEditable(editable);
    box->addItems(items);
    box->setMinimumWidth(minWidth);
    return box;
}

} // namespace

TMainForm::TMainForm(QWidget *parent) : QMainWindow(parent), plat::Component(nullptr)
{
    setObjectName(QStringLiteral("MainForm"));
    setName(QStringLiteral("MainForm"));
    // buildWindow must come first: it makes the bars, Panel1, the font boxes and the surfaces that
    // the later steps and FormCreate use.
    buildWindow();
    buildCommandControls();
    buildFileCommands();
    buildNewDesignParts();
    buildSelectParts();
    wireCurvedTextCommands();
    wirePrintCommands();
    // FormCreate runs after every build step because it reads the widgets they made; it also runs
    // further wire steps of its own at its end.
    FormCreate();
    // Activation is followed across all the program's windows.
    qApp->installEventFilter(this);
    LoadKindTabs();
}

TMainForm::~TMainForm()
{
    // FormDestroy runs first, while the form's components still exist; destroyComponents follows.
    FormDestroy();
    destroyComponents();
}

void TMainForm::buildWindow()
{
    buildToolBars();
    // The three bars built just before are handed to the frame, so buildToolBars must precede this
    // call.
    const MainWindowFrame frame = BuildMainWindowFrame(this, this, pnl_TopTools, pnl_StyleTools, pnl_LeftTools,
                                                       kRulerThick, QStringLiteral("Panel5"));
    QWidget *central = frame.central;
    QVBoxLayout *column = frame.column;
    auto *work = frame.work;
    work->setFocusPolicy(Qt::StrongFocus);
    // Kept so layoutWork can read the work area's size on each resize.
    pnl_work = work;

    Panel1 = new QWidget(central);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto *tabs = new QHBoxLayout(Panel1);
    tabs->setContentsMargins(0, 0, 0, 0);
    Tab_LabelKind = new QTabBar(Panel1);
    Tab_LabelKind->setObjectName(QStringLiteral("Tab_LabelKind"));
    Tab_LabelKind->setShape(QTabBar::RoundedSouth);
    tabs->addWidget(Tab_LabelKind);
    tabs->addStretch(1);
    column->addWidget(Panel1);
    Scb_BackImage = new QScrollArea(central);
    Scb_BackImage->setObjectName(QStringLiteral("Scb_BackImage"));
    // The background-picture strip has a fixed 90-pixel height; FormCreate hides it at start.
    Scb_BackImage->setFixedHeight(90);
    column->addWidget(Scb_BackImage);

    // The corner where the rulers meet; FormCreate sets its text to "mm".
    Panel5 = frame.rulerCorner;
    m_hruler = frame.rulers.hPanel;
    m_vruler = frame.rulers.vPanel;
    HRuler1 = frame.rulers.h;
    VRuler1 = frame.rulers.v;

    m_surfaceArea = new QScrollArea(work);
    m_surfaceArea->setObjectName(QStringLiteral("SurfaceArea"));
    m_surfaceArea->setFrameShape(QFrame::NoFrame);
    m_surfaceArea->setBackgroundRole(QPalette::Dark);
    m_surfaceContent = new QWidget;
    m_surfaceArea->setWidget(m_surfaceContent);
    // Not resizable, so the content keeps the size layoutWork gives it and scrolls when it is
    // larger than the viewport.
    m_surfaceArea->setWidgetResizable(false);
    // m_surfaceContent must exist first, since each surface creates its widget inside it.
    buildSurfaces();
    work->onResize = [this] { layoutWork(); };

    // Memo1 and ImsiLabel are hidden helpers parented to the window and never placed in a layout
    // here.
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->hide();
    ImsiLabel = new QLabel(this);
    ImsiLabel->setObjectName(QStringLiteral("ImsiLabel"));
    ImsiLabel->hide();

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    setStatusBar(StatusBar1);
    buildMenus();

    Timer1 = new QTimer(this);
    // One shot, 100 ms after it is started, Timer1Timer runs once; nothing here starts it.
    Timer1->setInterval(100);
    Timer1->setSingleShot(true);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    AutoSaveTimer = new QTimer(this);
    // Repeats every 15 000 ms once started; it is not started in this file.
    AutoSaveTimer->setInterval(15000);
    connect(AutoSaveTimer, &QTimer::timeout, this, [this] { AutoSaveTimerTimer(); });
    resize(1024, 768);
}

void TMainForm::buildToolBars()
{
    // panel is an out parameter: it receives the inner icon panel, and the returned widget is the
    // outer bar with its cap margins.
    const auto makeBar = [this](const char *barName, const char *iconPanel, bool vertical, const auto &entries,
                                QWidget *&panel) {
        auto *bar = new QWidget(this);
        bar->setObjectName(QLatin1String(barName));
        auto *outer = vertical ? static_cast<QBoxLayout *>(new QVBoxLayout(bar))
                               : static_cast<QBoxLayout *>(new QHBoxLayout(bar));
        // Room of the bar's caps (9 and 15 pixels).
        outer->setContentsMargins(vertical ? 0 : 9, vertical ? 9 : 0, vertical ? 0 : 15, vertical ? 15 : 0);
        panel = new QWidget(bar);
        panel->setObjectName(QLatin1String(iconPanel));
        // Stretch factor 1 lets the icon panel take all spare room between the caps.
        outer->addWidget(panel, 1);
        auto *lay = vertical ? static_cast<QBoxLayout *>(new QVBoxLayout(panel))
                             : static_cast<QBoxLayout *>(new QHBoxLayout(panel));
        lay->setContentsMargins(2, 2, 2, 2);
        lay->setSpacing(1);
        for (const BarEntry &e : entries) {
            const QString name = QLatin1String(e.name);
            if (name == QLatin1String("ZoomPercentBox")) {
                ZoomPercentBox = combo(panel, name, true, 80,
                                       {QStringLiteral("50 %"), QStringLiteral("80 %"), QStringLiteral("100 %"),
                                        QStringLiteral("150 %"), QStringLiteral("200 %"), QStringLiteral("250 %"),
                                        QStringLiteral("300 %")});
                lay->addWidget(ZoomPercentBox);
            } else if (name == QLatin1String("FontName")) {
                FontName = combo(panel, name, true, 120, {});
                lay->addWidget(FontName);
            } else if (name == QLatin1String("FontSize")) {
                QStringList sizes;
                for (int s : {6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 28, 30, 34, 38, 46, 58})
                    sizes << QString::number(s);
                FontSize = combo(panel, name, true, 50, sizes);
                lay->addWidget(FontSize);
            } else if (name == QLatin1String("ShapeComboBox")) {
                ShapeComboBox = combo(panel, name, false, 100, {});
                // Starts disabled; SetShapeComboEnabled is the only method here that changes this.
                ShapeComboBox->setEnabled(false);
                lay->addWidget(ShapeComboBox);
            } else if (name == QLatin1String("LineGap")) {
                lbl_LineGap = new QLabel(QStringLiteral("줄간격"), panel);
                lbl_LineGap->setObjectName(QStringLiteral("lbl_LineGap"));
                LineGapBtn = new QDoubleSpinBox(panel);
                LineGapBtn->setObjectName(QStringLiteral("LineGapBtn"));
                // The line gap steps by 0.2 up to 10; the adjacent label shows the unit "mm".
                LineGapBtn->setSingleStep(0.2);
                LineGapBtn->setMaximum(10);
                lbl_Ruler = new QLabel(QStringLiteral("mm"), panel);
                lbl_Ruler->setObjectName(QStringLiteral("lbl_Ruler"));
                lay->addWidget(lbl_LineGap);
                lay->addWidget(LineGapBtn);
                lay->addWidget(lbl_Ruler);
            } else {
                auto *b = new QToolButton(panel);
                b->setObjectName(name);
                b->setAutoRaise(true);
                // An entry with no picture is a separator. It gets Tag 10 and a thin icon size
                // (6x24 on a horizontal bar, 24x6 on a vertical one); other buttons use 24x24.
                const bool separator = !e.picture;
                b->setProperty("Tag", separator ? 10 : 0);
                b->setIconSize(separator ? (vertical ? QSize(24, 6) : QSize(6, 24)) : QSize(24, 24));
                b->setProperty("picture", QLatin1String(e.picture));
                // Commands come with their own units; until then disabled.
                b->setEnabled(false);
                // Keyed by object name so ToolButton can find the button; the tables use each name
                // once.
                m_buttons[name] = b;
                lay->addWidget(b);
            }
        }
        // The trailing stretch packs the controls against the bar's start.
        lay->addStretch(1);
        return bar;
    };
    // Each call also fills the matching pnl_Icon member through the panel reference.
    pnl_TopTools = makeBar("pnl_TopTools", "pnl_Icon1", false, kTopBar, pnl_Icon1);
    pnl_StyleTools = makeBar("pnl_StyleTools", "pnl_Icon2", false, kStyleBar, pnl_Icon2);
    pnl_LeftTools = makeBar("pnl_LeftTools", "pnl_Icon3", true, kLeftBar, pnl_Icon3);
    // Hints of the buttons that Sorvane.Dat does not name.
    ToolButton(QStringLiteral("ClipartBtn"))->setToolTip(QStringLiteral("클립아트"));
    ToolButton(QStringLiteral("SpecialBtn"))->setToolTip(QStringLiteral("특수문자"));
}

void TMainForm::buildMenus()
{
    QMenuBar *bar = menuBar();
    FileMenu = bar->addMenu(QStringLiteral("파일(&F)"));
    FileMenu->setObjectName(QStringLiteral("FileMenu"));
    // The Quit item closes the window, which goes through closeEvent like any other close.
    QAction *quit = FileMenu->addAction(QStringLiteral("끝내기"), this, [this] { close(); });
    quit->setShortcut(QKeySequence(QStringLiteral("Ctrl+Q")));
    bar->addMenu(QStringLiteral("편집(&E)"))->setObjectName(QStringLiteral("EditMenu"));
    ViewMenu = bar->addMenu(QStringLiteral("보기(&V)"));
    ViewMenu->setObjectName(QStringLiteral("ViewMenu"));
    mmPreview = ViewMenu->addAction(QStringLiteral("미리보기화면"));
    mmPreview->setObjectName(QStringLiteral("mmPreview"));
    mmPreview->setCheckable(true);
    // Checkable but disabled at start; nothing here enables it.
    mmPreview->setEnabled(false);
    mnSkin = ViewMenu->addMenu(QStringLiteral("스킨"));
    mnSkin->setObjectName(QStringLiteral("mnSkin"));
    // Item captions come from the lambda, so item 3 reads "스킨3", and every item's click calls
    // miSkin1Click with that action.
    SkinItems = skins::AddSkinItems(
        mnSkin, [](int n) { return QStringLiteral("스킨%1").arg(n); }, [this](QAction *a) { miSkin1Click(a); });
    bar->addMenu(QStringLiteral("삽입(&I)"))->setObjectName(QStringLiteral("InsertMenu"));
    bar->addMenu(QStringLiteral("서식(&O)"))->setObjectName(QStringLiteral("FormatMenu"));
    HelpMenu = bar->addMenu(QStringLiteral("도움말(&H)"));
    HelpMenu->setObjectName(QStringLiteral("HelpMenu"));
}

void TMainForm::buildSurfaces()
{
    const auto make = [this](const char *name) {
        // Each surface is a child of the form, while its widget is created inside the shared
        // scroll content.
        auto *s = new TQV_CDRForm(this);
        s->setName(QLatin1String(name));
        s->createWidget(m_surfaceContent);
        return s;
    };
    ASide = make("ASide");
    BSide = make("BSide");
    Jacket = make("Jacket");
    MiniCDR = make("MiniCDR");
    // Runs only after all four surfaces exist.
    CreateGuideShapes();
}

void TMainForm::layoutWork()
{
    const int w = pnl_work->width(), h = pnl_work->height();
    // qMax keeps the size from going negative when the work area is narrower than a ruler; a
    // 15-pixel-wide area gives width 0.
    m_surfaceArea->setGeometry(kRulerThick, kRulerThick, qMax(0, w - kRulerThick), qMax(0, h - kRulerThick));
    const QSize area = m_surfaceArea->viewport()->size();
    // Starting from the viewport size keeps the content at least as large as the visible area.
    int cw = area.width(), ch = area.height();
    for (TQV_CDRForm *s : {ASide, BSide, Jacket, MiniCDR}) {
        // Room for the paper and its shadow at the zoom, with a margin.
        cw = qMax(cw, s->PaperBox()->Left() + s->ShadowBox()->Width() + 40);
        ch = qMax(ch, s->PaperBox()->Top() + s->ShadowBox()->Height() + 40);
    }
    m_surfaceContent->resize(cw, ch);
    // All four surfaces get the same full bounds, so whichever is shown fills the content.
    for (TQV_CDRForm *s : {ASide, BSide, Jacket, MiniCDR})
        s->SetBounds(0, 0, cw, ch);
}

QToolButton *TMainForm::ToolButton(const QString &name) const
{
    // An unknown name gives nullptr; callers check for it before use.
    const auto it = m_buttons.find(name);
    return it == m_buttons.end() ? nullptr : it->second;
}

QAction *TMainForm::NewAction(const QString &caption, const char *name, std::function<void()> run,
                              const char *shortcut)
{
    // Owned by the form through its parent; the object name allows lookup with findChild.
    auto *a = new QAction(caption, this);
    a->setObjectName(QLatin1String(name));
    if (shortcut)
        a->setShortcut(QKeySequence(QLatin1String(shortcut)));
    // An empty run leaves the action unconnected, so triggering it does nothing.
    if (run)
        connect(a, &QAction::triggered, this, std::move(run));
    return a;
}

void TMainForm::BindToolButton(const char *name, std::function<void()> run)
{
    // An unknown name does nothing. Each call adds one more connection, so binding the same button
    // twice runs both functions on a click.
    if (QToolButton *b = ToolButton(QLatin1String(name))) {
        b->setEnabled(true);
        connect(b, &QToolButton::clicked, this, std::move(run));
    }
}

void TMainForm::FormCreate()
{
    LoadCdToolButtonImages();
    SetProgramFiles(QStringLiteral("Sorvane.Dat"));
    const int skin = skins::StoredSkin(IniFileName);
    // A stored skin above 0 loads tile set 3 and applies it; TileLoadingEnabled is true only
    // during those two calls.
    if (skin > 0) {
        TileLoadingEnabled = true;
        LoadCdToolBarTiles(3);
        ApplyCdSkin(skin);
        TileLoadingEnabled = false;
    }
    // Hidden at start; the kind-tab panel and the picture strip are shown later by ShowKindPanels.
    Panel1->hide();
    Scb_BackImage->hide();
    ShowTipsOnce = true;
    // Hints come at once and stay while the pointer rests.
    plat::setHintPauses(10000000, 10);
    ResetToolButtons(pnl_Icon1);
    ResetToolButtons(pnl_Icon2);
    ResetToolButtons(pnl_Icon3);
    Panel5->setText(QStringLiteral("mm"));
    HideAllSurfaces();
    connectSurfaceMouse();
    // Start zooms: both disc sides at 80 %, the jacket at 50 % and the mini disc at 100 %, each
    // surface in portrait with its guides placed at that zoom.
    const std::pair<TQV_CDRForm *, int> zooms[] = {{BSide, 80}, {ASide, 80}, {Jacket, 50}, {MiniCDR, 100}};
    for (const auto &[surface, zoom] : zooms) {
        surface->SetOrientation(poPortrait);
        surface->SetZoomPercent(zoom);
        PlaceSurfaceGuides(surface);
    }
    // Startup font from the [FontName] section; a missing key yields the "0" that DatText gives.
    FontName->setCurrentText(DatText(QStringLiteral("FontName"), QStringLiteral("FontName")));
    FontSize->setCurrentText(DatText(QStringLiteral("FontName"), QStringLiteral("FontSize")));
    StartActionPending = true;
    // PlaceSurfaceGuides leaves GuideSide at the last surface's value, so it is set back to 1 here
    // to match CurrentSurface, which is side A.
    GuideSide = 1;
    CurrentSurface = ASide;
    LoadShapeCombo();
    LoadProgramOptions(Options, QStringLiteral("Sorvane"));
    UndoCount = 0;
    RedoCount = 0;
    // Runs after LoadShapeCombo and also leaves the line-gap controls disabled.
    LoadCdCaptions();
    WriteOpenHandle(QCoreApplication::applicationPid(), QStringLiteral("Sorvane.Dat"));
    SkipSaveOnClose = false;
    ApplyFormFont(this, ProgramFolder + QStringLiteral("formlang.dat"));
    wirePreviewCommands();
    // A first layout, so the content is sized before any resize event arrives.
    layoutWork();
    wireHelpCommands();
    wirePlayListCommands();
    wireStyleCommands();
    wireMenusCommands();
}

void TMainForm::LoadCdCaptions()
{
    setWindowTitle(DatText(QStringLiteral("Sorvane_Form"), QStringLiteral("MainForm")));
    for (const char *n : kHintControls) {
        QString key = QLatin1String(n);
        const QString control = key;
        // The Dat key is spelled GrdtBtn while the control is grdtBtn; the lookup below still uses
        // the control's name.
        if (key == QLatin1String("grdtBtn"))
            key = QStringLiteral("GrdtBtn");
        const QString hint = DatText(QStringLiteral("ButtonHint"), key);
        // findChild searches all descendants by object name and skips absent controls. A key
        // missing from the file gives "0", which then becomes the tool tip.
        if (QWidget *w = findChild<QWidget *>(control))
            w->setToolTip(hint);
    }
    SetLineGapEnabled(false);
}

void TMainForm::LoadShapeCombo()
{
    // A non-numeric or missing count gives 0 and an empty list. A count of 3 reads Items1, Items2
    // and Items3 in that order.
    const int n = datNumber(QStringLiteral("ShapeCombo"), QStringLiteral("ItemsCount"));
    ShapeComboBox->clear();
    for (int i = 1; i <= n; ++i)
        ShapeComboBox->addItem(DatText(QStringLiteral("ShapeCombo"), QStringLiteral("Items%1").arg(i)));
}

void TMainForm::SelectShapeComboItem()
{
    QString key;
    // Kinds 3, 5 and any value above 8 map to no key, which clears the selection below.
    switch (CurrentShapeKind) {
    case 0: key = QStringLiteral("mstLine"); break;
    case 1: key = QStringLiteral("mstDLine"); break;
    case 2: key = QStringLiteral("mstVLine"); break;
    case 4: key = QStringLiteral("mstRoundRect"); break;
    case 6: key = QStringLiteral("mstRectangle"); break;
    case 7: key = QStringLiteral("mstEllipse"); break;
    case 8: key = QStringLiteral("mstCircle"); break;
    default: break;
    }
    const QString text = key.isEmpty() ? QString() : DatText(QStringLiteral("ShapeCombo"), key);
    // Index -1 clears the box. This happens both for an empty text and when findText finds no
    // exact match. For example, kind 6 selects the item equal to [ShapeCombo] mstRectangle.
    ShapeComboBox->setCurrentIndex(text.isEmpty() ? -1 : ShapeComboBox->findText(text, Qt::MatchExactly));
}

void TMainForm::SetLineGapEnabled(bool enabled)
{
    lbl_Ruler->setEnabled(enabled);
    lbl_LineGap->setEnabled(enabled);
    LineGapBtn->setEnabled(enabled);
}

void TMainForm::SetShapeComboEnabled(bool enabled)
{
    ShapeComboBox->setEnabled(enabled);
}

void TMainForm::ShowFontStyle(const QFont &font)
{
    const auto press = [this](const char *name, bool down) {
        if (QToolButton *b = ToolButton(QLatin1String(name))) {
            // Made checkable on each call so setChecked takes effect; the buttons start as plain
            // buttons.
            b->setCheckable(true);
            b->setChecked(down);
        }
    };
    press("BoldBtn", font.bold());
    press("ItalicBtn", font.italic());
    press("UnderlineBtn", font.underline());
}

void TMainForm::ShowTextAlignment(int alignment)
{
    const char *names[] = {"l_alignBtn", "R_alignBtn", "C_alignBtn"};
    for (int i = 0; i < 3; ++i) {
        if (QToolButton *b = ToolButton(QLatin1String(names[i]))) {
            b->setCheckable(true);
            // The array order follows 0 left, 1 right, 2 centre, so an alignment of 2 checks
            // C_alignBtn. A value outside 0 to 2 unchecks all three.
            b->setChecked(i == alignment);
        }
    }
}

void TMainForm::showEvent(QShowEvent *e)
{
    QMainWindow::showEvent(e);
    // m_shown limits FormShow to the first show; a window shown again after hiding skips it.
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

} // namespace sorvane
