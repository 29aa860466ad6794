// Stock geometry: change notices, assignment, streaming of its units and
// single-precision margins.
#include "platform/PublishedProperties.h"
#include "sheet/LabelSize.h"
#include "sheet/WorkLabel.h"

#include <gtest/gtest.h>

#include <QBuffer>

namespace {

// Wraps a label size whose OnChange checks that the sender is the wrapped object and counts
// notices.
struct Counted {
    TQV_LabelSize size;
    int changes = 0;
    Counted()
    {
        size.OnChange = [this](TQV_LabelSize *sender) {
            EXPECT_EQ(sender, &size);
            ++changes;
        };
    }
};

TEST(LabelSize, AfterCreationInchesAndZero)
{
    TQV_LabelSize s;
    EXPECT_EQ(s.MeasureUnit(), muInches);
    EXPECT_EQ(s.Width(), 0);
    EXPECT_EQ(s.Columns(), 0);
    EXPECT_EQ(s.Shape(), stRectangle);
    EXPECT_TRUE(s.LabelCode().isEmpty());
    EXPECT_FALSE(s.OnChange);
}

// Only height and width come from the source, with one notice; the destination keeps its columns,
// label code, page width and margin, so the source's 8.27 page width is not taken and dest keeps
// 0.
TEST(LabelSize, AssignCopiesOnlyTheSizeAndNotifiesOnce)
{
    TQV_LabelSize src;
    src.SetHeight(1.5);
    src.SetWidth(2.25);
    src.SetColumns(4);
    src.SetLabelCode(QStringLiteral("V2719"));
    src.SetPageWidth(8.27);
    src.SetLeftMargin(0.5f);

    Counted dest;
    dest.size.SetColumns(2);
    dest.size.SetLabelCode(QStringLiteral("V1000"));
    dest.size.SetLeftMargin(0.25f);
    // Zeroed so only the notice from Assign is counted.
    dest.changes = 0;
    dest.size.Assign(&src);

    EXPECT_EQ(dest.size.Height(), 1.5);
    EXPECT_EQ(dest.size.Width(), 2.25);
    EXPECT_EQ(dest.size.Columns(), 2);
    EXPECT_EQ(dest.size.LabelCode(), QStringLiteral("V1000"));
    EXPECT_EQ(dest.size.PageWidth(), 0);
    EXPECT_EQ(dest.size.LeftMargin(), 0.25f);
    EXPECT_EQ(dest.changes, 1);
}

// Height, width, page width and page height notify only when the new value differs from the stored
// one; setting the same value again sends nothing.
TEST(LabelSize, ChangeOnlyForRealSizeChanges)
{
    Counted c;
    c.size.SetHeight(2.0);
    c.size.SetPageWidth(8.5);
    EXPECT_EQ(c.changes, 2);
    c.size.SetHeight(2.0);
    c.size.SetPageWidth(8.5);
    EXPECT_EQ(c.changes, 2);
    c.size.SetWidth(1.0);
    c.size.SetPageHeight(11.0);
    EXPECT_EQ(c.changes, 4);

    // Plain properties are written without a notice.
    c.size.SetLeftMargin(0.3f);
    c.size.SetColumns(3);
    c.size.SetRows(7);
    c.size.SetRectangleRadius(0.1);
    c.size.SetShape(stCircle);
    c.size.SetMeasureUnit(muMillimeters);
    c.size.SetLabelCode(QStringLiteral("X"));
    EXPECT_EQ(c.changes, 4);
}

class OtherPersistent : public plat::Persistent {
public:
    QString className() const override { return QStringLiteral("TFont"); }
};

// Assigning a label size to any other persistent class throws AssignError naming both classes; a
// null source throws too.
TEST(LabelSize, AssignToAnotherClassIsAnAssignError)
{
    TQV_LabelSize src;
    OtherPersistent other;
    try {
        other.Assign(&src);
        FAIL() << "no error";
    } catch (const plat::AssignError &e) {
        EXPECT_STREQ(e.what(), "Cannot assign a TQV_LabelSize to a TFont");
    }
    TQV_LabelSize dest;
    EXPECT_THROW(dest.Assign(nullptr), plat::AssignError);
}

// Unlike TQV_LabelSize, whose sizes start at 0, the plain record starts with a filled-in A4 sheet.
TEST(LabelSize, RecordDefaultsAreTheA4Sheet)
{
    const TLabelSize r;
    EXPECT_EQ(r.Paper, QStringLiteral("A4"));
    EXPECT_EQ(r.LabelCode, QStringLiteral("V2719"));
    EXPECT_EQ(r.PageWidth, 210);
    EXPECT_EQ(r.PageHeight, 297);
    EXPECT_EQ(r.Width, 95);
    EXPECT_EQ(r.Height, 140);
    EXPECT_EQ(r.LabelsPerSheet, 4);
    EXPECT_EQ(r.Shape, stRoundRect);
    EXPECT_EQ(r.Color, plat::clWhite);
    EXPECT_EQ(r.MeasureUnit, 1);
}

// Streaming writes the unit by name and keeps single-precision margins and spacing exactly, so
// 0.1f reads back equal; loading replaces the millimetres the target had set.
TEST(LabelSize, StreamKeepsInchesAndSingleMargins)
{
    TQV_WorkLabel source;
    TQV_LabelSize *s = GetLabelSize(&source);
    ASSERT_EQ(s, source.LabelSize());
    s->SetLeftMargin(0.1f);
    s->SetHorizSpace(0.3f);
    s->SetHeight(0.1);
    s->SetColumns(3);
    const QByteArray bytes = plat::componentToBytes(source);

    TQV_WorkLabel target;
    target.LabelSize()->SetMeasureUnit(muMillimeters);
    plat::componentFromBytes(bytes, &target);
    EXPECT_EQ(target.LabelSize()->MeasureUnit(), muInches);
    EXPECT_EQ(target.LabelSize()->LeftMargin(), 0.1f);
    EXPECT_EQ(target.LabelSize()->HorizSpace(), 0.3f);
    EXPECT_EQ(target.LabelSize()->Height(), 0.1);
    EXPECT_EQ(target.LabelSize()->Columns(), 3);

    // Millimetres are the default and are not written.
    source.LabelSize()->SetMeasureUnit(muMillimeters);
    EXPECT_FALSE(plat::componentToBytes(source).contains("MeasureUnit"));
    EXPECT_TRUE(bytes.contains("muInches"));
}

} // namespace
