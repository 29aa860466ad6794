/*
 * Builds and runs the print range dialog. It has a printer group, a range box of three radio items
 * with page fields, and a printer offset box that shares the range box's spot and is toggled by
 * Button5. The constructor builds every control before FormCreate loads the captions, loads the
 * registry offsets and fills the printer list. Picking a printer passes its name to the print
 * sink, if one was given. OK writes the offset texts back and closes with mrOk.
 */
#include "sheet/QV_SelectPrintPage.h"

#include "platform/Convert.h"
#include "platform/Dialogs.h"
#include "platform/IniFile.h"
#include "platform/PrintSink.h"
#include "platform/PrinterList.h"
#include "sheet/CountryFont.h"
#include "sheet/FormControls.h"
#include "sheet/QV_Commlib.h"
#include "sheet/QV_Common.h"
#include "sheet/Spin4.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>

#include <algorithm>

namespace {

// Section of Label.Dat holding this dialog's captions.
const QString kSection = QStringLiteral("SelectPrintPage");

QString formLangFile()
{
    // Optional file: only when it exists does FormCreate take the printer group's captions and
    // font from it.
    return ProgramFolder + QStringLiteral("formlang.dat");
}

QSpinBox *makePageField(QWidget *parent, const QString &name, const QRect &geometry)
{
    auto *field = new QSpinBox(parent);
    field->setObjectName(name);
    // Page numbers run from 1 up to six digits. Each field starts disabled; PrintOption1Click
    // enables the fields its radio item uses.
    field->setRange(1, 999999); // six digits at most
    field->setValue(1);
    field->setEnabled(false);
    field->setGeometry(geometry);
    return field;
}


} // namespace

TFSpinEdit *MakePrinterOffsetField(QWidget *parent, const QString &name, const QRect &geometry)
{
    auto *field = new TFSpinEdit(parent);
    field->setObjectName(name);
    // The range is -3000 to 3000 in 0.1 steps, but at most four characters can be typed, so "-2.5"
    // fits and "12.35" does not.
    field->SetMinValue(-3000);
    field->SetMaxValue(3000);
    field->SetIncrement(0.1);
    field->setMaxLength(4);
    field->setGeometry(geometry);
    return field;
}

void LoadPrinterOffsets(TFSpinEdit *left, TFSpinEdit *top)
{
    const QString key = QString::fromLatin1(PrinterOffsetKey);
    const auto load = [&key](TFSpinEdit *field, const char *value) {
        // Both values live under PrinterOffsetKey in HKEY_LOCAL_MACHINE; a missing or empty value
        // shows as "0".
        const QString text = ReadRegString(key, QString::fromLatin1(value), HKEY_LOCAL_MACHINE);
        field->setText(text.isEmpty() ? QStringLiteral("0") : text);
    };
    load(left, LeftOffsetValue);
    load(top, TopOffsetValue);
}

void StorePrinterOffsets(const TFSpinEdit *left, const TFSpinEdit *top)
{
    const QString key = QString::fromLatin1(PrinterOffsetKey);
    // The texts are written as typed, with no check that they read as numbers.
    WriteRegString(key, QString::fromLatin1(LeftOffsetValue), left->text(), HKEY_LOCAL_MACHINE);
    WriteRegString(key, QString::fromLatin1(TopOffsetValue), top->text(), HKEY_LOCAL_MACHINE);
}

bool ParsePrinterOffset(const QString &text, double &value)
{
    bool ok = false;
    value = text.trimmed().toDouble(&ok);
    if (!ok)
        plat::ShowMessage(plat::InvalidFloatMessage(text));
    return ok;
}

void RunPrinterSetupDialog(QWidget *owner, const QString &printerName)
{
    // This overload gives the dialog a printer of its own that is dropped afterwards, so nothing
    // chosen there outlives the call.
    std::shared_ptr<QPrinter> printer;
    RunPrinterSetupDialog(owner, printerName, printer);
}

void RunPrinterSetupDialog(QWidget *owner, const QString &printerName, std::shared_ptr<QPrinter> &printer,
                           int *copies)
{
    // The caller's printer object is reused only while it names the same printer; otherwise a new
    // one replaces it, so settings carry over between calls for one printer.
    if (!printer || printer->printerName() != printerName)
        printer = plat::NewPrinterObject(printerName);
    // The copy count goes in as at least 1 and comes back only when the dialog ends with OK.
    if (copies)
        printer->setCopyCount(std::max(1, *copies));
    QPrintDialog dialog(printer.get(), owner);
    dialog.setObjectName(QStringLiteral("PrinterSetupDialog1"));
    if (plat::runModal(dialog) == plat::mrOk && copies)
        *copies = printer->copyCount();
}

void PrinterGroupControls::BuildPrinterGroup(QWidget *owner, int width, int fieldWidth, int buttonX,
                                             int buttonWidth)
{
    // Captions sit in a column at x 12 and value labels at x 66, fieldWidth wide; both buttons sit
    // at buttonX.
    GroupBox1 = MakeFormControl<QGroupBox>(owner, QStringLiteral("GroupBox1"), QStringLiteral("프린터"),
                                           QRect(8, 8, width, 166));
    Label1 = MakeFormControl<QLabel>(GroupBox1, QStringLiteral("Label1"), QStringLiteral("이름"), QRect(12, 26, 50, 20));
    PrinterComboBox = new QComboBox(GroupBox1);
    PrinterComboBox->setObjectName(QStringLiteral("PrinterComboBox"));
    PrinterComboBox->setGeometry(66, 24, fieldWidth, 22);
    Button4 = MakeFormControl<QPushButton>(GroupBox1, QStringLiteral("Button4"), QStringLiteral("속성"),
                                           QRect(buttonX, 22, buttonWidth, 26));
    // Value labels start empty; PrinterComboBoxChange fills them.
    const auto line = [&](const char *name, int top) {
        return MakeFormControl<QLabel>(GroupBox1, QString::fromLatin1(name), QString(), QRect(66, top, fieldWidth, 20));
    };
    Label2 = MakeFormControl<QLabel>(GroupBox1, QStringLiteral("Label2"), QStringLiteral("상태"), QRect(12, 56, 50, 20));
    lbl_state = line("lbl_state", 56);
    Label3 = MakeFormControl<QLabel>(GroupBox1, QStringLiteral("Label3"), QStringLiteral("종류"), QRect(12, 80, 50, 20));
    lbl_PrinterName = line("lbl_PrinterName", 80);
    Label4 = MakeFormControl<QLabel>(GroupBox1, QStringLiteral("Label4"), QStringLiteral("위치"), QRect(12, 104, 50, 20));
    lbl_port = line("lbl_port", 104);
    Label5 = MakeFormControl<QLabel>(GroupBox1, QStringLiteral("Label5"), QStringLiteral("설명"), QRect(12, 128, 50, 20));
    lbl_desc = line("lbl_desc", 128);
    Button5 = MakeFormControl<QPushButton>(GroupBox1, QStringLiteral("Button5"), QStringLiteral("여백수정"),
                                           QRect(buttonX, 124, buttonWidth, 26));
}

TQV_SelectPrintPageFrm::TQV_SelectPrintPageFrm(QWidget *parent, plat::PrintSink *printer)
    : QDialog(parent), m_printer(printer)
{
    setObjectName(QStringLiteral("QV_SelectPrintPageFrm"));
    setWindowTitle(QStringLiteral("Printing range"));
    setFixedSize(442, 349);

    // m_printer may be null, and every use of it checks for that.
    BuildPrinterGroup(this, 426, 250, 326, 88);

    PrintOption1 = new QGroupBox(QStringLiteral("Printing range"), this);
    PrintOption1->setObjectName(QStringLiteral("PrintOption1"));
    PrintOption1->setGeometry(8, 182, 426, 120);
    PrintOptionGroup = new QButtonGroup(this);
    const QString items[3] = {QStringLiteral("All pages"), QStringLiteral("Page"), QStringLiteral("시작페이지")};
    for (int i = 0; i < 3; ++i) {
        PrintOptionItems[i] = new QRadioButton(items[i], PrintOption1);
        PrintOptionItems[i]->setObjectName(QStringLiteral("PrintOption1Item%1").arg(i));
        PrintOptionItems[i]->setGeometry(12, 24 + i * 30, 110, 22);
        PrintOptionGroup->addButton(PrintOptionItems[i], i);
    }
    // All pages is the default, which matches the page fields starting disabled.
    PrintOptionItems[0]->setChecked(true);
    OnlyStartPage = makePageField(PrintOption1, QStringLiteral("OnlyStartPage"), QRect(130, 54, 80, 22));
    FromStartPage = makePageField(PrintOption1, QStringLiteral("FromStartPage"), QRect(130, 84, 80, 22));
    StaticText2 = MakeFormControl<QLabel>(PrintOption1, QStringLiteral("StaticText2"), QStringLiteral("끝 페이지"), QRect(220, 86, 70, 20));
    StaticText2->setEnabled(false);
    ToEndPage = makePageField(PrintOption1, QStringLiteral("ToEndPage"), QRect(296, 84, 80, 22));

    OffSet = new QGroupBox(QStringLiteral("Printer Offset"), this);
    OffSet->setObjectName(QStringLiteral("OffSet"));
    // Same rectangle as the range box; it stays hidden and beneath it until Button5 toggles it.
    OffSet->setGeometry(8, 182, 426, 120);
    MarginX = MakeFormControl<QLabel>(OffSet, QStringLiteral("MarginX"), QStringLiteral("왼쪽 여백 :"), QRect(12, 34, 100, 20));
    LeftMargin = MakePrinterOffsetField(OffSet, QStringLiteral("LeftMargin"), QRect(116, 32, 80, 22));
    MarginXUnit = MakeFormControl<QLabel>(OffSet, QStringLiteral("MarginXUnit"), QStringLiteral("mm"), QRect(202, 34, 30, 20));
    MarginY = MakeFormControl<QLabel>(OffSet, QStringLiteral("MarginY"), QStringLiteral("위쪽 여백 : "), QRect(12, 70, 100, 20));
    TopMargin = MakePrinterOffsetField(OffSet, QStringLiteral("TopMargin"), QRect(116, 68, 80, 22));
    MarginYUnit = MakeFormControl<QLabel>(OffSet, QStringLiteral("MarginYUnit"), QStringLiteral("mm"), QRect(202, 70, 30, 20));
    OffSet->setVisible(false);

    OKBtn = MakeFormControl<QPushButton>(this, QStringLiteral("OKBtn"), QStringLiteral("OK"), QRect(262, 314, 80, 28));
    CancelBtn = MakeFormControl<QPushButton>(this, QStringLiteral("CancelBtn"), QStringLiteral("Cancel"), QRect(350, 314, 80, 28));
    OKBtn->setDefault(true);

    setCursor(Qt::ArrowCursor);
    // The filter below switches these two buttons between the hand and arrow cursors.
    OKBtn->installEventFilter(this);
    CancelBtn->installEventFilter(this);

    connect(PrintOptionGroup, &QButtonGroup::idClicked, this, [this](int) { PrintOption1Click(); });
    connect(PrinterComboBox, &QComboBox::activated, this, [this](int) { PrinterComboBoxChange(); });
    connect(Button4, &QPushButton::clicked, this, [this] { Button4Click(); });
    connect(Button5, &QPushButton::clicked, this, [this] { Button5Click(); });
    connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { CancelBtnClick(); });

    // Centres the fixed-size dialog on the primary screen's available area when there is one.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    // Must come last, since it writes to every control built above and fills the printer list.
    FormCreate();
}

QString TQV_SelectPrintPageFrm::PrgMessage(const QString &section, const QString &key)
{
    // A key missing from Label.Dat yields the text "Null", which then shows as the caption.
    return plat::IniFile::forProgramFile(ProgramFolder + QStringLiteral("Label.Dat"))
        .readString(section, key, QStringLiteral("Null"), plat::IniFile::ProfileBufferSize);
}

void TQV_SelectPrintPageFrm::FormCreate()
{
    setWindowTitle(PrgMessage(kSection, QStringLiteral("Form")));
    PrintOption1->setTitle(PrgMessage(kSection, QStringLiteral("PrintOption1")));
    for (int i = 0; i < 3; ++i)
        PrintOptionItems[i]->setText(PrgMessage(kSection, QStringLiteral("Items%1").arg(i)));
    StaticText2->setText(PrgMessage(kSection, QStringLiteral("StaticText2")));
    OKBtn->setText(PrgMessage(kSection, QStringLiteral("OKBtn")));
    CancelBtn->setText(PrgMessage(kSection, QStringLiteral("CancelBtn")));
    OffSet->setTitle(PrgMessage(kSection, QStringLiteral("PrintRange")));
    MarginY->setText(PrgMessage(kSection, QStringLiteral("TopMargin")));
    MarginX->setText(PrgMessage(kSection, QStringLiteral("LeftMargin")));
    FormCharset = GetCountryCharset();

    // Keeps the offset box beneath the range box until Button5 raises it.
    OffSet->lower();

    LoadPrinterOffsets(LeftMargin, TopMargin);

    const QString lang = formLangFile();
    if (plat::IniFile::forProgramFile(lang).exists()) {
        const QString printForm = QStringLiteral("PRINTFORM");
        GroupBox1->setTitle(ReadIniString(lang, printForm, QStringLiteral("gbPrint")));
        Label1->setText(ReadIniString(lang, printForm, QStringLiteral("lblName")));
        Button4->setText(ReadIniString(lang, printForm, QStringLiteral("btnProperty")));
        Label2->setText(ReadIniString(lang, printForm, QStringLiteral("lblState")));
        Label3->setText(ReadIniString(lang, printForm, QStringLiteral("lblKind")));
        Label4->setText(ReadIniString(lang, printForm, QStringLiteral("lblPos")));
        Label5->setText(ReadIniString(lang, printForm, QStringLiteral("lblDesc")));
        Button5->setText(ReadIniString(lang, printForm, QStringLiteral("btnModRange")));
        // Set before FillPrinterList, because the first PrinterComboBoxChange with a printer name
        // keeps whatever lbl_state shows as its fallback caption.
        lbl_state->setText(ReadIniString(lang, QStringLiteral("CDRPrnFrm"), QStringLiteral("lStatus")));
        QWidget *fontControls[] = {GroupBox1, Label1, Button4, Label2, Label3, Label4, Label5, Button5,
                                   lbl_state, lbl_PrinterName, lbl_port, lbl_desc};
        for (QWidget *w : fontControls) {
            QFont f = w->font();
            SetFontNameFromIni(f, lang, QStringLiteral("FontName"), QStringLiteral("Country"));
            w->setFont(f);
        }
    }

    FillPrinterList();
}

void TQV_SelectPrintPageFrm::FillPrinterList()
{
    const auto provider = plat::printerProvider();
    PrinterComboBox->clear();
    const QStringList printers = provider->printerNames();
    PrinterComboBox->addItems(printers);
    // Preselects the sink's printer, else the system default, compared case-insensitively. An
    // unknown name falls back to the first entry. An empty list leaves index -1 and PrinterName
    // empty.
    QString current = m_printer ? m_printer->printerName() : provider->defaultPrinter();
    int index = PrinterComboBox->findText(current, Qt::MatchFixedString);
    if (index < 0 && PrinterComboBox->count() > 0)
        index = 0;
    PrinterComboBox->setCurrentIndex(index);
    // Called directly because setCurrentIndex does not emit activated, which fires only on a
    // user's choice.
    PrinterComboBoxChange();
    // The note is the list's: asked once per fill.
    lbl_desc->setToolTip(PrinterListNote(printers));
}

void TQV_SelectPrintPageFrm::PrintOption1Click()
{
    const int item = PrintOptionIndex();
    OnlyStartPage->setEnabled(item == 1);
    FromStartPage->setEnabled(item == 2);
    ToEndPage->setEnabled(item == 2);
    StaticText2->setEnabled(item == 2);
}

void TQV_SelectPrintPageFrm::PrinterComboBoxChange()
{
    const QString name = PrinterName();
    // Keeps the sink on the shown printer; an empty name leaves the sink as it was.
    if (m_printer && !name.isEmpty())
        m_printer->setPrinterName(name);
    TPrinterType info;
    // The labels' current texts seed info, and whatever GetPrinterInfo leaves in it is what the
    // labels show next.
    info.DriverName = lbl_PrinterName->text();
    info.PortName = lbl_port->text();
    const plat::PrinterStatusInfo st = GetPrinterInfo(name, info, ComboItems(PrinterComboBox));
    lbl_PrinterName->setText(info.DriverName);
    lbl_port->setText(info.PortName);
    lbl_desc->setText(PrinterDescriptionText(name));
    // A queue that holds jobs is named so; otherwise the status caption stays.
    if (!name.isEmpty()) {
        // Captured once, on the first non-empty name, so later calls can bring the caption back
        // after a held queue's status text replaced it.
        if (!m_statusCaptionKept) {
            m_statusCaption = lbl_state->text();
            m_statusCaptionKept = true;
        }
        lbl_state->setText(st.ok && plat::printerHeld(st.statusCode) ? PrinterStatusText(st.statusCode)
                                                                     : m_statusCaption);
    }
}

void TQV_SelectPrintPageFrm::Button4Click()
{
    // An OnPrinterSetup handler takes over. Otherwise SetupPrinter keeps one printer object across
    // clicks while the same printer stays selected.
    if (OnPrinterSetup)
        OnPrinterSetup(PrinterName());
    else
        RunPrinterSetupDialog(this, PrinterName(), SetupPrinter);
}

void TQV_SelectPrintPageFrm::Button5Click()
{
    // Raised first so that, once shown, it covers the range box in their shared rectangle; each
    // click flips its visibility.
    OffSet->raise();
    OffSet->setVisible(OffSet->isHidden());
}

void TQV_SelectPrintPageFrm::OKBtnClick()
{
    // Offsets are stored only on OK; Cancel leaves the registry as it was.
    StorePrinterOffsets(LeftMargin, TopMargin);
    done(plat::mrOk);
}

void TQV_SelectPrintPageFrm::CancelBtnClick()
{
    done(plat::mrCancel);
}

int TQV_SelectPrintPageFrm::PrintOptionIndex() const
{
    // Ids are 0 for all pages, 1 for one page and 2 for from..to, as registered in the
    // constructor.
    return PrintOptionGroup->checkedId();
}

int TQV_SelectPrintPageFrm::OnlyPage() const { return OnlyStartPage->value(); }
int TQV_SelectPrintPageFrm::FromPage() const { return FromStartPage->value(); }
int TQV_SelectPrintPageFrm::ToPage() const { return ToEndPage->value(); }
QString TQV_SelectPrintPageFrm::LeftMarginText() const { return LeftMargin->text(); }
QString TQV_SelectPrintPageFrm::TopMarginText() const { return TopMargin->text(); }

QString TQV_SelectPrintPageFrm::PrinterName() const
{
    // Trimmed; an empty list gives an empty name, which PrinterComboBoxChange treats as no
    // printer.
    return PrinterComboBox->currentText().trimmed();
}

bool TQV_SelectPrintPageFrm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == OKBtn || watched == CancelBtn) {
        auto *button = static_cast<QWidget *>(watched);
        switch (event->type()) {
        case QEvent::Enter:
            button->setCursor(Qt::PointingHandCursor);
            break;
        case QEvent::Leave:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
            // A press or release brings back the arrow even while still over the button.
            button->setCursor(Qt::ArrowCursor);
            break;
        default:
            break;
        }
    }
    // The event always continues to QDialog's handler, so the buttons still receive it.
    return QDialog::eventFilter(watched, event);
}
