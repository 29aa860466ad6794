#pragma once
// TWorkLabel and its WorkLabel::TLabelSize: the label sheet of old label
// documents. Read only, so that the reader can take the sheet geometry and
// the zoom; never shown or painted.
#include "legacy/OldControl.h"

#include <type_traits>

namespace WorkLabel {

enum TMeasureUnit : uint8_t { muInches, muMillimeters };

class TLabelSize {
public:
    QString LabelCode;
    double Height = 0;
    double Width = 0;
    uint8_t MeasureUnit = muInches;
    uint16_t LabelsPerSheet = 0;
    uint16_t Columns = 0;
    uint16_t Rows = 0;
    float LeftMargin = 0;
    float TopMargin = 0;
    float HorizSpace = 0;
    float VertSpace = 0;
    double RectangleRadius = 0;
    uint8_t Shape = 0; // stRectangle ..
    plat::TColor Color = 0;
    double PageWidth = 0;
    double PageHeight = 0;
    QString LabelKindType;
    float BottomMargin = 0;
};
const plat::PropertyList &labelSizeProperties();
// "muInches", "muMillimeters"; "stRectangle" .. "stCircle".
const QStringList &measureUnitNames();
const QStringList &labelShapeNames();

} // namespace WorkLabel

// The class library's paint box as old work labels publish it (white by
// default): the common ground of the old work labels.
class OldPaintBox : public OldControl {
public:
    explicit OldPaintBox(plat::Component *owner = nullptr);
    const plat::PropertyList &publishedProperties() const override;

    int Anchors = 3;
    plat::TSizeConstraints Constraints;
    uint8_t DragKind = 0;
    bool ParentColor = false;
    bool ParentFont = true;
    plat::Component *PopupMenu = nullptr;
};
const plat::PropertyList &oldPaintBoxProperties();
// "poPortrait", "poLandscape".
const QStringList &printerOrientationNames();

// What the old work labels of both programs publish alike.
class OldWorkLabelBase : public OldPaintBox {
public:
    using OldPaintBox::OldPaintBox;

    uint16_t GetZoomPercent() const { return ZoomPercent; }

    // Kept as read: an old document does not turn the printer.
    uint8_t Orientation = 0;
    uint16_t ZoomPercent = 100;
    int LabelPos = 1;
    int LeftMargin = 0; // also Prn_LeftMargin
    int TopMargin = 0;  // also Prn_TopMargin
    int BottomMargin = 0;
    int LabelCount = 1;
    bool PartPrint = true;
    int LabelPosimsi = 1;
    int C_PageNum = 1;
    int PrintStartPage = 1;
    int PrintEndPage = 1;
};

template <class T, class B, class M>
auto baseGet(M B::*m)
{
    return [m](const T &t) -> M { return t.*m; };
}
template <class T, class B, class M>
auto baseSet(M B::*m)
{
    return [m](T &t, M v) { t.*m = v; };
}

// The properties of an old work label from Orientation to PrintEndPage, in
// stream order: T's LabelSize described by sizeProperties, and T's printer
// margins P_LeftMargin and P_TopMargin of T's own number type.
template <class T>
plat::PropertyBuilder<T> &describeOldWorkLabel(plat::PropertyBuilder<T> &b, plat::PropertyListFn sizeProperties)
{
    using W = OldWorkLabelBase;
    b.enumeration("Orientation", printerOrientationNames(), baseGet<T>(&W::Orientation), baseSet<T>(&W::Orientation))
        .def(0)
        .integer("ZoomPercent", baseGet<T>(&W::ZoomPercent), baseSet<T>(&W::ZoomPercent))
        .def(100)
        .object("LabelSize", sizeProperties, [](T &t) { return &t.LabelSize; })
        .integer("LabelPos", baseGet<T>(&W::LabelPos), baseSet<T>(&W::LabelPos))
        .integer("LeftMargin", baseGet<T>(&W::LeftMargin), baseSet<T>(&W::LeftMargin))
        .integer("TopMargin", baseGet<T>(&W::TopMargin), baseSet<T>(&W::TopMargin))
        .integer("BottomMargin", baseGet<T>(&W::BottomMargin), baseSet<T>(&W::BottomMargin))
        .integer("Prn_LeftMargin", baseGet<T>(&W::LeftMargin), baseSet<T>(&W::LeftMargin))
        .integer("Prn_TopMargin", baseGet<T>(&W::TopMargin), baseSet<T>(&W::TopMargin));
    if constexpr (std::is_floating_point_v<decltype(T::P_LeftMargin)>)
        b.floating("P_LeftMargin", &T::P_LeftMargin).floating("P_TopMargin", &T::P_TopMargin);
    else
        b.integer("P_LeftMargin", &T::P_LeftMargin).integer("P_TopMargin", &T::P_TopMargin);
    return b.integer("LabelCount", baseGet<T>(&W::LabelCount), baseSet<T>(&W::LabelCount))
        .boolean("PartPrint", baseGet<T>(&W::PartPrint), baseSet<T>(&W::PartPrint))
        .integer("LabelPosimsi", baseGet<T>(&W::LabelPosimsi), baseSet<T>(&W::LabelPosimsi))
        .integer("C_PageNum", baseGet<T>(&W::C_PageNum), baseSet<T>(&W::C_PageNum))
        .integer("PrintStartPage", baseGet<T>(&W::PrintStartPage), baseSet<T>(&W::PrintStartPage))
        .integer("PrintEndPage", baseGet<T>(&W::PrintEndPage), baseSet<T>(&W::PrintEndPage));
}

class TWorkLabel : public OldWorkLabelBase {
public:
    explicit TWorkLabel(plat::Component *owner = nullptr);
    QString className() const override { return QStringLiteral("TWorkLabel"); }
    const plat::PropertyList &publishedProperties() const override;

    WorkLabel::TLabelSize LabelSize;
    double P_LeftMargin = 0;
    double P_TopMargin = 0;
    bool Gridflag = false;
    double GridWidth = 3.0;
    plat::TColor GridColor = 0;
    double RulerLP = 0;
    double RulerTP = 0;
};
