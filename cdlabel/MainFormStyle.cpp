// Line and fill colours, line width and style, lining up several objects,
// the options dialog, the font dialog, the line gap, the character table,
// track lists from the play-list dialog, the View menu's toggles and the
// region zoom; with the menu items and buttons that reach them.
#include "cdlabel/MainForm.h"

#include "cdlabel/CdCommon.h"
#include "desktop/LineMenus.h"
#include "desktop/ObjectCommands.h"
#include "desktop/Property_frm.h"
#include "desktop/TipForm.h"
#include "objects/QV_GuideLabel.h"
#include "objects/QV_MPListBox.h"
#include "objects/QV_OstrelLabel.h"
#include "objects/QV_TextEdit.h"
#include "objects/QV_WordArt.h"
#include "objects/SpecialChar_Frm.h"
#include "platform/Convert.h"
#include "platform/Dialogs.h"
#include "platform/FontDialog.h"
#include "platform/Numbers.h"
#include "sheet/FormControls.h"
#include "sheet/Handles1.h"
#include "sheet/MainWindowFrame.h"
#include "sheet/ObjectStyle.h"

#include <QAction>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>

using namespace plat;

namespace sorvane {

namespace {

// Hands the key presses and releases of the line-gap box (and of its line
// edit) to the main window.
class LineGapKeys : public QObject {
public:
    // down receives every key code pressed; up is called once a key is really released.
    LineGapKeys(QObject *parent, std::function<void(int)> down, std::function<void()> up)
        : QObject(parent), m_down(std::move(down)), m_up(std::move(up))
    {
    }

protected:
    // Auto-repeated presses still reach down, but auto-repeat releases are dropped. The base class
    // returns false, so the box still handles every key itself.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress)
            m_down(static_cast<QKeyEvent *>(event)->key());
        else if (event->type() == QEvent::KeyRelease && !static_cast<QKeyEvent *>(event)->isAutoRepeat())
            m_up();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void(int)> m_down;
    std::function<void()> m_up;
};

// Calls run on a left press on the watched widget itself.
class ClickWatcher : public QObject {
public:
    ClickWatcher(QObject *parent, std::function<void()> run) : QObject(parent), m_run(std::move(run)) {}

protected:
    // Only left-button presses run the callback, and the event is not consumed.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonPress &&
            static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
            m_run();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_run;
};

// Returns null when no menu has that object name, so callers must check.
QMenu *namedMenu(QWidget *window, const char *name)
{
    return window->findChild<QMenu *>(QLatin1String(name));
}

} // namespace

// Binds the style tool buttons, builds the line width and style menus, and adds items to the File,
// Format, Insert and View menus. FileMenu, FormatMenu, ViewMenu, LineGapBtn and pnl_Icon3 must
// exist first. mnSetPrinter is read as it stands, so it must already be created if it is to group
// with print.
void TMainForm::wireStyleCommands()
{
    const auto bind = [this](const char *name, std::function<void()> run) { BindToolButton(name, std::move(run)); };
    bind("LineColorBtn", [this] { LineColorBtnClick(); });
    bind("FillColorBtn", [this] { FillColorBtnClick(); });
    bind("LineThickBtn", [this] { LineThickBtnClick(); });
    bind("LineStyleBtn", [this] { LineStyleBtnClick(); });
    bind("SpecialBtn", [this] { SpecialBtnClick(); });
    // The swatches show the stored colours from the start, before any pick.
    ShowButtonColor(ToolButton(QStringLiteral("LineColorBtn")), LineColorBtnColor);
    ShowButtonColor(ToolButton(QStringLiteral("FillColorBtn")), FillColorBtnColor);

    // Width items go to muLine2Click. The style callback sends psSolid and psDot to their handlers
    // and any other style to the dash handler.
    const LineMenus lines = BuildLineMenus(
        this, [this](QAction *a) { muLine2Click(a); }, {},
        [this](TPenStyle style, QAction *a) {
            if (style == psSolid)
                muSolidLineClick(a);
            else if (style == psDot)
                muDotLineClick(a);
            else
                muDashLineClick(a);
        });
    LineMenu = lines.LineMenu;
    muNotLine = lines.muNotLine;
    muLine1 = lines.muLine1;
    muLine2 = lines.muLine2;
    muLine3 = lines.muLine3;
    muLine4 = lines.muLine4;
    muUseLine = lines.muUseLine;
    LineStyleMenu = lines.LineStyleMenu;
    muSolidLine = lines.muSolidLine;
    muDotLine = lines.muDotLine;
    muDashLine = lines.muDashLine;
    muDashLine->setChecked(true);

    // Typed digits wait for Enter, the arrows apply at once.
    connect(LineGapBtn, &QDoubleSpinBox::valueChanged, this, [this](double) { LineGapBtnChange(); });
    // The filter is parented to the box, so Qt deletes it together with the box.
    LineGapBtn->installEventFilter(new LineGapKeys(
        LineGapBtn, [this](int key) { LineGapBtnKeyDown(key); }, [this] { LineGapBtnKeyUp(); }));

    const auto action = [this](const char *name, const char *caption, std::function<void()> run,
                               const char *shortcut = nullptr) {
        return NewAction(QString::fromUtf8(caption), name, std::move(run), shortcut);
    };
    const auto item = [&action](QMenu *menu, const char *name, const char *caption, std::function<void()> run,
                                const char *shortcut = nullptr) {
        QAction *a = action(name, caption, std::move(run), shortcut);
        menu->addAction(a);
        return a;
    };

    // File menu, above "끝내기".
    QAction *quit = FileMenu->actions().value(FileMenu->actions().size() - 1);
    mnPreview = action("mnPreview", "미리보기", [this] { mnPreviewClick(); });
    mnPrint = action("mnPrint", "인쇄", [this] { mnPrintClick(); }, "Ctrl+P");
    mnProperty = action("mnProperty", "환경설정", [this] { mnPropertyClick(); });
    // Preview and print go before the printer's item when printing placed it.
    QAction *printGroup = mnSetPrinter ? mnSetPrinter : quit;
    FileMenu->insertAction(printGroup, mnPreview);
    FileMenu->insertAction(printGroup, mnPrint);
    if (mnSetPrinter) {
        // Puts mnProperty right after mnSetPrinter. When mnSetPrinter is last, value() yields null
        // and the item is appended.
        FileMenu->insertAction(FileMenu->actions().value(FileMenu->actions().indexOf(mnSetPrinter) + 1), mnProperty);
    } else {
        FileMenu->insertAction(quit, mnProperty);
        // Separates the new group from the quit item.
        FileMenu->insertSeparator(quit);
    }

    // Format menu.
    QMenu *format = FormatMenu;
    format->addSeparator();
    item(format, "M_Font", "글꼴", [this] { M_FontClick(); }, "Ctrl+F");
    QMenu *align = format->addMenu(QStringLiteral("개체 정렬"));
    align->setObjectName(QStringLiteral("mnObjAlign"));
    item(align, "mnObjLeftAlign", "왼쪽으로 정렬", [this] { mnObjLeftAlignClick(); });
    item(align, "mnObjRightAlign", "오른쪽으로 정렬", [this] { mnObjRightAlignClick(); });
    item(align, "mnObjTopAlign", "위쪽으로 정렬", [this] { mnObjTopAlignClick(); });
    item(align, "mnObjBottomAlign", "아래쪽으로 정렬", [this] { mnObjBottomAlignClick(); });
    item(align, "mnObjLRCenterAlign", "좌.우 중앙 정렬", [this] { mnObjLRCenterAlignClick(); });
    item(align, "mnObjTBCenterAlign", "위.아래 중앙 정렬", [this] { mnObjTBCenterAlignClick(); });

    // Insert menu.
    if (QMenu *insert = namedMenu(this, "InsertMenu")) {
        insert->addSeparator();
        item(insert, "muCharTable", "문자표", [this] { muCharTableClick(); }, "Ctrl+F10");
    }

    // View menu.
    ViewMenu->addSeparator();
    // Makes a checkable View item that starts in the given state and runs the member function
    // given.
    const auto toggle = [&](const char *name, const char *caption, void (TMainForm::*run)(), bool checked) {
        QAction *a = item(ViewMenu, name, caption, [this, run] { (this->*run)(); });
        a->setCheckable(true);
        a->setChecked(checked);
        return a;
    };
    // The items keep their check mark themselves: a click inverts it first.
    mnTopTools = toggle("mnTopTools", "상단도구바", &TMainForm::mnTopToolsClick, true);
    mnStyleTools = toggle("mnStyleTools", "서식모음", &TMainForm::mnStyleToolsClick, true);
    mnLeftTools = toggle("mnLeftTools", "왼쪽도구바", &TMainForm::mnLeftToolsClick, true);
    mnHelpTip = item(ViewMenu, "mnHelpTip", "도움말 팁 화면", [this] { mnHelpTipClick(); });
    mnHelpTip->setCheckable(true);
    // Only arms the zoom tool; the zoom itself happens in ZoomIntoRegion.
    miRegionZoom = item(ViewMenu, "miRegionZoom", "부분확대(200%)", [this] { miRegionZoomClick(); });

    // A click on the free part of the left bar.
    pnl_Icon3->installEventFilter(new ClickWatcher(pnl_Icon3, [this] { pnl_Icon3Click(); }));
}

// ---- colours ----------------------------------------------------------------------------------

bool TMainForm::PickColor(TColor &color)
{
    // When ColorDialogHandler is set, it replaces the dialog entirely. Otherwise color changes
    // only when the user accepts, and the result says whether it did.
    if (ColorDialogHandler)
        return ColorDialogHandler(this, color);
    const std::optional<TColor> chosen = ChooseColor(this, color);
    if (chosen)
        color = *chosen;
    return chosen.has_value();
}

// Commits an open text edit first, then starts the picker from the button's stored colour.
// Cancelling leaves the button, the stored colour and the selection untouched.
void TMainForm::pickStyleColor(TColor &buttonColor, const char *button, bool (*setter)(Component *, TColor))
{
    if (TextEditActive)
        CommitInPlaceEdit();
    TColor color = buttonColor;
    if (!PickColor(color))
        return;
    buttonColor = color;
    ShowButtonColor(ToolButton(QLatin1String(button)), color);
    restyleSelection([setter, color](GraphicControl *c) { return setter(c, color); });
}

// History is recorded only when RestyleObjects reports a change, so an empty selection or a no-op
// adds no undo step.
void TMainForm::restyleSelection(const std::function<bool(GraphicControl *)> &change)
{
    if (RestyleObjects(Selection(), change))
        RecordCdEdit(Options.UndoModifyFlag);
}

void TMainForm::LineColorBtnClick()
{
    pickStyleColor(LineColorBtnColor, "LineColorBtn", SetObjectLineColor);
}

void TMainForm::FillColorBtnClick()
{
    pickStyleColor(FillColorBtnColor, "FillColorBtn", SetObjectFillColor);
}

// ---- line width and style -----------------------------------------------------------------------

void TMainForm::popUpLineMenu(QMenu *menu, const char *button)
{
    if (TextEditActive)
        CommitInPlaceEdit();
    QToolButton *b = ToolButton(QLatin1String(button));
    // The menu opens 28 pixels right of the button's left edge, level with its top, mapped from
    // pnl_Icon3's coordinates to the screen.
    const QPoint at = pnl_Icon3->mapToGlobal(QPoint(b->x() + 28, b->y()));
    // When LinePopupHandler is set, it shows the menu instead of popup.
    if (LinePopupHandler)
        LinePopupHandler(menu, at);
    else
        menu->popup(at);
}

void TMainForm::LineStyleBtnClick()
{
    popUpLineMenu(LineStyleMenu, "LineStyleBtn");
}

void TMainForm::LineThickBtnClick()
{
    popUpLineMenu(LineMenu, "LineThickBtn");
}

void TMainForm::CheckLineWidthItem(QAction *item)
{
    CheckOnly(LineMenu->actions(), item);
}

void TMainForm::muLine2Click(QAction *item)
{
    if (TextEditActive)
        CommitInPlaceEdit();
    // On false, neither the check mark nor any object changes.
    if (!LineWidthTargetsSelected(!Selection().isEmpty(), item))
        return;
    CheckLineWidthItem(item);
    // The width is the integer stored in the action's data.
    const int width = item->data().toInt();
    restyleSelection([width](GraphicControl *c) { return SetObjectLineWidth(c, width); });
}

void TMainForm::CheckLineStyleItem(QAction *item)
{
    CheckOnly({muSolidLine, muDotLine, muDashLine}, item);
}

void TMainForm::ApplyLineStyle(QAction *item, TPenStyle style)
{
    if (TextEditActive)
        CommitInPlaceEdit();
    if (!LineStyleTargetsSelected(!Selection().isEmpty(), item))
        return;
    CheckLineStyleItem(item);
    restyleSelection([style](GraphicControl *c) { return SetObjectLineStyle(c, style); });
}

void TMainForm::muSolidLineClick(QAction *sender)
{
    // sender is null when called directly, so the handler falls back to its own item; the same
    // holds for the dot and dash handlers.
    ApplyLineStyle(sender ? sender : muSolidLine, psSolid);
}

void TMainForm::muDotLineClick(QAction *sender)
{
    ApplyLineStyle(sender ? sender : muDotLine, psDot);
}

void TMainForm::muDashLineClick(QAction *sender)
{
    ApplyLineStyle(sender ? sender : muDashLine, psDash);
}

// ---- lining up ------------------------------------------------------------------------------------

bool TMainForm::HasMultipleSelection() const
{
    return Selection().size() > 1;
}

void TMainForm::alignSelection(int how)
{
    // Lining up needs at least two selected objects; with one or none nothing moves and no history
    // is recorded.
    if (!HasMultipleSelection())
        return;
    const QList<GraphicControl *> selection = Selection();
    AlignControls(selection, TObjAlign(how), [](GraphicControl *c) { c->Invalidate(); });
    // The frame takes the objects' new place.
    StretchHandle1->Detach();
    for (GraphicControl *c : selection)
        StretchHandle1->Attach(c);
    // Recorded as a move, not a modify, so the move undo setting applies.
    RecordCdEdit(Options.UndoMoveFlag);
}

void TMainForm::mnObjLeftAlignClick()
{
    alignSelection(oaLeft);
}

void TMainForm::mnObjRightAlignClick()
{
    alignSelection(oaRight);
}

void TMainForm::mnObjTopAlignClick()
{
    alignSelection(oaTop);
}

void TMainForm::mnObjBottomAlignClick()
{
    alignSelection(oaBottom);
}

void TMainForm::mnObjLRCenterAlignClick()
{
    alignSelection(oaLRCenter);
}

void TMainForm::mnObjTBCenterAlignClick()
{
    alignSelection(oaTBCenter);
}

// ---- options and forwarded items ------------------------------------------------------------------

void TMainForm::mnPropertyClick()
{
    TPropertyForm dlg(this);
    dlg.LoadSettings(QStringLiteral("Sorvane"));
    // Nothing is applied unless the dialog ends with OK.
    if (runModal(dlg) != mrOk)
        return;
    ApplyPropertyForm(dlg, Options, AutoSaveTimer, QV_HistoryList1);
}

// Does nothing when no tool button has that name.
void TMainForm::forwardToButton(const char *name)
{
    // The item does what the tool button does, while the button can.
    if (QToolButton *b = ToolButton(QLatin1String(name)))
        b->click();
}

void TMainForm::mnPrintClick()
{
    forwardToButton("PrintBtn");
}

void TMainForm::mnPreviewClick()
{
    forwardToButton("PreviewBtn");
}

// ---- font dialog ------------------------------------------------------------------------------------

void TMainForm::M_FontClick()
{
    if (Selection().isEmpty()) {
        ShowMessage(QStringLiteral("글꼴을 바꿀 개체를 먼저 선택하십시오."));
        return;
    }
    int size = 0;
    try {
        // StrToInt throws ConvertError for non-numeric text, so " 12 " gives 12 while "12pt" stops
        // with a message.
        size = StrToInt(FontSize->currentText().trimmed());
    } catch (const ConvertError &) {
        ShowMessage(QStringLiteral("글자 크기는 숫자로 입력하십시오."));
        return;
    }
    TFont start;
    start.SetName(FontName->currentText());
    start.SetSize(size);
    const std::optional<TFont> chosen = ChooseFont(this, start);
    if (!chosen)
        return;
    // The chosen size is passed to each AssignFont alongside the font itself.
    const int points = chosen->Size();
    // The dialog chooses no colour: each object keeps its own.
    const auto fontFor = [&chosen](const GraphicControl *c) {
        TFont f(*chosen);
        f.SetColor(c->Font().Color());
        return f;
    };
    bool changed = false;
    for (GraphicControl *c : Selection()) {
        ISheetObject *o = SheetObjectOf(c);
        // Objects that are not sheet objects, or that refuse the font, are skipped and leave
        // changed unset.
        if (!o || !o->AssignFont(fontFor(c), points, kCdFontRules))
            continue;
        RefreshObjectLook(c);
        changed = true;
    }
    if (changed)
        RecordCdEdit(Options.UndoModifyFlag);
    // The toolbar boxes show the chosen font even when no object accepted it.
    FontName->setCurrentText(chosen->Name());
    FontSize->setCurrentText(QString::number(points));
}

// ---- line gap --------------------------------------------------------------------------------------

void TMainForm::LineGapBtnKeyDown(int key)
{
    // Any key other than Return or Enter marks typing, and Enter clears it. Typing "1", "5", Enter
    // holds both value changes, then applies 15 when Enter is released.
    LineGapTyping = key != Qt::Key_Return && key != Qt::Key_Enter;
}

void TMainForm::LineGapBtnKeyUp()
{
    // The release of any key but Enter does nothing.
    if (LineGapTyping)
        return;
    // Enter takes the typed text as the box's value first.
    LineGapBtn->interpretText();
    LineGapBtnChange();
}

void TMainForm::LineGapBtnChange()
{
    // While LineGapTyping is set, value changes are held until Enter.
    if (!LineGapTyping)
        ApplyLineGap();
}

void TMainForm::ApplyLineGap()
{
    // Every selected object that accepts SetTextLineGap takes the gap, and history is recorded
    // only if one did.
    const double gap = LineGapBtn->value();
    restyleSelection([gap](GraphicControl *c) {
        ISheetObject *o = SheetObjectOf(c);
        return o && o->SetTextLineGap(gap);
    });
}

// ---- character table --------------------------------------------------------------------------------

void TMainForm::muCharTableClick()
{
    // The characters go into an open edit: without one they would be lost.
    if (!TextEditActive || !EditMemo) {
        ShowMessage(kCharTableNeedsEdit);
        return;
    }
    const QString text = ChooseSpecialCharacters(this);
    // The check is repeated because the edit may have closed while the modal dialog was open.
    if (TextEditActive && EditMemo && !text.isEmpty())
        EditMemo->insertPlainText(text);
}

void TMainForm::SpecialBtnClick()
{
    muCharTableClick();
}

// ---- view toggles --------------------------------------------------------------------------------------

void TMainForm::mnTopToolsClick()
{
    // The check mark is already inverted by the click, so visibility follows its new state; the
    // two other toolbar toggles below work the same way.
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

void TMainForm::ShowTipWindow()
{
    // Created once and reused on every later show.
    if (!TipForm) {
        TipForm = new TTipForm(this);
        TipForm->setAttribute(Qt::WA_ShowWithoutActivating); // the design keeps the focus
    }
    // Placed 50 pixels in from the window's right edge and 300 pixels up from its bottom.
    TipForm->move(x() + width() - TipForm->width() - 50, y() + height() - 300);
    TipForm->show();
    // Its size is known once shown.
    KeepOnScreen(TipForm);
    if (mnHelpTip)
        mnHelpTip->setChecked(true);
}

// A visible tip window is hidden and unchecked; otherwise ShowTipWindow shows it and checks the
// item.
void TMainForm::mnHelpTipClick()
{
    // The window shown at the first product, or closed by its own button,
    // counts as it stands.
    if (TipForm && TipForm->isVisible()) {
        TipForm->hide();
        mnHelpTip->setChecked(false);
    } else {
        ShowTipWindow();
    }
}

void TMainForm::miRegionZoomClick()
{
    // 5000 is the value ZoomIntoRegion checks for and clears.
    CurrentTool = 5000;
}

void TMainForm::pnl_Icon3Click()
{
    // Focus moves to the bar, away from any edit or box that held it.
    activateWindow();
    pnl_Icon3->setFocus();
}

// ---- region zoom ----------------------------------------------------------------------------------------

void TMainForm::ZoomIntoRegion(const QPoint &topLeft, const QPoint &bottomRight)
{
    // The release that ran it disarms the tool.
    if (CurrentTool == 5000)
        CurrentTool = 0;
    // Without a current surface, the tool is still disarmed but nothing zooms.
    if (!CurrentSurface)
        return;
    const int old = CurrentSurface->ZoomPercent();
    const int zoom = old + 200;
    // Each region zoom adds 200 percent up to 400. From 100 percent it goes to 300, and from 300
    // it would reach 500 and is refused. old <= 0 is refused too, since it divides below.
    if (zoom > 400 || old <= 0) {
        ShowMessage(QStringLiteral("더이상 확대할 수 없습니다."));
        return;
    }
    // Updates are off while the zoom and scroll change, so the window repaints once.
    setUpdatesEnabled(false);
    mn100Click(zoom);
    // The corners are surface pixels, the scroll offsets already in them.
    const qint64 x1 = qint64(topLeft.x()) * zoom / old, y1 = qint64(topLeft.y()) * zoom / old;
    const qint64 x2 = qint64(bottomRight.x()) * zoom / old, y2 = qint64(bottomRight.y()) * zoom / old;
    const QSize visible = m_surfaceArea->viewport()->size();
    // Each axis scrolls only when the region's far edge lies past the viewport, centring the
    // region. With x from 300 to 450 in a 600 wide viewport, no horizontal scroll happens; with
    // 1200 to 1500, the value is 1350 - 300 = 1050.
    if (x2 > visible.width())
        m_surfaceArea->horizontalScrollBar()->setValue(int((x1 + x2) / 2 - visible.width() / 2));
    if (y2 > visible.height())
        m_surfaceArea->verticalScrollBar()->setValue(int((y1 + y2) / 2 - visible.height() / 2));
    setUpdatesEnabled(true);
}

} // namespace sorvane
