#pragma once
// Geometry of a label stock: the persistent TQV_LabelSize that the work label
// owns and streams (every length in inches), and the plain TLabelSize record
// that the new-job dialog and the stock buttons carry.
#include "platform/Color.h"
#include "platform/Persistent.h"

#include <QString>
#include <cstdint>
#include <functional>

namespace plat {
class PropertyList;
}
class TQV_WorkLabel;

// Units of a stock's lengths (not the rulers' unit of the same name).
enum TMeasureUnit : uint8_t { muInches, muMillimeters };

// Shape codes of a stock (the class library's shape types): 0 rectangle,
// 2 rounded rectangle, 5 circle; the others draw no label body.
enum TShapeType : uint8_t { stRectangle, stSquare, stRoundRect, stRoundSquare, stEllipse, stCircle };

class TQV_LabelSize : public plat::Persistent {
public:
    TQV_LabelSize();
    QString className() const override { return QStringLiteral("TQV_LabelSize"); }

    // LabelCode, Height, Width, MeasureUnit (default muMillimeters),
    // LabelsPerSheet, Columns, Rows, LeftMargin, RightMargin, TopMargin,
    // BottomMargin, HorizSpace, VertSpace (Single), RectangleRadius, Shape,
    // Color, C_Code, PageWidth, PageHeight, LabelKindType, Paper.
    static const plat::PropertyList &properties();

    const QString &LabelCode() const { return FLabelCode; }
    void SetLabelCode(const QString &v) { FLabelCode = v; }
    double Height() const { return FHeight; }
    double Width() const { return FWidth; }
    // Index 0 Height, 1 Width; Change only when the value differs.
    void SetSize(int index, double value);
    void SetHeight(double v) { SetSize(0, v); }
    void SetWidth(double v) { SetSize(1, v); }
    TMeasureUnit MeasureUnit() const { return FMeasureUnit; }
    void SetMeasureUnit(TMeasureUnit v) { FMeasureUnit = v; }
    uint16_t LabelsPerSheet() const { return FLabelsPerSheet; }
    void SetLabelsPerSheet(uint16_t v) { FLabelsPerSheet = v; }
    uint16_t Columns() const { return FColumns; }
    void SetColumns(uint16_t v) { FColumns = v; }
    uint16_t Rows() const { return FRows; }
    void SetRows(uint16_t v) { FRows = v; }
    float LeftMargin() const { return FLeftMargin; }
    void SetLeftMargin(float v) { FLeftMargin = v; }
    float RightMargin() const { return FRightMargin; }
    void SetRightMargin(float v) { FRightMargin = v; }
    float TopMargin() const { return FTopMargin; }
    void SetTopMargin(float v) { FTopMargin = v; }
    float BottomMargin() const { return FBottomMargin; }
    void SetBottomMargin(float v) { FBottomMargin = v; }
    float HorizSpace() const { return FHorizSpace; }
    void SetHorizSpace(float v) { FHorizSpace = v; }
    float VertSpace() const { return FVertSpace; }
    void SetVertSpace(float v) { FVertSpace = v; }
    double RectangleRadius() const { return FRectangleRadius; }
    void SetRectangleRadius(double v) { FRectangleRadius = v; }
    uint8_t Shape() const { return FShape; }
    void SetShape(uint8_t v) { FShape = v; }
    plat::TColor Color() const { return FColor; }
    void SetColor(plat::TColor v) { FColor = v; }
    const QString &C_Code() const { return FC_Code; }
    void SetC_Code(const QString &v) { FC_Code = v; }
    double PageWidth() const { return FPageWidth; }
    double PageHeight() const { return FPageHeight; }
    // Index 0 PageWidth, 1 PageHeight; Change only when the value differs.
    void SetPageSize(int index, double value);
    void SetPageWidth(double v) { SetPageSize(0, v); }
    void SetPageHeight(double v) { SetPageSize(1, v); }
    const QString &LabelKindType() const { return FLabelKindType; }
    void SetLabelKindType(const QString &v) { FLabelKindType = v; }
    const QString &Paper() const { return FPaper; }
    void SetPaper(const QString &v) { FPaper = v; }

    // False for a stock no sheet can have: a length that is not a number or
    // beyond kMaxSheetLength either way, more than kMaxSheetCells rows or
    // columns. Readers of documents refuse such a stock, so that the sheet's
    // pixel arithmetic stays inside an int.
    bool InRange() const;
    static constexpr double kMaxSheetLength = 10000;
    static constexpr int kMaxSheetCells = 99;

    // Called with the object after Height, Width or the page size changed.
    std::function<void(TQV_LabelSize *sender)> OnChange;
    // The owner's own notice of the same changes (the work label follows its
    // size with it); separate from OnChange, which belongs to the users.
    std::function<void()> ownerChanged;

protected:
    // Into another TQV_LabelSize: Height and Width only, then its Change.
    // Any other destination is an AssignError.
    void AssignTo(plat::Persistent &dest) const override;
    virtual void Change();

private:
    QString FLabelCode;
    double FHeight = 0;
    double FWidth = 0;
    TMeasureUnit FMeasureUnit = muInches;
    uint16_t FLabelsPerSheet = 0;
    uint16_t FColumns = 0;
    uint16_t FRows = 0;
    float FLeftMargin = 0;
    float FRightMargin = 0;
    float FTopMargin = 0;
    float FBottomMargin = 0;
    float FHorizSpace = 0;
    float FVertSpace = 0;
    double FRectangleRadius = 0;
    uint8_t FShape = stRectangle;
    plat::TColor FColor = 0;
    QString FC_Code;
    double FPageWidth = 0;
    double FPageHeight = 0;
    QString FLabelKindType;
    QString FPaper;
};

// The stock as a plain record. The defaults are those of the stock button
// (an A4 sheet of 2 x 2 labels in millimetres); records filled from the
// catalogue hold inches.
struct TLabelSize {
    QString Paper = QStringLiteral("A4");
    QString LabelCode = QStringLiteral("V2719");
    double PageWidth = 210;
    double PageHeight = 297;
    double Width = 95;
    double Height = 140;
    uint16_t Columns = 2;
    uint16_t Rows = 2;
    uint16_t LabelsPerSheet = 4;
    double LeftMargin = 5;
    double RightMargin = 5;
    double TopMargin = 3;
    double BottomMargin = 4;
    double HorizSpace = 10;
    double VertSpace = 10;
    double RectangleRadius = 5;
    uint8_t Shape = stRoundRect;
    plat::TColor Color = plat::clWhite;
    QString Product;
    uint8_t MeasureUnit = 1;
};

// The stock geometry a work label owns.
TQV_LabelSize *GetLabelSize(const TQV_WorkLabel *workLabel);
