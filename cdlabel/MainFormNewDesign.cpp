// New designs: the new-design command with the label-kind chooser, the start
// action, the label-kind tabs, the side chooser and the small services the
// other commands use (status text, the product check, guides in front).
#include "cdlabel/CDRSelectForm.h"
#include "cdlabel/MainForm.h"
#include "cdlabel/SorvaneKindForm.h"
#include "objects/ObjectKindTable.h"

#include "platform/Convert.h"
#include "platform/Dialogs.h"
#include "platform/FloatText.h"
#include "platform/Numbers.h"
#include "sheet/FormControls.h"
#include "sheet/Handles1.h"
#include "sheet/QV_Commlib.h"
#include "sheet/Rulers.h"

#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>

namespace sorvane {

namespace {


// Guide shapes of each surface, in the order they come to the front.
const char *const kASideGuides[] = {"ASideTopRect1",    "ASideTopRect2",  "ASideBigCircle",
                                    "ASideSmallCircle", "ASideRightRect", "ASideLeftRect"};
const char *const kBSideGuides[] = {"BSideTopRect1",    "BSideTopRect2",  "BSideBigCircle",
                                    "BSideSmallCircle", "BSideRightRect", "BSideLeftRect"};
const char *const kJacketGuides[] = {"GuideShape1", "GuideShape2", "GuideShape3", "GuideShape4", "GuideShape5",
                                     "GuideShape6", "GuideShape7", "GuideShape8", "GuideShape9", "GuideShape10"};
const char *const kMiniGuides[] = {"MiniCDSmallCircle", "MiniCDBIgCircle"};

// The surface's own parts: paper box, shadow, guides, the selection frame.
bool isSurfacePart(const plat::GraphicControl *c)
{
    return dynamic_cast<const TQV_CDWorkLabel *>(c) || dynamic_cast<const TGuideShapes *>(c) ||
           dynamic_cast<const TStretchHandle *>(c);
}

// The label-kind tab bar: clicks only, no focus, no wheel; a press clears
// the change mark and a release starts the design of a changed tab.
class KindTabFilter : public QObject {
public:
    explicit KindTabFilter(TMainForm *form) : QObject(form), m_form(form) {}
    bool eventFilter(QObject *watched, QEvent *e) override
    {
        switch (e->type()) {
        case QEvent::Wheel:
            return true;
        case QEvent::MouseButtonPress:
            m_form->KindTabChanged = false;
            break;
        case QEvent::MouseButtonRelease:
            // The tab changed on the press already.
            if (static_cast<QMouseEvent *>(e)->button() == Qt::LeftButton)
                m_form->Tab_LabelKindMouseUp();
            break;
        default:
            break;
        }
        return false;
    }

private:
    TMainForm *m_form;
};

} // namespace

void TMainForm::buildNewDesignParts()
{
    StretchHandle1 = new TStretchHandle(this);
    StretchHandle1->setName(QStringLiteral("StretchHandle1"));

    for (int width : {50, 700, 300}) {
        auto *panel = new QLabel(StatusBar1);
        panel->setObjectName(QStringLiteral("StatusPanel%1").arg(m_statusPanels.size()));
        panel->setMinimumWidth(width);
        StatusBar1->addWidget(panel, width == 700 ? 1 : 0);
        m_statusPanels << panel;
    }

    Tab_LabelKind->setFocusPolicy(Qt::NoFocus);
    Tab_LabelKind->setExpanding(false);
    Tab_LabelKind->setStyleSheet(QStringLiteral("QTabBar::tab:selected { background: lime; }"));
    Tab_LabelKind->installEventFilter(new KindTabFilter(this));
    connect(Tab_LabelKind, &QTabBar::currentChanged, this, [this] { Tab_LabelKindChange(); });

    QAction *newItem = new QAction(QStringLiteral("새라벨 만들기"), this);
    newItem->setObjectName(QStringLiteral("M_New"));
    newItem->setShortcut(QKeySequence(QStringLiteral("Ctrl+N")));
    connect(newItem, &QAction::triggered, this, [this] { M_NewClick(); });
    FileMenu->insertAction(FileMenu->actions().value(0), newItem);
    if (QToolButton *b = ToolButton(QStringLiteral("NewBtn"))) {
        b->setEnabled(true);
        connect(b, &QToolButton::clicked, this, [this] { NewBtnClick(); });
    }

    CDRSelectForm = new TCDRSelectForm(this);
    CDRSelectForm->OnSideA = [this] { SpeedButton1Click(); };
    CDRSelectForm->OnSideB = [this] { SpeedButton2Click(); };
    CDRSelectForm->OnClosed = [this] { mmPreview->setChecked(false); };
    CDRSelectForm->ShowWanted = [this] { return mmPreview->isEnabled() && mmPreview->isChecked(); };
    connect(mmPreview, &QAction::triggered, this, [this] { mmPreviewClick(); });
}

void TMainForm::LoadKindTabs()
{
    const QSignalBlocker quiet(Tab_LabelKind);
    while (Tab_LabelKind->count() > 0)
        Tab_LabelKind->removeTab(0);
    try {
        for (const QString &item : ReadKindItems(IniFileName))
            Tab_LabelKind->addTab(item);
    } catch (const plat::ConvertError &e) {
        plat::ShowMessage(e.message());
    }
}

QString TMainForm::StatusPanelText(int index) const
{
    const QLabel *panel = m_statusPanels.value(index);
    return panel ? panel->text() : QString();
}

void TMainForm::ShowKindStatus(const QString &name)
{
    m_statusPanels.at(1)->setText(DatText(QStringLiteral("LabelStatusbar"), name));
}

bool TMainForm::CheckCdLabelChosen()
{
    if (Panel1->isVisibleTo(this))
        return true;
    plat::MessageBox(QStringLiteral("작업하기를 원하는 라벨을 먼저 선택하십시오."), windowTitle(), plat::MB_OK, this);
    return false;
}

bool TMainForm::HasDesignObjects() const
{
    if (!CurrentSurface)
        return false;
    // Kinds that select all takes count, by their own class (a track list
    // does not count).
    for (const plat::GraphicControl *c : CurrentSurface->controls())
        if (ClassHasKindTrait(*c, ktSelectAll))
            return true;
    return false;
}

void TMainForm::BringGuidesToFront()
{
    const auto bring = [this](const auto &names) {
        for (const char *name : names) {
            for (plat::GraphicControl *c : CurrentSurface->controls()) {
                if (c->name() == QLatin1String(name)) {
                    c->BringToFront();
                    break;
                }
            }
        }
    };
    if (CurrentSurface == ASide)
        bring(kASideGuides);
    else if (CurrentSurface == BSide)
        bring(kBSideGuides);
    else if (CurrentSurface == Jacket)
        bring(kJacketGuides);
    else if (CurrentSurface == MiniCDR)
        bring(kMiniGuides);
}

void TMainForm::ReleaseSelection()
{
    StretchHandle1->Detach();
}

void TMainForm::ClearAllSurfaces()
{
    ReleaseSelection();
    for (TQV_CDRForm *s : {ASide, BSide, Jacket, MiniCDR}) {
        for (int i = s->ControlCount() - 1; i >= 0; --i) {
            plat::GraphicControl *c = s->Controls(i);
            if (!isSurfacePart(c))
                delete c;
        }
    }
}

// A product is described when it is a [SorvaneKindForm] item whose
// [LabelCode] list is all numbers and names group 1, 2 or 3.
bool TMainForm::kindDescribed(const QString &name)
{
    bool listed = false;
    try {
        listed = ReadKindItems(IniFileName).contains(name);
    } catch (const plat::ConvertError &) {
    }
    bool numbers = listed;
    QString rest = DatText(QStringLiteral("LabelCode"), name);
    int group = 0;
    for (int pos = 0; numbers && !rest.isEmpty(); ++pos) {
        const std::optional<double> v = plat::StrToFloat(SplitToken(rest, QStringLiteral(",")));
        numbers = v.has_value();
        if (v && pos == 0)
            group = plat::Round(*v);
    }
    if (numbers && group >= 1 && group <= 3)
        return true;
    plat::MessageBox(QStringLiteral("라벨 제품 \"%1\"의 정보가 Sorvane.Dat에 없어 새 라벨을 만들 수 없습니다.").arg(name),
                     windowTitle(), plat::MB_OK | plat::MB_ICONWARNING, this);
    return false;
}

void TMainForm::selectCurrentKindTab()
{
    const QSignalBlocker quiet(Tab_LabelKind);
    for (int i = 0; i < Tab_LabelKind->count(); ++i) {
        if (!CurrentKindName.isEmpty() && Tab_LabelKind->tabText(i) == CurrentKindName) {
            Tab_LabelKind->setCurrentIndex(i);
            break;
        }
    }
}

void TMainForm::showSurfaceZoom()
{
    const int zoom = CurrentSurface->ZoomPercent();
    ZoomPercentBox->setCurrentText(QStringLiteral("%1 %").arg(zoom));
    if (QWidget *w = CurrentSurface->widget())
        w->raise();
    HRuler1->SetHZoomPercent(uint16_t(zoom));
    VRuler1->SetVZoomPercent(uint16_t(zoom));
}

// Steps shared by both commands once the old design may go: an empty design
// of the product with the zooms of a new design.
void TMainForm::startEmptyDesign(const QString &name)
{
    ReleaseSelection();
    setUpdatesEnabled(false);
    CurrentKindName = name;
    ShowKindStatus(name);
    FontName->setCurrentText(DatText(QStringLiteral("FontName"), QStringLiteral("FontName")));
    FontSize->setCurrentText(DatText(QStringLiteral("FontName"), QStringLiteral("FontSize")));
    ClearAllSurfaces();
    if (ApplyKindGeometry(DatText(QStringLiteral("LabelCode"), name), name)) {
        HideAllSurfaces();
        SetupKindSurface();
    }
    ASide->SetZoomPercent(80);
    BSide->SetZoomPercent(80);
    Jacket->SetZoomPercent(50);
    MiniCDR->SetZoomPercent(100);
    ShowCurrentSurface();
    showSurfaceZoom();
    BringGuidesToFront();
    layoutWork();
    setUpdatesEnabled(true);
    DesignModified = false;
    CurrentFileName.clear();
    ShowDesignTitle();
    StartDesignHistory();
}

bool TMainForm::NewCdDesign(const QString &name)
{
    if (!kindDescribed(name))
        return false;
    CommitInPlaceEdit();
    if (DesignModified && SaveFlowHandler && SaveFlowHandler(this) == SaveAnswer::Cancelled)
        return false;
    startEmptyDesign(name);
    return true;
}

void TMainForm::NewBtnClick()
{
    CommitInPlaceEdit();
    if (DesignModified && SaveFlowHandler && SaveFlowHandler(this) == SaveAnswer::Cancelled)
        return;
    ReleaseSelection();
    TSorvaneKindForm chooser(this);
    if (plat::runModal(chooser) != plat::mrOk)
        return;
    const int index = chooser.LabelListBox->currentRow();
    const QString name = chooser.ChosenKindName();
    if (!chooser.ChosenSampleFile.isEmpty()) {
        // The save question was answered above; a sample that does not open
        // leaves the design as it was.
        const bool wasModified = std::exchange(DesignModified, false);
        if (!OpenDesign(chooser.ChosenSampleFile)) {
            DesignModified = wasModified;
            return;
        }
        BringGuidesToFront();
        return;
    }
    if (!kindDescribed(name))
        return;
    {
        const QSignalBlocker quiet(Tab_LabelKind);
        Tab_LabelKind->setCurrentIndex(index);
    }
    startEmptyDesign(name);
}

void TMainForm::M_NewClick()
{
    NewBtnClick();
}

bool TMainForm::OpenDesign(const QString &path)
{
    return OpenDesignHandler && OpenDesignHandler(this, path);
}

void TMainForm::Timer1Timer()
{
    if (!StartActionPending)
        return;
    Timer1->stop();
    StartActionPending = false;
    // The window fills the screen (also where no window manager maximises).
    if (const QScreen *screen = this->screen()) {
        move(screen->availableGeometry().topLeft());
        resize(screen->availableGeometry().size());
    }
    setWindowState(windowState() | Qt::WindowMaximized);
    // A design named on the command line opens; one that does not open
    // (after its message) leaves the chooser to pick a product.
    if (!CommandLineArguments.isEmpty() && OpenDesign(CommandLineArguments.first())) {
        // The user's own file: saved to it again and named in the caption.
        CurrentFileName = QFileInfo(CommandLineArguments.first()).absoluteFilePath();
        ShowDesignTitle();
        BringGuidesToFront();
        return;
    }
    NewBtnClick();
    if (CurrentKindName.isEmpty())
        Panel1->hide();
}

void TMainForm::Tab_LabelKindChange()
{
    KindTabChanged = true;
}

void TMainForm::Tab_LabelKindMouseUp()
{
    if (KindTabChanged) {
        KindTabChanged = false;
        // The surfaces share one scrolled area.
        m_surfaceArea->horizontalScrollBar()->setValue(0);
        m_surfaceArea->verticalScrollBar()->setValue(0);
        const int index = Tab_LabelKind->currentIndex();
        const QString name = DatText(QStringLiteral("SorvaneKindForm"), QStringLiteral("Item%1").arg(index + 1));
        if (!NewCdDesign(name))
            selectCurrentKindTab();
    }
    KindTabChanged = false;
}

void TMainForm::showSide(TQV_CDRForm *side)
{
    CommitInPlaceEdit();
    CurrentSurface = side;
    // The selection belongs to the side just hidden.
    ReleaseSelection();
    showSurfaceZoom();
    // The side's guides over its objects: a design read while the other side
    // was current may have put a picture over them.
    BringGuidesToFront();
}

void TMainForm::SpeedButton1Click()
{
    showSide(ASide);
}

void TMainForm::SpeedButton2Click()
{
    showSide(BSide);
}

void TMainForm::ShowSideChooser()
{
    const bool side = CurrentSurface && (CurrentSurface == ASide || CurrentSurface == BSide);
    mmPreview->setEnabled(side);
    mmPreview->setChecked(side);
    if (!side) {
        CDRSelectForm->hide();
        return;
    }
    CDRSelectForm->PressSide(CurrentSurface == BSide ? 2 : 1);
    placeSideChooser();
    CDRSelectForm->show();
    CDRSelectForm->raise();
    KeepOnScreen(CDRSelectForm);
    m_chooserAt = CDRSelectForm->pos();
}

void TMainForm::placeSideChooser()
{
    const int top = pnl_work->mapTo(this, QPoint(0, 0)).y() + 3 * (CurrentSurface ? CurrentSurface->Top() : 0);
    CDRSelectForm->move(mapToGlobal(QPoint(width() - CDRSelectForm->width() - 50, top)));
}

void TMainForm::moveEvent(QMoveEvent *e)
{
    QMainWindow::moveEvent(e);
    followSideChooser();
}

void TMainForm::resizeEvent(QResizeEvent *e)
{
    QMainWindow::resizeEvent(e);
    followSideChooser();
}

void TMainForm::followSideChooser()
{
    // Not where the user has put it since.
    if (!CDRSelectForm || !CDRSelectForm->isVisible() || CDRSelectForm->pos() != m_chooserAt)
        return;
    placeSideChooser();
    KeepOnScreen(CDRSelectForm);
    m_chooserAt = CDRSelectForm->pos();
}

void TMainForm::mmPreviewClick()
{
    if (mmPreview->isChecked()) {
        CDRSelectForm->show();
        CDRSelectForm->raise();
        KeepOnScreen(CDRSelectForm);
    } else {
        CDRSelectForm->hide();
    }
}

} // namespace sorvane
