// Every published property of every object kind survives its own stream:
// set away from what the constructor gives (to the declared default too), a
// value written and read back is the value set, and writing the object read
// back gives the same bytes.
#include "common/ObjectKinds.h"
#include "common/PropertyVariation.h"
#include "common/TestEnv.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>
#include <memory>

namespace {

using namespace proptest;
using namespace objectkinds;

const std::vector<Kind> &kKinds = allKinds();

} // namespace

TEST(PublishedStream, EveryPropertyAwayFromItsConstructedValueComesBack)
{
    for (const Kind &kind : kKinds) {
        SCOPED_TRACE(kind.name);
        std::unique_ptr<plat::Component> probe(kind.make(nullptr));
        const std::vector<Reached> props = publishedValues(*probe);
        ASSERT_FALSE(props.empty());
        for (const Reached &r : props) {
            // The barcodes' image size is their size in mm at every write;
            // a serial number's record carries AutoSize off (its size is the
            // size it was written with).
            if (r.path == QLatin1String("ImageHeight") || r.path == QLatin1String("ImageWidth")
                || (r.path == QLatin1String("AutoSize") && QLatin1String(kind.name) == QLatin1String("TQV_SerialNumber")))
                continue;
            const void *fresh = r.object(*probe);
            if (!fresh)
                continue;
            const auto tries = candidates(*r.info, fresh);
            for (size_t t = 0; t < tries.size(); ++t) {
                std::unique_ptr<plat::Component> o(kind.make(nullptr));
                void *target = r.object(*o);
                const QString before = valueOf(*r.info, target);
                tries[t](target);
                const QString set = valueOf(*r.info, target);
                if (set == before || !r.stored(*o))
                    continue; // kept as constructed, or not written at all
                const QByteArray bytes = plat::componentToBytes(*o);
                std::unique_ptr<plat::Component> back(kind.make(nullptr));
                plat::componentFromBytes(bytes, back.get());
                EXPECT_EQ(valueOf(*r.info, r.object(*back)).toStdString(), set.toStdString())
                    << qPrintable(r.path) << " set to " << qPrintable(set) << " (constructed "
                    << qPrintable(before) << ")";
                EXPECT_TRUE(plat::componentToBytes(*back) == bytes) << "written again: " << qPrintable(r.path) << " " << t;
            }
        }
    }
}

// A barcode's image size is what a refresh makes of its present size, also
// when the value read or last refreshed says otherwise.
TEST(PublishedStream, BarcodeImageSizeIsThePresentSizeInMillimetres)
{
    TQV_Barcode one;
    TQV_2DBarcode two;
    for (TQV_ControlBarcode *b : {static_cast<TQV_ControlBarcode *>(&one), static_cast<TQV_ControlBarcode *>(&two)}) {
        SCOPED_TRACE(qPrintable(b->className()));
        b->SetBounds(0, 0, 401, 57);
        const QByteArray bytes = plat::componentToBytes(*b);
        std::unique_ptr<TQV_ControlBarcode> read(b == &one ? static_cast<TQV_ControlBarcode *>(new TQV_Barcode)
                                                           : new TQV_2DBarcode);
        plat::componentFromBytes(bytes, read.get());
        EXPECT_DOUBLE_EQ(read->ImageWidth(), 106.1);
        EXPECT_DOUBLE_EQ(read->ImageHeight(), 15.08);
        // Read with another value, it is written as the size gives it.
        read->SetBounds(0, 0, 96, 48);
        const QByteArray again = plat::componentToBytes(*read);
        plat::componentFromBytes(again, read.get());
        EXPECT_DOUBLE_EQ(read->ImageWidth(), 25.4);
        EXPECT_DOUBLE_EQ(read->ImageHeight(), 12.7);
    }
}

// Each kind's stream, with every property away from its default, is pinned
// byte for byte in fixtures/streams (the order of the properties, their value
// types and their default rules all show there). Free Pascal's reader takes
// every one of them: see fpc/KindStreams.pas. VL_WRITE_STREAM_FIXTURES=1
// writes them anew.
TEST(PublishedStream, EachKindsStreamIsPinned)
{
    for (const Kind &kind : kKinds) {
        SCOPED_TRACE(kind.name);
        std::unique_ptr<plat::Component> o(kind.make(nullptr));
        setAwayFromDefaults(*o, {QStringLiteral("Left"), QStringLiteral("Top"), QStringLiteral("Width"),
                                 QStringLiteral("Height")});
        static_cast<plat::GraphicControl *>(o.get())->SetBounds(12, 34, 120, 56);
        o->setName(QLatin1String(kind.name).mid(4) + QLatin1Char('1'));
        const QByteArray bytes = plat::componentToBytes(*o);
        const QString path =
            testenv::sourcePath(QStringLiteral("tests/objects/fixtures/streams/%1.hex").arg(QLatin1String(kind.name)));
        if (qEnvironmentVariableIsSet("VL_WRITE_STREAM_FIXTURES")) {
            QFile out(path);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            const QByteArray hex = bytes.toHex().toUpper();
            for (qsizetype i = 0; i < hex.size(); i += 96)
                out.write(hex.mid(i, 96) + '\n');
            continue;
        }
        QFile in(path);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly)) << qPrintable(path);
        const QByteArray pinned = QByteArray::fromHex(in.readAll().replace('\n', ""));
        EXPECT_EQ(bytes.toHex().toUpper().toStdString(), pinned.toHex().toUpper().toStdString());
        // Read back, it writes the same bytes.
        std::unique_ptr<plat::Component> back(kind.make(nullptr));
        plat::componentFromBytes(pinned, back.get());
        EXPECT_TRUE(plat::componentToBytes(*back) == pinned);
    }
}

// A pinned stream whose kind has no row any more: that kind would be dropped
// from every save, undo step and copy without a word.
TEST(PublishedStream, EveryPinnedStreamHasItsKindRow)
{
    const QDir dir(testenv::sourcePath(QStringLiteral("tests/objects/fixtures/streams")));
    const QStringList pinned = dir.entryList({QStringLiteral("*.hex")}, QDir::Files);
    ASSERT_FALSE(pinned.isEmpty());
    for (const QString &file : pinned) {
        const QString className = QFileInfo(file).completeBaseName();
        EXPECT_NE(ObjectKindNamed(className), nullptr) << qPrintable(className) << " is pinned but has no kind row";
    }
    EXPECT_EQ(qsizetype(ObjectKindRows().size()), pinned.size());
}

// Properties now written at every value were left out at some values by
// earlier versions: a stream without one still reads as the object is made.
TEST(PublishedStream, StreamsWithoutTheNewlyWrittenPropertiesReadAsBefore)
{
    const struct {
        const char *kind, *property;
    } rows[] = {
        {"TQV_WordArt", "LayOutStyle"},     {"TQV_WordArt", "rulerBevelWidth"}, {"TQV_WordArt", "Caption"},
        {"TQV_WordArt", "ShadowWidthMM"},   {"TQV_WordArt", "SolidWidthMM"},    {"TQV_WordArt", "GrdtShadowMM"},
        {"TQV_Gradient", "rulerBevelWidth"}, {"TQV_DBImage", "WRoundClip"},     {"TQV_DBImage", "HRoundClip"},
        {"TQV_Barcode", "Caption"},         {"TQV_2DBarcode", "Caption"},       {"TQV_ZipBarcode", "BarWidth"},
        {"TQV_GuideLabel", "AutoSize"},     {"TQV_GuideLabel", "Color"},        {"TQV_GuideLabel", "ParentColor"},
        {"TQV_GuideLabel", "ParentFont"},   {"TQV_SerialNumber", "Color"},      {"TQV_TextEdit", "WordWrap"},
        {"TQV_TextEdit", "ParentFont"},     {"TQV_MPListBox", "ParentFont"},    {"TQV_OstrelShape", "LinePosTop"},
        {"TQV_OstrelLabel", "HalfR"},       {"TQV_OstrelLabel", "HalfX"},       {"TQV_OstrelLabel", "HalfY"},
        {"TQV_OstrelLabel", "Scale"},       {"TQV_OstrelLabel", "ScaleX"},      {"TQV_OstrelLabel", "ScaleY"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(std::string(row.kind) + "." + row.property);
        const Kind *kind = nullptr;
        for (const Kind &k : kKinds)
            if (QLatin1String(k.name) == QLatin1String(row.kind))
                kind = &k;
        ASSERT_NE(kind, nullptr);
        std::unique_ptr<plat::Component> made(kind->make(nullptr));
        const plat::PropertyInfo *p = made->publishedProperties().find(QLatin1String(row.property));
        ASSERT_NE(p, nullptr);
        // Written now at the value the object is made with...
        QBuffer written;
        written.setData(plat::componentToBytes(*made));
        written.open(QIODevice::ReadOnly);
        plat::StreamComponentData data = plat::readComponentData(written);
        const auto before = data.properties.size();
        std::erase_if(data.properties, [&](const plat::StreamProperty &sp) { return sp.name == p->name; });
        ASSERT_EQ(data.properties.size(), before - 1) << "written at every value";
        // ... and read without it, as an earlier version may have written it.
        QBuffer older;
        older.open(QIODevice::WriteOnly);
        plat::writeComponentData(older, data);
        std::unique_ptr<plat::Component> back(kind->make(nullptr));
        plat::componentFromBytes(older.data(), back.get());
        EXPECT_EQ(valueOf(*p, back.get()).toStdString(), valueOf(*p, made.get()).toStdString());
    }
}

// A table never drawn has no rows, columns or cells yet: read back, it is
// still so (drawing lays it out), and it writes the same bytes.
TEST(PublishedStream, ATableNeverDrawnIsWrittenAgainAsItWasRead)
{
    TQV_ShapeTable made;
    made.SetBounds(5, 6, 120, 60);
    const QByteArray bytes = plat::componentToBytes(made);
    TQV_ShapeTable back;
    plat::componentFromBytes(bytes, &back);
    EXPECT_TRUE(back.CheckConsistency().isEmpty()) << qPrintable(back.CheckConsistency());
    EXPECT_TRUE(plat::componentToBytes(back) == bytes);
    back.EnsureLayout();
    EXPECT_EQ(back.RowsCnt().Count(), back.Rows());
    EXPECT_TRUE(back.CheckConsistency().isEmpty());
}
