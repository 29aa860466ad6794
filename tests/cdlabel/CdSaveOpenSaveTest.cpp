// Save, open and save again writes the same bytes, and so do copy, paste and
// copy again, for every kind of object Sorvane writes, with each published
// property away from its default.
#include "cdlabel/MainForm.h"
#include "cdlabel/SorvaneShippedFixture.h"

#include "common/ObjectKinds.h"
#include "common/PropertyVariation.h"
#include "desktop/ObjectRecord.h"
#include "objects/QV_MPListBox.h"
#include "objects/QV_OstrelLabel.h"
#include "objects/QV_TextEdit.h"
#include "objects/QV_WordArt.h"
#include "sheet/Handles1.h"

#include <QComboBox>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace sorvane;

namespace {

using namespace objectkinds;
using testenv::fileBytes;

// Every kind of Sorvane's files, from the kind table.
std::vector<Kind> kKinds()
{
    return kindsOf(kpSorvane);
}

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
    // A new design with one object of kind k placed at kAt100 at 100 %, then
    // shown at zoom; unkept: its font sizes at 100 % not kept yet (as made by
    // code or opened so) when the zoom changes.
    plat::GraphicControl *placedAt100(const Kind &k, int zoom, bool unkept = false)
    {
        newDesign();
        form->SetSurfaceZoom(100);
        plat::GraphicControl *o = addVaried(k, false);
        o->SetBounds(kAt100.left(), kAt100.top(), kAt100.width(), kAt100.height());
        if (!unkept) {
        } else if (auto *box = dynamic_cast<TQV_TextEdit *>(o)) {
            box->SetImsiFontSize(0);
        } else if (auto *list = dynamic_cast<TQV_MPListBox *>(o)) {
            list->SetImsiFontSize(0);
        } else if (auto *curved = dynamic_cast<TQV_OstrelLabel *>(o)) {
            curved->SetFontImsiSize(QString());
            curved->SetLine1FontImsiSize(QString());
            curved->SetLine2FontImsiSize(QString());
        }
        if (zoom != 100)
            form->SetSurfaceZoom(zoom);
        return o;
    }
    plat::GraphicControl *onlyOfKind(const Kind &k) const
    {
        plat::GraphicControl *found = nullptr;
        for (plat::GraphicControl *c : form->ASide->controls())
            if (c->className() == QLatin1String(k.name)) {
                EXPECT_EQ(found, nullptr) << "two of a kind";
                found = c;
            }
        return found;
    }

    static constexpr QRect kAt100{104, 131, 91, 47};

    std::unique_ptr<TMainForm> form;
    QString dir;
};

} // namespace

TEST_F(CdSaveOpenSave, EveryKindSavedOpenedAndSavedAgainGivesTheSameBytes)
{
    for (const int zoom : {0, 150})
    for (const bool varied : {false, true})
    for (const Kind &k : kKinds()) {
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

// The bytes never depend on whether or at which zoom an object was drawn:
// made by code and saved undrawn or drawn, opened and drawn at its zoom and
// saved again; or, its sizes at 100 % kept as the program's commands keep
// them, opened, drawn at 100 % and saved again at its zoom.
TEST_F(CdSaveOpenSave, TheBytesDoNotDependOnDrawing)
{
    for (const int zoom : {60, 200})
    for (const bool drawn : {false, true})
    for (const bool elsewhere : {false, true})
    for (const Kind &k : kKinds()) {
        SCOPED_TRACE(std::string(k.name) + (drawn ? " drawn at " : " undrawn at ") + std::to_string(zoom) +
                     (elsewhere ? ", then drawn at 100" : ""));
        newDesign();
        form->SetSurfaceZoom(zoom);
        plat::GraphicControl *o = addVaried(k, false);
        if (elsewhere)
            ZoomObjectFonts(*o, zoom, zoom);
        if (drawn)
            form->grab();
        ASSERT_TRUE(form->SaveCdDesign(doc("first.cdl")));
        const QByteArray first = fileBytes(doc("first.cdl"));
        for (const char *next : {"second.cdl", "third.cdl"}) {
            form->DesignModified = false;
            ASSERT_TRUE(form->OpenCdDesign(doc(next[0] == 's' ? "first.cdl" : "second.cdl")));
            form->grab();
            if (elsewhere) {
                form->SetSurfaceZoom(100);
                form->grab();
                form->SetSurfaceZoom(zoom);
            }
            ASSERT_TRUE(form->SaveCdDesign(doc(next)));
            EXPECT_EQ(fileBytes(doc(next)).toHex(), first.toHex()) << next;
        }
    }
}

// Cut at one zoom and pasted at another, every kind lands where it stood on
// the paper, at its size there (placed at 100 %, where a shown zoom rounds
// its place).
TEST_F(CdSaveOpenSave, ACutPastedAtAnotherZoomKeepsItsPlaceAndSize)
{
    const std::pair<int, int> zooms[] = {{60, 150}, {150, 60}, {80, 200}, {75, 100}};
    for (const auto &[cutZoom, pasteZoom] : zooms)
    for (const Kind &k : kKinds()) {
        SCOPED_TRACE(std::string(k.name) + " cut at " + std::to_string(cutZoom) + ", pasted at " +
                     std::to_string(pasteZoom));
        newDesign();
        form->SetSurfaceZoom(100);
        plat::GraphicControl *o = addVaried(k, false);
        o->SetBounds(104, 131, 91, 47);
        form->SetSurfaceZoom(cutZoom);
        const QRect at100 = form->ASide->ObjectRect100(o);
        ASSERT_EQ(at100, QRect(104, 131, 91, 47));
        select(o);
        form->CutBtnClick();
        form->SetSurfaceZoom(pasteZoom);
        form->PasteBtnClick();
        plat::GraphicControl *pasted = nullptr;
        for (plat::GraphicControl *c : form->ASide->controls())
            if (c->className() == QLatin1String(k.name))
                pasted = c;
        ASSERT_NE(pasted, nullptr);
        EXPECT_EQ(form->ASide->ObjectRect100(pasted), at100);
    }
}

const int kZooms[] = {60, 75, 150, 200};

// Saved at any zoom, every kind opens at 100 % where it stood on the paper,
// at its size there, and the bytes are those of a save at 100 %.
TEST_F(CdSaveOpenSave, ASaveAtAnyZoomOpensAtItsPlaceAt100WithTheSameBytes)
{
    for (const bool unkept : {false, true})
    for (const Kind &k : kKinds()) {
        placedAt100(k, 100, unkept);
        ASSERT_TRUE(form->SaveCdDesign(doc("at100.cdl")));
        const QByteArray at100 = fileBytes(doc("at100.cdl"));
        for (const int zoom : kZooms) {
            SCOPED_TRACE(std::string(k.name) + (unkept ? " without its sizes at 100 %" : "") + " saved at " +
                         std::to_string(zoom));
            plat::GraphicControl *o = placedAt100(k, zoom, unkept);
            ASSERT_EQ(form->ASide->ObjectRect100(o), kAt100);
            ASSERT_TRUE(form->SaveCdDesign(doc("zoomed.cdl")));
            EXPECT_EQ(fileBytes(doc("zoomed.cdl")).toHex().toStdString(), at100.toHex().toStdString());
            form->DesignModified = false;
            ASSERT_TRUE(form->OpenCdDesign(doc("zoomed.cdl")));
            form->SetSurfaceZoom(100);
            plat::GraphicControl *opened = onlyOfKind(k);
            ASSERT_NE(opened, nullptr);
            EXPECT_EQ(opened->BoundsRect().translated(-form->ASide->PaperBox()->BoundsRect().topLeft()), kAt100);
            EXPECT_EQ(form->ASide->ObjectRect100(opened), kAt100);
        }
    }
}

// A step recorded at any zoom comes back with every kind where it stood on
// the paper, at its size there.
TEST_F(CdSaveOpenSave, AStepTakenBackAtAnyZoomKeepsThePlaceAt100)
{
    for (const int zoom : kZooms)
    for (const Kind &k : kKinds()) {
        SCOPED_TRACE(std::string(k.name) + " at " + std::to_string(zoom));
        plat::GraphicControl *o = placedAt100(k, zoom);
        form->TakeCdSnapshot();
        o->SetBounds(0, 0, 30, 30);
        form->TakeCdSnapshot();
        form->UndoCdStep();
        plat::GraphicControl *back = onlyOfKind(k);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(form->ASide->ObjectRect100(back), kAt100);
        form->SetSurfaceZoom(100);
        EXPECT_EQ(form->ASide->ObjectRect100(back), kAt100);
    }
}

TEST_F(CdSaveOpenSave, EveryKindCopiedPastedAndCopiedAgainGivesTheSameBytes)
{
    for (const bool varied : {false, true})
    for (const Kind &k : kKinds()) {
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

// A word art whose file names its font as Qt's font list did, with the
// foundry ("P052 [urw]"), opens drawn as it was saved, and the style bar
// shows the family it is drawn in. The font box lists families without
// foundry: what it gives is what a new save stores.
TEST_F(CdSaveOpenSave, AFontNamedWithItsFoundryOpensTheSameAndShowsItsFamily)
{
    newDesign();
    form->SetSurfaceZoom(100);
    auto *art = new TQV_WordArt(form.get());
    art->SetParent(form->ASide);
    art->SetBounds(140, 130, 160, 60);
    art->SetCaption(QStringLiteral("Roman 글"));
    art->SetGrdtShadowFlag(false);
    plat::TFont font(art->Font());
    font.SetName(QStringLiteral("P052 [urw]"));
    art->SetFont(font);
    const QImage drawn = art->RenderPicture(false);
    ASSERT_TRUE(form->SaveCdDesign(doc("older.cdl")));
    ASSERT_TRUE(fileBytes(doc("older.cdl")).contains("P052 [urw]"));

    form->FontName->setCurrentText(QStringLiteral("굴림"));
    form->DesignModified = false;
    ASSERT_TRUE(form->OpenCdDesign(doc("older.cdl")));
    TQV_WordArt *opened = nullptr;
    for (plat::GraphicControl *c : form->ASide->controls())
        if (auto *a = dynamic_cast<TQV_WordArt *>(c))
            opened = a;
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->Font().Name(), QStringLiteral("P052 [urw]"));
    ASSERT_EQ(opened->BoundsRect().size(), art->BoundsRect().size());
    EXPECT_TRUE(opened->RenderPicture(false) == drawn);
    form->SelectObj(opened, plat::mbLeft, {}, 2, 2);
    EXPECT_EQ(form->FontName->currentText(), QStringLiteral("P052"));

    for (int i = 0; i < form->FontName->count(); ++i)
        ASSERT_FALSE(form->FontName->itemText(i).contains(QLatin1Char('['))) << form->FontName->itemText(i).toStdString();
    const int p052 = form->FontName->findText(QStringLiteral("P052"));
    ASSERT_GE(p052, 0);
    form->FontNameEnter();
    form->FontName->setCurrentIndex(p052);
    form->FontNameChange();
    form->FontNameExit();
    EXPECT_EQ(opened->Font().Name(), QStringLiteral("P052"));
    ASSERT_TRUE(form->SaveCdDesign(doc("newer.cdl")));
    const QByteArray newer = fileBytes(doc("newer.cdl"));
    EXPECT_TRUE(newer.contains("P052"));
    EXPECT_FALSE(newer.contains("P052 ["));
}
