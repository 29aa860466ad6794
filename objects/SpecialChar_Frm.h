#pragma once
// The table of special characters of the Korean code page in seven pages.
// The user collects characters into Edt_SelectChar; after OK the caller
// reads it.
#include <QDialog>
#include <QStringList>

#include <cstdint>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QTabBar;
class QTableWidget;

class TQV_SpecialCharFrm : public QDialog {
    Q_OBJECT
public:
    explicit TQV_SpecialCharFrm(QWidget *parent = nullptr);

    // A range of two-byte codes: lead bytes outer, trail bytes inner, both
    // inclusive.
    struct CodeRange {
        uint8_t leadFrom, leadTo, trailFrom, trailTo;
    };
    static const std::vector<CodeRange> &PageRanges(int page);
    // The characters of a page in code order; a code the code page leaves
    // unassigned is an empty entry.
    static QStringList PageCharacters(int page);
    // The character of one code, or empty when the code is unassigned.
    static QString CharacterOf(uint8_t lead, uint8_t trail);

    QTabBar *PageControl1;        // "전각문자" ... "기타문자"
    QTableWidget *StringGrid1;    // 15 columns, 14 characters a row
    QLabel *Label1;               // "입력문자 : "
    QLineEdit *Edt_SelectChar;    // the collected characters
    QPushButton *Btn_Select;      // "선택"
    QPushButton *Button1;         // "넣기"
    QPushButton *Button2;         // "취소"

    // The characters of the open page.
    const QStringList &CharList() const { return m_chars; }

    // Fills the grid with the chosen page.
    void PageControl1Change();
    // The edit's selection is deleted, then the current cell's text appended.
    void StringGrid1DblClick();
    void Btn_SelectClick() { StringGrid1DblClick(); }

private:
    QStringList m_chars;
};

// Shows the table modally; the characters collected when confirmed with OK,
// else an empty text.
QString ChooseSpecialCharacters(QWidget *parent);
// Told when the character table is asked for with no text being edited.
inline const QString kCharTableNeedsEdit =
    QStringLiteral("문자를 넣을 글상자를 먼저 편집하십시오. 글상자를 두 번 누르면 편집할 수 있습니다.");
