/*
 * Print dialog with two tabs: one for choosing the printer and the range of labels, one for
 * printer offsets, orientation and a test picture. The constructor builds every widget and
 * connects it, then FormCreate loads the stored offsets and fills the printer list. The caller is
 * expected to run LayoutSheetPreview and then SetPrintCounts: the counts and the test picture read
 * the sheet geometry that the layout copies into m_sheet. The start-position miniature and the row
 * and column spin edits keep each other in step through SelectStartCell. The test print draws the
 * master panel once and each cell's objects over a copy of it, moving the merge lists and serial
 * numbers forward as real printing does.
 */
#include "designer/PrintFrm.h"

#include "platform/Canvas.h"
#include "platform/Color.h"
#include "platform/ControlContainer.h"
#include "platform/Dialogs.h"
#include "platform/Metafile.h"
#include "platform/Numbers.h"
#include "platform/PrinterList.h"
#include "sheet/FormControls.h"
#include "sheet/LabelSize.h"
#include "sheet/MergeCursor.h"
#include "sheet/QV_Commlib.h"
#include "sheet/QV_Common.h"
#include "sheet/QV_DBGrid.h"
#include "sheet/QV_SelectPrintPage.h"
#include "sheet/SheetObject.h"
#include "sheet/WorkLabel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabWidget>

#include <algorithm>
#include <cstdlib>

namespace {

// Pixels per inch of the design and of the test picture.
constexpr int kScreenPpi = 96;

// Ceiling division. For 25 labels at 8 per sheet, (25 + 7) / 8 gives 4 pages. A count below 1 is
// raised to 1, so a sheet with no cells never divides by zero.
int64_t pagesFor(int64_t labels, int64_t perSheet)
{
    perSheet = std::max<int64_t>(perSheet, 1);
    return (labels + perSheet - 1) / perSheet;
}

// Labels a serial number numbers from its first number to its end. A step of
// 0, or one leading away from the end, numbers one label, as printing does.
int64_t serialSpan(const ISheetSerialNumber &s)
{
    const int64_t distance = s.EndNum() - s.ImsiSerialNum();
    const int64_t step = s.IncNum();
    if (step == 0 || (distance > 0 && step < 0) || (distance < 0 && step > 0))
        return 1;
    // Only whole steps that reach the end are counted. Start 5, end 20, step 5 gives 15 / 5 + 1 =
    // 4 labels (5, 10, 15, 20). With step 4 it gives 3 + 1 = 4 labels (5, 9, 13, 17).
    return std::llabs(distance) / std::llabs(step) + 1;
}

QPushButton *makeButton(QWidget *parent, const QString &name, const QString &text, const QRect &geometry)
{
    auto *button = MakeFormControl<QPushButton>(parent, name, text, geometry);
    // Enter in an edit must not print.
    button->setAutoDefault(false);
    return button;
}

TPrintSpinEdit *makeSpin(QWidget *parent, const QString &name, int min, int max, int maxLength,
                         const QRect &geometry)
{
    auto *spin = new TPrintSpinEdit(parent);
    spin->setObjectName(name);
    spin->SetMinValue(min);
    spin->SetMaxValue(max);
    // A length of 0 leaves the edit's length limit as it was.
    if (maxLength > 0)
        spin->setMaxLength(maxLength);
    // The start value 1 goes through the limits set just above.
    spin->setValue(1);
    spin->setGeometry(geometry);
    return spin;
}

QWidget *makeFill(QWidget *parent, const QString &name, const QColor &color)
{
    auto *w = new QWidget(parent);
    w->setObjectName(name);
    // Without auto fill, the palette's Window colour would not be painted behind the widget.
    w->setAutoFillBackground(true);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, color);
    w->setPalette(pal);
    return w;
}

void setBlue(QWidget *w)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::WindowText, Qt::blue);
    w->setPalette(pal);
}

// A sheet of labels standing upright or lying: decoration of the
// orientation group.
class OrientationPicture : public QWidget {
public:
    OrientationPicture(QWidget *parent, bool landscape) : QWidget(parent), m_landscape(landscape) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        // A sheet 52 by 72 standing, or 72 by 52 lying, is centred in the widget. A gray copy
        // offset by 3 pixels gives the shadow.
        const QSize page = m_landscape ? QSize(72, 52) : QSize(52, 72);
        const QRect sheet(QPoint((width() - page.width()) / 2, (height() - page.height()) / 2), page);
        p.fillRect(sheet.translated(3, 3), Qt::gray);
        p.fillRect(sheet, Qt::white);
        p.setPen(Qt::black);
        p.drawRect(sheet.adjusted(0, 0, -1, -1));
        const int columns = 2, rows = 4;
        // A 2 by 4 grid of cells inside a 5 pixel margin. Upright that gives cells (52 - 12) / 2 =
        // 20 wide and (72 - 12) / 4 = 15 high, drawn slightly smaller to leave gaps.
        const int cw = (page.width() - 12) / columns, ch = (page.height() - 12) / rows;
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c)
                p.drawRoundedRect(QRect(sheet.left() + 5 + c * (cw + 2), sheet.top() + 5 + r * (ch + 1), cw - 1, ch - 2),
                                  2, 2);
    }

private:
    bool m_landscape;
};

} // namespace

// TPrintSpinEdit ---------------------------------------------------------------

TPrintSpinEdit::TPrintSpinEdit(QWidget *parent)
    : TFSpinEdit(parent)
{
    setProperty("vlClassName", QStringLiteral("TSpinEdit"));
    SetIncrement(1);
}

int TPrintSpinEdit::checkValue(int64_t v) const
{
    // Equal limits mean no limit, and the value is then only brought into int range. With limits 1
    // and 99, 150 becomes 99 and 0 becomes 1.
    if (MaxValue() != MinValue()) {
        if (v < MinValue())
            v = MinValue();
        else if (v > MaxValue())
            v = MaxValue();
    }
    return plat::ClampToInt(v);
}

int TPrintSpinEdit::value() const
{
    bool ok = false;
    // Text that is not a whole number, such as an empty field, reads as the minimum. A value that
    // does parse is returned without clamping.
    const int v = text().trimmed().toInt(&ok);
    return ok ? v : MinValue();
}

void TPrintSpinEdit::setValue(int v)
{
    const QString t = QString::number(checkValue(v));
    // The text is written only when it differs, so textChanged, and the range handlers connected
    // to it, fire only on a real change.
    if (t != text())
        setText(t);
}

bool TPrintSpinEdit::IsValidChar(QChar key) const
{
    // Only whole numbers may be typed.
    if (key == DecimalSeparator())
        return false;
    return TFSpinEdit::IsValidChar(key);
}

void TPrintSpinEdit::UpClick()
{
    // The read-only case goes to the base class. Otherwise the sum is formed in 64 bits, so a
    // value near the int limit plus the increment is clamped instead of wrapping.
    if (isReadOnly())
        TFSpinEdit::UpClick(); // beeps
    else
        setValue(checkValue(int64_t(value()) + int64_t(Increment())));
}

void TPrintSpinEdit::DownClick()
{
    if (isReadOnly())
        TFSpinEdit::DownClick();
    else
        setValue(checkValue(int64_t(value()) - int64_t(Increment())));
}

void TPrintSpinEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    const int v = value();
    // A typed value is rewritten on leaving only when it lies outside the limits. An in-range
    // entry such as "007" keeps its text even though it reads as 7.
    if (checkValue(v) != v)
        setValue(v);
}

// TPrintCellShape --------------------------------------------------------------

TPrintCellShape::TPrintCellShape(QWidget *parent, int tag, uint8_t shape)
    : QWidget(parent), Tag(tag), Shape(shape)
{
    // The object name follows the tag: tag 3 gives QV_Shape3.
    setObjectName(QStringLiteral("QV_Shape%1").arg(tag));
}

void TPrintCellShape::SetBrushColor(const QColor &color)
{
    if (m_brush == color)
        return;
    m_brush = color;
    update();
}

void TPrintCellShape::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    plat::Canvas canvas(painter);
    canvas.Pen().SetColor(plat::clBlack);
    canvas.Brush().SetColor(plat::fromQColor(m_brush));
    // Drawn as the class library's shape control draws its kinds.
    int x = 0, y = 0, w = width(), h = height();
    const int s = std::min(w, h);
    // Square kinds and the circle are drawn in the largest square centred in the widget. For a 40
    // by 20 widget that is a 20 by 20 square at x 10. The other kinds fill the whole widget.
    if (Shape == stSquare || Shape == stRoundSquare || Shape == stCircle) {
        x += (w - s) / 2;
        y += (h - s) / 2;
        w = h = s;
    }
    switch (Shape) {
    case stRectangle:
    case stSquare:
        canvas.Rectangle(x, y, x + w, y + h);
        break;
    case stRoundRect:
    case stRoundSquare:
        // Corner radius is a quarter of the shorter side.
        canvas.RoundRect(x, y, x + w, y + h, s / 4, s / 4);
        break;
    default:
        canvas.Ellipse(x, y, x + w, y + h);
        break;
    }
}

void TPrintCellShape::mousePressEvent(QMouseEvent *event)
{
    // The press is accepted, so it does not reach the parent panel.
    event->accept();
    if (OnMouseDown)
        OnMouseDown(this);
}

void TPrintCellShape::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    if (OnMouseEnter)
        OnMouseEnter(this);
}

void TPrintCellShape::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    if (OnMouseLeave)
        OnMouseLeave(this);
}

// TPrintTestImage --------------------------------------------------------------

TPrintTestImage::TPrintTestImage(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("Img_PrintTest"));
}

void TPrintTestImage::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The white fill shows wherever the picture is missing or smaller than the widget.
    painter.fillRect(rect(), Qt::white);
    if (!m_picture.isNull())
        painter.drawImage(0, 0, m_picture);
}

// TPrintFrm --------------------------------------------------------------------

TPrintFrm::TPrintFrm(QWidget *owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("PrintFrm"));
    setWindowTitle(QStringLiteral("인쇄"));
    // Fixed size: every child below is placed at absolute coordinates.
    setFixedSize(464, 587);
    // Label.dat is read on each test print for its dbnull option.
    LabelDatPath = ProgramFolder + QStringLiteral("Label.dat");

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setGeometry(4, 4, 456, 579);
    TabSheet1 = new QWidget;
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    TabSheet2 = new QWidget;
    TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
    PageControl1->addTab(TabSheet1, QStringLiteral("프린터/인쇄범위"));
    PageControl1->addTab(TabSheet2, QStringLiteral("여백/미리보기"));

    buildPrinterPage();
    buildMarginPage();

    imsiMemo = new QPlainTextEdit(this);
    imsiMemo->setObjectName(QStringLiteral("imsiMemo"));
    // The memo is hidden and moved far off to the left. It is only a scratch area where the test
    // print sets one label's text at its size to wrap it.
    imsiMemo->setGeometry(-10000, 0, 100, 40);
    imsiMemo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    imsiMemo->setVisible(false);

    connect(PrinterComboBox, &QComboBox::activated, this, [this](int) { PrinterComboBoxChange(); });
    connect(Button4, &QPushButton::clicked, this, [this] { Button4Click(); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
    connect(Rdo_All, &QRadioButton::clicked, this, [this] { Rdo_AllClick(); });
    connect(Rdo_Start, &QRadioButton::clicked, this, [this] { Rdo_StartClick(); });
    connect(Rdo_Part, &QRadioButton::clicked, this, [this] { Rdo_PartClick(); });
    connect(Rdo_Page, &QRadioButton::clicked, this, [this] { Rdo_PageClick(); });
    connect(Rdo_PrintPaperSheet, &QRadioButton::clicked, this, [this] { Rdo_PrintPaperSheetClick(); });
    // Rows and columns share one handler, which is told which edit changed.
    connect(Spe_Page, &QLineEdit::textChanged, this, [this] { Spe_PageChange(Spe_Page); });
    connect(Spe_Rows, &QLineEdit::textChanged, this, [this] { Spe_RowsChange(Spe_Rows); });
    connect(Spe_Columns, &QLineEdit::textChanged, this, [this] { Spe_RowsChange(Spe_Columns); });
    connect(Spe_Sheet, &QLineEdit::textChanged, this, [this] { Spe_SheetChange(); });
    connect(Spe_pFrom, &QLineEdit::textChanged, this, [this] { Spe_pFromChange(); });
    connect(Btn_PrintTest, &QPushButton::clicked, this, [this] { Btn_PrintTestClick(); });

    // Centred on the main window.
    if (owner) {
        // Centred on the owner's frame, or on the primary screen's free area when there is no
        // owner.
        move(owner->frameGeometry().center() - rect().center());
    } else if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        move(screen->availableGeometry().center() - rect().center());
    }

    // FormCreate fills widgets, so it must run after every page is built.
    FormCreate();
}

TPrintFrm::~TPrintFrm() = default;

void TPrintFrm::buildPrinterPage()
{
    QWidget *page = TabSheet1;

    GroupBox1 = MakeFormControl<QGroupBox>(page, QStringLiteral("GroupBox1"), QStringLiteral("프린터"), QRect(8, 6, 434, 136));
    PrinterComboBox = new QComboBox(GroupBox1);
    PrinterComboBox->setObjectName(QStringLiteral("PrinterComboBox"));
    PrinterComboBox->setGeometry(12, 22, 300, 22);
    Button4 = makeButton(GroupBox1, QStringLiteral("Button4"), QStringLiteral("속성"), QRect(322, 20, 100, 26));
    Label1 = MakeFormControl<QLabel>(GroupBox1, QStringLiteral("Label1"), QStringLiteral("상태 : "), QRect(12, 52, 56, 18));
    lbl_state = MakeFormControl<QLabel>(GroupBox1, QStringLiteral("lbl_state"), QString(), QRect(70, 52, 352, 18));
    Label2 = MakeFormControl<QLabel>(GroupBox1, QStringLiteral("Label2"), QStringLiteral("종류 : "), QRect(12, 72, 56, 18));
    lbl_PrinterName = MakeFormControl<QLabel>(GroupBox1, QStringLiteral("lbl_PrinterName"), QString(), QRect(70, 72, 352, 18));
    Label3 = MakeFormControl<QLabel>(GroupBox1, QStringLiteral("Label3"), QStringLiteral("위치 : "), QRect(12, 92, 56, 18));
    lbl_port = MakeFormControl<QLabel>(GroupBox1, QStringLiteral("lbl_port"), QString(), QRect(70, 92, 352, 18));
    Label4 = MakeFormControl<QLabel>(GroupBox1, QStringLiteral("Label4"), QStringLiteral("설명 : "), QRect(12, 112, 56, 18));
    lbl_desc = MakeFormControl<QLabel>(GroupBox1, QStringLiteral("lbl_desc"), QString(), QRect(70, 112, 352, 18));

    Label9 = MakeFormControl<QLabel>(page, QStringLiteral("Label9"),
                       QStringLiteral("  **  좋은 퀄리티로 출력 하기 위해 용지종류를 라벨용지로 변경하여 출력 하여 "
                                      "주시기 바랍니다."),
                       QRect(8, 146, 434, 32));
    Label9->setWordWrap(true);
    setBlue(Label9);
    Chk_DBPos = MakeFormControl<QCheckBox>(page, QStringLiteral("Chk_DBPos"), QStringLiteral("작업한 첫번째 라벨부터 출력시작"),
                          QRect(8, 180, 434, 20));
    // Enabled later only in data mode, by EnableStartControls.
    Chk_DBPos->setEnabled(false);

    GroupBox2 = MakeFormControl<QGroupBox>(page, QStringLiteral("GroupBox2"), QStringLiteral("인쇄범위"), QRect(8, 204, 200, 152));
    Rdo_All = MakeFormControl<QRadioButton>(GroupBox2, QStringLiteral("Rdo_All"), QStringLiteral("전체"), QRect(12, 22, 120, 20));
    // The whole range is the default; FormCreate turns the start controls off to match it.
    Rdo_All->setChecked(true);
    Rdo_Start = MakeFormControl<QRadioButton>(GroupBox2, QStringLiteral("Rdo_Start"), QStringLiteral("시작위치"), QRect(12, 46, 120, 20));
    Rdo_Part = MakeFormControl<QRadioButton>(GroupBox2, QStringLiteral("Rdo_Part"), QStringLiteral("일부분"), QRect(12, 70, 70, 20));
    Spe_Sheet = makeSpin(GroupBox2, QStringLiteral("Spe_Sheet"), 1, 999999, 0, QRect(86, 68, 74, 22));
    lbl_Sheet = MakeFormControl<QLabel>(GroupBox2, QStringLiteral("lbl_Sheet"), QStringLiteral("개"), QRect(164, 71, 24, 18));
    Rdo_Page = MakeFormControl<QRadioButton>(GroupBox2, QStringLiteral("Rdo_Page"), QStringLiteral("페이지"), QRect(12, 94, 120, 20));
    Spe_pFrom = makeSpin(GroupBox2, QStringLiteral("Spe_pFrom"), 1, 999999, 6, QRect(24, 118, 56, 22));
    lbl_pFrom = MakeFormControl<QLabel>(GroupBox2, QStringLiteral("lbl_pFrom"), QStringLiteral("부터"), QRect(84, 121, 28, 18));
    Spe_pTo = makeSpin(GroupBox2, QStringLiteral("Spe_pTo"), 1, 999999, 6, QRect(114, 118, 56, 22));
    lbl_pTo = MakeFormControl<QLabel>(GroupBox2, QStringLiteral("lbl_pTo"), QStringLiteral("까지"), QRect(172, 121, 26, 18));

    GroupBox4 = MakeFormControl<QGroupBox>(page, QStringLiteral("GroupBox4"), QStringLiteral("인쇄매수"), QRect(8, 360, 200, 54));
    Rdo_PrintPaperSheet = MakeFormControl<QRadioButton>(GroupBox4, QStringLiteral("Rdo_PrintPaperSheet"), QStringLiteral("용지"),
                                    QRect(12, 24, 60, 20));
    Rdo_PrintPaperSheet->setChecked(true);
    Spe_PaperSheet = makeSpin(GroupBox4, QStringLiteral("Spe_PaperSheet"), 1, 99, 0, QRect(76, 22, 60, 22));
    lbl_PaperSheet = MakeFormControl<QLabel>(GroupBox4, QStringLiteral("lbl_PaperSheet"), QStringLiteral("매"),
                               QRect(140, 25, 24, 18));
    // The sheet count stays off until the dialog is shown.
    Spe_PaperSheet->setEnabled(false);
    lbl_PaperSheet->setEnabled(false);

    GroupBox5 = MakeFormControl<QGroupBox>(page, QStringLiteral("GroupBox5"), QStringLiteral("설정"), QRect(8, 418, 200, 54));
    Chk_Cutline = MakeFormControl<QCheckBox>(GroupBox5, QStringLiteral("Chk_Cutline"), QStringLiteral("칼선 인쇄"),
                            QRect(12, 24, 170, 20));

    GroupBox3 = MakeFormControl<QGroupBox>(page, QStringLiteral("GroupBox3"), QStringLiteral("시작위치"), QRect(214, 204, 228, 268));
    lbl_Page = MakeFormControl<QLabel>(GroupBox3, QStringLiteral("lbl_Page"), QStringLiteral("페이지 : "), QRect(12, 23, 56, 18));
    Spe_Page = makeSpin(GroupBox3, QStringLiteral("Spe_Page"), 1, 999999, 6, QRect(70, 20, 80, 22));
    lbl_Rows = MakeFormControl<QLabel>(GroupBox3, QStringLiteral("lbl_Rows"), QStringLiteral("줄 : "), QRect(12, 49, 30, 18));
    Spe_Rows = makeSpin(GroupBox3, QStringLiteral("Spe_Rows"), 1, 99, 2, QRect(44, 46, 52, 22));
    lbl_Columns = MakeFormControl<QLabel>(GroupBox3, QStringLiteral("lbl_Columns"), QStringLiteral("칸 : "), QRect(110, 49, 30, 18));
    Spe_Columns = makeSpin(GroupBox3, QStringLiteral("Spe_Columns"), 1, 99, 2, QRect(142, 46, 52, 22));
    Pnl_PrvForm = new QFrame(GroupBox3);
    Pnl_PrvForm->setObjectName(QStringLiteral("Pnl_PrvForm"));
    Pnl_PrvForm->setFrameShape(QFrame::NoFrame);
    // Panel of the start-position miniature. The shadow and the sheet inside it are placed by
    // LayoutSheetPreview.
    Pnl_PrvForm->setGeometry(30, 72, 169, 193);
    Shp_Shadow = makeFill(Pnl_PrvForm, QStringLiteral("Shp_Shadow"), Qt::gray);
    Pnl_LabelFrm = makeFill(Pnl_PrvForm, QStringLiteral("Pnl_LabelFrm"), Qt::white);

    Chk_AllPrint = MakeFormControl<QCheckBox>(page, QStringLiteral("Chk_AllPrint"),
                             QStringLiteral("현재 작업중인 라벨을 설정한 영역에 모두 인쇄"), QRect(8, 478, 434, 20));
    setBlue(Chk_AllPrint);

    Button1 = makeButton(page, QStringLiteral("Button1"), QStringLiteral("인쇄"), QRect(270, 506, 80, 28));
    Button3 = makeButton(page, QStringLiteral("Button3"), QStringLiteral("취소"), QRect(358, 506, 80, 28));
}

void TPrintFrm::buildMarginPage()
{
    QWidget *page = TabSheet2;

    OffSet = MakeFormControl<QGroupBox>(page, QStringLiteral("OffSet"), QStringLiteral("Printer Offset"), QRect(8, 6, 434, 84));
    MarginX = MakeFormControl<QLabel>(OffSet, QStringLiteral("MarginX"), QStringLiteral("왼쪽 여백 :"), QRect(12, 24, 84, 18));
    // Offsets are entered in millimetres; the test print turns them into inches.
    LeftMargin = MakePrinterOffsetField(OffSet, QStringLiteral("LeftMargin"), QRect(100, 20, 80, 25));
    MakeFormControl<QLabel>(OffSet, QStringLiteral("MarginXUnit"), QStringLiteral("mm"), QRect(186, 24, 30, 18));
    MarginY = MakeFormControl<QLabel>(OffSet, QStringLiteral("MarginY"), QStringLiteral("위쪽 여백 : "), QRect(12, 54, 84, 18));
    TopMargin = MakePrinterOffsetField(OffSet, QStringLiteral("TopMargin"), QRect(100, 50, 80, 25));
    MakeFormControl<QLabel>(OffSet, QStringLiteral("MarginYUnit"), QStringLiteral("mm"), QRect(186, 54, 30, 18));

    GroupBox6 = MakeFormControl<QGroupBox>(page, QStringLiteral("GroupBox6"), QStringLiteral("미리보기"), QRect(8, 96, 230, 290));
    Pnl_PrintTestFrm = new QFrame(GroupBox6);
    Pnl_PrintTestFrm->setObjectName(QStringLiteral("Pnl_PrintTestFrm"));
    Pnl_PrintTestFrm->setGeometry(14, 22, 201, 225);
    Shp_PrintTestShadow = makeFill(Pnl_PrintTestFrm, QStringLiteral("Shp_PrintTestShadow"), Qt::gray);
    Pnl_PrintTest = makeFill(Pnl_PrintTestFrm, QStringLiteral("Pnl_PrintTest"), Qt::white);
    Img_PrintTest = new TPrintTestImage(Pnl_PrintTest);
    Btn_PrintTest = makeButton(GroupBox6, QStringLiteral("Btn_PrintTest"), QStringLiteral("테스트 인쇄"),
                               QRect(14, 252, 201, 28));

    GroupBox7 = MakeFormControl<QGroupBox>(page, QStringLiteral("GroupBox7"), QStringLiteral("인쇄방향"), QRect(246, 96, 196, 290));
    Rdo_Portrait = MakeFormControl<QRadioButton>(GroupBox7, QStringLiteral("Rdo_Portrait"), QStringLiteral("세로인쇄"),
                             QRect(12, 24, 84, 20));
    Rdo_Landscape = MakeFormControl<QRadioButton>(GroupBox7, QStringLiteral("Rdo_Landscape"), QStringLiteral("가로인쇄"),
                              QRect(100, 24, 84, 20));
    // The orientation buttons are shown only as information and cannot be chosen.
    Rdo_Portrait->setEnabled(false);
    Rdo_Landscape->setEnabled(false);
    (new OrientationPicture(GroupBox7, false))->setGeometry(8, 52, 86, 100);
    (new OrientationPicture(GroupBox7, true))->setGeometry(100, 52, 86, 100);

    GroupBox8 = MakeFormControl<QGroupBox>(page, QStringLiteral("GroupBox8"), QStringLiteral("팁(Tip)"), QRect(8, 392, 434, 140));
    const QString tips[] = {
        QStringLiteral("* 인쇄 위치가 맞지 않을때 여백 조정을 하여 테스트 인쇄를 해 본다."),
        QStringLiteral("* 인쇄방향은 작업라벨에 따라 자동으로 설정됨.(설정할 필요 없음)"),
        QStringLiteral("* 라벨용지에 인쇄될 내용을 가상으로 테스트 인쇄를 통해 볼 수 있다."),
        QStringLiteral("* 왼쪽으로 10mm 밀렸을 경우 왼쪽 여백 값을 10 입력"),
    };
    for (int i = 0; i < 4; ++i) {
        QLabel *tip = MakeFormControl<QLabel>(GroupBox8, QStringLiteral("lbl_Tip%1").arg(i + 1), tips[i],
                                QRect(12, 22 + i * 28, 410, 26));
        tip->setWordWrap(true);
    }
}

// ------------------------------------------------------------ creation, show

void TPrintFrm::FormCreate()
{
    OffSet->lower();

    // The stored offsets fill the fields now; they are written back only when printing is
    // confirmed.
    LoadPrinterOffsets(LeftMargin, TopMargin);

    FillPrinterList();
    EnableStartControls(false);
    ApplyFormFont(this, ProgramFolder + QStringLiteral("formlang.dat"));
}

void TPrintFrm::FormShow()
{
    setCursor(Qt::ArrowCursor);
    Spe_PaperSheet->setEnabled(true);
    lbl_PaperSheet->setEnabled(true);
}

void TPrintFrm::FormPaint()
{
    setCursor(Qt::ArrowCursor);
}

void TPrintFrm::FormMouseMove()
{
    setCursor(Qt::ArrowCursor);
}

void TPrintFrm::FormKeyPress(QChar &key)
{
    // Escape closes the dialog as cancelled.
    if (key == QChar(27))
        done(plat::mrCancel);
}

void TPrintFrm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TPrintFrm::paintEvent(QPaintEvent *event)
{
    QDialog::paintEvent(event);
    // FormPaint runs only when some other cursor is showing.
    if (cursor().shape() != Qt::ArrowCursor)
        FormPaint();
}

void TPrintFrm::mouseMoveEvent(QMouseEvent *event)
{
    QDialog::mouseMoveEvent(event);
    FormMouseMove();
}

void TPrintFrm::keyPressEvent(QKeyEvent *event)
{
    // Escape is handled here and not passed on to QDialog. FormKeyPress closes the dialog with the
    // cancel result.
    if (event->key() == Qt::Key_Escape) {
        QChar key(27);
        FormKeyPress(key);
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// ----------------------------------------------------------------- printers

void TPrintFrm::FillPrinterList()
{
    const auto provider = plat::printerProvider();
    PrinterComboBox->clear();
    QString device = provider->defaultPrinter();
    // The default printer's name is taken from the device string with SplitToken.
    const QString defaultName = SplitToken(device, QStringLiteral(","));
    const QStringList printers = provider->printerNames();
    PrinterComboBox->addItems(printers);
    // No entry is chosen when the default printer is not in the list; without
    // any default printer the first entry, which the print goes to, is shown.
    PrinterComboBox->setCurrentIndex(defaultName.isEmpty()
                                         ? (PrinterComboBox->count() > 0 ? 0 : -1)
                                         : PrinterComboBox->findText(defaultName, Qt::MatchFixedString));
    // Called directly because a change of index made in code does not emit activated, which fires
    // only on a user's choice.
    PrinterComboBoxChange();
    // Why no printer is listed beside the PDF entry comes on pointing at it:
    // the note is the list's, asked once per fill.
    lbl_desc->setToolTip(PrinterListNote(printers));
}

void TPrintFrm::PrinterComboBoxChange()
{
    TPrinterType info;
    // The fields start from what the labels show now, and the labels then show what GetPrinterInfo
    // leaves in them.
    info.DriverName = lbl_PrinterName->text();
    info.PortName = lbl_port->text();
    info.Status = lbl_state->text();
    GetPrinterInfo(PrinterName(), info, ComboItems(PrinterComboBox));
    lbl_PrinterName->setText(info.DriverName);
    lbl_port->setText(info.PortName);
    lbl_state->setText(info.Status);
    // The PDF entry says what it does.
    lbl_desc->setText(PrinterDescriptionText(PrinterName()));
}

QString TPrintFrm::PrinterName() const
{
    // Surrounding spaces are dropped from the name before it is used.
    return PrinterComboBox->currentText().trimmed();
}

void TPrintFrm::Button4Click()
{
    // With a handler set, the caller shows the printer properties, and the copy count here is left
    // unchanged.
    if (OnPrinterSetup) {
        OnPrinterSetup(PrinterName());
        return;
    }
    // One copy count for the job: the printer's dialog starts from the sheets
    // of this dialog, and the count chosen there is shown here.
    int copies = Spe_PaperSheet->value();
    RunPrinterSetupDialog(this, PrinterName(), SetupPrinter, &copies);
    if (copies != Spe_PaperSheet->value())
        Spe_PaperSheet->setValue(std::clamp(copies, 1, Spe_PaperSheet->MaxValue()));
}

// ------------------------------------------------------------------ closing

void TPrintFrm::Button1Click()
{
    // Offsets are stored only on print; cancel leaves the stored ones as they were.
    StorePrinterOffsets(LeftMargin, TopMargin);
    done(plat::mrOk);
}

void TPrintFrm::Button3Click()
{
    done(plat::mrCancel);
}

// -------------------------------------------------------------------- range

void TPrintFrm::EnableStartControls(bool on)
{
    for (QWidget *w : std::initializer_list<QWidget *>{lbl_Page, Spe_Page, lbl_Rows, Spe_Rows, lbl_Columns,
                                                       Spe_Columns, Spe_Sheet, lbl_Sheet})
        w->setEnabled(on);
    // The page range fields are always turned off here; only the page choice turns them back on.
    for (QWidget *w : std::initializer_list<QWidget *>{Spe_pFrom, lbl_pFrom, Spe_pTo, lbl_pTo})
        w->setEnabled(false);
    if (DataMode)
        Chk_DBPos->setEnabled(on);
}

void TPrintFrm::Rdo_AllClick()
{
    EnableStartControls(false);
    // A full print starts on the first page.
    Spe_Page->setValue(1);
}

void TPrintFrm::Rdo_StartClick()
{
    EnableStartControls(true);
    // A start position without a count: the count fields stay off.
    Spe_Sheet->setEnabled(false);
    lbl_Sheet->setEnabled(false);
}

void TPrintFrm::Rdo_PartClick()
{
    EnableStartControls(true);
    // Called with no sender, so only the count limit is refreshed from RecordTotal.
    Spe_PageChange(nullptr);
}

void TPrintFrm::Rdo_PageClick()
{
    EnableStartControls(false);
    Spe_Page->setValue(1);
    for (QWidget *w : std::initializer_list<QWidget *>{Spe_pFrom, lbl_pFrom, Spe_pTo, lbl_pTo})
        w->setEnabled(true);
}

void TPrintFrm::Rdo_PrintPaperSheetClick()
{
    Spe_PaperSheet->setEnabled(true);
    lbl_PaperSheet->setEnabled(true);
}

void TPrintFrm::ClampSpinValue(TPrintSpinEdit *edit)
{
    // An empty field is left alone, so the user can clear it and type a new value.
    if (!edit || edit->text().isEmpty())
        return;
    const int v = edit->value();
    // Only the maximum and 1 bound the value here: above the maximum it becomes the maximum, and 0
    // or less becomes 1.
    if (v > edit->MaxValue())
        edit->setValue(edit->MaxValue());
    else if (v <= 0)
        edit->setValue(1);
}

void TPrintFrm::Spe_PageChange(TPrintSpinEdit *sender)
{
    if (sender && !sender->text().isEmpty())
        ClampSpinValue(sender);
    if (Rdo_Part->isChecked()) {
        // For a partial print the count can reach every record: with 30 records, up to 30 labels.
        Spe_Sheet->SetMaxValue(plat::ClampToInt(RecordTotal));
        Spe_SheetChange();
    }
}

void TPrintFrm::Spe_RowsChange(TPrintSpinEdit *sender)
{
    if (!sender || sender->text().isEmpty())
        return;
    ClampSpinValue(sender);
    // Row and column become a cell number: row 2, column 3 on a 4 column sheet gives (2 - 1) * 4 +
    // 3 = 7.
    SelectStartCell((Spe_Rows->value() - 1) * m_sheet.columns + Spe_Columns->value());
    Spe_PageChange(nullptr);
}

void TPrintFrm::Spe_SheetChange()
{
    ClampSpinValue(Spe_Sheet);
}

void TPrintFrm::Spe_pFromChange()
{
    ClampSpinValue(Spe_pFrom);
    if (Spe_pFrom->text().isEmpty())
        return;
    // The upper page follows the lower one: from 5 with to 3 sets to 5, and to can no longer go
    // below 5.
    Spe_pTo->SetMinValue(Spe_pFrom->value());
    if (Spe_pTo->value() < Spe_pFrom->value())
        Spe_pTo->setValue(Spe_pFrom->value());
}

// ---------------------------------------------------------------- miniature

void TPrintFrm::LayoutSheetPreview(const TQV_LabelSize &labelSize)
{
    // The geometry copied into m_sheet is what the counts, the row and column limits of the
    // miniature and the test picture read later.
    m_sheet.pageWidth = labelSize.PageWidth();
    m_sheet.pageHeight = labelSize.PageHeight();
    m_sheet.width = labelSize.Width();
    m_sheet.height = labelSize.Height();
    m_sheet.leftMargin = labelSize.LeftMargin();
    m_sheet.topMargin = labelSize.TopMargin();
    m_sheet.horizSpace = labelSize.HorizSpace();
    m_sheet.vertSpace = labelSize.VertSpace();
    m_sheet.radius = labelSize.RectangleRadius();
    m_sheet.rows = labelSize.Rows();
    m_sheet.columns = labelSize.Columns();
    m_sheet.shape = labelSize.Shape();

    int width, height;
    double scale;
    // The longer side of the page is fitted to the panel less 20 pixels, and the other side
    // follows the same scale.
    if (m_sheet.pageWidth > m_sheet.pageHeight) {
        width = Pnl_PrvForm->width() - 20;
        scale = width / m_sheet.pageWidth;
        height = plat::Round(m_sheet.pageHeight * scale);
    } else {
        height = Pnl_PrvForm->height() - 20;
        scale = height / m_sheet.pageHeight;
        width = plat::Round(m_sheet.pageWidth * scale);
    }
    // The sheet is centred: 121 wide in a 169 wide panel gives left 24.
    const int left = plat::Round((Pnl_PrvForm->width() - width) / 2.0);
    const int top = plat::Round((Pnl_PrvForm->height() - height) / 2.0);
    Pnl_LabelFrm->setGeometry(left, top, width, height);
    Shp_Shadow->setGeometry(left + 3, top + 3, width, height);
    BuildCellMiniature(scale);
}

void TPrintFrm::BuildCellMiniature(double scale)
{
    // Each layout deletes the old cells and builds them anew, so a different row or column count
    // leaves no stale shapes.
    for (TPrintCellShape *cell : m_cells)
        delete cell;
    m_cells.clear();
    const Sheet &s = m_sheet;
    for (int r = 0; r < s.rows; ++r) {
        for (int c = 0; c < s.columns; ++c) {
            // Tags run from 1 along each row. With 3 columns, row 1 column 0 is tag 4.
            auto *cell = new TPrintCellShape(Pnl_LabelFrm, r * s.columns + c + 1, s.shape);
            // Each cell sits at the scaled margin plus its index times the scaled label size and
            // gap.
            cell->setGeometry(plat::Round(scale * s.leftMargin + scale * s.width * c + scale * s.horizSpace * c),
                              plat::Round(scale * s.topMargin + scale * s.height * r + scale * s.vertSpace * r),
                              plat::Round(scale * s.width), plat::Round(scale * s.height));
            cell->OnMouseDown = [this](TPrintCellShape *sender) { QV_ShapeMouseDown(sender); };
            cell->OnMouseEnter = [this](TPrintCellShape *sender) { QV_MouseEnter(sender); };
            cell->OnMouseLeave = [this](TPrintCellShape *sender) { QV_MouseLeave(sender); };
            cell->show();
            m_cells.push_back(cell);
        }
    }
}

TPrintCellShape *TPrintFrm::CellShape(int tag) const
{
    // A linear search by tag; null when no cell has it.
    for (TPrintCellShape *cell : m_cells)
        if (cell->Tag == tag)
            return cell;
    return nullptr;
}

void TPrintFrm::QV_ShapeMouseDown(TPrintCellShape *sender)
{
    if (sender)
        SelectStartCell(sender->Tag);
}

void TPrintFrm::QV_MouseEnter(TPrintCellShape *sender)
{
    if (sender)
        sender->setCursor(Qt::PointingHandCursor);
}

void TPrintFrm::QV_MouseLeave(TPrintCellShape *sender)
{
    if (sender)
        sender->setCursor(Qt::ArrowCursor);
}

void TPrintFrm::SelectStartCell(int n)
{
    if (m_sheet.columns > 0) {
        // With 4 columns, cell 7 gives row 2, column 3. Changing these texts calls SelectStartCell
        // again through the row and column handler, and this stops once the values no longer
        // change their text.
        Spe_Rows->setValue((n - 1) / m_sheet.columns + 1);
        Spe_Columns->setValue((n - 1) % m_sheet.columns + 1);
    }
    const QColor grey = plat::toQColor(plat::clGray), white = plat::toQColor(plat::clWhite);
    // Cells before the start are gray, as skipped; the start cell and those after it are white.
    for (TPrintCellShape *cell : m_cells)
        cell->SetBrushColor(cell->Tag < n ? grey : white);
}

// ------------------------------------------------------------------- counts

IMergeCursor *TPrintFrm::dataList() const
{
    return GridListCursor(DataList, DataGrid, m_dataCursor);
}

IMergeCursor *TPrintFrm::barcodeList() const
{
    return GridListCursor(BarcodeList, BarcodeGrid, m_barcodeCursor);
}

void TPrintFrm::SetPrintCounts(const TQV_LabelSize &labelSize, bool dataMode)
{
    DataMode = dataMode;
    // Row and column limits come from the label size given here.
    Spe_Rows->SetMaxValue(labelSize.Rows());
    Spe_Columns->SetMaxValue(labelSize.Columns());
    const int64_t perSheet = int64_t(labelSize.Rows()) * labelSize.Columns();
    if (DataMode) {
        CountDataRecords();
        // In data mode the count is bounded by one sheet.
        Spe_Sheet->SetMaxValue(plat::ClampToInt(perSheet));
    } else {
        const int64_t pages = LabelPageControl ? LabelPageControl->PageCount() : 0;
        // For designed labels the count can reach every cell of every page.
        Spe_Sheet->SetMaxValue(plat::ClampToInt(pages * perSheet));
        CountDesignLabels();
    }
    for (TPrintSpinEdit *edit : {Spe_pFrom, Spe_pTo}) {
        edit->SetMinValue(1);
        // The page range is bounded by the page limit just set by the count method.
        edit->SetMaxValue(Spe_Page->MaxValue());
    }
    // Relies on the page size already laid out in m_sheet.
    LayoutTestPreview();
}

void TPrintFrm::CountDataRecords()
{
    const int64_t perSheet = int64_t(m_sheet.rows) * m_sheet.columns;
    auto count = [](IMergeCursor *list) { return list && list->IsOpen() ? list->RecordCount() : int64_t(0); };
    const int64_t data = count(dataList()), barcode = count(barcodeList());
    if (data > 0 || barcode > 0) {
        // Printing ends where the shorter list ends: count by it.
        RecordTotal = data > 0 && barcode > 0 ? std::min(data, barcode) : std::max(data, barcode);
        // At 8 cells per sheet, 25 records need 4 pages.
        Spe_Page->SetMaxValue(plat::ClampToInt(pagesFor(RecordTotal, perSheet)));
        return;
    }
    if (const plat::ControlContainer *objects = templateObjects()) {
        for (plat::GraphicControl *c : objects->controls()) {
            auto *o = dynamic_cast<ISheetObject *>(c);
            // Without records, the first object carrying a serial number gives the count through
            // its span.
            if (ISheetSerialNumber *s = o ? o->SerialNumber() : nullptr) {
                RecordTotal = serialSpan(*s);
                Spe_Page->SetMaxValue(plat::ClampToInt(pagesFor(RecordTotal, perSheet)));
                return;
            }
        }
    }
    // With neither lists nor a serial number, one page of one sheet's cells is counted.
    Spe_Page->SetMaxValue(1);
    RecordTotal = perSheet;
}

void TPrintFrm::CountDesignLabels()
{
    const int64_t pages = LabelPageControl ? LabelPageControl->PageCount() : 0;
    Spe_Page->SetMaxValue(plat::ClampToInt(pages));
    // Every cell of every designed page counts: 3 pages of 8 cells is 24 labels.
    RecordTotal = pages * m_sheet.rows * m_sheet.columns;
}

// -------------------------------------------------------------- test print

void TPrintFrm::LayoutTestPreview()
{
    int width, height;
    // The same fit as the miniature, in the test panel, with a 5 pixel shadow. The image fills the
    // white sheet.
    if (m_sheet.pageWidth > m_sheet.pageHeight) {
        width = Pnl_PrintTestFrm->width() - 20;
        height = plat::Round(m_sheet.pageHeight * width / m_sheet.pageWidth);
    } else {
        height = Pnl_PrintTestFrm->height() - 20;
        width = plat::Round(m_sheet.pageWidth * height / m_sheet.pageHeight);
    }
    const int left = (Pnl_PrintTestFrm->width() - width) / 2;
    const int top = (Pnl_PrintTestFrm->height() - height) / 2;
    Pnl_PrintTest->setGeometry(left, top, width, height);
    Shp_PrintTestShadow->setGeometry(left + 5, top + 5, width, height);
    Img_PrintTest->setGeometry(0, 0, width, height);
}

const QImage &TPrintFrm::TestPicture() const
{
    return Img_PrintTest->Picture();
}

double TPrintFrm::InchesToPreviewPixels(double inches) const
{
    // PreviewScale maps the page width onto the test panel: with a panel 150 wide and an 8 inch
    // page, 8 inches come out as 150 pixels.
    return inches * PreviewScale * kScreenPpi;
}

void TPrintFrm::Btn_PrintTestClick()
{
    QImage &picture = Img_PrintTest->Picture();
    // The picture is made anew at the panel's size (at least 1 by 1) on each test print, so an
    // earlier test leaves nothing behind.
    picture = QImage(std::max(1, Pnl_PrintTest->width()), std::max(1, Pnl_PrintTest->height()),
                     QImage::Format_RGB32);
    picture.fill(Qt::white);
    PreviewScale = Pnl_PrintTest->width() / (double(kScreenPpi) * m_sheet.pageWidth);
    m_dbNull = ReadIniString(LabelDatPath, QStringLiteral("Option"), QStringLiteral("dbnull"));

    // One label's area is drawn from the master panel once. Each cell then starts from a copy of
    // it.
    m_masterDrawing = QImage(std::max(1, plat::Round(InchesToPreviewPixels(m_sheet.width))),
                             std::max(1, plat::Round(InchesToPreviewPixels(m_sheet.height))), QImage::Format_RGB32);
    m_masterDrawing.fill(Qt::white);
    const plat::ControlContainer *master = nullptr;
    if (MasterPageControl && MasterPageControl->PageCount() > 0 && MasterPageControl->PanelCount(0) > 0)
        master = MasterPageControl->Panel(0, 0);
    {
        plat::Canvas canvas(&m_masterDrawing);
        DrawObjectsToCanvas(master, canvas);
    }
    m_cellDrawing = m_masterDrawing.copy();

    if (DataMode)
        DrawTestDataCells();
    else
        DrawTestDesignCells();
    // Both working images are dropped when done; only the picture is kept.
    m_masterDrawing = QImage();
    m_cellDrawing = QImage();
    Img_PrintTest->update();
}

void TPrintFrm::drawTestCells(const std::function<const plat::ControlContainer *(int index)> &objectsOf)
{
    const Sheet &s = m_sheet;
    QImage &picture = Img_PrintTest->Picture();
    // Offsets in millimetres are divided by 25.4 to give inches before scaling, so 10 mm adds
    // about 0.39 inch.
    const double top = InchesToPreviewPixels(TopMargin->Value() / 25.4 + s.topMargin);
    const double left = InchesToPreviewPixels(LeftMargin->Value() / 25.4 + s.leftMargin);
    const double stepX = InchesToPreviewPixels(s.width + s.horizSpace);
    const double stepY = InchesToPreviewPixels(s.height + s.vertSpace);
    const int w = m_masterDrawing.width(), h = m_masterDrawing.height();
    const int radius = plat::Round(InchesToPreviewPixels(s.radius));
    for (int r = 0; r < s.rows; ++r) {
        for (int c = 0; c < s.columns; ++c) {
            const int x = plat::Round(stepX * c + left);
            const int y = plat::Round(stepY * r + top);
            // A fresh copy of the master for each cell, so no cell shows the objects of the one
            // before.
            m_cellDrawing = m_masterDrawing.copy();
            bool more;
            {
                plat::Canvas canvas(&m_cellDrawing);
                more = DrawObjectsToCanvas(objectsOf(r * s.columns + c), canvas);
            }
            plat::Canvas canvas(&picture);
            canvas.StretchDraw(QRect(x, y, w, h), m_cellDrawing);
            // A clear brush outlines the cell by shape without covering what was drawn. Kinds with
            // no case here get no outline.
            canvas.Brush().SetStyle(plat::bsClear);
            switch (s.shape) {
            case stRectangle:
                canvas.Rectangle(x, y, x + w, y + h);
                break;
            case stRoundRect:
                canvas.RoundRect(x, y, x + w, y + h, radius, radius);
                break;
            case stCircle:
                canvas.Ellipse(x, y, x + w, y + h);
                break;
            default:
                break;
            }
            // Drawing stops after the first cell whose call reports that the lists or serial
            // numbers have run out.
            if (!more)
                return;
        }
    }
}

const plat::ControlContainer *TPrintFrm::templateObjects() const
{
    // The work space is used when it holds the template and the master is not being edited.
    // Otherwise the first panel of the first page is used.
    if (!EditingMaster && TemplateOnWorkSpace)
        return WorkSpace;
    if (LabelPageControl && LabelPageControl->PageCount() > 0 && LabelPageControl->PanelCount(0) > 0)
        return LabelPageControl->Panel(0, 0);
    return nullptr;
}

void TPrintFrm::DrawTestDataCells()
{
    IMergeCursor *lists[] = {dataList(), barcodeList()};
    // The lists are rewound before drawing, since the master drawing already moved them, and again
    // after, so the test leaves them at their first record.
    for (IMergeCursor *list : lists)
        if (list && list->IsOpen())
            list->First();
    const plat::ControlContainer *objects = templateObjects();
    // In data mode every cell draws the same template, and the moving lists give each cell its own
    // record.
    drawTestCells([objects](int) { return objects; });
    for (IMergeCursor *list : lists)
        if (list && list->IsOpen())
            list->First();
}

void TPrintFrm::DrawTestDesignCells()
{
    drawTestCells([this](int index) -> const plat::ControlContainer * {
        // Designed labels go cell by cell through the panels of the first page. Cells beyond the
        // last panel get no objects and show only the master.
        if (!LabelPageControl || LabelPageControl->PageCount() < 1 || index >= LabelPageControl->PanelCount(0))
            return nullptr;
        return LabelPageControl->Panel(0, index);
    });
}

TQV_WorkLabel &TPrintFrm::composeLabel()
{
    // Created once and then given the dialog's current grids, lists and path on every call.
    if (!m_composeLabel)
        m_composeLabel = std::make_unique<TQV_WorkLabel>();
    TQV_WorkLabel &w = *m_composeLabel;
    w.DataGrid = DataGrid;
    w.BarcodeGrid = BarcodeGrid;
    w.DataList = DataList;
    w.BarcodeList = BarcodeList;
    w.LabelDatPath = LabelDatPath;
    w.MergeMode = DataMode;
    w.PreviewMode = true;
    w.PreviewZoom = 100;
    return w;
}

bool TPrintFrm::DrawObjectsToCanvas(const plat::ControlContainer *container, plat::Canvas &canvas)
{
    bool more = true;
    IMergeCursor *data = dataList();
    IMergeCursor *barcode = barcodeList();
    const bool dataOpen = data && data->IsOpen();
    const bool barcodeOpen = barcode && barcode->IsOpen();
    // Objects on the work space stand at its zoom, those of panels at 100 %.
    const double scale = container && container == WorkSpace && WorkSpaceZoom > 0 ? PreviewScale * 100.0 / WorkSpaceZoom
                                                                                   : PreviewScale;
    if (container) {
        // Bound objects take the lists' current records.
        SheetTestCellContext context{SheetComposeContext{composeLabel(), m_dbNull}, 1, {}};
        context.compose.preview = true;
        context.compose.merge = true;
        context.compose.dataList = dataOpen ? data : nullptr;
        context.compose.barcodeList = barcodeOpen ? barcode : nullptr;
        context.scale = scale;
        // The memo keeps a one-line label's text as it was wrapped.
        context.wrapping = [this](const QString &text, QSize size) {
            imsiMemo->setGeometry(-10000, imsiMemo->y(), size.width(), size.height());
            imsiMemo->setPlainText(text);
        };
        for (plat::GraphicControl *c : container->controls()) {
            const int left = plat::Round(c->Left() * scale);
            const int top = plat::Round(c->Top() * scale);
            // Right and bottom come from the rounded left and top plus the scaled size, so
            // neighbouring objects share an edge.
            const int right = plat::Round(c->Width() * scale + left);
            const int bottom = plat::Round(c->Height() * scale + top);
            const QRect rect(left, top, right - left, bottom - top);
            auto *object = SheetObjectOf(c);
            if (!object)
                continue;
            object->DrawTestCell(canvas, rect, context);
            if (ISheetSerialNumber *s = object->SerialNumber()) {
                // A serial number that cannot advance is set back to its first number, and the
                // call reports that nothing more follows.
                if (!s->NextSerialNumber()) {
                    s->SetStartNum(s->ImsiSerialNum());
                    more = false;
                }
            }
        }
    }
    // Each open list moves one record per call, even when there is no container. At its end it is
    // rewound and the call reports that nothing more follows.
    for (auto [list, open] : {std::pair{data, dataOpen}, std::pair{barcode, barcodeOpen}}) {
        if (!open)
            continue;
        list->Next();
        if (list->Eof()) {
            list->First();
            more = false;
        }
    }
    return more;
}

