// Editing text boxes on the work space through mouse and key events.
#include "MainFormTestUtil.h"
#include "platform/Keys.h"

#include "desktop/ObjectRecord.h"
#include "objects/QV_OstrelShape.h"
#include "objects/QV_TextEdit.h"
#include "sheet/Handles1.h"

#include "common/KeyTyping.h"
#include "common/WindowMouse.h"

#include <QAction>
#include <QDialog>
#include <QInputMethodEvent>
#include <QMouseEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextCursor>
#include <QToolButton>

#include <functional>
#include <string>

using namespace mainformtest;

namespace {

// Test fixture for the shown main form. It sends mouse, key and input-method events straight to
// the form's widgets and keeps the widget that took the last press in m_grabber, so routed
// presses, moves and releases behave like real window-system delivery.
class MainFormEditTest : public ShownMainFormTest {
protected:
    void SetUp() override
    {
        ShownMainFormTest::SetUp();
        // Every test gives one QPoint both as a control position on the work space and as a pixel
        // on the surface widget, so the two must have the same size.
        ASSERT_EQ(content()->BoundsRect().size(), surface()->size());
    }
    // With held true the move carries the left button, as during a drag. With false it is a plain
    // hover, which the grip tests use to let the stretch handle pick a grip before the press.
    void moveTo(QPoint p, bool held = true)
    {
        mouse(QEvent::MouseMove, p, Qt::NoButton, held ? Qt::LeftButton : Qt::NoButton);
    }
    // Press, two moves on the way and release.
    void drag(QPoint from, QPoint to)
    {
        press(from);
        moveTo(from + (to - from) / 2);
        moveTo(to);
        release(to);
    }
    // Sends only a key press, with no release, and sendEvent delivers it at once. The text
    // argument is what an editor inserts, so a key with empty text types nothing.
    void key(QWidget *target, int k, const QString &text = {}, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QKeyEvent e(QEvent::KeyPress, k, mods, text);
        QCoreApplication::sendEvent(target, &e);
    }
    // Delivers text as a finished input-method composition. No key event is involved, so Korean
    // text arrives as one insertion.
    void commitText(QWidget *target, const QString &text)
    {
        QInputMethodEvent e;
        e.setCommitString(text);
        QCoreApplication::sendEvent(target, &e);
    }
    // Ends an edit opened more than 500 ms ago by a click on empty label.
    void clickAwayLater()
    {
        // Moving the start time back by a whole second puts the edit past the half-second limit
        // without waiting.
        form->TextEditStartTime = form->TextEditStartTime.addMSecs(-1000);
        // The tests keep (180, 90) free of objects, so this press lands on the bare label.
        click(QPoint(180, 90));
    }
    TQV_TextEdit *addBox(QRect r)
    {
        // The box starts with one line "x", so it has text before any test replaces it.
        auto *box = addObject<TQV_TextEdit>(r);
        box->SetWWFMemo({QStringLiteral("x")});
        return box;
    }
    // The restacking test reads the order of this list as the stacking order, from back to front.
    QList<TQV_TextEdit *> boxes() const { return objectsOf<TQV_TextEdit>(); }
    QList<plat::GraphicControl *> selection() const { return form->Selection(); }

    // Mouse input where the window system would send it: to the widget
    // under the point (p in the coordinates of from); the pressed widget
    // keeps the mouse until the release.
    void routed(QEvent::Type type, QWidget *from, QPoint p, Qt::MouseButtons held)
    {
        // The point is taken into form coordinates first, so that childAt and the grabber's own
        // mapping share one frame.
        const QPoint inForm = from->mapTo(form.get(), p);
        // A press always picks again. Moves and releases keep the pressed widget and only pick one
        // when nothing is held, as for a hover move.
        if (type == QEvent::MouseButtonPress || !m_grabber)
            m_grabber = form->childAt(inForm);
        // A failed ASSERT returns only from this helper, but it still marks the test as failed.
        ASSERT_NE(m_grabber, nullptr);
        const QPoint local = m_grabber->mapFrom(form.get(), inForm);
        // Moves report no button of their own and carry the held state only. Presses and releases
        // name the left button.
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent e(type, QPointF(local), QPointF(m_grabber->mapToGlobal(local)), button, held, Qt::NoModifier);
        QCoreApplication::sendEvent(m_grabber, &e);
        // Clearing the grabber here lets the next hover move find the widget under the pointer
        // again.
        if (type == QEvent::MouseButtonRelease)
            m_grabber = nullptr;
    }
    void routedClick(QWidget *from, QPoint p)
    {
        // The release reports no held buttons, because the button has just gone up.
        routed(QEvent::MouseButtonPress, from, p, Qt::LeftButton);
        routed(QEvent::MouseButtonRelease, from, p, Qt::NoButton);
    }
    void routedDrag(QWidget *from, QPoint a, QPoint b)
    {
        routed(QEvent::MouseButtonPress, from, a, Qt::LeftButton);
        // Unlike drag, this midpoint is (a + b) / 2, which is the same point for the integer
        // coordinates used here.
        routed(QEvent::MouseMove, from, (a + b) / 2, Qt::LeftButton);
        routed(QEvent::MouseMove, from, b, Qt::LeftButton);
        routed(QEvent::MouseButtonRelease, from, b, Qt::NoButton);
    }
    // The gray room around the work space.
    QWidget *room() const { return form->QV_WorkSpace1->Content()->widget(); }
    // Non-null only between a routed press and its release, or after a hover move that found a
    // widget.
    QWidget *m_grabber = nullptr;
};

// Bounding box of the dark pixels of an image inside area.
QRect inkBox(const QImage &img, const QRect &area)
{
    QRect box;
    // Both area bounds are inclusive, and the area is expected to lie inside the image. A pixel
    // counts as ink when its gray level is below 110, and each one widens the box by a 1x1 rect.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(img.pixel(x, y)) < 110)
                box |= QRect(x, y, 1, 1);
    // With no dark pixel the result stays a null rect, which callers test with isEmpty.
    return box;
}

} // namespace

// ---- drawing and typing --------------------------------------------------------------------

TEST_F(MainFormEditTest, TextToolDrawsABoxThatTakesTypedAndComposedText)
{
    QToolButton *tool = form->ToolButton(QStringLiteral("TextBtn"));
    ASSERT_TRUE(tool->isEnabled());
    // Arming the tool sets ToolCode, and drawing a box clears it again, so each box needs a fresh
    // click.
    tool->click();
    EXPECT_EQ(form->ToolCode, tcTextEdit);
    drag(QPoint(30, 20), QPoint(130, 80));
    EXPECT_EQ(form->ToolCode, 0);
    ASSERT_EQ(boxes().size(), 1);
    TQV_TextEdit *box = boxes().first();
    // The drag from (30, 20) to (130, 80) gives a width of 130 - 30 = 100 and a height of 80 - 20
    // = 60.
    EXPECT_EQ(box->BoundsRect(), QRect(30, 20, 100, 60));
    // The box stays hidden while the memo covers it, and it shows again when the edit ends.
    EXPECT_FALSE(box->Visible());
    EXPECT_EQ(box->Font().Name(), QStringLiteral("굴림"));
    EXPECT_EQ(box->ImsiFontSize(), form->FontSizeBoxValue);
    EXPECT_EQ(box->Color(), plat::clWhite);

    QPlainTextEdit *memo = form->TextEditMemo();
    ASSERT_NE(memo, nullptr);
    // The memo starts one pixel up and left of the box and is 20 pixels wider and taller: 30 - 1 =
    // 29 and 100 + 20 = 120.
    EXPECT_EQ(memo->geometry(), QRect(29, 19, 120, 80));
    // The placeholder is selected: the first key replaces it.
    EXPECT_EQ(memo->textCursor().selectedText(), QStringLiteral("여기에 입력"));
    key(memo, Qt::Key_A, QStringLiteral("A"));
    commitText(memo, QStringLiteral("한글"));
    // The height is read before Return, which must add exactly one line of the memo font's pixel
    // size.
    const int high = memo->height();
    key(memo, Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(memo->height(), high + memo->font().pixelSize());
    key(memo, Qt::Key_B, QStringLiteral("B"));
    // Typing takes no undo snapshot; the one snapshot comes when the edit ends.
    EXPECT_EQ(undoCalls, 0);

    clickAwayLater();
    EXPECT_FALSE(form->TextEditActive());
    ASSERT_EQ(boxes().size(), 1);
    EXPECT_TRUE(box->Visible());
    // "A" and the committed text share the first line, and the text after Return makes the second
    // line.
    EXPECT_EQ(box->WWFMemo(), QStringList({QStringLiteral("A한글"), QStringLiteral("B")}));
    EXPECT_EQ(box->WWTMemo(), box->WWFMemo());
    EXPECT_EQ(box->Left(), 30);
    EXPECT_EQ(box->Top(), 20);
    // The width comes back from the memo (120), not from the drawn 100.
    EXPECT_EQ(box->Width(), 120);
    EXPECT_EQ(undoCalls, 1);
    EXPECT_TRUE(form->Modified);
}

TEST_F(MainFormEditTest, AClickWithTheToolGivesTheDefaultSizeAtTheZoom)
{
    // At 150 % the click-made box is expected at 240 x 90 with font size 15, which is 1.5 times
    // 160 x 60 and 10.
    form->ChooseZoom(QStringLiteral("150 %"));
    form->TextBtnClick();
    click(QPoint(20, 20));
    ASSERT_EQ(boxes().size(), 1);
    EXPECT_EQ(boxes().first()->BoundsRect(), QRect(20, 20, 240, 90));
    EXPECT_EQ(boxes().first()->Font().Size(), 15);
}

TEST_F(MainFormEditTest, LongLinesAreWrappedAtTheBoxWidthInTheWrappedList)
{
    // The box is only 60 x 30, too narrow for the line below, so wrapping must happen.
    form->CreateTextBox(QPoint(10, 10), QPoint(70, 40));
    QPlainTextEdit *memo = form->TextEditMemo();
    ASSERT_NE(memo, nullptr);
    const QString text = QStringLiteral("aaaa bbbb cccc dddd eeee ffff gggg");
    commitText(memo, text);
    form->FinishTextEdit();
    TQV_TextEdit *box = boxes().first();
    EXPECT_EQ(box->WWFMemo(), QStringList{text});
    EXPECT_GT(box->WWTMemo().size(), 1);
    // WWFMemo keeps the line as typed, while WWTMemo splits it at the box width. Joined with no
    // separator, the pieces give back the exact text, so the split drops no characters, spaces
    // included.
    EXPECT_EQ(box->WWTMemo().join(QString()), text);
}

TEST_F(MainFormEditTest, ABoxLeftWithThePlaceholderOrEmptyIsRemoved)
{
    struct Case {
        const char *typed;
    } cases[] = {{nullptr}, {""}, {"여기에 입력"}};
    for (const Case &c : cases) {
        form->CreateTextBox(QPoint(10, 10), QPoint(70, 40));
        QPlainTextEdit *memo = form->TextEditMemo();
        if (c.typed) {
            memo->clear();
            commitText(memo, QString::fromUtf8(c.typed));
        }
        form->FinishTextEdit();
        EXPECT_TRUE(boxes().isEmpty()) << (c.typed ? c.typed : "untouched");
    }
    // Removing a box takes no undo snapshot, not even over three rounds.
    EXPECT_EQ(undoCalls, 0);
}

TEST_F(MainFormEditTest, APressSoonAfterTheEditBeganLeavesItOpen)
{
    form->CreateTextBox(QPoint(10, 10), QPoint(70, 40));
    commitText(form->TextEditMemo(), QStringLiteral("x"));
    // This press comes right after the edit began, inside the half second, so the edit stays open.
    click(QPoint(180, 90));
    EXPECT_TRUE(form->TextEditActive());
    clickAwayLater();
    EXPECT_FALSE(form->TextEditActive());
}

TEST_F(MainFormEditTest, DoubleClickReopensTheEditWithTheLines)
{
    TQV_TextEdit *box = addBox(QRect(40, 30, 60, 20));
    box->SetWWFMemo({QStringLiteral("one"), QStringLiteral("two")});
    click(QPoint(50, 35));
    // The double click follows a full click and comes before its own release, in the order a real
    // window system sends them.
    mouse(QEvent::MouseButtonDblClick, QPoint(50, 35), Qt::LeftButton, Qt::LeftButton);
    release(QPoint(50, 35));
    ASSERT_TRUE(form->TextEditActive());
    // The box's lines come into the memo joined by newlines.
    EXPECT_EQ(form->TextEditMemo()->toPlainText(), QStringLiteral("one\ntwo"));
    EXPECT_FALSE(box->Visible());
}

// ---- selection -----------------------------------------------------------------------------

TEST_F(MainFormEditTest, ClickSelectsShiftClickAddsPlainClickReplaces)
{
    TQV_TextEdit *a = addBox(QRect(10, 10, 40, 20));
    TQV_TextEdit *b = addBox(QRect(100, 10, 40, 20));
    TQV_TextEdit *c = addBox(QRect(10, 60, 40, 20));
    click(QPoint(20, 15));
    // FirstSelected names the object clicked first, which the zoom test relies on later.
    EXPECT_EQ(selection(), QList<plat::GraphicControl *>({a}));
    EXPECT_EQ(form->FirstSelected(), a);
    // Shift adds b without dropping a, and the list keeps the order of selection.
    click(QPoint(110, 15), Qt::ShiftModifier);
    EXPECT_EQ(selection(), QList<plat::GraphicControl *>({a, b}));
    // A press on a selected object starts a drag of the whole selection.
    click(QPoint(110, 15));
    EXPECT_EQ(selection(), QList<plat::GraphicControl *>({a, b}));
    // A plain click on an unselected object replaces the whole selection.
    click(QPoint(20, 65));
    EXPECT_EQ(selection(), QList<plat::GraphicControl *>({c}));
    // Empty space clears it.
    click(QPoint(180, 90));
    EXPECT_TRUE(selection().isEmpty());
}

TEST_F(MainFormEditTest, RubberBandSelectsWhatLiesWhollyInsideEitherWay)
{
    TQV_TextEdit *a = addBox(QRect(10, 10, 40, 20));
    TQV_TextEdit *b = addBox(QRect(60, 10, 40, 20));
    addBox(QRect(10, 60, 40, 20));
    struct Case {
        QPoint from, to;
        QList<plat::GraphicControl *> want;
    } cases[] = {
        {{5, 5}, {100, 35}, {a, b}},
        {{100, 35}, {5, 5}, {a, b}},
        {{5, 5}, {99, 35}, {a}}, // b sticks out by one pixel
    };
    for (const Case &c : cases) {
        // Modified is reset before each band, so each case checks its own band.
        form->Modified = false;
        drag(c.from, c.to);
        // The x of the end point tells the cases apart in a failure message.
        EXPECT_EQ(selection(), c.want) << c.to.x();
        // A band only selects: nothing changed.
        EXPECT_FALSE(form->Modified);
    }
}

TEST_F(MainFormEditTest, RubberBandWorksOnAnOpenedDocument)
{
    // The stream classes are registered before the document is written and opened again.
    RegisterStreamClasses();
    addBox(QRect(10, 10, 40, 20));
    const QString path = testenv::makeTempDir() + QStringLiteral("/two.lbl");
    ASSERT_TRUE(form->WriteDocumentFile(path));
    form->Modified = false;
    // After the open, the objects on the work space come from the file, so the box is looked up
    // again below rather than taken from addBox.
    form->OpenDocument(path);
    ASSERT_EQ(form->DocumentPath, path);
    QList<plat::GraphicControl *> boxes;
    // Only text boxes are gathered, because the work space also holds the work label and the
    // stretch handle.
    for (int i = 0; i < content()->ControlCount(); ++i)
        if (dynamic_cast<TQV_TextEdit *>(content()->Controls(i)))
            boxes << content()->Controls(i);
    ASSERT_EQ(boxes.size(), 1);
    drag({5, 5}, {100, 35});
    EXPECT_EQ(selection(), boxes);
}

// ---- moving and resizing -----------------------------------------------------------------------

TEST_F(MainFormEditTest, DragMovesByThePointersTravelAndTakesOneSnapshot)
{
    TQV_TextEdit *box = addBox(QRect(40, 30, 50, 20));
    press(QPoint(50, 35));
    // The pointer travels (70, 50) - (50, 35) = (20, 15) in all, so the box goes from (40, 30) to
    // (60, 45). The middle move must not add its own step on top of that.
    moveTo(QPoint(55, 40));
    moveTo(QPoint(70, 50));
    release(QPoint(70, 50));
    EXPECT_EQ(box->BoundsRect(), QRect(60, 45, 50, 20));
    // The whole drag takes one undo snapshot, however many moves it has.
    EXPECT_EQ(undoCalls, 1);
    EXPECT_TRUE(form->Modified);
    // The 100 % bounds follow: they survive a label switch.
    form->SwitchLabel(2, 1);
    // After the switch the box lives in panel(0, 0), with its bounds kept.
    EXPECT_EQ(box->Parent(), panel(0, 0));
    EXPECT_EQ(box->BoundsRect(), QRect(60, 45, 50, 20));
}

TEST_F(MainFormEditTest, TheBottomRightGripResizes)
{
    TQV_TextEdit *box = addBox(QRect(40, 30, 50, 20));
    click(QPoint(50, 35));
    const QRect frame = form->StretchHandle1->BoundsRect();
    // The frame reaches 2 pixels past the box on the left and top, and 3 past it on the right and
    // bottom: (40 - 2, 30 - 2, 50 + 5, 20 + 5).
    EXPECT_EQ(frame, QRect(38, 28, 55, 25));
    // The grip point is (38 + 53, 28 + 23) = (91, 51), just inside the bottom-right corner of the
    // frame.
    const QPoint grip = frame.topLeft() + QPoint(frame.width() - 2, frame.height() - 2);
    moveTo(grip, false);
    // A hover over that corner picks grip 4 before any button goes down.
    EXPECT_EQ(form->StretchHandle1->DragGrip(), 4);
    press(grip);
    moveTo(grip + QPoint(5, 5));
    moveTo(grip + QPoint(10, 10));
    release(grip + QPoint(10, 10));
    // Dragging by (10, 10) grows the box from 50 x 20 to 60 x 30 and leaves its top-left where it
    // was.
    EXPECT_EQ(box->BoundsRect(), QRect(40, 30, 60, 30));
}

TEST_F(MainFormEditTest, ArrowKeysNudgeTheSelectionByOnePixel)
{
    TQV_TextEdit *box = addBox(QRect(40, 30, 50, 20));
    click(QPoint(50, 35));
    // The flag is reset after the selecting click, so only the key moves can set it.
    form->Modified = false;
    const struct {
        int key;
        QPoint to;
    } steps[] = {{Qt::Key_Right, {41, 30}}, {Qt::Key_Down, {41, 31}}, {Qt::Key_Left, {40, 31}}, {Qt::Key_Up, {40, 30}}};
    for (const auto &s : steps) {
        // Arrow keys go to the surface widget, which must have the selection, not the text focus.
        key(surface(), s.key);
        EXPECT_EQ(box->BoundsRect().topLeft(), s.to);
    }
    EXPECT_TRUE(form->Modified);
}

TEST_F(MainFormEditTest, GridSnapPutsTheMovedBoxOnTheGrid)
{
    TQV_TextEdit *box = addBox(QRect(41, 30, 50, 20));
    form->SetGridSnap(true);
    EXPECT_TRUE(form->GridSnap());
    EXPECT_TRUE(form->mnGridSnap->isChecked());
    press(QPoint(50, 35));
    moveTo(QPoint(55, 35));
    moveTo(QPoint(63, 35));
    release(QPoint(63, 35));
    // Without snapping, the 13-pixel travel would put the left edge at 41 + 13 = 54. The snapped
    // edge is 48, the multiple of 8 below 54.
    EXPECT_EQ(box->Left(), 48);
    EXPECT_EQ(box->Left() % 8, 0);
    // The top is on the grid too, even though the pointer moved only sideways.
    EXPECT_EQ(box->Top() % 8, 0);
}

// ---- delete, restack, lock -------------------------------------------------------------------

TEST_F(MainFormEditTest, DeleteKeyAndMenuRemoveTheSelection)
{
    addBox(QRect(10, 10, 40, 20));
    TQV_TextEdit *b = addBox(QRect(100, 10, 40, 20));
    click(QPoint(20, 15));
    // Delete removes only the selected box a and leaves b.
    key(surface(), Qt::Key_Delete);
    EXPECT_EQ(boxes(), QList<TQV_TextEdit *>({b}));
    EXPECT_TRUE(form->Modified);
    click(QPoint(110, 15));
    form->mnDelete->trigger();
    EXPECT_TRUE(boxes().isEmpty());
    // Once nothing is selected, the stretch handle must hide instead of framing a deleted box.
    EXPECT_FALSE(form->StretchHandle1->Visible());
}

TEST_F(MainFormEditTest, RestackingKeepsTheWorkLabelAtTheBack)
{
    TQV_TextEdit *a = addBox(QRect(10, 10, 40, 20));
    TQV_TextEdit *b = addBox(QRect(20, 15, 40, 20));
    TQV_TextEdit *c = addBox(QRect(30, 20, 40, 20));
    using L = QList<TQV_TextEdit *>;
    // Attaching the handle selects a directly, with no click.
    form->StretchHandle1->Attach(a);
    form->ToolButton(QStringLiteral("bringToFrontBtn"))->click();
    // Bringing a to the front moves it from the back to the front, after b and c.
    EXPECT_EQ(boxes(), L({b, c, a}));
    form->N59->trigger(); // to back
    EXPECT_EQ(boxes(), L({a, b, c}));
    form->toBackBtnClick(); // already the lowest object
    EXPECT_EQ(boxes(), L({a, b, c}));
    // One step forward from the back puts a ahead of b only.
    form->N60->trigger(); // one step forward
    EXPECT_EQ(boxes(), L({b, a, c}));
    // A further step forward takes a past c to the top.
    form->toBringBtnClick();
    EXPECT_EQ(boxes(), L({b, c, a}));
    form->toBringBtnClick(); // already the top object
    EXPECT_EQ(boxes(), L({b, c, a}));
    // One step back from the top puts a under c again.
    form->N61->trigger(); // one step back
    EXPECT_EQ(boxes(), L({b, a, c}));
    // Through every restack the work label stays first and the stretch handle last of the
    // controls.
    EXPECT_EQ(content()->Controls(0), form->WorkLabel());
    EXPECT_EQ(content()->Controls(content()->ControlCount() - 1), form->StretchHandle1);
}

TEST_F(MainFormEditTest, ALockedBoxDoesNotMoveUntilUnlocked)
{
    TQV_TextEdit *box = addBox(QRect(40, 30, 50, 20));
    click(QPoint(50, 35));
    form->mnLock->trigger();
    // Locking stores 1 in the box's HelpContext, and unlocking puts 0 back.
    EXPECT_EQ(box->HelpContext(), 1);
    EXPECT_TRUE(form->StretchHandle1->Locked());
    drag(QPoint(50, 35), QPoint(80, 60));
    key(surface(), Qt::Key_Right);
    // Neither the drag nor the arrow key moves a locked box.
    EXPECT_EQ(box->BoundsRect(), QRect(40, 30, 50, 20));
    // Selecting it again locks the frame again.
    click(QPoint(180, 90));
    click(QPoint(50, 35));
    EXPECT_TRUE(form->StretchHandle1->Locked());
    form->mnUnlock->trigger();
    EXPECT_EQ(box->HelpContext(), 0);
    drag(QPoint(50, 35), QPoint(60, 45));
    // After unlocking, the drag by (10, 10) moves the box from (40, 30) to (50, 40).
    EXPECT_EQ(box->BoundsRect(), QRect(50, 40, 50, 20));
}

// ---- labels ---------------------------------------------------------------------------------

TEST_F(MainFormEditTest, BoxesStayInTheirLabelsPanelsAcrossSwitches)
{
    form->TextBtnClick();
    drag(QPoint(30, 20), QPoint(130, 80));
    // The edit is left open on purpose: switching the label must finish it and keep the committed
    // text.
    commitText(form->TextEditMemo(), QStringLiteral("first"));
    form->SwitchLabel(2, 1);
    ASSERT_EQ(panel(0, 0)->ControlCount(), 1);
    // The tests expect label 1's objects in panel(0, 0) and label 2's in panel(0, 1).
    auto *first = dynamic_cast<TQV_TextEdit *>(panel(0, 0)->Controls(0));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->WWFMemo(), QStringList{QStringLiteral("first")});
    EXPECT_TRUE(boxes().isEmpty());

    // The second label gets its own box, which can be selected and moved.
    form->TextBtnClick();
    drag(QPoint(10, 10), QPoint(80, 40));
    commitText(form->TextEditMemo(), QStringLiteral("second"));
    form->FinishTextEdit();
    ASSERT_EQ(boxes().size(), 1);
    TQV_TextEdit *second = boxes().first();
    // Clearing the selection first makes the drag below start on an unselected box.
    click(QPoint(180, 90));
    drag(QPoint(20, 20), QPoint(25, 22));
    // The drag from (20, 20) to (25, 22) moves the box left edge from 10 to 15.
    EXPECT_EQ(second->Left(), 15);

    form->SwitchLabel(1, 1);
    EXPECT_EQ(boxes(), QList<TQV_TextEdit *>({first}));
    EXPECT_EQ(second->Parent(), panel(0, 1));
    EXPECT_EQ(second->Left(), 15);
    // Objects loaded from a panel answer the mouse too.
    click(QPoint(40, 30));
    EXPECT_EQ(form->FirstSelected(), first);
}

TEST_F(MainFormEditTest, WithTheToolArmedAPressOnABoxDrawsANewOne)
{
    TQV_TextEdit *old = addBox(QRect(10, 10, 100, 50));
    form->TextBtnClick();
    // The press lands on the old box, yet the armed tool makes a new box of its own instead of
    // selecting the old one.
    drag(QPoint(20, 20), QPoint(90, 50));
    ASSERT_EQ(boxes().size(), 2);
    // The new box goes on top, and the old one stays first.
    EXPECT_EQ(boxes().first(), old);
    EXPECT_EQ(boxes().last()->BoundsRect(), QRect(20, 20, 70, 30));
    EXPECT_TRUE(form->TextEditActive());
}

TEST_F(MainFormEditTest, EditCommandsWithoutALabelOnlyShowTheMessage)
{
    // A bare form has no label loaded, so each command has nothing to work on.
    TMainForm bare;
    const size_t before = script.shown().size();
    bare.bringToFrontBtnClick();
    bare.mnDeleteClick();
    bare.TextBtnClick();
    EXPECT_EQ(bare.ToolCode, 0);
    // The three commands add only two messages, and the last one is checked.
    ASSERT_EQ(script.shown().size(), before + 2);
    EXPECT_EQ(script.shown().back().text, QStringLiteral("작업하기를 원하는 라벨을 먼저 선택하십시오."));
}

TEST_F(MainFormEditTest, ALabelSwitchRewrapsTextBoxesAtTheirPlace)
{
    auto *box = new TQV_TextEdit(form.get());
    // The box sits in panel(0, 1), which the switch below loads onto the work space.
    box->SetParent(panel(0, 1));
    box->SetBounds(5, 6, 40, 30);
    box->Font().SetName(QStringLiteral("굴림"));
    box->SetImsiFontSize(10);
    const QString line = QStringLiteral("aaaa bbbb cccc dddd eeee");
    box->SetWWFMemo({line});
    // Both lists start as the unwrapped line, so any split seen later must come from the switch.
    box->SetWWTMemo({line});
    form->SwitchLabel(2, 1);
    EXPECT_EQ(box->Parent(), content());
    EXPECT_EQ(box->BoundsRect(), QRect(5, 6, 40, 30));
    EXPECT_TRUE(box->Visible());
    EXPECT_EQ(box->WWFMemo(), QStringList{line});
    EXPECT_GT(box->WWTMemo().size(), 1);
    // The joined pieces give back the whole line, so the rewrap drops nothing.
    EXPECT_EQ(box->WWTMemo().join(QString()), line);
}

TEST_F(MainFormEditTest, TheMemoGrowsByThreeFontSizesWhenTheLineIsTooWide)
{
    form->CreateTextBox(QPoint(10, 10), QPoint(70, 40));
    QPlainTextEdit *memo = form->TextEditMemo();
    key(memo, Qt::Key_A, QStringLiteral("a")); // replaces the placeholder
    // The width is read after the placeholder is gone, so only the typed text counts.
    const int width = memo->width();
    key(memo, Qt::Key_B, QStringLiteral("b"));
    EXPECT_EQ(memo->width(), width); // a short line fits
    commitText(memo, QStringLiteral("aaaaaaaaaaaaaaaaaaaaaaaaaaaa"));
    key(memo, Qt::Key_A, QStringLiteral("a"));
    // One key that makes the line too wide grows the memo by exactly three times FontSizeBoxValue,
    // in one step.
    EXPECT_EQ(memo->width(), width + 3 * form->FontSizeBoxValue);
}

// ---- zoom ----------------------------------------------------------------------------------

TEST_F(MainFormEditTest, AZoomChangeKeepsTheFirstSelectedObjectSelected)
{
    TQV_TextEdit *a = addBox(QRect(10, 10, 40, 20));
    TQV_TextEdit *b = addBox(QRect(100, 10, 40, 20));
    addBox(QRect(10, 60, 40, 20));
    click(QPoint(20, 15));
    click(QPoint(110, 15), Qt::ShiftModifier);
    click(QPoint(20, 65), Qt::ShiftModifier);
    ASSERT_EQ(selection().size(), 3);
    // N2001 is the action expected to set the zoom to 200 %.
    form->N2001->trigger();
    ASSERT_EQ(form->WorkLabel()->ZoomPercent(), 200);
    // Of the three selected boxes, only a, the first one clicked, stays selected.
    EXPECT_EQ(selection(), QList<plat::GraphicControl *>({a}));
    // a doubles from (10, 10, 40, 20) to (20, 20, 80, 40).
    EXPECT_EQ(a->BoundsRect(), QRect(20, 20, 80, 40));
    EXPECT_TRUE(form->StretchHandle1->Visible());
    // The frame keeps its margins at the new zoom: 2 pixels before the box and 5 more in size.
    EXPECT_EQ(form->StretchHandle1->BoundsRect(), QRect(18, 18, 85, 45));
    // It moves with the mouse at once, and the others stay where they are.
    drag(QPoint(40, 30), QPoint(50, 40));
    // The drag by (10, 10) takes a from (20, 20) to (30, 30). b only shows its 200 % place, 100 *
    // 2 = 200.
    EXPECT_EQ(a->BoundsRect(), QRect(30, 30, 80, 40));
    EXPECT_EQ(b->BoundsRect(), QRect(200, 20, 80, 40));
    // Nothing selected stays nothing selected; a locked object stays locked.
    click(QPoint(30, 180));
    form->N1001->trigger();
    EXPECT_TRUE(selection().isEmpty());
    click(QPoint(20, 20));
    form->mnLock->trigger();
    form->ZoominBtnClick();
    EXPECT_EQ(selection(), QList<plat::GraphicControl *>({a}));
    // The lock of the kept object carries through the zoom.
    EXPECT_TRUE(form->StretchHandle1->Locked());
}

// ---- ending an in-place edit with the mouse --------------------------------------------------

TEST_F(MainFormEditTest, APressAroundTheBoxEndsTheEditAndTheBoxCanThenBeSelectedAndMoved)
{
    const QRect ws = form->WorkSpace->geometry();
    // The gray-room case presses 10 pixels left of the work space, which must therefore leave more
    // than 20 pixels of room.
    ASSERT_GT(ws.left(), 20);
    struct Case {
        const char *where;
        std::function<void()> press;
    } cases[] = {
        {"gray room", [&] { routedClick(room(), ws.topLeft() + QPoint(-10, 30)); }},
        {"gray room below", [&] { routedClick(room(), QPoint(ws.left() + 30, ws.bottom() + 10)); }},
        {"top ruler", [&] { routedClick(form->pnl_hruler->widget(), QPoint(40, 10)); }},
        {"left ruler", [&] { routedClick(form->pnl_vruler->widget(), QPoint(10, 40)); }},
        {"work label", [&] { routedClick(surface(), QPoint(150, 90)); }},
    };
    for (const Case &c : cases) {
        // Boxes left by the case before are deleted, so each case starts with none.
        for (TQV_TextEdit *b : boxes())
            delete b;
        form->TextBtnClick();
        drag(QPoint(30, 20), QPoint(100, 50));
        ASSERT_TRUE(form->TextEditActive()) << c.where;
        commitText(form->TextEditMemo(), QStringLiteral("Hello"));
        // Moved back past the half second, so every kind of press here is late enough to end the
        // edit.
        form->TextEditStartTime = form->TextEditStartTime.addMSecs(-1000);
        c.press();
        EXPECT_FALSE(form->TextEditActive()) << c.where;
        ASSERT_EQ(boxes().size(), 1) << c.where;
        TQV_TextEdit *box = boxes().first();
        EXPECT_TRUE(box->Visible()) << c.where;
        EXPECT_EQ(box->WWFMemo(), QStringList{QStringLiteral("Hello")}) << c.where;
        // The box stays where it was drawn, whichever widget took the press.
        EXPECT_EQ(box->BoundsRect().topLeft(), QPoint(30, 20)) << c.where;

        // Clicking the box selects it, again and again, without a new edit.
        for (int i = 0; i < 2; ++i) {
            // (40, 30) is inside the new box at (30, 20) with size 70 x 30.
            routedClick(surface(), QPoint(40, 30));
            EXPECT_FALSE(form->TextEditActive()) << c.where << i;
            EXPECT_EQ(selection(), QList<plat::GraphicControl *>({box})) << c.where << i;
        }
        routedDrag(surface(), QPoint(40, 30), QPoint(60, 45));
        // The drag by (20, 15) moves the box from (30, 20) to (50, 35), and no edit opens on the
        // way.
        EXPECT_EQ(box->BoundsRect().topLeft(), QPoint(50, 35)) << c.where;
        EXPECT_FALSE(form->TextEditActive()) << c.where;
    }
}

TEST_F(MainFormEditTest, APressOnAnotherObjectEndsTheEditAndSelectsThatObject)
{
    TQV_TextEdit *other = addBox(QRect(150, 60, 40, 20));
    form->TextBtnClick();
    drag(QPoint(30, 20), QPoint(100, 50));
    commitText(form->TextEditMemo(), QStringLiteral("Hello"));
    // The start time is not moved back here, yet a press on another object still ends the edit,
    // unlike a press on the bare label.
    routedClick(surface(), QPoint(160, 70));
    EXPECT_FALSE(form->TextEditActive());
    EXPECT_EQ(selection(), QList<plat::GraphicControl *>({other}));
    ASSERT_EQ(boxes().size(), 2);
    // The edited box was made last, so it is last in the list.
    EXPECT_EQ(boxes().last()->WWFMemo(), QStringList{QStringLiteral("Hello")});
}

TEST_F(MainFormEditTest, APressInTheGrayRoomClearsTheSelection)
{
    addBox(QRect(10, 10, 40, 20));
    click(QPoint(20, 15));
    ASSERT_EQ(selection().size(), 1);
    const QRect ws = form->WorkSpace->geometry();
    // The press lands 10 pixels left of the work space, on the room widget.
    routedClick(room(), ws.topLeft() + QPoint(-10, 30));
    EXPECT_TRUE(selection().isEmpty());
    // A band drawn from the room over the label selects what it holds.
    routedDrag(room(), ws.topLeft() + QPoint(-10, -10), ws.topLeft() + QPoint(60, 40));
    EXPECT_EQ(selection().size(), 1);
}

// Buttons and the wheel used inside an open edit, older than the half
// second after which a press away ends it: the presses are the memo's (its
// own menu on the right button), and the typed text reaches the box.
TEST_F(MainFormEditTest, PressesAndTheWheelInsideAnOpenEditAreTheMemos)
{
    QList<QMenu *> popped;
    // The hook records every menu the form would pop up. None must appear, because any menu shown
    // belongs to the memo.
    form->PopupHandler = [&popped](QMenu *menu, const QPoint &) { popped << menu; };
    const QPoint inside(60, 40);
    struct Case {
        const char *name;
        std::function<void()> use;
        bool editorMenu; // the memo's menu must show (any menu shown must be the memo's)
    } cases[] = {
        {"right press", [&] { windowmouse::click(surface(), inside, Qt::RightButton); }, true},
        {"middle press", [&] { windowmouse::click(surface(), inside, Qt::MiddleButton); }, false},
        {"right double click", [&] { windowmouse::doubleClick(surface(), inside, Qt::RightButton); }, false},
        {"double click", [&] { windowmouse::doubleClick(surface(), inside, Qt::LeftButton); }, false},
        {"wheel", [&] { windowmouse::wheel(surface(), inside); }, false},
    };
    const QString typed = QStringLiteral("abc 가나");
    for (const Case &c : cases) {
        for (TQV_TextEdit *b : boxes())
            delete b;
        popped.clear();
        // The form is made the active window, so the memo can take keyboard focus.
        QApplication::setActiveWindow(form.get());
        form->TextBtnClick();
        drag(QPoint(30, 20), QPoint(130, 80));
        ASSERT_TRUE(form->TextEditActive()) << c.name;
        // The QPointer turns null if the memo is deleted, which the checks below rely on.
        QPointer<QPlainTextEdit> memo = form->TextEditMemo();
        ASSERT_EQ(QApplication::focusWidget(), memo.data()) << c.name;
        keytyping::keyClick(QApplication::focusWidget(), Qt::Key_A, QStringLiteral("a"));
        keytyping::keyClick(QApplication::focusWidget(), Qt::Key_B, QStringLiteral("b"));
        keytyping::keyClick(QApplication::focusWidget(), Qt::Key_C, QStringLiteral("c"));
        keytyping::keyClick(QApplication::focusWidget(), Qt::Key_Space, QStringLiteral(" "));
        commitText(QApplication::focusWidget(), QStringLiteral("가나"));
        ASSERT_EQ(memo->toPlainText(), typed) << c.name;
        // Each press below comes more than half a second after the edit began, so only being
        // inside the memo keeps the edit open.
        form->TextEditStartTime = form->TextEditStartTime.addMSecs(-1000);
        // The point must hit the memo's viewport, or the case would not test presses inside the
        // edit.
        ASSERT_EQ(windowmouse::widgetUnder(surface(), inside), memo->viewport()) << c.name;

        c.use();
        // Returns the owner of any menu left open and closes it, so the next step is not blocked.
        QWidget *menuOwner = windowmouse::closeOpenMenu();
        // Pending deferred deletions are run, so a memo the press deleted shows up as null at
        // once.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_TRUE(memo) << c.name;
        EXPECT_TRUE(form->TextEditActive()) << c.name;
        if (c.editorMenu) {
            EXPECT_NE(menuOwner, nullptr) << c.name;
        }
        if (menuOwner) {
            EXPECT_TRUE(menuOwner == memo || memo->isAncestorOf(menuOwner)) << c.name;
        }
        EXPECT_TRUE(popped.isEmpty()) << c.name;
        EXPECT_EQ(memo->toPlainText(), typed) << c.name;

        clickAwayLater();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Finishing the edit deletes the memo once deferred deletions have run.
        EXPECT_FALSE(memo) << c.name;
        ASSERT_EQ(boxes().size(), 1) << c.name;
        EXPECT_TRUE(boxes().first()->Visible()) << c.name;
        EXPECT_EQ(boxes().first()->WWFMemo(), QStringList{typed}) << c.name;
    }
}

TEST_F(MainFormEditTest, TheTextStaysInPlaceWhenTheEditEnds)
{
    struct Case {
        const char *name;
        TAlignment align;
        int bevel;
    } cases[] = {{"left", taLeftJustify, 0}, {"centre", taCenter, 0}, {"bevel", taLeftJustify, 3}};
    for (const Case &c : cases) {
        TQV_TextEdit *box = addBox(QRect(30, 20, 120, 40));
        box->Font().SetName(QStringLiteral("굴림"));
        box->Font().SetSize(14);
        box->SetAlignMent(c.align);
        box->SetBevelFlag(c.bevel > 0);
        box->SetBevelWidth(uint8_t(c.bevel));
        box->SetWWFMemo({QStringLiteral("Hello 한글"), QStringLiteral("Qy line")});
        form->BeginTextEdit(box);
        QPlainTextEdit *memo = form->TextEditMemo();
        ASSERT_NE(memo, nullptr);
        // A zero-width cursor keeps the caret out of the ink.
        memo->setCursorWidth(0);
        // A changed text takes the memo's place (one left as it was keeps
        // the box's own).
        memo->moveCursor(QTextCursor::End);
        memo->insertPlainText(QStringLiteral("!"));
        const QImage typing = memo->grab().toImage();
        // Two pixels at each edge are skipped to leave out the memo's frame. The result is then
        // shifted by the memo's position into its parent's coordinates, which the test compares
        // with the surface.
        const QRect inMemo = inkBox(typing, typing.rect().adjusted(2, 2, -2, -2)).translated(memo->pos());
        form->FinishTextEdit();
        // Detaching the handle keeps its frame and grips out of the surface grab.
        form->StretchHandle1->Detach();
        ASSERT_TRUE(box->Visible());
        const QImage shown = surface()->grab().toImage();
        // Insetting by the bevel width plus 1 keeps the bevel and the border out of the ink box.
        const QRect onLabel = inkBox(shown, box->BoundsRect().adjusted(c.bevel + 1, c.bevel + 1, -c.bevel - 1, -c.bevel - 1));
        ASSERT_FALSE(inMemo.isEmpty()) << c.name;
        // Each edge and size may differ by at most one pixel between the memo and the label.
        EXPECT_NEAR(onLabel.left(), inMemo.left(), 1) << c.name;
        EXPECT_NEAR(onLabel.top(), inMemo.top(), 1) << c.name;
        EXPECT_NEAR(onLabel.width(), inMemo.width(), 1) << c.name;
        EXPECT_NEAR(onLabel.height(), inMemo.height(), 1) << c.name;
        // Deleting the box lets the next case draw in the same place on a clean surface.
        delete box;
    }
}

// ---- grips ------------------------------------------------------------------------------------

TEST_F(MainFormEditTest, GripsOutsideTheLabelAreShownAndCanBeGrabbed)
{
    TQV_TextEdit *box = addBox(QRect(0, 0, 40, 20));
    click(QPoint(10, 10));
    ASSERT_EQ(selection(), QList<plat::GraphicControl *>({box}));
    // The box lies at the label's corner, so its top-left grips fall outside the work space.
    const QPoint corner = form->WorkSpace->geometry().topLeft(); // the label's corner in the room
    QWidget *layer = form->StretchHandle1->GripLayer();
    ASSERT_NE(layer, nullptr);
    const QPoint outside = corner + QPoint(-2, -2);
    // The pixel two left of and two above the corner belongs to the grip layer, not to the room.
    EXPECT_EQ(form->childAt(room()->mapTo(form.get(), outside)), layer);
    const QImage shot = form->grab().toImage();
    const QPoint at = room()->mapTo(form.get(), outside);
    // The grip is drawn black there, gray level 0.
    EXPECT_EQ(qGray(shot.pixel(at)), 0);
    // For a box 40 wide, the top grip sits near its middle, at about x = 18.
    EXPECT_EQ(qGray(shot.pixel(room()->mapTo(form.get(), corner + QPoint(18, -1)))), 0); // top grip

    // The top-left grip grabbed where it lies outside resizes the box.
    routed(QEvent::MouseMove, room(), corner + QPoint(-1, -1), Qt::NoButton);
    // A hover just outside the corner picks grip 1, the top-left one.
    EXPECT_EQ(form->StretchHandle1->DragGrip(), 1);
    routedDrag(room(), corner + QPoint(-1, -1), corner + QPoint(9, 4));
    // Dragging the top-left grip by (10, 5) keeps the bottom-right at (40, 20), giving (10, 5, 30,
    // 15).
    EXPECT_EQ(box->BoundsRect(), QRect(10, 5, 30, 15));
    // The resize takes one undo snapshot.
    EXPECT_EQ(undoCalls, 1);
    EXPECT_TRUE(form->Modified);
}

TEST_F(MainFormEditTest, ASideGripDraggedPastTheOtherSideLeavesOneUnit)
{
    form->ChooseZoom(QStringLiteral("200 %"));
    // At 200 % the given rect is in zoomed units, as the 100 % checks below show.
    TQV_TextEdit *box = addBox(QRect(20, 20, 80, 40));
    click(QPoint(30, 30));
    const QRect frame = form->StretchHandle1->BoundsRect();
    // The right-middle grip point is one pixel inside the frame's right edge.
    const QPoint right(frame.right() - 1, frame.top() + frame.height() / 2);
    moveTo(right, false);
    ASSERT_EQ(form->StretchHandle1->DragGrip(), 8);
    // The drag ends at x = 5, well past the left edge at 20, yet the width stops at 1 instead of
    // turning negative.
    drag(right, QPoint(5, right.y()));
    EXPECT_EQ(box->BoundsRect(), QRect(20, 20, 1, 40));
    // At 100 % it is one unit wide, not zero.
    form->ChooseZoom(QStringLiteral("100 %"));
    // Halving gives left 10 and height 20, while the width stays 1 and does not round down to 0.
    EXPECT_EQ(box->Width(), 1);
    EXPECT_EQ(box->Left(), 10);
    EXPECT_EQ(box->Height(), 20);
}

TEST_F(MainFormEditTest, GripsStillLieOnTheGrayRoomWithoutRoomToCentreTheLabel)
{
    // A tool window this wide leaves the label no room to be centred.
    form->SheetToolWindowWidth = 2000; // no room left beside the label
    form->ChooseZoom(QStringLiteral("300 %"));
    const QRect ws = form->WorkSpace->geometry();
    TQV_TextEdit *box = addBox(QRect(0, 0, 60, 30));
    click(QPoint(10, 10));
    const QPoint outside = ws.topLeft() + QPoint(-2, -2);
    // The grip point must still lie on the room, at coordinates that are not negative.
    ASSERT_GE(outside.x(), 0);
    ASSERT_GE(outside.y(), 0);
    EXPECT_EQ(form->childAt(room()->mapTo(form.get(), outside)), form->StretchHandle1->GripLayer());
    routed(QEvent::MouseMove, room(), ws.topLeft() + QPoint(-1, -1), Qt::NoButton);
    routedDrag(room(), ws.topLeft() + QPoint(-1, -1), ws.topLeft() + QPoint(9, 9));
    // Dragging the top-left grip by (10, 10) gives (10, 10, 50, 20) out of the box's 60 x 30 at
    // zoomed size.
    EXPECT_EQ(box->BoundsRect(), QRect(10, 10, 50, 20));
}

// ---- objects drawn beside the label ------------------------------------------------------------

// A band drawn with a creation tool on the gray room beside the label (wholly
// or partly) makes its object on the work space, where it is seen: every kind
// a band draws, its ink shown where it stands.
TEST_F(MainFormEditTest, ObjectsDrawnBesideTheLabelStandOnTheWorkSpaceAndShow)
{
    struct Kind {
        const char *name;
        std::function<void()> arm;
    } kinds[] = {
        {"text box", [&] { form->TextBtnClick(); }},
        {"rectangle", [&] { form->ArmShapeTool(mstRectangle); }},
        {"ellipse", [&] { form->ArmShapeTool(mstEllipse); }},
        {"gradient box",
         [&] {
             form->grdtBtnClick();
             // A handler is queued that accepts the next modal dialog, so a dialog the gradient
             // tool opens does not block the drag.
             script.pushModal([](QDialog &d) { d.accept(); });
         }},
    };
    const QRect ws = form->WorkSpace->geometry();
    struct Band {
        const char *name;
        QPoint from, to; // in the room
    } bands[] = {
        {"left of the label", ws.topLeft() + QPoint(-70, 20), ws.topLeft() + QPoint(-10, 60)},
        {"above the label", ws.topLeft() + QPoint(20, -60), ws.topLeft() + QPoint(90, -10)},
        {"across its left edge", ws.topLeft() + QPoint(-40, 30), ws.topLeft() + QPoint(50, 70)},
        {"beyond its right", QPoint(ws.right() + 5, ws.top() + 30), QPoint(ws.right() + 60, ws.top() + 80)},
    };
    // The work space's own rect, starting at (0, 0), is used to check where the new object stands.
    const QRect space(QPoint(0, 0), content()->BoundsRect().size());
    for (const Kind &kind : kinds) {
        for (const Band &band : bands) {
            SCOPED_TRACE(std::string(kind.name) + ", " + band.name);
            // The controls are noted before the band, so the new object is whatever appears after
            // it.
            const QList<plat::GraphicControl *> before = content()->controls();
            kind.arm();
            routedDrag(room(), band.from, band.to);
            // Only the text tool opens an edit. Text is typed into it so the box is not removed
            // when the edit ends.
            if (form->TextEditActive()) {
                QPlainTextEdit *memo = form->TextEditMemo();
                ASSERT_NE(memo, nullptr);
                commitText(memo, QStringLiteral("가나 AB"));
                form->FinishTextEdit();
            }
            plat::GraphicControl *made = nullptr;
            // The stretch handle is skipped, because it may take its place among the controls when
            // the new object is selected.
            for (plat::GraphicControl *c : content()->controls())
                if (!before.contains(c) && c != form->StretchHandle1)
                    made = c;
            ASSERT_NE(made, nullptr);
            const QRect r = made->BoundsRect();
            EXPECT_GE(r.width(), 5);
            EXPECT_GE(r.height(), 5);
            // A text box then grows with what is typed, as anywhere.
            const bool typed = dynamic_cast<TQV_TextEdit *>(made) != nullptr;
            // A text box only needs its top-left on the work space, because it grows with its
            // text. Other kinds must lie wholly inside.
            EXPECT_TRUE(typed ? space.contains(r.topLeft()) : space.contains(r))
                << r.x() << "," << r.y() << " " << r.width() << " x " << r.height();
            // Detaching the handle keeps its grips from counting as the object's ink.
            form->StretchHandle1->Detach();
            const QImage shown = surface()->grab().toImage();
            // Only the part on the work space is searched, and it must hold at least one dark
            // pixel.
            EXPECT_FALSE(inkBox(shown, r.intersected(space)).isEmpty()) << "nothing of it shows";
            // Each object is deleted, so the next band starts with the same controls.
            delete made;
        }
    }
}
