/*
 * Exercises GraphicControl and ControlContainer: bound clamping, back-to-front painting clipped
 * per control, hit testing, mouse capture and routing, the Qt widget a container can create,
 * keyboard focus, and freeing controls mid-event. Probe appends one readable line per mouse event
 * to g_log, with coordinates local to the receiving control. Scene builds the shared fixture and
 * clears g_log last, so each expected log starts with the test's own actions.
 */
#include "common/CanvasTestUtil.h"
#include "platform/ControlContainer.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

using namespace plat;
using namespace canvastest;

namespace {
std::vector<std::string> g_log;

// Fills far beyond its bounds: the canvas clip keeps it inside.
class Probe : public GraphicControl {
public:
    Probe(Component *owner, const char *name, TColor fill, QRect bounds) : GraphicControl(owner), fill(fill)
    {
        setName(QString::fromLatin1(name));
        SetBounds(bounds.left(), bounds.top(), bounds.width(), bounds.height());
    }
    QString className() const override { return QStringLiteral("TProbe"); }
    void Paint(Canvas &c) override
    {
        c.Brush().SetColor(fill);
        c.FillRect(QRect(-100, -100, 1000, 1000));
        // Records where logical (0,0) lands in device coordinates during painting, so a test can
        // check that the canvas was translated to the control.
        origin = c.LPtoDP(QPoint(0, 0));
        ++paints;
    }
    void MouseDown(TMouseButton b, TShiftState s, int x, int y) override
    {
        log("down", b, s, x, y);
        // The base call is what runs OnMouseDown; later tests hang a capture hand-over and a
        // self-delete on that handler.
        GraphicControl::MouseDown(b, s, x, y);
    }
    // MouseMove has no button, so mbLeft only keeps the shared format without the right marker.
    void MouseMove(TShiftState s, int x, int y) override { log("move", mbLeft, s, x, y); }
    void MouseUp(TMouseButton b, TShiftState s, int x, int y) override { log("up", b, s, x, y); }
    void Click() override { g_log.push_back(name().toStdString() + " click"); }
    void DblClick() override { g_log.push_back(name().toStdString() + " dblclick"); }

    // Formats one line as name, event and local x,y, adding double for ssDouble and right for the
    // right button, for example b down 10,10 double.
    void log(const char *what, TMouseButton b, TShiftState s, int x, int y)
    {
        std::string e = name().toStdString() + " " + what + " " + std::to_string(x) + "," + std::to_string(y);
        if (s & ssDouble)
            e += " double";
        if (b == mbRight)
            e += " right";
        g_log.push_back(e);
    }

    TColor fill;
    QPoint origin;
    int paints = 0;
};

// Container without widget with two overlapping probes: a (back) and b (front).
struct Scene {
    ControlContainer panel;
    Probe *a;
    Probe *b;
    Scene()
    {
        panel.SetBounds(0, 0, 100, 100);
        panel.SetColor(clWhite);
        // a covers 10 to 49 on both axes and b 30 to 69, overlapping in 30 to 49; b is added later
        // and so paints on top.
        a = new Probe(&panel, "a", clRed, QRect(10, 10, 40, 40));
        b = new Probe(&panel, "b", clBlue, QRect(30, 30, 40, 40));
        // The constructor only sets the owner; SetParent is what puts each probe among the panel's
        // controls for painting, hit tests and ControlCount.
        a->SetParent(&panel);
        b->SetParent(&panel);
        // Presses that hit no child reach this handler in panel coordinates.
        panel.OnMouseDown = [](GraphicControl *s, TMouseButton, TShiftState, int x, int y) {
            g_log.push_back("panel down " + std::to_string(x) + "," + std::to_string(y));
        };
        g_log.clear();
    }
    QImage paint()
    {
        QImage img = blank(120, 120);
        // Gray marks everything the panel does not cover, since the panel is 100x100 in a 120x120
        // image.
        img.fill(Qt::gray);
        QPainter p(&img);
        panel.PaintTo(p, 0, 0);
        return img;
    }
};
} // namespace

// Bounds from a damaged document: the far edges stay inside an int.
TEST(Controls, BoundsOfAnySizeKeepTheirFarEdgesInsideAnInt)
{
    constexpr int kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();
    struct Case {
        int left, top, width, height;
        QRect expected;
    };
    // Far edges are clamped rather than wrapped: left 32 with width kMax keeps right at kMax-1, so
    // width becomes kMax-32; a negative height becomes 0; width 1 at kMax becomes 0. At kMin the
    // corner moves up by one, since QRect puts an empty rect's right at left minus one.
    for (const Case &c : {Case{10, 20, 30, 40, QRect(10, 20, 30, 40)},
                          Case{32, 5, kMax, kMax, QRect(QPoint(32, 5), QPoint(kMax - 1, kMax - 1))},
                          Case{-50, -60, kMax, -3, QRect(-50, -60, kMax, 0)},
                          Case{kMax, kMax, 1, 1, QRect(kMax, kMax, 0, 0)},
                          Case{kMin, kMin, 0, 0, QRect(kMin + 1, kMin + 1, 0, 0)}}) {
        Probe p(nullptr, "p", clWhite, QRect());
        p.SetBounds(c.left, c.top, c.width, c.height);
        EXPECT_EQ(p.BoundsRect(), c.expected) << c.left << "," << c.top << " " << c.width << "x" << c.height;
    }
}

TEST(Controls, PaintBackToFrontClippedToEachControl)
{
    Scene s;
    QImage img = s.paint();
    EXPECT_EQ(px(img, 5, 5), clWhite);      // panel background
    EXPECT_EQ(px(img, 15, 15), clRed);
    EXPECT_EQ(px(img, 40, 40), clBlue);     // b is in front
    EXPECT_EQ(px(img, 69, 69), clBlue);
    EXPECT_EQ(px(img, 75, 75), clWhite);    // nothing outside b's bounds
    EXPECT_EQ(px(img, 110, 110), px(QImage(img), 119, 119)); // nor outside the panel
    EXPECT_EQ(s.b->origin, QPoint(0, 0));   // canvas origin at the control

    // SendToBack moves b to index 0, so a now paints over the overlap.
    s.b->SendToBack();
    EXPECT_EQ(s.b->ZOrderIndex(), 0);
    EXPECT_EQ(px(s.paint(), 40, 40), clRed);
    s.b->BringToFront();
    EXPECT_EQ(s.panel.Controls(1), s.b);

    // With b hidden, its share of the overlap shows a, and the rest of its area the panel.
    s.b->SetVisible(false);
    img = s.paint();
    EXPECT_EQ(px(img, 40, 40), clRed);
    EXPECT_EQ(px(img, 60, 60), clWhite);

    // Offset drawing into another image, as for thumbnails.
    QImage thumb = blank(200, 200);
    {
        Canvas c(&thumb);
        // Logical (-50,-50) maps to device (0,0), so the panel drawn at (50,50) lands at device
        // (100,100) and a's pixel (15,15) at (115,115); (50,50) lies outside the panel.
        c.SetWindowOrg(-50, -50);
        s.panel.PaintTo(c, 50, 50);
    }
    EXPECT_EQ(px(thumb, 115, 115), clRed);
    EXPECT_EQ(px(thumb, 50, 50), clWhite);
}

TEST(Controls, HitTestingFindsTheTopmostVisibleEnabledChild)
{
    Scene s;
    struct Case { QPoint p; GraphicControl *expect; };
    // (70,70) misses b because its far edges, 30+40, are exclusive; (5,5) hits only the panel,
    // which ControlAtPos does not return.
    const Case cases[] = {
        {{15, 15}, s.a}, {{40, 40}, s.b}, {{69, 69}, s.b}, {{70, 70}, nullptr}, {{5, 5}, nullptr},
    };
    for (const Case &c : cases)
        EXPECT_EQ(s.panel.ControlAtPos(c.p), c.expect) << c.p.x();
    // A disabled control is skipped unless the second argument asks for disabled ones too.
    s.b->SetEnabled(false);
    EXPECT_EQ(s.panel.ControlAtPos({40, 40}), s.a);
    EXPECT_EQ(s.panel.ControlAtPos({40, 40}, true), s.b);
    s.b->SetEnabled(true);
    s.b->Hide();
    EXPECT_EQ(s.panel.ControlAtPos({40, 40}), s.a);
    // targetAt falls back to the container itself where no child is hit.
    EXPECT_EQ(s.panel.targetAt({60, 60}), &s.panel);
}

TEST(Controls, EventsGoToTheControlPressedUntilRelease)
{
    Scene s;
    // The press lands in a, whose origin is (10,10), so a logs (5,5) and holds the capture.
    s.panel.mousePress(mbLeft, ssLeft, {15, 15});
    EXPECT_EQ(s.panel.captureControl(), s.a);
    s.panel.mouseMove(ssLeft, {90, 95}); // outside a: still a, in a's coordinates
    s.panel.mouseRelease(mbLeft, 0, {90, 95});
    EXPECT_EQ(s.panel.captureControl(), nullptr);
    s.panel.mouseMove(0, {40, 40});      // no capture: the control under the mouse
    s.panel.mousePress(mbLeft, ssLeft, {40, 40});
    // Press and release both inside b give a click, logged before b's up.
    s.panel.mouseRelease(mbLeft, 0, {41, 41});
    // A right press on bare panel goes to the panel's handler; its release logs nothing, as the
    // panel has only a down handler.
    s.panel.mousePress(mbRight, ssRight, {5, 5});
    s.panel.mouseRelease(mbRight, 0, {5, 5});
    EXPECT_EQ(g_log, (std::vector<std::string>{
                         "a down 5,5", "a move 80,85", "a up 80,85", // released outside: no click
                         "b move 10,10", "b down 10,10", "b click", "b up 11,11",
                         "panel down 5,5"}));
}

TEST(Controls, WidgetRoutesMouseEventsAndDoubleClicks)
{
    Scene s;
    QWidget *w = s.panel.createWidget();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(s.panel.createWidget(), w); // one widget per container
    EXPECT_EQ(w->size(), QSize(100, 100));
    auto send = [&](QEvent::Type t, QPoint p, Qt::MouseButton b, Qt::MouseButtons bs) {
        QMouseEvent e(t, QPointF(p), w->mapToGlobal(QPointF(p)), b, bs, Qt::ShiftModifier);
        QApplication::sendEvent(w, &e);
    };
    send(QEvent::MouseButtonPress, {40, 40}, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, {40, 40}, Qt::LeftButton, Qt::NoButton);
    // A double-click event gives DblClick and then a press flagged ssDouble, followed by the usual
    // release.
    send(QEvent::MouseButtonDblClick, {40, 40}, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, {40, 40}, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(g_log, (std::vector<std::string>{"b down 10,10", "b click", "b up 10,10",
                                               "b dblclick", "b down 10,10 double", "b up 10,10"}));

    // The cursor follows the control under the mouse.
    s.a->SetCursor(crHandPoint);
    send(QEvent::MouseMove, {15, 15}, Qt::NoButton, Qt::NoButton);
    // crHandPoint maps to Qt's pointing hand; moving to bare panel resets the arrow.
    EXPECT_EQ(w->cursor().shape(), Qt::PointingHandCursor);
    send(QEvent::MouseMove, {5, 5}, Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(w->cursor().shape(), Qt::ArrowCursor);

    // The widget paints background and children.
    const QImage img = w->grab().toImage();
    EXPECT_EQ(px(img, 5, 5), clWhite);
    EXPECT_EQ(px(img, 40, 40), clBlue);

    // Resizing the widget resizes the container, and the other way round.
    w->show();
    QApplication::processEvents();
    const int before = s.a->paints;
    s.a->Repaint(); // the container paints the control's area now
    EXPECT_GT(s.a->paints, before);
    w->resize(150, 80);
    EXPECT_EQ(s.panel.Width(), 150);
    s.panel.SetBounds(0, 0, 60, 60);
    EXPECT_EQ(w->size(), QSize(60, 60));
    s.panel.Hide();
    EXPECT_FALSE(w->isVisible());

    // The widget may go first (its parent widget frees it): the container lives on.
    delete w;
    // widget() returns nullptr afterwards, so the Repaint and paint below run with no widget at
    // all.
    EXPECT_EQ(s.panel.widget(), nullptr);
    s.a->Repaint();
    EXPECT_EQ(px(s.paint(), 15, 15), clRed);
}

TEST(Controls, FreeingAChildRemovesItEvenWhileCaptured)
{
    Scene s;
    // a frees itself from inside its own press handler, while the press would give it the capture.
    s.a->OnMouseDown = [](GraphicControl *sender, TMouseButton, TShiftState, int, int) { delete sender; };
    s.panel.mousePress(mbLeft, ssLeft, {15, 15});
    EXPECT_EQ(s.panel.ControlCount(), 1);
    EXPECT_EQ(s.panel.captureControl(), nullptr);
    EXPECT_EQ(s.panel.componentCount(), 1); // the owner forgot it too
    s.panel.mouseMove(ssLeft, {40, 40});    // goes to b now
    s.panel.mouseRelease(mbLeft, 0, {40, 40});
    EXPECT_EQ(g_log.back(), "b up 10,10");

    delete s.b;
    EXPECT_EQ(s.panel.ControlCount(), 0);
    EXPECT_EQ(px(s.paint(), 40, 40), clWhite);
}

TEST(Controls, ContainerFreesItsChildren)
{
    Component owner;
    auto *panel = new ControlContainer(nullptr);
    // The child's owner is separate from the panel, yet freeing the panel as its parent frees it,
    // and the owner drops it from its list.
    auto *child = new Probe(&owner, "c", clRed, QRect(0, 0, 5, 5));
    child->SetParent(panel);
    // expired() on the token reports the probe's destruction without touching the freed object.
    const auto alive = child->aliveToken();
    delete panel;
    EXPECT_TRUE(alive.expired());
    EXPECT_EQ(owner.componentCount(), 0);
}

TEST(Controls, NestedContainersWithoutWidget)
{
    Scene s;
    // inner is owned and parented by the panel at (50,50), so g at (10,10) inside it sits at panel
    // (60,60).
    auto *inner = new ControlContainer(&s.panel);
    inner->SetBounds(50, 50, 40, 40);
    inner->SetColor(clYellow);
    inner->SetParent(&s.panel);
    auto *g = new Probe(inner, "g", clLime, QRect(10, 10, 10, 10));
    g->SetParent(inner);
    EXPECT_TRUE(s.panel.isAncestorOf(g));
    EXPECT_EQ(g->ClientToParent({0, 0}), QPoint(60, 60));

    const QImage img = s.paint();
    EXPECT_EQ(px(img, 65, 65), clLime);
    EXPECT_EQ(px(img, 85, 85), clYellow);

    // (65,66) is g's (5,6); with g capturing, the move to panel (10,10) arrives as g's (-50,-50).
    s.panel.mousePress(mbLeft, ssLeft, {65, 66});
    s.panel.mouseMove(ssLeft, {10, 10});
    s.panel.mouseRelease(mbLeft, 0, {10, 10});
    s.panel.mousePress(mbLeft, ssLeft, {85, 85}); // the inner container itself
    EXPECT_EQ(s.panel.captureControl(), inner);
    // inner is not a Probe, so its press and release add nothing to g_log.
    s.panel.mouseRelease(mbLeft, 0, {85, 85});
    EXPECT_EQ(g_log, (std::vector<std::string>{"g down 5,6", "g move -50,-50", "g up -50,-50"}));

    // A hidden container's children are neither painted nor hit.
    inner->Hide();
    // (65,65) now falls through the hidden inner to b, which spans 30 to 69.
    EXPECT_EQ(s.panel.targetAt({65, 65}), s.b);
    EXPECT_EQ(s.panel.targetAt({85, 85}), &s.panel);
    EXPECT_EQ(px(s.paint(), 85, 85), clWhite);
}

TEST(Controls, BoundsAndProperties)
{
    GraphicControl c;
    EXPECT_EQ(c.className(), "TGraphicControl");
    c.SetBounds(5, 6, -3, 20);
    EXPECT_EQ(c.BoundsRect(), QRect(5, 6, 0, 20));
    c.SetWidth(30);
    EXPECT_EQ(c.ClientRect(), QRect(0, 0, 30, 20));
    c.SetHelpContext(1);
    EXPECT_EQ(c.HelpContext(), 1);
    EXPECT_EQ(c.Parent(), nullptr);
    EXPECT_EQ(c.ZOrderIndex(), -1);
    c.BringToFront(); // without parent: nothing happens
}

TEST(Controls, KeysGoToTheFocusedControlOrTheContainer)
{
    Scene s;
    QWidget *w = s.panel.createWidget();
    EXPECT_EQ(w->focusPolicy(), Qt::ClickFocus); // a click gives it the keyboard
    std::vector<std::string> keys;
    auto logKey = [&](const char *what) {
        // Each handler logs sender name, event, key code and shift or ctrl; keys arrive
        // translated, Qt::Key_Delete as 46.
        return [&keys, what](GraphicControl *sender, uint16_t &key, TShiftState shift) {
            keys.push_back(sender->name().toStdString() + " " + what + " " + std::to_string(key) +
                           ((shift & ssShift) ? " shift" : "") + ((shift & ssCtrl) ? " ctrl" : ""));
        };
    };
    s.a->OnKeyDown = logKey("down");
    s.a->OnKeyUp = logKey("up");
    s.b->OnKeyDown = logKey("down");
    s.panel.setName(QStringLiteral("panel"));
    auto sendKey = [&](QEvent::Type t, int key, Qt::KeyboardModifiers mods) {
        QKeyEvent e(t, key, mods);
        QApplication::sendEvent(w, &e);
        return e.isAccepted();
    };

    // Nothing focused and no handler on the container: the key goes on.
    EXPECT_FALSE(sendKey(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier));
    s.panel.OnKeyDown = logKey("down");
    // With a handler on the container, a key with nothing focused is accepted and logged under
    // panel.
    EXPECT_TRUE(sendKey(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier));

    s.a->SetFocus();
    EXPECT_TRUE(s.a->Focused());
    EXPECT_EQ(s.panel.focusedControl(), s.a);
    EXPECT_TRUE(sendKey(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier));
    EXPECT_TRUE(sendKey(QEvent::KeyRelease, Qt::Key_A, Qt::ControlModifier));
    EXPECT_TRUE(sendKey(QEvent::KeyPress, Qt::Key_Down, Qt::ShiftModifier));
    // Clicking another control does not move the focus.
    s.panel.mousePress(mbLeft, ssLeft, {60, 60});
    s.panel.mouseRelease(mbLeft, 0, {60, 60});
    EXPECT_TRUE(s.a->Focused());
    s.b->SetFocus();
    EXPECT_TRUE(sendKey(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier));
    EXPECT_EQ(keys, (std::vector<std::string>{"panel down 46", "a down 65 ctrl", "a up 65 ctrl",
                                              "a down 40 shift", "b down 39"}));

    // A hidden, disabled or freed control loses the focus; the container takes the keys.
    s.b->Hide();
    EXPECT_EQ(s.panel.focusedControl(), nullptr);
    s.a->SetFocus();
    s.a->SetEnabled(false);
    EXPECT_EQ(s.panel.focusedControl(), nullptr);
    s.a->SetEnabled(true);
    s.a->SetFocus();
    delete s.a;
    EXPECT_EQ(s.panel.focusedControl(), nullptr);
    keys.clear();
    EXPECT_TRUE(sendKey(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    EXPECT_EQ(keys, (std::vector<std::string>{"panel down 27"}));
}

TEST(Controls, CaptureCanBeHandedOver)
{
    Scene s;
    // A press on b hands the capture to a: the rest of the press goes to a.
    s.b->OnMouseDown = [&](GraphicControl *, TMouseButton, TShiftState, int, int) { s.a->SetMouseCapture(true); };
    s.panel.mousePress(mbLeft, ssLeft, {60, 60});
    EXPECT_TRUE(s.a->MouseCapture());
    s.panel.mouseMove(ssLeft, {45, 45});
    // The release at (45,45) lies in a, so a reports a click even though the press began on b.
    s.panel.mouseRelease(mbLeft, 0, {45, 45});
    EXPECT_EQ(s.panel.captureControl(), nullptr);
    EXPECT_EQ(g_log, (std::vector<std::string>{"b down 30,30", "a move 35,35", "a click", "a up 35,35"}));

    // A capture taken with no button down holds until released.
    g_log.clear();
    s.b->SetMouseCapture(true);
    // With no button held, the explicit capture still routes the move to b, giving 5-30 = -25 on
    // each axis.
    s.panel.mouseMove(0, {5, 5});
    s.b->SetMouseCapture(false);
    s.panel.mouseMove(0, {15, 15});
    EXPECT_EQ(g_log, (std::vector<std::string>{"b move -25,-25", "a move 5,5"}));
}

TEST(Controls, ClickingTheWidgetTakesTheKeyboardFocus)
{
    QWidget window;
    window.resize(300, 200);
    auto *other = new QWidget(&window);
    other->setFocusPolicy(Qt::StrongFocus);
    other->setGeometry(200, 0, 50, 50);
    ControlContainer panel;
    panel.SetBounds(0, 0, 100, 100);
    QWidget *w = panel.createWidget(&window);
    window.show();
    // Activating the window and focusing other first means the press has to move the focus away
    // from another widget.
    QApplication::setActiveWindow(&window);
    other->setFocus();
    ASSERT_EQ(window.focusWidget(), other);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(10, 10), w->mapToGlobal(QPointF(10, 10)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    EXPECT_EQ(window.focusWidget(), w);
}
