// The background-picture strip: cells from the cdr_image folder, a click
// placing the side's one background, the full-disc button, and designs
// with backgrounds on both sides that open, undo, redo and paste.
#include "cdlabel/CdDesignFile.h"
#include "cdlabel/MainForm.h"
#include "cdlabel/QV_EllipsePanel.h"
#include "cdlabel/SorvaneKindForm.h"
#include "cdlabel/SorvaneShippedFixture.h"

#include "desktop/ObjectRecord.h"
#include "objects/QV_DBImage.h"
#include "objects/QV_OstrelShape.h"
#include "objects/QV_TextEdit.h"
#include "sheet/Handles1.h"
#include "sheet/QV_HistoryList.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStatusBar>
#include <gtest/gtest.h>

using namespace sorvane;

namespace {

class CdStrip : public SorvaneDiscForm {
protected:
    void SetUp() override
    {
        SorvaneDiscForm::SetUp();
        RegisterStreamClasses();
        folder = program + QStringLiteral("/cdr_image");
        QDir().mkpath(folder);
    }

    void picture(const QString &name, QColor color, QSize size = QSize(120, 90)) const
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(color);
        ASSERT_TRUE(image.save(folder + QLatin1Char('/') + name));
    }

    QList<int> cellLefts() const
    {
        QList<int> lefts;
        for (TQV_EllipsePanel *cell : form->BackImageCells())
            lefts << cell->geometry().left();
        std::sort(lefts.begin(), lefts.end());
        return lefts;
    }

    TQV_EllipsePanel *cellOf(const QString &name) const
    {
        for (TQV_EllipsePanel *cell : form->BackImageCells())
            if (cell->SampleFileName().endsWith(QLatin1Char('/') + name))
                return cell;
        return nullptr;
    }

    QList<TQV_DBImage *> pictures(TQV_CDRForm *surface) const
    {
        QList<TQV_DBImage *> list;
        for (plat::GraphicControl *c : surface->controls())
            if (auto *p = dynamic_cast<TQV_DBImage *>(c))
                list << p;
        return list;
    }

    // The names of the pictures on a surface, in child order.
    static QStringList pictureNames(const TQV_CDRForm *surface)
    {
        QStringList names;
        for (const plat::GraphicControl *c : surface->controls())
            if (dynamic_cast<const TQV_DBImage *>(c))
                names << c->name();
        return names;
    }

    // Kind 7 with a strip background on side B and then on side A (side A
    // current), as a user chooses them.
    void backgroundsOnBothSides(TMainForm &w)
    {
        picture(QStringLiteral("a.jpg"), Qt::red);
        picture(QStringLiteral("b.bmp"), Qt::blue, QSize(64, 48));
        w.LoadBackImages();
        w.SpeedButton2Click();
        ASSERT_EQ(w.CurrentSurface, w.BSide);
        w.SampleImageClick(cellOf(w, QStringLiteral("b.bmp")));
        w.SpeedButton1Click();
        ASSERT_EQ(w.CurrentSurface, w.ASide);
        w.SampleImageClick(cellOf(w, QStringLiteral("a.jpg")));
    }

    static TQV_EllipsePanel *cellOf(const TMainForm &w, const QString &name)
    {
        for (TQV_EllipsePanel *cell : w.BackImageCells())
            if (cell->SampleFileName().endsWith(QLatin1Char('/') + name))
                return cell;
        return nullptr;
    }

    QRect discGrown(TGuideShapes *guide) const
    {
        const int p3 = form->MMToZoomPixels(3), p6 = form->MMToZoomPixels(6);
        const QRect r = guide->BoundsRect();
        return QRect(r.left() - p3, r.top() - p3, r.width() + p6, r.height() + p6);
    }

    QString folder;
};

} // namespace

TEST_F(CdStrip, PicturesOfTheFolderBecomeCellsInListingOrder)
{
    picture(QStringLiteral("a.jpg"), Qt::red);
    testenv::writeFile(folder + QStringLiteral("/notes.txt"), "not a picture");
    picture(QStringLiteral("b.bmp"), Qt::blue);
    struct Row {
        const char *name;
        QStringList names;
        QList<int> lefts;
    } rows[] = {
        {"a text between", {QStringLiteral("a.jpg"), QStringLiteral("notes.txt"), QStringLiteral("b.bmp")}, {10, 150}},
        {"a damaged jpeg between", {QStringLiteral("a.jpg"), QStringLiteral("bad.jpg"), QStringLiteral("b.bmp")},
         {10, 150}},
        {"nothing", {}, {}},
    };
    testenv::writeFile(folder + QStringLiteral("/bad.jpg"), QByteArray("\xFF\xD8\xFF\xE0 broken", 12));
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        form->LoadBackImageFiles(folder, row.names);
        EXPECT_EQ(cellLefts(), row.lefts);
        EXPECT_EQ(form->Lbl_NotImage->isVisibleTo(form.get()), row.names.isEmpty());
        for (TQV_EllipsePanel *cell : form->BackImageCells()) {
            EXPECT_EQ(cell->geometry(), QRect(cell->geometry().left(), 2, 60, 60));
            // The thumbnail is decoded at the cell's size, not the photo's.
            EXPECT_EQ(cell->SampleImage().size(), QSize(60, 60));
            EXPECT_TRUE(cell->BevelFlag());
        }
    }
    EXPECT_TRUE(dialogs.shown().empty());
    // The folder beside the program is read in name order: a.jpg, b.bmp,
    // bad.jpg (its place left empty), notes.txt.
    form->LoadBackImages();
    EXPECT_EQ(cellLefts(), (QList<int>{10, 80}));
    EXPECT_NE(cellOf(QStringLiteral("b.bmp")), nullptr);
}

TEST_F(CdStrip, EachSideKeepsOneBackgroundHoldingTheLastClick)
{
    picture(QStringLiteral("a.jpg"), Qt::red);
    picture(QStringLiteral("b.bmp"), Qt::blue, QSize(64, 48));
    form->LoadBackImages();
    struct Row {
        const char *name;
        TQV_CDRForm *TMainForm::*side;
        TGuideShapes *TMainForm::*disc;
        const char *background;
    } rows[] = {{"side A", &TMainForm::ASide, &TMainForm::ASideBigCircle, "a_image"},
                {"side B", &TMainForm::BSide, &TMainForm::BSideBigCircle, "b_image"}};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        TQV_CDRForm *side = (*form).*row.side;
        if (side == form->BSide)
            form->SpeedButton2Click();
        ASSERT_EQ(form->CurrentSurface, side);
        // A picture of another name is never the background.
        auto *own = new TQV_DBImage(form.get());
        own->setName(QStringLiteral("Image1"));
        own->SetParent(side);
        form->DesignModified = false;
        const int snapshots = form->CdSnapshotCount;

        form->SampleImageClick(cellOf(QStringLiteral("a.jpg")));
        form->SampleImageClick(cellOf(QStringLiteral("b.bmp")));

        QList<TQV_DBImage *> backgrounds;
        for (TQV_DBImage *p : pictures(side))
            if (p->name() == QLatin1String(row.background))
                backgrounds << p;
        ASSERT_EQ(backgrounds.size(), 1);
        TQV_DBImage *bg = backgrounds.first();
        EXPECT_EQ(bg->Picture().Image().size(), QSize(64, 48));
        EXPECT_TRUE(own->Picture().Empty());
        EXPECT_EQ(bg->BoundsRect(), discGrown((*form).*row.disc));
        EXPECT_TRUE(bg->Stretch());
        EXPECT_FALSE(bg->AutoSize());
        // From the back: shadow box, paper box, the background.
        const QList<plat::GraphicControl *> order = side->controls();
        ASSERT_GE(order.size(), 3);
        EXPECT_EQ(order[0], side->ShadowBox());
        EXPECT_EQ(order[1], side->PaperBox());
        EXPECT_EQ(order[2], bg);
        EXPECT_TRUE(form->DesignModified);
        // Each choice is a step of its own.
        EXPECT_EQ(form->CdSnapshotCount, snapshots + 2);
        EXPECT_TRUE(cellOf(QStringLiteral("b.bmp"))->SelectFlag());
        EXPECT_FALSE(cellOf(QStringLiteral("a.jpg"))->SelectFlag());
    }
}

TEST_F(CdStrip, TheFullDiscButtonSpreadsOnlyAPicture)
{
    auto *picture = new TQV_DBImage(form.get());
    picture->SetParent(form->ASide);
    picture->SetBounds(30, 30, 40, 20);
    auto *text = new TQV_TextEdit(form.get());
    text->SetParent(form->ASide);
    text->SetBounds(50, 50, 60, 20);

    form->StretchHandle1->Attach(text);
    form->DesignModified = false;
    form->CDRFullImgBtnClick();
    EXPECT_EQ(text->BoundsRect(), QRect(50, 50, 60, 20));
    EXPECT_FALSE(form->DesignModified);

    form->ReleaseSelection();
    form->StretchHandle1->Attach(picture);
    const int snapshots = form->CdSnapshotCount;
    form->CDRFullImgBtnClick();
    EXPECT_TRUE(picture->Fixed());
    EXPECT_EQ(picture->BoundsRect(), discGrown(form->ASideBigCircle));
    EXPECT_TRUE(form->DesignModified);
    EXPECT_EQ(form->CdSnapshotCount, snapshots + 1);
}

TEST_F(CdStrip, AClickBeforeAnyProductOnlyTells)
{
    picture(QStringLiteral("a.jpg"), Qt::red);
    form.reset();
    TMainForm bare;
    ASSERT_EQ(bare.BackImageCells().size(), 1);
    TQV_EllipsePanel *cell = bare.BackImageCells().first();
    bare.SampleImageClick(cell);
    EXPECT_FALSE(cell->SelectFlag());
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].text, QStringLiteral("작업하기를 원하는 라벨을 먼저 선택하십시오."));
    EXPECT_TRUE(pictures(bare.ASide).isEmpty());
}

// A user's flow: strip backgrounds on both sides, two rectangles, Ctrl+Z and
// Ctrl+Y. Undo and redo read the snapshot while the backgrounds are shown.
TEST_F(CdStrip, UndoAndRedoGoOverBackgroundsOnBothSides)
{
    backgroundsOnBothSides(*form);
    dragRectangle(*form, {100, 100}, {160, 140});
    const QStringList oneRectangle = objectsOf(form->ASide);
    dragRectangle(*form, {200, 200}, {260, 250});
    const QStringList twoRectangles = objectsOf(form->ASide);
    const QStringList sideB = objectsOf(form->BSide);
    ASSERT_EQ(twoRectangles.size(), 3);

    form->mnUndo->trigger();
    EXPECT_EQ(form->StatusBar1->currentMessage(), QString());
    EXPECT_EQ(objectsOf(form->ASide), oneRectangle);
    EXPECT_EQ(pictureNames(form->ASide), QStringList{QStringLiteral("a_image")});
    EXPECT_EQ(pictureNames(form->BSide), QStringList{QStringLiteral("b_image")});
    EXPECT_EQ(objectsOf(form->BSide), sideB);

    form->mnRedo->trigger();
    EXPECT_EQ(form->StatusBar1->currentMessage(), QString());
    EXPECT_EQ(objectsOf(form->ASide), twoRectangles);
    EXPECT_EQ(objectsOf(form->BSide), sideB);
    EXPECT_EQ(pictureNames(form->ASide), QStringList{QStringLiteral("a_image")});
    EXPECT_EQ(pictureNames(form->BSide), QStringList{QStringLiteral("b_image")});

    // The restored backgrounds are still the sides' own: a click replaces them.
    form->SampleImageClick(cellOf(*form, QStringLiteral("b.bmp")));
    EXPECT_EQ(pictureNames(form->ASide), QStringList{QStringLiteral("a_image")});
    EXPECT_TRUE(dialogs.shown().empty());
}

// A design with backgrounds on both sides opens over itself by every route:
// the command line, 불러오기 of the same file, the recent files and a sample.
TEST_F(CdStrip, ADesignWithBackgroundsOpensOverItselfByEveryRoute)
{
    backgroundsOnBothSides(*form);
    dragRectangle(*form, {100, 100}, {160, 140});
    const QString path = user + QStringLiteral("/both.cdl");
    ASSERT_TRUE(form->SaveCdDesign(path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray saved = file.readAll();
    const QStringList sideA = objectsOf(form->ASide), sideB = objectsOf(form->BSide);
    form.reset();

    TMainForm w;
    w.FileDialogHandler = [&path](TMainForm *, const FileDialogRequest &) { return path; };
    const auto check = [&](const char *route) {
        SCOPED_TRACE(route);
        // No message (the sample's chooser is the only window shown).
        for (const plat::ShownDialog &d : dialogs.shown())
            EXPECT_EQ(d.kind, plat::ShownDialog::Modal) << d.text.toStdString();
        // Opened at 100 %; back at the 80 % it was saved at, it stands as it did.
        EXPECT_EQ(w.ASide->ZoomPercent(), 100);
        w.ASide->SetZoomPercent(80);
        w.BSide->SetZoomPercent(80);
        EXPECT_EQ(objectsOf(w.ASide), sideA);
        EXPECT_EQ(objectsOf(w.BSide), sideB);
        EXPECT_EQ(pictureNames(w.ASide), QStringList{QStringLiteral("a_image")});
        EXPECT_EQ(pictureNames(w.BSide), QStringList{QStringLiteral("b_image")});
        // The file keeps its bytes.
        EXPECT_EQ(w.CdDesignBytes(), saved);
        EXPECT_FALSE(w.DesignModified);
    };
    w.CommandLineArguments = {path};
    w.StartActionPending = true;
    w.Timer1Timer();
    check("command line");
    w.OpenBtnClick();
    check("open of the same file");
    w.QV_HistoryList1Click(path);
    check("recent file");
    dialogs.pushModal([&path](QDialog &d) {
        auto &chooser = static_cast<TSorvaneKindForm &>(d);
        chooser.LabelListBox->setCurrentRow(0);
        chooser.OkBtn->click();
        chooser.ChosenSampleFile = path;
    });
    w.NewBtnClick();
    check("sample");
}

// Copies of a background paste on either side: where the side has one
// already, the copy is a plain picture; a side without one takes it as its
// background. What is pasted saves and opens again.
TEST_F(CdStrip, ACopiedBackgroundPastesAndTheDesignReopens)
{
    backgroundsOnBothSides(*form);
    const auto choose = [this](TQV_CDRForm *side, const QString &name) {
        for (plat::GraphicControl *c : side->controls())
            if (c->name() == name) {
                form->SelectObj(c, plat::mbLeft, 0, 5, 5);
                return;
            }
        ADD_FAILURE() << "no " << name.toStdString();
    };
    choose(form->ASide, QStringLiteral("a_image"));
    form->CopyBtnClick();

    form->PasteBtnClick();
    EXPECT_EQ(pictureNames(form->ASide), (QStringList{QStringLiteral("a_image"), QString()}));
    form->SpeedButton2Click();
    form->PasteBtnClick();
    EXPECT_EQ(pictureNames(form->BSide), (QStringList{QStringLiteral("b_image"), QString()}));
    // Side B without its background takes side A's pasted in its place.
    choose(form->BSide, QStringLiteral("b_image"));
    form->CutBtnClick();
    form->SpeedButton1Click();
    choose(form->ASide, QStringLiteral("a_image"));
    form->CopyBtnClick();
    form->SpeedButton2Click();
    form->PasteBtnClick();
    EXPECT_EQ(pictureNames(form->BSide), (QStringList{QString(), QStringLiteral("b_image")}));
    EXPECT_TRUE(dialogs.shown().empty());

    const QString path = user + QStringLiteral("/pasted.cdl");
    ASSERT_TRUE(form->SaveCdDesign(path));
    const QStringList sideA = objectsOf(form->ASide), sideB = objectsOf(form->BSide);
    ASSERT_TRUE(form->OpenCdDesign(path));
    EXPECT_TRUE(dialogs.shown().empty());
    form->ASide->SetZoomPercent(80);
    form->BSide->SetZoomPercent(80);
    EXPECT_EQ(objectsOf(form->ASide), sideA);
    EXPECT_EQ(objectsOf(form->BSide), sideB);
    EXPECT_EQ(pictureNames(form->ASide), (QStringList{QStringLiteral("a_image"), QString()}));
    EXPECT_EQ(pictureNames(form->BSide), (QStringList{QString(), QStringLiteral("b_image")}));
}
