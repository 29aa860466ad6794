#pragma once
// TWorkLabel and its WorkLabel::TLabelSize: the label sheet of old label
// documents. Read only, so that the reader can take the sheet geometry and
// the zoom; never shown or painted.
#include "legacy/OldControl.h"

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

class TWorkLabel : public OldPaintBox {
public:
    explicit TWorkLabel(plat::Component *owner = nullptr);
    QString className() const override { return QStringLiteral("TWorkLabel"); }
    const plat::PropertyList &publishedProperties() const override;

    uint16_t GetZoomPercent() const { return ZoomPercent; }

    WorkLabel::TLabelSize LabelSize;
    // Kept as read: an old document does not turn the printer.
    uint8_t Orientation = 0;
    uint16_t ZoomPercent = 100;
    int LabelPos = 1;
    int LeftMargin = 0; // also Prn_LeftMargin
    int TopMargin = 0;  // also Prn_TopMargin
    int BottomMargin = 0;
    double P_LeftMargin = 0;
    double P_TopMargin = 0;
    int LabelCount = 1;
    bool PartPrint = true;
    int LabelPosimsi = 1;
    int C_PageNum = 1;
    int PrintStartPage = 1;
    int PrintEndPage = 1;
    bool Gridflag = false;
    double GridWidth = 3.0;
    plat::TColor GridColor = 0;
    double RulerLP = 0;
    double RulerTP = 0;
};
