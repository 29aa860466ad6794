// Mouse on the four surfaces, their paper boxes, guides and design objects:
// clicks select, drags draw the rubber band that selects or creates, and
// every move shows the pointer on the rulers and in the status bar.
#include "cdlabel/MainForm.h"

#include "objects/QV_DBImage.h"
#include "platform/Dialogs.h"
#include "platform/Fonts.h"
#include "platform/Numbers.h"
#include "sheet/Handles1.h"
#include "sheet/MainWindowFrame.h"
#include "sheet/QV_Commlib.h"
#include "sheet/Rulers.h"
#include "sheet/SheetObject.h"

#include <QApplication>
#include <QScopeGuard>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QToolButton>

namespace sorvane {

namespace {

// The 100 % size the font size box shows: the integer part after rounding
// to two decimals (10.996 shows 11, 10.994 shows 10).
QString sizeBoxText(double imsiFontSize)
{
    const double twoPlaces = double(plat::Round(imsiFontSize * 100)) / 100;
    // int() truncates the rounded value, so 10.5 shows 10.
    return QString::number(int(twoPlaces));
}

// Only bold, italic and underline are copied. Family and size keep the QFont defaults.
QFont styleOf(const plat::TFont &f)
{
    QFont q;
    q.setBold(f.hasStyle(plat::fsBold));
    q.setItalic(f.hasStyle(plat::fsItalic));
    q.setUnderline(f.hasStyle(plat::fsUnderline));
    return q;
}

// A colour button shows the colour it holds under its picture.
void showColor(QToolButton *button, plat::TColor color)
{
    // The colour goes into a dynamic property of the button. A null button is ignored.
    if (button)
        button->setProperty("shownColor", QVariant::fromValue(uint32_t(color)));
}

} // namespace

// The surface and its paper box first get the object hooks, then their press handler is replaced.
// So a press on them starts a band, while move and release still feed the band as they do for
// objects.
void TMainForm::connectSurfaceMouse()
{
    for (TQV_CDRForm *surface : {BSide, ASide, Jacket, MiniCDR}) {
        for (plat::GraphicControl *target : {static_cast<plat::GraphicControl *>(surface),
                                             static_cast<plat::GraphicControl *>(surface->PaperBox())}) {
            HookObjectMouse(target);
            target->OnMouseDown = [this](plat::GraphicControl *sender, plat::TMouseButton button,
                                         plat::TShiftState shift, int x, int y) {
                CDRWorkSpaceMouseDown(sender, button, shift, x, y);
            };
        }
    }
    hookGuideMouse();
}

// A null object is ignored. A press selects, while move and release drive the rubber band.
void TMainForm::HookObjectMouse(plat::GraphicControl *object)
{
    if (!object)
        return;
    object->OnMouseDown = [this](plat::GraphicControl *sender, plat::TMouseButton button, plat::TShiftState shift,
                                 int x, int y) { SelectObj(sender, button, shift, x, y); };
    object->OnMouseMove = [this](plat::GraphicControl *sender, plat::TShiftState shift, int x, int y) {
        CDRWorkSpaceMouseMove(sender, shift, x, y);
    };
    object->OnMouseUp = [this](plat::GraphicControl *sender, plat::TMouseButton button, plat::TShiftState shift,
                               int x, int y) { CDRWorkSpaceMouseUp(sender, button, shift, x, y); };
}

void TMainForm::SelectObj(plat::GraphicControl *sender, plat::TMouseButton button, plat::TShiftState shift, int x,
                          int y)
{
    // A press that ends a double-click edit is ignored, as is a null sender.
    if (!sender || pressEndsEditingDoubleClick(shift))
        return;
    Memo1->setFocus();
    // Updates stay frozen until the method returns on any path; the scope guard turns them back
    // on.
    setUpdatesEnabled(false);
    const auto thaw = qScopeGuard([this] { setUpdatesEnabled(true); });
    // With a drawing tool chosen, a left press drops the selection and starts a band that will
    // create an object. Other buttons do nothing.
    if (CurrentTool != 0) {
        if (button == plat::mbLeft) {
            StretchHandle1->Detach();
            beginBand(sender, x, y);
        }
        return;
    }
    // Committing the in-place edit may destroy the sender. The weak token shows whether it still
    // exists.
    const std::weak_ptr<void> alive = sender->aliveToken();
    TextSelected = false;
    CommitInPlaceEdit();
    if (alive.expired())
        return;
    SetShapeComboEnabled(false);
    const ISheetObject *object = SheetObjectOf(sender);
    const StyleBarLook look = object ? object->StyleBarShows() : StyleBarLook{};
    // The style bar follows what the object reports. Nothing leaves the bar as it was.
    switch (look.kind) {
    case StyleBarLook::Nothing: break;
    case StyleBarLook::Shape:
        showColor(ToolButton(QStringLiteral("FillColorBtn")), look.fillColor);
        showColor(ToolButton(QStringLiteral("LineColorBtn")), look.lineColor);
        SetLineGapEnabled(false);
        SetShapeComboEnabled(true);
        CurrentShapeKind = uint8_t(look.shapeKind);
        SelectShapeComboItem();
        break;
    case StyleBarLook::Text:
        showTextStyle(look.sizeAt100, *look.font, look.alignment);
        SetLineGapEnabled(look.hasLineGap);
        break;
    }
    // Ctrl adds the object to the current selection instead of replacing it.
    if (!(shift & plat::ssCtrl))
        StretchHandle1->Detach();
    // A HelpContext of 1 marks a locked object and locks the frame. Nothing here unlocks it.
    if (sender->HelpContext() == 1)
        StretchHandle1->SetLocked(true);
    StretchHandle1->Attach(sender);
    // The font error shows when a text was chosen but the font box is empty. Its %s placeholder is
    // removed.
    if (FontName->currentText().isEmpty() && TextSelected)
        plat::ShowMessage(ReadIniString(IniFileName, QStringLiteral("MainMessage"), QStringLiteral("FontError"))
                              .replace(QStringLiteral("%s"), QString()));
    // The menu opens after the attach, so it is chosen from a selection that includes the clicked
    // object.
    if (button == plat::mbRight)
        ShowObjectPopupMenu();
}

// The style bar shows a clicked text's size at 100 %, font, alignment and
// style.
void TMainForm::showTextStyle(double imsiFontSize, const plat::TFont &font, int alignment)
{
    // A size at 100 % of 0 (an older object) stands for the font's own size.
    FontSize->setCurrentText(sizeBoxText(imsiFontSize > 0 ? imsiFontSize : font.Size()));
    // The family it is drawn in (an older design may name Qt's foundry too).
    FontName->setCurrentText(plat::splitFoundry(font.Name()).family);
    TextSelected = true;
    ShowTextAlignment(alignment);
    ShowFontStyle(styleOf(font));
    SetShapeComboEnabled(false);
}

void TMainForm::CDRWorkSpaceMouseDown(plat::GraphicControl *sender, plat::TMouseButton button,
                                      plat::TShiftState shift, int x, int y)
{
    if (pressEndsEditingDoubleClick(shift))
        return;
    // A right press shows the menu, but only a left press goes on to start a band.
    if (button == plat::mbRight)
        ShowObjectPopupMenu();
    if (button != plat::mbLeft || !sender)
        return;
    if (TextEditActive)
        CommitInPlaceEdit();
    StretchHandle1->Detach();
    beginBand(sender, x, y);
}

// A band starts at (x, y) of sender, with the cross cursor.
void TMainForm::beginBand(plat::GraphicControl *sender, int x, int y)
{
    showBandCursor();
    m_bandSender = sender;
    // The sender's liveness token is kept with the band for as long as the band lasts.
    m_bandSenderAlive = sender->aliveToken();
    BandStart = BandEnd = QPoint(x, y);
    BandActive = true;
}

void TMainForm::CDRWorkSpaceMouseMove(plat::GraphicControl *sender, plat::TShiftState shift, int x, int y)
{
    TrackRulerMarks();
    showPointerPosition();
    // The band follows only while it is active, the left button is held, and there is a sender and
    // a current surface.
    if (!BandActive || !(shift & plat::ssLeft) || !sender || !CurrentSurface)
        return;
    showBandCursor();
    BandEnd = QPoint(x, y);
    // Both corners are converted to surface coordinates, so a band started on an object is drawn
    // on the surface.
    ShowRubberBand(m_band, CurrentSurface->widget(), sender->ClientToParent(BandStart, CurrentSurface),
                   sender->ClientToParent(BandEnd, CurrentSurface));
}

void TMainForm::CDRWorkSpaceMouseUp(plat::GraphicControl *sender, plat::TMouseButton button, plat::TShiftState,
                                    int x, int y)
{
    if (!BandActive || button != plat::mbLeft)
        return;
    showBandCursor();
    BandEnd = QPoint(x, y);
    HideRubberBand(m_band);
    // Without a sender or a surface, the corners stay in the sender's own coordinates and are not
    // ordered.
    if (sender && CurrentSurface) {
        QPoint a = sender->ClientToParent(BandStart, CurrentSurface);
        QPoint b = sender->ClientToParent(BandEnd, CurrentSurface);
        // The corners are ordered so that BandStart is the top-left. For example, a start of (50,
        // 40) and an end of (10, 60) become (10, 40) and (50, 60).
        if (b.x() < a.x())
            std::swap(a.rx(), b.rx());
        if (b.y() < a.y())
            std::swap(a.ry(), b.ry());
        BandStart = a;
        BandEnd = b;
    }
    StretchHandle1->Detach();
    BandActive = false;
    m_bandSender = nullptr;
    m_bandSenderAlive.reset();
    // The tool number picks what the band does. Tool 0 selects, and unknown numbers do nothing.
    switch (CurrentTool) {
    case 0:
        SetLineGapEnabled(false);
        SetShapeComboEnabled(false);
        SelectInBand();
        break;
    case 23: CreateGradientBox(BandStart, BandEnd); break;
    case 24: CreatePictureObject(BandStart, BandEnd, false); break;
    case 25: Create1DBarcode(BandStart, BandEnd); break;
    case 26: Create2DBarcode(BandStart, BandEnd); break;
    case 27: CreateTextBox(BandStart, BandEnd); break;
    case 29: CreateFreeShape(BandStart, BandEnd); break;
    case 30: CreateWordArt(BandStart, BandEnd); break;
    case 5000: ZoomIntoRegion(BandStart, BandEnd); break;
    default: break;
    }
    showDefaultCursor();
    // A band selects or zooms: what it creates marks the design itself.
    if (CurrentSurface)
        CurrentSurface->Invalidate();
}

void TMainForm::TrackRulerMarks()
{
    FollowPointer({ShapeHline, ShapeVline}, QCursor::pos());
}

// The pointer on the rulers in millimetres or inches of the paper at the
// current zoom, in the status bar.
void TMainForm::showPointerPosition()
{
    if (!ShapeHline || !ShapeVline || m_statusPanels.size() < 3)
        return;
    // The zoom is held at 1 or more so the division cannot be by zero. With no current surface,
    // 100 is used.
    const int zoom = CurrentSurface ? qMax(1, CurrentSurface->ZoomPercent()) : 100;
    const double ppi = Rulers::screenPixelsPerInch();
    const bool inch = Panel5->text() == QLatin1String("Inch");
    const auto unit = [&](int pixels) {
        // At 96 pixels per inch and 100 % zoom, 96 pixels is 1 inch, shown as 25.4 in millimetres.
        // The 'g' format keeps three significant digits.
        const double inches = pixels / ppi * 100.0 / zoom;
        return QString::number(inch ? inches : inches * 25.4, 'g', 3);
    };
    // Writes to the third status panel; the size check above ensures it exists.
    m_statusPanels.at(2)->setText(QStringLiteral(" X : ") + unit(ShapeHline->x()) + QStringLiteral("  Y : ") +
                                  unit(ShapeVline->y()));
}

} // namespace sorvane
