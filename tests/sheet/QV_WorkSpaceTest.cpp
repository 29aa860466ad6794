/*
 * Tests for TQV_WorkSpace, a scrolling work space: design objects sit on a content control, and
 * two ruler panels at the top and left edges hold the horizontal and vertical rulers. The tests
 * check the initial layout, that the measure unit reaches both rulers, that RulerFlag shows and
 * hides the panels, and streaming. They also cover where scrolled objects paint and receive
 * presses, clamping of scroll positions, wheel forwarding, and freeing through both the owner and
 * the widget tree. Drawing is checked by grabbing the viewport and reading pixels at known ruler
 * tick positions.
 */
#include "platform/Canvas.h"
#include "platform/PublishedProperties.h"
#include "sheet/ControlTestUtil.h"
#include "sheet/QV_WorkSpace.h"

#include <QBuffer>
#include <QScrollBar>
#include <QWheelEvent>
#include <gtest/gtest.h>

using namespace ctltest;

namespace {

// A design object stand-in: fills itself and records what reaches it.
class Swatch : public plat::GraphicControl {
public:
    // Paints a solid colour so pixel checks can tell which object lies on top. It also keeps every
    // mouse-down point and a click count, so the tests can see which object a press reached.
    Swatch(plat::Component *owner, plat::TColor color) : plat::GraphicControl(owner)
    {
        SetColor(color);
        // The recorded coordinates are local to the swatch. A press at content (310, 205) on a
        // swatch at left 300, top 200 is stored as (10, 5).
        OnMouseDown = [this](plat::GraphicControl *, plat::TMouseButton, plat::TShiftState, int x, int y) {
            downs.push_back(QPoint(x, y));
        };
        OnClick = [this](plat::GraphicControl *) { ++clicks; };
    }
    QString className() const override { return QStringLiteral("TSwatch"); }
    void Paint(plat::Canvas &canvas) override
    {
        canvas.Brush().SetColor(Color());
        canvas.FillRect(ClientRect());
    }
    std::vector<QPoint> downs;
    int clicks = 0;
};

// What the viewport shows: the content and the ruler panels over it.
QImage view(TQV_WorkSpace &ws)
{
    // The grab includes the child widgets, so the ruler panels over the content show up in the
    // image. RGB32 gives pixelColor values that compare exactly with opaque colours.
    return ws.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

void click(QWidget *w, QPoint at)
{
    // Press and release at the same point; the tests expect this pair to give one OnMouseDown and
    // one OnClick on the object under the point.
    sendMouse(w, QEvent::MouseButtonPress, at);
    sendMouse(w, QEvent::MouseButtonRelease, at);
}

const QColor black(0, 0, 0);

} // namespace

TEST(QV_WorkSpace, NewShowsBothRulersInMillimetres)
{
    TQV_WorkSpace ws;
    EXPECT_EQ(ws.MeasureUnit(), Rulers::muMilimeter);
    EXPECT_TRUE(ws.RulerFlag());
    EXPECT_EQ(ws.HRuler()->MeasureUnit(), Rulers::muMilimeter);
    EXPECT_EQ(ws.VRuler()->MeasureUnit(), Rulers::muMilimeter);
    // The left panel starts below the top one, at y 15, so the two panels do not overlap in the
    // corner.
    EXPECT_EQ(ws.TopRulerPanel()->BoundsRect(), QRect(0, 0, 2000, 15));
    EXPECT_EQ(ws.LeftRulerPanel()->BoundsRect(), QRect(0, 15, 15, 2000));
    EXPECT_EQ(ws.HRuler()->Parent(), ws.TopRulerPanel());
    EXPECT_EQ(ws.VRuler()->Parent(), ws.LeftRulerPanel());
    // Each ruler is one pixel thicker than its 15-pixel panel and sits at -1. The pixel offsets
    // used below (14 + n, 15 - 1 + n) come from these bounds.
    EXPECT_EQ(ws.HRuler()->BoundsRect(), QRect(14, -1, 2000, 16));
    EXPECT_EQ(ws.VRuler()->BoundsRect(), QRect(-1, -1, 16, 2000));
    EXPECT_EQ(ws.HRuler()->Color(), plat::clWhite);
    EXPECT_EQ(ws.VRuler()->Color(), plat::clWhite);
    EXPECT_EQ(ws.HRuler()->owner(), &ws);
    EXPECT_EQ(ws.VRuler()->owner(), &ws);

    // Showing and sizing the work space lays out the viewport before the grab.
    ws.resize(300, 200);
    ws.show();
    const QImage img = view(ws);
    // Millimetre marks 1 and 3 (4 and 11 pixels into the ruler) exist only
    // on a millimetre scale. The horizontal ruler starts 14 pixels in and
    // 1 pixel up; its 5-pixel ticks cover panel rows 11 to 13.
    EXPECT_EQ(img.pixelColor(14 + 4, 12), black);
    EXPECT_EQ(img.pixelColor(14 + 11, 12), black);
    EXPECT_NE(img.pixelColor(14 + 6, 12), black);
    // The vertical ruler starts at panel row -1, 15 pixels down.
    EXPECT_EQ(img.pixelColor(12, 15 - 1 + 4), black);
    EXPECT_EQ(img.pixelColor(12, 15 - 1 + 11), black);
    EXPECT_NE(img.pixelColor(12, 15 - 1 + 6), black);
}

TEST(QV_WorkSpace, MeasureUnitGoesToBothRulers)
{
    TQV_WorkSpace ws;
    ws.SetMeasureUnit(Rulers::muInch);
    EXPECT_EQ(ws.HRuler()->MeasureUnit(), Rulers::muInch);
    EXPECT_EQ(ws.VRuler()->MeasureUnit(), Rulers::muInch);
    ws.resize(300, 200);
    const QImage img = view(ws);
    EXPECT_NE(img.pixelColor(14 + 4, 12), black); // inch ticks every 8 pixels
    EXPECT_EQ(img.pixelColor(14 + 8, 12), black);
    EXPECT_EQ(img.pixelColor(12, 15 - 1 + 8), black);
}

TEST(QV_WorkSpace, RulerFlagShowsAndHidesBothPanels)
{
    TQV_WorkSpace ws;
    ws.resize(300, 200);
    ws.show();
    // With the panels hidden, the viewport's button-face background shows where the ticks were
    // drawn.
    const QColor face = plat::toQColor(plat::clBtnFace);

    ws.SetRulerFlag(false);
    EXPECT_FALSE(ws.RulerFlag());
    EXPECT_FALSE(ws.TopRulerPanel()->widget()->isVisible());
    EXPECT_FALSE(ws.LeftRulerPanel()->widget()->isVisible());
    QImage img = view(ws);
    EXPECT_EQ(img.pixelColor(14 + 4, 12), face);
    // Row 18 is 15 - 1 + 4, which is the vertical ruler's 1 mm mark.
    EXPECT_EQ(img.pixelColor(12, 18), face);

    ws.SetRulerFlag(true);
    EXPECT_TRUE(ws.TopRulerPanel()->widget()->isVisible());
    EXPECT_TRUE(ws.LeftRulerPanel()->widget()->isVisible());
    img = view(ws);
    EXPECT_EQ(img.pixelColor(14 + 4, 12), black);
    EXPECT_EQ(img.pixelColor(12, 18), black);
}

TEST(QV_WorkSpace, RulerOffsetsAreAcceptedAndIgnored)
{
    TQV_WorkSpace ws;
    // Both setters take any value, but the getters keep returning 0 and neither ruler moves.
    ws.SetsTopRuler(25);
    ws.SetsLeftRuler(-3);
    EXPECT_EQ(ws.sTopRuler(), 0);
    EXPECT_EQ(ws.sLeftRuler(), 0);
    EXPECT_EQ(ws.HRuler()->BoundsRect(), QRect(14, -1, 2000, 16));
    EXPECT_EQ(ws.VRuler()->BoundsRect(), QRect(-1, -1, 16, 2000));
}

TEST(QV_WorkSpace, StreamRoundTrip)
{
    TQV_WorkSpace ws;
    ws.SetBounds(5, 6, 320, 240);
    ws.SetRulerFlag(false);
    ws.SetMeasureUnit(Rulers::muInch);
    ws.SetColor(plat::clGray);
    // Only the seven properties listed below are written, in that order. Streamed geometry,
    // colour, unit and flag are all non-default here.
    const QByteArray bytes = plat::componentToBytes(ws);

    // QBuffer needs a non-const array, so it reads a copy; the original bytes are kept for the
    // read-back below.
    QByteArray copy = bytes;
    QBuffer buf(&copy);
    buf.open(QIODevice::ReadOnly);
    QStringList names;
    for (const plat::StreamProperty &p : plat::readComponentData(buf).properties)
        names << p.name;
    EXPECT_EQ(names, (QStringList{"Left", "Top", "Width", "Height", "Color", "MeasureUnit", "RulerFlag"}));

    TQV_WorkSpace back;
    // Reading into an existing work space must apply RulerFlag to the panel's visibility and pass
    // MeasureUnit on to the ruler, not only store the values.
    plat::componentFromBytes(bytes, &back);
    EXPECT_EQ(back.geometry(), QRect(5, 6, 320, 240));
    EXPECT_FALSE(back.RulerFlag());
    EXPECT_TRUE(back.TopRulerPanel()->widget()->isHidden());
    EXPECT_EQ(back.MeasureUnit(), Rulers::muInch);
    EXPECT_EQ(back.HRuler()->MeasureUnit(), Rulers::muInch);
    EXPECT_EQ(back.Color(), plat::clGray);
}

// A work space with a few objects, scrolled: the objects keep their content
// positions, paint where the scrolling puts them and receive presses there.
TEST(QV_WorkSpace, ObjectsInsideAreDrawnAndClickedWhereScrolled)
{
    TQV_WorkSpace ws;
    ws.SetBounds(0, 0, 200, 150);
    // Content far larger than the 200x150 work space, so both scroll bars are needed.
    ws.SetContentSize(1000, 800);
    ws.show();
    auto *red = new Swatch(&ws, plat::clRed);
    red->SetParent(ws.Content());
    red->SetBounds(300, 200, 50, 40);
    auto *blue = new Swatch(&ws, plat::clBlue);
    blue->SetParent(ws.Content());
    // Blue covers red from (320, 210) to (349, 239). The pixel at 188 expects blue there, so the
    // later object is on top.
    blue->SetBounds(320, 210, 50, 40); // over part of the red one
    std::vector<QPoint> emptyDowns;
    ws.Content()->OnMouseDown = [&](plat::GraphicControl *, plat::TMouseButton, plat::TShiftState, int x, int y) {
        emptyDowns.push_back(QPoint(x, y));
    };

    // viewportToContent adds the scroll positions: (60, 60) + (250, 150) = (310, 210).
    ws.HorzScrollBar().SetPosition(250);
    ws.VertScrollBar().SetPosition(150);
    EXPECT_EQ(ws.HorzScrollBar().Position(), 250);
    EXPECT_EQ(ws.VertScrollBar().Position(), 150);
    // Scrolling moves only the view; object bounds stay in content coordinates.
    EXPECT_EQ(red->BoundsRect(), QRect(300, 200, 50, 40));
    EXPECT_EQ(ws.viewportToContent(QPoint(60, 60)), QPoint(310, 210));

    const QImage img = view(ws);
    EXPECT_EQ(img.pixelColor(60, 55), QColor(255, 0, 0));  // content (310, 205)
    EXPECT_EQ(img.pixelColor(80, 65), QColor(0, 0, 255));  // content (330, 215)
    EXPECT_EQ(img.pixelColor(120, 100), plat::toQColor(plat::clBtnFace));
    // The rulers stay at the edges.
    EXPECT_EQ(img.pixelColor(14 + 4, 12), black);
    EXPECT_EQ(img.pixelColor(12, 18), black);

    QWidget *content = ws.Content()->widget();
    // Presses go to the content widget in content coordinates. (60, 55) maps to (310, 205), which
    // lies inside red but left of blue's x 320.
    click(content, ws.viewportToContent(QPoint(60, 55)));
    ASSERT_EQ(red->downs.size(), 1u);
    EXPECT_EQ(red->downs[0], QPoint(10, 5));
    EXPECT_EQ(red->clicks, 1);
    click(content, ws.viewportToContent(QPoint(80, 65)));
    ASSERT_EQ(blue->downs.size(), 1u);
    // Content (330, 215) lies in both swatches. Only blue, the top one, receives it: (330 - 320,
    // 215 - 210) = (10, 5).
    EXPECT_EQ(blue->downs[0], QPoint(10, 5));
    EXPECT_EQ(red->downs.size(), 1u);
    click(content, ws.viewportToContent(QPoint(120, 100)));
    ASSERT_EQ(emptyDowns.size(), 1u);
    // A press on no object reaches the content's own handler with content coordinates: (120 + 250,
    // 100 + 150).
    EXPECT_EQ(emptyDowns[0], QPoint(370, 250));
}

TEST(QV_WorkSpace, ContentCoversTheViewAndScrollPositionsAreClamped)
{
    TQV_WorkSpace ws;
    ws.SetBounds(0, 0, 200, 150);
    ws.show();
    // Content smaller than the viewport is stretched to fill it, and no bar is shown.
    ws.SetContentSize(10, 10);
    QWidget *content = ws.Content()->widget();
    EXPECT_EQ(content->size(), ws.viewport()->size());
    EXPECT_FALSE(ws.HorzScrollBar().IsScrollBarVisible());
    EXPECT_FALSE(ws.VertScrollBar().IsScrollBarVisible());

    // Wider only: the horizontal bar takes room, the height still fits.
    ws.SetContentSize(1000, 50);
    // processEvents lets the scroll area re-lay out its bars after the size change.
    QCoreApplication::processEvents();
    EXPECT_TRUE(ws.HorzScrollBar().IsScrollBarVisible());
    EXPECT_FALSE(ws.VertScrollBar().IsScrollBarVisible());
    // The horizontal bar takes height from the viewport. The content still fills that smaller
    // height, since 50 is less.
    EXPECT_EQ(content->size(), QSize(1000, ws.viewport()->height()));

    ws.SetContentSize(1000, 800);
    // Range is the content extent, not the scrollable distance.
    EXPECT_EQ(ws.HorzScrollBar().Range(), 1000);
    EXPECT_EQ(ws.VertScrollBar().Range(), 800);
    // Positions are clamped to [0, range - viewport extent]: 100000 becomes 1000 minus the
    // viewport width, and -5 becomes 0.
    ws.HorzScrollBar().SetPosition(100000);
    EXPECT_EQ(ws.HorzScrollBar().Position(), 1000 - ws.viewport()->width());
    ws.VertScrollBar().SetPosition(-5);
    EXPECT_EQ(ws.VertScrollBar().Position(), 0);
    EXPECT_EQ(ws.VertScrollBar().Increment(), 8);

    // Growing the work space past the content removes the bars.
    ws.resize(1200, 1000);
    QCoreApplication::processEvents();
    EXPECT_EQ(content->size(), ws.viewport()->size());
    EXPECT_FALSE(ws.HorzScrollBar().IsScrollBarVisible());
    // Once the bar is gone, the position returns to 0.
    EXPECT_EQ(ws.HorzScrollBar().Position(), 0);
}

TEST(QV_WorkSpace, WheelGoesToTheHandlerAndDoesNotScrollByItself)
{
    TQV_WorkSpace ws;
    ws.SetBounds(0, 0, 200, 150);
    ws.SetContentSize(1000, 800);
    ws.show();
    ws.VertScrollBar().SetPosition(40);
    int delta = 0;
    QPoint at;
    bool take = true;
    // The handler reports wheel delta and position and decides acceptance through handled. The
    // position is in content coordinates: viewport (30, 20) plus vertical position 40 gives (30,
    // 60).
    ws.OnMouseWheel = [&](TQV_WorkSpace *, plat::TShiftState, int d, QPoint pos, bool &handled) {
        delta = d;
        at = pos;
        handled = take;
    };
    auto wheel = [&](int d) {
        QWheelEvent e(QPointF(30, 20), ws.viewport()->mapToGlobal(QPointF(30, 20)), QPoint(), QPoint(0, d),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        // The event's accepted state mirrors the handler's handled flag, as the two checks below
        // rely on.
        QCoreApplication::sendEvent(ws.viewport(), &e);
        return e.isAccepted();
    };
    EXPECT_TRUE(wheel(-120));
    EXPECT_EQ(delta, -120);
    EXPECT_EQ(at, QPoint(30, 60));
    // Even when handled, the vertical position stays at 40; the work space leaves scrolling to the
    // handler.
    EXPECT_EQ(ws.VertScrollBar().Position(), 40);
    take = false;
    EXPECT_FALSE(wheel(120));
    EXPECT_EQ(delta, 120);
    EXPECT_EQ(ws.VertScrollBar().Position(), 40);
}

TEST(QV_WorkSpace, FreesItsPartsAndTheObjectsInside)
{
    plat::Component owner;
    auto *ws = new TQV_WorkSpace(&owner);
    // The swatch is owned by the outer component but parented into the work space's content.
    auto *swatch = new Swatch(&owner, plat::clRed);
    swatch->SetParent(ws->Content());
    bool freed = false;
    // Sets the flag when the watched component reports Remove, which shows the swatch was
    // destroyed.
    struct Watch : plat::Component {
        bool *flag;
        plat::Component *watched;
        void notification(plat::Component *c, plat::Operation op) override
        {
            plat::Component::notification(c, op);
            if (op == plat::Operation::Remove && c == watched)
                *flag = true;
        }
    } watch;
    watch.flag = &freed;
    watch.watched = swatch;
    watch.freeNotification(swatch);
    QWidget parent;
    // The work space is also a child widget of a QWidget. Deleting it must unlink it from both the
    // owner's list and the widget tree.
    ws->setParent(&parent);
    delete ws; // through the owner's list or the widget tree alike
    EXPECT_TRUE(freed);
    // The swatch is gone from the owner as well, although the owner, not the work space, owned it.
    EXPECT_EQ(owner.componentCount(), 0);
    for (QObject *o : parent.children())
        ADD_FAILURE() << o->metaObject()->className() << " left in the parent";
}
