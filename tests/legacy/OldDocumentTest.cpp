// Old label documents converted into current objects: every conversion of
// the reader, checked on hand-built documents.
#include "common/OldDocumentBytes.h"
#include "common/TestEnv.h"

#include "legacy/OldDocument.h"
#include "objects/QV_DBImage.h"
#include "objects/QV_Barcode.h"
#include "objects/QV_GuideLabel.h"
#include "objects/QV_OstrelShape.h"
#include "objects/QV_TextEdit.h"
#include "platform/db/Paradox.h"
#include "sheet/LabelSize.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QFile>
#include <gtest/gtest.h>

using oldtest::component;
using oldtest::document;
using oldtest::Props;

namespace {

// Builds a TMemo component stream. The turn is stored in HelpContext, and the conversion tests
// show it becoming the text box's Angle. The colour is written as an identifier, and the memo
// always has the two lines "one" and "two".
QByteArray memo(int l, int t, int w, int h, int turn, const char *color)
{
    Props p;
    p.bounds(l, t, w, h).integer("HelpContext", turn).id("Color", color).lines("Lines.Strings", {"one", "two"});
    return component("TMemo", "Memo1", p);
}

// Every barcode gets the same bounds and the text "123456". DataField is written only when a field
// is given, so an unbound barcode's stream has no such property at all.
QByteArray barcode(const char *type, const char *field = nullptr)
{
    Props p;
    p.bounds(40, 50, 200, 60).text("Text", QStringLiteral("123456")).id("BarCodeType", type);
    if (field)
        p.text("DataField", QString::fromLatin1(field));
    return component("TBarCode", "BarCode1", p);
}

// Fails the calling test if Read reports an error but still returns whatever was converted. The
// default path points into a directory that does not exist, so list copies found from it have
// exists false.
OldDocument::ConvertedDocument read(const QByteArray &bytes, const QString &path = QStringLiteral("/none/doc.lbl"))
{
    OldDocument::ConvertedDocument doc;
    EXPECT_TRUE(OldDocument::Read(bytes, path, doc));
    return doc;
}

// Checks that exactly one object came out. Returns nullptr when there is none or it is another
// class, so callers ASSERT_NE before using it.
template <class C>
C *only(OldDocument::ConvertedDocument &doc)
{
    EXPECT_EQ(doc.objects.size(), 1u);
    return doc.objects.empty() ? nullptr : dynamic_cast<C *>(doc.objects[0].get());
}

// IsOldDocument looks only at the leading 32-bit integer. It accepts 0 and 2004 and rejects 2005
// and -1. A two-byte input is too short to hold that integer and is rejected as well.
TEST(OldDocument, FirstIntegerSelectsTheLayout)
{
    EXPECT_TRUE(OldDocument::IsOldDocument(oldtest::int32(0)));
    EXPECT_TRUE(OldDocument::IsOldDocument(oldtest::int32(2004)));
    EXPECT_FALSE(OldDocument::IsOldDocument(oldtest::int32(2005)));
    EXPECT_FALSE(OldDocument::IsOldDocument(oldtest::int32(-1)));
    EXPECT_FALSE(OldDocument::IsOldDocument(QByteArray("\x01\x00", 2)));
}

// Every converted object is moved 15 up and 15 left. Here (20,30) becomes (5,15). With a turn of
// 90 the width and height are exchanged, so 100x40 becomes 40x100.
TEST(OldDocument, TurnedMemoBecomesATextBoxWithSidesExchanged)
{
    auto doc = read(document({{3, memo(20, 30, 100, 40, 90, "clYellow")}}));
    auto *box = only<TQV_TextEdit>(doc);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->BoundsRect(), QRect(5, 15, 40, 100));
    EXPECT_EQ(box->Angle(), 90);
    EXPECT_EQ(box->WWTMemo(), (QStringList{QStringLiteral("one"), QStringLiteral("two")}));
    EXPECT_EQ(box->WWFMemo(), box->WWTMemo());
    EXPECT_FALSE(box->AutoSize());
    EXPECT_FALSE(box->Transparent()); // not white
}

// A half turn keeps 100x40 as it is; only the quarter turn above exchanged the sides. The white
// colour is what makes the box transparent.
TEST(OldDocument, WhiteMemoBecomesATransparentTextBox)
{
    auto doc = read(document({{3, memo(20, 30, 100, 40, 180, "clWhite")}}));
    auto *box = only<TQV_TextEdit>(doc);
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->Transparent());
    EXPECT_EQ(box->BoundsRect(), QRect(5, 15, 100, 40));
    EXPECT_EQ(box->Angle(), 180);
}

// The old colour constants keep red in the low byte, so clRed compares equal to 0x0000FF and
// clBlue to 0xFF0000. The bounds move by 15 as for every object: (115,215) becomes (100,200).
TEST(OldDocument, ShapesKeepKindPenAndBrush)
{
    Props p;
    p.bounds(115, 215, 80, 60).id("Brush.Color", "clRed").id("Pen.Color", "clBlue").integer("Pen.Width", 3)
        .id("Shape", "mstEllipse");
    auto doc = read(document({{2, component("TostrelShape", "S1", p)}}));
    auto *shape = only<TQV_OstrelShape>(doc);
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->BoundsRect(), QRect(100, 200, 80, 60));
    EXPECT_EQ(shape->Shape(), mstEllipse);
    EXPECT_EQ(shape->Brush().Color(), plat::TColor(0x0000FF));
    EXPECT_EQ(shape->Pen().Color(), plat::TColor(0xFF0000));
    EXPECT_EQ(shape->Pen().Width(), 3);
}

// Kinds outside the common set are compared against a default-constructed TQV_OstrelShape, so the
// expected value follows whatever that constructor chooses.
TEST(OldDocument, ShapesBeyondTheCommonKindsGetTheDefault)
{
    for (const char *kind : {"mstRectLean", "mstLove"}) {
        Props p;
        p.id("Shape", kind);
        auto doc = read(document({{2, component("TostrelShape", "S1", p)}}));
        auto *shape = only<TQV_OstrelShape>(doc);
        ASSERT_NE(shape, nullptr);
        EXPECT_EQ(shape->Shape(), TQV_OstrelShape().Shape()) << kind;
    }
}

// Each row pairs an old symbology identifier with the numeric code type expected after conversion.
// For every row the text is kept, (40,50) moves to (25,35), and with no DataField the field name
// is empty.
TEST(OldDocument, BarcodeSymbologiesMapToCodeTypes)
{
    const struct {
        const char *old;
        int code;
    } rows[] = {{"Interleaved2Of5", 12}, {"Code39", 8},      {"Code128", 9},          {"EAN128", 10},
                {"EAN8", 1},             {"EAN13", 0},       {"PostnetZip", 28},      {"PostnetZipPlus4", 29},
                {"Postnet11", 30},       {"UPCA", 19},       {"UPCE", 23},            {"CodaBar", 16}};
    for (const auto &r : rows) {
        auto doc = read(document({{4, barcode(r.old)}}));
        auto *b = only<TQV_Barcode>(doc);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->CodeType(), r.code) << r.old;
        EXPECT_EQ(b->Caption(), QStringLiteral("123456"));
        EXPECT_EQ(b->BoundsRect(), QRect(25, 35, 200, 60));
        EXPECT_TRUE(b->FieldName().isEmpty());
    }
    // A stream without BarCodeType keeps the value after creation, Code 39.
    auto doc = read(document({{4, component("TBarCode", "B", Props{})}}));
    // The stream carries no properties at all, so the old class's value after creation decides the
    // code type.
    EXPECT_EQ(only<TQV_Barcode>(doc)->CodeType(), 8);
}

// An identifier of known fixed length takes exactly its digits: 01 takes 14, so "01" plus 14
// digits becomes "[01]…". A variable element such as 10 runs to a group separator or to the end,
// and the separator itself is dropped. Text that is short, unknown, made of letters, already
// bracketed or empty comes back unchanged.
TEST(OldDocument, Ean128ElementStringsGetTheirIdentifiersInBrackets)
{
    // Character 0x1D is the group separator that ends a variable-length element in the rows below.
    const QString gs(QChar(0x1D));
    const struct {
        const char *name;
        QString old;
        QString converted;
    } rows[] = {
        {"one fixed element", QStringLiteral("0112345678901231"), QStringLiteral("[01]12345678901231")},
        {"fixed then variable", QStringLiteral("011234567890123110AB12"), QStringLiteral("[01]12345678901231[10]AB12")},
        {"variable ended by a separator", QStringLiteral("10AB12") + gs + QStringLiteral("17251231"),
         QStringLiteral("[10]AB12[17]251231")},
        {"four-digit identifier", QStringLiteral("3103000250"), QStringLiteral("[3103]000250")},
        {"three-digit identifier", QStringLiteral("4108801234567890"), QStringLiteral("[410]8801234567890")},
        {"fixed element cut short", QStringLiteral("011234"), QStringLiteral("011234")},
        {"no identifier begins so", QStringLiteral("2612345"), QStringLiteral("2612345")},
        {"letters", QStringLiteral("ABC"), QStringLiteral("ABC")},
        {"brackets already", QStringLiteral("[01]12345678901231"), QStringLiteral("[01]12345678901231")},
        {"empty", QString(), QString()},
    };
    for (const auto &r : rows)
        EXPECT_EQ(OldDocument::Ean128Caption(r.old), r.converted) << r.name;
}

// The converted caption must be accepted by the current barcode, and its error text "OK" checks
// that. The second half reuses the same Props, so only the symbology differs.
TEST(OldDocument, Ean128BarcodesOpenAsCodesTheCurrentBarcodeAccepts)
{
    Props p;
    p.bounds(40, 50, 200, 60).text("Text", QStringLiteral("0112345678901231")).id("BarCodeType", "EAN128");
    auto doc = read(document({{4, component("TBarCode", "BarCode1", p)}}));
    auto *b = only<TQV_Barcode>(doc);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->CodeType(), 10);
    EXPECT_EQ(b->Caption(), QStringLiteral("[01]12345678901231"));
    EXPECT_EQ(b->GetErrorText(), QStringLiteral("OK"));
    // Other symbologies keep their text as it was.
    p.id("BarCodeType", "Code128");
    auto other = read(document({{4, component("TBarCode", "BarCode1", p)}}));
    EXPECT_EQ(only<TQV_Barcode>(other)->Caption(), QStringLiteral("0112345678901231"));
}

// Each record carries a property that is only published on the old class: size constraints or a
// popup menu. Reading it must not fail.
TEST(OldDocument, PublishedConstraintsAndPopupMenusAreRead)
{
    Props limited;
    limited.integer("Constraints.MaxWidth", 300).integer("Constraints.MinHeight", 12);
    Props menu;
    menu.id("PopupMenu", "PopupMenu1");
    const struct {
        const char *name;
        oldtest::Record record;
    } rows[] = {
        {"data label with size limits", {5, component("TDBLabel", "DBLabel1", limited)}},
        {"serial number with size limits", {6, component("TSerialNumber", "SerialNumber1", limited)}},
        {"memo with a menu", {3, component("TMemo", "Memo1", menu)}},
        {"picture with a menu", {1, component("TImage", "Image1", menu)}},
    };
    for (const auto &r : rows) {
        OldDocument::ConvertedDocument doc;
        EXPECT_TRUE(OldDocument::Read(document({r.record}), QStringLiteral("/none/doc.lbl"), doc)) << r.name;
        // The check only requires that the record was either converted or counted as dropped, not
        // which of the two happened.
        EXPECT_EQ(doc.objects.size() + size_t(doc.dropped), 1u) << r.name;
    }
}

// Columns or rows above 99 make Read fail; 99 by 99 is still read. 65535 in both is rejected too.
TEST(OldDocument, SheetsOfMoreThanNinetyNineColumnsOrRowsAreDamaged)
{
    const struct {
        int columns, rows;
        bool read;
    } sheets[] = {{65535, 65535, false}, {100, 1, false}, {1, 100, false}, {99, 99, true}, {3, 7, true}};
    for (const auto &s : sheets) {
        Props p;
        p.integer("LabelSize.Columns", s.columns).integer("LabelSize.Rows", s.rows);
        OldDocument::ConvertedDocument doc;
        EXPECT_EQ(OldDocument::Read(document({{11, component("TWorkLabel", "WorkLabel1", p)}}),
                                    QStringLiteral("/none/doc.lbl"), doc),
                  s.read)
            << s.columns << " x " << s.rows;
    }
}

// Lengths no sheet can have and objects beyond any sheet make the file
// damaged too: the window scales both by the zoom in whole pixels.
TEST(OldDocument, AbsurdLengthsAndBoundsAreDamaged)
{
    // Builds a sheet record (code 11) whose only property is one real value under the given name.
    const auto sheet = [](const char *name, double v) {
        Props p;
        p.real(name, v);
        return document({{11, component("TWorkLabel", "WorkLabel1", p)}});
    };
    OldDocument::ConvertedDocument doc;
    // A plain 3.5 inch width reads; 1e300 in any of the three lengths fails.
    EXPECT_TRUE(OldDocument::Read(sheet("LabelSize.Width", 3.5), QStringLiteral("/none/doc.lbl"), doc));
    for (const char *name : {"LabelSize.Width", "LabelSize.Height", "LabelSize.PageWidth"})
        EXPECT_FALSE(OldDocument::Read(sheet(name, 1e300), QStringLiteral("/none/doc.lbl"), doc)) << name;
    // An object whose right edge or left side lies two billion units away is rejected, even though
    // its other values are ordinary.
    EXPECT_FALSE(OldDocument::Read(document({{3, memo(10, 10, 2000000000, 20, 0, "clWhite")}}),
                                   QStringLiteral("/none/doc.lbl"), doc));
    EXPECT_FALSE(OldDocument::Read(document({{3, memo(-2000000000, 10, 20, 20, 0, "clWhite")}}),
                                   QStringLiteral("/none/doc.lbl"), doc));
}

// Two of the three barcodes are bound and two list entries result; the unbound third adds none.
// The list path is the document path with its extension replaced: /nowhere/work.lbl gives
// /nowhere/work.Bbl, which does not exist.
TEST(OldDocument, EveryBoundBarcodeNamesTheBarcodeListCopy)
{
    auto doc = read(document({{4, barcode("Code39", "CODE")}, {4, barcode("EAN13", "EAN")}, {4, barcode("Code39")}}),
                    QStringLiteral("/nowhere/work.lbl"));
    ASSERT_EQ(doc.objects.size(), 3u);
    EXPECT_EQ(static_cast<TQV_Barcode &>(*doc.objects[0]).FieldName(), QStringLiteral("CODE"));
    ASSERT_EQ(doc.lists.size(), 2u);
    for (const auto &l : doc.lists) {
        EXPECT_TRUE(l.barcode);
        EXPECT_EQ(l.path, QStringLiteral("/nowhere/work.Bbl"));
        EXPECT_FALSE(l.exists);
    }
}

// Only the presence of work.Dbl next to the document matters for exists, so an empty file is
// created. Two identical labels are read.
TEST(OldDocument, DataLabelsBecomeOneLineLabelsBoundToTheDataList)
{
    const QString dir = testenv::makeTempDir(QStringLiteral("olddoc"));
    QFile list(dir + QStringLiteral("/work.Dbl"));
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    list.close();
    Props p;
    p.bounds(65, 75, 120, 20).text("Caption", QStringLiteral("Kim")).text("DataField", QStringLiteral("NAME"))
        .text("Font.Name", QStringLiteral("Arial")).integer("Font.Height", -16);
    const QByteArray label = component("TDBLabel", "DBLabel1", p);
    auto doc = read(document({{5, label}, {5, label}}), dir + QStringLiteral("/work.lbl"));
    ASSERT_EQ(doc.objects.size(), 2u);
    auto *l = dynamic_cast<TQV_GuideLabel *>(doc.objects[0].get());
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->FieldName(), QStringLiteral("NAME"));
    EXPECT_EQ(l->Caption(), QStringLiteral("Kim"));
    // (65,75) moves to (50,60); the size is kept.
    EXPECT_EQ(l->BoundsRect(), QRect(50, 60, 120, 20));
    EXPECT_EQ(l->Font().Name(), QStringLiteral("Arial"));
    // Only the first data label names the list.
    ASSERT_EQ(doc.lists.size(), 1u);
    EXPECT_FALSE(doc.lists[0].barcode);
    EXPECT_EQ(doc.lists[0].path, dir + QStringLiteral("/work.Dbl"));
    EXPECT_TRUE(doc.lists[0].exists);
}

// Writes a one-field Paradox table with the rows Kim and Lee beside the document. A linked label
// must show the NAME value of the first row.
TEST(OldDocument, DataLabelsLinkedToADataSourceShowTheirFieldOfTheFirstRecord)
{
    const QString dir = testenv::makeTempDir(QStringLiteral("olddoc-linked"));
    plat::db::TableData table;
    table.fields = {plat::db::FieldDef{QStringLiteral("NAME"), plat::db::FieldType::Alpha, 10}};
    table.rows = {plat::db::Row{QStringLiteral("Kim")}, plat::db::Row{QStringLiteral("Lee")}};
    plat::db::writeParadox(dir + QStringLiteral("/work.Dbl"), table);

    // Passing "nil" writes the DataSource property with the raw nil value type instead of an
    // identifier. Passing nullptr omits the property.
    const auto label = [](const char *field, const char *source) {
        Props p;
        p.bounds(20, 20, 100, 20).text("Caption", QStringLiteral("stored")).text("DataField", QString::fromLatin1(field));
        if (source && QByteArray(source) == "nil")
            p.ss("DataSource").raw({13}); // the nil value
        else if (source)
            p.id("DataSource", source);
        return component("TDBLabel", "DBLabel1", p);
    };
    const struct {
        const char *name;
        QByteArray label;
        QString documentPath;
        QString caption;
    } rows[] = {
        {"linked, field in the list", label("NAME", "DBModule.LabelSource"), dir + QStringLiteral("/work.lbl"),
         QStringLiteral("Kim")},
        {"linked, field not in the list", label("CITY", "DBModule.LabelSource"), dir + QStringLiteral("/work.lbl"),
         QStringLiteral("stored")},
        {"no data source", label("NAME", nullptr), dir + QStringLiteral("/work.lbl"), QStringLiteral("stored")},
        {"data source nil", label("NAME", "nil"), dir + QStringLiteral("/work.lbl"), QStringLiteral("stored")},
        {"no list copy", label("NAME", "DBModule.LabelSource"), dir + QStringLiteral("/other.lbl"),
         QStringLiteral("stored")},
    };
    // Both labels in each document are checked, so the first-record caption is applied to every
    // linked label and not only to the first.
    for (const auto &r : rows) {
        auto doc = read(document({{5, r.label}, {5, r.label}}), r.documentPath);
        ASSERT_EQ(doc.objects.size(), 2u) << r.name;
        for (const auto &object : doc.objects) {
            auto *l = dynamic_cast<TQV_GuideLabel *>(object.get());
            ASSERT_NE(l, nullptr);
            EXPECT_EQ(l->Caption(), r.caption) << r.name;
        }
    }
}

// Records 6, 7, 9 and 10 carry components of kinds the reader drops, giving dropped == 4. Codes 8
// and 77 are followed by no component bytes. The shape after them must still be found, so nothing
// may be consumed for those codes.
TEST(OldDocument, DroppedKindsLeaveNothingAndUnknownCodesReadNoComponent)
{
    Props serial;
    serial.integer("StartNum", 5);
    const QByteArray bytes =
        document({{6, component("TSerialNumber", "SerialNumber1", serial)},
                  {7, component("TDateTimeLabel", "DateTimeLabel1", Props{})},
                  {8, {}},
                  {9, component("TArrow", "Arrow1", Props{})},
                  {10, component("TGuideLabel", "GuideLabel1", Props{})},
                  {77, {}},
                  {2, component("TostrelShape", "S", Props{})}});
    auto doc = read(bytes);
    ASSERT_EQ(doc.objects.size(), 1u);
    EXPECT_NE(dynamic_cast<TQV_OstrelShape *>(doc.objects[0].get()), nullptr);
    EXPECT_EQ(doc.dropped, 4);
}

// Builds a real 6x4 BMP and wraps it as stored picture data. The wrapper is a length-prefixed
// class name (7 is the length of "TBitmap"), then the image size, then the image.
TEST(OldDocument, OldPictureBecomesAStretchedPictureObject)
{
    QImage image(6, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bmp;
    QBuffer buffer(&bmp);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    QByteArray data("\x07TBitmap", 8);
    data.append(oldtest::int32(bmp.size())).append(bmp);
    Props p;
    p.bounds(40, 50, 60, 30).flag("Transparent", true);
    // Picture.Data is written as a raw binary value: its type byte, then a 32-bit length, then the
    // wrapped data.
    p.ss("Picture.Data").raw({10});
    p.b.append(oldtest::int32(data.size())).append(data);
    auto doc = read(document({{1, component("TImage", "Image1", p)}}));
    ASSERT_EQ(doc.objects.size(), 1u);
    auto *picture = dynamic_cast<TQV_DBImage *>(doc.objects[0].get());
    ASSERT_NE(picture, nullptr);
    // The stored Transparent flag is not carried over. The picture keeps its 6x4 pixels while the
    // object's width of 60 comes from the bounds.
    EXPECT_TRUE(picture->Stretch());
    EXPECT_FALSE(picture->Transparent());
    EXPECT_FALSE(picture->AutoSize());
    EXPECT_EQ(picture->Picture().Width(), 6);
    EXPECT_EQ(picture->Picture().Height(), 4);
    EXPECT_EQ(picture->Width(), 60);
}

// A sheet record gives geometry and zoom but no objects. BottomMargin is present in the stream yet
// ends up 0.
TEST(OldDocument, OldSheetGivesGeometryAndZoom)
{
    Props p;
    p.integer("ZoomPercent", 150)
        .text("LabelSize.LabelCode", QStringLiteral("V3200"))
        .real("LabelSize.Height", 1.5)
        .real("LabelSize.Width", 2.5)
        .integer("LabelSize.LabelsPerSheet", 21)
        .integer("LabelSize.Columns", 3)
        .integer("LabelSize.Rows", 7)
        .real("LabelSize.PageWidth", 8.27)
        .real("LabelSize.PageHeight", 11.69)
        .text("LabelSize.LabelKindType", QStringLiteral("Address"))
        .ss("LabelSize.BottomMargin").raw({15, 0, 0, 0x80, 0x3F}); // Single 1.0: not copied
    auto doc = read(document({{11, component("TWorkLabel", "WorkLabel1", p)}}));
    EXPECT_TRUE(doc.objects.empty());
    ASSERT_TRUE(doc.hasSheet);
    EXPECT_EQ(doc.zoom, 150);
    const TQV_LabelSize &s = *doc.labelSize;
    EXPECT_EQ(s.LabelCode(), QStringLiteral("V3200"));
    EXPECT_DOUBLE_EQ(s.Height(), 1.5);
    EXPECT_DOUBLE_EQ(s.Width(), 2.5);
    EXPECT_EQ(s.LabelsPerSheet(), 21);
    EXPECT_EQ(s.Columns(), 3);
    EXPECT_EQ(s.Rows(), 7);
    EXPECT_DOUBLE_EQ(s.PageWidth(), 8.27);
    EXPECT_DOUBLE_EQ(s.PageHeight(), 11.69);
    EXPECT_EQ(s.LabelKindType(), QStringLiteral("Address"));
    EXPECT_FLOAT_EQ(s.BottomMargin(), 0.0f);
}

// For each damaged case Read must return false and leave the output as it was. One case cuts the
// document 3 bytes short. Another has record code 2 followed by a TMemo, and the header case
// claims 0x7FFFFFFF records.
TEST(OldDocument, DamagedDocumentsAreReadErrorsThatGiveNothing)
{
    const QByteArray whole = document({{2, component("TostrelShape", "S", Props{})}, {3, memo(1, 2, 3, 4, 0, "clWhite")}});
    Props lacking;
    lacking.integer("NoSuchProperty", 1);
    Props zoomZero;
    zoomZero.integer("ZoomPercent", 0);
    const QByteArray cases[] = {
        whole.left(whole.size() - 3),                                   // cut short
        document({{2, component("TMemo", "M", Props{})}}),              // another class than the code's
        document({{2, component("TostrelShape", "S", lacking)}}),      // a property the class lacks
        document({{11, component("TWorkLabel", "W", zoomZero)}}),       // zoom out of range
        oldtest::int32(2004) + oldtest::int32(0x7FFFFFFF) + oldtest::int32(8), // count past the end
    };
    for (const QByteArray &bytes : cases) {
        OldDocument::ConvertedDocument out;
        // The sentinel 42 shows whether a failing Read wrote to the output before giving up.
        out.zoom = 42;
        EXPECT_FALSE(OldDocument::Read(bytes, QStringLiteral("/x/doc.lbl"), out));
        EXPECT_TRUE(out.objects.empty());
        EXPECT_EQ(out.zoom, 42);
    }
}

} // namespace
