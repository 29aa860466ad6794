/*
 * Builds and runs the print setup dialog of a CD print. The constructor lays out fixed-position
 * controls: the printer group, the seven side modes with a picture of how the disc goes in, the
 * mini-sheet cell range, a hidden offsets band, the spare margin, and print and cancel. FormCreate
 * then loads the stored margins and spare settings from the registry and the captions from the
 * program's ini file. The printer list is refilled on creation and on each show, and a choice in
 * it is written back to CurrentPrinter. The print command calls one Adapt method, shows the
 * dialog, then reads SideMode, MiniOption, the spare values and PrintOffsetX/Y; OkBtnClick sets
 * the offsets only once both margins parse.
 */
#include "cdlabel/CDRPrint_Frm.h"

#include "platform/Dialogs.h"
#include "platform/IniFile.h"
#include "platform/PrinterList.h"
#include "platform/Registry.h"
#include "sheet/CountryFont.h"
#include "sheet/FormControls.h"
#include "sheet/QV_Commlib.h"
#include "sheet/QV_Common.h"
#include "sheet/QV_SelectPrintPage.h"
#include "sheet/Spin4.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

namespace sorvane {

namespace {

// Index i is both the button id in CDRPrintOptionGroup and the row of the letter table in
// CDRPrintOptionClick, so the order here must match that table.
const QString kSideModes[7] = {
    QStringLiteral("A면내용만 출력합니다."),       QStringLiteral("B면내용만 출력합니다."),
    QStringLiteral("A면내용을 B면에 출력합니다."), QStringLiteral("B면내용을 A면에 출력합니다."),
    QStringLiteral("AB면내용을 모두 출력합니다."), QStringLiteral("A면내용을 AB면에 출력합니다."),
    QStringLiteral("B면내용을 AB면에 출력합니다."),
};

// A disc seen from above as it goes into the printer: outline and hole.
class DiscPicture : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // The disc is the smaller side minus 4 px, centred, and the hole is 3/10 of it, filled with
    // the window colour. For a 100 x 100 widget: s = 96, the disc is at (2,2), and the hole is 28
    // px across at the centre.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const int s = qMin(width(), height()) - 4;
        const QRect disc((width() - s) / 2, (height() - s) / 2, s, s);
        p.setPen(QPen(Qt::darkGray, 1));
        p.setBrush(QColor(0xE8, 0xE8, 0xF0));
        p.drawEllipse(disc);
        const int h = s * 3 / 10;
        p.setBrush(palette().window());
        p.drawEllipse(QRect(disc.center().x() - h / 2, disc.center().y() - h / 2, h, h));
    }
};

// Count boxes start at range 1..1, value 1, and disabled; AdaptForMiniSheet raises their maxima
// and enables them. The digit limit goes on the spin box's inner line edit, which is reached with
// findChild.
QSpinBox *makeCount(QWidget *parent, const QString &name, int maxLength, const QRect &geometry)
{
    auto *box = new QSpinBox(parent);
    box->setObjectName(name);
    box->setRange(1, 1);
    box->setValue(1);
    if (QLineEdit *edit = box->findChild<QLineEdit *>())
        edit->setMaxLength(maxLength);
    box->setGeometry(geometry);
    box->setEnabled(false);
    return box;
}

// Reads the key from the PrintSetup section of the program's ini file. The current caption is the
// default, so a missing key keeps the built-in text.
QString datCaption(const QString &key, const QString &current)
{
    return plat::IniFile::forProgramFile(IniFileName)
        .readString(QStringLiteral("PrintSetup"), key, current, plat::IniFile::ProfileBufferSize);
}

} // namespace

// Three bands (CDROption, MiniCDROption, OffSet) share top 180 and are switched by visibility, not
// by layout.
TCDRPrintSetupForm::TCDRPrintSetupForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CDRPrintSetupForm"));
    setWindowTitle(QStringLiteral("인쇄"));
    setFixedSize(520, 540);

    // Button4 and Button5 come from the printer group. Their auto-default is off so that Enter
    // reaches OkBtn, which is made the default button below.
    BuildPrinterGroup(this, 504, 320, 398, 92);
    for (QPushButton *b : {Button4, Button5})
        b->setAutoDefault(false);

    // Side modes of a disc sheet, with the picture of how the sheet goes in.
    CDROption = MakeFormControl<QGroupBox>(this, QStringLiteral("CDROption"), QString(), QRect(8, 180, 504, 240));
    CDRPrintOption = MakeFormControl<QGroupBox>(CDROption, QStringLiteral("CDRPrintOption"),
                                                QStringLiteral("츨력방법"), QRect(8, 8, 300, 224));
    // Button ids equal the item index, so checkedId in SideMode returns the mode directly.
    CDRPrintOptionGroup = new QButtonGroup(this);
    for (int i = 0; i < 7; ++i) {
        CDRPrintOptionItems[i] = MakeFormControl<QRadioButton>(
            CDRPrintOption, QStringLiteral("CDRPrintOptionItem%1").arg(i), kSideModes[i], QRect(12, 24 + i * 28, 280, 22));
        CDRPrintOptionGroup->addButton(CDRPrintOptionItems[i], i);
    }
    // Mode 4 is checked first; the ShowInsertionPicture("A","B") call in FormCreate matches row 4
    // of the letter table.
    CDRPrintOptionItems[4]->setChecked(true);
    CDRPreviewPanel = new QWidget(CDROption);
    CDRPreviewPanel->setObjectName(QStringLiteral("CDRPreviewPanel"));
    CDRPreviewPanel->setGeometry(318, 8, 178, 224);
    MakeFormControl<QLabel>(CDRPreviewPanel, QStringLiteral("lbl_Insert"), QStringLiteral("투입방향 A"),
                            QRect(0, 0, 178, 20))
        ->setAlignment(Qt::AlignCenter);
    UpperDisc = new DiscPicture(CDRPreviewPanel);
    UpperDisc->setObjectName(QStringLiteral("UpperDisc"));
    UpperDisc->setGeometry(39, 22, 100, 100);
    LowerDisc = new DiscPicture(CDRPreviewPanel);
    LowerDisc->setObjectName(QStringLiteral("LowerDisc"));
    LowerDisc->setGeometry(39, 122, 100, 100);
    QFont letterFont = font();
    letterFont.setPointSize(28);
    letterFont.setBold(true);
    // Each letter label covers its whole 100 x 100 disc, so the centred letter sits on the disc.
    // The pointer to the member pointer both assigns the label and picks its parent and name.
    for (QLabel **letter : {&UpperLetter, &LowerLetter}) {
        *letter = new QLabel(letter == &UpperLetter ? UpperDisc : LowerDisc);
        (*letter)->setObjectName(letter == &UpperLetter ? QStringLiteral("UpperLetter") : QStringLiteral("LowerLetter"));
        (*letter)->setGeometry(0, 0, 100, 100);
        (*letter)->setAlignment(Qt::AlignCenter);
        (*letter)->setFont(letterFont);
        QPalette pal = (*letter)->palette();
        pal.setColor(QPalette::WindowText, Qt::blue);
        (*letter)->setPalette(pal);
    }

    // Cells of a mini sheet.
    MiniCDROption = MakeFormControl<QGroupBox>(this, QStringLiteral("MiniCDROption"), QString(), QRect(8, 180, 504, 128));
    PrintOption = MakeFormControl<QGroupBox>(MiniCDROption, QStringLiteral("PrintOption"), QStringLiteral("인쇄 옵션"),
                                             QRect(8, 8, 488, 112));
    PrintOptionGroup = new QButtonGroup(this);
    const QString miniItems[3] = {QStringLiteral("전체"), QStringLiteral("라벨"), QStringLiteral("낱장인쇄")};
    for (int i = 0; i < 3; ++i) {
        PrintOptionItems[i] = MakeFormControl<QRadioButton>(PrintOption, QStringLiteral("PrintOptionItem%1").arg(i),
                                                            miniItems[i], QRect(12, 22 + i * 28, 90, 22));
        PrintOptionGroup->addButton(PrintOptionItems[i], i);
    }
    // Id 0 is the default mini option; eventFilter switches to 1 or 2 when a count field is
    // entered.
    PrintOptionItems[0]->setChecked(true);
    KLabelPos = makeCount(PrintOption, QStringLiteral("KLabelPos"), 5, QRect(110, 50, 70, 22));
    lbl_KLabelPos = MakeFormControl<QLabel>(PrintOption, QStringLiteral("lbl_KLabelPos"), QStringLiteral("째 라벨부터"),
                                            QRect(186, 52, 80, 20));
    KLabelPos1 = makeCount(PrintOption, QStringLiteral("KLabelPos1"), 5, QRect(110, 78, 70, 22));
    lbl_KLabelPos1 = MakeFormControl<QLabel>(PrintOption, QStringLiteral("lbl_KLabelPos1"),
                                             QStringLiteral("째 라벨부터"), QRect(186, 80, 80, 20));
    KLabelCount = makeCount(PrintOption, QStringLiteral("KLabelCount"), 6, QRect(270, 78, 70, 22));
    lbl_KLabelCount =
        MakeFormControl<QLabel>(PrintOption, QStringLiteral("lbl_KLabelCount"), QStringLiteral("장"), QRect(346, 80, 30, 20));
    // The labels stay disabled with their count boxes until AdaptForMiniSheet enables them all.
    for (QLabel *l : {lbl_KLabelPos, lbl_KLabelPos1, lbl_KLabelCount})
        l->setEnabled(false);
    MiniCDROption->setVisible(false);

    // Printer offsets, shown by 여백수정 in a band of their own.
    OffSet = MakeFormControl<QGroupBox>(this, QStringLiteral("OffSet"), QStringLiteral("Printer Offset"),
                                        QRect(8, 180, 504, 90));
    MarginX = MakeFormControl<QLabel>(OffSet, QStringLiteral("MarginX"), QStringLiteral("왼쪽 여백 :"), QRect(12, 26, 90, 20));
    LeftMargin = MakePrinterOffsetField(OffSet, QStringLiteral("LeftMargin"), QRect(106, 24, 70, 22));
    MakeFormControl<QLabel>(OffSet, QStringLiteral("MarginXUnit"), QStringLiteral("mm"), QRect(182, 26, 30, 20));
    MakeFormControl<QLabel>(OffSet, QStringLiteral("MarginXNote"), QStringLiteral("(* 용지 왼쪽여백을 조정)"),
                            QRect(220, 26, 260, 20));
    MarginY = MakeFormControl<QLabel>(OffSet, QStringLiteral("MarginY"), QStringLiteral("위쪽 여백 : "), QRect(12, 56, 90, 20));
    TopMargin = MakePrinterOffsetField(OffSet, QStringLiteral("TopMargin"), QRect(106, 54, 70, 22));
    MakeFormControl<QLabel>(OffSet, QStringLiteral("MarginYUnit"), QStringLiteral("mm"), QRect(182, 56, 30, 20));
    MakeFormControl<QLabel>(OffSet, QStringLiteral("MarginYNote"), QStringLiteral("(* 용지 위쪽여백을 조정)"),
                            QRect(220, 56, 260, 20));
    // The band has the same top as the option bands. Filling its background lets it hide what lies
    // under it when raised.
    OffSet->setAutoFillBackground(true);
    OffSet->setVisible(false);

    SpareGroup = MakeFormControl<QGroupBox>(this, QStringLiteral("SpareGroup"), QStringLiteral("인쇄 여유공간"),
                                            QRect(8, 426, 504, 56));
    Chk_Spare = MakeFormControl<QCheckBox>(SpareGroup, QStringLiteral("Chk_Spare"),
                                           QStringLiteral("인쇄시 시디알 칼선 밖 여유공간"), QRect(12, 24, 260, 22));
    Spe_Spare = new QSpinBox(SpareGroup);
    Spe_Spare->setObjectName(QStringLiteral("Spe_Spare"));
    // The spare margin is 1..10 mm; FormCreate uses 3 when nothing is stored.
    Spe_Spare->setRange(1, 10);
    Spe_Spare->setSingleStep(1);
    if (QLineEdit *edit = Spe_Spare->findChild<QLineEdit *>())
        edit->setMaxLength(2);
    Spe_Spare->setGeometry(280, 24, 56, 22);
    MakeFormControl<QLabel>(SpareGroup, QStringLiteral("SpareUnit"), QStringLiteral("mm"), QRect(342, 26, 30, 20));

    OkBtn = MakeFormControl<QPushButton>(this, QStringLiteral("OkBtn"), QStringLiteral("인 쇄"), QRect(332, 494, 86, 30));
    CancelBtn =
        MakeFormControl<QPushButton>(this, QStringLiteral("CancelBtn"), QStringLiteral("취 소"), QRect(426, 494, 86, 30));
    OkBtn->setDefault(true);

    connect(PrinterComboBox, &QComboBox::activated, this, [this](int) { PrinterComboBoxChange(); });
    connect(Button4, &QPushButton::clicked, this, [this] { Button4Click(); });
    connect(Button5, &QPushButton::clicked, this, [this] { Button5Click(); });
    connect(OkBtn, &QPushButton::clicked, this, [this] { OkBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { CancelBtnClick(); });
    connect(CDRPrintOptionGroup, &QButtonGroup::idClicked, this, [this](int) { CDRPrintOptionClick(); });
    // A new start cell changes how many labels can still follow, so KLabelCount's maximum is
    // recomputed.
    connect(KLabelPos1, &QSpinBox::valueChanged, this, [this](int) { KLabelPos1Change(); });
    // The filter is installed on the inner line edits, not on the spin boxes; eventFilter matches
    // them through parent().
    for (QSpinBox *box : {KLabelPos, KLabelPos1})
        if (QLineEdit *edit = box->findChild<QLineEdit *>())
            edit->installEventFilter(this);

    // Runs last, because it reads into and raises controls built above.
    FormCreate();
}

TCDRPrintSetupForm::~TCDRPrintSetupForm() = default;

void TCDRPrintSetupForm::FormCreate()
{
    // Raised so that the band, once shown, lies above the option bands at the same top.
    OffSet->raise();
    const QString key = QString::fromLatin1(CdPrintKey);
    // The values are read from HKEY_LOCAL_MACHINE under CdPrintKey. An empty string counts as
    // never stored and gives the defaults: 0, 0, 3 mm and checked.
    const auto read = [&key](const char *name) {
        return ReadRegString(key, QString::fromLatin1(name), HKEY_LOCAL_MACHINE);
    };
    const QString left = read("LeftMargin"), top = read("TopMargin"), spare = read("SpareMargin");
    const QString flag = read("SpareFlag");
    LeftMargin->setText(left.isEmpty() ? QStringLiteral("0") : left);
    TopMargin->setText(top.isEmpty() ? QStringLiteral("0") : top);
    // A non-numeric value gives 0 from toInt, which the spin box clamps to its minimum 1.
    Spe_Spare->setValue(spare.isEmpty() ? 3 : spare.trimmed().toInt());
    // OkBtnClick stores the flag as "-1" or "0"; unreadable text falls back to true.
    Chk_Spare->setChecked(flag.isEmpty() ? true : OptionTextToBool(flag, true));
    setCursor(Qt::ArrowCursor);

    setWindowTitle(datCaption(QStringLiteral("FormCaption"), windowTitle()));
    OffSet->setTitle(datCaption(QStringLiteral("PrintOffset"), OffSet->title()));
    MarginX->setText(datCaption(QStringLiteral("MarginX"), MarginX->text()));
    MarginY->setText(datCaption(QStringLiteral("MarginY"), MarginY->text()));
    OkBtn->setText(datCaption(QStringLiteral("YesButton"), OkBtn->text()));
    CancelBtn->setText(datCaption(QStringLiteral("NoButton"), CancelBtn->text()));
    FormCharset = GetCountryCharset();

    ShowInsertionPicture(QStringLiteral("A"), QStringLiteral("B"));
    FillPrinterList();
}

void TCDRPrintSetupForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FillPrinterList();
}

// Keeps CurrentPrinter if it is non-empty, else the default printer, matched with MatchFixedString
// (case-insensitive). If no match, the first entry is used. An empty list gives index -1, an empty
// PrinterName, and ShowPrinterStatus returns at once.
void TCDRPrintSetupForm::FillPrinterList()
{
    const auto provider = plat::printerProvider();
    PrinterComboBox->clear();
    const QStringList printers = provider->printerNames();
    PrinterComboBox->addItems(printers);
    const QString current = CurrentPrinter && !CurrentPrinter->isEmpty() ? *CurrentPrinter : provider->defaultPrinter();
    int index = PrinterComboBox->findText(current, Qt::MatchFixedString);
    if (index < 0 && PrinterComboBox->count() > 0)
        index = 0;
    PrinterComboBox->setCurrentIndex(index);
    ShowPrinterStatus(PrinterName());
    // The note is the list's: asked once per fill, not per selection.
    if (!PrinterName().isEmpty())
        lbl_desc->setToolTip(PrinterListNote(printers));
}

void TCDRPrintSetupForm::PrinterComboBoxChange()
{
    // Keeps the caller's printer string in step, so the next fill starts on this choice.
    if (CurrentPrinter)
        *CurrentPrinter = PrinterName();
    ShowPrinterStatus(PrinterName());
}

void TCDRPrintSetupForm::ShowPrinterStatus(const QString &printerName)
{
    if (printerName.isEmpty())
        return;
    // The words of every condition the queue reports ("대기상태" with none).
    TPrinterType info;
    // The labels' current texts go in as starting values; GetPrinterInfo fills the record and the
    // results are written back.
    info.DriverName = lbl_PrinterName->text();
    info.PortName = lbl_port->text();
    info.Status = lbl_state->text();
    GetPrinterInfo(printerName, info, ComboItems(PrinterComboBox));
    lbl_PrinterName->setText(info.DriverName);
    lbl_port->setText(info.PortName);
    lbl_state->setText(info.Status);
    lbl_desc->setText(PrinterDescriptionText(printerName));
}

void TCDRPrintSetupForm::ShowInsertionPicture(const QString &upper, const QString &lower)
{
    // An empty letter hides its disc. The upper disc shows A unless given "B", and the lower shows
    // B unless given "A".
    UpperDisc->setVisible(!upper.isEmpty());
    LowerDisc->setVisible(!lower.isEmpty());
    UpperLetter->setText(upper == QLatin1String("B") ? QStringLiteral("B") : QStringLiteral("A"));
    LowerLetter->setText(lower == QLatin1String("A") ? QStringLiteral("A") : QStringLiteral("B"));
}

void TCDRPrintSetupForm::CDRPrintOptionClick()
{
    // Each row pairs the upper and lower letter for one side mode; an empty string hides that
    // disc. Mode 2 hides the upper disc and shows A on the lower. With nothing checked the mode is
    // -1 and the picture is left as it was.
    static const char *const letters[7][2] = {{"A", ""}, {"", "B"}, {"", "A"}, {"B", ""},
                                              {"A", "B"}, {"A", "A"}, {"B", "B"}};
    const int mode = SideMode();
    if (mode >= 0 && mode < 7)
        ShowInsertionPicture(QLatin1String(letters[mode][0]), QLatin1String(letters[mode][1]));
}

void TCDRPrintSetupForm::KLabelPos1Change()
{
    // The labels left from the start cell to the last, inclusive. With maximum 12 and start 5, the
    // count may reach 8; the floor is 1.
    const int most = KLabelPos1->maximum() - KLabelPos1->value() + 1;
    KLabelCount->setMaximum(qMax(1, most));
}

bool TCDRPrintSetupForm::eventFilter(QObject *watched, QEvent *event)
{
    // Entering or clicking a count field selects the option it belongs to: KLabelPos gives 1 and
    // KLabelPos1 gives 2. The event still passes on.
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::MouseButtonPress) {
        if (watched->parent() == KLabelPos)
            SetMiniOption(1);
        else if (watched->parent() == KLabelPos1)
            SetMiniOption(2);
    }
    return QDialog::eventFilter(watched, event);
}

void TCDRPrintSetupForm::Button4Click()
{
    // Without a test hook, the setup dialog runs against SetupPrinter, whose settings then travel
    // with the job.
    if (OnPrinterSetup)
        OnPrinterSetup(PrinterName());
    else
        RunPrinterSetupDialog(this, PrinterName(), SetupPrinter);
}

void TCDRPrintSetupForm::Button5Click()
{
    showOffsets(OffSet->isHidden());
}

void TCDRPrintSetupForm::showOffsets(bool shown)
{
    OffSet->raise();
    // Already in the wanted state: returns, so the layout is never shifted twice.
    if (shown == !OffSet->isHidden())
        return;
    // The band height plus a 6 px gap, down when shown and up when hidden. For the 90 px band,
    // what lies below moves 96 px and the dialog grows by 96; hiding it undoes exactly that.
    const int shift = (OffSet->height() + 6) * (shown ? 1 : -1);
    for (QWidget *w : std::initializer_list<QWidget *>{CDROption, MiniCDROption, SpareGroup, OkBtn, CancelBtn})
        w->move(w->x(), w->y() + shift);
    setFixedSize(width(), height() + shift);
    OffSet->setVisible(shown);
}

void TCDRPrintSetupForm::OkBtnClick()
{
    // A margin that is not a number is told; the dialog stays for it.
    double left = 0, top = 0;
    // Both margins must parse. On the first failure the band is shown and the field focused and
    // selected, and the dialog stays open without setting the offsets.
    for (auto [field, value] : {std::pair{LeftMargin, &left}, std::pair{TopMargin, &top}}) {
        if (!ParsePrinterOffset(field->text(), *value)) {
            showOffsets(true);
            field->setFocus();
            field->selectAll();
            return;
        }
    }
    // A left margin of 2 mm gives an offset of 3; a top margin of 2 gives 2.5.
    PrintOffsetX = left + 1;
    PrintOffsetY = top + 0.5;
    bool stored = false;
    if (auto key = plat::RegistryKey::open(plat::HKEY_LOCAL_MACHINE, QString::fromLatin1(CdPrintKey), true)) {
        // The && chain stops at the first failed write, and then stored stays false.
        stored = key->writeString(QStringLiteral("LeftMargin"), LeftMargin->text())
                 && key->writeString(QStringLiteral("TopMargin"), TopMargin->text())
                 && key->writeString(QStringLiteral("SpareMargin"), Spe_Spare->text())
                 && key->writeString(QStringLiteral("SpareFlag"),
                                     Chk_Spare->isChecked() ? QStringLiteral("-1") : QStringLiteral("0"));
    }
    // A failed save only warns. The dialog still closes with mrOk, and the offsets above serve
    // this print.
    if (!stored)
        plat::ShowMessage(QStringLiteral("인쇄 여백 설정을 저장하지 못했습니다.\n이번 인쇄는 입력한 값으로 하지만, "
                                         "다음에 다시 입력해야 합니다."));
    done(plat::mrOk);
}

void TCDRPrintSetupForm::CancelBtnClick()
{
    done(plat::mrCancel);
}

QString TCDRPrintSetupForm::PrinterName() const
{
    return PrinterComboBox->currentText().trimmed();
}

int TCDRPrintSetupForm::SideMode() const
{
    return CDRPrintOptionGroup->checkedId();
}

void TCDRPrintSetupForm::SetSideMode(int mode)
{
    // Out-of-range modes are ignored.
    if (mode < 0 || mode > 6)
        return;
    CDRPrintOptionItems[mode]->setChecked(true);
    // setChecked does not emit idClicked, so the picture is updated by hand.
    CDRPrintOptionClick();
}

int TCDRPrintSetupForm::MiniOption() const
{
    return PrintOptionGroup->checkedId();
}

void TCDRPrintSetupForm::SetMiniOption(int option)
{
    // Options outside 0..2 are ignored.
    if (option >= 0 && option < 3)
        PrintOptionItems[option]->setChecked(true);
}

bool TCDRPrintSetupForm::SpareChecked() const
{
    return Chk_Spare->isChecked();
}

int TCDRPrintSetupForm::SpareValue() const
{
    return Spe_Spare->value();
}

void TCDRPrintSetupForm::placeLowerPart(int top)
{
    SpareGroup->move(SpareGroup->x(), top);
    // The buttons sit 68 px below the spare group's top.
    OkBtn->move(OkBtn->x(), top + 68);
    CancelBtn->move(CancelBtn->x(), top + 68);
}

void TCDRPrintSetupForm::AdaptForJacket()
{
    // Side modes stay visible but inert, and the insertion picture is hidden.
    CDROption->setEnabled(false);
    CDROption->setVisible(true);
    MiniCDROption->setVisible(false);
    CDRPreviewPanel->setVisible(false);
}

void TCDRPrintSetupForm::AdaptForSides()
{
    MiniCDROption->setVisible(false);
}

void TCDRPrintSetupForm::AdaptForMiniSheet(int cells)
{
    CDROption->setVisible(false);
    MiniCDROption->setVisible(true);
    // The band ends at 180 + 128 - 1 = 307, so the spare group goes to 315 and the buttons to 383.
    placeLowerPart(MiniCDROption->geometry().bottom() + 8);
    setFixedSize(width(), 450);
    for (QWidget *w : std::initializer_list<QWidget *>{KLabelPos, KLabelPos1, KLabelCount, lbl_KLabelPos,
                                                       lbl_KLabelPos1, lbl_KLabelCount})
        w->setEnabled(true);
    // A cell count of 0 or less still gives a maximum of 1.
    const int n = qMax(1, cells);
    for (QSpinBox *box : {KLabelPos, KLabelPos1, KLabelCount})
        box->setMaximum(n);
    // Called directly, because a new maximum need not change KLabelPos1's value and so may emit no
    // valueChanged.
    KLabelPos1Change();
}

} // namespace sorvane
