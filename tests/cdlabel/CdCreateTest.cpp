// Objects made on Sorvane's surfaces: text boxes typed in place, pictures,
// barcodes, gradient boxes, word art, free shapes and curved text; their
// bounds, defaults and fonts, cancelled dialogs, the in-place memo, picture
// proportions, the millimetre conversions and the snapshot seam.
#include "cdlabel/MainForm.h"
#include "cdlabel/SorvaneShippedFixture.h"
#include "cdlabel/SorvaneKindForm.h"
#include "common/CanvasTestUtil.h"
#include "common/PictureFixtures.h"
#include "common/KeyTyping.h"
#include "common/WindowMouse.h"

#include "objects/QV_2DBarcode.h"
#include "objects/QV_Barcode.h"
#include "objects/QV_DBImage.h"
#include "objects/QV_Gradient.h"
#include "objects/QV_OstrelLabel.h"
#include "objects/QV_OstrelShape.h"
#include "objects/QV_TextEdit.h"
#include "objects/QV_WordArt.h"
#include "platform/Canvas.h"
#include "platform/Color.h"
#include "platform/Dialogs.h"
#include "platform/Numbers.h"
#include "sheet/Handles1.h"

#include <QApplication>
#include <algorithm>
#include <functional>
#include <QComboBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QFile>
#include <QImage>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMap>
#include <QMouseEvent>
#include <QPainter>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace sorvane;

namespace {

// Fixture for the creation tests: each test starts from the base fixture's form with the zoom box
// at 100 %, the size box at 12 and both undo flags on, which is the state under which the tests
// below expect a finished create to take exactly one snapshot.
class CdCreate : public SorvaneDiscForm {
protected:
    // Opening goes through the file history (written to disk each time):
    // its walk is taken in halves, part 1 or 2 (0: the whole walk).
    void curvedTextAfterEveryKindChange(bool open, int part = 0);
    void SetUp() override
    {
        // The base SetUp runs first because it makes the form that every following line reads or
        // writes.
        SorvaneDiscForm::SetUp();
        // Tests assert exact counts of shown dialogs (often one), so anything the base set-up
        // showed must not be counted.
        dialogs.clear();
        // CreateTextBox reads these two box texts (a text that is not a number makes it refuse, as
        // SizeTextsThatAreNotNumbersCreateNothing shows), so every test starts from 100 % and 12.
        form->ZoomPercentBox->setCurrentText(QStringLiteral("100 %"));
        form->FontSize->setCurrentText(QStringLiteral("12"));
        // With either undo flag set, a finished text edit takes a snapshot;
        // TypedKoreanTextStaysInTheBoxWhenTheEditEnds shows that none is taken when both are off.
        form->Options.UndoCreateFlag = true;
        form->Options.UndoModifyFlag = true;
    }

    // The design objects of the current surface of one class.
    template <class T>
    QList<T *> objects() const
    {
        // Filtering by dynamic_cast counts subclasses of T too; only the current surface's
        // controls are seen, in the order controls() gives them.
        QList<T *> list;
        for (plat::GraphicControl *c : form->CurrentSurface->controls())
            if (auto *o = dynamic_cast<T *>(c))
                list << o;
        return list;
    }
    QList<plat::GraphicControl *> selection() const
    {
        QList<plat::GraphicControl *> list;
        // The selection is whatever the stretch handle holds, read in attachment order; an empty
        // list means nothing is selected.
        for (int i = 0; i < form->StretchHandle1->GetAttachedCount(); ++i)
            list << form->StretchHandle1->GetAttachedControl(i);
        return list;
    }
    // Text as an input method commits it (how Korean reaches the memo).
    static void commitText(QPlainTextEdit *memo, const QString &text)
    {
        // An input method event that carries only a commit string inserts the text at the cursor
        // as an input method would, with no key events; it replaces any selected text.
        QInputMethodEvent e;
        e.setCommitString(text);
        // sendEvent delivers at once, so the memo already holds the text when commitText returns.
        QApplication::sendEvent(memo, &e);
    }
    static void pressKey(QPlainTextEdit *memo, int key, const QString &text = {})
    {
        // Only a KeyPress is sent, with no release; text is the character the key types and stays
        // empty for keys that type nothing.
        QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(memo, &e);
    }
    QString writeImage(const QString &name, const QImage &image)
    {
        // The file goes into the fixture's temporary directory, and its format follows the suffix
        // because QImage::save is given no format.
        const QString path = tmp.filePath(name);
        // EXPECT rather than ASSERT, so the path is still returned and a failed save shows up
        // later as a picture that does not read.
        EXPECT_TRUE(image.save(path));
        return path;
    }

    // Each test gets its own fixture object, so written pictures never carry over from one test to
    // the next.
    QTemporaryDir tmp;
};

} // namespace

TEST_F(CdCreate, TextBoxTakesTheZoomedSizeAndOpensItsMemoWithTheDefaultTextSelected)
{
    // At 50 % the 12-point size gives a font of 6 (12 × 50 / 100), while ImsiFontSize keeps the
    // unzoomed 12 and ImsiZoom keeps the 50.
    form->ZoomPercentBox->setCurrentText(QStringLiteral("50 %"));
    // Set to a non-zero tool so the check that CreateTextBox resets it to 0 means something.
    form->CurrentTool = 27;
    form->CreateTextBox(QPoint(10, 20), QPoint(260, 120));
    const QList<TQV_TextEdit *> boxes = objects<TQV_TextEdit>();
    ASSERT_EQ(boxes.size(), 1);
    TQV_TextEdit *box = boxes.front();
    // The box takes exactly the dragged rectangle: (10, 20) to (260, 120) gives 250 × 100.
    EXPECT_EQ(box->BoundsRect(), QRect(10, 20, 250, 100));
    EXPECT_EQ(box->owner(), form.get());
    EXPECT_TRUE(box->OnMouseDown && box->OnMouseMove && box->OnMouseUp);
    EXPECT_EQ(box->Font().Name(), QStringLiteral("굴림"));
    EXPECT_EQ(box->Font().Size(), 6);
    EXPECT_DOUBLE_EQ(box->ImsiFontSize(), 12);
    EXPECT_EQ(box->ImsiZoom(), 50);
    EXPECT_EQ(box->Color(), plat::clWhite);
    EXPECT_TRUE(box->Transparent());
    // The box stays hidden while the memo covers it; it is shown only when the edit is committed.
    EXPECT_FALSE(box->Visible());

    ASSERT_TRUE(form->TextEditActive);
    QPlainTextEdit *memo = form->EditMemo;
    ASSERT_NE(memo, nullptr);
    // The memo sits one pixel up and left of the box and is 20 pixels wider and taller: box 10,
    // 20, 250 × 100 gives memo 9, 19, 270 × 120.
    EXPECT_EQ(memo->geometry(), QRect(9, 19, 270, 120));
    // The default text starts out selected and NewTextPending marks that state;
    // TypedKoreanTextStaysInTheBoxWhenTheEditEnds shows a press in the memo empties it.
    EXPECT_EQ(memo->textCursor().selectedText(), QStringLiteral("여기에 입력"));
    EXPECT_EQ(form->EditedTextBox, box);
    EXPECT_TRUE(form->NewTextPending);
    EXPECT_EQ(form->CurrentTool, 0);
    // While a text box is being edited the line-gap button is on and the shape combo is off;
    // dialog objects leave both off.
    EXPECT_TRUE(form->LineGapBtn->isEnabled());
    EXPECT_FALSE(form->ShapeComboBox->isEnabled());
}

TEST_F(CdCreate, SizeTextsThatAreNotNumbersCreateNothing)
{
    // Each row makes only one of the two boxes wrong, so the message must come from that box
    // alone.
    struct Row {
        const char *name;
        const char *zoom;
        const char *size;
    } rows[] = {
        {"letters in the zoom box", "배율", "12"},
        {"a zero zoom", "0 %", "12"},
        {"letters in the size box", "100 %", "크게"},
        {"a zero size", "100 %", "0"},
        {"an empty size", "100 %", ""},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // Dialogs and the modified flag are reset each round so every row is judged on its own.
        dialogs.clear();
        form->DesignModified = false;
        form->CurrentTool = 27;
        form->ZoomPercentBox->setCurrentText(QString::fromUtf8(row.zoom));
        form->FontSize->setCurrentText(QString::fromUtf8(row.size));
        // The count is taken before the call because no row may add a control, whatever earlier
        // rows left behind.
        const int children = form->CurrentSurface->ControlCount();
        form->CreateTextBox(QPoint(10, 10), QPoint(100, 60));
        EXPECT_EQ(form->CurrentSurface->ControlCount(), children);
        EXPECT_FALSE(form->TextEditActive);
        EXPECT_EQ(form->EditMemo, nullptr);
        EXPECT_FALSE(form->DesignModified);
        EXPECT_EQ(form->CdSnapshotCount, 0);
        // Exactly one message per refused create, and no memo, no change flag and no snapshot.
        ASSERT_EQ(dialogs.shown().size(), 1u);
        EXPECT_TRUE(dialogs.shown().front().text.contains(QStringLiteral("올바른 숫자가 아닙니다")));
    }
}

TEST_F(CdCreate, TypedKoreanTextStaysInTheBoxWhenTheEditEnds)
{
    // The rows show the snapshot rule: one is taken when either undo flag is set and none when
    // both are off.
    struct Row {
        const char *name;
        bool undoCreate, undoModify;
        int snapshots;
    } rows[] = {
        {"both undo flags", true, true, 1},
        {"create only", true, false, 1},
        {"modify only", false, true, 1},
        {"neither", false, false, 0},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        form->Options.UndoCreateFlag = row.undoCreate;
        form->Options.UndoModifyFlag = row.undoModify;
        // The count is reset each round because boxes from earlier rows stay on the surface.
        form->CdSnapshotCount = 0;
        form->CreateTextBox(QPoint(30, 40), QPoint(280, 140));
        TQV_TextEdit *box = form->EditedTextBox;
        ASSERT_NE(box, nullptr);
        QPlainTextEdit *memo = form->EditMemo;
        // While the default text is pending, a press in the memo's viewport empties it instead of
        // keeping it, and NewTextPending drops.
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(memo->viewport(), &press);
        EXPECT_TRUE(memo->toPlainText().isEmpty());
        EXPECT_FALSE(form->NewTextPending);
        commitText(memo, QStringLiteral("봄날의 노래"));
        EXPECT_EQ(memo->toPlainText(), QStringLiteral("봄날의 노래"));

        // Committing destroys the memo, stores the text in both WWFMemo and WWTMemo, shows the box
        // where it was made with AutoSize off, and selects it.
        form->CommitInPlaceEdit();
        EXPECT_FALSE(form->TextEditActive);
        EXPECT_EQ(form->EditMemo, nullptr);
        // Looked up by object name, so a memo that was hidden instead of removed would still fail
        // here.
        EXPECT_EQ(form->CurrentSurface->widget()->findChild<QPlainTextEdit *>(QStringLiteral("EditMemo")), nullptr);
        EXPECT_EQ(box->WWFMemo(), QStringList{QStringLiteral("봄날의 노래")});
        EXPECT_EQ(box->WWTMemo(), QStringList{QStringLiteral("봄날의 노래")});
        EXPECT_TRUE(box->Visible());
        EXPECT_EQ(box->Left(), 30);
        EXPECT_EQ(box->Top(), 40);
        EXPECT_FALSE(box->AutoSize());
        EXPECT_EQ(selection(), QList<plat::GraphicControl *>{box});
        EXPECT_TRUE(form->DesignModified);
        EXPECT_FALSE(form->TextChanged);
        EXPECT_EQ(form->CdSnapshotCount, row.snapshots);
        // Editing it again shows the typed text.
        form->StartTextEdit(box);
        EXPECT_EQ(form->EditMemo->toPlainText(), QStringLiteral("봄날의 노래"));
        form->CommitInPlaceEdit();
    }
}

// Buttons and the wheel used inside an open edit: the presses are the
// memo's (its own menu on the right button), and the typed text reaches the
// box when a press away ends the edit.
TEST_F(CdCreate, PressesAndTheWheelInsideAnOpenEditAreTheMemos)
{
    QList<QMenu *> popped;
    // Menus the form itself pops up land here; the test expects none, so any menu that opens has
    // to belong to the memo.
    form->PopupHandler = [&popped](QMenu *menu, const QPoint &) { popped << menu; };
    // A new design as the window makes it (its side shown on top).
    ASSERT_TRUE(form->NewCdDesign(ReadIniString(IniFileName, QStringLiteral("LabelCode"), QStringLiteral("7"))));
    form->show();
    QWidget *surface = form->CurrentSurface->widget();
    // Captured by reference in every case's lambda and set each round before the case runs, since
    // each round's memo sits in a new place.
    QPoint inside;
    struct Case {
        const char *name;
        std::function<void()> use;
        bool editorMenu; // the memo's menu must show (any menu shown must be the memo's)
    } cases[] = {
        {"right press", [&] { windowmouse::click(surface, inside, Qt::RightButton); }, true},
        {"middle press", [&] { windowmouse::click(surface, inside, Qt::MiddleButton); }, false},
        {"right double click", [&] { windowmouse::doubleClick(surface, inside, Qt::RightButton); }, false},
        {"double click", [&] { windowmouse::doubleClick(surface, inside, Qt::LeftButton); }, false},
        {"wheel", [&] { windowmouse::wheel(surface, inside); }, false},
    };
    const QString typed = QStringLiteral("abc 가나");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Boxes from the previous case are deleted so the single box counted at the end is this
        // round's.
        for (TQV_TextEdit *b : objects<TQV_TextEdit>())
            delete b;
        popped.clear();
        // The form must be the active window for the new memo to take the keyboard focus checked
        // below.
        QApplication::setActiveWindow(form.get());
        // The tool places a box at once, somewhere near the top left.
        form->ToolButton(QStringLiteral("TextBtn"))->click();
        ASSERT_TRUE(form->TextEditActive);
        // A QPointer turns null when the memo is deleted, which is how the test tells whether a
        // press ended the edit.
        QPointer<QPlainTextEdit> memo = form->EditMemo;
        inside = memo->geometry().center();
        ASSERT_EQ(QApplication::focusWidget(), memo.data());
        // Keys go to whichever widget has focus, so the text only ends up in the memo if focus
        // stayed there; the Korean part comes in as an input method commit.
        keytyping::keyClick(QApplication::focusWidget(), Qt::Key_A, QStringLiteral("a"));
        keytyping::keyClick(QApplication::focusWidget(), Qt::Key_B, QStringLiteral("b"));
        keytyping::keyClick(QApplication::focusWidget(), Qt::Key_C, QStringLiteral("c"));
        keytyping::keyClick(QApplication::focusWidget(), Qt::Key_Space, QStringLiteral(" "));
        commitText(qobject_cast<QPlainTextEdit *>(QApplication::focusWidget()), QStringLiteral("가나"));
        ASSERT_EQ(memo->toPlainText(), typed);
        // The cases press at this point, and it must hit the memo's viewport rather than the
        // surface so the events belong to the memo.
        ASSERT_EQ(windowmouse::widgetUnder(surface, inside), memo->viewport());

        c.use();
        // closeOpenMenu closes any menu the case opened and returns the widget that owns it, or
        // null when none was open.
        QWidget *menuOwner = windowmouse::closeOpenMenu();
        // Posted deletions are flushed so a memo the case deleted would already read as null at
        // the next check.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_TRUE(memo);
        EXPECT_TRUE(form->TextEditActive);
        if (c.editorMenu) {
            EXPECT_NE(menuOwner, nullptr);
        }
        if (menuOwner) {
            EXPECT_TRUE(menuOwner == memo || memo->isAncestorOf(menuOwner));
        }
        EXPECT_TRUE(popped.isEmpty());
        EXPECT_EQ(memo->toPlainText(), typed);

        // (10, 10) must be bare surface: a left press there ends the edit, and after the flush the
        // memo is gone and the one box holds the typed text.
        const QPoint away(10, 10);
        ASSERT_EQ(windowmouse::widgetUnder(surface, away), surface);
        windowmouse::click(surface, away, Qt::LeftButton);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(memo);
        EXPECT_FALSE(form->TextEditActive);
        const QList<TQV_TextEdit *> boxes = objects<TQV_TextEdit>();
        ASSERT_EQ(boxes.size(), 1);
        EXPECT_TRUE(boxes.first()->Visible());
        EXPECT_EQ(boxes.first()->WWFMemo(), QStringList{typed});
    }
}

TEST_F(CdCreate, TheMemoGrowsAsTheUserTypes)
{
    form->CreateTextBox(QPoint(10, 10), QPoint(60, 40));
    QPlainTextEdit *memo = form->EditMemo;
    // abs keeps the growth step positive even if the size is stored as a negative number; at 100 %
    // and 12 points one key press adds 36 pixels.
    const int points = std::abs(form->EditedTextBox->Font().Size());
    ASSERT_GT(points, 0);
    // A line far longer than the box is committed first, so the next key press is typed past the
    // memo's right edge and makes it widen.
    commitText(memo, QStringLiteral("한 줄이 상자보다 훨씬 길게 이어집니다"));
    const QSize before = memo->size();
    pressKey(memo, Qt::Key_A, QStringLiteral("a"));
    EXPECT_EQ(memo->width(), before.width() + 3 * points);
    EXPECT_FALSE(form->NewTextPending);
    const int height = memo->height();
    // Each Return adds one line's height, measured as the memo font's pixel size.
    pressKey(memo, Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(memo->height(), height + memo->font().pixelSize());
    form->CommitInPlaceEdit();
}

TEST_F(CdCreate, AnEmptyCommitRemovesTheBoxAndTheFrameNeverHoldsIt)
{
    for (bool locked : {false, true}) {
        SCOPED_TRACE(locked ? "frame locked on the box" : "frame free");
        // Creating and committing at once keeps the box, which still holds the default text.
        form->CreateTextBox(QPoint(10, 10), QPoint(110, 60));
        TQV_TextEdit *box = form->EditedTextBox;
        form->CommitInPlaceEdit();
        ASSERT_EQ(objects<TQV_TextEdit>().size(), 1);
        // A locked frame keeps its object while the edit runs.
        form->StretchHandle1->SetLocked(locked);
        form->StartTextEdit(box);
        EXPECT_EQ(form->StretchHandle1->GetAttachedCount(), locked ? 1 : 0);
        // Committing an empty memo deletes the box, releases the frame and clears EditedTextBox;
        // no snapshot is taken, yet the design counts as modified.
        form->EditMemo->clear();
        form->CdSnapshotCount = 0;
        form->CommitInPlaceEdit();
        EXPECT_TRUE(objects<TQV_TextEdit>().isEmpty());
        EXPECT_EQ(form->StretchHandle1->GetAttachedCount(), 0);
        EXPECT_EQ(form->EditedTextBox, nullptr);
        EXPECT_EQ(form->CdSnapshotCount, 0);
        EXPECT_TRUE(form->DesignModified);
        form->StretchHandle1->Detach();
    }
}

TEST_F(CdCreate, ABoxFreedDuringTheEditIsLeftAlone)
{
    form->CreateTextBox(QPoint(10, 10), QPoint(110, 60));
    // The surfaces are cleared, freeing the box, while its memo is still open; the commit must
    // then end the edit without touching the box.
    form->ClearAllSurfaces();
    commitText(form->EditMemo, QStringLiteral("가"));
    form->CommitInPlaceEdit();
    EXPECT_FALSE(form->TextEditActive);
    EXPECT_EQ(form->StretchHandle1->GetAttachedCount(), 0);
}

TEST_F(CdCreate, PicturesKeepTheirProportionsInTheirFrame)
{
    // The frame is 100 × 100; the 200 × 100 picture fits as 100 × 50, and the 50 × 100 one already
    // fits the height and stays 50 × 100.
    QImage wide(200, 100, QImage::Format_RGB32);
    wide.fill(Qt::blue);
    QImage tall(50, 100, QImage::Format_RGB32);
    tall.fill(Qt::red);
    const QString widePath = writeImage(QStringLiteral("wide.jpg"), wide);
    const QString tallPath = writeImage(QStringLiteral("tall.png"), tall);
    struct Row {
        const char *name;
        QString path;
        QSize expected;
    } rows[] = {
        {"a wide JPEG", widePath, QSize(100, 50)},
        {"a tall PNG", tallPath, QSize(50, 100)},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        form->ClearAllSurfaces();
        QString asked;
        // PictureDialogHandler receives the folder the dialog should open in and returns the
        // chosen path.
        form->PictureDialogHandler = [&](TMainForm *, const QString &folder) {
            asked = folder;
            return row.path;
        };
        form->Options.ImgFolder = QStringLiteral("/그림");
        form->Options.ClipartFolder = QStringLiteral("/클립아트");
        form->CdSnapshotCount = 0;
        // Set to a non-zero tool so the check that a finished picture resets it to 0 means
        // something.
        form->CurrentTool = 24;
        form->CreatePictureObject(QPoint(10, 10), QPoint(110, 110), false);
        EXPECT_EQ(asked, QStringLiteral("/그림"));
        const QList<TQV_DBImage *> pictures = objects<TQV_DBImage>();
        ASSERT_EQ(pictures.size(), 1);
        TQV_DBImage *picture = pictures.front();
        EXPECT_EQ(picture->BoundsRect(), QRect(QPoint(10, 10), row.expected));
        EXPECT_TRUE(picture->Stretch());
        EXPECT_FALSE(picture->Transparent());
        EXPECT_EQ(selection(), QList<plat::GraphicControl *>{picture});
        // A finished picture is selected and takes one snapshot.
        EXPECT_EQ(form->CdSnapshotCount, 1);
        EXPECT_EQ(form->CurrentTool, 0);
        form->StretchHandle1->Detach();
    }
    // The clip-art tool asks in the clip-art folder.
    QString asked;
    form->PictureDialogHandler = [&](TMainForm *, const QString &folder) {
        asked = folder;
        return QString();
    };
    // With the clip-art flag set, the dialog is asked to open in the clip-art folder instead of
    // the picture folder.
    form->CreatePictureObject(QPoint(10, 10), QPoint(110, 110), true);
    EXPECT_EQ(asked, QStringLiteral("/클립아트"));
}

TEST_F(CdCreate, KeepPictureAspectLeavesFixedAndEmptyPicturesAlone)
{
    struct Row {
        const char *name;
        QSize pictureSize; // empty: no picture
        bool fixed;
        QSize expected;
    } rows[] = {
        {"wide picture", {300, 100}, false, {120, 40}},
        {"tall picture", {100, 300}, false, {27, 80}},
        {"fixed", {300, 100}, true, {120, 80}},
        {"empty picture", {}, false, {120, 80}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        auto *picture = new TQV_DBImage(form.get());
        picture->SetParent(form->CurrentSurface);
        // The bounds are set before the picture so only KeepPictureAspect can change them.
        picture->SetBounds(20, 30, 120, 80);
        if (!row.pictureSize.isEmpty()) {
            QImage image(row.pictureSize, QImage::Format_RGB32);
            image.fill(Qt::green);
            picture->Picture().SetBitmap(image);
        }
        picture->SetFixed(row.fixed);
        form->StretchHandle1->Attach(picture);
        form->KeepPictureAspect(picture);
        EXPECT_EQ(picture->BoundsRect(), QRect(QPoint(20, 30), row.expected));
        form->StretchHandle1->Detach();
        // The picture was made here directly rather than by a create call, so the test frees it
        // after detaching it from the frame.
        delete picture;
    }
}

TEST_F(CdCreate, AnIconBecomesTheBitmapOfThePicture)
{
    // A 32 × 32 icon with a transparent background and a red 16 × 16 square in its middle.
    QImage icon(32, 32, QImage::Format_ARGB32);
    icon.fill(Qt::transparent);
    QPainter(&icon).fillRect(8, 8, 16, 16, Qt::red);
    const QString path = writeImage(QStringLiteral("mark.ico"), icon);
    form->PictureDialogHandler = [&](TMainForm *, const QString &) { return path; };
    form->CreatePictureObject(QPoint(0, 0), QPoint(64, 64), false);
    const QList<TQV_DBImage *> pictures = objects<TQV_DBImage>();
    ASSERT_EQ(pictures.size(), 1);
    const plat::Picture &picture = pictures.front()->Picture();
    // The icon is stored as a bitmap: its transparent corner reads as white and its middle keeps
    // the red.
    EXPECT_EQ(picture.Kind(), plat::GraphicKind::Bitmap);
    EXPECT_EQ(QSize(picture.Width(), picture.Height()), QSize(32, 32));
    EXPECT_EQ(picture.Image().pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(picture.Image().pixel(16, 16), qRgb(255, 0, 0));
    // It is what the picture saves.
    plat::Picture copy;
    // Loading the picture's saved data into a new Picture gives the same width back.
    copy.SetData(picture.Data());
    EXPECT_EQ(copy.Width(), 32);
}

// A 12000 x 9000 photo is more than Qt decodes at once: it is read scaled
// down, in its proportions, and its file stays whole in the design.
TEST_F(CdCreate, ALargePhotoIsReadScaledDown)
{
    // 12000 × 9000 is 108 million pixels; the checks below require at most 24 × 1024 × 1024 =
    // 25,165,824 pixels, at least 4000 wide and 4 : 3 within 0.01.
    const QByteArray jpeg = picturefixtures::flatJpeg(12000, 9000);
    const QString path = tmp.filePath(QStringLiteral("photo.jpg"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(jpeg);
    }
    form->PictureDialogHandler = [&](TMainForm *, const QString &) { return path; };
    form->CreatePictureObject(QPoint(10, 10), QPoint(130, 100), false);
    // A photo that can be read scaled down raises no message.
    EXPECT_TRUE(dialogs.shown().empty());
    const QList<TQV_DBImage *> pictures = objects<TQV_DBImage>();
    ASSERT_EQ(pictures.size(), 1);
    const plat::Picture &picture = pictures.front()->Picture();
    EXPECT_EQ(picture.Kind(), plat::GraphicKind::Jpeg);
    EXPECT_LE(double(picture.Width()) * picture.Height(), 24.0 * 1024 * 1024);
    EXPECT_GE(picture.Width(), 4000);
    EXPECT_NEAR(double(picture.Width()) / picture.Height(), 12000.0 / 9000, 0.01);
    EXPECT_EQ(qGray(picture.Image().pixel(100, 100)), 128);
    // The source bytes equal the written file, so the design holds the whole original file while
    // the image is the scaled read.
    EXPECT_EQ(picture.SourceBytes(), jpeg);
    // Saved and read back the same way.
    plat::Picture copy;
    copy.SetData(picture.Data());
    EXPECT_EQ(QSize(copy.Width(), copy.Height()), QSize(picture.Width(), picture.Height()));
}

TEST_F(CdCreate, PictureFilesThatAreRefusedCreateNothing)
{
    const QString big = tmp.filePath(QStringLiteral("big.jpg"));
    {
        QFile f(big);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Five million bytes of zeros: only the file's size matters for the question about large
        // files.
        f.resize(5000000);
    }
    const QString broken = tmp.filePath(QStringLiteral("broken.png"));
    {
        QFile f(broken);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a picture");
    }
    // 16000 x 16000: too large even to read scaled down.
    const QString huge = tmp.filePath(QStringLiteral("huge.bmp"));
    {
        QFile f(huge);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Only a header claiming 16000 × 16000, which is 256 million pixels.
        f.write(picturefixtures::bmpHeader(16000, 16000));
    }
    struct Row {
        const char *name;
        QString path;
        int toolAfter;
        const char *message;
    } rows[] = {
        {"a large file, No", big, 24, "이미지 용량이 너무 큽니다"},
        {"a file that does not read", broken, 0, "그림 파일을 읽을 수 없습니다"},
        {"a picture too large", huge, 0, "그림이 너무 커서 읽을 수 없습니다"},
        {"the dialog cancelled", QString(), 0, nullptr},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        dialogs.clear();
        // A No is queued each round; only the large file asks a question, and answering No keeps
        // the picture tool (24) on, while the other refusals reset it to 0.
        dialogs.push(plat::IDNO);
        form->CurrentTool = 24;
        form->PictureDialogHandler = [&](TMainForm *, const QString &) { return row.path; };
        form->CreatePictureObject(QPoint(0, 0), QPoint(64, 64), false);
        EXPECT_TRUE(objects<TQV_DBImage>().isEmpty());
        EXPECT_EQ(form->CurrentTool, row.toolAfter);
        EXPECT_EQ(form->CdSnapshotCount, 0);
        // Each refusal shows exactly one message with its text; a cancelled dialog shows none.
        if (row.message) {
            ASSERT_EQ(dialogs.shown().size(), 1u);
            EXPECT_TRUE(dialogs.shown().front().text.contains(QString::fromUtf8(row.message)));
        } else {
            EXPECT_TRUE(dialogs.shown().empty());
        }
    }
}

TEST_F(CdCreate, DialogObjectsAreKeptOnOkAndFreedOnCancel)
{
    struct Row {
        const char *className;
        // A member-function pointer lets one body drive all four dialog creators.
        void (TMainForm::*create)(const QPoint &, const QPoint &);
    } rows[] = {
        {"TQV_Barcode", &TMainForm::Create1DBarcode},
        {"TQV_2DBarcode", &TMainForm::Create2DBarcode},
        {"TQV_Gradient", &TMainForm::CreateGradientBox},
        {"TQV_WordArt", &TMainForm::CreateWordArt},
    };
    // Counting by exact class name, unlike dynamic_cast, keeps related object classes apart.
    const auto count = [this](const char *className) {
        int n = 0;
        for (const plat::GraphicControl *c : form->CurrentSurface->controls())
            n += c->className() == QLatin1String(className);
        return n;
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.className);
        form->ClearAllSurfaces();
        form->CdSnapshotCount = 0;
        form->CurrentTool = 23;
        // pushModal queues a handler for the next modal dialog; rejecting it must free the new
        // object, leave nothing attached, take no snapshot and still reset the tool.
        dialogs.pushModal([](QDialog &d) { d.reject(); });
        (form.get()->*row.create)(QPoint(30, 30), QPoint(150, 130));
        EXPECT_EQ(count(row.className), 0);
        EXPECT_EQ(form->StretchHandle1->GetAttachedCount(), 0);
        EXPECT_EQ(form->CdSnapshotCount, 0);
        EXPECT_EQ(form->CurrentTool, 0);

        // Closing with mrOk keeps the object exactly in the dragged rectangle, 120 × 100, parented
        // to and owned by the surface and form, selected, with one snapshot.
        dialogs.pushModal([](QDialog &d) { d.done(plat::mrOk); });
        (form.get()->*row.create)(QPoint(30, 30), QPoint(150, 130));
        EXPECT_EQ(count(row.className), 1);
        ASSERT_EQ(form->StretchHandle1->GetAttachedCount(), 1);
        plat::GraphicControl *made = form->StretchHandle1->GetAttachedControl(0);
        EXPECT_EQ(made->BoundsRect(), QRect(30, 30, 120, 100));
        EXPECT_EQ(made->Parent(), form->CurrentSurface);
        EXPECT_EQ(made->owner(), form.get());
        EXPECT_TRUE(made->OnMouseDown != nullptr);
        EXPECT_EQ(form->CdSnapshotCount, 1);
        EXPECT_FALSE(form->LineGapBtn->isEnabled());
        EXPECT_FALSE(form->ShapeComboBox->isEnabled());
        form->StretchHandle1->Detach();
    }
}

TEST_F(CdCreate, FreeShapesTakeTheirKindAndTheButtonColours)
{
    struct Row {
        const char *name;
        // kind is what the button selects, while shape and angle are what the made object reports.
        uint8_t kind;
        plat::TColor fill;
        TQVMultiShapeType shape;
        int angle;
        plat::TBrushStyle brush;
    } rows[] = {
        {"line on white", mstLine, plat::clWhite, mstLine, 0, plat::bsClear},
        {"vertical line", mstVLine, plat::clWhite, mstDLine, 90, plat::bsClear},
        {"rectangle filled red", mstRectangle, plat::clRed, mstRectangle, 0, plat::bsSolid},
        {"ellipse filled navy", mstEllipse, plat::clNavy, mstEllipse, 0, plat::bsSolid},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        form->ClearAllSurfaces();
        form->FillColorBtnColor = row.fill;
        form->LineColorBtnColor = plat::clBlue;
        // Choosing a shape copies the fill and line button colours into ShapeFillColor and
        // ShapeLineColor and sets tool 29; the shape is drawn with those colours.
        form->SelectShapeTool(row.kind);
        EXPECT_EQ(form->CurrentTool, 29);
        EXPECT_EQ(form->ShapeFillColor, row.fill);
        EXPECT_EQ(form->ShapeLineColor, plat::clBlue);
        form->CdSnapshotCount = 0;
        form->CreateFreeShape(QPoint(5, 6), QPoint(105, 56));
        const QList<TQV_OstrelShape *> shapes = objects<TQV_OstrelShape>();
        ASSERT_EQ(shapes.size(), 1);
        TQV_OstrelShape *shape = shapes.front();
        EXPECT_EQ(shape->BoundsRect(), QRect(5, 6, 100, 50));
        EXPECT_EQ(shape->Shape(), row.shape);
        EXPECT_EQ(shape->Angle(), row.angle);
        // The vertical-line kind is made as mstDLine turned 90 degrees and starting from spLeft.
        if (row.kind == mstVLine) {
            EXPECT_EQ(shape->StartType(), spLeft);
        }
        EXPECT_EQ(shape->Brush().Color(), row.fill);
        // The line rows expect a clear brush and the filled shapes a solid one.
        EXPECT_EQ(shape->Brush().Style(), row.brush);
        EXPECT_EQ(shape->Pen().Color(), plat::clBlue);
        EXPECT_EQ(shape->Hint().size(), 6);
        EXPECT_EQ(selection(), QList<plat::GraphicControl *>{shape});
        EXPECT_EQ(form->CdSnapshotCount, 1);
        EXPECT_EQ(form->CurrentTool, 0);
        EXPECT_TRUE(form->ShapeComboBox->isEnabled());
        EXPECT_FALSE(form->LineGapBtn->isEnabled());
    }
}

TEST_F(CdCreate, CurvedTextSitsOnTheDiscEightMillimetresIn)
{
    struct Row {
        const char *name;
        int zoom;
        int side;
    } rows[] = {
        {"at 100 %", 100, 378}, // 100 mm
        {"at 50 %", 50, 189},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        form->ClearAllSurfaces();
        TQV_CDRForm *side = form->CurrentSurface;
        ASSERT_EQ(side, form->ASide);
        side->SetZoomPercent(row.zoom);
        side->Geometry[gpOuterDiameter] = 116;
        form->DiscOrigin = QPointF(2, 3);
        form->CdSnapshotCount = 0;
        form->CreateCurvedText();
        const QList<TQV_OstrelLabel *> labels = objects<TQV_OstrelLabel>();
        ASSERT_EQ(labels.size(), 1);
        TQV_OstrelLabel *label = labels.front();
        // mm to pixels at 96 per inch scaled by the zoom: at 100 % 10 mm is 37.8, rounded to 38.
        const auto px = [&](double mm) { return plat::Round(row.zoom * (mm / 25.4 * 96) / 100.0); };
        EXPECT_EQ(label->BoundsRect(),
                  QRect(side->PaperBox()->Left() + px(10), side->PaperBox()->Top() + px(11), row.side, row.side));
        EXPECT_EQ(label->FontImsiSize(), QStringLiteral("14"));
        EXPECT_EQ(label->HelpContext(), 0);
        EXPECT_EQ(label->Hint(), form->FontSize->currentText());
        // The label's font is the size box's value scaled by the zoom and rounded, while
        // FontImsiSize holds "14".
        EXPECT_EQ(label->Font().Size(), plat::Round(label->Hint().toDouble() * row.zoom / 100.0));
        EXPECT_EQ(selection(), QList<plat::GraphicControl *>{label});
        EXPECT_EQ(form->CdSnapshotCount, 1);
        form->StretchHandle1->Detach();
    }
}

TEST_F(CdCreate, OnTheMiniSheetCurvedTextStandsOnTheFirstDisc)
{
    ASSERT_TRUE(form->ChooseKind(QStringLiteral("미니 CD 라벨 (A4 6면)")));
    ASSERT_EQ(form->CurrentSurface, form->MiniCDR);
    form->CreateCurvedText();
    const QList<TQV_OstrelLabel *> labels = objects<TQV_OstrelLabel>();
    ASSERT_EQ(labels.size(), 1);
    const int zoom = form->MiniCDR->ZoomPercent();
    // The mini disc's ring side is 78 − 16 = 62 mm, about 234 pixels at 100 %, placed at the
    // corner of the first disc's circle.
    const int side = plat::Round(zoom * ((78 - 16) / 25.4 * 96) / 100.0);
    EXPECT_EQ(labels.front()->BoundsRect(),
              QRect(form->MiniCDBIgCircle->Left(), form->MiniCDBIgCircle->Top(), side, side));
}

// Every product after every other, by a new design or by opening a file of
// it: a curved text inserted then stands where the product shown puts it,
// never where the product before left its disc (a hidden surface keeps the
// numbers of an earlier product).
void CdCreate::curvedTextAfterEveryKindChange(bool open, int part)
{
    const QStringList kinds = ReadKindItems(IniFileName);
    // Eight kinds are expected, so the walk below is 8 × 8 + 1 = 65 entries long.
    ASSERT_EQ(kinds.size(), 8);
    QTemporaryDir dir;
    QMap<QString, QString> files;
    // One saved file per kind, so the open variant can switch to any kind by loading its file.
    for (const QString &kind : kinds) {
        form->DesignModified = false;
        ASSERT_TRUE(form->NewCdDesign(kind));
        files[kind] = dir.filePath(QStringLiteral("kind%1.cdl").arg(files.size()));
        ASSERT_TRUE(form->SaveCdDesign(files[kind]));
    }
    // Every ordered pair of kinds once, one after the other (a de Bruijn
    // walk: each kind, then each later kind between it and itself).
    std::vector<int> walk;
    for (int i = 0; i < kinds.size(); ++i) {
        walk.push_back(i);
        for (int j = i + 1; j < kinds.size(); ++j)
            walk.insert(walk.end(), {i, j});
    }
    walk.push_back(walk.front());
    ASSERT_EQ(walk.size(), size_t(kinds.size() * kinds.size() + 1));
    // With 65 entries half is 32: part 1 runs steps 1 to 32 and part 2 steps 32 to 64, so step 32
    // is taken by both.
    const size_t half = walk.size() / 2;
    const size_t first = part == 2 ? half : 1, last = part == 1 ? half : walk.size() - 1;
    for (size_t step = first; step <= last; ++step) {
        const QString &from = kinds[walk[step - 1]], &to = kinds[walk[step]];
        SCOPED_TRACE(((open ? "open " : "new ") + from + " -> " + to).toStdString());
        // The first step of a run starts from a new design of its from-kind, so that change really
        // leaves the kind the walk says.
        if (step == first) {
            form->DesignModified = false;
            ASSERT_TRUE(form->NewCdDesign(from));
        }
        form->DesignModified = false;
        ASSERT_TRUE(open ? form->OpenCdDesign(files[to]) : form->NewCdDesign(to));
        LabelGeometry g{};
        ASSERT_TRUE(ParseLabelGeometry(g, ReadIniString(IniFileName, QStringLiteral("LabelCode"), to)));
        TQV_CDRForm *surface = form->CurrentSurface;
        ASSERT_NE(surface, nullptr);
        const int group = GeometryGroup(g);
        // For group 3 the disc is centred on the cell; the other groups take the disc's left and
        // top from the label geometry.
        const QPointF origin = group == 3 ? QPointF(g[gpWidth] / 2 - g[gpOuterDiameter] / 2,
                                                    g[gpHeight] / 2 - g[gpOuterDiameter] / 2)
                                          : QPointF(g[gpDiscLeft], g[gpDiscTop]);
        EXPECT_EQ(form->DiscOrigin, origin);
        form->CreateCurvedText();
        const QList<TQV_OstrelLabel *> labels = objects<TQV_OstrelLabel>();
        ASSERT_EQ(labels.size(), 1);
        const QRect ring = labels.front()->BoundsRect();
        const int zoom = surface->ZoomPercent();
        const auto px = [zoom](double mm) { return plat::Round(zoom * (mm / 25.4 * 96) / 100.0); };
        // The ring is 8 mm inside the disc on each side, so its side is the outer diameter less 16
        // mm.
        const int side = px(g[gpOuterDiameter] - 16);
        // The mini sheet's ring stands at its disc guide's corner.
        const QPoint corner = group == 3 ? QPoint(px(origin.x()), px(origin.y()))
                                         : surface->PaperBox()->BoundsRect().topLeft() +
                                               QPoint(px(origin.x() + 8), px(origin.y() + 8));
        // Without a disc to stand on (group 2, or a diameter of 16 mm or less) the ring falls back
        // to the largest square of the cell.
        if (group != 2 && g[gpOuterDiameter] > 16) {
            EXPECT_EQ(ring, QRect(corner, QSize(side, side)));
        } else {
            // No disc to stand on: the largest square of the cell (a jacket's
            // front), 8 mm inside it, centred on it.
            const QRectF cell = group == 2 ? QRectF(g[gpLeft], g[gpTop], g[gpWidth], g[gpHeight])
                                           : QRectF(0, 0, g[gpWidth], g[gpHeight]);
            const double square = std::min(cell.width(), cell.height());
            // For a 120 × 100 mm cell at (0, 0) the square is 100 mm, its centre (60, 50), the
            // ring's corner (18, 8) and its side 84 mm.
            const QPointF at = cell.center() - QPointF(square / 2 - 8, square / 2 - 8);
            EXPECT_EQ(ring, QRect(surface->PaperBox()->BoundsRect().topLeft() + QPoint(px(at.x()), px(at.y())),
                                  QSize(px(square - 16), px(square - 16))));
        }
        if (group == 1) {
            const QPoint disc = surface->PaperBox()->BoundsRect().topLeft() +
                                QPoint(px(origin.x() + g[gpOuterDiameter] / 2), px(origin.y() + g[gpOuterDiameter] / 2));
            // For group 1 the ring's centre must lie within 2 pixels, measured by Manhattan
            // length, of the disc's centre.
            EXPECT_LE((ring.center() - disc).manhattanLength(), 2) << "the ring's centre is off the disc's";
        }
        form->StretchHandle1->Detach();
    }
}

TEST_F(CdCreate, CurvedTextAfterANewDesignOfAnyKindStandsOnTheKindShown)
{
    curvedTextAfterEveryKindChange(false);
}

TEST_F(CdCreate, CurvedTextAfterOpeningADesignOfAnyKindStandsOnTheKindShown1)
{
    curvedTextAfterEveryKindChange(true, 1);
}

TEST_F(CdCreate, CurvedTextAfterOpeningADesignOfAnyKindStandsOnTheKindShown2)
{
    curvedTextAfterEveryKindChange(true, 2);
}

TEST_F(CdCreate, TextBoxesAreTypedOnTheJacketToo)
{
    ASSERT_TRUE(form->ChooseKind(QStringLiteral("CD 자켓 (A4)")));
    ASSERT_EQ(form->CurrentSurface, form->Jacket);
    form->CreateTextBox(QPoint(40, 40), QPoint(140, 80));
    ASSERT_NE(form->EditMemo, nullptr);
    // On the jacket the memo is a child of the jacket's widget, and the committed box is parented
    // to the jacket.
    EXPECT_EQ(form->EditMemo->parentWidget(), form->Jacket->widget());
    commitText(form->EditMemo, QStringLiteral("가을"));
    form->CommitInPlaceEdit();
    const QList<TQV_TextEdit *> boxes = objects<TQV_TextEdit>();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes.front()->WWFMemo(), QStringList{QStringLiteral("가을")});
    EXPECT_EQ(boxes.front()->Parent(), form->Jacket);
}

TEST_F(CdCreate, ToolsNeedAChosenKind)
{
    // A form with no chosen kind: both tools refuse, the tool stays 0, and each call shows one
    // message.
    TMainForm bare;
    bare.CurrentTool = 0;
    bare.SelectShapeTool(mstRectangle);
    bare.CreateCurvedText();
    EXPECT_EQ(bare.CurrentTool, 0);
    ASSERT_EQ(dialogs.shown().size(), 2u);
    EXPECT_EQ(dialogs.shown().front().text, QStringLiteral("작업하기를 원하는 라벨을 먼저 선택하십시오."));
}

TEST_F(CdCreate, MillimetresAndPixelsAtTheZoomOfTheBox)
{
    struct Row {
        const char *zoom;
        double mm;
        int pixels;
        double backMM;
    } rows[] = {
        {"100 %", 25.4, 96, 25.4},
        {"80 %", 25.4, 77, 31.75},   // 76.8
        {"50 %", 10, 19, 50.8},      // 18.9; 96 px back is 50.8 mm
        {"200 %", 0.3175, 2, 12.7},  // 2.4
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.zoom);
        form->ZoomPercentBox->setCurrentText(QString::fromUtf8(row.zoom));
        EXPECT_EQ(form->MMToZoomPixels(row.mm), row.pixels);
        EXPECT_NEAR(form->ZoomPixelsToMM(96), row.backMM, 1e-9);
    }
    // A box that does not read leaves the surface's own zoom.
    form->CurrentSurface->SetZoomPercent(50);
    form->ZoomPercentBox->setCurrentText(QStringLiteral("배율"));
    EXPECT_EQ(form->MMToZoomPixels(25.4), 48);
    EXPECT_NEAR(form->ZoomPixelsToMM(48), 25.4, 1e-9);
}

TEST_F(CdCreate, SnapshotsAreCountedAndHandedOn)
{
    int handed = 0;
    // Every TakeCdSnapshot adds one to the count and passes the form to the handler.
    form->CdSnapshotHandler = [&](TMainForm *f) {
        EXPECT_EQ(f, form.get());
        ++handed;
    };
    form->TakeCdSnapshot();
    form->TakeCdSnapshot();
    EXPECT_EQ(form->CdSnapshotCount, 2);
    EXPECT_EQ(handed, 2);
}

// A text box fitted to its text at 100 % shows it whole at every zoom of the
// zoom box, as it prints, and is of its size at 100 % again when the zoom
// comes back.
TEST_F(CdCreate, TextFittedAt100IsWholeAtEveryZoom)
{
    const char *const texts[] = {"Spring Songs 2026", "봄날의 노래 2026", "WWW mmm"};
    for (const char *text : texts) {
        SCOPED_TRACE(text);
        form->ClearAllSurfaces();
        form->ZoomPercentBox->setCurrentText(QStringLiteral("100 %"));
        // The change handler applies the box text to the surface, which the next line checks.
        form->ZoomPercentBoxChange();
        ASSERT_EQ(form->CurrentSurface->ZoomPercent(), 100);
        form->CreateTextBox(QPoint(40, 40), QPoint(140, 80));
        TQV_TextEdit *box = form->EditedTextBox;
        ASSERT_NE(box, nullptr);
        commitText(form->EditMemo, QString::fromUtf8(text));
        form->CommitInPlaceEdit();
        // The box is shrunk to 10 × 10 first, so FitToText has to size it from the text rather
        // than keep its created size.
        box->SetBounds(40, 40, 10, 10);
        box->FitToText();
        const QRect at100 = box->BoundsRect();
        ASSERT_FALSE(box->AutoSize());
        for (int zoom : {150, 200, 300, 50, 80, 100}) {
            SCOPED_TRACE(zoom);
            form->ZoomPercentBox->setCurrentText(QStringLiteral("%1 %").arg(zoom));
            form->ZoomPercentBoxChange();
            ASSERT_EQ(form->CurrentSurface->ZoomPercent(), zoom);
            // Painted without the clip: ink past the box is what the screen cuts.
            QImage img(box->Width() * 2 + 40, box->Height() + 20, QImage::Format_RGB32);
            img.fill(Qt::white);
            {
                QPainter p(&img);
                plat::Canvas c(p);
                box->Paint(c);
            }
            // The box of painted ink, found by inkBox with a threshold of 230, must end left of
            // the box's width at every zoom.
            const QRect ink = canvastest::inkBox(img, QRect(), 230);
            ASSERT_FALSE(ink.isNull());
            EXPECT_LT(ink.right(), box->Width()) << "ink to " << ink.right() << " in a box " << box->Width()
                                                 << " wide";
        }
        // After the zoom returns to 100 %, the bounds and the unzoomed font size match what they
        // were before the zoom round.
        EXPECT_EQ(box->BoundsRect(), at100);
        EXPECT_DOUBLE_EQ(box->ImsiFontSize(), 12);
    }
}
