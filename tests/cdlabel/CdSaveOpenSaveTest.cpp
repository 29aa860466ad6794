// Save, open and save again writes the same bytes, and so do copy, paste and
// copy again, for every kind of object Sorvane writes, with each published
// property away from its default.
#include "cdlabel/MainForm.h"
#include "cdlabel/SorvaneShippedFixture.h"

#include "common/ObjectKinds.h"
#include "common/PropertyVariation.h"
#include "desktop/ObjectRecord.h"
#include "sheet/Handles1.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace sorvane;

namespace {

using namespace objectkinds;
using testenv::fileBytes;

const std::vector<Kind> kKinds =
    kindsNamed({"TQV_Gradient", "TQV_DBImage", "TQV_Barcode", "TQV_2DBarcode", "TQV_TextEdit", "TQV_GuideLabel",
                "TQV_OstrelShape", "TQV_WordArt", "TQV_OstrelLabel", "TQV_MPListBox"});

class CdSaveOpenSave : public SorvaneShipped {
protected:
    void SetUp() override
    {
        SorvaneShipped::SetUp();
        RegisterStreamClasses();
        form = std::make_unique<TMainForm>();
        dir = testenv::makeTempDir(QStringLiteral("cdsos"));
    }
    void TearDown() override
    {
        form.reset();
        SorvaneShipped::TearDown();
    }
    void newDesign()
    {
        form->DesignModified = false;
        ASSERT_TRUE(form->NewCdDesign(QStringLiteral("CD/DVD 라벨 (A4 2면, 큰 구멍)")));
    }
    plat::GraphicControl *addVaried(const Kind &k, bool varied = true)
    {
        plat::GraphicControl *o = k.make(form.get());
        if (varied)
            proptest::setAwayFromDefaults(*o, keptByRoutes());
        o->SetParent(form->ASide);
        o->SetBounds(140, 130, 90, 45);
        form->HookObjectMouse(o);
        return o;
    }
    void select(plat::GraphicControl *o)
    {
        form->ReleaseSelection();
        form->StretchHandle1->Attach(o);
    }
    QString doc(const char *name) const { return dir + QLatin1Char('/') + QLatin1String(name); }

    std::unique_ptr<TMainForm> form;
    QString dir;
};

} // namespace

TEST_F(CdSaveOpenSave, EveryKindSavedOpenedAndSavedAgainGivesTheSameBytes)
{
    for (const int zoom : {0, 150})
    for (const bool varied : {false, true})
    for (const Kind &k : kKinds) {
        SCOPED_TRACE(std::string(k.name) + (varied ? " varied at " : " as made at ") + std::to_string(zoom));
        newDesign();
        addVaried(k, varied);
        if (zoom)
            form->SetSurfaceZoom(zoom);
        form->grab(); // drawn as the user sees it
        ASSERT_TRUE(form->SaveCdDesign(doc("first.cdl")));
        const QByteArray first = fileBytes(doc("first.cdl"));
        EXPECT_GT(first.size(), 100);
        for (const char *next : {"second.cdl", "third.cdl"}) {
            form->DesignModified = false;
            ASSERT_TRUE(form->OpenCdDesign(doc(next[0] == 's' ? "first.cdl" : "second.cdl")));
            form->grab();
            ASSERT_TRUE(form->SaveCdDesign(doc(next)));
            EXPECT_EQ(fileBytes(doc(next)).toHex(), first.toHex()) << next;
        }
    }
}

TEST_F(CdSaveOpenSave, EveryKindCopiedPastedAndCopiedAgainGivesTheSameBytes)
{
    for (const bool varied : {false, true})
    for (const Kind &k : kKinds) {
        SCOPED_TRACE(std::string(k.name) + (varied ? " varied" : " as made"));
        newDesign();
        plat::GraphicControl *o = addVaried(k, varied);
        select(o);
        ASSERT_TRUE(form->CopyCdSelection());
        const QByteArray first = fileBytes(form->ClipFilePath());
        ASSERT_TRUE(form->PasteCdSelection());
        plat::GraphicControl *pasted = nullptr;
        for (plat::GraphicControl *c : form->ASide->controls())
            if (c != o && c->className() == o->className())
                pasted = c;
        ASSERT_NE(pasted, nullptr);
        select(pasted);
        ASSERT_TRUE(form->CopyCdSelection());
        EXPECT_EQ(fileBytes(form->ClipFilePath()).toHex(), first.toHex());
    }
}
