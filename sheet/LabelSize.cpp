/*
 * Implements the persistent label stock: a property list that publishes its fields for streaming,
 * a range check on its lengths and cell counts, setters that report size changes, and copying into
 * another stock. The Height/Width and PageWidth/PageHeight setters go through SetSize and
 * SetPageSize, which call Change only for a new value. Change tells the owner first, then the
 * users. AssignTo copies only Height and Width and then runs the target's Change, so the target's
 * owner and users hear of it.
 */
#include "sheet/LabelSize.h"

#include "platform/PublishedProperties.h"

#include <cmath>

TQV_LabelSize::TQV_LabelSize() = default;

const plat::PropertyList &TQV_LabelSize::properties()
{
    using L = TQV_LabelSize;
    // A function-local static, so the list is built once, on the first call, and every later call
    // returns the same object.
    static const plat::PropertyList list =
        plat::describe<L>(QStringLiteral("TQV_LabelSize"))
            .string("LabelCode", &L::LabelCode, &L::SetLabelCode)
            .floating("Height", &L::Height, &L::SetHeight)
            .floating("Width", &L::Width, &L::SetWidth)
            .enumeration("MeasureUnit", {QStringLiteral("muInches"), QStringLiteral("muMillimeters")},
                         &L::MeasureUnit, &L::SetMeasureUnit)
            .def(muMillimeters)
            .integer("LabelsPerSheet", &L::LabelsPerSheet, &L::SetLabelsPerSheet)
            .integer("Columns", &L::Columns, &L::SetColumns)
            .integer("Rows", &L::Rows, &L::SetRows)
            .single("LeftMargin", &L::LeftMargin, &L::SetLeftMargin)
            .single("RightMargin", &L::RightMargin, &L::SetRightMargin)
            .single("TopMargin", &L::TopMargin, &L::SetTopMargin)
            .single("BottomMargin", &L::BottomMargin, &L::SetBottomMargin)
            .single("HorizSpace", &L::HorizSpace, &L::SetHorizSpace)
            .single("VertSpace", &L::VertSpace, &L::SetVertSpace)
            .floating("RectangleRadius", &L::RectangleRadius, &L::SetRectangleRadius)
            .enumeration("Shape",
                         {QStringLiteral("stRectangle"), QStringLiteral("stSquare"), QStringLiteral("stRoundRect"),
                          QStringLiteral("stRoundSquare"), QStringLiteral("stEllipse"), QStringLiteral("stCircle")},
                         &L::Shape, &L::SetShape)
            .color("Color", &L::Color, &L::SetColor)
            .string("C_Code", &L::C_Code, &L::SetC_Code)
            .floating("PageWidth", &L::PageWidth, &L::SetPageWidth)
            .floating("PageHeight", &L::PageHeight, &L::SetPageHeight)
            .string("LabelKindType", &L::LabelKindType, &L::SetLabelKindType)
            .string("Paper", &L::Paper, &L::SetPaper)
            .build();
    return list;
}

bool TQV_LabelSize::InRange() const
{
    // Rejects NaN, infinities and anything past ±kMaxSheetLength. For example, 10000 passes and
    // 10000.5 fails. The float margins and spaces are widened to double before the check.
    const auto length = [](double v) { return std::isfinite(v) && std::abs(v) <= kMaxSheetLength; };
    for (double v : {FHeight, FWidth, double(FLeftMargin), double(FRightMargin), double(FTopMargin),
                     double(FBottomMargin), double(FHorizSpace), double(FVertSpace), FRectangleRadius, FPageWidth,
                     FPageHeight})
        if (!length(v))
            return false;
    // Columns and Rows are unsigned, so only the upper bound can fail: 99 passes and 100 fails.
    return FColumns <= kMaxSheetCells && FRows <= kMaxSheetCells;
}

void TQV_LabelSize::SetSize(int index, double value)
{
    // Only index 0 selects Height; any other index, such as 5, writes Width.
    double &field = index == 0 ? FHeight : FWidth;
    // An exact comparison, so writing an unchanged value fires nothing. A NaN never compares
    // equal, so it is always stored and always fires Change.
    if (field == value)
        return;
    field = value;
    Change();
}

void TQV_LabelSize::SetPageSize(int index, double value)
{
    // Only index 0 selects PageWidth; any other index writes PageHeight.
    double &field = index == 0 ? FPageWidth : FPageHeight;
    if (field == value)
        return;
    field = value;
    Change();
}

void TQV_LabelSize::AssignTo(plat::Persistent &dest) const
{
    auto *target = dynamic_cast<TQV_LabelSize *>(&dest);
    if (!target) {
        plat::Persistent::AssignTo(dest);
        return;
    }
    // The fields are written directly rather than through SetSize, so the target's Change fires
    // exactly once, even when neither value differed. The target's other fields keep their values.
    target->FHeight = FHeight;
    target->FWidth = FWidth;
    target->Change();
}

void TQV_LabelSize::Change()
{
    // Either hook may be empty. The owner runs first, so it has already followed the new size when
    // the users' OnChange sees it.
    if (ownerChanged)
        ownerChanged();
    if (OnChange)
        OnChange(this);
}
