// The style bar: font name and size, bold, italic, underline, colours and
// alignment of text objects; fill and line colour, line width and style of
// shapes, tables, text boxes and one-line labels; the line gap of text
// boxes; the kind of a free shape; the Format menu's font and alignment.
#include "designer/MainForm.h"

#include "desktop/EnterKeyFilter.h"
#include "desktop/LineMenus.h"
#include "desktop/ObjectCommands.h"
#include "desktop/ObjectRecord.h"
#include "objects/QV_Barcode.h"
#include "objects/QV_OstrelShape.h"
#include "objects/QV_WordArt.h"
#include "platform/Convert.h"
#include "platform/Dialogs.h"
#include "platform/FontDialog.h"
#include "platform/Fonts.h"
#include "platform/Numbers.h"
#include "sheet/FormControls.h"
#include "sheet/Handles1.h"
#include "sheet/MainWindowFrame.h"
#include "sheet/ObjectStyle.h"
#include "sheet/QV_Commlib.h"
#include "sheet/QV_WorkSpace.h"
#include "sheet/SheetObject.h"
#include "sheet/WorkLabel.h"

#include <QAction>
#include <QBoxLayout>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFontComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QToolButton>

using namespace plat;

namespace {

// Each key names an entry of the ShapeCombo ini section holding the combo text for the kind at the
// same index of kShapeKinds. ShowShapeKind walks only as far as kShapeKinds reaches.
const char *const kShapeKindKeys[] = {"mstLine",      "mstDLine",  "mstVLine",  "mstRoundRect",
                                      "mstRectangle", "mstEllipse", "mstCircle", "mstTransparent"};
const TQVMultiShapeType kShapeKinds[] = {mstLine,      mstDLine,   mstVLine,  mstRoundRect,
                                         mstRectangle, mstEllipse, mstCircle};

// Returns the combo text configured for one shape kind key, read from the ShapeCombo section of
// the ini file.
QString shapeKindText(const char *key)
{
    return ReadIniString(IniFileName, QStringLiteral("ShapeCombo"), QLatin1String(key));
}

// Without a work label the zoom counts as 100 percent, so the shown font size equals the stored
// size.
int zoomOf(const TQV_WorkLabel *label)
{
    return label ? label->ZoomPercent() : 100;
}

} // namespace

void TMainForm::buildStyleBar()
{
    auto *lay = qobject_cast<QBoxLayout *>(pnl_StyleTools->layout());
    int at = 0;
    // The index grows with each call, so FontName lands at position 0 and FontSize at 1, ahead of
    // the widgets already in the layout.
    const auto insert = [&](QWidget *w) { lay->insertWidget(at++, w); };

    FontName = new QFontComboBox(pnl_StyleTools);
    FontName->setObjectName(QStringLiteral("FontName"));
    FontName->setEditable(false);
    FontName->setMinimumWidth(150);
    insert(FontName);
    FontSize = new QComboBox(pnl_StyleTools);
    FontSize->setObjectName(QStringLiteral("FontSize"));
    MakeTypedNumberBox(FontSize);
    // NoInsert keeps typed sizes out of the list, so the list stays at these sixteen sizes
    // whatever the user enters.
    FontSize->setInsertPolicy(QComboBox::NoInsert);
    FontSize->addItems({QStringLiteral("6"), QStringLiteral("8"), QStringLiteral("10"), QStringLiteral("12"),
                        QStringLiteral("14"), QStringLiteral("16"), QStringLiteral("18"), QStringLiteral("20"),
                        QStringLiteral("22"), QStringLiteral("24"), QStringLiteral("28"), QStringLiteral("30"),
                        QStringLiteral("34"), QStringLiteral("38"), QStringLiteral("46"), QStringLiteral("58")});
    // Only the edit text is set here; no list item is chosen and FontSizeBoxValue is not touched.
    FontSize->setEditText(QStringLiteral("10"));
    FontSize->setMinimumWidth(55);
    insert(FontSize);
    FontName->setToolTip(ReadIniString(IniFileName, QStringLiteral("ButtonHint"), QStringLiteral("FontName")));
    FontSize->setToolTip(ReadIniString(IniFileName, QStringLiteral("ButtonHint"), QStringLiteral("FontSize")));

    // A list choice applies at once; typed digits on Enter.
    connect(FontName, qOverload<int>(&QComboBox::activated), this, [this](int) {
        FinishTextEdit();
        // FontNameChange returns at once unless StyleBoxActive is set, so the flag is raised just
        // for this call and lowered after it. ShowObjectStyle keeps the flag low while it fills
        // the boxes.
        StyleBoxActive = true;
        FontNameChange();
        StyleBoxActive = false;
    });
    // Same pattern as the name box: end any text edit, then run FontSizeChange with StyleBoxActive
    // raised only for that call.
    const auto applySize = [this] {
        FinishTextEdit();
        StyleBoxActive = true;
        FontSizeChange();
        StyleBoxActive = false;
    };
    // Enter applies the size typed, also one equal to the list item chosen
    // last (the box reports no choice then).
    RunOnChoiceOrEnter(FontSize, applySize);

    // Shape kinds and the line gap come after the buttons.
    auto *shapeLabel = new QLabel(QStringLiteral("도형"), pnl_StyleTools);
    // Inserting at count() - 1 places each widget just before the layout's last item. Because that
    // item is pushed right each time, the label, combo, gap box and unit label appear in the order
    // added.
    lay->insertWidget(lay->count() - 1, shapeLabel);
    ShapeComboBox = new QComboBox(pnl_StyleTools);
    ShapeComboBox->setObjectName(QStringLiteral("ShapeComboBox"));
    ShapeComboBox->setMinimumWidth(110);
    // The shape combo starts disabled. The Shape case of ShowObjectStyle enables it through
    // EnableShapeCombo.
    ShapeComboBox->setEnabled(false);
    ShapeComboBox->setToolTip(ReadIniString(IniFileName, QStringLiteral("ButtonHint"), QStringLiteral("ShapeComboBox")));
    lay->insertWidget(lay->count() - 1, ShapeComboBox);
    connect(ShapeComboBox, qOverload<int>(&QComboBox::activated), this, [this](int) {
        FinishTextEdit();
        ShapeComboBoxChange();
    });
    auto *gapLabel = new QLabel(QStringLiteral("줄간격"), pnl_StyleTools);
    gapLabel->setObjectName(QStringLiteral("lbl_LineGap"));
    lay->insertWidget(lay->count() - 1, gapLabel);
    LineGapBtn = new QDoubleSpinBox(pnl_StyleTools);
    LineGapBtn->setObjectName(QStringLiteral("LineGapBtn"));
    LineGapBtn->setDecimals(1);
    LineGapBtn->setSingleStep(0.1);
    // The gap runs from 0.0 to 10.0 in steps of 0.1 with one decimal, so 1.5 is a valid value and
    // 1.55 is not.
    LineGapBtn->setRange(0.0, 10.0);
    // The arrows apply at once, typed digits on Enter.
    LineGapBtn->setKeyboardTracking(false);
    LineGapBtn->setEnabled(false);
    lay->insertWidget(lay->count() - 1, LineGapBtn);
    auto *mmLabel = new QLabel(QStringLiteral("mm"), pnl_StyleTools);
    mmLabel->setObjectName(QStringLiteral("lbl_Ruler"));
    lay->insertWidget(lay->count() - 1, mmLabel);
    // valueChanged also fires on setValue. For that reason ShowObjectStyle blocks signals while
    // loading a text box's gap, and LineGapBtnChange ignores changes while LineGapTyping is set.
    connect(LineGapBtn, &QDoubleSpinBox::valueChanged, this, [this](double) { LineGapBtnChange(); });
    // Both controls start disabled until ShowObjectStyle shows an object that uses them.
    EnableLineGap(false);
    EnableShapeCombo(false);

    // Each named tool button that exists is enabled, made checkable on request, and wired to its
    // slot. A name with no button is skipped without error.
    const auto bind = [this](const char *name, std::function<void()> slot, bool checkable = false) {
        if (QToolButton *b = ToolButton(QLatin1String(name))) {
            b->setEnabled(true);
            b->setCheckable(checkable);
            connect(b, &QToolButton::clicked, this, std::move(slot));
        }
    };
    // The style and alignment buttons are checkable so ShowFontStyle and ShowTextAlignment can
    // mark the current state on them.
    bind("BoldBtn", [this] { ToggleFontStyle(fsBold); }, true);
    bind("ItalicBtn", [this] { ToggleFontStyle(fsItalic); }, true);
    bind("UnderlineBtn", [this] { ToggleFontStyle(fsUnderline); }, true);
    bind("l_alignBtn", [this] { SetTextAlignment(taLeftJustify); }, true);
    bind("C_alignBtn", [this] { SetTextAlignment(taCenter); }, true);
    bind("R_alignBtn", [this] { SetTextAlignment(taRightJustify); }, true);
    bind("FontColorBtn", [this] { FontColorBtnClick(); });
    bind("SpecialChar", [this] { SpecialCharClick(); });
    // This runs after bind, so the tooltip set here replaces whatever the button had.
    if (QToolButton *b = ToolButton(QStringLiteral("SpecialChar")))
        b->setToolTip(QStringLiteral("문자표"));
    bind("FillColorBtn", [this] { FillColorBtnClick(); });
    bind("LineColorBtn", [this] { LineColorBtnClick(); });
    bind("LineThickBtn", [this] { LineThickBtnClick(); });
    bind("LineStyleBtn", [this] { LineStyleBtnClick(); });
    // Paints the three colour buttons with their stored colours.
    ShowColorButtons();

    // Line width and style menus.
    const LineMenus lines = BuildLineMenus(
        this, [this](QAction *a) { muLine2Click(a); }, [this] { muUseLineClick(); },
        [this](TPenStyle style, QAction *a) { ApplyLineStyle(style, a); });
    // The menus and actions are kept in fields. muLine2Click and ApplyLineStyle later check one
    // action among them, and the Format menu reuses these same actions.
    LineMenu = lines.LineMenu;
    muNotLine = lines.muNotLine;
    muLine1 = lines.muLine1;
    muLine2 = lines.muLine2;
    muLine3 = lines.muLine3;
    muLine4 = lines.muLine4;
    LineStyleMenu = lines.LineStyleMenu;
    muSolidLine = lines.muSolidLine;
    muDotLine = lines.muDotLine;
    muDashLine = lines.muDashLine;

    // Format menu.
    mnFontStyle = N46->addAction(QStringLiteral("글꼴"), this, [this] { mnFontStyleClick(); });
    QMenu *align = N46->addMenu(QStringLiteral("문자 정렬"));
    N49 = align->addAction(QStringLiteral("왼쪽"), this, [this] {
        FinishTextEdit();
        SetTextAlignment(taLeftJustify);
    });
    N50 = align->addAction(QStringLiteral("가운데"), this, [this] {
        FinishTextEdit();
        SetTextAlignment(taCenter);
    });
    N51 = align->addAction(QStringLiteral("오른쪽"), this, [this] {
        FinishTextEdit();
        SetTextAlignment(taRightJustify);
    });
    QMenu *widths = N46->addMenu(QStringLiteral("선 굵기"));
    // The same QAction objects are added here as in the popups, so a check mark set through one
    // menu also shows in the other.
    widths->addActions(LineMenu->actions());
    QMenu *styles = N46->addMenu(QStringLiteral("선 모양"));
    styles->addActions(LineStyleMenu->actions());
    N46->addSeparator();

    // Fills the shape combo from the ini file. This has to come after the combo is created above.
    LoadShapeKinds();
}

void TMainForm::ShowColorButtons()
{
    ShowButtonColor(ToolButton(QStringLiteral("FontColorBtn")), FontColorBtnColor);
    ShowButtonColor(ToolButton(QStringLiteral("FillColorBtn")), FillColorBtnColor);
    ShowButtonColor(ToolButton(QStringLiteral("LineColorBtn")), LineColorBtnColor);
}

// ---- font name and size -------------------------------------------------------------

void TMainForm::LoadStyleBoxFont()
{
    // Both values come from the FontName section. An empty value leaves that box as it was.
    const QString name = ReadIniText(IniFileName, QStringLiteral("FontName"), QStringLiteral("FontName"));
    const QString size = ReadIniText(IniFileName, QStringLiteral("FontName"), QStringLiteral("FontSize"));
    if (!name.isEmpty())
        FontName->setCurrentFont(QFont(name));
    if (!size.isEmpty()) {
        // A size of the list becomes its current item.
        const int at = FontSize->findText(size);
        if (at >= 0)
            FontSize->setCurrentIndex(at);
        else
            FontSize->setEditText(size);
        // If the saved text is not a number, FontSizeBoxValue keeps its previous value.
        FontSizeBoxValue = StrToIntDef(size, FontSizeBoxValue);
    }
}

namespace {
// Vellora's font commands: one-line labels keep their bounds, 1D barcodes
// take a name and size, a text box drops a Hangul charset with a new name.
constexpr FontCommandRules kFontRules{.barcodes = true, .dropHangulCharset = true};

// Applies a font command to each selected object that takes it (one undo
// step for all), then gives the focus back to the text tool.
template <class Apply>
void applyFontCommand(TMainForm &form, Apply apply)
{
    // apply returns false for objects that do not take the command. Those are skipped without a
    // refresh, and the whole loop records at most one undo step.
    bool changed = false;
    for (GraphicControl *c : form.Selection()) {
        ISheetObject *o = SheetObjectOf(c);
        if (!o || !apply(*o))
            continue;
        RefreshObjectLook(c);
        changed = true;
    }
    if (changed)
        form.RecordEdit(form.Options.UndoModifyFlag);
    // Focus goes back to the text tool button even when nothing changed.
    if (QToolButton *b = form.ToolButton(QStringLiteral("TextBtn")))
        b->setFocus();
}
} // namespace

void TMainForm::FontNameChange()
{
    if (!StyleBoxActive)
        return;
    // The text of the current list item is used rather than the edit text, since the box is not
    // editable.
    const QString name = FontName->itemText(FontName->currentIndex());
    applyFontCommand(*this, [&](ISheetObject &o) { return o.SetFontName(name, kFontRules); });
}

void TMainForm::FontSizeChange()
{
    if (!StyleBoxActive)
        return;
    int size = 0;
    try {
        // StrToInt throws ConvertError on text that is not a number. The message is then shown,
        // nothing is changed, and FontSizeBoxValue keeps its old value.
        size = StrToInt(FontSize->currentText());
    } catch (const ConvertError &e) {
        ShowMessage(e.message());
        return;
    }
    FontSizeBoxValue = size;
    const int zoom = zoomOf(m_workLabel);
    // The shown size follows the zoom. For example, size 12 at zoom 150 gives Round(18.0) = 18.
    // Each object gets both the stored size and the shown size.
    const int shown = Round(size * zoom / 100.0);
    applyFontCommand(*this, [&](ISheetObject &o) { return o.SetFontSize(size, shown, kFontRules); });
}

// ---- style and alignment -----------------------------------------------------------------

void TMainForm::ToggleFontStyle(TFontStyle style)
{
    FinishTextEdit();
    // bit is the mask for this one style. It is cleared where the font has the style and set where
    // it does not.
    const TFontStyles bit = fontStyleBit(style);
    bool any = false;
    for (GraphicControl *c : Selection()) {
        ISheetObject *o = SheetObjectOf(c);
        TFont *font = o ? o->StyleFont() : nullptr;
        if (!font)
            continue;
        // Called before the style is changed.
        o->HoldTextBounds();
        TFont &f = *font;
        // Each object flips its own bit. If one selected object is bold and another is not, the
        // first loses bold and the second gains it.
        f.SetStyle(f.hasStyle(style) ? TFontStyles(f.Style() & ~bit) : TFontStyles(f.Style() | bit));
        RefreshObjectLook(c);
        // Runs for every object, so the buttons end up showing the last font-bearing object's
        // styles.
        ShowFontStyle(f);
        any = true;
    }
    if (any)
        RecordEdit(Options.UndoModifyFlag);
    else
        ShowFontStyle(TFont());
}

void TMainForm::ShowFontStyle(const TFont &font)
{
    ToolButton(QStringLiteral("BoldBtn"))->setChecked(font.hasStyle(fsBold));
    ToolButton(QStringLiteral("ItalicBtn"))->setChecked(font.hasStyle(fsItalic));
    ToolButton(QStringLiteral("UnderlineBtn"))->setChecked(font.hasStyle(fsUnderline));
}

void TMainForm::SetTextAlignment(int alignment)
{
    FinishTextEdit();
    // The buttons show the requested alignment even when no selected object took it.
    const auto a = TAlignment(alignment);
    bool changed = false;
    for (GraphicControl *c : Selection()) {
        ISheetObject *o = SheetObjectOf(c);
        if (!o || !o->SetTextAlignment(a))
            continue;
        RefreshObjectLook(c);
        changed = true;
    }
    if (changed)
        RecordEdit(Options.UndoModifyFlag);
    ShowTextAlignment(alignment);
}

void TMainForm::ShowTextAlignment(int alignment)
{
    ToolButton(QStringLiteral("l_alignBtn"))->setChecked(alignment == taLeftJustify);
    ToolButton(QStringLiteral("C_alignBtn"))->setChecked(alignment == taCenter);
    // Exactly one button is checked when the value is one of the three alignments. Any other value
    // unchecks all three.
    ToolButton(QStringLiteral("R_alignBtn"))->setChecked(alignment == taRightJustify);
}

// ---- colours --------------------------------------------------------------------------------

namespace {
std::optional<TColor> pickColor(TMainForm *form, TColor start)
{
    // A set ColorDialogHandler replaces the standard colour dialog. An empty result means nothing
    // was chosen, and every caller then changes nothing.
    if (form->ColorDialogHandler)
        return form->ColorDialogHandler(form, start);
    return ChooseColor(form, start);
}
} // namespace

void TMainForm::FontColorBtnClick()
{
    FinishTextEdit();
    const std::optional<TColor> color = pickColor(this, FontColorBtnColor);
    if (!color)
        return;
    // The colour is remembered even when no object takes it, and it becomes the dialog's starting
    // colour next time.
    FontColorBtnColor = *color;
    ShowButtonColor(ToolButton(QStringLiteral("FontColorBtn")), *color);
    bool changed = false;
    for (GraphicControl *c : Selection()) {
        ISheetObject *o = SheetObjectOf(c);
        if (!o || !o->SetTextColor(*color))
            continue;
        RefreshObjectLook(c);
        changed = true;
    }
    if (changed)
        RecordEdit(Options.UndoModifyFlag);
}

void TMainForm::FillColorBtnClick()
{
    // Fill and line colour share one routine and differ only in the stored colour, the button and
    // the setter.
    ApplyPickedColor(FillColorBtnColor, QStringLiteral("FillColorBtn"), SetObjectFillColor);
}

void TMainForm::LineColorBtnClick()
{
    ApplyPickedColor(LineColorBtnColor, QStringLiteral("LineColorBtn"), SetObjectLineColor);
}

void TMainForm::ApplyPickedColor(TColor &buttonColor, const QString &button,
                                 bool (*setter)(plat::Component *, TColor))
{
    FinishTextEdit();
    // Without a work label the dialog never opens.
    if (!m_workLabel)
        return;
    const std::optional<TColor> color = pickColor(this, buttonColor);
    if (!color)
        return;
    // buttonColor refers to the member passed in, so the picked colour persists on the form.
    buttonColor = *color;
    ShowButtonColor(ToolButton(button), *color);
    const plat::TColor chosen = *color;
    // The setter and colour are captured by value. RestyleObjects reports whether any object
    // changed.
    restyleSelection([setter, chosen](GraphicControl *c) { return setter(c, chosen); });
}

// ---- lines ------------------------------------------------------------------------------------

void TMainForm::LineThickBtnClick()
{
    FinishTextEdit();
    if (!m_workLabel)
        return;
    QToolButton *b = ToolButton(QStringLiteral("LineThickBtn"));
    // The popup opens 28 pixels to the right of the button's top-left corner, in screen
    // coordinates.
    const QPoint at = b->mapToGlobal(QPoint(28, 0));
    PopUpMenu(LineMenu, at, PopupHandler);
}

void TMainForm::LineStyleBtnClick()
{
    FinishTextEdit();
    if (!m_workLabel)
        return;
    QToolButton *b = ToolButton(QStringLiteral("LineStyleBtn"));
    const QPoint at = b->mapToGlobal(QPoint(28, 0));
    PopUpMenu(LineStyleMenu, at, PopupHandler);
}

void TMainForm::muLine2Click(QAction *item)
{
    // LineWidthTargetsSelected decides from the item and whether anything is selected. On false,
    // neither the checks nor any object change.
    if (!LineWidthTargetsSelected(!Selection().isEmpty(), item))
        return;
    // Checks the chosen width and clears the other actions of the width menu. The action's data
    // holds the width.
    CheckOnly(LineMenu->actions(), item);
    const int width = item->data().toInt();
    restyleSelection([width](GraphicControl *c) { return SetObjectLineWidth(c, width); });
}

void TMainForm::ApplyLineStyle(TPenStyle style, QAction *item)
{
    if (!LineStyleTargetsSelected(!Selection().isEmpty(), item))
        return;
    // Only these three style actions take part in the exclusive check.
    CheckOnly({muSolidLine, muDotLine, muDashLine}, item);
    restyleSelection([style](GraphicControl *c) { return SetObjectLineStyle(c, style); });
}

void TMainForm::restyleSelection(const std::function<bool(GraphicControl *)> &change)
{
    // An undo step is recorded only if some object changed, but the labels are refreshed in either
    // case.
    if (RestyleObjects(Selection(), change))
        RecordEdit(Options.UndoModifyFlag);
    RefreshLabels();
}

// ---- line gap ----------------------------------------------------------------------------------

void TMainForm::LineGapBtnChange()
{
    // While LineGapTyping is set, changes to the box are ignored.
    if (LineGapTyping)
        return;
    FinishTextEdit();
    ApplyLineGap();
}

void TMainForm::ApplyLineGap()
{
    const double gap = LineGapBtn->value();
    bool changed = false;
    for (GraphicControl *c : Selection()) {
        ISheetObject *o = SheetObjectOf(c);
        // The width is read before SetTextLineGap and put back afterwards. The gap change may
        // alter the height, but the object keeps its width.
        const int width = c->Width();
        if (!o || !o->SetTextLineGap(gap))
            continue;
        c->SetBounds(c->Left(), c->Top(), width, c->Height());
        RefreshObjectLook(c);
        changed = true;
    }
    if (changed)
        RecordEdit(Options.UndoModifyFlag);
}

// ---- shape kinds ---------------------------------------------------------------------------------

void TMainForm::LoadShapeKinds()
{
    ShapeComboBox->clear();
    // A missing or non-numeric ItemsCount gives 0 and an empty combo. Otherwise the keys Items1 to
    // ItemsN are read in order.
    const int n = StrToIntDef(ReadIniString(IniFileName, QStringLiteral("ShapeCombo"), QStringLiteral("ItemsCount")), 0);
    for (int i = 1; i <= n; ++i)
        ShapeComboBox->addItem(
            ReadIniString(IniFileName, QStringLiteral("ShapeCombo"), QStringLiteral("Items") + QString::number(i)));
}

void TMainForm::ShowShapeKind(int kind)
{
    // The kind is mapped to its index, then to its ini key, then to the configured text, then to
    // the combo row. If the text is not in the combo, findText returns -1 and the combo shows no
    // item, as it does for an unknown kind.
    for (size_t i = 0; i < std::size(kShapeKinds); ++i)
        if (kShapeKinds[i] == kind) {
            ShapeComboBox->setCurrentIndex(ShapeComboBox->findText(shapeKindText(kShapeKindKeys[i])));
            return;
        }
    ShapeComboBox->setCurrentIndex(-1);
}

void TMainForm::ShapeComboBoxChange()
{
    // Focus moves to the text tool first, even when no shape kind is applied.
    if (QToolButton *b = ToolButton(QStringLiteral("TextBtn")))
        b->setFocus();
    // Only the first selected object is changed, and only if it is a TQV_OstrelShape.
    auto *shape = dynamic_cast<TQV_OstrelShape *>(FirstSelected());
    if (!shape)
        return;
    // If the text does not change the shape, no undo step is recorded and nothing is refreshed.
    if (!ApplyShapeKindText(*shape, ShapeComboBox->currentText()))
        return;
    RecordEdit(Options.UndoModifyFlag);
    RefreshLabels();
}

// ---- font dialog ---------------------------------------------------------------------------------

void TMainForm::mnFontStyleClick()
{
    if (Selection().isEmpty()) {
        ShowMessage(QStringLiteral("글꼴을 바꿀 개체를 먼저 선택하십시오."));
        return;
    }
    // The dialog starts from the bar's current font. A size text that is not a number falls back
    // to 10.
    TFont start;
    start.SetName(FontName->currentText());
    start.SetSize(StrToIntDef(FontSize->currentText(), 10));
    start.SetColor(FontColorBtnColor);
    const std::optional<TFont> chosen = FontDialogHandler ? FontDialogHandler(this, start) : ChooseFont(this, start);
    if (!chosen)
        return;
    const int size = chosen->Size();
    const int zoom = zoomOf(m_workLabel);
    bool changed = false;
    for (GraphicControl *c : Selection()) {
        ISheetObject *o = SheetObjectOf(c);
        // The object receives the unscaled size. The control's own font is then set to the zoomed
        // size, so size 10 at zoom 200 gives 20.
        if (!o || !o->AssignFont(*chosen, size, kFontRules))
            continue;
        c->Font().SetSize(Round(size * zoom / 100.0));
        RefreshObjectLook(c);
        changed = true;
    }
    if (changed)
        RecordEdit(Options.UndoModifyFlag);
    // The boxes take the chosen font even if no selected object accepted it.
    FontName->setCurrentFont(QFont(chosen->Name()));
    FontSize->setEditText(QString::number(size));
    FontSizeBoxValue = size;
}

// ---- showing a clicked object ----------------------------------------------------------------------

void TMainForm::ShowObjectStyle(GraphicControl *object)
{
    // Clearing StyleBoxActive keeps the box updates below from restyling the selection. The shape
    // combo stays disabled unless the Shape case turns it back on.
    FontShown = false;
    StyleBoxActive = false;
    EnableShapeCombo(false);
    const auto showText = [this](const TFont &font, double size100, int alignment) {
        // Rounds to hundredths, then keeps the whole part. A size of 10.996 becomes 11, and 10.5
        // becomes 10.
        const int size = int(Round(size100 * 100) / 100);
        FontSize->setEditText(QString::number(size));
        // The remembered value is at least 1, even when the text shows 0.
        FontSizeBoxValue = std::max(1, size);
        FontName->setCurrentFont(QFont(font.Name()));
        FontShown = true;
        ShowTextAlignment(alignment);
        ShowFontStyle(font);
    };
    ISheetObject *o = object ? SheetObjectOf(object) : nullptr;
    // Without a sheet object, only the resets above take effect.
    if (!o)
        return;
    if (o->SerialNumber()) {
        // A serial number's look is its dialog's: the bar shows none of it.
        o->HoldTextBounds();
        return;
    }
    const StyleBarLook look = o->StyleBarShows();
    switch (look.kind) {
    // Leaves the bar in the reset state.
    case StyleBarLook::Nothing: break;
    case StyleBarLook::Shape:
        FillColorBtnColor = look.fillColor;
        LineColorBtnColor = look.lineColor;
        ShowButtonColor(ToolButton(QStringLiteral("FillColorBtn")), FillColorBtnColor);
        ShowButtonColor(ToolButton(QStringLiteral("LineColorBtn")), LineColorBtnColor);
        // Shapes have no line gap, so that box is disabled while the shape combo is enabled.
        EnableLineGap(false);
        EnableShapeCombo(true);
        ShowShapeKind(look.shapeKind);
        break;
    case StyleBarLook::Text:
        showText(*look.font, look.sizeAt100, look.alignment);
        if (look.hasLineGap) {
            // Signals are blocked so that loading the value does not run LineGapBtnChange and
            // write the gap back to the selection.
            LineGapBtn->blockSignals(true);
            LineGapBtn->setValue(look.lineGap);
            LineGapBtn->blockSignals(false);
        }
        // The gap box is enabled only for text objects that have a line gap. This case never
        // enables the shape combo.
        EnableLineGap(look.hasLineGap);
        break;
    }
}
