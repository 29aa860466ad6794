/*
 * Implements a zoomable design surface that holds a paper box, a shadow box one millimetre behind
 * it, and child controls, and that renders its design objects at 100 % for screen previews and
 * printer pages. A zoom change flows from SetZoomPercent into rescaleChildren, which keeps each
 * design object's exact rectangle at 100 % in FPlaced so that zooming back and forth never
 * accumulates rounding. ObjectRect100 reads those records through unmovedAt100, and renderObjects
 * stands each object at its full size with AtFullSize before drawing it into a rectangle chosen by
 * a place function. The print routines first set a clip region, then hand printStraight or
 * printTurned a place function that maps 100 % screen pixels to printer pixels. DrawEventsHeld
 * keeps OnDraw silent while a side or a mini sheet prints.
 */
#include "cdlabel/QV_CDRForm.h"

#include "cdlabel/LabelParts.h"
#include "cdlabel/SideDraw.h"
#include "legacy/GuideLabel.h"
#include "objects/QV_OstrelLabel.h"
#include "platform/Canvas.h"
#include "platform/Numbers.h"
#include "sheet/SheetObject.h"
#include "sheet/WorkLabel.h"

#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <vector>

namespace sorvane {

namespace {

// Millimetres of the surface's paper on the screen at 100 %.
const MMToPixels &screen100()
{
    // A function-local static is built once, on the first call, and then shared by every clip
    // rendering.
    static const MMToPixels to = MMToPixels::Screen(100);
    return to;
}

// Clears the surface's draw-events flag for a print and sets it again
// whichever way the print ends.
class DrawEventsHeld {
public:
    explicit DrawEventsHeld(bool &flag) : m_flag(flag) { m_flag = false; }
    // The destructor sets the flag to true whatever it held on entry, so the flag is true once the
    // guard goes, on a normal return and on an exception alike.
    ~DrawEventsHeld() { m_flag = true; }
    DrawEventsHeld(const DrawEventsHeld &) = delete;
    DrawEventsHeld &operator=(const DrawEventsHeld &) = delete;

private:
    bool &m_flag;
};

// Printer pixels of a length in pixels at 100 % on the screen.
int printerPixels(int screenPixels, int dpi)
{
    // The product is formed in double before dividing, so nothing truncates early. A length of
    // kScreenPixelsPerInch screen pixels (one inch) becomes exactly dpi printer pixels.
    return plat::Round(double(screenPixels) * dpi / kScreenPixelsPerInch);
}

// While it lives, an object stands at its size at 100 % with its fonts at
// 100 %, so that it draws the same letters and lines at every zoom (a text
// box that sizes itself fits its text as at 100 %); afterwards it is as it
// was (its stored values included).
class AtFullSize {
public:
    // settle: the fonts go through the zoom to 100 % even at 100 %, so that
    // the sizes at 100 % an object lacks are there as a zoom change keeps them.
    AtFullSize(plat::GraphicControl &c, ISheetObject &object, int zoom, QSize size100, bool settle = false)
        : m_control(c), m_object(object), m_bounds(c.BoundsRect())
    {
        // Nothing needs to change in this case, so m_held stays false and the destructor does
        // nothing.
        if (!settle && zoom == 100 && m_bounds.size() == size100 && !object.SizeFollowsText())
            return;
        m_held = true;
        m_fontSize = c.Font().Size();
        // The font size and the object's stored values are saved before anything changes, and the
        // destructor puts them back in that same order.
        m_kept = object.HoldFontsAt100();
        if (settle || zoom != 100)
            ZoomObjectFonts(c, zoom, 100);
        // Only the size changes here; left and top stay where they were, so any caller that wants
        // another position moves the control afterwards.
        c.SetBounds(m_bounds.left(), m_bounds.top(), size100.width(), size100.height());
        object.BoundsSetForPrint(true);
    }
    ~AtFullSize()
    {
        if (!m_held)
            return;
        m_control.Font().SetSize(m_fontSize);
        m_kept.Restore();
        m_control.SetBounds(m_bounds.left(), m_bounds.top(), m_bounds.width(), m_bounds.height());
        m_object.BoundsSetForPrint(false);
    }
    AtFullSize(const AtFullSize &) = delete;
    AtFullSize &operator=(const AtFullSize &) = delete;

private:
    plat::GraphicControl &m_control;
    ISheetObject &m_object;
    QRect m_bounds;
    // This is set only when the constructor changed the control, and it gates every restore in the
    // destructor.
    bool m_held = false;
    int m_fontSize = 0;
    SheetRestore m_kept;
};

} // namespace

int SurfaceZoomOf(const plat::GraphicControl *object)
{
    // A null object, or a parent that is not a surface, falls through to 100.
    const auto *surface = object ? dynamic_cast<const TQV_CDRForm *>(object->Parent()) : nullptr;
    return surface ? surface->ZoomPercent() : 100;
}

void SetCurvedLineSize(TQV_OstrelLabel &label, int line, int size100, int zoom)
{
    const int shown = std::max(1, plat::Round(size100 * zoom / 100.0));
    if (line == 1) {
        label.SetLine1FontImsiSize(QString::number(size100));
        label.Line1Font().SetSize(shown);
    } else {
        label.SetLine2FontImsiSize(QString::number(size100));
        label.Line2Font().SetSize(shown);
    }
}

TQV_CDRForm::TQV_CDRForm(plat::Component *owner) : plat::ControlContainer(owner)
{
    SetColor(plat::clGray);
    // Both boxes are owned by and parented to the surface, so they are children too, and
    // rescaleChildren and renderObjects have to skip them.
    FShadowBox = new TQV_CDWorkLabel(this);
    FShadowBox->SetParent(this);
    FPaperBox = new TQV_CDWorkLabel(this);
    FPaperBox->SetParent(this);
    FPaperSize.SetMeasureUnits(muMillimeters);
    FPaperSize.SetWidth(149.5);
    FPaperSize.SetHeight(210.0);
    // The handler is hooked first, then run once directly, so that both boxes have their size
    // before the first zoom is applied.
    FPaperSize.OnChange = [this] { PaperSizeChanged(); };
    PaperSizeChanged();
    // FZoomPercent already starts at 60; this call sets the boxes' zoom and lays them out.
    SetZoomPercent(60);
}

TQV_CDRForm::~TQV_CDRForm() = default;

int TQV_CDRForm::MMToScreenPixels(double mm)
{
    // Millimetres are divided by 25.4 to get inches, then multiplied by the screen's pixels per
    // inch, so 25.4 mm gives kScreenPixelsPerInch.
    return plat::Round(mm / 25.4 * kScreenPixelsPerInch);
}

void TQV_CDRForm::PaperSizeChanged()
{
    FPaperSize.AssignTo(FPaperBox->PaperSize());
    const int oneMM = MMToScreenPixels(1.0);
    // The shadow is offset by 1 mm right and down, in screen pixels at 100 %.
    FShadowBox->SetBounds(oneMM, oneMM, FShadowBox->Width(), FShadowBox->Height());
    FShadowBox->SetPaperColor(plat::clBtnShadow);
    // Both shadow sizes are stored first and Change is called once afterwards, each size being the
    // paper's plus 1 mm.
    FShadowBox->PaperSize().StoreWidth(FPaperBox->PaperSize().Width() + 1.0);
    FShadowBox->PaperSize().StoreHeight(FPaperBox->PaperSize().Height() + 1.0);
    FShadowBox->PaperSize().Change();
    Invalidate();
    if (OnLayoutChanged)
        OnLayoutChanged(this);
}

void TQV_CDRForm::SetZoomPercent(int value)
{
    if (value == 0)
        value = 60;
    // The factors compare the paper box as it is with its size at the new zoom.
    const int oldWidth = FPaperBox->Width();
    const int oldHeight = FPaperBox->Height();
    const int newWidth = FPaperBox->PaperPixelsAt(true, value);
    const int newHeight = FPaperBox->PaperPixelsAt(false, value);
    // The old zoom is kept because rescaleChildren converts the present bounds from oldZoom.
    const int oldZoom = FZoomPercent;
    FZoomPercent = value;
    FPaperBox->SetZoomPercent(value);
    FShadowBox->SetZoomPercent(value);
    // If any of the four sizes is zero, the rescale is skipped, which avoids a division by zero;
    // the new zoom is still taken.
    if (oldWidth > 0 && oldHeight > 0 && newWidth > 0 && newHeight > 0)
        rescaleChildren(double(oldWidth) / newWidth, double(oldHeight) / newHeight, oldZoom);
    Invalidate();
    if (OnLayoutChanged)
        OnLayoutChanged(this);
}

TQV_CDRForm::Placed *TQV_CDRForm::placedAt100(const plat::GraphicControl *object)
{
    const auto it = FPlaced.find(object);
    if (it == FPlaced.end())
        return nullptr;
    // An entry whose object is gone is erased here and reported as absent.
    if (it->second.alive.expired()) {
        FPlaced.erase(it);
        return nullptr;
    }
    return &it->second;
}

TQV_CDRForm::Placed &TQV_CDRForm::placeRecord(plat::GraphicControl *object)
{
    // This registers for the object's free notification, through which notification prunes the
    // dead records.
    freeNotification(object);
    // operator[] makes a default record (zoom 0) when there is none; an existing one is kept, and
    // only its token is refreshed.
    Placed &p = FPlaced[object];
    p.alive = object->aliveToken();
    return p;
}

void TQV_CDRForm::notification(plat::Component *c, plat::Operation op)
{
    // A freed object's token has gone with it by now.
    if (op == plat::Operation::Remove)
        std::erase_if(FPlaced, [](const auto &entry) { return entry.second.alive.expired(); });
    plat::ControlContainer::notification(c, op);
}

const TQV_CDRForm::Placed *TQV_CDRForm::unmovedAt100(const plat::GraphicControl *object) const
{
    const auto it = FPlaced.find(object);
    // A record counts only while the zoom, the object's bounds and the paper corner all still
    // match what it stored. Any move, resize or paper shift makes ObjectRect100 measure from the
    // bounds instead.
    if (it == FPlaced.end() || it->second.alive.expired() || it->second.zoom != FZoomPercent ||
        it->second.placed != object->BoundsRect() || it->second.paper != FPaperBox->BoundsRect().topLeft())
        return nullptr;
    return &it->second;
}

void TQV_CDRForm::rescaleChildren(double horizontal, double vertical, int oldZoom)
{
    const int zoom = FZoomPercent;
    const QPoint oldPaper = FPaperBox->BoundsRect().topLeft();
    // The factors are old/new, so dividing by them scales to the new zoom; the paper corner scales
    // the same way.
    const QPoint paper(plat::Round(oldPaper.x() / horizontal), plat::Round(oldPaper.y() / vertical));
    // The loop runs over a copy of the child list, taken before any bounds change.
    const QList<plat::GraphicControl *> children = controls();
    for (plat::GraphicControl *c : children) {
        int left = plat::Round(c->Left() / horizontal);
        int top = plat::Round(c->Top() / vertical);
        if (c == FPaperBox || c == FShadowBox) {
            // Their size follows their own zoom.
            c->SetBounds(left, top, c->Width(), c->Height());
            continue;
        }
        if (dynamic_cast<ISheetObject *>(c)) {
            // A design object keeps its place and size at 100 % while it is
            // not moved or resized, so that zooming to and fro never drifts.
            const QRect now = c->BoundsRect();
            // f converts old-zoom pixels to 100 %; an old zoom of 0 is treated as 100.
            const double f = 100.0 / (oldZoom > 0 ? oldZoom : 100);
            Placed *kept = placedAt100(c);
            Placed &p = kept ? *kept : placeRecord(c);
            // Only the part the user changed since the last zoom is taken from the bounds again.
            // For example, with at100 width 101 at zoom 60 (shown 61), going back to 100 gives 101
            // from the record rather than 61/0.6 = 101.67, which would round to 102.
            const bool known = kept && p.zoom == oldZoom && p.paper == oldPaper;
            if (!known || p.placed.topLeft() != now.topLeft())
                p.at100.moveTopLeft(QPointF((now.left() - oldPaper.x()) * f, (now.top() - oldPaper.y()) * f));
            if (!known || p.placed.size() != now.size())
                p.at100.setSize(QSizeF(now.width() * f, now.height() * f));
            const double z = zoom / 100.0;
            left = paper.x() + plat::Round(p.at100.left() * z);
            top = paper.y() + plat::Round(p.at100.top() * z);
            // The new bounds are the new paper corner plus at100 scaled by the new zoom.
            c->SetBounds(left, top, plat::Round(p.at100.width() * z), plat::Round(p.at100.height() * z));
        } else {
            c->SetBounds(left, top, plat::Round(c->Width() / horizontal), plat::Round(c->Height() / vertical));
        }
        // For a guide shape, only an arc's radius scales, by the horizontal factor. Guides then
        // skip the font zoom and the record update.
        if (auto *g = dynamic_cast<TGuideShapes *>(c)) {
            if (g->Shape() == gsCLArc || g->Shape() == gsCRArc)
                g->SetRadios(plat::Round(g->Radios() / horizontal));
            continue;
        }
        ZoomObjectFonts(*c, oldZoom, zoom);
        // After the font zoom, such objects get left and top back, keeping whatever size they have
        // by then.
        if (const ISheetObject *o = SheetObjectOf(c); o && o->KeepsPlaceWhenFontsZoom())
            c->SetBounds(left, top, c->Width(), c->Height());
        // The record takes the final bounds, so unmovedAt100 matches them until the object is
        // moved.
        if (Placed *p = placedAt100(c)) {
            p->placed = c->BoundsRect();
            p->zoom = zoom;
            p->paper = paper;
        }
    }
}

void TQV_CDRForm::PlaceReadObject(plat::GraphicControl *object, const QRect &bounds, int zoom)
{
    const int shown = FZoomPercent;
    // A zoom of 0 or less means the bounds are already at the shown zoom.
    if (zoom <= 0)
        zoom = shown;
    const QPoint paper = FPaperBox->BoundsRect().topLeft();
    // The bounds are at the read zoom, but the paper corner is at the shown one. For example, with
    // zoom 50, shown 100, paper x 20 and bounds left 60, at100 left = 120 - 20 = 100, and the
    // object lands at 20 + 100 = 120.
    const double f = 100.0 / zoom, fp = 100.0 / shown, z = shown / 100.0;
    const QRectF at100(bounds.left() * f - paper.x() * fp, bounds.top() * f - paper.y() * fp, bounds.width() * f,
                       bounds.height() * f);
    const int left = paper.x() + plat::Round(at100.left() * z);
    const int top = paper.y() + plat::Round(at100.top() * z);
    object->SetBounds(left, top, plat::Round(at100.width() * z), plat::Round(at100.height() * z));
    // The fonts change only when the read zoom differs from the one shown.
    if (zoom != shown) {
        ZoomObjectFonts(*object, zoom, shown);
        if (const ISheetObject *o = SheetObjectOf(object); o && o->KeepsPlaceWhenFontsZoom())
            object->SetBounds(left, top, object->Width(), object->Height());
    }
    // Controls that are not design objects get no record.
    if (!dynamic_cast<ISheetObject *>(object))
        return;
    Placed &p = placeRecord(object);
    p.at100 = at100;
    p.placed = object->BoundsRect();
    p.zoom = shown;
    p.paper = paper;
}

void ZoomObjectFonts(plat::GraphicControl &object, int shownZoom, int zoom)
{
    // Objects whose fonts follow the zoom keep their 100 % sizes relative to shownZoom before the
    // new font is applied.
    if (auto *o = dynamic_cast<ISheetObject *>(&object); o && o->FontFollowsZoom()) {
        o->KeepSizesAt100(shownZoom);
        o->ApplyZoomFont(zoom);
    } else if (auto *old = dynamic_cast<TGuideLabel *>(&object)) {
        // A label of the old format keeps its size at 100 % of its own.
        old->Font().SetSize(plat::Round(old->ImsiFontSize * zoom / 100.0));
    } else if (!object.Hint().isEmpty()) {
        // The hint must parse as an integer, with spaces trimmed. For example, " 12 " at zoom 50
        // gives 6. A hint that does not parse, or a size that rounds to 0, leaves the font alone.
        bool ok = false;
        const int size100 = object.Hint().trimmed().toInt(&ok);
        const int size = ok ? plat::Round(size100 * zoom / 100.0) : 0;
        if (size != 0)
            object.Font().SetSize(size);
    }
}

QRect TQV_CDRForm::ObjectRect100(const plat::GraphicControl *object, double xOffsetMM, double yOffsetMM) const
{
    const double z = FZoomPercent / 100.0;
    // The millimetre offsets become screen pixels at 100 %.
    const double dx = xOffsetMM * kScreenPixelsPerInch / 25.4, dy = yOffsetMM * kScreenPixelsPerInch / 25.4;
    // Bounds relative to the paper box are divided by the zoom. This value is used only when no
    // matching record exists.
    double left = (object->Left() - FPaperBox->Left()) / z + dx;
    double top = (object->Top() - FPaperBox->Top()) / z + dy;
    double width = object->Width() / z, height = object->Height() / z;
    if (const Placed *p = unmovedAt100(object)) {
        // Where it stands at 100 %, as its last zoom placed it.
        left = p->at100.left() + dx;
        top = p->at100.top() + dy;
        width = p->at100.width();
        height = p->at100.height();
    }
    // Edges are rounded, not the width, and QRect's right and bottom are inclusive. For example,
    // left 10.4 with width 20.4 gives l 10 and r 31, that is right 30 and width 21.
    const int l = plat::Round(left);
    const int t = plat::Round(top);
    const int r = plat::Round(width + left);
    const int b = plat::Round(height + top);
    return QRect(QPoint(l, t), QPoint(r - 1, b - 1));
}

QPoint TQV_CDRForm::PaperCornerAt100() const
{
    // FZoomPercent is never 0, because SetZoomPercent maps 0 to 60.
    const double f = 100.0 / FZoomPercent;
    return QPoint(plat::Round(FPaperBox->Left() * f), plat::Round(FPaperBox->Top() * f));
}

void TQV_CDRForm::AtHundredPercent(const QList<plat::GraphicControl *> &objects, const std::function<void()> &run)
{
    // One object standing at 100 % while it lives.
    class Standing {
    public:
        Standing(TQV_CDRForm &surface, plat::GraphicControl &c, ISheetObject &object)
            : m_control(c), m_shown(c.BoundsRect()), m_at100(surface.ObjectRect100(&c)),
              m_full(c, object, surface.ZoomPercent(), m_at100.size(), true)
        {
            const QPoint paper = surface.PaperCornerAt100();
            // AtFullSize has already given the 100 % size; only the position moves here, to the
            // paper corner at 100 % plus the object's offset.
            c.SetBounds(paper.x() + m_at100.left(), paper.y() + m_at100.top(), c.Width(), c.Height());
        }
        ~Standing() { m_control.SetBounds(m_shown.left(), m_shown.top(), m_control.Width(), m_control.Height()); }
        Standing(const Standing &) = delete;
        Standing &operator=(const Standing &) = delete;

    private:
        plat::GraphicControl &m_control;
        QRect m_shown;
        QRect m_at100;
        AtFullSize m_full;
    };
    // Standing can be neither copied nor moved, so it is held through unique_ptr.
    std::vector<std::unique_ptr<Standing>> held;
    for (plat::GraphicControl *c : objects) {
        auto *object = dynamic_cast<ISheetObject *>(c);
        // Each object finds its own surface, because this method is static. Objects that are off a
        // surface, or that are not design objects, stay as they are.
        auto *surface = c ? dynamic_cast<TQV_CDRForm *>(c->Parent()) : nullptr;
        if (object && surface)
            held.push_back(std::make_unique<Standing>(*surface, *c, *object));
    }
    run();
    // Popping from the back undoes the changes in the reverse of the order they were made.
    while (!held.empty())
        held.pop_back(); // the last one stood up goes back first
}

void TQV_CDRForm::RenderObjects(plat::Canvas &canvas)
{
    RenderObjectsOffset(canvas, 0, 0);
}

void TQV_CDRForm::RenderObjectsOffset(plat::Canvas &canvas, double xOffsetMM, double yOffsetMM)
{
    // DrawEvents is clear only while printing; pictures then use PrinterDpi, and the rectangle at
    // 100 % is drawn into unchanged.
    const bool printer = !DrawEvents;
    renderObjects(
        canvas, [](const QRect &at100) { return at100; }, printer, printer ? PrinterDpi : kScreenPixelsPerInch,
        printer ? PrinterDpi : kScreenPixelsPerInch, xOffsetMM, yOffsetMM);
}

void TQV_CDRForm::renderObjects(plat::Canvas &canvas, const std::function<QRect(const QRect &)> &place, bool printer,
                                int dpiX, int dpiY, double xOffsetMM, double yOffsetMM)
{
    // The compose label is made on first use and reused by every later render.
    if (!FComposeLabel)
        FComposeLabel = std::make_unique<TQV_WorkLabel>();
    SheetComposeContext context{*FComposeLabel, QString()};
    context.preview = !printer;
    context.deviceDpiX = dpiX;
    context.deviceDpiY = dpiY;
    const QList<plat::GraphicControl *> children = controls();
    for (plat::GraphicControl *c : children) {
        auto *object = dynamic_cast<ISheetObject *>(c);
        if (!object)
            continue; // paper boxes, guides
        QRect at100 = ObjectRect100(c, xOffsetMM, yOffsetMM);
        // The AtFullSize guard lives only for one iteration, so each object is restored before the
        // next one is drawn.
        const AtFullSize full(*c, *object, FZoomPercent, ObjectRect100(c).size());
        // The rectangle takes the control's size as it stands now, which is the 100 % size unless
        // AtFullSize had nothing to change.
        at100.setSize(c->BoundsRect().size());
        object->DrawComposed(canvas, place(at100), context);
    }
}

void TQV_CDRForm::clipAndDraw(plat::Canvas &canvas, const plat::TRegion &region, double xOffsetMM,
                              double yOffsetMM, TDrawTarget target, bool outlinesUnclipped)
{
    canvas.SelectClipRgn(&region);
    RenderObjectsOffset(canvas, xOffsetMM, yOffsetMM);
    // When outlinesUnclipped is set, OnDraw's outlines draw outside the region the objects were
    // clipped to.
    if (outlinesUnclipped)
        canvas.SelectClipRgn(nullptr);
    if (DrawEvents && OnDraw) {
        // A clear brush keeps the outlines from filling over the objects; the brush is then set to
        // solid, not to its earlier style.
        canvas.Brush().SetStyle(plat::bsClear);
        OnDraw(this, canvas, uint16_t(FZoomPercent), target);
        canvas.Brush().SetStyle(plat::bsSolid);
    }
}

void TQV_CDRForm::ClipLabelSide(plat::Canvas &canvas)
{
    // The region is measured at 100 % screen pixels, matching the rectangles renderObjects draws
    // into.
    clipAndDraw(canvas, DiscSideParts(Geometry, false, kPreviewDiscMargins).region(screen100()), 0, 0, dtASidePreview);
}

void TQV_CDRForm::ClipJacket(plat::Canvas &canvas)
{
    const LabelGeometry &g = Geometry;
    // Below label number 10, the preview targets side A and its outlines draw unclipped; from 10
    // up it targets side B.
    const bool wide = GeometryLabelNumber(g) < 10;
    // The fixed layout's texts and marks stand beside the panels: drawn
    // whole, as the print draws them.
    clipAndDraw(canvas, JacketParts(g, JacketMargin(g, kPreviewJacketMargin)).region(screen100()), 0, 0,
                wide ? dtASidePreview : dtBSidePreview, wide);
}

void TQV_CDRForm::ClipDiscSide(plat::Canvas &canvas)
{
    const double b = Bleed;
    // Bleed is both the cell's corner and the objects' offset, so the design stays aligned with
    // the cell's outline.
    clipAndDraw(canvas, MiniCellAt(Geometry, QPointF(b, b), b).region(screen100()), b, b, dtASidePreview);
}

// ---- printing -------------------------------------------------------------------

void TQV_CDRForm::printStraight(plat::Canvas &canvas, QPoint physicalOffset, double x0, double y0)
{
    const int dpiX = canvas.dpiX(), dpiY = canvas.dpiY();
    const MMToPixels to = MMToPixels::Printer(dpiX, dpiY, x0, y0, physicalOffset);
    // Objects stand at the origin, each axis with its own resolution.
    const int left = to.x(0), top = to.y(0);
    renderObjects(
        canvas,
        [left, top, dpiX, dpiY](const QRect &r) {
            // Each edge converts on its own, with right and bottom taken as exclusive (+1) and
            // then made inclusive again (-1), so the rectangle spans the printer pixels between
            // its converted edges.
            const int l = left + printerPixels(r.left(), dpiX);
            const int t = top + printerPixels(r.top(), dpiY);
            return QRect(QPoint(l, t), QPoint(left + printerPixels(r.right() + 1, dpiX) - 1,
                                              top + printerPixels(r.bottom() + 1, dpiY) - 1));
        },
        true, dpiX, dpiY);
}

void TQV_CDRForm::PrintSide(plat::Canvas &canvas, QPoint physicalOffset, bool secondHalf, double X0, double Y0)
{
    // The guard holds on every path, including the early return for turned printing.
    DrawEventsHeld held(DrawEvents);
    PrintX0 = X0;
    PrintY0 = Y0;
    PrintPhysicalOffset = physicalOffset;
    if (RotatedPrint) {
        printTurned(canvas, physicalOffset, secondHalf, X0, Y0);
        return;
    }
    const LabelParts parts = PrintedSideParts(secondHalf);
    // The parts' origin shifts both the clip and the objects by the same millimetres.
    const double x0 = X0 + parts.origin.x(), y0 = Y0 + parts.origin.y();
    const MMToPixels to = MMToPixels::Printer(canvas.dpiX(), canvas.dpiY(), x0, y0, physicalOffset);
    const plat::TRegion region = parts.region(to);
    canvas.SelectClipRgn(&region);
    printStraight(canvas, physicalOffset, x0, y0);
    // The clip is removed, so later drawing on the page is not limited to this side.
    canvas.SelectClipRgn(nullptr);
}

void TQV_CDRForm::printTurned(plat::Canvas &canvas, QPoint physicalOffset, bool secondHalf, double X0, double Y0)
{
    const int dpiX = canvas.dpiX(), dpiY = canvas.dpiY();
    // Page coordinates of the fixed half-sheet layout.
    const LabelParts parts = PrintedSideParts(secondHalf);
    const MMToPixels to =
        MMToPixels::Printer(dpiX, dpiY, X0 + parts.origin.x(), Y0 + parts.origin.y(), physicalOffset);
    const plat::TRegion region = parts.region(to);
    canvas.SelectClipRgn(&region);

    // The paper's corner at the top right of the half; its x runs down the
    // page and its y to the left: each object turned by 90 degrees clockwise
    // and drawn by its routine at the page's resolution along each axis.
    const int T = to.y(0);
    // R lies 210 mm from the origin along the page's x axis, while T lies at the origin's y.
    const int R = to.x(210);
    QPainter &painter = canvas.painter();
    const QTransform kept = painter.worldTransform();
    // This matrix maps (x, y) to (R - y, T + x) and is combined with the transform already there,
    // so design x runs down the page and design y runs leftwards from R.
    painter.setWorldTransform(QTransform(0, 1, -1, 0, R, T), true);
    renderObjects(
        canvas,
        [dpiX, dpiY](const QRect &r) {
            // Design x lands on the page's y axis, design y on its x axis.
            const int l = printerPixels(r.left(), dpiY);
            const int t = printerPixels(r.top(), dpiX);
            return QRect(QPoint(l, t), QPoint(printerPixels(r.right() + 1, dpiY) - 1,
                                              printerPixels(r.bottom() + 1, dpiX) - 1));
        },
        true, dpiY, dpiX);
    // The painter's earlier transform is restored before the clip goes.
    painter.setWorldTransform(kept);
    canvas.SelectClipRgn(nullptr);
}

void TQV_CDRForm::PrintJacket(plat::Canvas &canvas, QPoint physicalOffset, double X0, double Y0)
{
    // There is no DrawEventsHeld here: the marks draw only when the caller left DrawEvents set.
    const bool marks = GeometryLabelNumber(Geometry) < 10;
    PrintX0 = X0;
    PrintY0 = Y0;
    PrintPhysicalOffset = physicalOffset;
    // The clip moves with the offsets, as the objects and the marks do.
    const MMToPixels to = MMToPixels::Printer(canvas.dpiX(), canvas.dpiY(), X0, Y0, physicalOffset);
    const plat::TRegion region = PrintedJacketParts().region(to);
    canvas.SelectClipRgn(&region);
    printStraight(canvas, physicalOffset, X0, Y0);
    // The clip is removed before OnDraw, so the marks are not cut by the panels' outline.
    canvas.SelectClipRgn(nullptr);
    if (marks && DrawEvents && OnDraw) {
        canvas.Brush().SetStyle(plat::bsClear);
        OnDraw(this, canvas, uint16_t(FZoomPercent), dtASidePrint);
        canvas.Brush().SetStyle(plat::bsSolid);
    }
}

LabelParts TQV_CDRForm::PrintedSideParts(bool secondHalf) const
{
    if (RotatedPrint)
        return TurnedDiscSideParts(Geometry, secondHalf, PrintMargin);
    return DiscSideParts(Geometry, secondHalf, {2, 2, PrintMargin});
}

LabelParts TQV_CDRForm::PrintedJacketParts() const
{
    return JacketParts(Geometry, JacketMargin(Geometry, PrintMargin));
}

LabelParts TQV_CDRForm::PrintedMiniParts() const
{
    const QList<int> cells = PrintedMiniCells();
    return MiniCellParts(Geometry, std::vector<int>(cells.begin(), cells.end()), PrintMargin);
}

QList<int> TQV_CDRForm::PrintedMiniCells() const
{
    const LabelGeometry &g = Geometry;
    const int columns = plat::Round(g[gpColumns]), rows = plat::Round(g[gpRows]);
    // When CellCount is 0, last is FirstCell - 1 and the list is empty.
    const int last = FirstCell + CellCount - 1;
    QList<int> cells;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            // k numbers the cells from 1, row by row. For example, with 3 columns, FirstCell 2 and
            // CellCount 3, this yields 2, 3, 4.
            const int k = columns * r + c + 1;
            if (k < FirstCell)
                continue;
            // break leaves only the column loop; every later k is larger still, so nothing more is
            // added.
            if (k > last)
                break;
            cells << k;
        }
    }
    return cells;
}

void TQV_CDRForm::PrintMiniSheet(plat::Canvas &canvas, QPoint physicalOffset, double X0, double Y0)
{
    DrawEventsHeld held(DrawEvents);
    const LabelGeometry &g = Geometry;
    const double b = PrintMargin;
    // Bleed takes PrintMargin here and keeps that value after the print.
    Bleed = b;
    PrintX0 = X0;
    PrintY0 = Y0;
    PrintPhysicalOffset = physicalOffset;
    const MMToPixels to = MMToPixels::Printer(canvas.dpiX(), canvas.dpiY(), X0, Y0, physicalOffset);
    for (int k : PrintedMiniCells()) {
        const QPointF corner = MiniCellCorner(g, k);
        const plat::TRegion region = MiniCellAt(g, corner, b).region(to);
        canvas.SelectClipRgn(&region);
        // Every cell gets its own clip and the same objects, offset to that cell's corner.
        printStraight(canvas, physicalOffset, X0 + corner.x(), Y0 + corner.y());
    }
    canvas.SelectClipRgn(nullptr);
}

} // namespace sorvane
