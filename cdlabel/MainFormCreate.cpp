// New design objects on the current surface: the creation routines of the
// drawing tools, the shape tool, curved text on the disc, picture
// proportions, the millimetre conversions of the zoom box and the undo
// snapshot seam.
#include "cdlabel/MainForm.h"
#include "platform/PathInMessage.h"

#include "objects/Gradient_Frm.h"
#include "objects/Image_frm.h"
#include "objects/QV_2DBarcode.h"
#include "objects/QV_Barcode.h"
#include "objects/QV_DBImage.h"
#include "objects/QV_Gradient.h"
#include "objects/QV_OstrelLabel.h"
#include "objects/QV_OstrelShape.h"
#include "objects/QV_TextEdit.h"
#include "objects/QV_WordArt.h"
#include "objects/WordArt_Frm.h"
#include "objects/barcode2_frm.h"
#include "objects/barcode_frm.h"
#include "platform/Color.h"
#include "platform/Dialogs.h"
#include "platform/FloatText.h"
#include "platform/Fonts.h"
#include "platform/Numbers.h"
#include "sheet/Handles1.h"

#include <QComboBox>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QTime>

#include <cmath>
#include <memory>

namespace sorvane {

namespace {

// The text put into both WWTMemo and WWFMemo of each new text box.
const QString kDefaultText = QStringLiteral("여기에 입력");
// A font size beyond this is taken for a typing error.
constexpr double kMostFontSize = 10000;

} // namespace

// ---- the size boxes ---------------------------------------------------------------------

int TMainForm::ZoomBoxPercent() const
{
    // Only the first three characters are read. "80 %" gives 80 and "140 %" gives 140, but "1000
    // %" reads as 100. Text that does not parse, or gives 0 or less, returns 0, which callers take
    // as unreadable.
    bool ok = false;
    const int zoom = ZoomPercentBox->currentText().left(3).trimmed().toInt(&ok);
    return ok && zoom > 0 ? zoom : 0;
}

double TMainForm::FontSizeBoxValue() const
{
    // Returns 0 for text that is not a number, or is infinite, NaN, zero, negative or above
    // kMostFontSize; any other value is returned unchanged.
    const std::optional<double> size = plat::StrToFloat(FontSize->currentText().trimmed());
    return size && std::isfinite(*size) && *size > 0 && *size <= kMostFontSize ? *size : 0;
}

bool TMainForm::CheckSizeBoxes()
{
    // The zoom is checked first, so when both boxes are bad only the zoom message shows.
    if (ZoomBoxPercent() == 0) {
        plat::ShowMessage(QStringLiteral("화면 배율이 올바른 숫자가 아닙니다: ") +
                          ZoomPercentBox->currentText());
        return false;
    }
    if (FontSizeBoxValue() == 0) {
        plat::ShowMessage(QStringLiteral("글자 크기가 올바른 숫자가 아닙니다: ") +
                          FontSize->currentText());
        return false;
    }
    return true;
}

// ---- common steps -------------------------------------------------------------------------

void TMainForm::placeOnSurface(plat::GraphicControl *object, const QPoint &start, const QPoint &end)
{
    // Width and height are end minus start; for example a drag from (10,20) to (110,70) gives 100
    // by 50.
    object->SetBounds(start.x(), start.y(), end.x() - start.x(), end.y() - start.y());
    object->SetParent(CurrentSurface);
    HookObjectMouse(object);
}

void TMainForm::selectCreated(plat::GraphicControl *object)
{
    // Attaches the grips and marks the design changed. A snapshot is taken only when creation
    // steps are undoable and CreationStepDeferred is not set.
    StretchHandle1->Attach(object);
    DesignModified = true;
    if (Options.UndoCreateFlag && !CreationStepDeferred)
        TakeCdSnapshot();
}

void TMainForm::finishCreationTool(bool lineGap, bool shapeList)
{
    if (CurrentSurface)
        BringGuidesToFront();
    // CurrentTool 0 ends the tool. The flags enable the line gap control and the shape list as
    // suited to the kind just made: a text box passes true, false and a free shape false, true.
    CurrentTool = 0;
    SetLineGapEnabled(lineGap);
    SetShapeComboEnabled(shapeList);
    ResetToolCursor();
}

// On confirm, apply copies the dialog's settings into the object before it is selected and
// snapshotted. On cancel the object, already placed on the surface, is deleted.
void TMainForm::keepOrFreeCreated(plat::GraphicControl *object, bool confirmed, const std::function<void()> &apply)
{
    if (confirmed) {
        apply();
        selectCreated(object);
    } else {
        delete object;
    }
}

void TMainForm::TakeCdSnapshot()
{
    // Every snapshot is counted; the handler, when set, is then called with the form.
    ++CdSnapshotCount;
    if (CdSnapshotHandler)
        CdSnapshotHandler(this);
}

// ---- creation routines ----------------------------------------------------------------------

void TMainForm::CreateTextBox(const QPoint &start, const QPoint &end)
{
    if (!CurrentSurface)
        return;
    // Both sizes are read before anything is placed: a text that is not a
    // number creates nothing.
    if (!CheckSizeBoxes()) {
        // The tool is dropped and the cursor reset, so the next drag on the surface does not
        // create a box.
        CurrentTool = 0;
        ResetToolCursor();
        return;
    }
    const int zoom = ZoomBoxPercent();
    const double size = FontSizeBoxValue();
    auto *box = new TQV_TextEdit(this);
    placeOnSurface(box, start, end);
    box->SetColor(plat::clWhite);
    box->SetTransparent(true);
    box->Font().SetName(QStringLiteral("굴림"));
    // The font on screen is the size scaled by the zoom: size 12 at zoom 150 gives Round(18.0) =
    // 18. The unscaled size and the zoom are kept with the box as ImsiFontSize and ImsiZoom.
    box->Font().SetSize(plat::Round(size * zoom / 100.0));
    box->SetImsiFontSize(size);
    box->SetImsiZoom(zoom);
    NewTextPending = true;
    box->Font().SetCharset(plat::DEFAULT_CHARSET);
    box->SetWWTMemo({kDefaultText});
    box->SetWWFMemo({kDefaultText});
    Memo1->setFocus();
    StartTextEdit(box);
    DesignModified = true;
    finishCreationTool(true, false);
}

void TMainForm::CreatePictureObject(const QPoint &start, const QPoint &end, bool clipart)
{
    if (!CurrentSurface)
        return;
    const QString folder = clipart ? Options.ClipartFolder : Options.ImgFolder;
    // A PictureDialogHandler, when set, replaces the open-picture dialog. An empty path is taken
    // as a cancel and ends the tool.
    const QString path =
        PictureDialogHandler ? PictureDialogHandler(this, folder) : RunOpenPictureDialog(this, folder);
    if (path.isEmpty()) {
        finishCreationTool(false, false);
        return;
    }
    // No keeps the tool as it is.
    if (!ConfirmLargePicture(path, this))
        return;
    // The unique_ptr owns the picture until it has loaded; on a failed load it is freed on return.
    // Only release hands it to the surface.
    auto picture = std::make_unique<TQV_DBImage>(this);
    picture->SetAutoSize(false);
    picture->SetStretch(true);
    picture->SetTransparent(false);
    bool loaded = picture->Picture().LoadFromFile(path);
    // An icon, drawn on a bitmap of its own size, is the picture: it is
    // drawn, saved and printed as any other.
    if (loaded && QFileInfo(path).suffix().toLower() == QLatin1String("ico"))
        picture->Picture().SetBitmap(picture->Picture().ToBitmap());
    if (!loaded) {
        plat::ShowMessage(PictureReadFailure(path) + QStringLiteral("\n") + plat::pathInMessage(path));
        finishCreationTool(false, false);
        return;
    }
    TQV_DBImage *placed = picture.release();
    placeOnSurface(placed, start, end);
    StretchHandle1->Attach(placed);
    // Runs after Attach, because it resizes the grip frame and the frame resizes the picture.
    KeepPictureAspect(placed);
    DesignModified = true;
    // The snapshot is taken here directly, not through selectCreated, so CreationStepDeferred is
    // not consulted.
    if (Options.UndoCreateFlag)
        TakeCdSnapshot();
    finishCreationTool(false, false);
}

void TMainForm::Create1DBarcode(const QPoint &start, const QPoint &end)
{
    if (!CurrentSurface)
        return;
    // The barcode is placed before the dialog runs; on cancel keepOrFreeCreated deletes it.
    auto *barcode = new TQV_Barcode(this);
    placeOnSurface(barcode, start, end);
    {
        // The dialog lives in its own block: CopyBarcode reads it while it exists, and it is
        // destroyed before finishCreationTool runs.
        TbarcodeFrm dlg(this);
        keepOrFreeCreated(barcode, plat::runModal(dlg) == plat::mrOk,
                          [&] { TbarcodeFrm::CopyBarcode(dlg.prv_Barcode, barcode); });
    }
    finishCreationTool(false, false);
}

void TMainForm::Create2DBarcode(const QPoint &start, const QPoint &end)
{
    if (!CurrentSurface)
        return;
    auto *barcode = new TQV_2DBarcode(this);
    placeOnSurface(barcode, start, end);
    {
        Tbarcode2Frm dlg(this);
        keepOrFreeCreated(barcode, plat::runModal(dlg) == plat::mrOk, [&] { dlg.CopyTo2DBarcode(barcode); });
    }
    finishCreationTool(false, false);
}

void TMainForm::CreateGradientBox(const QPoint &start, const QPoint &end)
{
    if (!CurrentSurface)
        return;
    // New gradient boxes start white to green. Edit's answer decides whether the box is kept.
    auto *box = new TQV_Gradient(this);
    placeOnSurface(box, start, end);
    box->SetGradientStartColor(plat::clWhite);
    box->SetGradientEndColor(plat::clGreen);
    keepOrFreeCreated(box, TQV_GradientFrm::Edit(this, box), [] {});
    finishCreationTool(false, false);
    unsetCursor();
}

void TMainForm::CreateWordArt(const QPoint &start, const QPoint &end)
{
    if (!CurrentSurface)
        return;
    auto *art = new TQV_WordArt(this);
    placeOnSurface(art, start, end);
    art->SetLayOutStyle(lsGradient);
    keepOrFreeCreated(art, TWordArtForm::Edit(this, art), [] {});
    finishCreationTool(false, false);
}

void TMainForm::CreateFreeShape(const QPoint &start, const QPoint &end)
{
    if (!CurrentSurface)
        return;
    auto *shape = new TQV_OstrelShape(this);
    // The hint is the creation time as six digits HHmmss, for example 142530.
    shape->SetHint(QTime::currentTime().toString(QStringLiteral("HHmmss")));
    placeOnSurface(shape, start, end);
    shape->SetLinePosTop(false);
    // A vertical line is made as mstDLine turned 90 degrees with its start on the left. Any other
    // kind is capped at mstArrow, so a larger value becomes mstArrow.
    if (CurrentShapeKind == mstVLine) {
        shape->SetAngle(90);
        shape->SetShape(mstDLine);
        shape->SetStartType(spLeft);
    } else {
        shape->SetShape(TQVMultiShapeType(std::min<int>(CurrentShapeKind, mstArrow)));
    }
    shape->Brush().SetColor(FillColorBtnColor);
    shape->Pen().SetColor(LineColorBtnColor);
    // A fill whose RGB value is white leaves the shape unfilled (bsClear); any other fill is
    // solid.
    shape->Brush().SetStyle(plat::ColorToRGB(FillColorBtnColor) == plat::clWhite ? plat::bsClear : plat::bsSolid);
    selectCreated(shape);
    finishCreationTool(false, true);
    // Runs after finishCreationTool has enabled the shape list, so the list shows the kind just
    // made.
    SelectShapeComboItem();
}

void TMainForm::SelectShapeTool(uint8_t shapeKind)
{
    if (!CheckCdLabelChosen())
        return;
    SetToolCursor(QStringLiteral("Shape"));
    ReleaseSelection();
    // Tool 29 arms the shape tool; the next drag on the surface creates the chosen kind.
    CurrentTool = 29;
    CurrentShapeKind = shapeKind;
    ShapeFillColor = FillColorBtnColor;
    ShapeLineColor = LineColorBtnColor;
}

void TMainForm::CreateCurvedText()
{
    if (!CheckCdLabelChosen() || !CurrentSurface)
        return;
    QRect ring = DiscSquare(kRingInsetMm);
    // The mini disc's ring stands at its guide's corner.
    if (CurrentSurface == MiniCDR && MiniCDBIgCircle && RingOnDisc())
        ring.moveTopLeft(QPoint(MiniCDBIgCircle->Left(), MiniCDBIgCircle->Top()));
    // An empty ring means the label has no room for curved text, and nothing is created.
    if (ring.isEmpty()) {
        plat::ShowMessage(QStringLiteral("이 라벨에는 원형글자를 넣을 자리가 없습니다."));
        return;
    }
    auto *label = new TQV_OstrelLabel(this);
    label->SetHelpContext(0);
    label->SetFontImsiSize(QStringLiteral("14"));
    const int zoom = CurrentSurface->ZoomPercent();
    // A QRect's bottomRight lies one pixel inside, so adding (1,1) gives the label exactly the
    // ring's width and height.
    placeOnSurface(label, ring.topLeft(), ring.bottomRight() + QPoint(1, 1));
    // The label's font has no name of its own: the program's Korean font
    // stands in for it, as the system's font does for an empty name.
    const QString korean = DatText(QStringLiteral("FontName"), QStringLiteral("FontName"));
    for (plat::TFont *f : {&label->Font(), &label->Line1Font(), &label->Line2Font()})
        f->SetName(korean);
    // setCurrentText does not emit activated, so showing the label's font here does not run
    // FontNameChange.
    FontName->setCurrentText(label->Font().Name());
    FontSize->setCurrentText(QString::number(label->Font().Size()));
    label->SetHint(FontSize->currentText());
    // The hint holds the size text, and the font is that size scaled by the zoom: hint "14" at
    // zoom 80 gives Round(11.2) = 11. A hint that does not parse falls back to the current font
    // size.
    label->Font().SetSize(plat::Round(plat::StrToFloatDef(label->Hint(), label->Font().Size()) * zoom / 100.0));
    finishCreationTool(false, false);
    selectCreated(label);
    ResetToolCursor();
}

// ---- pictures and millimetres ----------------------------------------------------------------

void TMainForm::KeepPictureAspect(TQV_DBImage *picture)
{
    // A fixed picture keeps its frame whatever its proportions.
    if (!picture || picture->Fixed())
        return;
    const int pw = picture->Picture().Width(), ph = picture->Picture().Height();
    // An empty picture has no proportions: the frame stays as it is.
    if (pw <= 0 || ph <= 0)
        return;
    // The picture's own bounds inside the frame (the frame adds the room of
    // its grips); the frame resizes the picture with it.
    const double rw = double(picture->Width()) / pw;
    const double rh = double(picture->Height()) / ph;
    // When width is the looser axis, the width shrinks to the height's scale instead.
    if (rw >= rh)
        StretchHandle1->SetWidth(StretchHandle1->Width() + plat::Round(rh * pw) - picture->Width());
    else
        StretchHandle1->SetHeight(StretchHandle1->Height() + plat::Round(rw * ph) - picture->Height());
}

// A zoom box that does not read leaves the current surface's zoom.
int TMainForm::zoomOfBox() const
{
    // Any positive box value wins; without one, the surface's zoom is used, or 100 when there is
    // no surface.
    if (const int zoom = ZoomBoxPercent())
        return zoom;
    return CurrentSurface ? CurrentSurface->ZoomPercent() : 100;
}

int TMainForm::MMToZoomPixels(double mm) const
{
    const int zoom = zoomOfBox();
    // For example, 25.4 mm at zoom 200 is kScreenPixelsPerInch * 2 pixels, rounded to a whole
    // pixel.
    return plat::Round(mm / 25.4 * kScreenPixelsPerInch * zoom / 100.0);
}

double TMainForm::ZoomPixelsToMM(int pixels) const
{
    const int zoom = zoomOfBox();
    // The inverse of MMToZoomPixels, left unrounded. A round trip can differ by the rounding done
    // there.
    return pixels * 25.4 / kScreenPixelsPerInch * (100.0 / zoom);
}

} // namespace sorvane
