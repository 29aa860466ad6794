// The special character table: the code ranges of each page, empty cells
// for codes the code page leaves unassigned, the grid layout, and collecting
// characters into the edit.
#include "objects/SpecialChar_Frm.h"

#include "platform/Dialogs.h"
#include "platform/TextCodec.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTableWidget>

namespace {

TEST(SpecialCharFrm, BuiltInTexts)
{
    // Texts, size, the seven tab captions and the grid's look are checked with no label file
    // loaded: 15 columns of 30 by 30 cells in a bold 16-pixel font, with the first page selected.
    TQV_SpecialCharFrm dlg;
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("특수 문자표"));
    EXPECT_EQ(dlg.size(), QSize(488, 383));
    QStringList tabs;
    for (int i = 0; i < dlg.PageControl1->count(); ++i)
        tabs << dlg.PageControl1->tabText(i);
    EXPECT_EQ(tabs, QStringList({QStringLiteral("전각문자"), QStringLiteral("도형문자"), QStringLiteral("선/원문자"),
                                 QStringLiteral("일본어"), QStringLiteral("단위문자"), QStringLiteral("한자"),
                                 QStringLiteral("기타문자")}));
    EXPECT_EQ(dlg.PageControl1->currentIndex(), 0);
    EXPECT_EQ(dlg.Label1->text(), QStringLiteral("입력문자 : "));
    EXPECT_EQ(dlg.Btn_Select->text(), QStringLiteral("선택"));
    EXPECT_EQ(dlg.Button1->text(), QStringLiteral("넣기"));
    EXPECT_EQ(dlg.Button2->text(), QStringLiteral("취소"));
    EXPECT_EQ(dlg.StringGrid1->columnCount(), 15);
    EXPECT_EQ(dlg.StringGrid1->columnWidth(0), 30);
    EXPECT_EQ(dlg.StringGrid1->rowHeight(0), 30);
    EXPECT_TRUE(dlg.StringGrid1->font().bold());
    EXPECT_EQ(dlg.StringGrid1->font().pixelSize(), 16);
}

TEST(SpecialCharFrm, PagesListTheirCodeRanges)
{
    // count, first and last entry of each page
    struct Case { int page; int count; const char *first; const char *last; };
    // Each page is one or more blocks of two-byte codes, and count sums lead rows times trail
    // columns over the blocks; page 5, for example, has 52 lead bytes of 94 trail bytes, 4888
    // cells. A null last skips that check.
    const Case cases[] = {
        {0, 94, "！", "￣"},
        {1, 2 * 69, "　", nullptr},
        {2, 68 + 2 * 78, "─", nullptr},
        {3, 85 + 86, "ぁ", "ヶ"},
        {4, 79 + 10 + 10, "㎕", "Ⅹ"},
        {5, 52 * 94, "伽", nullptr},
        {6, 24 + 24 + 15 + 16 + 33 + 33, "Α", nullptr},
    };
    for (const Case &c : cases) {
        const QStringList list = TQV_SpecialCharFrm::PageCharacters(c.page);
        EXPECT_EQ(list.size(), c.count) << c.page;
        EXPECT_EQ(list.first(), QString::fromUtf8(c.first)) << c.page;
        if (c.last) {
            EXPECT_EQ(list.last(), QString::fromUtf8(c.last)) << c.page;
        }
    }
}

TEST(SpecialCharFrm, EveryCellIsOneCharacterOfItsCodeOrEmpty)
{
    // The ranges are walked in the same lead-then-trail order PageCharacters uses, so index i
    // pairs each cell with its own code; value(i) gives an empty string past the end, which counts
    // as an empty cell rather than failing.
    int empty = 0, total = 0;
    for (int page = 0; page < 7; ++page) {
        const QStringList list = TQV_SpecialCharFrm::PageCharacters(page);
        int i = 0;
        for (const TQV_SpecialCharFrm::CodeRange &r : TQV_SpecialCharFrm::PageRanges(page))
            for (int lead = r.leadFrom; lead <= r.leadTo; ++lead)
                for (int trail = r.trailFrom; trail <= r.trailTo; ++trail, ++i) {
                    const QString s = list.value(i);
                    ++total;
                    if (s.isEmpty()) {
                        ++empty;
                        continue;
                    }
                    // A filled cell must be exactly one code point with no replacement character,
                    // and encoding it back to code page 949 must give the same lead and trail
                    // bytes.
                    EXPECT_FALSE(s.contains(QChar(0xFFFD)));
                    EXPECT_EQ(s.toUcs4().size(), 1);
                    // The cell's character is the code it stands for.
                    bool ok = false;
                    EXPECT_EQ(plat::toCp949(s, &ok), QByteArray(1, char(lead)) + QByteArray(1, char(trail)))
                        << page << " " << lead << " " << trail;
                    EXPECT_TRUE(ok);
                }
    }
    // A few codes inside the ranges are unassigned (A5 AB..AF lie outside,
    // AA F4, AA F5 inside).
    EXPECT_GT(empty, 0);
    // Empty cells must exist but stay under a tenth of all cells walked.
    EXPECT_LT(empty, total / 10);
}

TEST(SpecialCharFrm, UnassignedCodesAreEmpty)
{
    // Codes inside the page ranges that code page 949 leaves unassigned.
    EXPECT_EQ(TQV_SpecialCharFrm::CharacterOf(0xA2, 0xE5), QStringLiteral("℡"));
    // CharacterOf maps a lead and trail byte pair to its character, or to an empty string where
    // the pair has none, as for A5 AB, AA F4 and A6 E5 here.
    EXPECT_TRUE(TQV_SpecialCharFrm::CharacterOf(0xA5, 0xAB).isEmpty());
    EXPECT_TRUE(TQV_SpecialCharFrm::CharacterOf(0xAA, 0xF4).isEmpty());
    EXPECT_TRUE(TQV_SpecialCharFrm::CharacterOf(0xA6, 0xE5).isEmpty());
    EXPECT_EQ(TQV_SpecialCharFrm::CharacterOf(0xA1, 0xC9), QStringLiteral("℃"));
}

TEST(SpecialCharFrm, GridHoldsFourteenCharactersARow)
{
    TQV_SpecialCharFrm dlg;
    // Page 5 holds 4888 characters; at 14 a row that is 349 full rows plus one row of 2, so the
    // grid has 350 rows.
    dlg.PageControl1->setCurrentIndex(5);
    EXPECT_EQ(dlg.CharList().size(), 4888);
    EXPECT_EQ(dlg.StringGrid1->rowCount(), 350);
    EXPECT_EQ(dlg.StringGrid1->item(0, 0)->text(), dlg.CharList()[0]);
    EXPECT_EQ(dlg.StringGrid1->item(0, 13)->text(), dlg.CharList()[13]);
    // Column 14 is left empty even though the grid has 15 columns, so row 1 starts at character
    // 14.
    EXPECT_TRUE(dlg.StringGrid1->item(0, 14)->text().isEmpty());
    EXPECT_EQ(dlg.StringGrid1->item(1, 0)->text(), dlg.CharList()[14]);
    // 4888 = 349 x 14 + 2: the remainder in the last row.
    EXPECT_EQ(dlg.StringGrid1->item(349, 1)->text(), dlg.CharList()[4887]);
    EXPECT_TRUE(dlg.StringGrid1->item(349, 2)->text().isEmpty());
    // A smaller page clears what the larger one left.
    dlg.PageControl1->setCurrentIndex(0);
    EXPECT_EQ(dlg.StringGrid1->rowCount(), 94 / 14 + 1);
    EXPECT_EQ(dlg.StringGrid1->item(0, 0)->text(), QStringLiteral("！"));
    EXPECT_TRUE(dlg.StringGrid1->item(6, 10)->text().isEmpty());
}

TEST(SpecialCharFrm, ChoosingReplacesTheSelectionAndAppends)
{
    TQV_SpecialCharFrm dlg;
    // Btn_Select and a double click on a cell both append the current cell's character to
    // Edt_SelectChar.
    dlg.StringGrid1->setCurrentCell(0, 2);
    dlg.Btn_Select->click();
    dlg.StringGrid1->setCurrentCell(0, 3);
    emit dlg.StringGrid1->cellDoubleClicked(0, 3);
    EXPECT_EQ(dlg.Edt_SelectChar->text(), dlg.CharList()[2] + dlg.CharList()[3]);
    // The selection goes; an empty cell adds nothing.
    dlg.Edt_SelectChar->setSelection(0, 1);
    dlg.StringGrid1->setCurrentCell(0, 14);
    dlg.Btn_Select->click();
    EXPECT_EQ(dlg.Edt_SelectChar->text(), dlg.CharList()[3]);
}

TEST(SpecialCharFrm, InsertAndCancelResults)
{
    plat::DialogScript script;
    TQV_SpecialCharFrm dlg;
    // Button1 ends the run with mrOk and Button2 with mrCancel; each push answers the next modal
    // run, so each result is checked on a fresh dialog.
    script.pushModal([](QDialog &d) { static_cast<TQV_SpecialCharFrm &>(d).Button1->click(); });
    EXPECT_EQ(plat::runModal(dlg), plat::mrOk);
    TQV_SpecialCharFrm dlg2;
    script.pushModal([](QDialog &d) { static_cast<TQV_SpecialCharFrm &>(d).Button2->click(); });
    EXPECT_EQ(plat::runModal(dlg2), plat::mrCancel);
}

} // namespace
