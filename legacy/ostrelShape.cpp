/*
 * Gives the old free shape its published properties so that an old label document can be read into
 * it. Two name lists turn stored enumeration values into names by position. The constructor sets
 * the defaults a fresh shape has, and publishedProperties builds one shared list describing every
 * field in stream order.
 */
#include "legacy/ostrelShape.h"

#include "platform/Align.h"
#include "platform/GraphicsProperties.h"

// Index i names the TMultiShapeType value i, so this order must match the enum's; Shape is read
// and written through it.
const QStringList &oldMultiShapeTypeNames()
{
    static const QStringList names{
        QStringLiteral("mstLine"),       QStringLiteral("mstDLine"),        QStringLiteral("mstVLine"),
        QStringLiteral("mstSquare"),     QStringLiteral("mstRoundRect"),    QStringLiteral("mstRoundSquare"),
        QStringLiteral("mstRectangle"),  QStringLiteral("mstEllipse"),      QStringLiteral("mstCircle"),
        QStringLiteral("mstTriAngle"),   QStringLiteral("mstTriAngleLean"), QStringLiteral("mstRectLean"),
        QStringLiteral("mstRectLeanMid"), QStringLiteral("mstRectLeanCenter"), QStringLiteral("mstFive"),
        QStringLiteral("mstSix"),        QStringLiteral("mstOctopus"),      QStringLiteral("mstCross"),
        QStringLiteral("mstLove")};
    return names;
}

namespace {
// spTop to spLeft, for StartType, which holds the index as a uint8_t.
const QStringList &startTypes()
{
    static const QStringList names{QStringLiteral("spTop"), QStringLiteral("spRight"), QStringLiteral("spBottom"),
                                   QStringLiteral("spLeft")};
    return names;
}
} // namespace

TostrelShape::TostrelShape(plat::Component *owner) : OldControl(owner)
{
    // The bounds are set to 65 by 65 first, so that Start below is a quarter of that width: 65 / 4
    // gives 16, the field's declared default.
    SetBounds(0, 0, 65, 65);
    Start = Width() / 4;
    Brush.SetColor(plat::clWhite);
    Brush.SetStyle(plat::bsSolid);
}

const plat::PropertyList &TostrelShape::publishedProperties() const
{
    using T = TostrelShape;
    using G = plat::GraphicControl;
    // Built on the first call and shared by every shape after it. Members of OldControl go through
    // oldGet and oldSet, and Enabled and Visible through their accessors, since they are not plain
    // fields of TostrelShape.
    static const plat::PropertyList list =
        plat::describe<T>(QStringLiteral("TostrelShape"), &oldControlProperties())
            .enumeration("StartType", startTypes(), &T::StartType).def(0)
            .integer("Angle", &T::Angle).def(0)
            .integer("Start", &T::Start)
            .enumeration("Align", plat::alignNames(), oldGet<T>(&OldControl::Align), oldSet<T>(&OldControl::Align)).def(0)
            .object("Brush", &plat::brushProperties, [](T &t) { return &t.Brush; })
            .cursor("DragCursor", oldGet<T>(&OldControl::DragCursor), oldSet<T>(&OldControl::DragCursor)).def(plat::crDrag)
            .enumeration("DragMode", oldDragModeNames(), oldGet<T>(&OldControl::DragMode), oldSet<T>(&OldControl::DragMode)).def(0)
            .boolean("Enabled", [](const T &t) { return t.Enabled(); }, [](T &t, bool v) { t.SetEnabled(v); })
            .def(true)
            .boolean("ParentShowHint", oldGet<T>(&OldControl::ParentShowHint), oldSet<T>(&OldControl::ParentShowHint)).def(true)
            .object("Pen", &plat::penProperties, [](T &t) { return &t.Pen; })
            .enumeration("Shape", oldMultiShapeTypeNames(), &T::Shape).def(omstLine)
            .boolean("ShowHint", &G::ShowHint, &G::SetShowHint)
            .boolean("Visible", [](const T &t) { return t.Visible(); }, [](T &t, bool v) { t.SetVisible(v); })
            .def(true)
            .boolean("LockFlag", &T::LockFlag).def(false)
            .floating("mpLeft", &T::mpLeft)
            .floating("mpTop", &T::mpTop)
            .floating("mpHeight", &T::mpHeight)
            .floating("mpWidth", &T::mpWidth)
            .boolean("LinePosTop", &T::LinePosTop).def(true)
            .build();
    return list;
}
