// Sorvane's zoom, turn, mirror, font, shape and style commands on the
// selection of a disc side, the record codes of its objects and the picture
// turning services.
#include "cdlabel/CdCommon.h"
#include "cdlabel/MainForm.h"
#include "common/KeyTyping.h"
#include "cdlabel/SorvaneShippedFixture.h"

#include "objects/QV_DBImage.h"
#include "objects/QV_Gradient.h"
#include "objects/QV_GuideLabel.h"
#include "objects/QV_MPListBox.h"
#include "objects/QV_OstrelShape.h"
#include "objects/QV_TextEdit.h"
#include "objects/QV_WordArt.h"
#include "sheet/Handles1.h"
#include "sheet/QV_Common.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPicture>
#include <QToolButton>
#include <QtEndian>

#include <gtest/gtest.h>

using namespace sorvane;

namespace {

// The fixture adds two readers over SorvaneDiscForm's form: bounds packs an object's position and
// size into a QRect for direct comparison, and pressed finds a tool button by name and reports
// whether it is checked.
class CdCommands : public SorvaneDiscForm {
protected:
    static QRect bounds(const plat::GraphicControl *o) { return QRect(o->Left(), o->Top(), o->Width(), o->Height()); }
    bool pressed(const char *button) const { return form->ToolButton(QLatin1String(button))->isChecked(); }

};

// Fills the left half red and the right half blue. For 40 x 20, x 0–19 is red and x 20–39 is blue,
// so the colour at a known point shows which way a picture was turned or mirrored.
QImage halves(int width, int height)
{
    QImage img(width, height, QImage::Format_RGB32);
    img.fill(Qt::blue);
    QPainter(&img).fillRect(0, 0, width / 2, height, Qt::red);
    return img;
}

// Encodes the image in memory in the given format. The result of save is not checked here; the
// callers assert on LoadFromBytes instead.
QByteArray encoded(const QImage &img, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, format);
    return bytes;
}

} // namespace

// ---- zoom ------------------------------------------------------------------------------------------

TEST_F(CdCommands, ZoomBoxListAndStepsOverIt)
{
    QStringList items;
    for (int i = 0; i < form->ZoomPercentBox->count(); ++i)
        items << form->ZoomPercentBox->itemText(i);
    // The box holds exactly these seven items, in this order; the zoom rows below step along this
    // list.
    EXPECT_EQ(items.join(QLatin1Char('|')), QStringLiteral("50 %|80 %|100 %|150 %|200 %|250 %|300 %"));

    struct Row {
        const char *name;
        const char *start; // the box's text, applied first
        bool zoomIn;
        int zoomAfter;
        const char *textAfter;
    };
    // Zooming in or out moves to the neighbouring item and stops at 300 and 50. A zoom that is not
    // in the list, 140, goes to the first item when zooming in and stays put when zooming out.
    const Row rows[] = {
        {"in from 300 does nothing", "300 %", true, 300, "300 %"},
        {"out from 50 does nothing", "50 %", false, 50, "50 %"},
        {"in from 80 gives 100", "80 %", true, 100, "100 %"},
        {"out from 150 gives 100", "150 %", false, 100, "100 %"},
        {"in from a menu 140 gives the first item", "140 %", true, 50, "50 %"},
        {"out from a menu 140 does nothing", "140 %", false, 140, "140 %"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // Each row first applies its own start text through ZoomPercentBoxChange, so no row
        // depends on the zoom left by the row before.
        form->ZoomPercentBox->setCurrentText(QString::fromUtf8(row.start));
        form->ZoomPercentBoxChange();
        row.zoomIn ? form->ZoominBtnClick() : form->ZoomOutBtnClick();
        EXPECT_EQ(form->ASide->ZoomPercent(), row.zoomAfter);
        EXPECT_EQ(form->ZoomPercentBox->currentText(), QString::fromUtf8(row.textAfter));
    }
    // Stepping the zoom never shows a message.
    EXPECT_TRUE(dialogs.shown().empty());
}

// The 140 % item exists in the view menu but not in the box; triggering it must still set both the
// zoom and the box text.
TEST_F(CdCommands, MenuZoomGoesThroughTheBox)
{
    QAction *item = nullptr;
    for (QAction *a : form->ViewMenu->actions())
        if (a->text() == QStringLiteral("140 %"))
            item = a;
    ASSERT_NE(item, nullptr);
    // A selected box before the zoom lets the test see that the zoom releases the selection.
    auto *box = place<TQV_TextEdit>(10, 10, 50, 20);
    select({box});
    item->trigger();
    EXPECT_EQ(form->ASide->ZoomPercent(), 140);
    EXPECT_EQ(form->ZoomPercentBox->currentText(), QStringLiteral("140 %"));
    // The selection is released by a zoom.
    EXPECT_FALSE(form->StretchHandle1->HasAttached());
}

// Each bad text must show one message containing the expected word, leave the zoom and the
// selection as they were, and rewrite the box as "<zoom> %".
TEST_F(CdCommands, BadZoomTextChangesNothing)
{
    const int zoom = form->ASide->ZoomPercent();
    auto *box = place<TQV_TextEdit>(10, 10, 50, 20);
    for (const char *text : {"abc", "0 %", "-5 %", ""}) {
        SCOPED_TRACE(text);
        select({box});
        form->ZoomPercentBox->setCurrentText(QString::fromUtf8(text));
        const size_t before = dialogs.shown().size();
        form->ZoomPercentBoxChange();
        ASSERT_EQ(dialogs.shown().size(), before + 1);
        EXPECT_TRUE(dialogs.shown().back().text.contains(QStringLiteral("숫자")));
        EXPECT_EQ(form->ASide->ZoomPercent(), zoom);
        EXPECT_EQ(form->ZoomPercentBox->currentText(), QStringLiteral("%1 %").arg(zoom));
        EXPECT_TRUE(form->StretchHandle1->HasAttached());
    }
}

// ---- turning -----------------------------------------------------------------------------------------

TEST_F(CdCommands, TurningByClass)
{
    // Each Kind places a different object class. angleAfter is compared only for text boxes, word
    // art and gradients, and startAfter only for free shapes, so -1 marks rows where no angle is
    // read.
    enum Kind { TextBox, WordArt, Gradient, Triangle, Line, Rectangle, OneLineLabel };
    struct Row {
        const char *name;
        Kind kind;
        bool left;
        QRect before, after;
        int angleAfter; // -1: no angle
        TStartType startAfter;
    };
    // The turned object keeps its centre. A 100 x 40 box at (10, 20) has its centre at (60, 40)
    // and becomes 40 x 100 at (40, -10). An 80 x 10 line moves by (80 - 10) / 2 = 35 on each axis.
    // A left turn sets angle 90 and a right turn sets 270. The 5 x 3 row expects (0, 0). Triangles
    // take spLeft whichever way they turn, rectangles keep spTop, and the one-line label is not
    // changed.
    const Row rows[] = {
        {"text box left", TextBox, true, {10, 20, 100, 40}, {40, -10, 40, 100}, 90, spTop},
        {"text box right", TextBox, false, {10, 20, 100, 40}, {40, -10, 40, 100}, 270, spTop},
        {"odd sizes round halves to even", TextBox, true, {0, 0, 5, 3}, {0, 0, 3, 5}, 90, spTop},
        {"word art left", WordArt, true, {0, 0, 60, 20}, {20, -20, 20, 60}, 90, spTop},
        {"gradient right", Gradient, false, {0, 0, 60, 20}, {20, -20, 20, 60}, 270, spTop},
        {"triangle left", Triangle, true, {0, 0, 40, 40}, {0, 0, 40, 40}, -1, spLeft},
        {"triangle right moves the same way", Triangle, false, {0, 0, 40, 40}, {0, 0, 40, 40}, -1, spLeft},
        {"line right", Line, false, {0, 0, 80, 10}, {35, -35, 10, 80}, -1, spLeft},
        {"rectangle keeps its start", Rectangle, true, {0, 0, 80, 10}, {35, -35, 10, 80}, -1, spTop},
        {"one-line label is left alone", OneLineLabel, true, {0, 0, 80, 10}, {0, 0, 80, 10}, -1, spTop},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const QRect &b = row.before;
        plat::GraphicControl *o = nullptr;
        TQV_TextEdit *box = nullptr;
        TQV_Gradient *gradient = nullptr;
        TQV_OstrelShape *shape = nullptr;
        switch (row.kind) {
        case TextBox:
            o = box = place<TQV_TextEdit>(b.x(), b.y(), b.width(), b.height());
            // AutoSize is switched on first so the test can see that a turn switches it off.
            box->SetAutoSize(true);
            break;
        // The assignment compiles only because TQV_WordArt converts to TQV_Gradient*, so word
        // art's angle is read through the gradient pointer.
        case WordArt: o = gradient = place<TQV_WordArt>(b.x(), b.y(), b.width(), b.height()); break;
        case Gradient: o = gradient = place<TQV_Gradient>(b.x(), b.y(), b.width(), b.height()); break;
        case Triangle:
        case Line:
        case Rectangle:
            o = shape = place<TQV_OstrelShape>(b.x(), b.y(), b.width(), b.height());
            shape->SetShape(row.kind == Triangle ? mstTriAngle : row.kind == Line ? mstLine : mstRectangle);
            shape->SetStartType(spTop);
            break;
        case OneLineLabel: o = place<TQV_GuideLabel>(b.x(), b.y(), b.width(), b.height()); break;
        }
        select({o});
        row.left ? form->L_RotateBtnClick() : form->R_RotateBtnClick();
        EXPECT_EQ(bounds(o), row.after);
        if (box) {
            EXPECT_EQ(box->Angle(), row.angleAfter);
            EXPECT_FALSE(box->AutoSize());
        }
        if (gradient) {
            EXPECT_EQ(gradient->Angle(), row.angleAfter);
        }
        if (shape) {
            EXPECT_EQ(shape->StartType(), row.startAfter);
        }
        // The frame holds the object again.
        ASSERT_EQ(form->StretchHandle1->GetAttachedCount(), 1);
        EXPECT_EQ(form->StretchHandle1->GetAttachedControl(0), o);
        // The selection is released before the delete so that the handle keeps no pointer to a
        // freed object.
        form->ReleaseSelection();
        delete o;
    }
    // Nothing selected: nothing happens.
    form->ReleaseSelection();
    // A turn with nothing selected must do nothing and show no message.
    form->L_RotateBtnClick();
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(CdCommands, TurningAJpegPictureMakesItABitmap)
{
    // A 40 x 20 picture at (10, 20) has its centre at (30, 30). JPEG is lossy, so the colour
    // checks below use a threshold of over 200 instead of exact values.
    auto *picture = place<TQV_DBImage>(10, 20, 40, 20);
    ASSERT_TRUE(picture->Picture().LoadFromBytes(encoded(halves(40, 20), "JPG")));
    ASSERT_EQ(picture->Picture().Kind(), plat::GraphicKind::Jpeg);
    select({picture});
    form->R_RotateBtnClick();
    EXPECT_EQ(picture->Picture().Kind(), plat::GraphicKind::Bitmap);
    EXPECT_EQ(picture->Picture().Width(), 20);
    EXPECT_EQ(picture->Picture().Height(), 40);
    // Turned right, the red left half lies on top.
    EXPECT_GT(qRed(picture->Picture().Image().pixel(10, 5)), 200);
    EXPECT_GT(qBlue(picture->Picture().Image().pixel(10, 35)), 200);
    // Centre (30, 30) kept with halves cut.
    EXPECT_EQ(bounds(picture), QRect(20, 10, 20, 40));
    EXPECT_EQ(form->FirstSelected(), picture);

    // Turning back left restores the width, the red left half and the first bounds.
    form->L_RotateBtnClick();
    EXPECT_EQ(picture->Picture().Width(), 40);
    EXPECT_GT(qRed(picture->Picture().Image().pixel(5, 10)), 200);
    EXPECT_EQ(bounds(picture), QRect(10, 20, 40, 20));
}

TEST_F(CdCommands, MirroringPictures)
{
    auto *picture = place<TQV_DBImage>(0, 0, 40, 20);
    picture->Picture().SetBitmap(halves(40, 20));
    select({picture});
    // A left-right mirror brings the blue right half to (0, 0). A top-bottom mirror keeps it
    // there, because the halves split only across the width.
    form->LR_FlipBtnClick();
    EXPECT_EQ(picture->Picture().Image().pixel(0, 0) & 0xFFFFFF, 0x0000FFu);
    form->UD_FlipBtnClick();
    EXPECT_EQ(picture->Picture().Image().pixel(0, 0) & 0xFFFFFF, 0x0000FFu);
    EXPECT_EQ(bounds(picture), QRect(0, 0, 40, 20));
    // A text box is not mirrored.
    auto *box = place<TQV_TextEdit>(0, 0, 40, 20);
    select({box});
    form->LR_FlipBtnClick();
    EXPECT_EQ(bounds(box), QRect(0, 0, 40, 20));
}

// Every pixel of an odd-sized picture lands where a quarter turn or a mirror
// puts it, and the object keeps its centre with halves cut. PNG and GIF
// pictures turn too and keep their transparency as PNG pictures.
TEST_F(CdCommands, PicturesOfOddSizesTurnAndMirrorPixelByPixel)
{
    // 5 x 3 pixels, each its own colour; the top-left one transparent.
    QImage src(5, 3, QImage::Format_ARGB32);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            src.setPixel(x, y, qRgba(40 * x + 10, 100 * y + 20, 7, 255));
    src.setPixel(0, 0, qRgba(0, 0, 0, 0));
    const auto rgbAt = [&src](int x, int y) { return src.pixel(x, y) & 0xFFFFFF; };
    struct Row {
        const char *name;
        QByteArray bytes;
        plat::GraphicKind after;
        bool alpha;
    };
    // BMP has no alpha, so the opaque copy paints the corner black; the corner's RGB is then 0 in
    // both rows, which the (x || y) test below expects.
    QImage opaque = src.convertToFormat(QImage::Format_RGB32);
    opaque.setPixel(0, 0, qRgb(0, 0, 0));
    const Row rows[] = {
        {"bitmap", encoded(opaque, "BMP"), plat::GraphicKind::Bitmap, false},
        {"png", encoded(src, "PNG"), plat::GraphicKind::Png, true},
    };
    struct Turn {
        const char *name;
        void (TMainForm::*command)();
        QSize size;
        QRect bounds;
        // where source pixel (x, y) lands
        QPoint (*to)(int x, int y);
    };
    // Each turn maps a source pixel to its place; on a right turn, (4, 0) lands at (2 - 0, 4) =
    // (2, 4). The 41 x 21 object at (10, 20) becomes 21 x 41 at (10 + 10, 20 - 10) = (20, 10), and
    // mirrors keep the bounds.
    const Turn turns[] = {
        {"right", &TMainForm::R_RotateBtnClick, QSize(3, 5), QRect(20, 10, 21, 41),
         [](int x, int y) { return QPoint(2 - y, x); }},
        {"left", &TMainForm::L_RotateBtnClick, QSize(3, 5), QRect(20, 10, 21, 41),
         [](int x, int y) { return QPoint(y, 4 - x); }},
        {"left-right", &TMainForm::LR_FlipBtnClick, QSize(5, 3), QRect(10, 20, 41, 21),
         [](int x, int y) { return QPoint(4 - x, y); }},
        {"top-bottom", &TMainForm::UD_FlipBtnClick, QSize(5, 3), QRect(10, 20, 41, 21),
         [](int x, int y) { return QPoint(x, 2 - y); }},
    };
    for (const Row &row : rows) {
        for (const Turn &turn : turns) {
            SCOPED_TRACE(std::string(row.name) + " " + turn.name);
            auto *picture = place<TQV_DBImage>(10, 20, 41, 21);
            ASSERT_TRUE(picture->Picture().LoadFromBytes(row.bytes));
            select({picture});
            (form.get()->*turn.command)();
            const plat::Picture &p = picture->Picture();
            EXPECT_EQ(p.Kind(), row.after);
            ASSERT_EQ(QSize(p.Width(), p.Height()), turn.size);
            for (int y = 0; y < 3; ++y)
                for (int x = 0; x < 5; ++x) {
                    const QPoint at = turn.to(x, y);
                    // Only RGB is compared here; the transparent corner's alpha is checked on its
                    // own just after.
                    EXPECT_EQ(p.Image().pixel(at) & 0xFFFFFF, (x || y) ? rgbAt(x, y) : 0u) << x << "," << y;
                }
            const QPoint corner = turn.to(0, 0);
            EXPECT_EQ(qAlpha(p.Image().pixel(corner)), row.alpha ? 0 : 255);
            EXPECT_EQ(bounds(picture), turn.bounds);
            // Saved and read back as it is now.
            plat::Picture copy;
            copy.SetData(p.Data());
            EXPECT_EQ(copy.Kind(), row.after);
            EXPECT_EQ(copy.Image().pixel(turn.to(4, 2)) & 0xFFFFFF, rgbAt(4, 2));
            form->ReleaseSelection();
            delete picture;
        }
    }
}

// Neither a metafile nor an empty picture is turned or mirrored: kind, stored bytes and bounds all
// stay the same after all three commands.
TEST_F(CdCommands, MetafilesAndEmptyPicturesAreLeftAlone)
{
    const plat::Metafile mf = SmallMetafile();
    struct Row {
        const char *name;
        std::function<void(plat::Picture &)> fill;
        plat::GraphicKind kind;
    };
    const Row rows[] = {
        {"metafile", [&mf](plat::Picture &p) { p.SetMetafile(mf); }, plat::GraphicKind::Metafile},
        {"empty", [](plat::Picture &p) { p.Clear(); }, plat::GraphicKind::None},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        auto *picture = place<TQV_DBImage>(5, 5, 30, 10);
        row.fill(picture->Picture());
        ASSERT_EQ(picture->Picture().Kind(), row.kind);
        const QByteArray data = picture->Picture().Data();
        select({picture});
        form->L_RotateBtnClick();
        form->LR_FlipBtnClick();
        form->UD_FlipBtnClick();
        EXPECT_EQ(picture->Picture().Kind(), row.kind);
        EXPECT_EQ(picture->Picture().Data(), data);
        EXPECT_EQ(bounds(picture), QRect(5, 5, 30, 10));
        form->ReleaseSelection();
        delete picture;
    }
}

// A GIF picture (the fixed 1 x 2 file: red over blue) turns into a PNG one.
TEST_F(CdCommands, GifPicturesTurnIntoPngPictures)
{
    static const unsigned char gif[] = {
        'G', 'I', 'F', '8', '9', 'a', 0x01, 0x00, 0x02, 0x00, 0x80, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00, 0x00,
        0xFF, 0x2C, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x02, 0x00, 0x00, 0x02, 0x02, 0x44, 0x0A, 0x00, 0x3B};
    // The 11 x 20 object turns into 20 x 11, and its position shifts by half of 11 - 20; the row
    // expects (-5, 5).
    auto *picture = place<TQV_DBImage>(0, 0, 11, 20);
    ASSERT_TRUE(picture->Picture().LoadFromBytes(QByteArray(reinterpret_cast<const char *>(gif), sizeof gif)));
    ASSERT_EQ(picture->Picture().Kind(), plat::GraphicKind::Gif);
    ASSERT_EQ(picture->Picture().Image().pixel(0, 0) & 0xFFFFFF, 0xFF0000u);
    ASSERT_EQ(picture->Picture().Image().pixel(0, 1) & 0xFFFFFF, 0x0000FFu);
    select({picture});
    form->R_RotateBtnClick();
    const plat::Picture &p = picture->Picture();
    EXPECT_EQ(p.Kind(), plat::GraphicKind::Png);
    ASSERT_EQ(QSize(p.Width(), p.Height()), QSize(2, 1));
    // Turned right: the top (red) comes to the right.
    EXPECT_EQ(p.Image().pixel(1, 0) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(p.Image().pixel(0, 0) & 0xFFFFFF, 0x0000FFu);
    EXPECT_EQ(bounds(picture), QRect(-5, 5, 20, 11));
}

// A 1 x 1 image is the same either way. For 3 x 2, a left-right mirror puts src (2, 1) = (20, 10,
// 0) at (0, 1), and a top-bottom mirror puts src (0, 1) = (0, 10, 0) at (0, 0).
TEST(CdCommon, MirrorBitmap)
{
    QImage one(1, 1, QImage::Format_RGB888);
    one.setPixel(0, 0, qRgb(1, 2, 3));
    QImage out;
    for (bool leftRight : {true, false}) {
        sorvane::MirrorBitmap(one, out, leftRight);
        ASSERT_EQ(out.size(), QSize(1, 1));
        EXPECT_EQ(out.pixel(0, 0), qRgb(1, 2, 3));
    }
    // 3 x 2: columns reverse left-right, rows top-bottom.
    QImage src(3, 2, QImage::Format_RGB32);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            src.setPixel(x, y, qRgb(x * 10, y * 10, 0));
    sorvane::MirrorBitmap(src, out, true);
    // The output is expected in RGB888 even though the source is RGB32.
    EXPECT_EQ(out.format(), QImage::Format_RGB888);
    EXPECT_EQ(out.pixel(0, 1), qRgb(20, 10, 0));
    EXPECT_EQ(out.pixel(2, 0), qRgb(0, 0, 0));
    sorvane::MirrorBitmap(src, out, false);
    EXPECT_EQ(out.pixel(0, 0), qRgb(0, 10, 0));
    EXPECT_EQ(out.pixel(2, 1), qRgb(20, 0, 0));
}

// ---- records ----------------------------------------------------------------------------------------

TEST_F(CdCommands, RecordCodesInTheTableOrder)
{
    struct Row {
        const char *name;
        plat::GraphicControl *object;
        int32_t code;
    };
    // The objects are placed while the array is built; the guide circle and the paper box belong
    // to the form and have code 0.
    const Row rows[] = {
        {"text box", place<TQV_TextEdit>(0, 0, 10, 10), 27},
        {"word art is not a gradient", place<TQV_WordArt>(0, 0, 10, 10), 30},
        {"gradient", place<TQV_Gradient>(0, 0, 10, 10), 23},
        {"picture", place<TQV_DBImage>(0, 0, 10, 10), 24},
        {"free shape", place<TQV_OstrelShape>(0, 0, 10, 10), 29},
        {"one-line label", place<TQV_GuideLabel>(0, 0, 10, 10), 28},
        {"guide shape", form->ASideBigCircle, 0},
        {"paper box", form->ASide->PaperBox(), 0},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        sorvane::WriteObjectRecord(buffer, *row.object);
        EXPECT_EQ(sorvane::CdRecordCode(*row.object), row.code);
        // An object with code 0 writes nothing. Any other object's record starts with its code as
        // a little-endian 32-bit number, followed by "TPF0".
        if (row.code == 0) {
            EXPECT_TRUE(bytes.isEmpty());
            continue;
        }
        ASSERT_GT(bytes.size(), 8);
        EXPECT_EQ(qFromLittleEndian<qint32>(bytes.constData()), row.code);
        EXPECT_EQ(bytes.mid(4, 4), QByteArray("TPF0"));
    }
}

// ---- style bar ------------------------------------------------------------------------------------------

TEST_F(CdCommands, BoldTogglesEachObjectOnItsOwnState)
{
    auto *bold = place<TQV_TextEdit>(0, 0, 50, 20);
    auto *plain = place<TQV_TextEdit>(0, 30, 50, 20);
    // Each object flips its own bold state: the bold box loses bold and the plain box gains it.
    // The buttons then follow plain, the last text object in the selection.
    bold->Font().SetStyle(plat::fontStyleBit(plat::fsBold));
    select({bold, plain});
    form->BoldBtnClick();
    EXPECT_FALSE(bold->Font().hasStyle(plat::fsBold));
    EXPECT_TRUE(plain->Font().hasStyle(plat::fsBold));
    // The buttons show the last text object's font.
    EXPECT_TRUE(pressed("BoldBtn"));

    // A picture beside a text box: only the box changes.
    auto *picture = place<TQV_DBImage>(60, 0, 20, 20);
    select({plain, picture});
    form->ItalicBtnClick();
    EXPECT_TRUE(plain->Font().hasStyle(plat::fsItalic));
    EXPECT_EQ(picture->Font().Style(), 0);
    EXPECT_TRUE(pressed("ItalicBtn"));
    EXPECT_TRUE(pressed("BoldBtn"));

    // Word art is never touched by the style buttons.
    auto *art = place<TQV_WordArt>(0, 60, 50, 20);
    auto *label = place<TQV_GuideLabel>(0, 90, 50, 20);
    const plat::TFontStyles artStyle = art->Font().Style();
    select({art, label});
    form->UnderlineBtnClick();
    form->BoldBtnClick();
    EXPECT_EQ(art->Font().Style(), artStyle);
    EXPECT_TRUE(label->Font().hasStyle(plat::fsUnderline));
    EXPECT_TRUE(label->Font().hasStyle(plat::fsBold));
    EXPECT_FALSE(label->AutoSize());
}

TEST_F(CdCommands, AlignmentAndFontColour)
{
    // Nothing selected: only the button is pressed.
    form->C_alignBtnClick();
    EXPECT_TRUE(pressed("C_alignBtn"));
    EXPECT_FALSE(pressed("l_alignBtn"));
    EXPECT_FALSE(pressed("R_alignBtn"));

    auto *box = place<TQV_TextEdit>(0, 0, 50, 20);
    auto *label = place<TQV_GuideLabel>(0, 30, 50, 20);
    auto *shape = place<TQV_OstrelShape>(0, 60, 50, 20);
    select({box, label, shape});
    form->R_alignBtnClick();
    // Text boxes read alignment through AlignMent and labels through Alignment; free shapes are
    // not checked for alignment.
    EXPECT_EQ(box->AlignMent(), taRightJustify);
    EXPECT_EQ(label->Alignment(), taRightJustify);
    EXPECT_TRUE(pressed("R_alignBtn"));
    EXPECT_FALSE(pressed("C_alignBtn"));

    const plat::TColor shapeFont = shape->Font().Color();
    // The handler stands in for the colour dialog. It sets the chosen value and returns true for
    // OK; the shape's font colour must stay as it was.
    form->ColorDialogHandler = [](TMainForm *, plat::TColor &c) {
        c = 0x0000FF;
        return true;
    };
    form->FontColorBtnClick();
    EXPECT_EQ(box->Font().Color(), 0x0000FFu);
    EXPECT_EQ(label->Font().Color(), 0x0000FFu);
    EXPECT_EQ(shape->Font().Color(), shapeFont);
    EXPECT_EQ(form->FontColorBtnColor, 0x0000FFu);
    // Cancelled: nothing changes.
    form->ColorDialogHandler = [](TMainForm *, plat::TColor &c) {
        c = 0x00FF00;
        return false;
    };
    form->FontColorBtnClick();
    EXPECT_EQ(box->Font().Color(), 0x0000FFu);
}

TEST_F(CdCommands, FontBoxesActOnlyWithTheFocus)
{
    // At 200 % zoom, a font size typed as 14 is stored as 28 on text boxes, with ImsiFontSize
    // keeping 14; word art takes 14 unscaled.
    form->ZoomPercentBox->setCurrentText(QStringLiteral("200 %"));
    form->ZoomPercentBoxChange();
    ASSERT_EQ(form->ASide->ZoomPercent(), 200);
    auto *box = place<TQV_TextEdit>(0, 0, 50, 20);
    auto *art = place<TQV_WordArt>(0, 30, 50, 20);
    select({art, box});
    form->FontSize->setCurrentText(QStringLiteral("14"));
    const int before = box->Font().Size();
    // Before FontSizeEnter, a change in the box is ignored.
    form->FontSizeChange();
    EXPECT_EQ(box->Font().Size(), before);

    // Entering the size box resets CurrentTool to 0.
    form->CurrentTool = 27;
    form->FontSizeEnter();
    EXPECT_EQ(form->CurrentTool, 0);
    form->FontSizeChange();
    EXPECT_EQ(box->Font().Size(), 28);
    EXPECT_EQ(box->ImsiFontSize(), 14);
    EXPECT_EQ(art->Font().Size(), 14);

    // A size that is not a number: a message, nothing changes.
    for (const char *text : {"abc", "0", "1.5"}) {
        SCOPED_TRACE(text);
        form->FontSize->setCurrentText(QString::fromUtf8(text));
        const size_t shown = dialogs.shown().size();
        form->FontSizeChange();
        ASSERT_EQ(dialogs.shown().size(), shown + 1);
        EXPECT_EQ(box->Font().Size(), 28);
        EXPECT_EQ(art->Font().Size(), 14);
    }
    // After FontSizeExit, changes are ignored again, so 8 is not applied.
    form->FontSizeExit();
    form->FontSize->setCurrentText(QStringLiteral("8"));
    form->FontSizeChange();
    EXPECT_EQ(box->Font().Size(), 28);

    // The name box likewise.
    form->FontName->addItem(QStringLiteral("돋움"));
    form->FontName->setCurrentIndex(form->FontName->count() - 1);
    form->FontNameChange();
    EXPECT_NE(box->Font().Name(), QStringLiteral("돋움"));
    form->FontNameEnter();
    form->FontNameChange();
    EXPECT_EQ(box->Font().Name(), QStringLiteral("돋움"));
    EXPECT_EQ(art->Font().Name(), QStringLiteral("돋움"));
    form->FontNameExit();
}

TEST_F(CdCommands, TrackListsTakeTheTextCommands)
{
    form->ZoomPercentBox->setCurrentText(QStringLiteral("200 %"));
    form->ZoomPercentBoxChange();
    // A track list takes bold, centring, size and colour like a text box does. After bold it has
    // been sized once, its width is no longer 80 and AutoSize is off; size 12 at 200 % gives 24.
    // Its record code is 34.
    auto *list = place<TQV_MPListBox>(0, 0, 80, 40);
    list->SetWWTMemo({QStringLiteral("01 봄날의 노래.mp3"), QStringLiteral("02 여름.mp3")});
    select({list});
    form->BoldBtnClick();
    EXPECT_TRUE(list->Font().hasStyle(plat::fsBold));
    // Sized once to the new style, then left as it is.
    EXPECT_FALSE(list->AutoSize());
    EXPECT_NE(list->Width(), 80);
    form->C_alignBtnClick();
    EXPECT_EQ(list->AlignMent(), taCenter);
    form->FontSizeEnter();
    form->FontSize->setCurrentText(QStringLiteral("12"));
    form->FontSizeChange();
    EXPECT_EQ(list->ImsiFontSize(), 12);
    EXPECT_EQ(list->Font().Size(), 24);
    EXPECT_FALSE(list->AutoSize());
    form->ColorDialogHandler = [](TMainForm *, plat::TColor &c) {
        c = 0x00FF00;
        return true;
    };
    form->FontColorBtnClick();
    EXPECT_EQ(list->Font().Color(), 0x00FF00u);
    EXPECT_EQ(sorvane::CdRecordCode(*list), 34);
}

TEST_F(CdCommands, FocusOnTheFontBoxesArmsThem)
{
    // The form must be shown and active for focus events to arrive; processEvents lets the focus
    // handlers run before the flags are read.
    form->show();
    form->activateWindow();
    QApplication::setActiveWindow(form.get());
    form->CurrentTool = 27;
    form->FontSize->setFocus();
    QCoreApplication::processEvents();
    ASSERT_TRUE(form->FontSize->hasFocus());
    EXPECT_TRUE(form->FontSizeFocused);
    EXPECT_EQ(form->CurrentTool, 0);
    form->FontName->setFocus();
    QCoreApplication::processEvents();
    EXPECT_FALSE(form->FontSizeFocused);
    EXPECT_TRUE(form->FontNameFocused);
    form->ZoomPercentBox->setFocus();
    QCoreApplication::processEvents();
    EXPECT_FALSE(form->FontNameFocused);
}

// The combo's item texts come from the ShapeCombo section of IniFileName, keyed by shape names.
// The transparent item is checked only if it exists: it keeps the ellipse and sets a clear brush.
TEST_F(CdCommands, ShapeBoxSetsTheKindOfAFreeShape)
{
    auto *shape = place<TQV_OstrelShape>(0, 0, 50, 20);
    shape->SetShape(mstRectangle);
    select({shape});
    const auto kindText = [](const char *key) {
        return ReadIniString(IniFileName, QStringLiteral("ShapeCombo"), QLatin1String(key));
    };
    form->ShapeComboBox->setCurrentIndex(form->ShapeComboBox->findText(kindText("mstEllipse")));
    form->ShapeComboBoxChange();
    EXPECT_EQ(shape->Shape(), mstEllipse);
    EXPECT_FALSE(form->ShapeComboBox->isEditable());
    const int transparent = form->ShapeComboBox->findText(kindText("mstTransparent"));
    if (transparent >= 0) {
        form->ShapeComboBox->setCurrentIndex(transparent);
        form->ShapeComboBoxChange();
        EXPECT_EQ(shape->Shape(), mstEllipse);
        EXPECT_EQ(shape->Brush().Style(), plat::bsClear);
    }
}

TEST_F(CdCommands, RulerCornerSwitchesTheUnit)
{
    ASSERT_EQ(form->Panel5->text(), QStringLiteral("mm"));
    EXPECT_TRUE(form->mnMilimeter->isChecked());
    // Clicking the corner switches mm to Inch and moves the check mark between the two unit menu
    // items.
    form->Panel5Click();
    EXPECT_EQ(form->Panel5->text(), QStringLiteral("Inch"));
    EXPECT_TRUE(form->mnInch->isChecked());
    EXPECT_FALSE(form->mnMilimeter->isChecked());
    form->mnMilimeter->trigger();
    EXPECT_EQ(form->Panel5->text(), QStringLiteral("mm"));
    EXPECT_FALSE(form->mnInch->isChecked());
    // The item of the unit shown stays checked.
    form->mnMilimeter->trigger();
    EXPECT_TRUE(form->mnMilimeter->isChecked());
    EXPECT_EQ(form->Panel5->text(), QStringLiteral("mm"));
}

// A zoom chosen in the tool-bar box hands the keys back to the design, so
// that undo and redo keys reach the window's commands again.
TEST_F(CdCommands, AZoomChosenInTheBoxGivesTheFocusBack)
{
    // Index 3 of the box's list is "150 %", and the typed row then moves the zoom to 120, so both
    // rows change the zoom. Each must leave the focus on pnl_work.
    const struct Row {
        const char *name;
        std::function<void(TMainForm &)> choose;
    } rows[] = {
        {"item of the list", [](TMainForm &f) { emit f.ZoomPercentBox->activated(3); }},
        {"typed and entered",
         [](TMainForm &f) {
             keytyping::clickAndType(f.ZoomPercentBox, QStringLiteral("120 %"));
             keytyping::keyIntoFocus(Qt::Key_Return);
         }},
    };
    form->show();
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        form->ZoomPercentBox->setFocus();
        ASSERT_EQ(form->focusWidget(), form->ZoomPercentBox);
        const int before = form->ASide->ZoomPercent();
        row.choose(*form);
        EXPECT_NE(form->ASide->ZoomPercent(), before);
        EXPECT_EQ(form->focusWidget(), form->pnl_work);
    }
}
