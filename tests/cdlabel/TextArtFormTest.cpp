// The circular-text dialog: live editing of the selected curved label,
// Cancel (and Escape) putting back texts, fonts and colours but not the
// guide line or the direction, its texts from Sorvane.Dat, its place on the
// screen; the colour bar of its speed buttons; the small text dialog; and
// the main window's circular-text tool and edit command.
#include "cdlabel/MainForm.h"
#include "cdlabel/SorvaneShippedFixture.h"
#include "cdlabel/TextArt_Frm.h"

#include "desktop/ObjectRecord.h"
#include "objects/ColorSwatch.h"
#include "objects/QV_OstrelLabel.h"
#include "objects/QV_TextEdit.h"
#include "platform/ControlContainer.h"
#include "platform/Dialogs.h"
#include "platform/Numbers.h"
#include "sheet/Handles1.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QEnterEvent>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace sorvane;

namespace {

// A curved label on a panel, selected in its own frame.
struct Selected {
    plat::ControlContainer panel;
    TStretchHandle frame;
    // The label is created with new and given to the panel by SetParent in the constructor; the
    // fixture never deletes it itself.
    TQV_OstrelLabel *label = new TQV_OstrelLabel;
    Selected()
    {
        // Each line gets its own font name, size and colour, so a restore after Cancel can be
        // checked line by line and a mix-up between the two lines shows.
        label->SetBounds(10, 10, 200, 200);
        label->SetParent(&panel);
        frame.SetParent(&panel);
        label->SetLine1(QStringLiteral("윗줄"));
        label->SetLine2(QStringLiteral("아랫줄"));
        label->Line1Font().SetName(QStringLiteral("굴림"));
        label->Line1Font().SetSize(14);
        label->Line1Font().SetColor(plat::clRed);
        label->Line2Font().SetName(QStringLiteral("돋움"));
        label->Line2Font().SetSize(18);
        label->Line2Font().SetColor(plat::clBlue);
        // These are the starting direction and guide line; the Cancel test switches them to
        // alUpRight and off and expects them to stay that way.
        label->SetStyle(alAllRight);
        label->SetGuideLine(true);
        // Attaching the label to the frame makes it the selection that TTextArtForm reads when it
        // is built with &frame.
        frame.Attach(label);
    }
};

// Types text into an edit one character at a time.
void typeInto(QLineEdit *edit, const QString &text, const std::function<void(const QString &)> &afterKey)
{
    // Each character is inserted on its own and checked after each insert, so the label must
    // follow every keystroke, not only the final text: "봄날의 노래" gives six checks, the space
    // included.
    for (const QChar c : text) {
        edit->insert(QString(c));
        afterKey(edit->text());
    }
}

// Queues a handler for the next modal dialog, which it casts to QColorDialog; it must be pushed
// before the click that opens that dialog.
void chooseColor(plat::DialogScript &dialogs, plat::TColor color)
{
    dialogs.pushModal([color](QDialog &d) {
        static_cast<QColorDialog &>(d).setCurrentColor(plat::toQColor(color));
        d.accept();
    });
}

} // namespace

TEST_F(SorvaneShipped, TextArtFormEditsLiveAndCancelPutsBackTextsFontsAndColours)
{
    // The first pass closes with the Cancel button, the second with reject(), which is what Escape
    // calls on a QDialog; both must restore the same things.
    for (const bool byEscape : {false, true}) {
        Selected s;
        TTextArtForm form(nullptr, &s.frame);
        // The handler runs once runModal(form) has shown the dialog, so every edit below happens
        // while it is open.
        dialogs.pushModal([&](QDialog &) {
            // Shown: the boxes hold what the label has.
            EXPECT_EQ(form.Edit1->text(), QStringLiteral("윗줄"));
            EXPECT_EQ(form.Edit2FontName->currentText(), QStringLiteral("돋움"));
            EXPECT_EQ(form.Edit2FontSize->currentText(), QStringLiteral("18"));
            EXPECT_EQ(form.Edit1Color->color(), plat::clRed);
            // Clearing first lets the typed characters build up from empty, and the callback
            // compares the label's Line1 with the whole edit text after each one.
            form.Edit1->clear();
            typeInto(form.Edit1, QStringLiteral("봄날의 노래"),
                     [&](const QString &typed) { EXPECT_EQ(s.label->Line1(), typed); });
            form.Edit2->setText(QStringLiteral("2026"));
            EXPECT_EQ(s.label->Line2(), QStringLiteral("2026"));
            // The font boxes are editable combo boxes, and setting their edit text changes the
            // label at once; Line2's new name is checked only through the restore after Cancel.
            form.Edit1FontName->setEditText(QStringLiteral("바탕"));
            form.Edit2FontName->setEditText(QStringLiteral("궁서"));
            form.Edit1FontSize->setEditText(QStringLiteral("30"));
            form.Edit2FontSize->setEditText(QStringLiteral("8"));
            EXPECT_EQ(s.label->Line1Font().Name(), QStringLiteral("바탕"));
            EXPECT_EQ(s.label->Line1Font().Size(), 30);
            EXPECT_EQ(s.label->Line2Font().Size(), 8);
            chooseColor(dialogs, plat::clGreen);
            form.Edit1FontColor->click();
            chooseColor(dialogs, plat::clYellow);
            form.Edit2FontColor->click();
            EXPECT_EQ(s.label->Line1Font().Color(), plat::clGreen);
            EXPECT_EQ(s.label->Line2Font().Color(), plat::clYellow);
            // The line-2 swatch in the dialog follows the chosen colour as well as the label.
            EXPECT_EQ(form.Edit2Color->color(), plat::clYellow);
            form.TextArtGuide->click();
            EXPECT_FALSE(s.label->GuideLine());
            // Switching the guide line off must leave the same label attached to the frame at
            // index 0.
            EXPECT_EQ(s.frame.GetAttachedControl(0), s.label);
            // ArtBtn2 sets the direction alUpRight, which differs from the starting alAllRight.
            form.ArtBtn2->click();
            EXPECT_EQ(s.label->Style(), alUpRight);
            if (byEscape)
                form.reject();
            else
                form.CancelBtn->click();
        });
        // Both ways of closing give mrCancel.
        EXPECT_EQ(plat::runModal(form), plat::mrCancel);
        // The streamed byEscape marks which pass failed.
        EXPECT_EQ(s.label->Line1(), QStringLiteral("윗줄")) << byEscape;
        EXPECT_EQ(s.label->Line2(), QStringLiteral("아랫줄"));
        EXPECT_EQ(s.label->Line1Font().Name(), QStringLiteral("굴림"));
        EXPECT_EQ(s.label->Line1Font().Size(), 14);
        EXPECT_EQ(s.label->Line1Font().Color(), plat::clRed);
        EXPECT_EQ(s.label->Line2Font().Name(), QStringLiteral("돋움"));
        EXPECT_EQ(s.label->Line2Font().Size(), 18);
        EXPECT_EQ(s.label->Line2Font().Color(), plat::clBlue);
        // The guide line and the direction stay as changed.
        EXPECT_FALSE(s.label->GuideLine());
        EXPECT_EQ(s.label->Style(), alUpRight);
    }
}

TEST_F(SorvaneShipped, TextArtFormKeepsItsChangesOnOk)
{
    Selected s;
    TTextArtForm form(nullptr, &s.frame);
    dialogs.pushModal([&](QDialog &) {
        form.Edit2->setText(QStringLiteral("Track"));
        form.ArtBtn7->click();
        form.OkBtn->click();
    });
    EXPECT_EQ(plat::runModal(form), plat::mrOk);
    EXPECT_EQ(s.label->Line2(), QStringLiteral("Track"));
    EXPECT_EQ(s.label->Style(), alDownRight);
    // After ArtBtn7 is chosen, ArtBtn1 is expected to be unchecked.
    EXPECT_FALSE(form.ArtBtn1->isChecked());
}

TEST_F(SorvaneShipped, TextArtFormChangesNothingWithoutACurvedLabelFirst)
{
    // In one case the frame is empty; in the other it holds a text box first and the curved label
    // second. In both cases EditedLabel() must be null.
    for (const bool withTextBox : {false, true}) {
        Selected s;
        // Detaching empties the frame, so the withTextBox == false case has nothing selected at
        // all.
        s.frame.Detach();
        auto *box = new TQV_TextEdit;
        box->SetParent(&s.panel);
        if (withTextBox) {
            s.frame.Attach(box);
            s.frame.Attach(s.label);
        }
        TTextArtForm form(nullptr, &s.frame);
        EXPECT_EQ(form.EditedLabel(), nullptr);
        // Every control is still used, and CancelBtnClick is called directly without a modal loop.
        // The label's text, size and guide line must stay as set up, and the frame keeps what it
        // held.
        form.Edit1->setText(QStringLiteral("x"));
        form.Edit1FontSize->setEditText(QStringLiteral("40"));
        form.ArtBtn1->click();
        form.TextArtGuide->click();
        form.CancelBtnClick();
        EXPECT_EQ(s.label->Line1(), QStringLiteral("윗줄"));
        EXPECT_EQ(s.label->Line1Font().Size(), 14);
        EXPECT_TRUE(s.label->GuideLine());
        EXPECT_EQ(s.frame.GetAttachedCount(), withTextBox ? 2 : 0);
    }
}

TEST_F(SorvaneShipped, TextArtFormRefusesASizeThatIsNoWholeNumber)
{
    struct Row {
        const char *typed;
        int size;     // the label's size afterwards
        size_t boxes; // messages shown
    };
    // "24" is applied. An empty box leaves 14 without a message. "12.5", "abc" and "0" each leave
    // 14 and show exactly one message.
    const Row rows[] = {{"24", 24, 0}, {"", 14, 0}, {"12.5", 14, 1}, {"abc", 14, 1}, {"0", 14, 1}};
    for (const Row &row : rows) {
        Selected s;
        TTextArtForm form(nullptr, &s.frame);
        // Clearing after the form is built means only messages caused by this row's edit are
        // counted.
        dialogs.clear();
        form.Edit1FontSize->setEditText(QLatin1String(row.typed));
        EXPECT_EQ(s.label->Line1Font().Size(), row.size) << row.typed;
        EXPECT_EQ(dialogs.shown().size(), row.boxes) << row.typed;
    }
}

TEST_F(SorvaneShipped, TextArtFormTakesEveryTextFromSorvaneDat)
{
    // From here on every key read is recorded, so missingKeys lists the keys the form asked for
    // that the file lacks, and keyReads counts the reads.
    watchKeys();
    Selected s;
    TTextArtForm form(nullptr, &s.frame);
    EXPECT_TRUE(missingKeys.isEmpty()) << keyReport();
    EXPECT_GT(keyReads, 13);
    // A caption, label, button text, tooltip or group title reading "0" is collected by object
    // name as a text that did not come from the file.
    QStringList zeros;
    if (form.windowTitle() == QLatin1String("0"))
        zeros << QStringLiteral("caption");
    for (const QLabel *l : form.findChildren<QLabel *>())
        if (l->text() == QLatin1String("0"))
            zeros << l->objectName();
    for (const QAbstractButton *b : form.findChildren<QAbstractButton *>())
        if (b->text() == QLatin1String("0") || b->toolTip() == QLatin1String("0"))
            zeros << b->objectName();
    for (const QGroupBox *g : form.findChildren<QGroupBox *>())
        if (g->title() == QLatin1String("0"))
            zeros << g->objectName();
    EXPECT_TRUE(zeros.isEmpty()) << zeros.join(QLatin1Char(' ')).toStdString();
    // The size box offers 16 sizes; TTextFrm's SizeList below is expected to hold the same count.
    EXPECT_EQ(form.Edit1FontSize->count(), 16);
    EXPECT_EQ(form.Edit1FontSize->currentText(), QStringLiteral("10"));
    EXPECT_TRUE(form.TextArtGuide->isChecked());
}

TEST_F(SorvaneShipped, TextArtFormOpensAtTheRightEdgeOfTheScreen)
{
    Selected s;
    TTextArtForm form(nullptr, &s.frame);
    dialogs.pushModal([&](QDialog &d) {
        const int screenWidth = d.screen()->geometry().width();
        // The dialog's frame sits 10 pixels in from the screen's right edge and 110 from the top:
        // on a 1920-wide screen a 300-wide frame starts at x = 1610.
        EXPECT_EQ(d.frameGeometry().left(), screenWidth - d.frameGeometry().width() - 10);
        EXPECT_EQ(d.frameGeometry().top(), 110);
        d.accept();
    });
    plat::runModal(form);
}

TEST(TQV_SpeedBtn, ColourBarIsCentredWithHalvesToEven)
{
    struct Row {
        int width, left;
    };
    // 29 pixels: (29 - 16) / 2 = 6.5 goes to 6; 31: 7.5 goes to 8.
    for (const Row &row : {Row{28, 6}, Row{29, 6}, Row{30, 7}, Row{31, 8}, Row{16, 0}}) {
        // The bar is 16 pixels wide and covers rows height-7 to height-4. With a height of 24 that
        // is rows 17 to 20, and the left edge is (width - 16) / 2 rounded half to even: 28 gives
        // 6, 30 gives 7, 16 gives 0.
        const QRect r = TQV_SpeedBtn::ColorBarRect(row.width, 24);
        EXPECT_EQ(r.left(), row.left) << row.width;
        EXPECT_EQ(r.right() + 1, row.left + 16) << row.width;
        EXPECT_EQ(r.top(), 24 - 7) << row.width;
        EXPECT_EQ(r.bottom() + 1, 24 - 3) << row.width;
    }
    TQV_SpeedBtn b;
    b.resize(28, 24);
    b.SetFBColor(plat::clRed);
    // With the flag off, no bar is painted even though a colour is set.
    QImage off = b.grab().toImage();
    EXPECT_NE(plat::fromQColor(off.pixelColor(14, 19)), plat::clRed);
    b.SetFBColorFlag(true);
    const QImage on = b.grab().toImage();
    // For a 28 by 24 button, (6,17) and (21,20) are the bar's corners, while (22,19) just right of
    // it and (14,21) just below it must not be red.
    EXPECT_EQ(plat::fromQColor(on.pixelColor(6, 17)), plat::clRed);
    EXPECT_EQ(plat::fromQColor(on.pixelColor(21, 20)), plat::clRed);
    EXPECT_NE(plat::fromQColor(on.pixelColor(22, 19)), plat::clRed);
    EXPECT_NE(plat::fromQColor(on.pixelColor(14, 21)), plat::clRed);
    int entered = 0, left = 0;
    // Each counter goes up only when the sender is this button, so a call with another sender
    // would leave it at 0.
    b.OnMouseEnter = [&](QObject *sender) { entered += sender == &b; };
    b.OnMouseLeave = [&](QObject *sender) { left += sender == &b; };
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QApplication::sendEvent(&b, &enter);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&b, &leave);
    EXPECT_EQ(entered, 1);
    EXPECT_EQ(left, 1);
}

TEST_F(SorvaneShipped, TextFrmHoldsTheInstalledFontsAndItsTwoTabs)
{
    TTextFrm form;
    // The font list must not be empty; it comes from the fonts installed on the machine.
    EXPECT_GT(form.FontList->count(), 0);
    const auto *tabs = form.findChild<QTabWidget *>();
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("글꼴"));
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("정렬"));
    EXPECT_EQ(form.SizeList->count(), 16);
}

// ---- the main window's tool and edit command

class CurvedTextTool : public SorvaneShipped {
protected:
    void choose(TMainForm &form)
    {
        // The label kind comes from LabelCode in the ini file, with "7" when absent. An ASSERT
        // inside this helper returns only from the helper, so the calling test keeps running after
        // a failure.
        ASSERT_TRUE(form.ChooseKind(ReadIniString(IniFileName, QStringLiteral("LabelCode"), QStringLiteral("7"))));
    }
    static int curvedLabels(const TQV_CDRForm *surface)
    {
        int n = 0;
        // Only controls whose dynamic_cast to TQV_OstrelLabel succeeds are counted; the bool adds
        // 0 or 1.
        for (plat::GraphicControl *c : surface->controls())
            n += dynamic_cast<TQV_OstrelLabel *>(c) != nullptr;
        return n;
    }
};

TEST_F(CurvedTextTool, CancelFreesTheNewCurvedTextAndOkKeepsIt)
{
    TMainForm form;
    choose(form);
    ASSERT_NE(form.M_TextArt, nullptr);
    EXPECT_EQ(form.M_TextArt->text(), QStringLiteral("원형글자"));
    EXPECT_TRUE(form.ToolButton(QStringLiteral("TextArtBtn"))->isEnabled());
    // The style bar is set to 돋움 at size 10 before the tool is used, so the checks below can show
    // that the new label replaced it with its own font.
    form.FontName->setEditText(QStringLiteral("돋움"));
    form.FontSize->setEditText(QStringLiteral("10"));
    form.CurrentTool = 30;

    dialogs.pushModal([&](QDialog &d) {
        auto &art = static_cast<TTextArtForm &>(d);
        TQV_OstrelLabel *label = form.SelectedCurvedText();
        ASSERT_NE(label, nullptr);
        // The new label shows its own font in the style bar, and from there
        // both lines and the dialog's boxes take it.
        EXPECT_NE(form.FontName->currentText(), QStringLiteral("돋움"));
        EXPECT_EQ(label->Line1Font().Name(), form.FontName->currentText());
        EXPECT_EQ(label->Line2Font().Name(), form.FontName->currentText());
        // The size box's size is the size at 100 %; the lines show it at
        // the surface's zoom.
        const int zoom = form.CurrentSurface->ZoomPercent();
        // This is the size box's value scaled by zoom and rounded: 10 at 150 % gives 15, and 11 at
        // 75 % gives 8.25, which rounds to 8.
        const int shown = plat::Round(form.FontSize->currentText().toInt() * zoom / 100.0);
        EXPECT_EQ(label->Line1FontImsiSize(), form.FontSize->currentText());
        EXPECT_EQ(label->Line2FontImsiSize(), form.FontSize->currentText());
        EXPECT_EQ(label->Line1Font().Size(), shown);
        EXPECT_EQ(label->Line2Font().Size(), shown);
        EXPECT_EQ(art.Edit1FontSize->currentText(), form.FontSize->currentText());
        // That font is the program's Korean one, in both font boxes too.
        EXPECT_EQ(form.FontName->currentText(), QStringLiteral("굴림"));
        EXPECT_EQ(art.Edit1FontName->currentText(), QStringLiteral("굴림"));
        EXPECT_EQ(art.Edit2FontName->currentText(), QStringLiteral("굴림"));
        art.Edit1->setText(QStringLiteral("봄날의 노래"));
        EXPECT_EQ(label->Line1(), QStringLiteral("봄날의 노래"));
        art.CancelBtn->click();
    });
    form.M_TextArt->trigger();
    // Cancel on a freshly made curved text resets the tool to 0, removes the label from the
    // surface and leaves the frame empty.
    EXPECT_EQ(form.CurrentTool, 0);
    EXPECT_EQ(curvedLabels(form.CurrentSurface), 0);
    EXPECT_FALSE(form.StretchHandle1->HasAttached());

    dialogs.pushModal([&](QDialog &d) {
        static_cast<TTextArtForm &>(d).Edit2->setText(QStringLiteral("2026"));
        d.accept();
    });
    form.ToolButton(QStringLiteral("TextArtBtn"))->click();
    ASSERT_EQ(curvedLabels(form.CurrentSurface), 1);
    TQV_OstrelLabel *kept = form.SelectedCurvedText();
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->Line2(), QStringLiteral("2026"));
}

TEST_F(CurvedTextTool, WithoutALabelKindNoDialogOpens)
{
    TMainForm form;
    form.TextArtBtnClick();
    // With no label kind chosen, the only thing shown is a non-modal message, and nothing gets
    // selected.
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_NE(dialogs.shown().front().kind, plat::ShownDialog::Modal);
    EXPECT_EQ(dialogs.shown().front().text, QStringLiteral("작업하기를 원하는 라벨을 먼저 선택하십시오."));
    EXPECT_FALSE(form.StretchHandle1->HasAttached());
}

TEST_F(CurvedTextTool, EditCurvedTextFillsTheDialogFromTheLabel)
{
    TMainForm form;
    choose(form);
    // At 100 % the sizes shown are the sizes at 100 %.
    form.CurrentSurface->SetZoomPercent(100);
    auto *label = new TQV_OstrelLabel(&form);
    label->SetBounds(50, 50, 200, 200);
    label->SetParent(form.CurrentSurface);
    label->SetLine1(QStringLiteral("위"));
    label->SetLine2(QStringLiteral("아래"));
    label->Line1Font().SetName(QStringLiteral("굴림"));
    label->Line1Font().SetSize(20);
    label->Line2Font().SetName(QStringLiteral("바탕"));
    label->Line2Font().SetSize(11);
    form.StretchHandle1->Attach(label);
    dialogs.pushModal([&](QDialog &d) {
        auto &art = static_cast<TTextArtForm &>(d);
        EXPECT_EQ(art.Edit1->text(), QStringLiteral("위"));
        EXPECT_EQ(art.Edit2->text(), QStringLiteral("아래"));
        EXPECT_EQ(art.Edit1FontName->currentText(), QStringLiteral("굴림"));
        EXPECT_EQ(art.Edit2FontName->currentText(), QStringLiteral("바탕"));
        EXPECT_EQ(art.Edit1FontSize->currentText(), QStringLiteral("20"));
        EXPECT_EQ(art.Edit2FontSize->currentText(), QStringLiteral("11"));
        art.Edit1->setText(QStringLiteral("바뀐 위"));
        art.CancelBtn->click();
    });
    form.EditCurvedText(label);
    // No queued handler is left over, which shows that EditCurvedText really opened the dialog.
    EXPECT_EQ(dialogs.pendingModals(), 0);
    // An existing label survives Cancel, its text put back.
    EXPECT_EQ(label->Line1(), QStringLiteral("위"));
    EXPECT_EQ(curvedLabels(form.CurrentSurface), 1);
}

// Undo across the dialog: a cancelled curved text never comes back, and one
// confirmed keeps the text typed into it when the next command is undone.
TEST_F(CurvedTextTool, UndoAfterTheDialogKeepsWhatItEndedWith)
{
    RegisterStreamClasses();
    TMainForm form;
    choose(form);
    // Lists each curved label on the surface as "Line1|Line2", in the surface's control order.
    const auto labelLines = [&form] {
        QStringList lines;
        for (plat::GraphicControl *c : form.CurrentSurface->controls())
            if (auto *l = dynamic_cast<TQV_OstrelLabel *>(c))
                lines << l->Line1() + QLatin1Char('|') + l->Line2();
        return lines;
    };
    dragRectangle(form, {20, 20}, {60, 60});

    dialogs.pushModal([](QDialog &d) {
        static_cast<TTextArtForm &>(d).Edit1->setText(QStringLiteral("지운 글"));
        static_cast<TTextArtForm &>(d).CancelBtn->click();
    });
    // The cancelled text is followed by a drag, so one undo must step back over the drag without
    // bringing the cancelled label back.
    form.M_TextArt->trigger();
    dragRectangle(form, {80, 80}, {120, 120});
    form.mnUndo->trigger();
    EXPECT_EQ(labelLines(), QStringList());

    dialogs.pushModal([](QDialog &d) {
        auto &art = static_cast<TTextArtForm &>(d);
        art.Edit1->setText(QStringLiteral("봄날의 노래"));
        art.Edit2->setText(QStringLiteral("2026"));
        art.OkBtn->click();
    });
    form.M_TextArt->trigger();
    dragRectangle(form, {140, 140}, {180, 180});
    // The first undo takes away only the drag and leaves the label with the typed lines; the
    // second undo removes the confirmed label itself.
    form.mnUndo->trigger();
    EXPECT_EQ(labelLines(), QStringList{QStringLiteral("봄날의 노래|2026")});
    form.mnUndo->trigger();
    EXPECT_EQ(labelLines(), QStringList());
    EXPECT_EQ(dialogs.pendingModals(), 0);
}

// The dialog's size boxes hold the sizes at 100 %: on a side shown at 200 %
// a typed 12 shows 24-point letters, the box shows 12 when the dialog opens
// again, and Cancel puts both back.
TEST_F(CurvedTextTool, SizesOfTheDialogAreSizesAtFullZoom)
{
    TMainForm form;
    choose(form);
    // At 200 % a size typed as 12 is stored as the text "12" and shown as 24-point letters.
    form.CurrentSurface->SetZoomPercent(200);
    auto *label = new TQV_OstrelLabel(&form);
    label->SetBounds(50, 50, 400, 400);
    label->SetParent(form.CurrentSurface);
    form.StretchHandle1->Attach(label);
    dialogs.pushModal([&](QDialog &d) {
        auto &art = static_cast<TTextArtForm &>(d);
        art.Edit1FontSize->setEditText(QStringLiteral("12"));
        d.accept();
    });
    form.EditCurvedText(label);
    EXPECT_EQ(label->Line1FontImsiSize(), QStringLiteral("12"));
    EXPECT_EQ(label->Line1Font().Size(), 24);
    dialogs.pushModal([&](QDialog &d) {
        auto &art = static_cast<TTextArtForm &>(d);
        EXPECT_EQ(art.Edit1FontSize->currentText(), QStringLiteral("12"));
        art.Edit1FontSize->setEditText(QStringLiteral("30"));
        // Typing 30 shows 60 at once; Cancel then puts back both the stored "12" and the shown 24.
        EXPECT_EQ(label->Line1Font().Size(), 60);
        art.CancelBtn->click();
    });
    form.EditCurvedText(label);
    EXPECT_EQ(label->Line1FontImsiSize(), QStringLiteral("12"));
    EXPECT_EQ(label->Line1Font().Size(), 24);
    // Zoomed out, the letters follow.
    form.CurrentSurface->SetZoomPercent(50);
    // The stored 12 scaled to 50 % gives 6.
    EXPECT_EQ(label->Line1Font().Size(), 6);
}
