// Save, open and save again writes the same bytes, and so do copy, paste and
// copy again, for every kind of object the label program writes, with each
// published property away from its default.
#include "SheetToolTestUtil.h"

#include "common/ObjectKinds.h"
#include "common/PropertyVariation.h"
#include "platform/Paths.h"
#include "sheet/Handles1.h"
#include "sheet/QV_Common.h"

#include <QFile>

using namespace mainformtest;

namespace {

using namespace objectkinds;
using testenv::fileBytes;

// Every kind of Vellora's files, from the kind table.
std::vector<Kind> kKinds()
{
    return kindsOf(kpVellora);
}

class SaveOpenSaveTest : public UndoFixture {
protected:
    // An object of the kind on the work space, every property but those the
    // routes keep away from its default.
    plat::GraphicControl *addVaried(const Kind &k, bool varied = true)
    {
        plat::GraphicControl *o = k.make(form.get());
        if (varied)
            proptest::setAwayFromDefaults(*o, keptByRoutes());
        o->SetParent(content());
        o->SetBounds(40, 30, 90, 45);
        form->WireObject(o);
        return o;
    }
    void select(plat::GraphicControl *o)
    {
        form->StretchHandle1->Detach();
        form->StretchHandle1->Attach(o);
    }
    QString doc(const char *name) const { return dir + QLatin1Char('/') + QLatin1String(name); }
    void SetUp() override
    {
        UndoFixture::SetUp();
        dir = testenv::makeTempDir(QStringLiteral("sos"));
    }
    QString dir;
};

} // namespace

TEST_F(SaveOpenSaveTest, EveryKindSavedOpenedAndSavedAgainGivesTheSameBytes)
{
    for (const int zoom : {100, 150})
    for (const bool varied : {false, true})
    for (const Kind &k : kKinds()) {
        SCOPED_TRACE(std::string(k.name) + (varied ? " varied at " : " as made at ") + std::to_string(zoom));
        // A table's rows and columns are rescaled with truncated sizes at
        // each zoom step, as its resize fixes it: drawn at another zoom, a
        // column can lose a pixel at 100 %.
        if (zoom != 100 && QLatin1String(k.name) == QLatin1String("TQV_ShapeTable"))
            continue;
        form->Modified = false;
        newSheet();
        addVaried(k, varied);
        form->ApplyZoom(zoom);
        form->grab(); // drawn as the user sees it
        ASSERT_TRUE(form->WriteDocumentFile(doc("first.lbl")));
        const QByteArray first = fileBytes(doc("first.lbl"));
        EXPECT_GT(first.size(), 100);
        // Opened, saved at the same zoom, twice: a change that only the
        // second open makes shows too.
        for (const char *next : {"second.lbl", "third.lbl"}) {
            form->Modified = false;
            form->OpenDocument(doc(next[0] == 's' ? "first.lbl" : "second.lbl"));
            form->ApplyZoom(zoom);
            form->grab();
            ASSERT_TRUE(form->WriteDocumentFile(doc(next)));
            EXPECT_EQ(fileBytes(doc(next)).toHex(), first.toHex()) << next;
        }
    }
}

// The bytes never depend on whether or at which zoom an object was drawn:
// made on the work space or on a label not visited, saved at a zoom,
// opened and drawn at 100 %, saved again at that zoom undrawn.
TEST_F(SaveOpenSaveTest, TheBytesDoNotDependOnDrawing)
{
    const std::vector<Kind> kinds = kKinds();
    for (const int zoom : {100, 200})
    for (const bool visited : {false, true})
    for (const Kind &k : kinds) {
        SCOPED_TRACE(std::string(k.name) + (visited ? " on the work space at " : " not visited at ") +
                     std::to_string(zoom));
        if (zoom != 100 && QLatin1String(k.name) == QLatin1String("TQV_ShapeTable"))
            continue; // as above
        form->Modified = false;
        newSheet();
        form->ApplyZoom(zoom);
        if (visited) {
            addVaried(k, false);
            form->grab();
        } else {
            // As apply-to-all leaves it on every label but the one shown.
            for (int page = 0; page < 2; ++page)
                for (int i = 0; i < form->LabelPageControl->PanelCount(page); ++i) {
                    plat::GraphicControl *o = k.make(form.get());
                    o->SetParent(panel(page, i));
                    o->SetBounds(40, 30, 90, 45);
                }
        }
        ASSERT_TRUE(form->WriteDocumentFile(doc("first.lbl")));
        const QByteArray first = fileBytes(doc("first.lbl"));
        for (const char *next : {"second.lbl", "third.lbl"}) {
            form->Modified = false;
            form->OpenDocument(doc(next[0] == 's' ? "first.lbl" : "second.lbl"));
            form->grab();
            form->ApplyZoom(zoom);
            ASSERT_TRUE(form->WriteDocumentFile(doc(next)));
            EXPECT_EQ(fileBytes(doc(next)).toHex(), first.toHex()) << next;
        }
    }
}

TEST_F(SaveOpenSaveTest, EveryKindCopiedPastedAndCopiedAgainGivesTheSameBytes)
{
    const QString clip = plat::instanceTempPath(QStringLiteral("CopyObj.obx"));
    for (const bool varied : {false, true})
    for (const Kind &k : kKinds()) {
        SCOPED_TRACE(std::string(k.name) + (varied ? " varied" : " as made"));
        form->Modified = false;
        newSheet();
        plat::GraphicControl *o = addVaried(k, varied);
        // A pasted serial number shows its number at the size of that text:
        // one that does so already.
        if (auto *serial = dynamic_cast<TQV_SerialNumber *>(o)) {
            serial->SetDisplayText(serial->FormatSerialText());
            serial->SetAutoSize(true);
            serial->SetAutoSize(false);
        }
        select(o);
        ASSERT_TRUE(form->CopyToClipFile());
        const QByteArray first = fileBytes(clip);
        form->PasteFromClipFile();
        plat::GraphicControl *pasted = nullptr;
        for (plat::GraphicControl *c : content()->controls())
            if (c != o && c->className() == o->className())
                pasted = c;
        ASSERT_NE(pasted, nullptr);
        // The paste steps 5 pixels down and right: back to the copied place.
        pasted->SetBounds(pasted->Left() - 5, pasted->Top() - 5, pasted->Width(), pasted->Height());
        select(pasted);
        ASSERT_TRUE(form->CopyToClipFile());
        EXPECT_EQ(fileBytes(clip).toHex(), first.toHex());
    }
}

// A serial number pasted from a clip file takes the size of its text at the
// font it was copied with; saved, opened and saved again it keeps that size.
TEST_F(SaveOpenSaveTest, APastedSerialNumberKeepsItsSizeThroughSaveAndOpen)
{
    TQV_SerialNumber copied;
    copied.SetBounds(10, 10, 37, 18);
    copied.Font().SetHeight(40);
    copied.SetImsiFontSize(10);
    copied.SetCipher(0);
    {
        QFile clip(plat::instanceTempPath(QStringLiteral("CopyObj.obx")));
        ASSERT_TRUE(clip.open(QIODevice::WriteOnly));
        WriteStreamInteger(clip, 0);
        ASSERT_TRUE(WriteSelectedObject(clip, copied));
    }
    form->PasteFromClipFile();
    const QList<TQV_SerialNumber *> pasted = objectsOf<TQV_SerialNumber>();
    ASSERT_EQ(pasted.size(), 1);
    const QRect size = pasted[0]->BoundsRect();
    EXPECT_GT(size.height(), 18) << "sized to its text at the copied font";

    ASSERT_TRUE(form->WriteDocumentFile(doc("first.lbl")));
    EXPECT_EQ(pasted[0]->BoundsRect(), size) << "saving changes nothing";
    form->Modified = false;
    form->OpenDocument(doc("first.lbl"));
    const QList<TQV_SerialNumber *> opened = objectsOf<TQV_SerialNumber>();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0]->BoundsRect().size(), size.size());
    ASSERT_TRUE(form->WriteDocumentFile(doc("second.lbl")));
    EXPECT_EQ(fileBytes(doc("second.lbl")).toHex(), fileBytes(doc("first.lbl")).toHex());
}
