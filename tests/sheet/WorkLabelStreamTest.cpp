// The work label in the component stream: a hand-built stream of the class
// library's binary format, defaults, and the grid colour across a save.
#include "../common/StreamBytes.h"
#include "platform/ControlContainer.h"
#include "platform/PublishedProperties.h"
#include "sheet/WorkLabel.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QPainter>

namespace {

using streamtest::Bytes;

// The expected stream is built with Bytes in the exact order the writer emits properties, so any
// reordering, new default or change of value form in TQV_WorkLabel's published properties breaks
// the hex comparison below.
TEST(WorkLabelStream, HandBuiltStream)
{
    TQV_WorkLabel w;
    TQV_LabelSize *s = w.LabelSize();
    s->SetHeight(0.5);
    s->SetWidth(1.1);
    s->SetColumns(2);
    s->SetRows(300);
    s->SetLeftMargin(0.1f);
    s->SetShape(stRoundRect);
    s->SetColor(plat::clWhite);
    s->SetPageWidth(8.5);
    s->SetPaper(QStringLiteral("A4"));
    w.SetGridColor(plat::clRed);
    // SetTopMargin is given 3.0, yet both the expected stream and the read-back hold 2.0;
    // SettersOfThePropertyTable checks this setter on its own.
    w.SetTopMargin(3.0);
    // 1.1 inch at 96 dpi: 105.6 -> 106 pixels + 2 shadow; 0.5 inch: 48 + 2.
    ASSERT_EQ(w.Width(), 108);
    ASSERT_EQ(w.Height(), 50);

    Bytes e;
    // The header is the signature, then the class name, then the component name, which is empty
    // here.
    e.raw({'T', 'P', 'F', '0'}).ss("TQV_WorkLabel").ss("");
    e.int8("Left", 0).int8("Top", 0).int8("Width", 108).int8("Height", 50);
    // ZoomPercent 100 is the default: not written.
    e.ext("LabelSize.Height", 0.5).ext("LabelSize.Width", 1.1);
    e.ident("LabelSize.MeasureUnit", "muInches");
    // Each integer is expected in the narrowest form that holds it: 2 fits int8, but 300 needs
    // int16.
    e.int8("LabelSize.LabelsPerSheet", 0).int8("LabelSize.Columns", 2).int16("LabelSize.Rows", 300);
    // A Single travels as the extended value of the float.
    e.ext("LabelSize.LeftMargin", double(0.1f));
    e.ident("LabelSize.Shape", "stRoundRect");
    e.ident("LabelSize.Color", "clWhite");
    e.ext("LabelSize.PageWidth", 8.5);
    // Paper is spelled out by hand as the property name, a raw value-type byte and the string.
    e.ss("LabelSize.Paper").raw({6}).ss("A4");
    // Color clWhite is the default.
    e.ext("TopMargin", 2.0);
    e.int8("LabelCount", 1).int8("FromLabel", 1).int8("PrintStartPage", 1).int8("PrintEndPage", 1);
    e.ext("GridWidth", 3.0);
    e.ident("GridColor", "clRed");
    e.int8("StartRow", 1).int8("StartColumn", 1).int8("PrintSheet", 1);
    e.boolean("PrintLabelPaper", false).boolean("ShadowFlag", true);
    // The two closing zero bytes end the component.
    e.raw({0, 0});

    const QByteArray written = plat::componentToBytes(w);
    // Comparing spaced hex shows on failure exactly which bytes differ.
    EXPECT_EQ(written.toHex(' '), e.b.toHex(' '));
    // If the widened float equalled 0.1, the LeftMargin line could not tell a Single from a
    // Double.
    EXPECT_NE(double(0.1f), 0.1);

    // The same bytes read back, through the registry.
    RegisterSheetClasses();
    std::unique_ptr<plat::Component> read(plat::componentFromBytes(e.b, nullptr));
    auto *r = dynamic_cast<TQV_WorkLabel *>(read.get());
    ASSERT_TRUE(r);
    EXPECT_EQ(r->LabelSize()->Width(), 1.1);
    EXPECT_EQ(r->LabelSize()->LeftMargin(), 0.1f);
    EXPECT_EQ(r->LabelSize()->Rows(), 300);
    EXPECT_EQ(r->LabelSize()->Shape(), stRoundRect);
    EXPECT_EQ(r->GridColor(), plat::clRed);
    EXPECT_EQ(r->TopMargin(), 2.0); // as stored, not shifted again
    // Writing the read-back object again must give the same bytes, so reading and writing agree on
    // every field set above.
    EXPECT_EQ(plat::componentToBytes(*r).toHex(' '), e.b.toHex(' '));
    EXPECT_EQ(r->ZoomPercent(), 100);
    EXPECT_EQ(r->Width(), 108);
}

TEST(WorkLabelStream, ZoomWrittenWhenNotDefault)
{
    TQV_WorkLabel w;
    w.SetZoomPercent(150);
    const QByteArray b = plat::componentToBytes(w);
    // 150 is beyond int8, so the expected entry uses int16; at the default 100 the property is
    // left out.
    EXPECT_TRUE(b.contains(Bytes().int16("ZoomPercent", 150).b));
    TQV_WorkLabel r;
    // Given an existing object, the reader fills r instead of creating a new one.
    plat::componentFromBytes(b, &r);
    EXPECT_EQ(r.ZoomPercent(), 150);
}

TEST(WorkLabelStream, GridColourSurvivesSave)
{
    TQV_WorkLabel fresh;
    EXPECT_EQ(fresh.GridColor(), plat::clGray);
    TQV_WorkLabel r1;
    // The grey default must survive a write and a read.
    plat::componentFromBytes(plat::componentToBytes(fresh), &r1);
    EXPECT_EQ(r1.GridColor(), plat::clGray);

    // A label that stored black keeps black.
    TQV_WorkLabel black;
    black.SetGridColor(plat::clBlack);
    const QByteArray b = plat::componentToBytes(black);
    // Black travels as an identifier, so the reader sees a stored value and does not fall back to
    // grey.
    EXPECT_TRUE(b.contains(Bytes().ident("GridColor", "clBlack").b));
    TQV_WorkLabel r2;
    plat::componentFromBytes(b, &r2);
    EXPECT_EQ(r2.GridColor(), plat::clBlack);
}

TEST(WorkLabelStream, BackImageTravelsAsPictureData)
{
    TQV_WorkLabel w;
    // With no picture set, no BackImage property is written.
    EXPECT_FALSE(plat::componentToBytes(w).contains("BackImage"));
    QImage img(3, 2, QImage::Format_RGB32);
    img.fill(QColor(0, 200, 0));
    img.setPixelColor(2, 1, QColor(10, 20, 30));
    SheetPicture pic;
    pic.SetBitmap(img);
    w.SetBackImage(pic);
    const QByteArray b = plat::componentToBytes(w);
    ASSERT_TRUE(b.contains("BackImage.Picture.Data"));
    EXPECT_TRUE(b.contains(Bytes().ss("TBitmap").b));

    TQV_WorkLabel r;
    plat::componentFromBytes(b, &r);
    const QImage back = r.BackImage().Picture.Bitmap();
    ASSERT_EQ(back.size(), QSize(3, 2));
    EXPECT_EQ(back.pixelColor(2, 1), QColor(10, 20, 30));
    EXPECT_EQ(back.pixelColor(0, 0), QColor(0, 200, 0));

    // A damaged picture is a read error, not a crash.
    QByteArray bad = b;
    // 7 is the length of "TBitmap", so at is the first byte after the class name.
    const int at = bad.indexOf("TBitmap") + 7;
    bad[at] = char(0x7F); // length far beyond the data
    TQV_WorkLabel r2;
    EXPECT_THROW(plat::componentFromBytes(bad, &r2), plat::StreamReadError);
}

TEST(WorkLabelStream, PaintBoxPropertiesAreSkipped)
{
    Bytes e;
    // Properties the label does not keep (alignment, visibility, font, an event handler) are mixed
    // with one it does.
    e.raw({'T', 'P', 'F', '0'}).ss("TQV_WorkLabel").ss("WorkLabel1");
    e.ident("Align", "alNone").boolean("Visible", true).ss("Font.Name").raw({6}).ss("Arial");
    e.int8("ZoomPercent", 80).ss("OnMouseDown").raw({7}).ss("WorkLabelMouseDown");
    e.raw({0, 0});
    TQV_WorkLabel r;
    plat::componentFromBytes(e.b, &r);
    // The unkept properties are read over without error, and ZoomPercent between them still lands.
    EXPECT_EQ(r.ZoomPercent(), 80);

    Bytes bad;
    // An unknown property name, unlike the skipped ones above, is a read error.
    bad.raw({'T', 'P', 'F', '0'}).ss("TQV_WorkLabel").ss("").int8("NoSuchProperty", 1).raw({0, 0});
    TQV_WorkLabel r2;
    EXPECT_THROW(plat::componentFromBytes(bad.b, &r2), plat::StreamReadError);
}

TEST(WorkLabelStream, SettersOfThePropertyTable)
{
    TQV_WorkLabel w;
    // These are the defaults of a newly built label.
    EXPECT_EQ(w.Color(), plat::clWhite);
    EXPECT_EQ(w.GridWidth(), 3.0);
    EXPECT_TRUE(w.ShadowFlag());
    EXPECT_TRUE(w.RelayoutOnZoom);
    EXPECT_EQ(w.LabelCount(), 1);
    w.SetTopMargin(3.0);
    EXPECT_EQ(w.TopMargin(), 2.0);
    // A second identical call still gives 2.0, so the setter does not build on the current value.
    w.SetTopMargin(3.0);
    EXPECT_EQ(w.TopMargin(), 2.0);
    // In this expectation StartColumn follows FromLabel.
    w.SetFromLabel(7);
    EXPECT_EQ(w.FromLabel(), 7);
    EXPECT_EQ(w.StartColumn(), 7);
}

} // namespace
