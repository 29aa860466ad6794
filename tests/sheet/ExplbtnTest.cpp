/*
 * Tests TExplBtn, a button drawn from pictures, by sending it synthetic enter, leave and mouse
 * events and then checking its ImageState and the pixels of a fresh grab. The fixture gives each
 * picture its own solid colour, so one sampled pixel shows which picture is on screen. Event
 * handlers append to a log, which lets a test check both the order of events and the sender they
 * receive. The later tests build their own buttons to check the colour bar, the background tile
 * and the caption.
 */
#include "sheet/ControlTestUtil.h"
#include "sheet/Explbtn.h"

#include <gtest/gtest.h>

using namespace ctltest;

namespace {

// Each picture has a colour of its own, so a single pixel is enough to tell which one is painted.
const QColor kNormal(200, 0, 0), kFocus(0, 200, 0), kPress(0, 0, 200), kDisabled(90, 90, 90);

class ExplBtnTest : public ::testing::Test {
protected:
    // Only the normal picture is 20 x 20, and it sets the button's size. Enter and leave also
    // record their sender, so a test can check that the button passes itself. Click records its
    // name only.
    void SetUp() override
    {
        btn.SetNormalImage(filled(20, 20, kNormal));
        btn.SetFocusImage(filled(10, 10, kFocus));
        btn.SetPressImage(filled(10, 10, kPress));
        btn.SetDisableImage(filled(10, 10, kDisabled));
        btn.OnMouseEnter = [this](QObject *s) { events << QStringLiteral("enter"); sender = s; };
        btn.OnMouseLeave = [this](QObject *s) { events << QStringLiteral("leave"); sender = s; };
        btn.OnClick = [this](QObject *s) { events << QStringLiteral("click"); };
    }
    // Samples the middle of the 20 x 20 button from a new grab, so the result follows the current
    // state.
    QColor centre() { return shot(&btn).pixelColor(10, 10); }

    TExplBtn btn;
    QStringList events;
    QObject *sender = nullptr;
};

// Only the normal picture resizes the button, and a fresh button with no pictures stays at 100 x
// 100.
TEST_F(ExplBtnTest, StartsAt100AndSizesToTheNormalPicture)
{
    TExplBtn fresh;
    EXPECT_EQ(fresh.size(), QSize(100, 100));
    fresh.SetFocusImage(filled(7, 7, kFocus)); // no normal picture yet: size kept
    EXPECT_EQ(fresh.size(), QSize(100, 100));
    EXPECT_EQ(btn.size(), QSize(20, 20));
    EXPECT_EQ(btn.property("vlClassName").toString(), QStringLiteral("TExplBtn"));
}

// As these checks use them, the states are 0 for the normal picture, 1 for the focus picture while
// hovered and 2 for the pressed picture.
TEST_F(ExplBtnTest, EnterPressReleaseLeave)
{
    EXPECT_EQ(centre(), kNormal);

    sendEnter(&btn);
    EXPECT_EQ(btn.ImageState(), 1);
    EXPECT_EQ(centre(), kFocus);
    EXPECT_EQ(btn.cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(sender, &btn);

    sendMouse(&btn, QEvent::MouseButtonPress, QPoint(5, 5));
    EXPECT_EQ(btn.ImageState(), 2);
    EXPECT_EQ(centre(), kPress);

    // Released over itself: the pressed picture stays until the mouse leaves.
    sendMouse(&btn, QEvent::MouseButtonRelease, QPoint(5, 5));
    EXPECT_EQ(btn.ImageState(), 2);
    EXPECT_EQ(centre(), kPress);

    // Cleared first, so the check after leave proves that the leave handler set it again.
    sender = nullptr;
    sendLeave(&btn);
    EXPECT_EQ(btn.ImageState(), 0);
    EXPECT_EQ(centre(), kNormal);
    EXPECT_EQ(btn.cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(sender, &btn);
    EXPECT_EQ(events, QStringList({"enter", "click", "leave"}));
}

// The release at x = 40 lies outside the 20-pixel-wide button, so no click is fired and the state
// drops to 0 at once.
TEST_F(ExplBtnTest, ReleaseOutsideGoesBackToNormalWithoutClick)
{
    sendEnter(&btn);
    sendMouse(&btn, QEvent::MouseButtonPress, QPoint(5, 5));
    sendMouse(&btn, QEvent::MouseButtonRelease, QPoint(40, 5));
    EXPECT_EQ(btn.ImageState(), 0);
    EXPECT_EQ(centre(), kNormal);
    EXPECT_FALSE(events.contains(QStringLiteral("click")));
}

// With an empty focus picture, hovering keeps state 0.
TEST_F(ExplBtnTest, EnterWithoutFocusPictureStaysNormal)
{
    btn.SetFocusImage(QImage());
    sendEnter(&btn);
    EXPECT_EQ(btn.ImageState(), 0);
    EXPECT_EQ(centre(), kNormal);
}

// Once latched, a hover still shows the focus state. A click or a leave then returns the button to
// state 2 rather than 0, and only SetPressed(false) gives 0.
TEST_F(ExplBtnTest, LatchedButtonStaysPressed)
{
    btn.SetPressed(true);
    EXPECT_EQ(btn.ImageState(), 2);
    sendEnter(&btn);
    EXPECT_EQ(btn.ImageState(), 1);
    sendMouse(&btn, QEvent::MouseButtonPress, QPoint(5, 5));
    sendMouse(&btn, QEvent::MouseButtonRelease, QPoint(5, 5));
    EXPECT_EQ(btn.ImageState(), 2);
    sendLeave(&btn);
    EXPECT_EQ(btn.ImageState(), 2);
    EXPECT_EQ(centre(), kPress);
    btn.SetPressed(false);
    EXPECT_EQ(btn.ImageState(), 0);
}

TEST_F(ExplBtnTest, DisabledShowsTheDisabledPicture)
{
    btn.setEnabled(false);
    EXPECT_EQ(centre(), kDisabled);
}

// The bar is 16 by 4 pixels, with its top row at picture height minus 7 (20 - 7 = 13). Width 30
// gives 7, 31 gives 7.5 rounded to 8, 29 gives 6.5 rounded to 6, and 33 gives 8.5 rounded to 8.
TEST(ExplBtn, ColourBarIsCentredUnderThePicture)
{
    // Left edge Round((Width - 16) / 2): halves go to the even neighbour.
    struct Case { int width; int left; };
    for (const Case c : {Case{30, 7}, Case{31, 8}, Case{29, 6}, Case{33, 8}}) {
        TExplBtn b;
        b.SetNormalImage(filled(c.width, 20, Qt::white));
        b.SetFBColorFlag(true);
        b.SetFBColor(plat::clRed);
        const QImage img = shot(&b);
        QRect bar;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (img.pixelColor(x, y) == QColor(255, 0, 0))
                    bar |= QRect(x, y, 1, 1);
        EXPECT_EQ(bar, QRect(c.left, 20 - 7, 16, 4)) << "width " << c.width;
    }
}

// The button sits at (10, 5) in its parent. The tile is read from (0, 0) unless the parent-tile
// flag is set. With that flag it is read from (0, Top), or from (Left, 0) when the left-icon flag
// is also set.
TEST(ExplBtn, BackgroundTileOrigin)
{
    // Tile whose pixel tells where it was taken from.
    QImage tile(64, 64, QImage::Format_RGB32);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            tile.setPixelColor(x, y, QColor(x, y, 7));
    struct Case { bool useParent; bool leftIcon; QPoint from; };
    const Case cases[] = {
        {false, false, {0, 0}},
        {false, true, {0, 0}},
        {true, false, {0, 5}},  // (0, Top)
        {true, true, {10, 0}},  // (Left, 0)
    };
    for (const Case &c : cases) {
        QWidget parent;
        parent.resize(100, 100);
        auto *b = new TExplBtn(&parent);
        b->move(10, 5);
        // A normal picture wholly of its key colour (bottom-left pixel).
        b->SetNormalImage(filled(12, 12, QColor(1, 2, 3)));
        b->SetTransparent(true);
        b->SettmpNormalImage(tile);
        b->SetuseParentTileFlag(c.useParent);
        b->SetLeftIconFlag(c.leftIcon);
        const QImage img = shot(b);
        EXPECT_EQ(img.pixelColor(0, 0), QColor(c.from.x(), c.from.y(), 7)) << c.useParent << c.leftIcon;
        // A second pixel, 3 right and 4 down, shows that the tile is copied one to one from that
        // origin.
        EXPECT_EQ(img.pixelColor(3, 4), QColor(c.from.x() + 3, c.from.y() + 4, 7));
    }
}

// Without SetTransparent, the picture's key colour is painted as it is and hides the yellow tile.
TEST(ExplBtn, OpaquePictureCoversTheTile)
{
    TExplBtn b;
    b.SetNormalImage(filled(12, 12, QColor(1, 2, 3)));
    b.SettmpNormalImage(filled(12, 12, Qt::yellow));
    EXPECT_EQ(shot(&b).pixelColor(6, 6), QColor(1, 2, 3));
}

// Dark pixels (grey below 128) mark the caption's ink. The centre of their bounding box must lie
// near the middle of the 80 x 30 picture.
TEST(ExplBtn, CaptionIsCentred)
{
    TExplBtn b;
    b.SetNormalImage(filled(80, 30, Qt::white));
    b.SetCaption(QStringLiteral("OK"));
    const QImage img = shot(&b);
    QRect ink;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qGray(img.pixel(x, y)) < 128)
                ink |= QRect(x, y, 1, 1);
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_NEAR(ink.center().x(), 40, 3);
    EXPECT_NEAR(ink.center().y(), 15, 4);
}

} // namespace
