/*
 * The main designer window: builds the tool bars, menus, rulers and two nested work spaces, and
 * keeps the label document as pages of panels in two page controls, one master page and the label
 * pages. Only the current label's objects live on the work space, scaled by the zoom; the rest sit
 * in their panels at 100 %, and StoreWorkSpaceObjects and LoadPanelObjects move them between the
 * two. Creating, opening and saving go through replaceable handlers and a new-job dialog factory
 * set in the constructor. Zoom commands store the objects, change the label's zoom and load them
 * again, then FitWorkSpaceToLabel centres the label in the outer work space.
 */
#include "designer/MainForm.h"

#include "desktop/EnterKeyFilter.h"
#include "desktop/SingleInstance.h"
#include "objects/ObjectKindTable.h"
#include "objects/QV_TextEdit.h"
#include "platform/Convert.h"
#include "platform/Dialogs.h"
#include "platform/FloatText.h"
#include "platform/Numbers.h"
#include "platform/Paths.h"
#include "platform/ResourceBundle.h"
#include "sheet/FormControls.h"
#include "sheet/LabelSize.h"
#include "sheet/NewJob.h"
#include "sheet/QV_Commlib.h"
#include "sheet/Handles1.h"
#include "sheet/QV_HistoryList.h"
#include "sheet/QV_WorkSpace.h"
#include "sheet/MainWindowFrame.h"
#include "sheet/Rulers.h"
#include "sheet/WorkLabel.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

int IntMin(int a, int b)
{
    return a < b ? a : b;
}

int IntMax(int a, int b)
{
    return a > b ? a : b;
}

// A page index with no sheet counts as zero panels.
int TMainPageControl::PanelCount(int page) const
{
    const plat::TTabSheet *sheet = Pages(page);
    return sheet ? sheet->ControlCount() : 0;
}

// Null when the page is missing or the control at index is not a container.
plat::ControlContainer *TMainPageControl::Panel(int page, int index) const
{
    const plat::TTabSheet *sheet = Pages(page);
    return sheet ? dynamic_cast<plat::ControlContainer *>(sheet->Controls(index)) : nullptr;
}

namespace {

// The work area: rulers and the work space, laid out on resize.
constexpr int kRulerThick = 20;
// Gray room kept around the label for the grips of the selection frame.
constexpr int kGripRoom = 8;

// name is the tool button's object name and its key in m_buttons and the ini hint section; picture
// is the resource name FormCreate loads.
struct ButtonDef {
    const char *name;
    const char *picture;
};

// Tool bars and their buttons with the pictures from RESOURCE.DLL.
const ButtonDef kTopButtons[] = {
    {"NewBtn", "ICON_NEW"},         {"OpenBtn", "ICON_OPEN"},       {"SaveBtn", "ICON_SAVE"},
    {"CutBtn", "ICON_CUT"},         {"CopyBtn", "ICON_COPY"},       {"PasteBtn", "ICON_PASTE"},
    {"PreviewBtn", "ICON_PREVIEW"}, {"PrintBtn", "ICON_PRINT"},     {"ZoominBtn", "ICON_ZOOMIN"},
    {"ZoomOutBtn", "ICON_ZOOMOUT"}, {"DBManageBtn", "ICON_DBMANAGE"}, {"DBMakeBtn", "ICON_DBMAKE"},
    {"DBOpenBtn", "ICON_DBOPEN"},   {"HomepageBtn", "ICON_HOMEPAGE"}, {"HelpBtn", "ICON_HELP"},
    {"CDRBtn", "ICON_CDR"},
    {"MagicBtn", "ICON_MAGIC"},
};
const ButtonDef kStyleButtons[] = {
    {"LineColorBtn", "ICON_LINECOLOR"}, {"FillColorBtn", "ICON_FILLCOLOR"}, {"LineThickBtn", "ICON_LINETHICK"},
    {"LineStyleBtn", "ICON_LINESTYLE"}, {"UnderlineBtn", "ICON_UNDERLINE"}, {"ItalicBtn", "ICON_ITALIC"},
    {"BoldBtn", "ICON_BOLD"},           {"FontColorBtn", "ICON_FONTCOLOR"}, {"l_alignBtn", "ICON_L_ALIGN"},
    {"C_alignBtn", "ICON_C_ALIGN"},     {"R_alignBtn", "ICON_R_ALIGN"},     {"SpecialChar", "ICON_SPECIALCHAR"},
    {"Obj_LeftAlignBtn", "ICON_OBJ_LEFTALIGN"},
    {"Obj_RightAlignBtn", "ICON_OBJ_RIGHTALIGN"}, {"Obj_TopAlignBtn", "ICON_OBJ_TOPALIGN"},
    {"L_RotateBtn", "ICON_L_ROTATE"},   {"R_RotateBtn", "ICON_R_ROTATE"},   {"LR_FlipBtn", "ICON_LR_FLIP"},
    {"UD_FlipBtn", "ICON_UD_FLIP"},     {"bringToFrontBtn", "ICON_BRINGTOFRONT"},
    {"sendToBackBtn", "ICON_SENDTOBACK"}, {"toBringBtn", "ICON_TOBRING"}, {"toBackBtn", "ICON_TOBACK"},
    {"GaroBtn", "ICON_GARO"},           {"SeroBtn", "ICON_SERO"},
};
const ButtonDef kLeftButtons[] = {
    {"TextBtn", "ICON_TEXT"},         {"ImgBtn", "ICON_IMAGE"},          {"grdtBtn", "ICON_GRADIENT"},
    {"ClipartBtn", "ICON_CLIPART"},
    {"WordArtBtn", "ICON_WORDART"},   {"SerialNoBtn", "ICON_SERIALNO"},  {"BarcodeBtn", "ICON_BARCODE"},
    {"Barcode2DBtn", "ICON_BARCODE2D"}, {"ZipBtn", "ICON_ZIPBARCODE"},   {"LineBtn", "ICON_LINE"},
    {"ZipcodeBtn", "ICON_ZIPCODE"},
    {"DLineBtn", "ICON_DLINE"},       {"VLineBtn", "ICON_VLINE"},        {"RoundRectBtn", "ICON_ROUNDRECT"},
    {"RectBtn", "ICON_RECT"},         {"EllipseBtn", "ICON_ELLIPSE"},
    {"OstrelLabelBtn", "ICON_OSTRELLABEL"},
    {"ShapeTableBtn", "ICON_SHAPETABLE"},
};

// Controls whose hints LoadCaptions reads, in its order.
const char *const kHintControls[] = {
    "TextBtn", "ImgBtn", "grdtBtn", "WordArtBtn", "SerialNoBtn", "BarcodeBtn", "Barcode2DBtn", "ZipBtn",
    "LineBtn", "DLineBtn", "VLineBtn", "RoundRectBtn", "RectBtn", "EllipseBtn", "LineColorBtn",
    "FillColorBtn", "LineThickBtn", "LineStyleBtn", "FontName", "FontSize", "UnderlineBtn", "ItalicBtn",
    "BoldBtn", "FontColorBtn", "l_alignBtn", "C_alignBtn", "R_alignBtn", "Obj_LeftAlignBtn",
    "Obj_RightAlignBtn", "Obj_TopAlignBtn", "ShapeComboBox", "NewBtn", "OpenBtn", "SaveBtn", "CutBtn",
    "CopyBtn", "PasteBtn", "PreviewBtn", "PrintBtn", "ZoominBtn", "ZoomOutBtn", "ZoomPercentBox",
    "DBManageBtn", "DBMakeBtn", "DBOpenBtn", "L_RotateBtn", "R_RotateBtn", "LR_FlipBtn", "UD_FlipBtn",
    "bringToFrontBtn", "sendToBackBtn", "toBringBtn", "toBackBtn", "GaroBtn", "SeroBtn", "HomepageBtn",
    "HelpBtn", "CDRBtn",
    "OstrelLabelBtn",
};

// Wraps the new-job dialog behind the NewJobSeam interface that NewLabelSheet uses; the dialog's
// windows are wired when the wrapper is made.
class NewJobDialog : public NewJobSeam {
public:
    explicit NewJobDialog(QWidget *owner) : m_dlg(owner) { WireNewJobWindows(m_dlg); }
    bool Execute(bool firstRun) override
    {
        // Only the first Execute can pass true, because NewLabelSheet clears NewJobFirstRun before
        // calling.
        m_dlg.ShowEvent = firstRun;
        return plat::runModal(m_dlg) == plat::mrOk;
    }
    // Empty unless the user chose a sample, which is how NewLabelSheet tells a sample from a new
    // stock.
    QString SampleDocument() const override { return m_dlg.SampleChosen ? m_dlg.ChosenSampleFile : QString(); }
    bool GetSelectedLabelSize(TQV_LabelSize &labelSize) override { return m_dlg.GetSelectedLabelSize(labelSize); }
    void CopyBackImage(TQV_WorkLabel &workLabel) override
    {
        const QString code = workLabel.LabelSize()->LabelCode();
        // Only the stock codes V4406 and V4407 have a back image, from emf_1 and emf_2; every
        // other code gets none.
        const SheetImage *image = code == QLatin1String("V4406")   ? &m_dlg.emf_1
                                  : code == QLatin1String("V4407") ? &m_dlg.emf_2
                                                                   : nullptr;
        // An empty picture leaves the label's back image as it was.
        if (image && !image->Picture.Empty())
            workLabel.SetBackImage(image->Picture);
    }

private:
    TNewJobFrm m_dlg;
};

} // namespace

std::unique_ptr<NewJobSeam> MakeNewJobDialog(QWidget *owner)
{
    return std::make_unique<NewJobDialog>(owner);
}

TMainForm::TMainForm(QWidget *parent) : QMainWindow(parent), plat::Component(nullptr)
{
    setObjectName(QStringLiteral("MainForm"));
    setName(QStringLiteral("MainForm"));
    // The handlers are members so another owner can replace them; each default calls this window's
    // own method.
    NewJobDialogFactory = [](TMainForm *owner) { return MakeNewJobDialog(owner); };
    OpenDocumentHandler = [](TMainForm *f, const QString &path) { f->OpenDocumentFile(path); };
    WriteDocumentHandler = [](TMainForm *f) { return f->SaveDocumentFile(); };
    FileDialogHandler = [](TMainForm *f, const FileDialogRequest &r) { return RunFileDialog(f, r); };
    // The window is built before the Wire calls connect to its parts, and FormCreate comes last
    // because it fills buttons and menus that already exist.
    buildWindow();
    WireUndo();
    WireClipboard();
    WireSheetTool();
    WireHelp();
    FormCreate();
}

TMainForm::~TMainForm()
{
    // Temp files are removed first; the workspace objects are deleted before the pages whose
    // panels held their neighbours.
    FormDestroy();
    ClearWorkSpace();
    DeleteLabelPages();
    DeleteMasterPages();
    // The work label is deleted here by hand before the owned components go.
    delete m_workLabel;
    m_workLabel = nullptr;
    // The owned components (page controls, history list, rulers) go with
    // plat::Component; the widgets with QObject.
    destroyComponents();
}

// ---- window ---------------------------------------------------------------

void TMainForm::buildWindow()
{
    MasterPageControl = new TMainPageControl(this);
    MasterPageControl->setName(QStringLiteral("MasterPageControl"));
    LabelPageControl = new TMainPageControl(this);
    LabelPageControl->setName(QStringLiteral("LabelPageControl"));

    buildToolBars();
    // The rulers of the main window: 2000 long, 20 thick, white.
    const MainWindowFrame frame = BuildMainWindowFrame(this, this, pnl_TopTools, pnl_StyleTools, pnl_LeftTools,
                                                       kRulerThick, QStringLiteral("pnl_rulertype"));
    auto *work = frame.work;
    m_work = work;
    pnl_rulertype = frame.rulerCorner;
    m_leftRulerBox = frame.leftRulerBox;
    pnl_hruler = frame.rulers.hPanel;
    pnl_vruler = frame.rulers.vPanel;
    HRuler1 = frame.rulers.h;
    VRuler1 = frame.rulers.v;

    // QV_WorkSpace1 is the gray outer scroller; WorkSpace sits inside its content and holds the
    // work label and the current label's objects.
    QV_WorkSpace1 = new TQV_WorkSpace(this, work);
    QV_WorkSpace1->setName(QStringLiteral("QV_WorkSpace1"));
    QV_WorkSpace1->SetRulerFlag(false);
    QV_WorkSpace1->SetColor(plat::clGray);
    WorkSpace = new TQV_WorkSpace(this, QV_WorkSpace1->Content()->widget());
    WorkSpace->setName(QStringLiteral("WorkSpace"));
    WorkSpace->SetRulerFlag(false);
    WorkSpace->setFrameShape(QFrame::NoFrame);
    // Always as large as its content: it scrolls only by program.
    WorkSpace->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    WorkSpace->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    WorkSpace->SetColor(plat::clGray);
    // Zero size until FitWorkSpaceToLabel places it around a label.
    WorkSpace->SetBounds(0, 0, 0, 0);
    // Either work space's wheel scrolls both together and marks the event handled.
    const auto wheel = [this](TQV_WorkSpace *, plat::TShiftState, int delta, QPoint, bool &handled) {
        WorkSpaceMouseWheel(delta);
        handled = true;
    };
    QV_WorkSpace1->OnMouseWheel = wheel;
    WorkSpace->OnMouseWheel = wheel;
    work->onResize = [this] { layoutWork(); };

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    m_status0 = new QLabel(StatusBar1);
    m_status0->setMinimumWidth(120);
    m_status1 = new QLabel(StatusBar1);
    StatusBar1->addWidget(m_status0);
    StatusBar1->addWidget(m_status1, 1);
    m_status2 = new QLabel(StatusBar1);
    m_status2->setObjectName(QStringLiteral("StatusPanel2"));
    m_status2->setMinimumWidth(180);
    StatusBar1->addWidget(m_status2);
    setStatusBar(StatusBar1);

    QV_HistoryList1 = new TQV_HistoryList(this);
    QV_HistoryList1->setName(QStringLiteral("QV_HistoryList1"));
    // The recent-files list lives under this registry path and key; the limit of 20 is replaced by
    // Options.OpenFileNum in FormCreate.
    QV_HistoryList1->SetRegPath(QStringLiteral("Varnex\\MRUList"));
    QV_HistoryList1->SetRegKey(QStringLiteral("MRUList"));
    QV_HistoryList1->SetMaxItems(20);
    QV_HistoryList1->SetOnClick([this](TDynamicMenuBase *, const QString &f) { QV_HistoryList1Click(f); });
    buildMenus();
    buildEditing();

    // A single shot of 500 ms started by FormShow; Timer1Timer runs the first action once the
    // window is up.
    Timer1 = new QTimer(this);
    Timer1->setInterval(500);
    Timer1->setSingleShot(true);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    AutoSaveTimer = new QTimer(this);
    // Auto-save ticks every 20 seconds, but runs only while Options.AutoSaveFlag is set and the
    // window is active.
    AutoSaveTimer->setInterval(20000);
    connect(AutoSaveTimer, &QTimer::timeout, this, [this] { AutoSaveTimerTimer(); });

    resize(1024, 768);
    layoutWork();
}

void TMainForm::buildToolBars()
{
    // Each button is registered by name in m_buttons for ToolButton to find; only the top bar has
    // ZoomOutBtn, so the zoom box is made once, right after it.
    const auto makeBar = [this](const char *name, bool vertical, const auto &defs) {
        auto *bar = new QWidget(this);
        bar->setObjectName(QLatin1String(name));
        QBoxLayout *lay = vertical ? static_cast<QBoxLayout *>(new QVBoxLayout(bar))
                                   : static_cast<QBoxLayout *>(new QHBoxLayout(bar));
        lay->setContentsMargins(2, 2, 2, 2);
        lay->setSpacing(1);
        for (const ButtonDef &d : defs) {
            auto *b = new QToolButton(bar);
            b->setObjectName(QLatin1String(d.name));
            b->setAutoRaise(true);
            b->setIconSize(QSize(24, 24));
            // Commands come with their own units; until then disabled.
            b->setEnabled(false);
            m_buttons[QLatin1String(d.name)] = b;
            lay->addWidget(b);
            if (QLatin1String(d.name) == QLatin1String("ZoomOutBtn")) {
                ZoomPercentBox = new QComboBox(bar);
                ZoomPercentBox->setObjectName(QStringLiteral("ZoomPercentBox"));
                MakeTypedNumberBox(ZoomPercentBox);
                ZoomPercentBox->setInsertPolicy(QComboBox::NoInsert);
                // Items in rising order: ZoominBtnClick and ZoomOutBtnClick step through the list
                // by index.
                ZoomPercentBox->addItems({QStringLiteral("60 %"), QStringLiteral("80 %"), QStringLiteral("100 %"),
                                          QStringLiteral("150 %"), QStringLiteral("200 %"), QStringLiteral("250 %"),
                                          QStringLiteral("300 %")});
                ZoomPercentBox->setCurrentText(QStringLiteral("100 %"));
                ZoomPercentBox->setMinimumWidth(80);
                lay->addWidget(ZoomPercentBox);
            }
        }
        lay->addStretch(1);
        return bar;
    };
    pnl_TopTools = makeBar("pnl_TopTools", false, kTopButtons);
    pnl_StyleTools = makeBar("pnl_StyleTools", false, kStyleButtons);
    pnl_LeftTools = makeBar("pnl_LeftTools", true, kLeftButtons);

    // A zoom typed into the box applies on Enter; a list choice at once.
    RunOnChoiceOrEnter(ZoomPercentBox, [this] { ZoomPercentBoxChange(); });
    connect(ToolButton(QStringLiteral("NewBtn")), &QToolButton::clicked, this, [this] { newBtnClick(); });
    connect(ToolButton(QStringLiteral("ZoominBtn")), &QToolButton::clicked, this, [this] { ZoominBtnClick(); });
    connect(ToolButton(QStringLiteral("ZoomOutBtn")), &QToolButton::clicked, this, [this] { ZoomOutBtnClick(); });
    connect(ToolButton(QStringLiteral("OpenBtn")), &QToolButton::clicked, this, [this] { OpenBtnClick(); });
    connect(ToolButton(QStringLiteral("SaveBtn")), &QToolButton::clicked, this, [this] { SaveBtnClick(); });
    connect(ToolButton(QStringLiteral("PreviewBtn")), &QToolButton::clicked, this, [this] { PreviewBtnClick(); });
    connect(ToolButton(QStringLiteral("PrintBtn")), &QToolButton::clicked, this, [this] { PrintBtnClick(); });
    // Of all the buttons, only these seven are enabled here; the rest wait for their commands.
    for (const char *n : {"NewBtn", "OpenBtn", "SaveBtn", "ZoominBtn", "ZoomOutBtn", "PreviewBtn", "PrintBtn"})
        ToolButton(QLatin1String(n))->setEnabled(true);
}

void TMainForm::buildMenus()
{
    QMenuBar *bar = menuBar();
    FileMenu = bar->addMenu(QStringLiteral("파일(&F)"));
    FileMenu->setObjectName(QStringLiteral("N1"));
    N2 = FileMenu->addAction(QStringLiteral("새라벨 만들기"), this, [this] { newBtnClick(); });
    // Changing the stock stays disabled until newBtnClick finds a work label.
    N3 = FileMenu->addAction(QStringLiteral("라벨용지 바꾸기"));
    N3->setEnabled(false);
    N4 = FileMenu->addAction(QStringLiteral("불러오기"), this, [this] { N4Click(); });
    N5 = FileMenu->addAction(QStringLiteral("저장하기"), this, [this] { N5Click(); });
    N6 = FileMenu->addAction(QStringLiteral("다른 이름으로 저장하기"), this, [this] { N6Click(); });
    N2->setShortcut(QKeySequence(QStringLiteral("Ctrl+N")));
    N4->setShortcut(QKeySequence(QStringLiteral("Ctrl+O")));
    N5->setShortcut(QKeySequence(QStringLiteral("Ctrl+S")));
    FileMenu->addSeparator();
    N9 = FileMenu->addAction(QStringLiteral("미리보기"), this, [this] { N9Click(); });
    N10 = FileMenu->addAction(QStringLiteral("인쇄"), this, [this] { PrintBtnClick(); });
    N10->setShortcut(QKeySequence(QStringLiteral("Ctrl+P")));
    FileMenu->addSeparator();
    mnProperty = FileMenu->addAction(QStringLiteral("환경설정"), this, [this] { mnPropertyClick(); });
    mnProperty->setObjectName(QStringLiteral("mnProperty"));
    N110 = FileMenu->addAction(QStringLiteral("샘플 마법사"), this, [this] { N110Click(); });
    N110->setObjectName(QStringLiteral("N110"));
    FileMenu->addSeparator();
    N11 = FileMenu->addAction(QStringLiteral("끝내기"), this, [this] { N11Click(); });
    N11->setShortcut(QKeySequence(QStringLiteral("Ctrl+Q")));

    N12 = bar->addMenu(QStringLiteral("편집(&E)"));
    N12->setObjectName(QStringLiteral("N12"));
    N19 = bar->addMenu(QStringLiteral("보기(&V)"));
    N19->setObjectName(QStringLiteral("N19"));
    const auto zoomItem = [this](const QString &text) {
        // Each zoom item passes its own text, which ChooseZoom puts into the zoom box.
        return N19->addAction(text, this, [this, text] { ChooseZoom(text); });
    };
    N601 = zoomItem(QStringLiteral("60 %"));
    N801 = zoomItem(QStringLiteral("80 %"));
    N1001 = zoomItem(QStringLiteral("100 %"));
    N1401 = zoomItem(QStringLiteral("140 %"));
    N1801 = zoomItem(QStringLiteral("180 %"));
    N2001 = zoomItem(QStringLiteral("200 %"));
    N2501 = zoomItem(QStringLiteral("250 %"));
    N3001 = zoomItem(QStringLiteral("300 %"));
    N19->addSeparator();
    const auto toggle = [this](const QString &text, void (TMainForm::*slot)()) {
        QAction *a = N19->addAction(text, this, [this, slot] { (this->*slot)(); });
        a->setCheckable(true);
        // Checked at start to match the bars, which are visible; each click shows or hides its bar
        // by the new check state.
        a->setChecked(true);
        return a;
    };
    mnTopTools = toggle(QStringLiteral("기본 도구모음"), &TMainForm::mnTopToolsClick);
    mnStyleTools = toggle(QStringLiteral("서식 도구모음"), &TMainForm::mnStyleToolsClick);
    mnLeftTools = toggle(QStringLiteral("그리기 도구모음"), &TMainForm::mnLeftToolsClick);
    N29 = bar->addMenu(QStringLiteral("삽입(&I)"));
    N29->setObjectName(QStringLiteral("N29"));
    N42 = bar->addMenu(QStringLiteral("데이터목록(&D)"));
    N42->setObjectName(QStringLiteral("N42"));
    N46 = bar->addMenu(QStringLiteral("서식(&O)"));
    N46->setObjectName(QStringLiteral("N46"));
    HelpMenu = bar->addMenu(QStringLiteral("도움말(&H)"));
    // Edit, view, insert, data-list and format menus stay off until a label exists.
    EnableDocumentMenus(false);

    QV_HistoryList1->SetBaseMenu(FileMenu);
}

void TMainForm::layoutWork()
{
    if (!m_work)
        return;
    const int w = m_work->width(), h = m_work->height();
    // The outer work space fills the area right of the vertical ruler and below the horizontal
    // one; IntMax keeps sizes at zero in a tiny window.
    QV_WorkSpace1->SetBounds(kRulerThick, kRulerThick, IntMax(0, w - kRulerThick), IntMax(0, h - kRulerThick));
    m_leftRulerBox->setGeometry(0, kRulerThick, kRulerThick, IntMax(0, h - kRulerThick));
    // The window's size arrives after the first action has fitted the work
    // space: fit it again to the size the work area really has.
    if (m_workLabel)
        FitWorkSpaceToLabel(m_workLabel);
}

QToolButton *TMainForm::ToolButton(const QString &name) const
{
    const auto it = m_buttons.find(name);
    // Null for a name no bar registered.
    return it == m_buttons.end() ? nullptr : it->second;
}

// ---- life cycle -------------------------------------------------------------

void TMainForm::FormCreate()
{
    // Tool-button pictures.
    const auto loadPictures = [this](const auto &defs) {
        for (const ButtonDef &d : defs) {
            const QImage img = plat::ResourceBundle::picture(QLatin1String(d.picture));
            // A missing picture leaves that button without an icon rather than failing.
            if (img.isNull())
                continue;
            const QIcon picture(QPixmap::fromImage(img));
            QToolButton *b = ToolButton(QLatin1String(d.name));
            b->setIcon(picture);
            // Colour buttons draw their colour under the picture as loaded.
            b->setProperty("baseIcon", picture);
        }
    };
    loadPictures(kTopButtons);
    loadPictures(kStyleButtons);
    loadPictures(kLeftButtons);
    ShowColorButtons();

    // Program file paths are set up only when no ini file name was given before.
    if (IniFileName.isEmpty())
        SetProgramFiles(QStringLiteral("Label.Dat"));
    EditingMaster = false;

    pnl_rulertype->setText(QStringLiteral("mm"));
    PasteCount = 0;
    SaveAsMode = false;
    Modified = false;
    LoadStyleBoxFont();

    FirstStart = true;
    NewJobFirstRun = true;
    KeepDataLists = false;
    SaveOnClose = false;
    Saving = false;

    LoadCaptions();
    setWindowState(windowState() | Qt::WindowMaximized);
    PasteCount = 1;

    // Options are loaded before the history limit is taken from them.
    LoadProgramOptions(Options, QStringLiteral("Vellora"));
    QV_HistoryList1->SetMaxItems(Options.OpenFileNum);
    QV_HistoryList1->LoadFromRegistry();

    WriteOpenHandle(qint64(winId()));
    ResetUndo();
    ApplyFormFont(this, ProgramFolder + QStringLiteral("formlang.dat"));
    ResetToolButtonStates();
    ApplyStartSkin();
}

void TMainForm::LoadCaptions()
{
    setWindowTitle(iniText(QStringLiteral("MenuCaption"), QStringLiteral("MainForm")));
    for (const char *n : kHintControls) {
        QString key = QLatin1String(n);
        // The ini key for this button differs in case from its object name.
        if (key == QLatin1String("grdtBtn"))
            key = QStringLiteral("GrdtBtn");
        QWidget *w = nullptr;
        if (QToolButton *b = ToolButton(QLatin1String(n)))
            w = b;
        else if (key == QLatin1String("ZoomPercentBox"))
            w = ZoomPercentBox;
        // Names that are neither a tool button nor the zoom box, such as FontName, get no hint
        // here.
        if (w)
            w->setToolTip(iniText(QStringLiteral("ButtonHint"), key));
    }
}

void TMainForm::FormShow()
{
    // mnPreview may not exist; when it does and is unchecked, the click handler is run once.
    if (mnPreview && !mnPreview->isChecked())
        mnPreviewClick();
    Timer1->start();
    WorkSpace->setFocus();
    PlaceTipWindow();
    if (Options.AutoSaveFlag)
        AutoSaveTimer->start();
}

void TMainForm::Timer1Timer()
{
    // FirstStart makes the first action run only once even if the timer fires again.
    if (!FirstStart)
        return;
    Timer1->stop();
    FirstStart = false;
    if (const QScreen *s = screen())
        resize(s->size());
    // A file on the command line is opened instead of starting a new label.
    if (CommandLineArguments.isEmpty())
        newBtnClick();
    else
        OpenDocument(CommandLineArguments.first());
}

void TMainForm::FormActivate()
{
    if (Options.AutoSaveFlag)
        AutoSaveTimer->start();
}

void TMainForm::FormDeactivate()
{
    // Auto-save stops while the window is inactive and restarts on activation when enabled.
    AutoSaveTimer->stop();
}

bool TMainForm::FormClose()
{
    QV_HistoryList1->SaveToRegistry();
    // Starts as allowed; SaveDocument sets it false on Cancel or a failed write, which keeps the
    // window open.
    CloseAllowed = true;
    // Typed text goes into its box (and marks the document) before asking.
    FinishTextEdit();
    // A modified document is not closed without asking.
    if (Modified || SaveOnClose)
        SaveDocument();
    return CloseAllowed;
}

void TMainForm::FormDestroy()
{
    QDir temp(plat::instanceTempFolder());
    if (!temp.exists())
        return;
    // Only *.tmp and *.obx files in this instance's temp folder are removed; a missing folder is
    // left alone.
    for (const QString &pattern : {QStringLiteral("*.tmp"), QStringLiteral("*.obx")})
        for (const QString &f : temp.entryList({pattern}, QDir::Files))
            temp.remove(f);
}

void TMainForm::WMMouseWheel(int delta)
{
    auto &bar = QV_WorkSpace1->VertScrollBar();
    // Only the sign of delta counts: below zero scrolls down one increment, otherwise up one,
    // whatever the wheel distance.
    bar.SetPosition(delta < 0 ? bar.Position() + bar.Increment() : bar.Position() - bar.Increment());
}

void TMainForm::WorkSpaceMouseWheel(int delta)
{
    for (TQV_WorkSpace *ws : {QV_WorkSpace1, WorkSpace}) {
        auto &bar = ws->VertScrollBar();
        bar.SetPosition(delta < 0 ? bar.Position() + bar.Increment() : bar.Position() - bar.Increment());
    }
}

void TMainForm::mnTopToolsClick()
{
    pnl_TopTools->setVisible(mnTopTools->isChecked());
}

void TMainForm::mnStyleToolsClick()
{
    pnl_StyleTools->setVisible(mnStyleTools->isChecked());
}

void TMainForm::mnLeftToolsClick()
{
    pnl_LeftTools->setVisible(mnLeftTools->isChecked());
}

void TMainForm::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // FormShow runs on the first show only, not after restoring from minimized.
    if (!m_shownOnce) {
        m_shownOnce = true;
        FormShow();
    }
}

void TMainForm::closeEvent(QCloseEvent *event)
{
    if (FormClose())
        event->accept();
    else
        event->ignore();
}

void TMainForm::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange) {
        if (isActiveWindow())
            FormActivate();
        else
            FormDeactivate();
    }
}

void TMainForm::wheelEvent(QWheelEvent *event)
{
    WMMouseWheel(event->angleDelta().y());
    event->accept();
}

// ---- document commands ---------------------------------------------------------

void TMainForm::newBtnClick()
{
    FinishTextEdit();
    if (Modified) {
        // -10 is no answer SaveDocument gives, so the test below only sees what the save step set.
        LastSaveAnswer = -10;
        SaveBtnClick();
        // A cancelled save question stops the new label so the work is not lost.
        if (LastSaveAnswer == plat::mrCancel)
            return;
    }
    NewLabelSheet();
    // NewSheetMade is set only when a new stock was applied, not when a sample was opened or the
    // dialog cancelled.
    if (NewSheetMade) {
        setUpdatesEnabled(false);
        // KeepDataLists keeps the workspace objects when only the stock changes.
        if (!KeepDataLists)
            ClearWorkSpace();
        m_workLabel->SetZoomPercent(100);
        WorkSpace->HorzScrollBar().SetPosition(0);
        WorkSpace->VertScrollBar().SetPosition(0);
        HRuler1->SetHZoomPercent(100);
        VRuler1->SetVZoomPercent(100);
        ZoomPercentBox->setCurrentText(QStringLiteral("100 %"));
        FitWorkSpaceToLabel(m_workLabel);
        // The label takes its ruler offsets from the rulers' margins after the fit has placed
        // them.
        m_workLabel->SetRulerLP(HRuler1->LeftMargin());
        m_workLabel->SetRulerTP(VRuler1->LeftMargin());
        setWindowTitle(iniText(QStringLiteral("MenuCaption"), QStringLiteral("MainForm")));
        Modified = false;
        setUpdatesEnabled(true);
    }
    N3->setEnabled(m_workLabel != nullptr);
}

void TMainForm::OpenDocument(const QString &path)
{
    FinishTextEdit();
    // The handler may be unset, in which case nothing opens but the menus still follow the current
    // label.
    if (OpenDocumentHandler)
        OpenDocumentHandler(this, path);
    EnableDocumentMenus(m_workLabel != nullptr);
}

void TMainForm::QV_HistoryList1Click(const QString &fileName)
{
    OpenDocument(fileName);
}

void TMainForm::SaveBtnClick()
{
    FinishTextEdit();
    // Stopped so an auto-save tick cannot fire while the save question's dialog runs its event
    // loop.
    AutoSaveTimer->stop();
    Saving = true;
    SaveDocument();
    Saving = false;
    if (Options.AutoSaveFlag)
        AutoSaveTimer->start();
}

void TMainForm::SaveDocument()
{
    // An unmodified document with no program objects has nothing to save.
    if (!Modified && !HasWorkSpaceObjects())
        return;
    if (!m_workLabel)
        return;
    // Save As skips the question; an unmodified document with objects is written without asking.
    if (Modified && !SaveAsMode) {
        const int answer = plat::MessageBox(iniText(QStringLiteral("MainMessage"), QStringLiteral("FileSave")),
                                            iniText(QStringLiteral("MainMessage"), QStringLiteral("FileSaveCaption")),
                                            plat::MB_YESNOCANCEL | plat::MB_ICONQUESTION, this);
        LastSaveAnswer = answer;
        // No allows the close without writing; any answer other than Yes or No counts as cancel.
        if (answer == plat::IDNO) {
            CloseAllowed = true;
            return;
        }
        if (answer != plat::IDYES) {
            CloseAllowed = false;
            return;
        }
        CloseAllowed = true;
    }
    // Nothing was written (cancelled dialog, failed write): the window stays
    // open and a waiting new-document command stops, rather than lose the work.
    if (!WriteDocumentHandler || !WriteDocumentHandler(this)) {
        CloseAllowed = false;
        LastSaveAnswer = plat::IDCANCEL;
    }
}

void TMainForm::N11Click()
{
    close();
}

// ---- document model ----------------------------------------------------------------

namespace {

// Label sizes are in inches; times 96 gives pixels at 96 per inch for the 100 % panels.
struct CellGeometry {
    double w96, h96, hs96, vs96;
    explicit CellGeometry(const TQV_LabelSize &s)
        : w96(s.Width() * 96.0), h96(s.Height() * 96.0), hs96(double(s.HorizSpace()) * 96.0),
          vs96(double(s.VertSpace()) * 96.0)
    {
    }
    QRect cell(int row, int col) const
    {
        // A cell's left is its column times width plus gap: 2.5 in wide with 0.125 in gaps gives
        // 240 and 12, so column 2 starts at 504.
        return QRect(plat::Round(w96 * col + hs96 * col), plat::Round(h96 * row + vs96 * row), plat::Round(w96),
                     plat::Round(h96));
    }
};

plat::TPanel *newPanel(plat::ControlContainer *sheet, const QRect &r)
{
    auto *panel = new plat::TPanel;
    panel->SetParent(sheet);
    panel->SetBounds(r.left(), r.top(), r.width(), r.height());
    return panel;
}

} // namespace

void TMainForm::NewLabelSheet()
{
    NewSheetMade = false;
    // Without a factory nothing is confirmed and the document stays as it was.
    std::unique_ptr<NewJobSeam> dialog = NewJobDialogFactory ? NewJobDialogFactory(this) : nullptr;
    bool confirmed = false;
    if (dialog) {
        const bool firstRun = NewJobFirstRun;
        // Cleared before Execute, so only the first dialog of this session gets true.
        NewJobFirstRun = false;
        confirmed = dialog->Execute(firstRun);
    }
    // A confirmed dialog hands over its stock first; without one nothing changes.
    auto labelSize = std::make_unique<TQV_LabelSize>();
    // A new stock needs the dialog to hand over its label size; a sample does not, and a size that
    // cannot be read cancels.
    if (confirmed && dialog->SampleDocument().isEmpty() && !dialog->GetSelectedLabelSize(*labelSize))
        confirmed = false;
    if (confirmed) {
        const QString sample = dialog->SampleDocument();
        if (!sample.isEmpty()) {
            OpenDocument(sample);
            // Only a sample that was read becomes untitled; a failed read
            // leaves the open document with its name.
            if (DocumentPath == sample) {
                DocumentPath.clear();
                setWindowTitle(iniText(QStringLiteral("MenuCaption"), QStringLiteral("MainForm")));
            }
        } else {
            DocumentPath.clear();
            WorkSpace->HorzScrollBar().SetPosition(0);
            WorkSpace->VertScrollBar().SetPosition(0);

            // The work label must exist before the back image, pages and sheet tool can use it.
            makeWorkLabel(std::move(labelSize));
            dialog->CopyBackImage(*m_workLabel);
            // Relayout on zoom stays off while the new label is set up and goes back on once it is
            // placed.
            m_workLabel->RelayoutOnZoom = false;
            m_workLabel->SetLeft(0);
            m_workLabel->SetTop(0);
            m_workLabel->SendToBack();
            // A new sheet is bound to no list; a change of stock keeps them.
            if (!KeepDataLists)
                CloseDataLists();

            LoadSpecialOffsets();
            ShowStatusBar();
            NewSheetMade = true;
            ShowOrientation(true);
            m_workLabel->RelayoutOnZoom = true;
            ShowSheetCaption();
            // Pages are built after the label because their panels take its size and grid.
            ResetPages();
            SheetToolNewSheet();
            EnsureUndoBaseline();
        }
    }
    EnableDocumentMenus(m_workLabel != nullptr);
    if (isMinimized())
        setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized);
}

void TMainForm::makeWorkLabel(std::unique_ptr<TQV_LabelSize> labelSize)
{
    // The old work label is deleted before its replacement is made.
    delete m_workLabel;
    m_workLabel = new TQV_WorkLabel(WorkSpace);
    m_workLabel->setName(QStringLiteral("WorkLabel"));
    m_workLabel->SetParent(WorkSpace->Content());
    m_workLabel->ProgramFolder = ProgramFolder;
    m_workLabel->LabelDatPath = IniFileName;
    m_workLabel->SetLabelSize(std::move(labelSize));
    // The label's colour comes from its stock.
    m_workLabel->SetColor(m_workLabel->LabelSize()->Color());
    // Presses on the label body start rubber bands and end text edits.
    WireWorkLabel();
}

void TMainForm::ResetPages()
{
    DeleteLabelPages();
    DeleteMasterPages();
    // Label, page and page count all count from 1.
    CurrentLabel = 1;
    CurrentPage = 1;
    PageCount = 1;
    // Snapshots of the old document never restore into the new one.
    ResetUndo();
    CreateMasterPage();
    AddLabelPage();
}

void TMainForm::CreateMasterPage()
{
    // The master page has one panel the size of the whole label.
    CreateMasterPanel(MasterPageControl->AddPage(QStringLiteral("Page_Master")));
}

void TMainForm::CreateMasterPanel(plat::TTabSheet *sheet)
{
    if (!m_workLabel || !sheet)
        return;
    const TQV_LabelSize &s = *m_workLabel->LabelSize();
    newPanel(sheet, QRect(0, 0, plat::Round(s.Width() * 96.0), plat::Round(s.Height() * 96.0)));
    m_workLabel->ScreenMasterPageControl = MasterPageControl;
    m_workLabel->Invalidate();
}

void TMainForm::AddLabelPage()
{
    // The new page is named from PageCount, such as Page_1.
    CreateLabelPanels(LabelPageControl->AddPage(QStringLiteral("Page_") + QString::number(PageCount)));
}

void TMainForm::CreateLabelPanels(plat::TTabSheet *sheet)
{
    if (!m_workLabel || !sheet)
        return;
    const TQV_LabelSize &s = *m_workLabel->LabelSize();
    const CellGeometry g(s);
    // Panels are made row by row, so panel i is row i / columns and column i % columns: on a 3 by
    // 2 stock panel 4 is row 2, column 0.
    for (int r = 0; r < s.Rows(); ++r)
        for (int c = 0; c < s.Columns(); ++c)
            newPanel(sheet, g.cell(r, c));
}

void TMainForm::DeleteCurrentPage()
{
    // CurrentPage counts from 1 and pages from 0; the page's undo snapshots are dropped with it.
    delete LabelPageControl->Pages(CurrentPage - 1);
    DropPageSnapshots(CurrentPage);
}

void TMainForm::DeleteLabelPages()
{
    LabelPageControl->Clear();
}

void TMainForm::DeleteMasterPages()
{
    MasterPageControl->Clear();
}

void TMainForm::RepairAllPages()
{
    for (int i = 0; i < LabelPageControl->PageCount(); ++i)
        RepairPagePanels(LabelPageControl->Pages(i));
}

void TMainForm::RepairPagePanels(plat::TTabSheet *sheet)
{
    if (!m_workLabel || !sheet)
        return;
    const TQV_LabelSize &s = *m_workLabel->LabelSize();
    const int columns = s.Columns();
    const int cells = s.Rows() * columns;
    // A page with the right count is left alone, and zero columns would divide by zero below.
    if (sheet->ControlCount() == cells || columns == 0)
        return;
    const CellGeometry g(s);
    // Missing panels are added from the existing count up: 4 panels on a 2 by 3 stock get panel 4
    // at row 1, column 1 and panel 5 at row 1, column 2. Extra panels are not removed.
    for (int i = sheet->ControlCount(); i < cells; ++i)
        newPanel(sheet, g.cell(i / columns, i % columns));
}

void TMainForm::RelayoutLabelPanels()
{
    if (!m_workLabel)
        return;
    const TQV_LabelSize &s = *m_workLabel->LabelSize();
    const int columns = s.Columns();
    if (columns == 0)
        return;
    const CellGeometry g(s);
    for (int p = 0; p < LabelPageControl->PageCount(); ++p) {
        plat::TTabSheet *sheet = LabelPageControl->Pages(p);
        // Every panel is moved to the cell its index gives, so a change of stock size lays out
        // existing pages again.
        for (int i = 0; i < sheet->ControlCount(); ++i) {
            const QRect r = g.cell(i / columns, i % columns);
            sheet->Controls(i)->SetBounds(r.left(), r.top(), r.width(), r.height());
        }
    }
}

plat::ControlContainer *TMainForm::GetLabelPanel(int labelNumber, bool master)
{
    // While the master is edited every request gets the master's only panel.
    if (master || EditingMaster)
        return MasterPageControl->Panel(0, 0);
    // Label number 0 means the current label; numbers count from 1.
    const int n = labelNumber == 0 ? CurrentLabel : labelNumber;
    return LabelPageControl->Panel(CurrentPage - 1, n - 1);
}

void TMainForm::SwitchLabel(int16_t label, int16_t page)
{
    // The text being typed is committed while the old label's objects are still on the work space.
    if (TextEditActive())
        CommitTextEdit();
    StretchHandle1->Detach();
    // Stored before CurrentLabel changes, because storing writes into the panel the current
    // numbers name.
    StoreWorkSpaceObjects();
    CurrentLabel = label;
    CurrentPage = page;
    FindUndoSlot();
    LoadPanelObjects(true);
}

bool TMainForm::isModelObject(const plat::GraphicControl *c) const
{
    // The work label, panels and grip handles belong to the editor, not the document.
    if (!c || c == m_workLabel || dynamic_cast<const TQV_WorkLabel *>(c))
        return false;
    const QString cls = c->className();
    return cls != QLatin1String("TPanel") && !cls.startsWith(QLatin1String("TStretchHandle"));
}

void TMainForm::StoreWorkSpaceObjects()
{
    if (!m_workLabel)
        return;
    const int z = m_workLabel->ZoomPercent();
    plat::ControlContainer *p = GetLabelPanel(0, false);
    // Without a panel or a zoom of at least 1 there is nowhere or no way to unscale, so objects
    // stay where they are.
    if (!p || z < 1)
        return;
    plat::ControlContainer *content = WorkSpace->Content();
    // Backwards because SetParent removes each object from the content as it goes.
    for (int i = content->ControlCount() - 1; i >= 0; --i) {
        plat::GraphicControl *c = content->Controls(i);
        if (!isModelObject(c))
            continue;
        QRect r = c->BoundsRect();
        const auto it = m_placed.find(c);
        // An object unchanged since loading gets back its exact 100 % rectangle, so scaling and
        // unscaling at a zoom cannot shift it by rounding.
        if (it != m_placed.end() && !it->second.alive.expired() && it->second.zoom == z && it->second.placed == r) {
            // Not moved since it was loaded: its own 100 % bounds.
            r = it->second.at100;
        } else {
            // A side on screen keeps at least one unit at 100 %.
            r = QRect(UnscaleByZoom(z, r.left()), UnscaleByZoom(z, r.top()),
                      std::max(r.width() > 0 ? 1 : 0, UnscaleByZoom(z, r.width())),
                      std::max(r.height() > 0 ? 1 : 0, UnscaleByZoom(z, r.height())));
        }
        // Remembered so that the object comes back where it stood.
        m_placed[c] = Placed{c->aliveToken(), r, c->BoundsRect(), z};
        c->SetParent(p);
        c->SetBounds(r.left(), r.top(), r.width(), r.height());
        // Text objects get their 100 % font size while stored.
        if (auto *o = dynamic_cast<ISheetObject *>(c))
            o->ApplyZoomFont(100);
        // Taken from the top down and each sent to the back, the objects keep their stacking order
        // in the panel.
        c->SendToBack();
    }
}

void TMainForm::LoadPanelObjects(bool reflow)
{
    if (!m_workLabel)
        return;
    const int z = m_workLabel->ZoomPercent();
    plat::ControlContainer *p = GetLabelPanel(0, false);
    // A missing panel is reported and nothing is loaded.
    if (!p) {
        plat::ShowMessage(QStringLiteral("개체를 발견할 수 없습니다."));
        return;
    }
    // The state the label's editing starts from can always be returned to.
    EnsureUndoBaseline();
    plat::ControlContainer *content = WorkSpace->Content();
    for (int i = p->ControlCount() - 1; i >= 0; --i) {
        plat::GraphicControl *c = p->Controls(i);
        if (!c)
            continue;
        const QRect at100 = c->BoundsRect();
        c->SetParent(content);
        const auto it = m_placed.find(c);
        // The pixel rectangle from the last store is reused only at the same zoom and the same 100
        // % rectangle; otherwise the 100 % rectangle is scaled by the zoom.
        if (it != m_placed.end() && !it->second.alive.expired() && it->second.zoom == z && it->second.at100 == at100)
            c->SetBounds(it->second.placed.left(), it->second.placed.top(), it->second.placed.width(),
                         it->second.placed.height());
        else
            c->SetBounds(ScaleByZoom(z, at100.left()), ScaleByZoom(z, at100.top()), ScaleByZoom(z, at100.width()),
                         ScaleByZoom(z, at100.height()));
        WireObject(c);
        if (auto *o = dynamic_cast<ISheetObject *>(c))
            o->ApplyZoomFont(z);
        auto *box = dynamic_cast<TQV_TextEdit *>(c);
        // Rewrapping happens only when asked and for boxes with text; the box is set back to its
        // rectangle because rewrapping may resize it.
        if (reflow && box && !box->WWFMemo().isEmpty()) {
            // Lines wrapped again at the font of this zoom; the box keeps its place.
            const QRect kept = box->BoundsRect();
            RewrapTextBox(box);
            box->SetBounds(kept.left(), kept.top(), kept.width(), kept.height());
        }
        c->SendToBack();
        // The rectangle is remembered at both scales so the next store can skip rounding.
        m_placed[c] = Placed{c->aliveToken(), at100, c->BoundsRect(), z};
    }
    // The work label goes to the back last so every object draws on it.
    m_workLabel->SendToBack();
}

void TMainForm::RefreshLabels()
{
    setUpdatesEnabled(false);
    StoreWorkSpaceObjects();
    // Thumbnails are drawn while every object sits in its panel at 100 %.
    DrawAllThumbnails();
    // Thumbnails and the current record's merge come with their units.
    LoadPanelObjects(false);
    setUpdatesEnabled(true);
}

void TMainForm::ClearPanel(plat::ControlContainer *panel)
{
    if (!panel)
        return;
    // Backwards because each deletion removes the control from the panel.
    for (int i = panel->ControlCount() - 1; i >= 0; --i)
        delete panel->Controls(i);
}

void TMainForm::ClearPageObjects(bool master)
{
    ClearWorkSpace();
    // Only the first page of the chosen control is cleared; the work space is cleared first
    // because it holds the current label's objects.
    plat::TTabSheet *sheet = master ? MasterPageControl->Pages(0) : LabelPageControl->Pages(0);
    if (sheet)
        for (int i = 0; i < sheet->ControlCount(); ++i)
            ClearPanel(dynamic_cast<plat::ControlContainer *>(sheet->Controls(i)));
    RefreshLabels();
}

void TMainForm::ClearWorkSpace()
{
    // An open edit goes with its box, unwritten.
    delete m_editMemo;
    // The pointers are reset with the memo so no later edit step uses the deleted box.
    m_editMemo = nullptr;
    m_editedBox = nullptr;
    m_editedAlive.reset();
    PlaceholderFlag = false;
    TextChangedFlag = false;
    if (StretchHandle1)
        StretchHandle1->Detach();
    plat::ControlContainer *content = WorkSpace ? WorkSpace->Content() : nullptr;
    if (content)
        for (int i = content->ControlCount() - 1; i >= 0; --i)
            if (isModelObject(content->Controls(i)))
                delete content->Controls(i);
    // Remembered placements name deleted objects, so they are dropped.
    m_placed.clear();
}

void TMainForm::LoadSpecialOffsets()
{
    if (!m_workLabel)
        return;
    m_workLabel->IndexFrameFlag = false;
    const QString section = QStringLiteral("IndexAudioLabel");
    const QString list = iniText(section, section);
    const QString code = m_workLabel->LabelSize()->LabelCode();
    // The list must contain the code with commas on both sides, so a code at the list's start
    // matches only if the list starts with a comma.
    if (code.isEmpty() || !list.contains(QLatin1Char(',') + code + QLatin1Char(',')))
        return;
    const QStringList parts = iniText(section, code).split(QLatin1Char(','));
    double v[6];
    // Fewer than six numbers, or any one that does not parse, leaves the frame off.
    for (int i = 0; i < 6; ++i) {
        bool ok = false;
        v[i] = i < parts.size() ? parts[i].trimmed().toDouble(&ok) : 0.0;
        if (!ok)
            return; // a damaged entry leaves the frame off
    }
    m_workLabel->IndexFrameLeft = v[0];
    m_workLabel->IndexFrameTop = v[1];
    m_workLabel->IndexFrameWidth = v[2];
    m_workLabel->IndexFrameHeight = v[3];
    m_workLabel->IndexFrameOffset = v[4];
    m_workLabel->IndexFramePenWidth = v[5];
    m_workLabel->IndexFrameFlag = true;
    m_workLabel->Invalidate();
}

void TMainForm::ShowSheetCaption()
{
    if (!m_workLabel)
        return;
    const TQV_LabelSize &s = *m_workLabel->LabelSize();
    // Only stored; nothing here shows it.
    m_sheetCaption = QStringLiteral("[") + s.LabelCode() + QStringLiteral(", ") + s.Paper() +
                     QStringLiteral("] 라벨용지");
}

void TMainForm::ShowStatusBar()
{
    if (!m_workLabel)
        return;
    const TQV_LabelSize &s = *m_workLabel->LabelSize();
    const auto msg = [](const char *key) { return iniText(QStringLiteral("MainMessage"), QLatin1String(key)); };
    // Inches to mm rounded to two places: 2.5 in gives Round(6350) / 100 = 63.5 mm.
    const QString w = plat::FloatToStr(plat::Round(s.Width() * 25.4 * 100) / 100.0);
    const QString h = plat::FloatToStr(plat::Round(s.Height() * 25.4 * 100) / 100.0);
    const QString text = QStringLiteral(" ") + msg("StatusLabelCaption") + QStringLiteral(" : ") +
                         s.LabelKindType() + QStringLiteral(", ") + s.LabelCode() + QStringLiteral(" (") + w +
                         QStringLiteral(" * ") + h + QStringLiteral(" mm)    ") + msg("StatusLabelNo") +
                         QStringLiteral(" : ") + QString::number(s.Rows()) + QStringLiteral(" (") +
                         msg("StatusRow") + QStringLiteral(") * ") + QString::number(s.Columns()) +
                         QStringLiteral(" (") + msg("StatusColume") + QStringLiteral(") = ") +
                         QString::number(int(s.Rows()) * int(s.Columns())) + QStringLiteral(" ") +
                         msg("StatusLabelNum");
    m_status1->setText(text);
}

QString TMainForm::StatusPanelText(int index) const
{
    // Indexes other than 0 to 2 give an empty text.
    return index == 0 ? m_status0->text() : index == 1 ? m_status1->text() : index == 2 ? m_status2->text() : QString();
}

bool TMainForm::HasWorkSpaceObjects() const
{
    // Vellora's kinds, by each object's own class (a zip-code box alone does
    // not count).
    const plat::ControlContainer *content = WorkSpace->Content();
    for (int i = 0; i < content->ControlCount(); ++i) {
        // Kinds the table does not know, or marks as no workspace object, do not count.
        const ObjectKindRow *row = ObjectKindNamed(content->Controls(i)->className());
        if (row && (row->programs & kpVellora) && !(row->traits & ktNoWorkSpaceObject))
            return true;
    }
    return false;
}

bool TMainForm::CheckLabelChosen()
{
    if (m_workLabel)
        return true;
    plat::ShowMessage(QStringLiteral("작업하기를 원하는 라벨을 먼저 선택하십시오."));
    return false;
}

void TMainForm::EnableDocumentMenus(bool on)
{
    // Menus not yet made are skipped.
    for (QMenu *m : {N12, N19, N29, N42, N46})
        if (m)
            m->menuAction()->setEnabled(on);
}

// ---- zoom and layout ------------------------------------------------------------------

int TMainForm::boxZoom(bool *ok) const
{
    // Reads the first three characters: "100 %" gives 100 and "60 %" gives 60; text that is not a
    // number sets ok false.
    return ZoomPercentBox->currentText().left(3).trimmed().toInt(ok);
}

bool TMainForm::ZoomPercentBoxChange()
{
    if (!m_workLabel)
        return false;
    const QString previous = zoomText(m_workLabel->ZoomPercent());
    bool ok = false;
    const int zoom = boxZoom(&ok);
    // A bad or out-of-range entry is reported and the box goes back to the zoom in use.
    if (!ok) {
        plat::ShowMessage(plat::InvalidIntegerMessage(ZoomPercentBox->currentText().left(3)));
        ZoomPercentBox->setCurrentText(previous);
        return false;
    }
    if (zoom < 1 || zoom > 300) {
        plat::ShowMessage(iniText(QStringLiteral("MainMessage"), QStringLiteral("ZoomRange")));
        ZoomPercentBox->setCurrentText(previous);
        return false;
    }
    FinishTextEdit();
    // The first selected object is selected again at the new zoom.
    plat::GraphicControl *first = FirstSelected();
    // The token tells whether the first selected object was deleted during the zoom before it is
    // selected again.
    const std::weak_ptr<void> firstAlive = first ? first->aliveToken() : std::weak_ptr<void>();
    StretchHandle1->Detach();
    setUpdatesEnabled(false);
    if (QToolButton *t = ToolButton(QStringLiteral("TextBtn")))
        t->setFocus();
    WorkSpace->HorzScrollBar().SetPosition(0);
    WorkSpace->VertScrollBar().SetPosition(0);
    ApplyZoom(zoom);
    KeepAllPictureAspects();
    if (first && !firstAlive.expired() && first->Parent() == WorkSpace->Content()) {
        if (first->HelpContext() == 1)
            StretchHandle1->SetLocked(true);
        StretchHandle1->Attach(first);
    }
    FitWorkSpaceToLabel(m_workLabel);
    setUpdatesEnabled(true);
    return true;
}

void TMainForm::ZoominBtnClick()
{
    // Steps to the next list entry; at 300 % nothing happens, and text not in the list gives index
    // -1, which steps to the first entry.
    const int index = ZoomPercentBox->findText(ZoomPercentBox->currentText(), Qt::MatchExactly);
    if (index + 1 < ZoomPercentBox->count()) {
        ZoomPercentBox->setCurrentIndex(index + 1);
        ZoomPercentBoxChange();
    }
}

void TMainForm::ZoomOutBtnClick()
{
    const int index = ZoomPercentBox->findText(ZoomPercentBox->currentText(), Qt::MatchExactly);
    // Text not in the list gives -1 and does nothing, as does the first entry.
    if (index >= 1) {
        ZoomPercentBox->setCurrentIndex(index - 1);
        ZoomPercentBoxChange();
    }
}

void TMainForm::ChooseZoom(const QString &text)
{
    // The list choice is cleared first so the box holds the menu's text, including values such as
    // 140 % that are not in its list.
    ZoomPercentBox->setCurrentIndex(-1);
    ZoomPercentBox->setCurrentText(text);
    ZoomPercentBoxChange();
}

void TMainForm::ApplyZoom(int zoom)
{
    if (!m_workLabel || zoom < 1)
        return;
    // Scrolling and label are put at the origin before storing, so objects unscale against the
    // label's own corner.
    WorkSpace->HorzScrollBar().SetPosition(0);
    WorkSpace->VertScrollBar().SetPosition(0);
    m_workLabel->SetLeft(0);
    m_workLabel->SetTop(0);
    StoreWorkSpaceObjects();
    // Objects are stored at the old zoom, the zoom changes, then they load at the new one.
    m_workLabel->SetZoomPercent(uint16_t(zoom));
    LoadPanelObjects(false);
    m_workLabel->ApplyZoomToFonts();
    HRuler1->SetHZoomPercent(uint16_t(zoom));
    VRuler1->SetVZoomPercent(uint16_t(zoom));
}

void TMainForm::FitWorkSpaceToLabel(TQV_WorkLabel *workLabel)
{
    if (!workLabel)
        return;
    const int labelW = workLabel->GetSheetPixelWidth();
    const int labelH = workLabel->GetSheetPixelHeight();
    // The shadow is 1.5 % of the label width, at least 2: 600 pixels gives 9.
    const int shadow = workLabel->ShadowFlag() ? IntMax(2, plat::Round(labelW * 1.5 / 100)) : 0;
    const int w = labelW + shadow, h = labelH + shadow;
    const int roomX = QV_WorkSpace1->Width() - w - SheetToolWindowWidth;
    const int roomY = QV_WorkSpace1->Height() - h;
    // Without room to centre, a margin keeps the grips of objects at the
    // label's edges on the gray room.
    const int left = roomX / 2 >= kGripRoom ? roomX / 2 : kGripRoom;
    const int top = roomY / 2 >= kGripRoom ? roomY / 2 : kGripRoom;
    // Placed at the label size first so PlaceRulers reads the final left and top.
    WorkSpace->SetBounds(left, top, w, h);
    PlaceRulers();
    const int side = IntMax(w, h);
    // Then made a square of the larger side, with its content the same square.
    WorkSpace->SetBounds(left, top, side, side);
    WorkSpace->SetContentSize(side, side);
    // The outer content keeps grip room past the right and bottom edges too.
    QV_WorkSpace1->SetContentSize(left + side + kGripRoom, top + side + kGripRoom);
    WorkSpace->show();
}

void TMainForm::PlaceRulers()
{
    if (!m_workLabel)
        return;
    // The vertical ruler starts at the work space's top and is as long as the label is high.
    pnl_vruler->SetBounds(pnl_vruler->Left(), WorkSpace->Top(), pnl_vruler->Width(), m_workLabel->Height());
    pnl_hruler->SetBounds(WorkSpace->Left() + pnl_rulertype->width(), pnl_hruler->Top(), m_workLabel->Width(),
                          pnl_hruler->Height());
}

int TMainForm::MmToPixels(double mm) const
{
    const int zoom = boxZoom();
    // 25.4 mm at 96 pixels per inch and 150 % gives 144 pixels; a zoom box that does not parse
    // gives 0.
    return plat::Round(mm / 25.4 * Rulers::screenPixelsPerInch() * zoom / 100.0);
}

double TMainForm::PixelsToMm(int pixels) const
{
    int zoom = boxZoom();
    // A zoom that is not positive is treated as 100 % so the division below cannot be by zero.
    if (zoom <= 0)
        zoom = 100;
    return pixels * 25.4 / Rulers::screenPixelsPerInch() * 100.0 / zoom;
}

