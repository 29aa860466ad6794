// Zoom of the current surface, turning, mirroring and stacking the
// selection, the font boxes and the shape box of the style bar, and the
// ruler unit; with the bar buttons and menu items that reach them.
#include "cdlabel/MainForm.h"

#include "cdlabel/CdCommon.h"
#include "desktop/EnterKeyFilter.h"
#include "desktop/ObjectCommands.h"
#include "objects/QV_DBImage.h"
#include "objects/QV_MPListBox.h"
#include "objects/QV_OstrelLabel.h"
#include "objects/QV_OstrelShape.h"
#include "objects/QV_WordArt.h"
#include "platform/Convert.h"
#include "platform/Dialogs.h"
#include "platform/Fonts.h"
#include "platform/Numbers.h"
#include "sheet/FormControls.h"
#include "sheet/Handles1.h"
#include "sheet/Rulers.h"
#include "sheet/SheetObject.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>

using namespace plat;

namespace sorvane {

namespace {

// Calls enter and leave as the box gains and loses the input focus; a drop
// down list that opens keeps it.
class FocusWatcher : public QObject {
public:
    // Parented to the watched box, so Qt deletes the watcher together with it. enter and leave are
    // stored here and later called with no arguments.
    FocusWatcher(QObject *parent, std::function<void()> enter, std::function<void()> leave)
        : QObject(parent), m_enter(std::move(enter)), m_leave(std::move(leave))
    {
    }

protected:
    // Sees every event of the box it is installed on, but only observes. It returns the base
    // class's answer, which is false for QObject, so no event is ever eaten.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
            // Focus that moves to a popup arrives with Qt::PopupFocusReason. Skipping it keeps
            // FontNameFocused or FontSizeFocused set while the user picks from the open list, so
            // FontNameChange and FontSizeChange still act on that choice.
            if (static_cast<QFocusEvent *>(event)->reason() != Qt::PopupFocusReason)
                (event->type() == QEvent::FocusIn ? m_enter : m_leave)();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // Called on focus in and focus out respectively; both are set once in the constructor.
    std::function<void()> m_enter, m_leave;
};

// A positive whole number, or nullopt.
std::optional<int> positiveNumber(const QString &text)
{
    // StrToInt throws ConvertError for text that is not a whole number, and the catch turns that
    // into nullopt, as it does for zero and negatives. For example " 12 " gives 12, while "0",
    // "-3" and "abc" give nullopt.
    try {
        const int n = StrToInt(text.trimmed());
        if (n > 0)
            return n;
    } catch (const ConvertError &) {
    }
    return std::nullopt;
}

} // namespace

// Wires the style bar boxes, the bar buttons and the View, Format and popup menus to their
// handlers. Each call adds the menu items and connections again, so it runs once per form.
void TMainForm::buildCommandControls()
{
    MakeTypedNumberBox(ZoomPercentBox);
    // Typed zooms are not added to the list, so the zoom in and zoom out buttons step only through
    // the fixed items.
    ZoomPercentBox->setInsertPolicy(QComboBox::NoInsert);
    // A list choice applies at once, typed text on Enter.
    RunOnChoiceOrEnter(ZoomPercentBox, [this] { ZoomPercentBoxChange(); });

    // Each family once, without Qt's foundry: the name a design stores.
    FontName->addItems(plat::familiesWithoutFoundry());
    // Typed names are not added either, so the list holds only the families given by
    // familiesWithoutFoundry.
    FontName->setInsertPolicy(QComboBox::NoInsert);
    MakeTypedNumberBox(FontSize);
    FontSize->setInsertPolicy(QComboBox::NoInsert);
    // Focus in and out set the flags that FontNameChange and FontSizeChange check first. A change
    // that arrives while its box lacks the focus does nothing.
    FontName->installEventFilter(new FocusWatcher(FontName, [this] { FontNameEnter(); }, [this] { FontNameExit(); }));
    FontSize->installEventFilter(new FocusWatcher(FontSize, [this] { FontSizeEnter(); }, [this] { FontSizeExit(); }));
    // activated fires only on a user choice, not on setCurrentText from code (as in
    // CreateCurvedText), so showing an object's font never rewrites the selection.
    connect(FontName, qOverload<int>(&QComboBox::activated), this, [this](int) { FontNameChange(); });
    // A size chosen applies at once, a typed one once on Enter.
    RunOnChoiceOrEnter(FontSize, [this] { FontSizeChange(); });
    // Same rule as for the font name: only a choice made by the user reaches ShapeComboBoxChange.
    connect(ShapeComboBox, qOverload<int>(&QComboBox::activated), this, [this](int) { ShapeComboBoxChange(); });

    // Looks up a bar button by object name; a name with no such button is skipped without notice.
    // A button that is found is enabled, and its click calls the member slot through the member
    // pointer.
    const auto bind = [this](const char *name, void (TMainForm::*slot)()) {
        if (QToolButton *b = ToolButton(QLatin1String(name))) {
            b->setEnabled(true);
            connect(b, &QToolButton::clicked, this, [this, slot] { (this->*slot)(); });
        }
    };
    bind("ZoominBtn", &TMainForm::ZoominBtnClick);
    bind("ZoomOutBtn", &TMainForm::ZoomOutBtnClick);
    bind("L_RotateBtn", &TMainForm::L_RotateBtnClick);
    bind("R_RotateBtn", &TMainForm::R_RotateBtnClick);
    bind("LR_FlipBtn", &TMainForm::LR_FlipBtnClick);
    bind("UD_FlipBtn", &TMainForm::UD_FlipBtnClick);
    bind("bringToFrontBtn", &TMainForm::bringToFrontBtnClick);
    bind("sendToBackBtn", &TMainForm::sendToBackBtnClick);
    bind("toBringBtn", &TMainForm::toBringBtnClick);
    bind("toBackBtn", &TMainForm::toBackBtnClick);
    bind("BoldBtn", &TMainForm::BoldBtnClick);
    bind("ItalicBtn", &TMainForm::ItalicBtnClick);
    bind("UnderlineBtn", &TMainForm::UnderlineBtnClick);
    bind("FontColorBtn", &TMainForm::FontColorBtnClick);
    bind("l_alignBtn", &TMainForm::l_alignBtnClick);
    bind("C_alignBtn", &TMainForm::C_alignBtnClick);
    bind("R_alignBtn", &TMainForm::R_alignBtnClick);
    // Panel5 toggles the ruler unit between millimetres and inches each time it is clicked.
    connect(Panel5, &QToolButton::clicked, this, [this] { Panel5Click(); });

    // The rulers start in millimetres, as the corner says.
    HRuler1->SetMeasureUnit(Rulers::muMilimeter);
    VRuler1->SetMeasureUnit(Rulers::muMilimeter);

    // View menu: zooms and the ruler unit.
    ViewMenu->addSeparator();
    // Each entry pairs a percent with its caption. The 100 entry has a text caption in place of
    // "100 %" but runs mn100Click(100) like the others.
    const std::pair<int, const char *> zooms[] = {{40, "40 %"},   {60, "60 %"},   {80, "80 %"},
                                                  {100, "원본크기로"}, {140, "140 %"}, {180, "180 %"},
                                                  {200, "200 %"}, {250, "250 %"}, {300, "300 %"}};
    for (const auto &zoom : zooms) {
        const int tag = zoom.first;
        // tag is captured by value, so each item calls mn100Click with its own percent; setData
        // keeps the percent on the action as well.
        QAction *a = ViewMenu->addAction(QString::fromUtf8(zoom.second), this, [this, tag] { mn100Click(tag); });
        a->setData(tag);
    }
    ViewMenu->addSeparator();
    mnMilimeter = ViewMenu->addAction(QStringLiteral("미리"), this, [this] { mnMilimeterClick(); });
    mnMilimeter->setObjectName(QStringLiteral("mnMilimeter"));
    mnInch = ViewMenu->addAction(QStringLiteral("인치"), this, [this] { mnInchClick(); });
    mnInch->setObjectName(QStringLiteral("mnInch"));
    // Both unit items are checkable and start with millimetres checked, matching the rulers set
    // above. Panel5Click keeps them in step from then on.
    mnMilimeter->setCheckable(true);
    mnInch->setCheckable(true);
    mnMilimeter->setChecked(true);

    // Format menu.
    FormatMenu = menuBar()->findChild<QMenu *>(QStringLiteral("FormatMenu"));
    // Adds to menu an action with a UTF-8 caption that calls the member slot on the form.
    const auto item = [this](QMenu *menu, const char *caption, void (TMainForm::*slot)()) {
        return menu->addAction(QString::fromUtf8(caption), this, [this, slot] { (this->*slot)(); });
    };
    QMenu *align = FormatMenu->addMenu(QStringLiteral("문자 정렬"));
    item(align, "왼쪽 정렬", &TMainForm::M_LeftAlignClick);
    // The second item runs M_RightAlignClick, which calls C_alignBtnClick. The third runs
    // M_CenterAlignClick, which calls R_alignBtnClick, so the items act left, centre, right in
    // menu order.
    item(align, "가운데 정렬", &TMainForm::M_RightAlignClick);
    item(align, "오른쪽 정렬", &TMainForm::M_CenterAlignClick);
    QMenu *turn = FormatMenu->addMenu(QStringLiteral("회전/뒤집기"));
    item(turn, "좌로 90˚", &TMainForm::M_LeftClick);
    item(turn, "우로 90˚", &TMainForm::M_RightClick);
    item(turn, "상하바꾸기", &TMainForm::M_UpDownClick);
    item(turn, "좌우바꾸기", &TMainForm::M_LeftRightClick);
    QMenu *order = FormatMenu->addMenu(QStringLiteral("개체 순서"));
    // N29 and N30 send the selection to the front and back. The third item is N32 (one step
    // forward) and the fourth N31 (one step back).
    item(order, "개체맨앞으로", &TMainForm::N29Click);
    item(order, "개체맨뒤로", &TMainForm::N30Click);
    item(order, "한칸앞으로", &TMainForm::N32Click);
    item(order, "한칸뒤로", &TMainForm::N31Click);

    // Items for the objects' right-click menus.
    const std::pair<const char *, void (TMainForm::*)()> popupItems[] = {
        {"개체 맨 앞으로", &TMainForm::bringToFrontBtnClick},
        {"개체 맨 뒤로", &TMainForm::sendToBackBtnClick},
        {"한칸 앞으로", &TMainForm::toBringBtnClick},
        {"한칸 뒤로", &TMainForm::toBackBtnClick}};
    // slot = slot copies the structured binding into the lambda, as lambdas before C++20 cannot
    // capture a structured binding directly.
    for (const auto &[caption, slot] : popupItems) {
        auto *a = new QAction(QString::fromUtf8(caption), this);
        connect(a, &QAction::triggered, this, [this, slot = slot] { (this->*slot)(); });
        // The actions are parented to the form and only collected here in OrderPopupItems for the
        // objects' right-click menus.
        OrderPopupItems << a;
    }
}

// ---- zoom ---------------------------------------------------------------------------------

void TMainForm::ZoomPercentBoxChange()
{
    if (!CurrentSurface)
        return;
    // The text is checked before anything changes.
    const int zoom = ZoomBoxPercent();
    // ZoomBoxPercent gives 0 for text it cannot read, such as "abc %". In that case nothing is
    // released or scrolled.
    if (zoom <= 0) {
        ShowMessage(QStringLiteral("화면 배율이 올바른 숫자가 아닙니다: ") + ZoomPercentBox->currentText());
        // The box shows the zoom that stays.
        ZoomPercentBox->setCurrentText(QStringLiteral("%1 %").arg(CurrentSurface->ZoomPercent()));
        return;
    }
    // Before SetSurfaceZoom, the selection is released and both scroll bars are set to 0, so the
    // view starts again at the surface's top-left corner at the new zoom.
    ReleaseSelection();
    m_surfaceArea->horizontalScrollBar()->setValue(0);
    m_surfaceArea->verticalScrollBar()->setValue(0);
    SetSurfaceZoom(zoom);
    // The keys (undo, redo, arrows) go to the design again, not to the box.
    pnl_work->setFocus();
}

// The blocker keeps setCurrentIndex from emitting the box's signals. The change is then applied
// once, by the direct call below, rather than a second time through a connected signal.
void TMainForm::selectZoomItem(int index)
{
    const QSignalBlocker block(ZoomPercentBox);
    ZoomPercentBox->setCurrentIndex(index);
    ZoomPercentBoxChange();
}

void TMainForm::ZoominBtnClick()
{
    // findText gives -1 when the shown text is not a list item, such as a typed zoom; zoom in then
    // picks item 0. At the last item nothing happens.
    const int at = ZoomPercentBox->findText(ZoomPercentBox->currentText(), Qt::MatchExactly);
    if (at + 1 < ZoomPercentBox->count())
        selectZoomItem(at + 1);
}

void TMainForm::ZoomOutBtnClick()
{
    // At the first item, or for a typed zoom not in the list (at is -1), zoom out does nothing.
    const int at = ZoomPercentBox->findText(ZoomPercentBox->currentText(), Qt::MatchExactly);
    if (at > 0)
        selectZoomItem(at - 1);
}

// The tag becomes text such as "140 %", which ZoomPercentBoxChange reads back through
// ZoomBoxPercent.
void TMainForm::mn100Click(int tag)
{
    ZoomPercentBox->setCurrentText(QStringLiteral("%1 %").arg(tag));
    ZoomPercentBoxChange();
}

// ---- turning and mirroring ------------------------------------------------------------------

namespace {
// Sorvane's quarter turn: one-line labels and tables stay, both directions
// move a line's start side alike, a text box renders its picture again.
constexpr QuarterTurnRules kTurnRules{.renderTextBox = true};
} // namespace

// Turns only FirstSelected. An object with no sheet object, or one whose TurnQuarter answers
// NotTurned, is left as it is, and no undo step is recorded.
void TMainForm::rotateFirstSelected(bool toLeft)
{
    GraphicControl *o = FirstSelected();
    if (!o)
        return;
    // The frame is taken before the turn, because the picture branch derives the new frame from
    // the old one.
    const QRect bounds(o->Left(), o->Top(), o->Width(), o->Height());
    ISheetObject *object = SheetObjectOf(o);
    const QuarterTurnResult result = object ? object->TurnQuarter(toLeft, kTurnRules) : QuarterTurnResult::NotTurned;
    if (result == QuarterTurnResult::NotTurned)
        return;
    // AskWindow hands the turn to RotatePicture, with the direction inverted (!toLeft). Only when
    // that succeeds does the frame become QuarterTurnedPictureBounds of the old bounds.
    if (result == QuarterTurnResult::AskWindow) {
        // A picture that cannot be turned keeps its bounds too.
        if (!RotatePicture(poTurn, dynamic_cast<TQV_DBImage *>(o), !toLeft))
            return;
        const QRect r = QuarterTurnedPictureBounds(bounds);
        o->SetBounds(r.left(), r.top(), r.width(), r.height());
    }
    // After any turn the object repaints, the selection is dropped, the grips are attached to this
    // object alone, and one modify step is recorded.
    o->Invalidate();
    ReleaseSelection();
    StretchHandle1->Attach(o);
    RecordCdEdit(Options.UndoModifyFlag);
}

void TMainForm::L_RotateBtnClick()
{
    rotateFirstSelected(true);
}

void TMainForm::R_RotateBtnClick()
{
    rotateFirstSelected(false);
}

// Only a picture mirrors; any other first selection does nothing. leftRight passes straight to
// RotatePicture, and an undo step is recorded only when it reports success.
void TMainForm::flipFirstSelected(bool leftRight)
{
    if (auto *picture = dynamic_cast<TQV_DBImage *>(FirstSelected()))
        if (RotatePicture(poMirror, picture, leftRight))
            RecordCdEdit(Options.UndoModifyFlag);
}

void TMainForm::LR_FlipBtnClick()
{
    flipFirstSelected(true);
}

void TMainForm::UD_FlipBtnClick()
{
    flipFirstSelected(false);
}

// ---- stacking order ---------------------------------------------------------------------------

void TMainForm::bringToFrontBtnClick()
{
    // true moves the selection to the front and false to the back; MoveSelectionOneStep below does
    // the same by one place.
    MoveSelectionToEnd(true);
}

void TMainForm::sendToBackBtnClick()
{
    MoveSelectionToEnd(false);
}

void TMainForm::toBringBtnClick()
{
    MoveSelectionOneStep(true);
}

void TMainForm::toBackBtnClick()
{
    MoveSelectionOneStep(false);
}

// ---- font boxes -----------------------------------------------------------------------------

void TMainForm::FontNameEnter()
{
    FontNameFocused = true;
}

void TMainForm::FontNameExit()
{
    FontNameFocused = false;
}

void TMainForm::FontSizeEnter()
{
    FontSizeFocused = true;
    // Entering the size box also sets CurrentTool to 0, so a drawing tool chosen before is no
    // longer armed while the user types a size.
    CurrentTool = 0;
}

void TMainForm::FontSizeExit()
{
    FontSizeFocused = false;
}

void TMainForm::FontNameChange()
{
    // Acts only while the name box holds the focus, the selection is not empty and an item is
    // chosen. The name comes from the chosen list item, not from typed text.
    const QList<GraphicControl *> selection = Selection();
    if (!FontNameFocused || selection.isEmpty() || FontName->currentIndex() < 0)
        return;
    const QString name = FontName->itemText(FontName->currentIndex());
    bool changed = false;
    for (GraphicControl *c : selection) {
        ISheetObject *o = SheetObjectOf(c);
        // Objects with no sheet object, or whose SetFontName under kCdFontRules returns false, are
        // skipped. One undo step covers all changed objects, and none is recorded if nothing
        // changed.
        if (!o || !o->SetFontName(name, kCdFontRules))
            continue;
        RefreshObjectLook(c);
        changed = true;
    }
    if (changed)
        RecordCdEdit(Options.UndoModifyFlag);
}

void TMainForm::FontSizeChange()
{
    if (!FontSizeFocused)
        return;
    // The text is checked before any object changes.
    const std::optional<int> size = positiveNumber(FontSize->currentText());
    // A bad size changes no object and records no step; the box keeps the text that was typed.
    if (!size) {
        ShowMessage(QStringLiteral("글자 크기는 숫자로 입력하십시오."));
        return;
    }
    const int n = *size;
    // n is the size stored and shown the size on screen at the current zoom. Size 10 at zoom 150
    // gives Round(15.0) = 15; with no surface the zoom counts as 100.
    const int zoom = CurrentSurface ? CurrentSurface->ZoomPercent() : 100;
    const int shown = Round(n * zoom / 100.0);
    bool changed = false;
    for (GraphicControl *c : Selection()) {
        ISheetObject *o = SheetObjectOf(c);
        if (!o || !o->SetFontSize(n, shown, kCdFontRules))
            continue;
        RefreshObjectLook(c);
        changed = true;
    }
    if (changed)
        RecordCdEdit(Options.UndoModifyFlag);
}

// ---- shape box ---------------------------------------------------------------------------------

void TMainForm::ShapeComboBoxChange()
{
    // An in-place text edit that is still open is committed before the shape changes.
    if (TextEditActive)
        CommitInPlaceEdit();
    ShapeComboBox->setEditable(false);
    // Only a shape that is first in the selection takes the kind named by the box's text. An undo
    // step is recorded only when ApplyShapeKindText reports a change.
    if (auto *shape = dynamic_cast<TQV_OstrelShape *>(FirstSelected()))
        if (ApplyShapeKindText(*shape, ShapeComboBox->currentText()))
            RecordCdEdit(Options.UndoModifyFlag);
}

// ---- ruler unit -----------------------------------------------------------------------------------

void TMainForm::Panel5Click()
{
    // The unit flips on the horizontal ruler's state: millimetres go to inches, anything else back
    // to millimetres. Both rulers, both menu checks and Panel5's caption are set together here.
    const bool toInch = HRuler1->MeasureUnit() == Rulers::muMilimeter;
    HRuler1->SetMeasureUnit(toInch ? Rulers::muInch : Rulers::muMilimeter);
    VRuler1->SetMeasureUnit(toInch ? Rulers::muInch : Rulers::muMilimeter);
    mnInch->setChecked(toInch);
    mnMilimeter->setChecked(!toInch);
    // mnMilimeterClick and mnInchClick compare against this caption, so its texts must stay
    // exactly "mm" and "Inch".
    Panel5->setText(toInch ? QStringLiteral("Inch") : QStringLiteral("mm"));
    HRuler1->Invalidate();
    VRuler1->Invalidate();
}

// A checkable item toggles on each click. Choosing the unit already shown would uncheck it, so the
// item is checked again instead of switching to the other unit.
void TMainForm::mnMilimeterClick()
{
    // The item checks itself when clicked: Panel5 tells the unit shown.
    if (Panel5->text() != QLatin1String("mm"))
        Panel5Click();
    else
        mnMilimeter->setChecked(true);
}

// Works like mnMilimeterClick, for inches.
void TMainForm::mnInchClick()
{
    if (Panel5->text() != QLatin1String("Inch"))
        Panel5Click();
    else
        mnInch->setChecked(true);
}

// ---- Format menu ----------------------------------------------------------------------------------

void TMainForm::M_LeftAlignClick()
{
    // The Format menu items only forward to the bar handlers, so both paths share the same checks
    // and undo steps.
    l_alignBtnClick();
}

void TMainForm::M_RightAlignClick()
{
    C_alignBtnClick();
}

void TMainForm::M_CenterAlignClick()
{
    R_alignBtnClick();
}

void TMainForm::M_LeftClick()
{
    L_RotateBtnClick();
}

void TMainForm::M_RightClick()
{
    R_RotateBtnClick();
}

void TMainForm::M_UpDownClick()
{
    UD_FlipBtnClick();
}

void TMainForm::M_LeftRightClick()
{
    LR_FlipBtnClick();
}

void TMainForm::N29Click()
{
    bringToFrontBtnClick();
}

void TMainForm::N30Click()
{
    sendToBackBtnClick();
}

void TMainForm::N31Click()
{
    toBackBtnClick();
}

void TMainForm::N32Click()
{
    toBringBtnClick();
}

} // namespace sorvane
