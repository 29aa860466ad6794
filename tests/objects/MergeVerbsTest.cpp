// What a merge asks of each object kind: the field it fills, the list the
// field comes from, and how a merged value becomes the object's own.
#include "objects/QV_2DBarcode.h"
#include "objects/QV_Barcode.h"
#include "objects/QV_GuideLabel.h"
#include "objects/QV_SerialNumber.h"
#include "objects/QV_TextEdit.h"
#include "objects/QV_ZipBarcode.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

struct BoundRow {
    const char *kind;
    std::function<std::unique_ptr<plat::GraphicControl>()> make; // given the field "이름"
    QString field;                                               // expected BoundField
    bool barcodeList;
};

template <class T>
std::function<std::unique_ptr<plat::GraphicControl>()> withField()
{
    return [] {
        auto o = std::make_unique<T>();
        o->SetFieldName(QStringLiteral("이름"));
        return o;
    };
}

const BoundRow kBoundRows[] = {
    {"GuideLabel", withField<TQV_GuideLabel>(), QStringLiteral("이름"), false},
    {"Barcode", withField<TQV_Barcode>(), QStringLiteral("이름"), true},
    {"2DBarcode", withField<TQV_2DBarcode>(), QStringLiteral("이름"), true},
    // Serial numbers, zip codes and text boxes are never filled by a merge.
    {"SerialNumber", withField<TQV_SerialNumber>(), QString(), false},
    {"ZipBarcode", withField<TQV_ZipBarcode>(), QString(), false},
    {"TextEdit", withField<TQV_TextEdit>(), QString(), false},
};

TEST(MergeVerbs, EachKindNamesTheFieldAMergeFillsAndItsList)
{
    for (const BoundRow &row : kBoundRows) {
        SCOPED_TRACE(row.kind);
        const std::unique_ptr<plat::GraphicControl> control = row.make();
        ISheetObject *o = SheetObjectOf(control.get());
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->BoundField(), row.field);
        EXPECT_EQ(o->BoundToBarcodeList(), row.barcodeList);
    }
    // Without a field nothing is bound.
    TQV_GuideLabel label;
    EXPECT_TRUE(label.BoundField().isEmpty());
    TQV_Barcode code;
    EXPECT_TRUE(code.BoundField().isEmpty());
}

TEST(MergeVerbs, AMergedValueBecomesTheCaption)
{
    TQV_GuideLabel label;
    label.SetADDHono(QStringLiteral(" 님"));
    label.TakeBoundValue(QStringLiteral("홍길동"), QStringLiteral("0"));
    EXPECT_EQ(label.Caption(), QStringLiteral("홍길동 님"));
    label.TakeBoundValue(QString(), QStringLiteral("0"));
    EXPECT_EQ(label.Caption(), QStringLiteral(" 님"));

    // Value and suffix both empty: the "dbnull" text stands in.
    TQV_GuideLabel bare;
    bare.TakeBoundValue(QString(), QStringLiteral("0"));
    EXPECT_EQ(bare.Caption(), QStringLiteral("0"));

    TQV_Barcode code;
    code.TakeBoundValue(QStringLiteral("4901234567894"), QStringLiteral("0"));
    EXPECT_EQ(code.Caption(), QStringLiteral("4901234567894"));
    TQV_2DBarcode matrix;
    matrix.TakeBoundValue(QStringLiteral("ABC-123"), QStringLiteral("0"));
    EXPECT_EQ(matrix.Caption(), QStringLiteral("ABC-123"));
}

} // namespace
