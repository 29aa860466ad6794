/*
 * Sets up the old barcode control: its name lists, its initial bounds, the quarter turn of its
 * bounds when the angle changes between upright and sideways, and the property description the
 * document reader uses to fill its fields. Each name list is in the same order as its enum in
 * BarCode.h, so a stored enum value is the index of its name. The description is built once on the
 * first call and reused. It extends the common old-control list, and several properties go through
 * setters such as SetColor, SetEnabled, SetVisible and SetAngle instead of writing fields.
 */
#include "legacy/BarCode.h"

#include "legacy/WorkLabel.h"
#include "platform/Align.h"
#include "platform/GraphicsProperties.h"
#include "platform/Numbers.h"

const QStringList &barCodeTypeNames()
{
    static const QStringList names{
        QStringLiteral("Interleaved2Of5"), QStringLiteral("Code39"),          QStringLiteral("Code128"),
        QStringLiteral("EAN128"),          QStringLiteral("EAN8"),            QStringLiteral("EAN13"),
        QStringLiteral("PostnetZip"),      QStringLiteral("PostnetZipPlus4"), QStringLiteral("Postnet11"),
        QStringLiteral("UPCA"),            QStringLiteral("UPCE"),            QStringLiteral("CodaBar")};
    return names;
}

namespace {
const QStringList &textAligns()
{
    static const QStringList names{QStringLiteral("poNone"),     QStringLiteral("poLeft"),
                                   QStringLiteral("poCenter"),   QStringLiteral("poRight"),
                                   QStringLiteral("poDivision"), QStringLiteral("poUpLeft"),
                                   QStringLiteral("poUpCenter"), QStringLiteral("poUpRight"),
                                   QStringLiteral("poUpDivision")};
    return names;
}
const QStringList &codaBarTypes()
{
    static const QStringList names{QStringLiteral("cbA"), QStringLiteral("cbB"), QStringLiteral("cbC"),
                                   QStringLiteral("cbD")};
    return names;
}
const QStringList &rotations()
{
    static const QStringList names{QStringLiteral("r0"), QStringLiteral("r90"), QStringLiteral("r180"),
                                   QStringLiteral("r270")};
    return names;
}
} // namespace

TBarCode::TBarCode(plat::Component *owner) : OldControl(owner)
{
    // A new barcode starts as a 105 by 105 square at the owner's origin, coloured white.
    SetBounds(0, 0, 105, 105);
    SetColor(plat::clWhite);
}

void TBarCode::RotateBounds()
{
    // The centre, rounded to whole pixels, stays fixed. With Left 0, Top 0, Width 100 and Height
    // 40 the centre is (50, 20), and the new bounds are Left 30, Top -30, Width 40, Height 100,
    // whose centre is again (50, 20).
    const int cx = plat::Round(Left() + Width() / 2.0);
    const int cy = plat::Round(Top() + Height() / 2.0);
    const int left = cx - (cy - Top());
    const int top = cy - (cx - Left());
    SetBounds(left, top, Height(), Width());
}

void TBarCode::SetAngle(TRotate value)
{
    // Only a change between upright (r0, r180) and sideways (r90, r270) swaps width and height: r0
    // to r180 keeps the bounds, while r0 to r90 turns them.
    const bool wasUpright = FAngle == r0 || FAngle == r180;
    const bool upright = value == r0 || value == r180;
    if (wasUpright != upright)
        RotateBounds();
    FAngle = value;
}

const plat::PropertyList &TBarCode::publishedProperties() const
{
    using T = TBarCode;
    using G = plat::GraphicControl;
    // Builds a getter and setter pair for one Component pointer member, so the four references
    // below share one form.
    const auto ref = [](plat::Component *T::*m) {
        return std::make_pair([m](const T &t) { return t.*m; }, [m](T &t, plat::Component *c) { t.*m = c; });
    };
    // Static like the list, so the lambdas it refers to are built once and live as long as it
    // does.
    static const auto popup = ref(&T::PopupMenu);
    static const auto source = ref(&T::DataSource);
    static const auto serial = ref(&T::SerialNo);
    static const auto date = ref(&T::DateTime);
    // Built on the first call and shared by every barcode afterwards.
    static const plat::PropertyList list =
        plat::describe<T>(QStringLiteral("TBarCode"), &oldControlProperties())
            .enumeration("Align", plat::alignNames(), oldGet<T>(&OldControl::Align), oldSet<T>(&OldControl::Align)).def(0)
            .set("Anchors", oldAnchorNames(), &T::Anchors).def(3)
            .color("Color", &G::Color, [](T &t, plat::TColor c) { t.SetColor(c); }).def(plat::clBtnFace)
            .object("Constraints", &plat::sizeConstraintsProperties, [](T &t) { return &t.Constraints; })
            .cursor("DragCursor", oldGet<T>(&OldControl::DragCursor), oldSet<T>(&OldControl::DragCursor)).def(plat::crDrag)
            .enumeration("DragKind", oldDragKindNames(), &T::DragKind).def(0)
            .enumeration("DragMode", oldDragModeNames(), oldGet<T>(&OldControl::DragMode), oldSet<T>(&OldControl::DragMode)).def(0)
            .boolean("Enabled", [](const T &t) { return t.Enabled(); }, [](T &t, bool v) { t.SetEnabled(v); })
            .def(true)
            .object("Font", &plat::fontProperties, [](T &t) { return &t.Font(); })
            .boolean("ParentColor", &T::ParentColor).def(true)
            .boolean("ParentFont", &T::ParentFont).def(true)
            .boolean("ParentShowHint", oldGet<T>(&OldControl::ParentShowHint), oldSet<T>(&OldControl::ParentShowHint)).def(true)
            .reference("PopupMenu", popup.first, popup.second)
            .boolean("ShowHint", &G::ShowHint, &G::SetShowHint)
            .boolean("Visible", [](const T &t) { return t.Visible(); }, [](T &t, bool v) { t.SetVisible(v); })
            .def(true)
            .string("Text", &T::Text)
            .enumeration("BarCodeType", barCodeTypeNames(), &T::BarCodeType).def(Interleaved2Of5)
            .floating("XDimension", &T::XDimension).noDefault()
            .floating("Ratio", &T::Ratio).noDefault()
            .color("BarColor", &T::BarColor).def(plat::clBlack)
            .boolean("QuietZone", &T::QuietZone).def(true)
            .boolean("AutoSizing", &T::AutoSizing).def(true)
            .enumeration("HumanReadable", textAligns(), &T::HumanReadable).def(poNone)
            .boolean("ShowStartStop", &T::ShowStartStop).def(true)
            .enumeration("CodaBarType", codaBarTypes(), &T::CodaBarType).def(cbA)
            .enumeration("Angle", rotations(), &T::Angle, &T::SetAngle).def(r0)
            .string("DataField", &T::DataField)
            .reference("DataSource", source.first, source.second)
            .reference("SerialNo", serial.first, serial.second)
            .reference("DateTime", date.first, date.second)
            .floating("ImsiFontSize", &T::ImsiFontSize)
            .string("OnlyName", &T::OnlyName)
            .integer("IndexTop", &T::IndexTop)
            .integer("IndexLeft", &T::IndexLeft)
            .string("FieldName", &T::FieldName)
            .boolean("LockFlag", &T::LockFlag).def(false)
            .floating("mpLeft", &T::mpLeft)
            .floating("mpTop", &T::mpTop)
            .floating("mpHeight", &T::mpHeight)
            .floating("mpWidth", &T::mpWidth)
            .build();
    return list;
}
