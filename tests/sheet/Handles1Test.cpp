/*
 * Tests TStretchHandle, the selection frame on a ControlContainer. The frame attaches design
 * objects and draws grips around them, and it moves or resizes them by mouse drags and arrow keys.
 * It can also restack the objects and pass presses that miss the grips to whatever lies beneath.
 * Box is a logging object, and Surface builds a 400 x 300 white container holding three Boxes and
 * a frame, then drives it through the container's widget. Most expected numbers follow from one
 * rule: the frame covers the union of the attached rectangles, grown by 2 on the left and top and
 * by 3 on the right and bottom.
 */
#include "platform/ControlContainer.h"
#include "platform/Keys.h"
#include "platform/PublishedProperties.h"
#include "sheet/ControlTestUtil.h"
#include "sheet/Handles1.h"
#include "sheet/QV_WorkSpace.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace plat;

namespace {

// A design object that paints nothing and logs its mouse input.
class Box : public GraphicControl {
public:
    // The name becomes the first word of every log line. The box is created with the container as
    // its parent, so the container's teardown deletes it.
    Box(ControlContainer *parent, const char *name, QRect r, std::vector<std::string> *log)
        : GraphicControl(parent), m_log(log)
    {
        setName(QString::fromLatin1(name));
        SetBounds(r.left(), r.top(), r.width(), r.height());
        SetParent(parent);
    }
    // Each override logs first and then calls the base. That keeps the OnMouseDown handler set by
    // selectOnClick firing.
    void MouseDown(TMouseButton b, TShiftState s, int x, int y) override
    {
        add("down", x, y, s);
        GraphicControl::MouseDown(b, s, x, y);
    }
    void MouseMove(TShiftState s, int x, int y) override
    {
        add("move", x, y, s);
        GraphicControl::MouseMove(s, x, y);
    }
    void MouseUp(TMouseButton b, TShiftState s, int x, int y) override
    {
        add("up", x, y, s);
        GraphicControl::MouseUp(b, s, x, y);
    }

private:
    // Coordinates are local to the box. For example, a press at (165, 45) on c, which sits at
    // (160, 40), logs "c down 5,5".
    void add(const char *what, int x, int y, TShiftState s)
    {
        m_log->push_back(name().toStdString() + " " + what + " " + std::to_string(x) + "," +
                         std::to_string(y) + ((s & ssShift) ? " shift" : ""));
    }
    std::vector<std::string> *m_log;
};

// A work space: a container with its widget, a frame and three objects.
struct Surface {
    // One log is shared by all three boxes and the container's handler, so the order of input
    // across them can be checked.
    std::vector<std::string> log;
    // The boxes and the frame are created on the heap with this container as parent. The frame
    // starts with nothing attached.
    ControlContainer content;
    QWidget *w;
    Box *a;
    Box *b;
    Box *c;
    TStretchHandle *frame;

    // c lies between a and b, so attaching a and b makes the frame cover c as well. The container
    // sits at (0, 0) of its widget, so widget and container coordinates are the same.
    Surface()
    {
        content.SetBounds(0, 0, 400, 300);
        content.SetColor(clWhite);
        content.setName(QStringLiteral("content"));
        w = content.createWidget();
        a = new Box(&content, "a", QRect(40, 30, 100, 50), &log);
        b = new Box(&content, "b", QRect(200, 100, 20, 10), &log);
        c = new Box(&content, "c", QRect(160, 40, 20, 20), &log);
        frame = new TStretchHandle(&content);
        // Receives only presses that no object or grip takes, in container coordinates.
        content.OnMouseDown = [this](GraphicControl *, TMouseButton, TShiftState, int x, int y) {
            log.push_back("content down " + std::to_string(x) + "," + std::to_string(y));
        };
    }
    // Clicking an object selects it the way the main window does: Shift adds.
    void selectOnClick(Box *box)
    {
        // Without Shift the selection is cleared and then s is attached. With Shift, s is added. A
        // press that selects an object this way also starts dragging it.
        box->OnMouseDown = [this](GraphicControl *s, TMouseButton, TShiftState shift, int, int) {
            if (!(shift & ssShift))
                frame->Detach();
            frame->Attach(s);
        };
    }
    // Moves carry no button, and every other type carries the left button. held is the button
    // state after the event: the left button for press and drag, none for hover and release.
    void mouse(QEvent::Type t, QPoint p, Qt::MouseButtons held, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        const Qt::MouseButton button = t == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent e(t, QPointF(p), w->mapToGlobal(QPointF(p)), button, held, mods);
        QCoreApplication::sendEvent(w, &e);
    }
    void press(QPoint p, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        mouse(QEvent::MouseButtonPress, p, Qt::LeftButton, mods);
    }
    void dragTo(QPoint p) { mouse(QEvent::MouseMove, p, Qt::LeftButton); }
    void hover(QPoint p) { mouse(QEvent::MouseMove, p, Qt::NoButton); }
    void release(QPoint p) { mouse(QEvent::MouseButtonRelease, p, Qt::NoButton); }
    // The extra move at the rounded midpoint means the frame sees two moves before the release.
    void drag(QPoint from, QPoint to)
    {
        press(from);
        dragTo((from + to) / 2);
        dragTo(to);
        release(to);
    }
    // Sends a press and a release with empty text to the container widget.
    void key(int k, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        ctltest::sendKey(w, k, QString(), mods);
    }
    // Names in stacking order, with the frontmost control last. The frame is always listed as
    // "frame".
    QStringList order() const
    {
        QStringList names;
        for (GraphicControl *ctl : content.controls())
            names << (ctl == frame ? QStringLiteral("frame") : ctl->name());
        return names;
    }
};

// Turns a grabbed pixel into a TColor so it can be compared with clBlack, clWhite and clGray.
TColor pixel(const QImage &img, int x, int y)
{
    const QRgb p = img.pixel(x, y);
    return RGB(qRed(p), qGreen(p), qBlue(p));
}

// A new frame is hidden, disabled and 24 x 24. The published defaults differ from these: GridX and
// GridY are 8, and Enabled and Visible are 1.
TEST(StretchHandle, CreatedHiddenWithItsDefaults)
{
    TStretchHandle h;
    EXPECT_EQ(h.className(), QStringLiteral("TStretchHandle"));
    EXPECT_FALSE(h.Visible());
    EXPECT_FALSE(h.Enabled());
    EXPECT_EQ(h.BoundsRect(), QRect(0, 0, 24, 24));
    EXPECT_EQ(h.Color(), clBlack);
    EXPECT_EQ(h.SecondaryColor(), clGray);
    EXPECT_EQ(h.GridX(), 1);
    EXPECT_EQ(h.GridY(), 1);
    EXPECT_FALSE(h.SnapToGrid());
    EXPECT_EQ(h.DragCursor(), crDrag);
    EXPECT_EQ(h.GetAttachedControl(0), nullptr);
    EXPECT_FALSE(h.HasAttached());

    // Grid steps: SnapToGrid reads either step, sets both; steps stay in 1..32.
    h.SetGridY(4);
    // Setting a single grid step above 1 is enough to turn SnapToGrid on.
    EXPECT_TRUE(h.SnapToGrid());
    h.SetSnapToGrid(false);
    // SetSnapToGrid(false) sets both steps to 1, giving 101, and true sets both to 8, giving 808.
    // Out-of-range steps are clamped: 0 becomes 1 and 99 becomes 32, giving 132.
    EXPECT_EQ(h.GridX() * 100 + h.GridY(), 101);
    h.SetSnapToGrid(true);
    EXPECT_EQ(h.GridX() * 100 + h.GridY(), 808);
    h.SetGridX(0);
    h.SetGridY(99);
    EXPECT_EQ(h.GridX() * 100 + h.GridY(), 132);

    const PropertyList &props = h.publishedProperties();
    struct Def { const char *name; int64_t value; };
    for (const Def &d : {Def{"Color", clBlack}, Def{"SecondaryColor", clGray}, Def{"Locked", 0},
                         Def{"GridX", 8}, Def{"GridY", 8}, Def{"SnapToGrid", 0}, Def{"DragCursor", crDrag},
                         Def{"Enabled", 1}, Def{"Visible", 1}}) {
        const PropertyInfo *p = props.find(QString::fromLatin1(d.name));
        ASSERT_NE(p, nullptr) << d.name;
        EXPECT_TRUE(p->hasDefault) << d.name;
        EXPECT_EQ(p->defaultInt, d.value) << d.name;
    }
}

// Attaching shows, enables and focuses the frame and moves it to the front. a at (40, 30, 100, 50)
// gives (38, 28, 105, 55).
TEST(StretchHandle, AttachKeepsOrderIgnoresDuplicatesAndSticksToOneParent)
{
    Surface s;
    int attached = 0;
    s.frame->OnAttach = [&](GraphicControl *sender) {
        EXPECT_EQ(sender, s.frame);
        ++attached;
    };
    s.frame->Attach(s.a);
    EXPECT_EQ(s.frame->Parent(), &s.content);
    EXPECT_TRUE(s.frame->Visible());
    EXPECT_TRUE(s.frame->Enabled());
    EXPECT_TRUE(s.frame->Focused());
    EXPECT_EQ(s.order().last(), QStringLiteral("frame"));
    EXPECT_EQ(s.frame->BoundsRect(), QRect(38, 28, 105, 55));

    // OnAttach fires for b, for the duplicate a and for nullptr, four times in all, yet only b
    // joins the selection.
    s.frame->Attach(s.b);
    s.frame->Attach(s.a); // already attached: nothing but the event
    s.frame->Attach(nullptr);
    EXPECT_EQ(attached, 4);
    ASSERT_EQ(s.frame->GetAttachedCount(), 2);
    EXPECT_EQ(s.frame->GetAttachedControl(0), s.a);
    EXPECT_EQ(s.frame->GetAttachedControl(1), s.b);
    EXPECT_EQ(s.frame->GetAttachedControl(-1), nullptr);
    EXPECT_THROW(s.frame->GetAttachedControl(2), std::out_of_range);
    // Union of the grown rectangles: right/bottom of b plus 3.
    EXPECT_EQ(s.frame->BoundsRect(), QRect(38, 28, 185, 85));

    // The frame's own container, or the frame itself, cannot be selected.
    EXPECT_THROW(s.frame->Attach(&s.content), EBadChild);
    try {
        s.frame->Attach(s.frame);
        ADD_FAILURE() << "no EBadChild";
    } catch (const EBadChild &e) {
        EXPECT_STREQ(e.what(), "Handles can not be attached to a Form!");
    }
    EXPECT_EQ(attached, 4);

    // A control of another parent leaves it alone in the selection.
    ControlContainer panel;
    panel.SetBounds(0, 0, 100, 100);
    auto *other = new GraphicControl(&panel);
    other->SetParent(&panel);
    other->SetBounds(10, 10, 20, 20);
    // Attaching a control of another container empties the selection, moves the frame into that
    // container and clears Locked. The bounds (10, 10, 20, 20) grow to (8, 8, 25, 25).
    s.frame->SetLocked(true);
    s.frame->Attach(other);
    EXPECT_EQ(s.frame->GetAttachedCount(), 1);
    EXPECT_EQ(s.frame->GetAttachedControl(0), other);
    EXPECT_EQ(s.frame->Parent(), &panel);
    EXPECT_FALSE(s.frame->Locked());
    EXPECT_EQ(s.frame->BoundsRect(), QRect(8, 8, 25, 25));

    // Detach unlocks, hides and disables the frame, and it returns to 24 x 24 without touching the
    // control.
    s.frame->SetLocked(true);
    s.frame->Detach();
    EXPECT_FALSE(s.frame->HasAttached());
    EXPECT_FALSE(s.frame->Locked());
    EXPECT_FALSE(s.frame->Visible());
    EXPECT_FALSE(s.frame->Enabled());
    EXPECT_EQ(s.frame->BoundsRect().size(), QSize(24, 24));
    EXPECT_EQ(other->BoundsRect(), QRect(10, 10, 20, 20));
    // panel is declared after s, so it is destroyed first.
    s.frame->SetParent(nullptr); // before panel goes
}

// Only the grip squares are drawn. Pixels between them keep the container's white, even though the
// frame covers them.
TEST(StretchHandle, PaintsOnlyItsGrips)
{
    Surface s;
    s.frame->Attach(s.a);
    // One object: 8 black grips around (38, 28)-(142, 82); the rest shows through.
    QImage img = ctltest::shot(s.w);
    const QPoint grips[] = {{40, 30}, {139, 30}, {40, 79}, {139, 79},  // corners
                            {90, 30}, {90, 79}, {40, 55}, {139, 55}}; // edges
    for (QPoint g : grips)
        EXPECT_EQ(pixel(img, g.x(), g.y()), clBlack) << g.x() << "," << g.y();
    // Grip extents: 5 x 5.
    EXPECT_EQ(pixel(img, 38, 28), clBlack);
    EXPECT_EQ(pixel(img, 42, 32), clBlack);
    EXPECT_EQ(pixel(img, 43, 30), clWhite);
    EXPECT_EQ(pixel(img, 141, 81), clBlack);
    EXPECT_EQ(pixel(img, 142, 82), clWhite);
    EXPECT_EQ(pixel(img, 88, 28), clBlack);
    EXPECT_EQ(pixel(img, 87, 28), clWhite);
    EXPECT_EQ(pixel(img, 92, 28), clBlack);
    EXPECT_EQ(pixel(img, 93, 28), clWhite);
    for (QPoint between : {QPoint(65, 30), QPoint(90, 55), QPoint(40, 42), QPoint(115, 79)})
        EXPECT_EQ(pixel(img, between.x(), between.y()), clWhite);

    // Two objects: only the four corners of each, in the secondary colour.
    s.frame->Attach(s.b);
    img = ctltest::shot(s.w);
    for (QPoint g : {QPoint(40, 30), QPoint(139, 30), QPoint(40, 79), QPoint(139, 79), QPoint(200, 100),
                     QPoint(219, 100), QPoint(200, 109), QPoint(219, 109)})
        EXPECT_EQ(pixel(img, g.x(), g.y()), clGray) << g.x() << "," << g.y();
    for (QPoint g : {QPoint(90, 30), QPoint(90, 79), QPoint(40, 55), QPoint(139, 55), QPoint(170, 60)})
        EXPECT_EQ(pixel(img, g.x(), g.y()), clWhite) << g.x() << "," << g.y();
}

// Both objects move by one common offset, so c stays 120 right of a and 10 below it. With
// snapping, the offset is chosen so that a's corner lands on a multiple of 8 at or below the raw
// position: 31 and 49 give 24 and 48.
TEST(StretchHandle, DragMovesTheObjectsByThePointersTravel)
{
    struct Case { QPoint travel; bool snap; QPoint aAt; };
    const Case cases[] = {
        {{7, 5}, false, {47, 35}},
        {{-13, 20}, false, {27, 50}},
        {{1, 0}, false, {41, 30}},
        {{13, 5}, true, {48, 32}},   // left 53 and top 35 snap to 48 and 32
        {{-9, 19}, true, {24, 48}},
    };
    for (const Case &c : cases) {
        Surface s;
        s.frame->Attach(s.a);
        s.frame->Attach(s.c);
        s.frame->SetSnapToGrid(c.snap);
        QPoint moved;
        s.frame->OnMouseUp = [&](GraphicControl *, TMouseButton, TShiftState, int x, int y) { moved = {x, y}; };
        const QPoint from(60, 50);
        s.drag(from, from + c.travel);
        EXPECT_EQ(s.a->BoundsRect(), QRect(c.aAt, QSize(100, 50))) << c.travel.x() << "," << c.travel.y();
        EXPECT_EQ(s.c->BoundsRect().topLeft() - s.a->BoundsRect().topLeft(), QPoint(120, 10));
        EXPECT_EQ(s.frame->BoundsRect().topLeft(), c.aAt - QPoint(2, 2));
        EXPECT_FALSE(s.frame->Dragging());
        EXPECT_EQ(moved, from + c.travel - QPoint(38, 28)); // where it was released, in frame coordinates
        EXPECT_EQ(s.order().last(), QStringLiteral("frame")); // the drag outline is gone
    }
}

// The press lands on c, which is not yet attached. c's handler attaches it, and the frame takes
// the mouse in that same press, so the moves that follow drag c.
TEST(StretchHandle, PressOnAnObjectThatSelectsItDragsFromThePress)
{
    Surface s;
    s.selectOnClick(s.c);
    s.press({170, 50});
    EXPECT_EQ(s.frame->GetAttachedControl(0), s.c);
    EXPECT_TRUE(s.frame->MouseCapture());
    // The travel from the press is (11, -3), so the outline appears at (171, 37). c itself stays
    // put until the release.
    s.dragTo({172, 51});
    s.dragTo({181, 47});
    // While dragging only an outline shows where the object would go.
    EXPECT_EQ(s.c->BoundsRect(), QRect(160, 40, 20, 20));
    const QImage img = ctltest::shot(s.w);
    EXPECT_NE(pixel(img, 171, 37), clWhite);
    s.release({181, 47});
    EXPECT_EQ(s.c->BoundsRect(), QRect(171, 37, 20, 20));
    EXPECT_EQ(s.frame->BoundsRect(), QRect(169, 35, 25, 25));
}

// The pointer is clamped to (0, 300), giving a travel of (-50, 260). The object itself may end up
// partly outside the parent.
TEST(StretchHandle, DragStopsAtTheEdgesOfTheParent)
{
    Surface s;
    s.frame->Attach(s.a);
    s.drag({50, 40}, {-30, 500});
    // The pointer is held inside 0..400 x 0..300.
    EXPECT_EQ(s.a->BoundsRect().topLeft(), QPoint(40 - 50, 30 + 260));
}

// Grips are numbered 1 to 4 for the top-left, top-right, bottom-left and bottom-right corners,
// then 5 to 8 for the top, left, bottom and right edges. Hovering sets DragGrip and the matching
// cursor. A drag moves only the sides that grip holds: grip 1 with travel (6, 4) gives (46, 34,
// 94, 46).
TEST(StretchHandle, EachGripResizesTheSingleObject)
{
    struct Case { QPoint at; int grip; Qt::CursorShape cursor; QRect result; };
    // Object (40, 30, 100, 50), frame (38, 28, 105, 55); travel (6, 4).
    const Case cases[] = {
        {{39, 29}, 1, Qt::SizeFDiagCursor, {46, 34, 94, 46}},
        {{141, 29}, 2, Qt::SizeBDiagCursor, {40, 34, 106, 46}},
        {{39, 81}, 3, Qt::SizeBDiagCursor, {46, 30, 94, 54}},
        {{141, 81}, 4, Qt::SizeFDiagCursor, {40, 30, 106, 54}},
        {{90, 29}, 5, Qt::SizeVerCursor, {40, 34, 100, 46}},
        {{39, 55}, 6, Qt::SizeHorCursor, {46, 30, 94, 50}},
        {{90, 81}, 7, Qt::SizeVerCursor, {40, 30, 100, 54}},
        {{141, 55}, 8, Qt::SizeHorCursor, {40, 30, 106, 50}},
    };
    for (const Case &c : cases) {
        Surface s;
        s.frame->Attach(s.a);
        s.hover(c.at);
        EXPECT_EQ(s.frame->DragGrip(), c.grip);
        EXPECT_EQ(s.w->cursor().shape(), c.cursor) << c.grip;
        s.drag(c.at, c.at + QPoint(6, 4));
        EXPECT_EQ(s.a->BoundsRect(), c.result) << "grip " << c.grip;
        EXPECT_EQ(s.frame->BoundsRect(), c.result.adjusted(-2, -2, 3, 3)) << "grip " << c.grip;
    }

    // Every pixel of a drawn grip takes it: frame (38, 28, 105, 55).
    const struct { QPoint at; int grip; } inner[] = {
        {{38 + 99, 28 + 49}, 4}, {{38 + 99, 28 + 26}, 8}, {{38 + 51, 28 + 49}, 7}, {{38 + 99, 28 + 1}, 2}};
    // These points lie on the far pixels of the grip squares, for example x = 137 in the
    // right-hand grips.
    for (const auto &c : inner) {
        Surface s;
        s.frame->Attach(s.a);
        s.hover(c.at);
        EXPECT_EQ(s.frame->DragGrip(), c.grip) << c.at.x() << "," << c.at.y();
    }

    // Several objects: no resize grips, the corner moves them all.
    Surface s;
    s.frame->Attach(s.a);
    s.frame->Attach(s.b);
    s.hover({39, 29});
    EXPECT_EQ(s.frame->DragGrip(), 0);
    EXPECT_EQ(s.w->cursor().shape(), Qt::ArrowCursor);
}

// The moving side stops one pixel past the fixed side. For the top-right grip, the width still
// grows by the travel: 100 + 159 = 259.
TEST(StretchHandle, ResizeStopsAtAOnePixelObjectAndSnapsItsSize)
{
    // A grip dragged onto or past the opposite side leaves one pixel, that
    // side where it was. Object (40, 30, 100, 50).
    struct Case { QPoint at, to; QRect result; };
    const Case cases[] = {
        {{141, 81}, {20, 10}, {40, 30, 1, 1}},    // bottom-right past top-left
        {{39, 29}, {300, 200}, {139, 79, 1, 1}},  // top-left past bottom-right
        {{39, 55}, {300, 55}, {139, 30, 1, 50}},  // left past right
        {{141, 55}, {0, 55}, {40, 30, 1, 50}},    // right past left
        {{90, 29}, {90, 250}, {40, 79, 100, 1}},  // top past bottom
        {{90, 81}, {90, 0}, {40, 30, 100, 1}},    // bottom past top
        {{39, 55}, {140, 55}, {139, 30, 1, 50}},  // left onto right
        {{141, 29}, {300, 200}, {40, 79, 259, 1}}, // top-right: only the height folds
    };
    for (const Case &c : cases) {
        Surface s;
        s.frame->Attach(s.a);
        s.hover(c.at);
        ASSERT_NE(s.frame->DragGrip(), 0) << c.at.x() << "," << c.at.y();
        s.drag(c.at, c.to);
        EXPECT_EQ(s.a->BoundsRect(), c.result) << "grip " << s.frame->DragGrip();
        EXPECT_EQ(s.frame->BoundsRect(), c.result.adjusted(-2, -2, 3, 3)) << "grip " << s.frame->DragGrip();
    }

    // A move keeps an object without width as it is.
    Surface line;
    line.b->SetBounds(200, 100, 0, 10);
    line.frame->Attach(line.b);
    line.drag({200, 105}, {210, 115});
    EXPECT_EQ(line.b->BoundsRect(), QRect(210, 110, 0, 10));

    // Only the size snaps: the corner stays at (40, 30), which is not on the 8 grid.
    Surface g;
    g.frame->Attach(g.a);
    g.frame->SetSnapToGrid(true);
    g.hover({141, 81});
    g.drag({141, 81}, {141 + 13, 81 - 3});
    EXPECT_EQ(g.a->BoundsRect(), QRect(40, 30, 112, 40)); // 113 and 47 down to steps of 8
}

// Every arrow key moves both objects by 1 with any modifier. Delete and Ctrl+A move nothing. All
// keys reach OnKeyDown as platform codes, with A as uppercase 'A'.
TEST(StretchHandle, ArrowKeysNudgeByOnePixelWhateverTheModifiers)
{
    Surface s;
    s.frame->Attach(s.a);
    s.frame->Attach(s.c);
    std::vector<int> keys;
    s.frame->OnKeyDown = [&](GraphicControl *, uint16_t &key, TShiftState) { keys.push_back(key); };
    struct Case { int key; Qt::KeyboardModifiers mods; QPoint aAt; };
    const Case cases[] = {
        {Qt::Key_Left, Qt::NoModifier, {39, 30}},
        {Qt::Key_Up, Qt::NoModifier, {39, 29}},
        {Qt::Key_Right, Qt::ShiftModifier, {40, 29}},
        {Qt::Key_Down, Qt::ControlModifier, {40, 30}},
        {Qt::Key_Down, Qt::NoModifier, {40, 31}},
        {Qt::Key_Delete, Qt::NoModifier, {40, 31}},
        {Qt::Key_A, Qt::ControlModifier, {40, 31}},
    };
    for (const Case &c : cases) {
        s.key(c.key, c.mods);
        EXPECT_EQ(s.a->BoundsRect(), QRect(c.aAt, QSize(100, 50))) << c.key;
        EXPECT_EQ(s.c->BoundsRect().topLeft(), c.aAt + QPoint(120, 10));
    }
    EXPECT_EQ(keys, (std::vector<int>{VK_LEFT, VK_UP, VK_RIGHT, VK_DOWN, VK_DOWN, VK_DELETE, 'A'}));
}

// A locked frame ignores drags, grip resizes, arrow keys, SetBounds and both restacking calls.
// Hovering a grip shows the forbidden cursor. Unlocking restores the arrow keys.
TEST(StretchHandle, LockedMovesResizesAndRestacksNothing)
{
    Surface s;
    s.frame->Attach(s.a);
    s.frame->SetLocked(true);
    const QStringList order = s.order();
    s.drag({60, 50}, {90, 70});
    s.hover({141, 81});
    EXPECT_EQ(s.w->cursor().shape(), Qt::ForbiddenCursor);
    s.drag({141, 81}, {160, 90});
    s.key(Qt::Key_Right);
    s.frame->SetBounds(0, 0, 50, 50);
    s.frame->BringAttachedToFront();
    s.frame->SendAttachedToBack();
    EXPECT_EQ(s.a->BoundsRect(), QRect(40, 30, 100, 50));
    EXPECT_EQ(s.frame->BoundsRect(), QRect(38, 28, 105, 55));
    EXPECT_EQ(s.order(), order);
    s.frame->SetLocked(false);
    s.key(Qt::Key_Right);
    EXPECT_EQ(s.a->Left(), 41);
}

// The change in the frame's bounds, (+10, -5) in position and (+4, +2) in size, is added to each
// attached control. a goes from (40, 30, 100, 50) to (50, 25, 104, 52). c is not attached and
// stays put.
TEST(StretchHandle, SetBoundsMovesAndSizesEveryAttachedControl)
{
    Surface s;
    s.frame->Attach(s.a);
    s.frame->Attach(s.b);
    const QRect f = s.frame->BoundsRect();
    s.frame->SetBounds(f.left() + 10, f.top() - 5, f.width() + 4, f.height() + 2);
    EXPECT_EQ(s.a->BoundsRect(), QRect(50, 25, 104, 52));
    EXPECT_EQ(s.b->BoundsRect(), QRect(210, 95, 24, 12));
    EXPECT_EQ(s.c->BoundsRect(), QRect(160, 40, 20, 20));
}

// BringAttachedToFront keeps a and b in attach order, just behind the frame. SendAttachedToBack
// leaves them reversed at the back, b before a. Both calls leave the frame in front and focused.
TEST(StretchHandle, RestackingKeepsTheFrameInFront)
{
    Surface s;
    s.frame->Attach(s.a);
    s.frame->Attach(s.b);
    s.c->BringToFront();
    s.frame->BringAttachedToFront();
    EXPECT_EQ(s.order(), QStringList({"c", "a", "b", "frame"}));
    s.frame->SendAttachedToBack();
    EXPECT_EQ(s.order(), QStringList({"b", "a", "c", "frame"}));
    EXPECT_TRUE(s.frame->Focused());
}

// Deleting an attached control removes it from the selection, and the arrow key then moves b from
// 200 to 199.
TEST(StretchHandle, FreedControlLeavesTheSelection)
{
    Surface s;
    s.frame->Attach(s.a);
    s.frame->Attach(s.b);
    delete s.a;
    ASSERT_EQ(s.frame->GetAttachedCount(), 1);
    EXPECT_EQ(s.frame->GetAttachedControl(0), s.b);
    // Painting, moving and keys touch only what is left.
    ctltest::shot(s.w);
    s.key(Qt::Key_Left);
    EXPECT_EQ(s.b->Left(), 199);
    // When the last control goes, the frame hides. After that, keys and painting touch nothing.
    delete s.b;
    EXPECT_FALSE(s.frame->HasAttached());
    EXPECT_FALSE(s.frame->Visible());
    s.key(Qt::Key_Left);
    ctltest::shot(s.w);

    // A freed frame leaves its controls alone.
    s.frame->Attach(s.c);
    delete s.frame;
    delete s.c;
    EXPECT_EQ(s.content.ControlCount(), 0);
}

// The press is on the box's inside, and the move is sent with the left button held, so the frame
// starts dragging. That adds the outline as a third control.
TEST(StretchHandle, ContainerFreedDuringADrag)
{
    std::vector<std::string> log;
    auto *content = new ControlContainer;
    content->SetBounds(0, 0, 200, 200);
    QWidget *w = content->createWidget();
    auto *box = new Box(content, "box", QRect(20, 20, 30, 30), &log);
    auto *frame = new TStretchHandle(content);
    frame->Attach(box);
    ctltest::sendMouse(w, QEvent::MouseButtonPress, {30, 30});
    QMouseEvent move(QEvent::MouseMove, QPointF(40, 45), w->mapToGlobal(QPointF(40, 45)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &move);
    ASSERT_TRUE(frame->Dragging());
    EXPECT_EQ(content->ControlCount(), 3); // the outline shows where the box would go
    delete content; // frees the outline, the frame and the box once each
}

// The frame's handlers record any press or release that reaches it, so frameLog shows whether
// presses on c or on empty space got through to the frame.
TEST(StretchHandle, PressesBesideTheObjectsGoToWhatLiesBeneath)
{
    Surface s;
    s.frame->Attach(s.a);
    s.frame->Attach(s.b); // the frame now also covers c
    std::vector<std::string> frameLog;
    s.frame->OnMouseDown = [&](GraphicControl *, TMouseButton, TShiftState shift, int x, int y) {
        frameLog.push_back("down " + std::to_string(x) + "," + std::to_string(y) + ((shift & ssShift) ? " shift" : ""));
    };
    s.frame->OnMouseUp = [&](GraphicControl *, TMouseButton, TShiftState, int x, int y) {
        frameLog.push_back("up " + std::to_string(x) + "," + std::to_string(y));
    };

    // On c: c gets the press with its own coordinates and holds the mouse.
    s.log.clear();
    // c takes the press in its own coordinates and holds the mouse, so the move and the release go
    // to c as well.
    s.press({165, 45});
    s.dragTo({168, 47});
    s.release({168, 47});
    EXPECT_EQ(s.log, (std::vector<std::string>{"c down 5,5", "c move 8,7", "c up 8,7"}));
    // On empty space inside the frame: the container gets it.
    s.log.clear();
    // Empty space inside the frame reaches the container's handler. The frame's handlers get
    // nothing, and nothing moves.
    s.press({190, 80});
    s.release({190, 80});
    EXPECT_EQ(s.log, (std::vector<std::string>{"content down 190,80"}));
    EXPECT_TRUE(frameLog.empty());
    EXPECT_EQ(s.a->BoundsRect(), QRect(40, 30, 100, 50));

    // Clicking c selects it when its handler says so, and the drag follows.
    s.selectOnClick(s.c);
    // The drag measures from press to release: (165, 45) to (175, 55) moves c by (10, 10).
    s.press({165, 45});
    EXPECT_EQ(s.frame->GetAttachedCount(), 1);
    s.dragTo({170, 50});
    s.release({175, 55});
    EXPECT_EQ(s.c->BoundsRect(), QRect(170, 50, 20, 20));

    // Shift+press on an attached object takes it out of the selection.
    s.frame->Attach(s.a);
    s.frame->Attach(s.b);
    frameLog.clear();
    s.press({210, 105}, Qt::ShiftModifier);
    s.release({210, 105});
    EXPECT_EQ(s.frame->GetAttachedCount(), 2);
    EXPECT_EQ(s.frame->GetAttachedControl(0), s.c);
    EXPECT_EQ(s.frame->GetAttachedControl(1), s.a);
    ASSERT_FALSE(frameLog.empty());
    EXPECT_EQ(frameLog.front(), "down " + std::to_string(210 - s.frame->Left()) + "," +
                                    std::to_string(105 - s.frame->Top()) + " shift");
}

// A double click fires OnDblClick once, and the release after it moves nothing.
TEST(StretchHandle, DoubleClickReachesTheOwner)
{
    Surface s;
    s.frame->Attach(s.a);
    int dbl = 0;
    s.frame->OnDblClick = [&](GraphicControl *) { ++dbl; };
    s.mouse(QEvent::MouseButtonDblClick, {60, 50}, Qt::LeftButton);
    s.release({60, 50});
    EXPECT_EQ(dbl, 1);
    EXPECT_EQ(s.a->BoundsRect(), QRect(40, 30, 100, 50));
}

// The grip layer is a child of host that spans the frame in host coordinates. Here the container
// is at (50, 40) and the frame at (-2, -2) inside it, so the layer is at (48, 38) with size 60 + 5
// by 30 + 5. Only the grip squares on the layer take the mouse.
TEST(StretchHandle, GripsBeyondTheParentAreShownAndTakenOnTheGripHost)
{
    QWidget host;
    host.resize(300, 200);
    std::vector<std::string> log;
    ControlContainer content;
    content.SetColor(clWhite);
    QWidget *w = content.createWidget(&host);
    content.SetBounds(50, 40, 200, 120);
    Box *a = new Box(&content, "a", QRect(0, 0, 60, 30), &log);
    TStretchHandle frame(&content);
    frame.SetGripHost(&host);
    host.show();
    QWidget *layer = frame.GripLayer();
    ASSERT_NE(layer, nullptr);
    EXPECT_FALSE(layer->isVisible());

    frame.Attach(a);
    ASSERT_TRUE(layer->isVisible());
    EXPECT_EQ(layer->geometry(), QRect(48, 38, 65, 35));
    // The grip squares take the mouse there, the rest goes to what lies beneath.
    EXPECT_EQ(host.childAt(48, 38), layer);
    EXPECT_EQ(host.childAt(79, 38), layer); // top grip, above the parent
    EXPECT_EQ(host.childAt(65, 50), w);
    EXPECT_EQ(host.childAt(47, 38), nullptr);
    // And show the grips outside the parent.
    const QImage img = host.grab().toImage();
    EXPECT_EQ(pixel(img, 48, 38), clBlack);
    EXPECT_EQ(pixel(img, 49, 54), clBlack); // left grip
    EXPECT_EQ(pixel(img, 111, 71), clBlack); // bottom-right grip, inside

    // The top-left grip grabbed outside the parent resizes the object.
    ctltest::sendMouse(layer, QEvent::MouseMove, {1, 1}, Qt::NoButton);
    EXPECT_EQ(frame.DragGrip(), 1);
    EXPECT_EQ(layer->cursor().shape(), Qt::SizeFDiagCursor);
    ctltest::sendMouse(layer, QEvent::MouseButtonPress, {1, 1});
    QMouseEvent move(QEvent::MouseMove, QPointF(11, 6), layer->mapToGlobal(QPointF(11, 6)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(layer, &move);
    ctltest::sendMouse(layer, QEvent::MouseButtonRelease, {11, 6});
    EXPECT_EQ(a->BoundsRect(), QRect(10, 5, 50, 25));
    EXPECT_EQ(layer->geometry(), QRect(58, 43, 55, 30));

    // It follows the parent's widget and hides with the frame.
    content.SetBounds(70, 40, 200, 120);
    EXPECT_EQ(layer->geometry(), QRect(78, 43, 55, 30));
    frame.Detach();
    EXPECT_FALSE(layer->isVisible());
}

// A frame created on the work space ends up with the work space's content as its parent. The
// scroll offsets do not change the content widget's coordinates, so the sheet logs the same point
// that was sent.
TEST(StretchHandle, OnTheScrolledWorkSpace)
{
    std::vector<std::string> log;
    TQV_WorkSpace ws;
    ws.SetBounds(0, 0, 300, 200);
    ws.SetContentSize(1000, 800);
    ws.show();
    auto *sheet = new Box(ws.Content(), "sheet", QRect(0, 0, 900, 700), &log); // the work label
    auto *obj = new Box(ws.Content(), "obj", QRect(300, 200, 40, 30), &log);
    auto *far = new Box(ws.Content(), "far", QRect(400, 260, 10, 10), &log);
    TStretchHandle frame(&ws);
    frame.Attach(obj);
    frame.Attach(far);
    EXPECT_EQ(frame.Parent(), ws.Content());
    ws.HorzScrollBar().SetPosition(250);
    ws.VertScrollBar().SetPosition(150);
    QWidget *content = ws.Content()->widget();

    // Arrow keys go to the frame, not to the scroll bars.
    ctltest::sendKey(content, Qt::Key_Right);
    ctltest::sendKey(content, Qt::Key_Down);
    EXPECT_EQ(obj->BoundsRect().topLeft(), QPoint(301, 201));
    EXPECT_EQ(ws.HorzScrollBar().Position(), 250);
    EXPECT_EQ(ws.VertScrollBar().Position(), 150);

    // A press between the objects reaches the work label beneath.
    ctltest::sendMouse(content, QEvent::MouseButtonPress, {370, 240});
    ctltest::sendMouse(content, QEvent::MouseButtonRelease, {370, 240});
    EXPECT_EQ(log, (std::vector<std::string>{"sheet down 370,240", "sheet up 370,240"}));
    EXPECT_EQ(sheet->ZOrderIndex(), 0);
}

} // namespace
