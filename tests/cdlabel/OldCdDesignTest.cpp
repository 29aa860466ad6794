// Older CD design files opened in Sorvane: hand-built files of side records
// and old object streams, converted onto the surfaces; damage refused whole.
#include "cdlabel/CdCommon.h"
#include "cdlabel/CdDesignFile.h"
#include "cdlabel/MainForm.h"
#include "cdlabel/OldCdDesign.h"

#include "SorvaneShippedFixture.h"
#include "common/OldDocumentBytes.h"
#include "desktop/ObjectRecord.h"
#include "objects/QV_DBImage.h"
#include "objects/QV_GuideLabel.h"
#include "objects/QV_OstrelLabel.h"
#include "objects/QV_OstrelShape.h"
#include "objects/QV_TextEdit.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace sorvane;
using oldtest::component;
using oldtest::int32;
using oldtest::Props;

namespace {

// One entry of a side as the hand-built files hold it: the code as an int32, then the component
// bytes. In these tests 11 carries the work label, 4 a shape, 5 a memo, 2 and 7 the two
// guide-label classes and 3 a curved label. Code 6 is the one the damage test expects to be
// refused.
struct OldRecord {
    int32_t code;
    QByteArray component;
};

// One side record: zoom, paper-box left and top, N, the records.
QByteArray side(int32_t zoom, int32_t left, int32_t top, std::initializer_list<OldRecord> records)
{
    // The header is four int32 values: zoom, paper-box left, paper-box top and the record count.
    // The count is taken from records.size(), so an empty list writes a count of 0. Each record
    // follows as its code and then its component, with nothing between them.
    QByteArray b = int32(zoom) + int32(left) + int32(top) + int32(int32_t(records.size()));
    for (const OldRecord &r : records)
        b += int32(r.code) + r.component;
    return b;
}

// The kind is written as an identifier name and read back by ordinal, as
// ShapesKeepTheirKindByOrdinal checks. Calls that pass no kind get an ellipse.
QByteArray shape(int l, int t, int w, int h, const char *kind = "mstEllipse")
{
    Props p;
    p.bounds(l, t, w, h).id("Shape", kind);
    return component("TostrelShape", "ostrelShape1", p);
}

// The turn travels in HelpContext, and the memo test expects it back as the text box's Angle. The
// colour decides transparency: the clWhite row is the only one expected transparent.
QByteArray memo(int l, int t, int w, int h, int turn, const char *color)
{
    Props p;
    p.bounds(l, t, w, h).integer("HelpContext", turn).id("Color", color).lines("Lines.Strings", {"앨범", "제목"});
    return component("TMemo", "Memo1", p);
}

// The 150 % stored here is not the surface zoom. The jacket test writes a side zoom of 120 and
// expects 120, so the side header's zoom wins. The label code picks the label kind, which kindOf
// reads back from the ini file.
QByteArray workLabel(const char *code)
{
    Props p;
    p.integer("ZoomPercent", 150).text("LabelSize.LabelCode", QString::fromLatin1(code));
    return component("TSqvWorkLabel", "SqvWorkLabel1", p);
}

// Both guide-label classes share these bounds and this caption so that they differ only in class.
// TCDRGuideLabel also gets a BigColor, and the label test expects that object to be dropped.
QByteArray oldGuide(const char *cls, const char *caption)
{
    Props p;
    p.bounds(40, 50, 90, 20).text("Caption", QString::fromUtf8(caption)).flag("AutoSize", false);
    if (QByteArray(cls) == "TCDRGuideLabel")
        p.id("BigColor", "clRed");
    return component(cls, "Label1", p);
}

// The curved label carries its two lines as plain text, with no font sizes.
QByteArray curved(const char *cls)
{
    Props p;
    p.bounds(30, 40, 200, 200).text("Line1", QStringLiteral("윗줄")).text("Line2", QStringLiteral("아랫줄"));
    return component(cls, "ostrelLabel1", p);
}

// Counts only the controls that carry a record code, and expects exactly one. It returns that
// control cast to C, so a control of another class gives nullptr after the count check has already
// been recorded.
template <class C>
C *only(const TQV_CDRForm *surface)
{
    C *found = nullptr;
    int n = 0;
    for (plat::GraphicControl *c : surface->controls())
        if (CdRecordCode(*c)) {
            ++n;
            found = dynamic_cast<C *>(c);
        }
    EXPECT_EQ(n, 1);
    return found;
}

// The base SetUp runs first because it builds the form. Both class registrations follow so that
// stream and old-object components can be read by class name.
class OldCdDesigns : public SorvaneDiscForm {
protected:
    void SetUp() override
    {
        SorvaneDiscForm::SetUp();
        RegisterStreamClasses();
        OldCdDesign::RegisterOldCdClasses();
    }
    // Writes the bytes as a file and opens it; true when it opened.
    bool open(const QByteArray &bytes)
    {
        // The counter gives each call a new file name, so no open ever reads a file written by an
        // earlier row.
        const QString path = user + QStringLiteral("/old%1.cdl").arg(++files);
        testenv::writeFile(path, bytes);
        return form->OpenDesign(path);
    }
    QString kindOf(const char *labelNumber) const
    {
        // The expected kind name is whatever the ini file's LabelCode section holds for that
        // number, looked up the same way for every test.
        return ReadIniString(IniFileName, QStringLiteral("LabelCode"), QLatin1String(labelNumber));
    }
    int files = 0;
};

// A file coded 101 then 102 fills the A and B sides with separate zooms. Objects move by their
// side's paper offset: on A the shape at 60,80 less 10,20 lands at 50,60, and on B 15,26 less 5,6
// lands at 10,20. Only the A side's paper box is checked to sit at 0,0.
TEST_F(OldCdDesigns, AnABFileFillsBothSidesEachWithItsZoomAndOffset)
{
    const QByteArray bytes = int32(101) + side(150, 10, 20, {{11, workLabel("8")}, {4, shape(60, 80, 70, 40)}})
                             + int32(102) + side(200, 5, 6, {{4, shape(15, 26, 30, 30, "mstCircle")}});
    // The second record ends the file, or one more side code follows it.
    for (const QByteArray &file : {bytes, bytes + int32(0)}) {
        ASSERT_TRUE(open(file));
        EXPECT_EQ(form->CurrentKindName, kindOf("8"));
        EXPECT_EQ(GeometryLabelNumber(form->KindGeometry), 8);
        EXPECT_EQ(form->CurrentSurface, form->ASide);
        EXPECT_EQ(form->ASide->ZoomPercent(), 150);
        EXPECT_EQ(form->BSide->ZoomPercent(), 200);
        EXPECT_EQ(objectsOf(form->ASide), QStringList{QStringLiteral("TQV_OstrelShape 50,60 70x40")});
        EXPECT_EQ(objectsOf(form->BSide), QStringList{QStringLiteral("TQV_OstrelShape 10,20 30x30")});
        EXPECT_EQ(only<TQV_OstrelShape>(form->BSide)->Shape(), mstCircle);
        EXPECT_EQ(form->ASide->PaperBox()->BoundsRect().topLeft(), QPoint(0, 0));
        EXPECT_TRUE(dialogs.shown().empty());
    }
}

// Code 103 opens the jacket and 104 the mini sheet, each read from a single side. In both cases
// the shape at 50,60 less the offset 12,14 lands at 38,46. The jacket's paper box moves to 0,0,
// while the mini sheet's box stays at 12,14.
TEST_F(OldCdDesigns, JacketAndMiniFilesReadOneRecordAndPlaceThePaperBoxAsTheLayoutSays)
{
    const struct {
        const char *name;
        int32_t code;
        const char *labelNumber;
        QPoint paper;
    } rows[] = {{"jacket", 103, "5", {0, 0}}, {"mini sheet keeps its stored paper box", 104, "30", {12, 14}}};
    for (const auto &row : rows) {
        const QByteArray bytes =
            int32(row.code) + side(120, 12, 14, {{11, workLabel(row.labelNumber)}, {4, shape(50, 60, 20, 30)}});
        ASSERT_TRUE(open(bytes)) << row.name;
        // The surface is chosen from the row's code, so each row checks the surface that its own
        // code should open.
        TQV_CDRForm *surface = row.code == 103 ? form->Jacket : form->MiniCDR;
        EXPECT_EQ(form->CurrentSurface, surface) << row.name;
        EXPECT_EQ(surface->ZoomPercent(), 120) << row.name;
        EXPECT_EQ(surface->PaperBox()->BoundsRect().topLeft(), row.paper) << row.name;
        EXPECT_EQ(objectsOf(surface), QStringList{QStringLiteral("TQV_OstrelShape 38,46 20x30")}) << row.name;
        EXPECT_EQ(form->CurrentKindName, kindOf(row.labelNumber)) << row.name;
    }
}

// Turns of 90 and 270 swap the box's sides, so 100x40 becomes 40x100 around the unchanged top-left
// corner 20,30. Turns of 0 and 180 keep 100x40. AutoSize is expected off for every row, and the
// two memo lines come through as the box's text.
TEST_F(OldCdDesigns, MemosBecomeTextBoxesTurnedInPlace)
{
    const struct {
        int turn;
        const char *color;
        QSize size;
        bool transparent;
    } rows[] = {{0, "clYellow", {100, 40}, false},  {90, "clYellow", {40, 100}, false},
                {180, "clYellow", {100, 40}, false}, {270, "clAqua", {40, 100}, false},
                {0, "clWhite", {100, 40}, true}};
    for (const auto &row : rows) {
        ASSERT_TRUE(open(int32(103) + side(100, 7, 9, {{11, workLabel("5")}, {5, memo(20, 30, 100, 40, row.turn, row.color)}})))
            << row.turn;
        auto *box = only<TQV_TextEdit>(form->Jacket);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->BoundsRect(), QRect(QPoint(20, 30), row.size)) << row.turn << " " << row.color;
        EXPECT_EQ(box->Angle(), row.turn);
        EXPECT_EQ(box->Transparent(), row.transparent) << row.color;
        EXPECT_FALSE(box->AutoSize());
        EXPECT_EQ(box->WWTMemo(), (QStringList{QStringLiteral("앨범"), QStringLiteral("제목")}));
    }
}

// Ordinals 0 to 10 map straight onto TQVMultiShapeType(ordinal). The last name, mstRectLean at
// ordinal 11, is expected to leave a new shape's default kind unchanged.
TEST_F(OldCdDesigns, ShapesKeepTheirKindByOrdinal)
{
    const char *names[] = {"mstLine",   "mstDLine",   "mstVLine",  "mstSquare",  "mstRoundRect",  "mstRoundSquare",
                           "mstRectangle", "mstEllipse", "mstCircle", "mstTriAngle", "mstTriAngleLean", "mstRectLean"};
    // The default comes from a freshly built shape, so the test does not depend on which kind that
    // default is.
    const TQVMultiShapeType fresh = TQV_OstrelShape().Shape();
    for (int ordinal = 0; ordinal < 12; ++ordinal) {
        ASSERT_TRUE(open(int32(103) + side(100, 0, 0, {{11, workLabel("5")}, {4, shape(1, 2, 30, 30, names[ordinal])}})));
        auto *s = only<TQV_OstrelShape>(form->Jacket);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->Shape(), ordinal <= 10 ? TQVMultiShapeType(ordinal) : fresh) << names[ordinal];
    }
}

TEST_F(OldCdDesigns, LabelsAndCurvedTextConvertAndOldGuideLabelsAreDropped)
{
    // With the paper offset at 10,10, the TGuideLabel at 40,50 becomes a guide label at 30,40 and
    // the curved label at 30,40 lands at 20,30. The TCDRGuideLabel record is read but leaves no
    // object behind.
    ASSERT_TRUE(open(int32(103) + side(100, 10, 10,
                                       {{11, workLabel("5")},
                                        {2, oldGuide("TGuideLabel", "한 줄")},
                                        {3, curved("TostrelLabel")},
                                        {7, oldGuide("TCDRGuideLabel", "버려짐")}})));
    EXPECT_EQ(objectsOf(form->Jacket), (QStringList{QStringLiteral("TQV_GuideLabel 30,40 90x20"),
                                                    QStringLiteral("TQV_OstrelLabel 20,30 200x200")}));
    for (const plat::GraphicControl *c : form->Jacket->controls()) {
        if (auto *label = dynamic_cast<const TQV_GuideLabel *>(c)) {
            EXPECT_EQ(label->Caption(), QStringLiteral("한 줄"));
            EXPECT_FALSE(label->AutoSize());
        }
        if (auto *curve = dynamic_cast<const TQV_OstrelLabel *>(c)) {
            EXPECT_EQ(curve->Line1(), QStringLiteral("윗줄"));
            EXPECT_EQ(curve->Line2(), QStringLiteral("아랫줄"));
        }
    }
    // Reading old files must leave the TostrelLabel class in the global registry, because later
    // reads look classes up by name.
    EXPECT_TRUE(plat::ClassRegistry::global().contains(QStringLiteral("TostrelLabel")));
}

// A curved label stored at 150 % with its lines' fonts as shown there and no
// sizes at 100 %: both lines take their size at 100 % from the zoom shown.
TEST_F(OldCdDesigns, CurvedLabelReadAtAnotherZoomKeepsBothLineSizesThroughZooms)
{
    Props p;
    // 21 and 18 points at 150 % (heights in pixels, negative).
    p.bounds(30, 40, 200, 200)
        .text("Line1", QStringLiteral("윗줄"))
        .text("Line2", QStringLiteral("아랫줄"))
        .integer("Line1Font.Height", -28)
        .integer("Line2Font.Height", -24);
    const QByteArray label = component("TostrelLabel", "ostrelLabel1", p);
    // The label sits on the A side of an A/B file. The B side is written as a side with no
    // records, so the file holds two complete sides.
    ASSERT_TRUE(open(int32(101) + side(150, 0, 0, {{11, workLabel("7")}, {3, label}}) + int32(102) +
                     side(150, 0, 0, {})));
    auto *curve = only<TQV_OstrelLabel>(form->ASide);
    ASSERT_NE(curve, nullptr);
    ASSERT_EQ(form->ASide->ZoomPercent(), 150);
    // At 150 % the stored heights give 21 and 18 points, which means 14 and 12 at 100 %
    // (21×100/150 and 18×100/150).
    EXPECT_EQ(curve->Line1Font().Size(), 21);
    EXPECT_EQ(curve->Line2Font().Size(), 18);
    const struct {
        int zoom, line1, line2;
    } rows[] = {{100, 14, 12}, {200, 28, 24}, {50, 7, 6}, {150, 21, 18}};
    for (const auto &row : rows) {
        form->SetSurfaceZoom(row.zoom);
        ASSERT_EQ(form->ASide->ZoomPercent(), row.zoom);
        EXPECT_EQ(curve->Line1Font().Size(), row.line1) << row.zoom;
        EXPECT_EQ(curve->Line2Font().Size(), row.line2) << row.zoom;
        // The size at 100 % is kept as the strings "14" and "12" at every zoom, so rounding at 50
        // % does not feed back into later zooms.
        EXPECT_EQ(curve->Line1FontImsiSize(), QStringLiteral("14")) << row.zoom;
        EXPECT_EQ(curve->Line2FontImsiSize(), QStringLiteral("12")) << row.zoom;
    }
}

// A mini-disc design whose paper box the old file placed off the corner:
// saved and opened (twice), its objects stay where they were on the paper.
TEST_F(OldCdDesigns, MiniDesignWithItsPaperOffTheCornerKeepsItsObjectsOnThePaperThroughSaves)
{
    Props p;
    p.bounds(60, 70, 150, 150).text("Line1", QStringLiteral("윗줄")).integer("Line1Font.Height", -24);
    const QByteArray label = component("TostrelLabel", "ostrelLabel1", p);
    // The paper box is read at 12,14 and stays there on the mini sheet. The shape and the curved
    // label are the two objects that must keep their places relative to the paper.
    ASSERT_TRUE(open(int32(104) + side(120, 12, 14, {{11, workLabel("30")}, {4, shape(50, 60, 20, 30)}, {3, label}})));
    ASSERT_EQ(form->CurrentSurface, form->MiniCDR);
    ASSERT_EQ(form->MiniCDR->PaperBox()->BoundsRect().topLeft(), QPoint(12, 14));
    const QStringList onPaper = objectsOf(form->MiniCDR, Where::OnPaper);
    ASSERT_EQ(onPaper.size(), 2);
    // Saving and reopening twice shows that a second round trip changes nothing after the first.
    for (const char *name : {"first.cdl", "second.cdl"}) {
        const QString path = user + QLatin1Char('/') + QLatin1String(name);
        ASSERT_TRUE(form->SaveCdDesign(path)) << name;
        // The modified flag is cleared before each open, so the reopen never meets a design with
        // unsaved changes.
        form->DesignModified = false;
        ASSERT_TRUE(form->OpenCdDesign(path)) << name;
        ASSERT_EQ(form->CurrentSurface, form->MiniCDR);
        EXPECT_EQ(objectsOf(form->MiniCDR, Where::OnPaper), onPaper) << name;
    }
}

TEST_F(OldCdDesigns, DamageIsRefusedAndTheDesignStays)
{
    // An object placed on the A side beforehand gives each refused file something visible that
    // must survive unchanged.
    auto *kept = new TQV_TextEdit(form.get());
    kept->SetParent(form->ASide);
    kept->SetBounds(10, 10, 50, 20);
    const QString before = objectsOf(form->ASide).join(';');
    const QString kind = form->CurrentKindName;
    const QByteArray good = int32(103) + side(100, 0, 0, {{11, workLabel("5")}, {4, shape(1, 2, 30, 30)}});
    // Each row is damaged in exactly one way. Cutting the last 5 bytes ends the file inside the
    // shape's component. Code 50 is no side code. A count of 1000 is written with no records
    // behind it. A memo is given code 4, which belongs to shapes. Label 7 is the kind used with
    // A/B files, yet it sits in a jacket file.
    const struct {
        const char *name;
        QByteArray bytes;
    } rows[] = {
        {"unknown old object code", int32(103) + side(100, 0, 0, {{11, workLabel("5")}, {6, shape(1, 2, 3, 4)}})},
        {"unknown label code", int32(103) + side(100, 0, 0, {{11, workLabel("V9999")}})},
        {"cut inside a record", good.left(good.size() - 5)},
        {"zoom of 0", int32(103) + side(0, 0, 0, {{11, workLabel("5")}})},
        {"unknown side code", int32(50) + side(100, 0, 0, {{11, workLabel("5")}})},
        {"count beyond the file", int32(103) + int32(100) + int32(0) + int32(0) + int32(1000)},
        {"class other than the code's", int32(103) + side(100, 0, 0, {{11, workLabel("5")}, {4, memo(1, 2, 3, 4, 0, "clRed")}})},
        {"side kind other than the label kind's", int32(103) + side(100, 0, 0, {{11, workLabel("7")}})},
        {"paper box far beyond an int's reach of the objects",
         int32(103) + side(100, 10, int32_t(0x80000014), {{11, workLabel("5")}, {4, shape(1, 30, 3, 4)}})},
        {"A/B file whose second side is no disc side", int32(101) + side(100, 0, 0, {}) + int32(103) + side(100, 0, 0, {})},
    };
    // Each row starts with no messages shown. It must be refused with exactly one message, and the
    // objects, the kind and the current surface must stay as they were before the open.
    for (const auto &row : rows) {
        dialogs.clear();
        EXPECT_FALSE(open(row.bytes)) << row.name;
        EXPECT_EQ(dialogs.shown().size(), 1u) << row.name;
        EXPECT_EQ(objectsOf(form->ASide).join(';'), before) << row.name;
        EXPECT_EQ(form->CurrentKindName, kind) << row.name;
        EXPECT_EQ(form->CurrentSurface, form->ASide) << row.name;
    }
}

} // namespace

namespace {

// Reads every old-* seed file in the fuzz corpus without a form, and needs at least three of them.
// Each seed must read whole with at least one side, and every shorter prefix must be refused, from
// the empty one up to one byte short.
TEST(OldCdDesignSeeds, SeedsReadWholeAndNoCutCopyReads)
{
    RegisterStreamClasses();
    const QDir corpus(QStringLiteral(VL_SOURCE_DIR "/tests/fuzz/corpus/CdDesignFile"));
    const QStringList seeds = corpus.entryList({QStringLiteral("old-*")}, QDir::Files);
    ASSERT_GE(seeds.size(), 3);
    for (const QString &name : seeds) {
        QFile f(corpus.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        OldCdDesign::OldDesign whole;
        ASSERT_TRUE(OldCdDesign::Read(bytes, whole)) << name.toStdString();
        EXPECT_FALSE(whole.sides.empty());
        // The cut runs from 0 to size−1, so every proper prefix is tried and the whole file is
        // not.
        for (qsizetype cut = 0; cut < bytes.size(); ++cut) {
            OldCdDesign::OldDesign part;
            EXPECT_FALSE(OldCdDesign::Read(bytes.left(cut), part)) << name.toStdString() << " cut at " << cut;
        }
    }
}

} // namespace
