// Sorvane's insertion tools: kinds placed at once at a seeded random place,
// kinds armed for a drag, the guides' press, and the tool cursors.
#include "cdlabel/MainForm.h"
#include "cdlabel/SorvaneShippedFixture.h"

#include "desktop/ToolCursor.h"
#include "objects/QV_OstrelShape.h"
#include "objects/QV_TextEdit.h"
#include "platform/CursorFile.h"
#include "sheet/Handles1.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace sorvane;
using plat::GraphicControl;

namespace {

// Base names of the tool cursor files. Each is looked up as Cur/<name>.cur beside the program, and
// the same names are passed to LoadToolCursor and compared with ToolCursorName.
const char *const kToolCursors[] = {"Text", "TextArt", "Image",    "Clipart",  "Barcode", "2DBarcode",
                                    "WordArt", "Gradient", "Shape", "ZOOMINOUT"};

// Fixture that adds a fresh TMainForm to the shipped-program setup. Tests that need a label kind
// call chooseDisc first; without it, every tool only asks for one.
class CdTools : public SorvaneShipped {
protected:
    void SetUp() override
    {
        SorvaneShipped::SetUp();
        // The tool cursors beside the program.
        QDir(program).mkpath(QStringLiteral("Cur"));
        // Copies each file of the build's cursor folder into program/Cur. QFile::copy does not
        // overwrite, so a file already there stays as it is.
        for (const QString &f : QDir(QStringLiteral(VL_CURSOR_DIR)).entryList(QDir::Files))
            QFile::copy(QStringLiteral(VL_CURSOR_DIR "/") + f, program + QStringLiteral("/Cur/") + f);
        // The form is built only after the cursors are in place, so anything it loads at
        // construction can find them.
        form = std::make_unique<TMainForm>();
    }
    void TearDown() override
    {
        // The form is destroyed before the base TearDown, while the shipped files it may still
        // touch exist.
        form.reset();
        // Override cursors stack. Popping every one keeps a cursor left by a hover test from
        // leaking into the next test.
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
        SorvaneShipped::TearDown();
    }
    void chooseDisc()
    {
        // Chooses the label kind named by the ini key LabelCode, or "7" when the key is missing.
        // The test stops here if ChooseKind refuses it.
        ASSERT_TRUE(form->ChooseKind(ReadIniString(IniFileName, QStringLiteral("LabelCode"), QStringLiteral("7"))));
    }
    template <class T>
    QList<T *> objectsOf() const
    {
        // Collects the current surface's controls whose dynamic type is T. Only what controls()
        // lists is searched, so objects on another surface are not seen.
        QList<T *> list;
        for (GraphicControl *c : form->CurrentSurface->controls())
            if (auto *t = dynamic_cast<T *>(c))
                list << t;
        return list;
    }

    std::unique_ptr<TMainForm> form;
};

} // namespace

TEST_F(CdTools, TheTextToolPlacesItsBoxAtARandomPlaceOfTheSurface)
{
    chooseDisc();
    QSet<QPoint> corners;
    // Six seeds, each tried separately. Each round must leave exactly one new text box, because
    // the box from the round before is deleted at its end.
    for (quint32 seed : {1u, 2u, 3u, 77u, 4096u, 99991u}) {
        form->FixedToolSeed = seed;
        form->SeedToolRandom();
        form->TextBtnClick();
        const QList<TQV_TextEdit *> boxes = objectsOf<TQV_TextEdit>();
        ASSERT_EQ(boxes.size(), 1) << seed;
        const QRect r = boxes.front()->BoundsRect();
        // The box size is fixed; only its corner is random. The corner's x lies in 50..99 and its
        // y in 50..149, both inclusive.
        EXPECT_EQ(r.size(), QSize(250, 100)) << seed;
        EXPECT_GE(r.left(), 50);
        EXPECT_LE(r.left(), 99);
        EXPECT_GE(r.top(), 50);
        EXPECT_LE(r.top(), 149);
        corners << r.topLeft();
        // Ends the in-place edit before the box is deleted, so the next round starts with no text
        // box on the surface.
        form->CommitInPlaceEdit();
        delete boxes.front();
    }
    // Across the six seeds, at least two different corners must appear. This shows the place
    // depends on the seed rather than being constant.
    EXPECT_GT(corners.size(), 1);
    // The same seed gives the same place.
    const auto placeOf = [&] {
        form->FixedToolSeed = 5;
        form->SeedToolRandom();
        form->TextBtnClick();
        TQV_TextEdit *box = objectsOf<TQV_TextEdit>().value(0);
        const QPoint p = box ? box->BoundsRect().topLeft() : QPoint(-1, -1);
        form->CommitInPlaceEdit();
        delete box;
        return p;
    };
    // Seeding with 5 twice must give the same corner. This shows the random source is re-seeded by
    // SeedToolRandom, not carried over between calls.
    EXPECT_EQ(placeOf(), placeOf());
    // Neither placing nor committing any box may have raised a dialog.
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(CdTools, WithoutALabelKindEveryToolOnlyAsksForOne)
{
    const std::pair<const char *, std::function<void()>> tools[] = {
        {"text", [&] { form->TextBtnClick(); }},          {"picture", [&] { form->ImgBtnClick(); }},
        {"1D barcode", [&] { form->BarcodeBtnClick(); }}, {"word art", [&] { form->WordArtBtnClick(); }},
        {"gradient", [&] { form->grdtBtnClick(); }},      {"2D barcode", [&] { form->Barcode2DBtnClick(); }},
    };
    // No kind is chosen here. So each tool must show exactly one message, leave CurrentTool at 0
    // and add no control.
    const int childrenBefore = form->CurrentSurface->ControlCount();
    for (const auto &[name, run] : tools) {
        // Cleared per tool, so each tool is checked for its own single message.
        dialogs.clear();
        run();
        ASSERT_EQ(dialogs.shown().size(), 1u) << name;
        EXPECT_EQ(dialogs.shown().front().text, QStringLiteral("작업하기를 원하는 라벨을 먼저 선택하십시오.")) << name;
        EXPECT_EQ(form->CurrentTool, 0) << name;
        EXPECT_EQ(form->CurrentSurface->ControlCount(), childrenBefore) << name;
    }
}

TEST_F(CdTools, DragToolsArmTheirKindAndShowTheirOwnCursor)
{
    chooseDisc();
    // Each row gives the button handler, the tool code it must arm, and the cursor name it must
    // set. The last row re-arms word art after the gradient, checking that one armed tool replaces
    // another.
    const struct {
        const char *name;
        void (TMainForm::*click)();
        int tool;
        const char *cursor;
    } rows[] = {
        {"word art", &TMainForm::WordArtBtnClick, 30, "WordArt"},
        {"gradient", &TMainForm::grdtBtnClick, 23, "Gradient"},
        {"2D barcode", &TMainForm::Barcode2DBtnClick, 26, "2DBarcode"},
        {"word art after the gradient", &TMainForm::WordArtBtnClick, 30, "WordArt"},
    };
    auto *box = new TQV_TextEdit(form.get());
    box->SetParent(form->CurrentSurface);
    form->HookObjectMouse(box);
    for (const auto &row : rows) {
        // The box is selected before each click. The handle check below then shows that arming a
        // tool drops the selection.
        form->SelectObj(box, plat::mbLeft, 0, 1, 1);
        (form.get()->*row.click)();
        EXPECT_EQ(form->CurrentTool, row.tool) << row.name;
        EXPECT_EQ(form->ToolCursorName, QLatin1String(row.cursor)) << row.name;
        EXPECT_EQ(form->CurrentSurface->Cursor(), crToolSlot) << row.name;
        EXPECT_FALSE(form->StretchHandle1->HasAttached()) << row.name;
    }
    // A drag with the text tool code makes a text box in the band.
    form->CurrentTool = 27;
    form->CDRWorkSpaceMouseDown(form->CurrentSurface, plat::mbLeft, 0, 300, 200);
    form->CDRWorkSpaceMouseMove(form->CurrentSurface, plat::ssLeft, 180, 120);
    form->CDRWorkSpaceMouseUp(form->CurrentSurface, plat::mbLeft, 0, 180, 120);
    QList<TQV_TextEdit *> boxes = objectsOf<TQV_TextEdit>();
    // The box made before the drag is excluded, so only the box made by the drag is counted.
    boxes.removeAll(box);
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes.front()->BoundsRect(), QRect(180, 120, 120, 80));
    // The tool is single-use: finishing the drag drops back to tool 0.
    EXPECT_EQ(form->CurrentTool, 0);
    form->CommitInPlaceEdit();
}

TEST_F(CdTools, AGuidePressSelectsTheObjectUnderItOrStartsABand)
{
    chooseDisc();
    TGuideShapes *guide = form->ASideBigCircle;
    // The guide's coordinates are offsets from g on ASide, the parent it shares with the box.
    ASSERT_EQ(guide->Parent(), form->ASide);
    const QPoint g = guide->BoundsRect().topLeft();
    auto *box = new TQV_TextEdit(form.get());
    box->SetParent(form->ASide);
    // In guide coordinates the box spans x 40..90 and y 30..50. Both edges are inclusive, as the
    // rows below show: 90 and 50 hit, while 91 and 29 miss.
    box->SetBounds(g.x() + 40, g.y() + 30, 50, 20);
    form->HookObjectMouse(box);
    // The guide is raised above the box, so the press reaches the guide handler, which must then
    // find the box itself.
    form->BringGuidesToFront();

    const struct {
        const char *name;
        QPoint at; // guide coordinates
        bool hits;
    } rows[] = {
        {"inside", {60, 40}, true},
        {"left edge", {40, 30}, true},
        {"right and bottom edges", {90, 50}, true},
        {"just past the right", {91, 40}, false},
        {"just above", {60, 29}, false},
    };
    // Each row starts with no selection and no band. A hit selects the box; a miss starts a band
    // at the press point, still in guide coordinates.
    for (const auto &row : rows) {
        form->ReleaseSelection();
        form->BandActive = false;
        form->BSideBigCircleMouseDown(guide, plat::mbLeft, 0, row.at.x(), row.at.y());
        EXPECT_EQ(form->FirstSelected() == box, row.hits) << row.name;
        EXPECT_EQ(form->BandActive, !row.hits) << row.name;
        if (!row.hits) {
            EXPECT_EQ(form->BandStart, row.at) << row.name;
        }
    }
    // A band begun on the guide ends where the guide's move and up say.
    form->ReleaseSelection();
    // The band from (30,20) to (100,60) encloses the whole box (40..90, 30..50), so the release
    // selects just the box.
    form->BSideBigCircleMouseDown(guide, plat::mbLeft, 0, 30, 20);
    guide->OnMouseMove(guide, plat::ssLeft, 100, 60);
    guide->OnMouseUp(guide, plat::mbLeft, 0, 100, 60);
    EXPECT_EQ(form->Selection(), QList<GraphicControl *>{box});

    // With a pending word art the press over the box starts the drag.
    form->ReleaseSelection();
    // With word art armed, a press at (60,40) over the box starts a drag instead of selecting the
    // box.
    form->WordArtBtnClick();
    form->BSideBigCircleMouseDown(guide, plat::mbLeft, 0, 60, 40);
    EXPECT_FALSE(form->StretchHandle1->HasAttached());
    EXPECT_TRUE(form->BandActive);
    guide->OnMouseUp(guide, plat::mbLeft, 0, 120, 90);
    // The word art's rectangle, in the surface's coordinates.
    EXPECT_FALSE(form->BandActive);
    // On release, both band corners are shifted by g from guide to surface coordinates.
    EXPECT_EQ(form->BandStart, g + QPoint(60, 40));
    EXPECT_EQ(form->BandEnd, g + QPoint(120, 90));

    // The right button over empty paper does nothing.
    form->BandActive = false;
    // Point (5,5) lies outside the box. A right press there must not start a band.
    form->BSideBigCircleMouseDown(guide, plat::mbRight, 0, 5, 5);
    EXPECT_FALSE(form->BandActive);
}

TEST_F(CdTools, EveryToolCursorIsReadFromBesideTheProgram)
{
    std::unique_ptr<QCursor> slot;
    // Each cursor must exist beside the program, parse as a cursor file, and load through
    // LoadToolCursor into a slot with a non-null pixmap.
    for (const char *name : kToolCursors) {
        QFile f(program + QStringLiteral("/Cur/") + QLatin1String(name) + QStringLiteral(".cur"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name;
        QImage image;
        QPoint hot;
        EXPECT_TRUE(plat::ReadCursorFile(f.readAll(), image, hot)) << name;
        EXPECT_TRUE(LoadToolCursor(QLatin1String(name), slot)) << name;
        EXPECT_TRUE(slot && !slot->pixmap().isNull()) << name;
    }
    // Not relative to the working folder: from elsewhere they still load.
    const QString here = QDir::currentPath();
    // The working folder is switched to the temp folder. A load that still succeeds shows the path
    // is built from the program's folder.
    QDir::setCurrent(QDir::tempPath());
    EXPECT_TRUE(LoadToolCursor(QStringLiteral("TextArt"), slot));
    QDir::setCurrent(here);
    // An unknown name fails and leaves the slot empty, not holding the previous cursor.
    EXPECT_FALSE(LoadToolCursor(QStringLiteral("없는커서"), slot));
    EXPECT_FALSE(slot);
}

TEST_F(CdTools, HoverCursorsComeAndGoWithTheButtons)
{
    chooseDisc();
    // Rect and RoundRect share the Shape cursor.
    const struct {
        const char *button;
        const char *cursor;
    } rows[] = {{"TextBtn", "Text"},      {"TextArtBtn", "TextArt"},     {"ImgBtn", "Image"},
                {"ClipartBtn", "Clipart"}, {"WordArtBtn", "WordArt"},    {"grdtBtn", "Gradient"},
                {"BarcodeBtn", "Barcode"}, {"Barcode2DBtn", "2DBarcode"}, {"RectBtn", "Shape"},
                {"RoundRectBtn", "Shape"}};
    for (const auto &row : rows) {
        QToolButton *b = form->ToolButton(QLatin1String(row.button));
        ASSERT_NE(b, nullptr) << row.button;
        // Entering a button names its cursor and pushes an override cursor. Leaving pops it, and
        // with no tool armed resets the surface to the default cursor.
        QEvent enter(QEvent::Enter);
        QCoreApplication::sendEvent(b, &enter);
        EXPECT_EQ(form->ToolCursorName, QLatin1String(row.cursor)) << row.button;
        EXPECT_NE(QApplication::overrideCursor(), nullptr) << row.button;
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(b, &leave);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr) << row.button;
        EXPECT_EQ(form->CurrentSurface->Cursor(), plat::crDefault) << row.button;
    }
    // With a tool armed, leaving a button gives the surface that tool's cursor.
    form->grdtBtnClick();
    QEvent enter(QEvent::Enter), leave(QEvent::Leave);
    QCoreApplication::sendEvent(form->ToolButton(QStringLiteral("TextBtn")), &enter);
    QCoreApplication::sendEvent(form->ToolButton(QStringLiteral("TextBtn")), &leave);
    EXPECT_EQ(form->ToolCursorName, QStringLiteral("Gradient"));
    EXPECT_EQ(form->CurrentSurface->Cursor(), crToolSlot);
    // ResetToolCursor leaves an armed tool's cursor alone.
    form->ResetToolCursor();
    EXPECT_EQ(form->CurrentSurface->Cursor(), crToolSlot);
    form->CurrentTool = 0;
    form->ResetToolCursor();
    EXPECT_EQ(form->CurrentSurface->Cursor(), plat::crDefault);
}

TEST_F(CdTools, LeftBarAndInsertMenuReachTheTools)
{
    chooseDisc();
    // With a kind chosen, every listed tool button must be enabled.
    for (const char *name : {"TextBtn", "ImgBtn", "ClipartBtn", "BarcodeBtn", "WordArtBtn", "grdtBtn",
                             "Barcode2DBtn", "LineBtn", "RectBtn", "EllipseBtn"})
        EXPECT_TRUE(form->ToolButton(QLatin1String(name))->isEnabled()) << name;
    form->ToolButton(QStringLiteral("WordArtBtn"))->click();
    EXPECT_EQ(form->CurrentTool, 30);
    // The rectangle button arms tool 29 and also records shape kind 6.
    form->ToolButton(QStringLiteral("RectBtn"))->click();
    EXPECT_EQ(form->CurrentTool, 29);
    EXPECT_EQ(form->CurrentShapeKind, 6);

    QMenu *insert = form->menuBar()->findChild<QMenu *>(QStringLiteral("InsertMenu"));
    ASSERT_NE(insert, nullptr);
    // Finds an insert-menu action by exact caption, or nullptr when none matches.
    const auto item = [&](const QString &caption) -> QAction * {
        for (QAction *a : insert->actions())
            if (a->text() == caption)
                return a;
        return nullptr;
    };
    const struct {
        const char *caption;
        int tool;
        int shape;
    } rows[] = {{"그라데이션", 23, -1}, {"워드아트", 30, -1}, {"2차원 바코드", 26, -1}, {"직선", 29, 1},
                {"사각형", 29, 6},     {"둥근사각형", 29, 4}, {"둥근원", 29, 8},       {"타원", 29, 7}};
    for (const auto &row : rows) {
        QAction *a = item(QString::fromUtf8(row.caption));
        ASSERT_NE(a, nullptr) << row.caption;
        a->trigger();
        EXPECT_EQ(form->CurrentTool, row.tool) << row.caption;
        if (row.shape >= 0) {
            EXPECT_EQ(form->CurrentShapeKind, row.shape) << row.caption;
        }
    }
    // These three items are only checked to exist; they are not triggered.
    for (const char *caption : {"텍스트 상자", "그림", "1차원 바코드"})
        EXPECT_NE(item(QString::fromUtf8(caption)), nullptr) << caption;
}
