// Feedback around the work space: the popup menus of the selection, the
// cursors of the drawing tools, the pointer position in the status bar, the
// ruler guides and the ruler unit.
#include "designer/MainForm.h"

#include "desktop/ObjectRecord.h"
#include "desktop/ToolCursor.h"
#include "objects/QV_OstrelShape.h"
#include "objects/QV_ShapeTable.h"
#include "platform/CursorFile.h"
#include "platform/Dialogs.h"
#include "platform/FloatText.h"
#include "sheet/Handles1.h"
#include "sheet/MainWindowFrame.h"
#include "sheet/QV_Commlib.h"
#include "sheet/QV_WorkSpace.h"
#include "sheet/Rulers.h"
#include "sheet/WorkLabel.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QStatusBar>
#include <QToolButton>

using namespace plat;

namespace {

// Shows a tool's cursor while the pointer is over its button.
class HoverCursorFilter : public QObject {
public:
    // The filter is parented to the form, which owns and deletes it.
    HoverCursorFilter(TMainForm *form) : QObject(form), m_form(form) {}
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The cursor name comes from the button's "hoverCursor" property, set on the buttons in
        // buildPopupMenus.
        if (event->type() == QEvent::Enter)
            m_form->ShowHoverCursor(watched->property("hoverCursor").toString());
        else if (event->type() == QEvent::Leave)
            m_form->RestoreWorkSpaceCursor();
        // Returning false lets the button still handle Enter and Leave itself.
        return false;
    }

private:
    TMainForm *m_form;
};

} // namespace

// ---- popup menus ----------------------------------------------------------------------

int TMainForm::ObjectKindBit(const GraphicControl *object)
{
    // A null object has no kind and gives 0.
    if (!object)
        return 0;
    // By its class, else by its class's name alone.
    const ObjectKindRow *row = ObjectKindOf(*object, kpVellora);
    // When no row matches the object's class, one matching its class name alone is tried.
    if (!row)
        row = ObjectKindNamed(object->className());
    // A row that does not include kpVellora in its programs gives 0 as if unknown.
    return row && (row->programs & kpVellora) ? row->menuBit : 0;
}

int TMainForm::SelectionKindBits() const
{
    // The bits of all selected objects are ORed, so a text (1) and a barcode (2) together give 3,
    // which ChoosePopupMenuFor treats as no single kind.
    int bits = 0;
    for (const GraphicControl *c : Selection())
        bits |= ObjectKindBit(c);
    return bits;
}

void TMainForm::buildPopupMenus()
{
    // Cut, copy and paste do what the tool buttons of the same name do.
    const auto clipboardItems = [this](QMenu *menu) {
        // Each pair is a menu caption and the object name of the tool button the item presses.
        const char *const names[][2] = {{"잘라내기", "CutBtn"}, {"복사하기", "CopyBtn"}, {"붙여넣기", "PasteBtn"}};
        for (const auto &n : names) {
            QToolButton *button = ToolButton(QLatin1String(n[1]));
            // The button is looked up once here; if it is missing the item does nothing, and a
            // disabled button is not clicked.
            QAction *a = menu->addAction(QString::fromUtf8(n[0]), this, [button] {
                if (button && button->isEnabled())
                    button->click();
            });
            // The object name, such as "CutBtnItem", is how the menu finds its button again when
            // shown.
            a->setObjectName(QLatin1String(n[1]) + QStringLiteral("Item"));
        }
        // Before each showing the item's enabled state copies its button's; chopping the four
        // letters "Item" from "CutBtnItem" gives "CutBtn".
        connect(menu, &QMenu::aboutToShow, this, [this, menu] {
            for (QAction *a : menu->actions())
                if (a->objectName().endsWith(QLatin1String("BtnItem"))) {
                    QToolButton *b = ToolButton(a->objectName().chopped(4));
                    a->setEnabled(b && b->isEnabled());
                }
        });
        menu->addSeparator();
    };
    const auto stackItems = [this](QMenu *menu) {
        menu->addAction(QStringLiteral("개체 맨 앞으로"), this, [this] { bringToFrontBtnClick(); });
        menu->addAction(QStringLiteral("개체 맨 뒤로"), this, [this] { sendToBackBtnClick(); });
        menu->addAction(QStringLiteral("한칸 앞으로"), this, [this] { toBringBtnClick(); });
        menu->addAction(QStringLiteral("한칸 뒤로"), this, [this] { toBackBtnClick(); });
        menu->addSeparator();
    };
    const auto deleteItem = [this](QMenu *menu) {
        menu->addAction(QStringLiteral("지우기"), this, [this] { mnDeleteClick(); });
        menu->addSeparator();
    };
    // The lock and unlock actions are handed back through the references so ChoosePopupMenuFor can
    // enable one or the other for each menu.
    const auto lockItems = [this](QMenu *menu, const QString &lock, const QString &unlock, QAction *&l, QAction *&u) {
        l = menu->addAction(lock, this, [this] { LockSelection(true); });
        u = menu->addAction(unlock, this, [this] { LockSelection(false); });
        menu->addSeparator();
    };
    const auto makeMenu = [this](const char *name) {
        auto *menu = new QMenu(this);
        menu->setObjectName(QLatin1String(name));
        return menu;
    };

    pmTextEdit = makeMenu("pmTextEdit");
    clipboardItems(pmTextEdit);
    stackItems(pmTextEdit);
    deleteItem(pmTextEdit);
    lockItems(pmTextEdit, QStringLiteral("개체잠금"), QStringLiteral("개체해제"), miLock, miUnLock);
    miProperty = pmTextEdit->addAction(QStringLiteral("속성"), this, [this] { miPropertyClick(); });

    pmBarcode = makeMenu("pmBarcode");
    clipboardItems(pmBarcode);
    stackItems(pmBarcode);
    deleteItem(pmBarcode);
    lockItems(pmBarcode, QStringLiteral("개체 잠금"), QStringLiteral("개체 해제"), miBLock, miBUnLock);
    // The barcode's property item acts as a double-click on the selection frame.
    N84 = pmBarcode->addAction(QStringLiteral("속성"), this, [this] { StretchHandle1DblClick(StretchHandle1); });

    pmShape = makeMenu("pmShape");
    clipboardItems(pmShape);
    stackItems(pmShape);
    pmnSolid = pmShape->addAction(QStringLiteral("실      선"), this, [this] { ApplyLineStyle(psSolid, pmnSolid); });
    pmnDot = pmShape->addAction(QStringLiteral("점      선"), this, [this] { ApplyLineStyle(psDot, pmnDot); });
    pmnDash = pmShape->addAction(QStringLiteral("쇄      선"), this, [this] { ApplyLineStyle(psDash, pmnDash); });
    // The line-style items are checkable; ChoosePopupMenuFor clears their checks each time the
    // shape menu is chosen.
    for (QAction *a : {pmnSolid, pmnDot, pmnDash})
        a->setCheckable(true);
    pmShape->addSeparator();
    deleteItem(pmShape);
    lockItems(pmShape, QStringLiteral("개체 잠금"), QStringLiteral("개체 해제"), miSLock, miSUnLock);
    miSProperty = pmShape->addAction(QStringLiteral("속      성"), this, [this] { miSPropertyClick(); });

    pmDBImage = makeMenu("pmDBImage");
    clipboardItems(pmDBImage);
    N105 = pmDBImage->addAction(QStringLiteral("원본 크기로"), this, [this] { OriginalPictureSize(); });
    miResizeToLabelSize =
        pmDBImage->addAction(QStringLiteral("라벨크기에 맞춤"), this, [this] { ResizeToLabelSize(); });
    miAlignToLabelCenter =
        pmDBImage->addAction(QStringLiteral("라벨중심에 맞춤"), this, [this] { AlignToLabelCenter(); });
    pmDBImage->addSeparator();
    stackItems(pmDBImage);
    deleteItem(pmDBImage);
    lockItems(pmDBImage, QStringLiteral("개체 잠금"), QStringLiteral("개체 해제"), miImgLock, miImgUnLock);
    MenuItem15 =
        pmDBImage->addAction(QStringLiteral("속      성"), this, [this] { StretchHandle1DblClick(StretchHandle1); });

    pmShapeTable = makeMenu("pmShapeTable");
    clipboardItems(pmShapeTable);
    stackItems(pmShapeTable);
    deleteItem(pmShapeTable);
    lockItems(pmShapeTable, QStringLiteral("개체 잠금"), QStringLiteral("개체 해제"), miSTLock, miSTUnLock);
    // The table's property item does nothing when no cell-mode handler is set.
    miSTProperty = pmShapeTable->addAction(QStringLiteral("속      성"), this, [this] {
        if (TableCellModeHandler)
            TableCellModeHandler(this);
    });

    pmDefault = makeMenu("pmDefault");
    clipboardItems(pmDefault);
    stackItems(pmDefault);
    deleteItem(pmDefault);
    lockItems(pmDefault, QStringLiteral("개체잠금"), QStringLiteral("개체해제"), miDLock, miDUnLock);

    // Kept by the form, never chosen.
    pmGradient = makeMenu("pmGradient");
    N75 = pmGradient->addAction(QStringLiteral("속성"), this, [this] { StretchHandle1DblClick(StretchHandle1); });

    // The ruler unit.
    pmRulerType = makeMenu("pmRulerType");
    // pmMMClick compares the item's text, "mm" or "Inch", with the unit button's text to decide
    // whether to switch.
    pmMM = pmRulerType->addAction(QStringLiteral("mm"), this, [this] { pmMMClick(pmMM); });
    pmInch = pmRulerType->addAction(QStringLiteral("Inch"), this, [this] { pmMMClick(pmInch); });
    pmMM->setCheckable(true);
    pmInch->setCheckable(true);
    pmMM->setChecked(true);
    N19->addSeparator();
    // When the unit is already inches, the click would have unchecked this checkable item, so it
    // is checked again instead of toggling.
    mnInch = N19->addAction(QStringLiteral("인치"), this, [this] {
        if (pnl_rulertype->text() != QLatin1String("Inch"))
            ToggleRulerUnit();
        else
            mnInch->setChecked(true);
    });
    // The same rule for millimetres: the current unit keeps its check.
    mnMilimeter = N19->addAction(QStringLiteral("미리"), this, [this] {
        if (pnl_rulertype->text() != QLatin1String("mm"))
            ToggleRulerUnit();
        else
            mnMilimeter->setChecked(true);
    });
    mnInch->setCheckable(true);
    mnMilimeter->setCheckable(true);
    mnMilimeter->setChecked(true);
    // Pressing the unit button opens the unit menu at the pointer.
    connect(pnl_rulertype, &QToolButton::pressed, this, [this] {
        PopUpMenu(pmRulerType, QCursor::pos(), PopupHandler);
    });
    pnl_rulertype->setCursor(Qt::PointingHandCursor);

    // Guide marks in the rulers.
    const RulerMarks marks = CreateRulerMarks({pnl_hruler, pnl_vruler, HRuler1, VRuler1}, QColor(Qt::black));
    ShapeHline = marks.h;
    ShapeVline = marks.v;

    // The frame's mouse presses are routed to StretchHandle1MouseDown, which opens the popup menus
    // on a right click.
    StretchHandle1->OnMouseDown = [this](GraphicControl *s, TMouseButton b, TShiftState sh, int x, int y) {
        StretchHandle1MouseDown(s, b, sh, x, y);
    };

    // Tool buttons: a hover cursor while the pointer is over them.
    const char *const hover[][2] = {
        {"TextBtn", "Text"},         {"ImgBtn", "Image"},          {"grdtBtn", "Gradient"},
        {"SerialNoBtn", "Serial"},   {"BarcodeBtn", "Barcode"},    {"Barcode2DBtn", "2DBarcode"},
        {"ZipBtn", "ZipBarcode"},    {"ZipcodeBtn", "Zipcode"},    {"LineBtn", "Shape"},
        {"RectBtn", "Shape"},        {"EllipseBtn", "Shape"},      {"DLineBtn", "Shape"},
        {"VLineBtn", "Shape"},       {"RoundRectBtn", "Shape"},    {"ShapeTableBtn", "Table"},
        {"WordArtBtn", "WordArt"},
    };
    // Hints show even while another window has the focus.
    setAttribute(Qt::WA_AlwaysShowToolTips);
    // Every child widget of the three tool bars gets the attribute too, not only the form.
    for (QWidget *bar : {pnl_TopTools, pnl_StyleTools, pnl_LeftTools})
        for (QWidget *w : bar->findChildren<QWidget *>())
            w->setAttribute(Qt::WA_AlwaysShowToolTips);
    auto *filter = new HoverCursorFilter(this);
    // A name with no matching button is skipped and gets no hover cursor.
    for (const auto &h : hover)
        if (QToolButton *b = ToolButton(QLatin1String(h[0]))) {
            b->setProperty("hoverCursor", QLatin1String(h[1]));
            b->installEventFilter(filter);
        }
}

void TMainForm::ChoosePopupMenu()
{
    // An empty selection passes -1, which no case matches, so the default menu is chosen.
    QMenu *menu = ChoosePopupMenuFor(Selection().isEmpty() ? -1 : SelectionKindBits());
    // The chosen menu is recorded in PopupMenu before it is shown.
    PopupMenu = menu;
    PopUpMenu(menu, QCursor::pos(), PopupHandler);
}

QMenu *TMainForm::ChoosePopupMenuFor(int kindBits)
{
    QMenu *menu = pmDefault;
    QAction *lock = miDLock, *unlock = miDUnLock;
    // Only a selection of one kind picks a special menu; 0, -1 and mixed bits such as 2|4 = 6 keep
    // pmDefault.
    switch (kindBits) {
    case 1:
        menu = pmTextEdit, lock = miLock, unlock = miUnLock;
        break;
    case 2:
    case 4:
    case 8:
    case 32:
    case 64:
    case 256:
    case 1024:
        menu = pmBarcode, lock = miBLock, unlock = miBUnLock;
        break;
    case 128:
        // The shape's line-style checks are cleared each time; nothing here checks the current
        // style.
        for (QAction *a : {pmnSolid, pmnDot, pmnDash})
            a->setChecked(false);
        menu = pmShape, lock = miSLock, unlock = miSUnLock;
        break;
    case 512:
        menu = pmDBImage, lock = miImgLock, unlock = miImgUnLock;
        break;
    case 2048:
        menu = pmShapeTable, lock = miSTLock, unlock = miSTUnLock;
        break;
    default:
        break;
    }
    bool locked = false;
    // The selection counts as locked when any object has help context 1, which disables lock and
    // enables unlock; with nothing selected, lock stays enabled.
    for (const GraphicControl *c : Selection())
        locked = locked || c->HelpContext() == 1;
    lock->setEnabled(!locked);
    unlock->setEnabled(locked);
    return menu;
}

void TMainForm::StretchHandle1MouseDown(GraphicControl *sender, TMouseButton button, TShiftState shift, int x, int y)
{
    Q_UNUSED(sender);
    Q_UNUSED(shift);
    Q_UNUSED(x);
    Q_UNUSED(y);
    // A press on the frame of a table shows its panel again.
    if (Pnl_WeldDivide && Pnl_WeldDivide->isHidden() && dynamic_cast<TQV_ShapeTable *>(FirstSelected()))
        ShowTablePanel();
    // Only the right button opens a popup menu; other buttons do nothing further here.
    if (button == mbRight)
        ChoosePopupMenu();
}

void TMainForm::miSPropertyClick()
{
    // The property item edits the first selected object only when it is a TQV_OstrelShape.
    if (!dynamic_cast<TQV_OstrelShape *>(FirstSelected()))
        return;
    EditShapeObject(FirstSelected());
}

// ---- cursors ---------------------------------------------------------------------------

void TMainForm::SetToolCursor(const QString &name)
{
    // The active tool overrides the requested name, so gradient, shape and tool code 33 always
    // show their own cursor.
    QString n = name;
    if (ToolCode == tcGradient)
        n = QStringLiteral("Gradient");
    else if (ToolCode == tcOstrelShape)
        n = QStringLiteral("Shape");
    else if (ToolCode == 33)
        n = QStringLiteral("Table");
    // The cursor file is loaded into the custom cursor slot, which both the content and its widget
    // then show.
    LoadToolCursor(n, m_customCursor);
    CustomCursorName = n;
    WorkSpace->Content()->SetCursor(crToolSlot);
    if (QWidget *w = WorkSpace->Content()->widget())
        w->setCursor(cursorFor(crToolSlot));
}

void TMainForm::RestoreWorkSpaceCursor()
{
    // While a tool is active, leaving a button brings back that tool's cursor instead of the plain
    // one.
    if (ToolCode != 0) {
        SetToolCursor(QStringLiteral("default"));
        return;
    }
    WorkSpace->Content()->SetCursor(crDefault);
    if (QWidget *w = WorkSpace->Content()->widget())
        w->unsetCursor();
    // Every override pushed by ShowHoverCursor is popped, however many there are.
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    CustomCursorName.clear();
}

void TMainForm::ShowHoverCursor(const QString &name)
{
    LoadToolCursor(name, m_customCursor);
    CustomCursorName = name;
    // The override stack is emptied first, so only one hover cursor is ever pushed and a single
    // Leave clears it.
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    QApplication::setOverrideCursor(cursorFor(crToolSlot));
}

// ---- pointer feedback -------------------------------------------------------------------

void TMainForm::ShowPointerPosition(int x, int y)
{
    // Resolution comes from the form's screen, else the primary screen, else 96 dots per inch.
    const QScreen *s = screen() ? screen() : QGuiApplication::primaryScreen();
    const double ppi = s ? s->logicalDotsPerInchX() : 96.0;
    // Positions are in inches unless the work space measures in millimetres; at 96 dpi, x = 96
    // gives 1 inch or 25.4 mm.
    double fx = x / ppi, fy = y / ppi;
    if (WorkSpace->MeasureUnit() == Rulers::muMilimeter) {
        fx = x * 25.4 / ppi;
        fy = y * 25.4 / ppi;
    }
    // Three significant digits: 25.4 shows as "25.4", 127.0 as "127" and 1234 as "1.23e+03".
    const auto general = [](double v) { return QString::number(v, 'g', 3); };
    m_status2->setText(QStringLiteral(" X : ") + general(fx) + QStringLiteral("  Y : ") + general(fy));
}

void TMainForm::TrackRulerGuides()
{
    // Both ruler guide marks follow the pointer's global position.
    FollowPointer({ShapeHline, ShapeVline}, QCursor::pos());
}

// ---- ruler unit ---------------------------------------------------------------------------

void TMainForm::ToggleRulerUnit()
{
    // The horizontal ruler's unit decides the direction, and both rulers, all four menu checks and
    // the button text are set to match, since the menus read the button text as the current unit.
    const bool toInch = HRuler1->MeasureUnit() == Rulers::muMilimeter;
    HRuler1->SetMeasureUnit(toInch ? Rulers::muInch : Rulers::muMilimeter);
    VRuler1->SetMeasureUnit(toInch ? Rulers::muInch : Rulers::muMilimeter);
    mnInch->setChecked(toInch);
    pmInch->setChecked(toInch);
    mnMilimeter->setChecked(!toInch);
    pmMM->setChecked(!toInch);
    pnl_rulertype->setText(toInch ? QStringLiteral("Inch") : QStringLiteral("mm"));
    HRuler1->Invalidate();
    VRuler1->Invalidate();
}

void TMainForm::pmMMClick(QAction *item)
{
    // An item naming the current unit is just checked again, since the click unchecked it.
    if (item->text() != pnl_rulertype->text())
        ToggleRulerUnit();
    else
        item->setChecked(true);
}

void TMainForm::ResetToolButtonStates()
{
    // The buttons of all three tool bars are reset.
    for (QWidget *panel : {pnl_TopTools, pnl_StyleTools, pnl_LeftTools})
        ResetToolButtons(panel);
}
