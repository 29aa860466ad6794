/*
 * Shows the two-byte special characters of the Korean code page as a grid on seven tabs and lets
 * the user gather them into a line edit. PageRanges lists each tab's code ranges, PageCharacters
 * walks them with lead bytes outer and trail bytes inner, and CharacterOf turns each code into one
 * character or an empty entry, so every code keeps its place. PageControl1Change lays that list
 * into the grid. A double click or "선택" appends the current cell to the edit, and
 * ChooseSpecialCharacters runs the dialog and returns the edit's text only after OK.
 */
#include "objects/SpecialChar_Frm.h"

#include "platform/Dialogs.h"
#include "platform/TextCodec.h"
#include "sheet/FormControls.h"
#include "sheet/QV_Commlib.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTableWidget>

namespace {

// The grid has one more column than characters per row, so the last column of each row always
// stays empty.
constexpr int kColumns = 15;
constexpr int kPerRow = 14;

} // namespace

// A page number below 0 or above 6 gets an empty list, so PageCharacters yields nothing and the
// grid shows a single empty row.
const std::vector<TQV_SpecialCharFrm::CodeRange> &TQV_SpecialCharFrm::PageRanges(int page)
{
    static const std::vector<CodeRange> pages[7] = {
        {{0xA3, 0xA3, 0xA1, 0xFE}},
        {{0xA1, 0xA2, 0xA1, 0xE5}},
        {{0xA6, 0xA6, 0xA1, 0xE4}, {0xA8, 0xA9, 0xB1, 0xFE}},
        {{0xAA, 0xAA, 0xA1, 0xF5}, {0xAB, 0xAB, 0xA1, 0xF6}},
        {{0xA7, 0xA7, 0xA1, 0xEF}, {0xA5, 0xA5, 0xA1, 0xAA}, {0xA5, 0xA5, 0xB0, 0xB9}},
        {{0xCA, 0xFD, 0xA1, 0xFE}},
        {{0xA5, 0xA5, 0xC1, 0xD8}, {0xA5, 0xA5, 0xE1, 0xF8}, {0xA8, 0xA8, 0xA1, 0xAF},
         {0xA9, 0xA9, 0xA1, 0xB0}, {0xAC, 0xAC, 0xA1, 0xC1}, {0xAC, 0xAC, 0xD1, 0xF1}},
    };
    static const std::vector<CodeRange> none;
    return page >= 0 && page < 7 ? pages[page] : none;
}

QString TQV_SpecialCharFrm::CharacterOf(uint8_t lead, uint8_t trail)
{
    QByteArray bytes;
    bytes.append(char(lead));
    bytes.append(char(trail));
    const QString s = plat::fromCp949(bytes);
    // One printable character, or nothing: never a replacement mark, a
    // private-use code or two half characters.
    if (s.isEmpty() || s.contains(QChar(0xFFFD)))
        return QString();
    // Only the first code point is checked; units is the number of UTF-16 units it needs, so a
    // surrogate pair of length 2 still passes, while a decode that produced a second character
    // fails the size test.
    const uint code = s.toUcs4().value(0);
    const int units = QChar::requiresSurrogates(code) ? 2 : 1;
    if (s.size() != units || !QChar::isPrint(code) || QChar::category(code) == QChar::Other_PrivateUse)
        return QString();
    return s;
}

// Unassigned codes still add an empty string, so entry n always stands for the n-th code of the
// ranges and the grid follows code order.
QStringList TQV_SpecialCharFrm::PageCharacters(int page)
{
    QStringList list;
    for (const CodeRange &r : PageRanges(page))
        for (int lead = r.leadFrom; lead <= r.leadTo; ++lead)
            for (int trail = r.trailFrom; trail <= r.trailTo; ++trail)
                list << CharacterOf(uint8_t(lead), uint8_t(trail));
    return list;
}

TQV_SpecialCharFrm::TQV_SpecialCharFrm(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("QV_SpecialCharFrm"));
    setWindowTitle(QStringLiteral("특수 문자표"));
    setFixedSize(488, 383);
    QFont f = font();
    f.setFamily(QStringLiteral("돋움"));
    setFont(f);

    PageControl1 = new QTabBar(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setGeometry(8, 8, 472, 24);
    for (const char *tab : {"전각문자", "도형문자", "선/원문자", "일본어", "단위문자", "한자", "기타문자"})
        PageControl1->addTab(QString::fromUtf8(tab));
    PageControl1->setCurrentIndex(0);

    StringGrid1 = new QTableWidget(this);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->setGeometry(8, 32, 472, 300);
    StringGrid1->horizontalHeader()->hide();
    StringGrid1->verticalHeader()->hide();
    StringGrid1->horizontalHeader()->setDefaultSectionSize(30);
    StringGrid1->verticalHeader()->setDefaultSectionSize(30);
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    QFont gridFont(QStringLiteral("돋움"));
    gridFont.setPixelSize(16);
    gridFont.setBold(true);
    StringGrid1->setFont(gridFont);
    StringGrid1->setColumnCount(kColumns);

    Label1 = MakeFormControl<QLabel>(this, QStringLiteral("Label1"), QStringLiteral("입력문자 : "), QRect(8, 346, 70, 18));
    Edt_SelectChar = MakeFormControl<QLineEdit>(this, QStringLiteral("Edt_SelectChar"), QString(), QRect(80, 343, 180, 24));
    Btn_Select = MakeFormControl<QPushButton>(this, QStringLiteral("Btn_Select"), QStringLiteral("선택"), QRect(266, 342, 66, 26));
    Button1 = MakeFormControl<QPushButton>(this, QStringLiteral("Button1"), QStringLiteral("넣기"), QRect(340, 342, 66, 26));
    Button2 = MakeFormControl<QPushButton>(this, QStringLiteral("Button2"), QStringLiteral("취소"), QRect(414, 342, 66, 26));

    ApplyFormFont(this, ProgramFolder + QStringLiteral("formlang.dat"));
    // Set again after ApplyFormFont so the grid keeps its 16-pixel bold face whatever that call
    // gave it.
    StringGrid1->setFont(gridFont);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    connect(PageControl1, &QTabBar::currentChanged, this, [this](int) { PageControl1Change(); });
    connect(StringGrid1, &QTableWidget::cellDoubleClicked, this, [this](int, int) { StringGrid1DblClick(); });
    connect(Btn_Select, &QPushButton::clicked, this, [this] { Btn_SelectClick(); });
    connect(Button1, &QPushButton::clicked, this, [this] { done(plat::mrOk); });
    connect(Button2, &QPushButton::clicked, this, [this] { done(plat::mrCancel); });
    // Fills the first page explicitly: the tab bar was already at index 0 before the connection
    // existed, so no change signal would do it.
    PageControl1Change();
}

void TQV_SpecialCharFrm::PageControl1Change()
{
    m_chars.clear();
    StringGrid1->clearContents();
    m_chars = PageCharacters(PageControl1->currentIndex());
    // Integer division plus one always leaves at least one row: 94 entries give 94 / 14 + 1 = 7
    // rows, the last holding 10 characters; 28 entries give 3 rows, the last empty; an empty page
    // gives one empty row.
    const int rows = int(m_chars.size()) / kPerRow + 1;
    StringGrid1->setRowCount(rows);
    // Every cell, including the unused fifteenth column, gets an item, so currentItem is not null
    // for any cell; cell (row, col) shows entry row * 14 + col, e.g. (2, 3) shows entry 31.
    for (int i = 0; i < rows * kColumns; ++i) {
        const int row = i / kColumns, col = i % kColumns;
        const int index = row * kPerRow + col;
        const QString text = col < kPerRow && index < m_chars.size() ? m_chars[index] : QString();
        auto *item = new QTableWidgetItem(text);
        item->setTextAlignment(Qt::AlignCenter);
        StringGrid1->setItem(row, col, item);
    }
    StringGrid1->setCurrentCell(0, 0);
}

void TQV_SpecialCharFrm::StringGrid1DblClick()
{
    // Selected text is replaced, but the new character goes to the end of the edit, not to the
    // cursor; an empty cell appends nothing.
    if (Edt_SelectChar->hasSelectedText())
        Edt_SelectChar->del();
    const QTableWidgetItem *item = StringGrid1->currentItem();
    const QString text = item ? item->text() : QString();
    Edt_SelectChar->setText(Edt_SelectChar->text() + text);
}

QString ChooseSpecialCharacters(QWidget *parent)
{
    TQV_SpecialCharFrm dlg(parent);
    // Cancel or closing the window returns an empty string, just as confirming with nothing
    // collected does.
    if (plat::runModal(dlg) != plat::mrOk)
        return {};
    return dlg.Edt_SelectChar->text();
}
