// The text box dialog driven through its controls on real objects: loading a
// text box and a one-line label, writing every setting back, the colour
// swatches with their colour dialog, the line-gap switch and the size check.
#include "objects/TextBox_Frm.h"

#include "objects/QV_GuideLabel.h"
#include "objects/QV_TextEdit.h"
#include "platform/Dialogs.h"
#include "sheet/QV_SampleLabel.h"
#include "sheet/Spin4.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QFontComboBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

namespace {

// Collects a combo box's item texts in order, so a whole list can be compared in one expectation.
QStringList itemsOf(const QComboBox *box)
{
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    return items;
}

// Sends a left press and then a release at the widget's centre straight to it, with no event loop
// needed, so a swatch reacts as it would to a real click; global positions come from mapToGlobal
// of the same point.
void clickWidget(QWidget *w)
{
    const QPointF at(w->width() / 2.0, w->height() / 2.0);
    QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(w, &release);
}

// A text box as the text tool leaves it, with two lines.
struct Box {
    TQV_TextEdit t;
    // Font size 10 is set both on the font and as ImsiFontSize so the two agree, and WWTMemo is
    // copied from WWFMemo so both memos hold the same two lines.
    Box()
    {
        t.SetBounds(10, 10, 160, 60);
        t.Font().SetName(QStringLiteral("DejaVu Sans"));
        t.Font().SetSize(10);
        t.SetImsiFontSize(10);
        t.SetWWFMemo({QStringLiteral("하나"), QStringLiteral("둘")});
        t.SetWWTMemo(t.WWFMemo());
    }
};

TEST(TextEditFrm, BuiltInTextsAndDefaults)
{
    // With nothing loaded: transparency and word wrap are checked but word wrap is hidden,
    // alignment is on its first item, the swatches are white back and black font at 25 by 25, and
    // the line-gap spin steps by 0.1.
    TQV_TextEditFrm dlg;
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("문자열 등록정보"));
    EXPECT_EQ(dlg.GroupBox1->title(), QStringLiteral("속성"));
    EXPECT_EQ(dlg.Chk_RowGap->text(), QStringLiteral("줄 간격"));
    EXPECT_EQ(dlg.lbl_mm->text(), QStringLiteral("mm"));
    EXPECT_EQ(dlg.Chk_Transparent->text(), QStringLiteral("배경 투명하게"));
    EXPECT_TRUE(dlg.Chk_Transparent->isChecked());
    EXPECT_EQ(dlg.Chk_Vert->text(), QStringLiteral("세로쓰기"));
    EXPECT_EQ(dlg.Chk_WordWrap->text(), QStringLiteral("자동 줄 바꿈"));
    EXPECT_TRUE(dlg.Chk_WordWrap->isChecked());
    EXPECT_TRUE(dlg.Chk_WordWrap->isHidden());
    EXPECT_EQ(dlg.GroupBox5->title(), QStringLiteral("글꼴"));
    EXPECT_EQ(itemsOf(dlg.Cbo_Align), QStringList({QStringLiteral("왼쪽 정렬"), QStringLiteral("가운데 정렬"),
                                                   QStringLiteral("오른쪽 정렬")}));
    EXPECT_EQ(dlg.Cbo_Align->currentIndex(), 0);
    EXPECT_EQ(dlg.Pnl_BackColor->BGColorLabel(), plat::clWhite);
    EXPECT_EQ(dlg.Pnl_FontColor->BGColorLabel(), plat::clBlack);
    EXPECT_EQ(dlg.Pnl_BackColor->size(), QSize(25, 25));
    EXPECT_EQ(dlg.Spe_LineGap->Increment(), 0.1);
    EXPECT_EQ(dlg.Button1->text(), QStringLiteral("확인"));
    EXPECT_EQ(dlg.Button2->text(), QStringLiteral("취소"));
    EXPECT_EQ(dlg.Chk_Bold->text(), QStringLiteral("굵게"));
}

TEST(TextEditFrm, LoadShowsTheBox)
{
    Box b;
    // Every property gets a value the dialog does not start with, so each control's state traces
    // back to one setting; the size combo must show ImsiFontSize 14, not the font's 10, and
    // taCenter is alignment item 1.
    b.t.SetRowGap(true);
    b.t.SetLineGap(1.5);
    b.t.SetTransparent(false);
    b.t.SetVertFlag(true);
    b.t.SetWordWrap(false);
    b.t.Brush().SetColor(plat::clYellow);
    b.t.Font().SetColor(plat::clRed);
    b.t.Font().SetStyle(plat::fontStyleBit(plat::fsBold) | plat::fontStyleBit(plat::fsItalic));
    b.t.SetImsiFontSize(14);
    b.t.SetAlignMent(taCenter);
    TQV_TextEditFrm dlg;
    dlg.LoadFromTextEdit(&b.t);
    EXPECT_TRUE(dlg.Chk_RowGap->isChecked());
    EXPECT_DOUBLE_EQ(dlg.Spe_LineGap->Value(), 1.5);
    EXPECT_TRUE(dlg.Spe_LineGap->isEnabled());
    EXPECT_FALSE(dlg.Chk_Transparent->isChecked());
    EXPECT_TRUE(dlg.Chk_Vert->isChecked());
    EXPECT_FALSE(dlg.Chk_WordWrap->isChecked());
    EXPECT_EQ(dlg.Cbo_FontName->currentText(), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(dlg.Cbo_FontSize->currentText(), QStringLiteral("14"));
    EXPECT_TRUE(dlg.Chk_Bold->isChecked());
    EXPECT_TRUE(dlg.Chk_Italic->isChecked());
    EXPECT_FALSE(dlg.Chk_Underline->isChecked());
    EXPECT_EQ(dlg.Pnl_BackColor->BGColorLabel(), plat::clYellow);
    EXPECT_EQ(dlg.Pnl_FontColor->BGColorLabel(), plat::clRed);
    EXPECT_EQ(dlg.Cbo_Align->currentIndex(), 1);
}

TEST(TextEditFrm, EverySettingIsWrittenBackThroughTheControls)
{
    Box b;
    plat::DialogScript script;
    TQV_TextEditFrm dlg;
    dlg.LoadFromTextEdit(&b.t);
    // The line-gap spin follows Chk_RowGap: disabled while the box has no row gap, and enabled
    // together with the mm label once the check is clicked.
    EXPECT_FALSE(dlg.Spe_LineGap->isEnabled()); // no row gap yet
    dlg.Chk_RowGap->click();
    EXPECT_TRUE(dlg.Spe_LineGap->isEnabled());
    EXPECT_TRUE(dlg.lbl_mm->isEnabled());
    dlg.Spe_LineGap->SetValue(2.5);
    dlg.Chk_Transparent->click();
    dlg.Chk_Vert->click();
    dlg.Chk_WordWrap->setChecked(false);
    dlg.Cbo_FontName->setEditText(QStringLiteral("NanumGothic"));
    dlg.Cbo_FontSize->setEditText(QStringLiteral("24"));
    dlg.Chk_Bold->click();
    dlg.Chk_Underline->click();
    dlg.Cbo_Align->setCurrentIndex(2);
    // Each swatch opens the colour dialog and takes its colour on OK.
    script.pushModal([](QDialog &d) {
        auto &cd = static_cast<QColorDialog &>(d);
        EXPECT_EQ(cd.objectName(), QStringLiteral("ColorDialog1"));
        EXPECT_EQ(cd.currentColor(), QColor(Qt::white));
        cd.setCurrentColor(QColor(0, 0, 255));
        static_cast<QDialog &>(cd).done(plat::mrOk);
    });
    clickWidget(dlg.Pnl_BackColor);
    // The font swatch takes red the same way, and the next push is queued for the second click on
    // it.
    script.pushModal([](QDialog &d) {
        static_cast<QColorDialog &>(d).setCurrentColor(QColor(255, 0, 0));
        static_cast<QDialog &>(d).done(plat::mrOk);
    });
    clickWidget(dlg.Pnl_FontColor);
    // A cancelled colour dialog changes nothing.
    script.pushModal([](QDialog &d) {
        static_cast<QColorDialog &>(d).setCurrentColor(QColor(0, 255, 0));
        static_cast<QDialog &>(d).done(plat::mrCancel);
    });
    clickWidget(dlg.Pnl_FontColor);
    // After the cancelled third dialog the font swatch still holds red and the back swatch blue.
    EXPECT_EQ(dlg.Pnl_BackColor->BGColorLabel(), plat::clBlue);
    EXPECT_EQ(dlg.Pnl_FontColor->BGColorLabel(), plat::clRed);

    // Button1 only closes the dialog with mrOk; writing back is a separate ApplyToTextEdit call
    // given the zoom, 50 here.
    dlg.Button1->click();
    EXPECT_EQ(dlg.result(), plat::mrOk);
    dlg.ApplyToTextEdit(&b.t, 50);
    EXPECT_TRUE(b.t.RowGap());
    EXPECT_DOUBLE_EQ(b.t.LineGap(), 2.5);
    EXPECT_FALSE(b.t.Transparent());
    EXPECT_TRUE(b.t.VertFlag());
    EXPECT_FALSE(b.t.WordWrap());
    EXPECT_EQ(b.t.Font().Name(), QStringLiteral("NanumGothic"));
    // ImsiFontSize keeps the 24 typed, while the font gets 24 scaled by 50 %, which is 12.
    EXPECT_DOUBLE_EQ(b.t.ImsiFontSize(), 24.0);
    EXPECT_EQ(b.t.Font().Size(), 12); // 24 points at 50 %
    EXPECT_TRUE(b.t.Font().hasStyle(plat::fsBold));
    EXPECT_FALSE(b.t.Font().hasStyle(plat::fsItalic));
    EXPECT_TRUE(b.t.Font().hasStyle(plat::fsUnderline));
    EXPECT_EQ(b.t.Font().Color(), plat::clRed);
    EXPECT_EQ(b.t.Brush().Color(), plat::clBlue);
    EXPECT_EQ(b.t.AlignMent(), taRightJustify);
}

TEST(TextEditFrm, WhiteBackgroundAlwaysMakesTheBoxTransparent)
{
    // Transparency is written back as the checkbox or a white background: white gives a
    // transparent box either way, aqua only when checked.
    struct Case { plat::TColor back; bool checked; bool transparent; };
    for (const Case c : {Case{plat::clWhite, false, true}, Case{plat::clWhite, true, true},
                         Case{plat::clAqua, false, false}, Case{plat::clAqua, true, true}}) {
        Box b;
        TQV_TextEditFrm dlg;
        dlg.LoadFromTextEdit(&b.t);
        dlg.Chk_Transparent->setChecked(c.checked);
        dlg.Pnl_BackColor->SetBGColorLabel(c.back);
        dlg.ApplyToTextEdit(&b.t);
        EXPECT_EQ(b.t.Transparent(), c.transparent) << c.back << " " << c.checked;
    }
}

TEST(TextEditFrm, UncheckedLineGapKeepsItsValueAndWritesIt)
{
    Box b;
    b.t.SetRowGap(true);
    b.t.SetLineGap(3.0);
    TQV_TextEditFrm dlg;
    dlg.LoadFromTextEdit(&b.t);
    // Unchecking disables the spin and its mm label but keeps 3.0 in the spin; the 4.0 set while
    // disabled is still written back, with RowGap false.
    dlg.Chk_RowGap->click();
    EXPECT_FALSE(dlg.Spe_LineGap->isEnabled());
    EXPECT_FALSE(dlg.lbl_mm->isEnabled());
    EXPECT_DOUBLE_EQ(dlg.Spe_LineGap->Value(), 3.0);
    dlg.Spe_LineGap->SetValue(4.0);
    dlg.ApplyToTextEdit(&b.t);
    EXPECT_FALSE(b.t.RowGap());
    EXPECT_DOUBLE_EQ(b.t.LineGap(), 4.0);
}

TEST(TextEditFrm, ASizeThatIsNoNumberIsRefusedWithAMessage)
{
    // Letters, zero, an empty field and 5000 are each refused: the dialog does not end with mrOk
    // and exactly one message naming the range 1 to 1638 is shown.
    for (const char *typed : {"abc", "0", "", "5000"}) {
        // A fresh script per case makes shown() list only that case's message.
        plat::DialogScript script;
        TQV_TextEditFrm dlg;
        dlg.Cbo_FontSize->setEditText(QString::fromUtf8(typed));
        dlg.Button1->click();
        EXPECT_NE(dlg.result(), plat::mrOk) << typed;
        ASSERT_EQ(script.shown().size(), 1u) << typed;
        EXPECT_EQ(script.shown()[0].text, QStringLiteral("글꼴 크기는 1에서 1638 사이의 숫자로 입력하여 주십시오."));
    }
    // A fractional size is taken.
    TQV_TextEditFrm dlg;
    // FontSizeValue reads the combo's edit text, and a fractional size comes back unrounded.
    dlg.Cbo_FontSize->setEditText(QStringLiteral("10.5"));
    EXPECT_DOUBLE_EQ(dlg.FontSizeValue(), 10.5);
}

TEST(TextEditFrm, EscapeCancels)
{
    TQV_TextEditFrm dlg;
    // The dialog is shown before Escape is sent to it, and the key must leave result at Rejected.
    dlg.show();
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(&dlg, &esc);
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
}

} // namespace
