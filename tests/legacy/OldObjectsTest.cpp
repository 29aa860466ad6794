// The old object classes read from hand-built component streams: defaults
// after creation, declared defaults and the setters' effects.
#include "common/OldDocumentBytes.h"

#include "legacy/Arrow.h"
#include "legacy/BarCode.h"
#include "legacy/DBLabel.h"
#include "legacy/DateTimeLabel.h"
#include "legacy/GuideLabel.h"
#include "legacy/SerialNumber.h"
#include "legacy/WorkLabel.h"
#include "legacy/ostrelShape.h"
#include "platform/ComponentStream.h"
#include "platform/PublishedProperties.h"

#include <QDate>
#include <QLocale>
#include <gtest/gtest.h>

using oldtest::Props;
using oldtest::component;

namespace {

// Creates the object first and then reads the stream into it, so properties absent from the stream
// keep their values after creation. The component name is empty.
template <class C>
std::unique_ptr<C> readInto(const char *cls, const Props &p)
{
    auto o = std::make_unique<C>();
    plat::componentFromBytes(component(cls, "", p), o.get());
    return o;
}

// Only bounds and Shape are stored. Pen black of width 1, a white solid brush, Angle 0 and Start
// 16 all come from creation.
TEST(OldShape, MissingPropertiesKeepTheirValuesAfterCreation)
{
    Props p;
    p.bounds(10, 20, 30, 40).id("Shape", "mstCircle");
    auto s = readInto<TostrelShape>("TostrelShape", p);
    EXPECT_EQ(s->BoundsRect(), QRect(10, 20, 30, 40));
    EXPECT_EQ(s->Shape, omstCircle);
    EXPECT_EQ(s->Pen.Color(), plat::clBlack);
    EXPECT_EQ(s->Pen.Width(), 1);
    EXPECT_EQ(s->Brush.Color(), plat::clWhite);
    EXPECT_EQ(s->Brush.Style(), plat::bsSolid);
    EXPECT_EQ(s->Angle, 0);
    EXPECT_FALSE(s->LinePosTop); // declared True, False after creation
    EXPECT_EQ(s->Start, 16);
}

// An Angle of 400 and the higher kind mstLove are kept as read without any range check. clRed
// reads as 0x0000FF.
TEST(OldShape, HigherShapesAndAnglesOutOfRangeAreReadAsStored)
{
    Props p;
    p.integer("Angle", 400).id("Shape", "mstLove").id("Pen.Color", "clRed").integer("Pen.Width", 3);
    auto s = readInto<TostrelShape>("TostrelShape", p);
    EXPECT_EQ(s->Shape, omstLove);
    EXPECT_EQ(s->Angle, 400);
    EXPECT_EQ(s->Pen.Color(), plat::TColor(0x0000FF));
    EXPECT_EQ(s->Pen.Width(), 3);
}

// The stored escapement is reduced into 0..359, with negatives lifted by a full turn: 450 gives
// 90, -90 gives 270 and 720 gives 0.
TEST(OldGuideLabel, EscapementIsBroughtIntoOneTurn)
{
    const struct {
        int stored, read;
    } rows[] = {{450, 90}, {-90, 270}, {359, 359}, {720, 0}};
    for (const auto &r : rows) {
        Props p;
        p.integer("Escapement", r.stored);
        EXPECT_EQ(readInto<TGuideLabel>("TGuideLabel", p)->Escapement(), r.read) << r.stored;
    }
}

// Only bounds and Caption are stored. AutoSize false, white colour, ParentColor false and a font
// size of 10 are the values after creation.
TEST(OldGuideLabel, ValuesAfterCreationWinOverDeclaredDefaults)
{
    Props p;
    p.bounds(1, 2, 120, 30).text("Caption", QStringLiteral("abc"));
    auto l = readInto<TGuideLabel>("TGuideLabel", p);
    EXPECT_FALSE(l->AutoSize);
    EXPECT_EQ(l->BoundsRect(), QRect(1, 2, 120, 30));
    EXPECT_EQ(l->Color(), plat::clWhite);
    EXPECT_FALSE(l->ParentColor);
    EXPECT_DOUBLE_EQ(l->ImsiFontSize, 10.0);
    EXPECT_EQ(l->Caption, QStringLiteral("abc"));
}

// Constraints.MaxWidth is read into the nested Constraints object. ShowAccelChar is false after
// creation.
TEST(OldDBLabel, KeepsItsCaptionAndDataField)
{
    Props p;
    p.text("Caption", QStringLiteral("Kim")).integer("Constraints.MaxWidth", 300).text("DataField", QStringLiteral("NAME"))
        .id("DataSource", "DS1");
    auto l = readInto<TDBLabel>("TDBLabel", p);
    EXPECT_EQ(l->Caption, QStringLiteral("Kim"));
    EXPECT_EQ(l->Constraints.MaxWidth, 300);
    EXPECT_EQ(l->DataField, QStringLiteral("NAME"));
    EXPECT_EQ(l->DataSource, QStringLiteral("DS1")); // kept by name for the reader
    EXPECT_FALSE(l->ShowAccelChar);
}

// Reading StartNum also sets ImsiSerialNum. When ImsiSerialNum follows later in the stream its own
// value of 9 wins over the 5. With nothing stored, start, end and step are 1 and the working
// number is 0.
TEST(OldSerialNumber, StartNumAlsoSetsTheWorkingNumber)
{
    Props five;
    five.integer("StartNum", 5);
    auto a = readInto<TSerialNumber>("TSerialNumber", five);
    EXPECT_EQ(a->StartNum, 5);
    EXPECT_EQ(a->ImsiSerialNum, 5);

    Props both;
    both.integer("StartNum", 5).integer("ImsiSerialNum", 9);
    EXPECT_EQ(readInto<TSerialNumber>("TSerialNumber", both)->ImsiSerialNum, 9);

    auto none = readInto<TSerialNumber>("TSerialNumber", Props{});
    EXPECT_EQ(none->StartNum, 1);
    EXPECT_EQ(none->EndNum, 1);
    EXPECT_EQ(none->IncNum, 1);
    EXPECT_EQ(none->ImsiSerialNum, 0);
}

// DateText is compared with today's date in the system locale's short format. Only the presence of
// TimeText is checked.
TEST(OldDateTimeLabel, CarriesTheDayOfReading)
{
    auto d = readInto<TDateTimeLabel>("TDateTimeLabel", Props{});
    EXPECT_EQ(d->DateText, QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat));
    EXPECT_FALSE(d->TimeText.isEmpty());
}

// Both margin properties must be accepted. MeasureUnit and GridColor keep their values after
// creation rather than the declared ones. With no stored zoom the zoom is 100.
TEST(OldWorkLabel, GeometryZoomAndDefaults)
{
    Props p;
    p.integer("ZoomPercent", 150)
        .text("LabelSize.LabelCode", QStringLiteral("V3200"))
        .real("LabelSize.Height", 1.5)
        .real("LabelSize.Width", 2.5)
        .integer("LabelSize.Columns", 3)
        .integer("LabelSize.Rows", 7)
        .integer("LeftMargin", 12)
        .integer("Prn_LeftMargin", 12);
    auto w = readInto<TWorkLabel>("TWorkLabel", p);
    EXPECT_EQ(w->GetZoomPercent(), 150);
    EXPECT_EQ(w->LabelSize.LabelCode, QStringLiteral("V3200"));
    EXPECT_DOUBLE_EQ(w->LabelSize.Height, 1.5);
    EXPECT_DOUBLE_EQ(w->LabelSize.Width, 2.5);
    EXPECT_EQ(w->LabelSize.Columns, 3);
    EXPECT_EQ(w->LabelSize.Rows, 7);
    EXPECT_EQ(w->LabelSize.MeasureUnit, WorkLabel::muInches); // declared millimetres
    EXPECT_EQ(w->GridColor, plat::clBlack);                     // declared grey
    EXPECT_EQ(w->LeftMargin, 12);

    auto plain = readInto<TWorkLabel>("TWorkLabel", Props{});
    EXPECT_EQ(plain->GetZoomPercent(), 100);
}

TEST(OldBarCode, ValuesAfterCreationAndRotatedBounds)
{
    auto plain = readInto<TBarCode>("TBarCode", Props{});
    EXPECT_EQ(plain->BarCodeType, Code39); // declared Interleaved2Of5
    EXPECT_DOUBLE_EQ(plain->XDimension, 10.0);
    EXPECT_DOUBLE_EQ(plain->Ratio, 2.0);
    EXPECT_EQ(plain->Color(), plat::clWhite);

    Props p;
    p.bounds(100, 50, 200, 60)
        .text("Text", QStringLiteral("12345"))
        .id("BarCodeType", "EAN13")
        .id("Angle", "r90")
        .text("DataField", QStringLiteral("CODE"));
    // Bounds (100,50,200,60) have their centre at (200,80). The quarter turn makes them 60x200, so
    // left = 200-30 = 170 and top = 80-100 = -20.
    auto b = readInto<TBarCode>("TBarCode", p);
    // Centre (200, 80): a quarter turn about it.
    EXPECT_EQ(b->BoundsRect(), QRect(170, -20, 60, 200));
    EXPECT_EQ(b->Angle(), r90);
    EXPECT_EQ(b->GetDataField(), QStringLiteral("CODE"));
    EXPECT_EQ(b->Text, QStringLiteral("12345"));
}

// The enumeration identifier adRight is read as its ordinal, 3.
TEST(OldArrow, RecordsWithTheirPropertiesRead)
{
    Props p;
    p.id("Direction", "adRight").integer("WidthStalk", 4).integer("PercentageHead", 30).id("ColorArrow", "clBlue");
    auto a = readInto<TArrow>("TArrow", p);
    EXPECT_EQ(a->Direction, 3);
    EXPECT_EQ(a->WidthStalk, 4);
    EXPECT_EQ(a->PercentageHead, 30);
}

// Both an unknown property name and an unknown enumeration identifier throw StreamReadError from
// the stream reader.
TEST(OldObjects, PropertiesTheClassLacksAreReadErrors)
{
    Props p;
    p.integer("NoSuchThing", 1);
    EXPECT_THROW(readInto<TostrelShape>("TostrelShape", p), plat::StreamReadError);
    Props q;
    q.id("Shape", "mstNothing");
    EXPECT_THROW(readInto<TostrelShape>("TostrelShape", q), plat::StreamReadError);
}

} // namespace
