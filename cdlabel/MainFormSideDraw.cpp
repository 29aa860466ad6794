// Guides and marks of the label kinds: the guide shapes on the surfaces and
// the OnDraw handlers that place them on screen or draw the outlines into a
// preview or a printed page.
#include "cdlabel/MainForm.h"

#include "cdlabel/QV_CDRPaper.h"
#include "platform/Canvas.h"
#include "sheet/QV_Commlib.h"

namespace sorvane {

namespace {

// Returns the top-left corner of the surface's paper box, which the screen pass uses as the offset
// for placing that surface's guides.
QPoint paperOrigin(const TQV_CDRForm *surface)
{
    return surface->PaperBox()->BoundsRect().topLeft();
}

// Printer passes: the canvas's resolutions, the paper at the surface's print
// offsets, the canvas at the printer's physical offset.
MMToPixels printScale(const TQV_CDRForm *surface, const plat::Canvas &canvas)
{
    // Used only by the jacket's A-side print pass; preview passes use MMToPixels::Screen(100)
    // instead.
    return MMToPixels::Printer(canvas.dpiX(), canvas.dpiY(), surface->PrintX0, surface->PrintY0,
                               surface->PrintPhysicalOffset);
}

} // namespace

// Must run before any surface paints or lays out, because the OnDraw and OnLayoutChanged handlers
// set here read the guide members this table fills.
void TMainForm::CreateGuideShapes()
{
    struct Spec {
        // A pointer-to-member, so the loop can store each new guide through this->*field without a
        // separate assignment per member.
        TGuideShapes *TMainForm::*field;
        const char *name;
        TQV_CDRForm *surface;
        GuideShapesType shape;
        bool mask;   // drawn with the mask pen mode
        // Selects psDot instead of psSolid; only GuideShape9, GuideShape10 and GuideShapeCenter
        // set it.
        bool dotted;
    };
    // Twenty-five rows: six for each disc side, eleven for the jacket and two for the mini sheet.
    const Spec specs[] = {
        {&TMainForm::ASideBigCircle, "ASideBigCircle", ASide, gsCircle, true, false},
        {&TMainForm::ASideSmallCircle, "ASideSmallCircle", ASide, gsEllipse, true, false},
        {&TMainForm::ASideTopRect1, "ASideTopRect1", ASide, gsRectangle, true, false},
        {&TMainForm::ASideTopRect2, "ASideTopRect2", ASide, gsRectangle, true, false},
        {&TMainForm::ASideLeftRect, "ASideLeftRect", ASide, gsRectangle, true, false},
        {&TMainForm::ASideRightRect, "ASideRightRect", ASide, gsRectangle, true, false},
        {&TMainForm::BSideBigCircle, "BSideBigCircle", BSide, gsCircle, true, false},
        {&TMainForm::BSideSmallCircle, "BSideSmallCircle", BSide, gsEllipse, true, false},
        {&TMainForm::BSideTopRect1, "BSideTopRect1", BSide, gsRectangle, true, false},
        {&TMainForm::BSideTopRect2, "BSideTopRect2", BSide, gsRectangle, true, false},
        {&TMainForm::BSideLeftRect, "BSideLeftRect", BSide, gsRectangle, true, false},
        {&TMainForm::BSideRightRect, "BSideRightRect", BSide, gsRectangle, true, false},
        {&TMainForm::GuideShape1, "GuideShape1", Jacket, gsHLine, false, false},
        {&TMainForm::GuideShape2, "GuideShape2", Jacket, gsHLine, false, false},
        {&TMainForm::GuideShape3, "GuideShape3", Jacket, gsVLine, false, false},
        {&TMainForm::GuideShape4, "GuideShape4", Jacket, gsVLine, false, false},
        {&TMainForm::GuideShape5, "GuideShape5", Jacket, gsHLine, false, false},
        {&TMainForm::GuideShape6, "GuideShape6", Jacket, gsHLine, false, false},
        {&TMainForm::GuideShape7, "GuideShape7", Jacket, gsVLine, false, false},
        {&TMainForm::GuideShape8, "GuideShape8", Jacket, gsVLine, false, false},
        {&TMainForm::GuideShape9, "GuideShape9", Jacket, gsVLine, true, true},
        {&TMainForm::GuideShape10, "GuideShape10", Jacket, gsVLine, true, true},
        {&TMainForm::GuideShapeCenter, "GuideShapeCenter", Jacket, gsHLine, false, true},
        {&TMainForm::MiniCDBIgCircle, "MiniCDBIgCircle", MiniCDR, gsEllipse, true, false},
        {&TMainForm::MiniCDSmallCircle, "MiniCDSmallCircle", MiniCDR, gsEllipse, true, false},
    };
    for (const Spec &spec : specs) {
        auto *guide = new TGuideShapes(this);
        guide->setName(QLatin1String(spec.name));
        guide->SetShape(spec.shape);
        guide->SetRadios(0);
        // Every guide gets a blue pen and a clear brush, so only its outline shows and the design
        // underneath stays visible.
        guide->Pen().SetColor(plat::clBlue);
        guide->Pen().SetStyle(spec.dotted ? plat::psDot : plat::psSolid);
        if (spec.mask)
            guide->Pen().SetMode(plat::pmMask);
        guide->Brush().SetStyle(plat::bsClear);
        // The mini sheet's circles show once a mini kind places them.
        if (spec.surface == MiniCDR)
            guide->SetVisible(false);
        guide->SetParent(spec.surface);
        // sideGuides, jacketGuides and SurfaceGuides read the members filled here.
        this->*spec.field = guide;
    }

    ASide->OnDraw = [this](TQV_CDRForm *s, plat::Canvas &c, uint16_t z, TDrawTarget t) { ASideDraw(s, c, z, t); };
    // BSide shares ASide's handler; ASideDraw picks the guide set from GuideSide, not from the
    // sender.
    BSide->OnDraw = ASide->OnDraw;
    Jacket->OnDraw = [this](TQV_CDRForm *s, plat::Canvas &c, uint16_t z, TDrawTarget t) { JacketDraw(s, c, z, t); };
    MiniCDR->OnDraw = [this](TQV_CDRForm *s, plat::Canvas &c, uint16_t z, TDrawTarget t) { MiniCDRDraw(s, c, z, t); };
    // A new zoom or paper sizes the work area and places the surface's guides
    // again, only while the surface is of the kind shown: a hidden surface
    // keeps the geometry of an earlier kind and must not set DiscOrigin.
    for (TQV_CDRForm *surface : {ASide, BSide, Jacket, MiniCDR}) {
        surface->OnLayoutChanged = [this](TQV_CDRForm *s) {
            if (m_surfaceContent)
                layoutWork(); // the scroll area grows with the paper
            // Maps the surface to the group number GeometryGroup returns for its kind: the jacket
            // is 2, the mini sheet 3 and both disc sides 1.
            const int group = s == Jacket ? 2 : s == MiniCDR ? 3 : 1;
            if (GeometryGroup(KindGeometry) != group)
                return;
            // PlaceSurfaceGuides overwrites GuideSide with 1, 2 or 3, so it is saved and restored;
            // a layout change on one surface then leaves unchanged which side a later screen pass
            // places.
            const int kept = GuideSide;
            PlaceSurfaceGuides(s);
            GuideSide = kept;
        };
    }
}

// Side 1 gives the A-side set; any other value, including 0 or 3, gives the B-side set.
SideGuideSet TMainForm::sideGuides(int side) const
{
    if (side == 1)
        return {ASideBigCircle, ASideSmallCircle, ASideTopRect1, ASideTopRect2, ASideLeftRect, ASideRightRect};
    return {BSideBigCircle, BSideSmallCircle, BSideTopRect1, BSideTopRect2, BSideLeftRect, BSideRightRect};
}

JacketGuideSet TMainForm::jacketGuides() const
{
    JacketGuideSet set;
    set.Shape = {GuideShape1, GuideShape2, GuideShape3, GuideShape4, GuideShape5,
                 GuideShape6, GuideShape7, GuideShape8, GuideShape9, GuideShape10};
    set.Center = GuideShapeCenter;
    return set;
}

QList<TGuideShapes *> TMainForm::SurfaceGuides(const TQV_CDRForm *surface) const
{
    QList<TGuideShapes *> list;
    // A surface that is none of the four gives an empty list. The jacket's list holds its ten
    // shapes followed by the centre line, eleven entries in all.
    if (surface == ASide || surface == BSide) {
        const SideGuideSet s = sideGuides(surface == ASide ? 1 : 2);
        list = {s.BigCircle, s.SmallCircle, s.TopRect1, s.TopRect2, s.LeftRect, s.RightRect};
    } else if (surface == Jacket) {
        const JacketGuideSet j = jacketGuides();
        list = QList<TGuideShapes *>(j.Shape.begin(), j.Shape.end());
        list << j.Center;
    } else if (surface == MiniCDR) {
        list = {MiniCDBIgCircle, MiniCDSmallCircle};
    }
    return list;
}

// The screen pass places guides only when GuideSide is 1 or 2; with 3 it places nothing. Only the
// A-side preview draws outlines, and every other target draws nothing. DiscOrigin is set on every
// call and for every target, from KindGeometry rather than the sender's geometry.
void TMainForm::ASideDraw(TQV_CDRForm *sender, plat::Canvas &canvas, uint16_t zoomPercent, TDrawTarget target)
{
    Q_UNUSED(sender);
    const LabelGeometry &g = KindGeometry;
    if (target == dtScreenDraw) {
        if (GuideSide == 1)
            PlaceSideGuides(sideGuides(1), g, zoomPercent, paperOrigin(ASide));
        else if (GuideSide == 2)
            PlaceSideGuides(sideGuides(2), g, zoomPercent, paperOrigin(BSide));
    } else if (target == dtASidePreview) {
        // Drawn at 100 percent screen scale, whatever zoom the surface shows.
        DrawSideOutlines(canvas, g, MMToPixels::Screen(100));
    }
    DiscOrigin = QPointF(g[gpDiscLeft], g[gpDiscTop]);
}

// Uses the jacket's own geometry. The screen pass places guides, the B-side preview draws marks
// from that geometry, and the A-side preview and print draw fixed marks with texts. Any other
// target draws nothing.
void TMainForm::JacketDraw(TQV_CDRForm *sender, plat::Canvas &canvas, uint16_t zoomPercent, TDrawTarget target)
{
    const LabelGeometry &g = Jacket->Geometry;
    // Evaluated only by the two fixed-mark targets, so IniFileName is read at most once per such
    // call and edits to it show at the next preview or print.
    const auto texts = [] {
        return JacketTexts{ReadIniString(IniFileName, QStringLiteral("FontName"), QStringLiteral("FontName")),
                           ReadIniString(IniFileName, QStringLiteral("jacket"), QStringLiteral("cutting")),
                           ReadIniString(IniFileName, QStringLiteral("jacket"), QStringLiteral("fold"))};
    };
    switch (target) {
    case dtScreenDraw:
        PlaceJacketGuides(jacketGuides(), g, zoomPercent, paperOrigin(Jacket));
        break;
    case dtBSidePreview:
        DrawJacketMarks(canvas, g, MMToPixels::Screen(100));
        break;
    case dtASidePreview:
        DrawFixedJacketMarks(canvas, texts(), MMToPixels::Screen(100));
        break;
    case dtASidePrint:
        // sender is null when the jacket is reached through PlaceSurfaceGuides, so the scale falls
        // back to the jacket's own print offsets.
        DrawFixedJacketMarks(canvas, texts(), printScale(sender ? sender : Jacket, canvas));
        break;
    default:
        break;
    }
}

// Does nothing unless the mini sheet's geometry is of group 3. The screen pass takes DiscOrigin
// from what PlaceMiniGuides returns, and only the A-side preview draws the outline.
void TMainForm::MiniCDRDraw(TQV_CDRForm *sender, plat::Canvas &canvas, uint16_t zoomPercent, TDrawTarget target)
{
    Q_UNUSED(sender);
    const LabelGeometry &g = MiniCDR->Geometry;
    if (GeometryGroup(g) != 3)
        return;
    if (target == dtScreenDraw)
        DiscOrigin = PlaceMiniGuides({MiniCDBIgCircle, MiniCDSmallCircle}, g, zoomPercent);
    else if (target == dtASidePreview)
        DrawMiniOutline(canvas, g, MMToPixels::Screen(100));
}

// Runs a screen pass outside painting on a MeasureCanvas, since placing guides draws nothing. It
// sets GuideSide to 1, 2 or 3 for the disc sides and the jacket, leaves GuideSide as it was for
// the mini sheet, and does nothing for any other surface.
void TMainForm::PlaceSurfaceGuides(TQV_CDRForm *surface)
{
    plat::MeasureCanvas canvas;
    const uint16_t zoom = uint16_t(surface->ZoomPercent());
    if (surface == ASide || surface == BSide) {
        GuideSide = surface == ASide ? 1 : 2;
        ASideDraw(nullptr, canvas, zoom, dtScreenDraw);
    } else if (surface == Jacket) {
        GuideSide = 3;
        JacketDraw(nullptr, canvas, zoom, dtScreenDraw);
    } else if (surface == MiniCDR) {
        MiniCDRDraw(nullptr, canvas, zoom, dtScreenDraw);
    }
}

// For group 1, ASide is placed last, so GuideSide ends at 1. Any group other than 1 to 3 places
// nothing.
void TMainForm::PlaceKindGuides(int group)
{
    if (group == 1) {
        PlaceSurfaceGuides(BSide);
        PlaceSurfaceGuides(ASide);
    } else if (group == 2) {
        // The side handler places nothing for the jacket but stores the
        // origin of the kind's second rectangle.
        GuideSide = 3;
        // A measuring canvas is used here too; ASideDraw's screen pass needs no real drawing
        // target.
        plat::MeasureCanvas canvas;
        ASideDraw(nullptr, canvas, uint16_t(Jacket->ZoomPercent()), dtScreenDraw);
        PlaceSurfaceGuides(Jacket);
    } else if (group == 3) {
        PlaceSurfaceGuides(MiniCDR);
    }
}

// Passes the surface as sender, so the jacket's print pass scales by this surface's offsets. For
// either disc side only dtASidePreview draws anything, and a surface that is none of the four is
// ignored.
void TMainForm::DrawSurfaceOutlines(TQV_CDRForm *surface, plat::Canvas &canvas, TDrawTarget target)
{
    const uint16_t zoom = uint16_t(surface->ZoomPercent());
    if (surface == ASide || surface == BSide)
        ASideDraw(surface, canvas, zoom, target);
    else if (surface == Jacket)
        JacketDraw(surface, canvas, zoom, target);
    else if (surface == MiniCDR)
        MiniCDRDraw(surface, canvas, zoom, target);
}

} // namespace sorvane
