/*
 * Checks the print-range dialog against a temporary program folder, the test's own registry and a
 * replaceable printer provider. The fixture copies the shipped label.dat and installs two fixed
 * printers, so captions, the printer list and the driver and port labels are known in advance.
 * Individual tests rewrite label.dat or formlang.dat, or swap the provider, before constructing
 * the form, because the form reads them while it is built. Modal runs are scripted through
 * DialogScript, whose pushed callbacks click buttons inside the dialog, and shown() records every
 * message or dialog raised. OK stores the offsets, which the next dialog reads back.
 */
#include "ControlTestUtil.h"
#include "common/TestEnv.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/PrintSink.h"
#include "platform/PrinterList.h"
#include "sheet/QV_Commlib.h"
#include "sheet/QV_SelectPrintPage.h"
#include "sheet/Spin4.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <gtest/gtest.h>

#include <functional>

namespace {

using testenv::writeFile;

// Reads one offset value back from the machine-wide registry key the dialog writes on OK; an empty
// string means nothing was stored.
QString storedOffset(const char *value)
{
    return ReadRegString(QString::fromLatin1(PrinterOffsetKey), QString::fromLatin1(value), HKEY_LOCAL_MACHINE);
}

// Two printers with distinct driver and port texts, so the labels reveal which printer was
// queried; the first field is the name the combo box lists.
const plat::PrinterDescription kLaser{QStringLiteral("Laser"), QStringLiteral("HP LaserJet"),
                                      QStringLiteral("usb://HP/LaserJet"), 3, {}};
const plat::PrinterDescription kLabel{QStringLiteral("Label"), QStringLiteral("Zebra ZT410"),
                                      QStringLiteral("socket://10.0.0.5"), 3, {}};

// A printer that is listed but cannot be queried.
class BrokenProvider : public plat::PrinterProvider {
public:
    QStringList printerNames() const override { return {QStringLiteral("Broken")}; }
    QString defaultPrinter() const override { return QStringLiteral("Broken"); }
    // Every query returns an error, which the dialog reports as a message instead of filling its
    // labels.
    plat::PrinterStatusInfo printerInfo(const QString &) const override
    {
        plat::PrinterStatusInfo info;
        info.error = QStringLiteral("offline");
        return info;
    }
};

// Program folder and registry of the test's own, two printers, and the
// program's label.dat.
class SelectPrintPageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Points the program folder at the test environment and names its data file; the copied
        // label.dat supplies the captions the first test expects.
        SetProgramFiles(QStringLiteral("Label.Dat"));
        QFile::copy(testenv::sourcePath(QStringLiteral("data/Label.dat")), program + "/Label.Dat");
        // Label, not the first listed printer, is the default, so tests can tell the default apart
        // from index 0.
        plat::setPrinterProvider(std::make_shared<plat::FixedPrinterProvider>(
            QList<plat::PrinterDescription>{kLaser, kLabel}, QStringLiteral("Label")));
    }
    void TearDown() override
    {
        // Resets the global provider and program paths so that no later test sees this fixture's
        // printers or folder.
        plat::setPrinterProvider(nullptr);
        ProgramFolder.clear();
        IniFileName.clear();
    }
    testenv::ProgramEnv env;
    // Bound to env's folder; env is declared first, so it is built before this reference is taken.
    const QString &program = env.program;
};

TEST_F(SelectPrintPageTest, CaptionsComeFromLabelDat)
{
    TQV_SelectPrintPageFrm form;
    // These texts come from the label.dat copied in SetUp.
    EXPECT_EQ(form.windowTitle(), QStringLiteral("인쇄 범위"));
    EXPECT_EQ(form.PrintOptionItems[0]->text(), QStringLiteral("전체 페이지"));
    EXPECT_EQ(form.StaticText2->text(), QStringLiteral("끝 페이지"));
    EXPECT_EQ(form.OKBtn->text(), QStringLiteral("확인"));
    EXPECT_EQ(form.CancelBtn->text(), QStringLiteral("취소"));
    EXPECT_EQ(form.MarginX->text(), QStringLiteral("왼쪽 여백 :"));
    // Controls label.dat does not name keep their own texts.
    EXPECT_EQ(form.Button5->text(), QStringLiteral("여백수정"));
    EXPECT_EQ(form.GroupBox1->title(), QStringLiteral("프린터"));
}

TEST_F(SelectPrintPageTest, MissingSectionShowsNullInEveryCaptionItFills)
{
    // The replaced label.dat lacks the dialog's section, so every caption it would supply reads
    // Null; Label1, which formlang.dat names instead, keeps its own text.
    writeFile(program + "/Label.Dat", "[MainForm]\nCaption=x\n");
    TQV_SelectPrintPageFrm form;
    const QString null = QStringLiteral("Null");
    const QString texts[] = {form.windowTitle(), form.PrintOption1->title(),
                             form.PrintOptionItems[0]->text(), form.PrintOptionItems[1]->text(),
                             form.PrintOptionItems[2]->text(), form.StaticText2->text(),
                             form.OKBtn->text(), form.CancelBtn->text(), form.OffSet->title(),
                             form.MarginY->text(), form.MarginX->text()};
    for (const QString &t : texts)
        EXPECT_EQ(t, null);
    EXPECT_EQ(form.Label1->text(), QStringLiteral("이름"));
}

TEST_F(SelectPrintPageTest, FormLangDatRenamesThePrinterGroup)
{
    // formlang.dat supplies the printer group captions, the status text from a second section and
    // the font family from the FontName section.
    writeFile(program + "/formlang.dat",
              "[PRINTFORM]\ngbPrint=Printer\nlblName=Name\nbtnProperty=Properties\n"
              "[CDRPrnFrm]\nlStatus=Ready\n[FontName]\nCountry=Arial\n");
    TQV_SelectPrintPageFrm form;
    EXPECT_EQ(form.GroupBox1->title(), QStringLiteral("Printer"));
    EXPECT_EQ(form.Label1->text(), QStringLiteral("Name"));
    EXPECT_EQ(form.Button4->text(), QStringLiteral("Properties"));
    EXPECT_EQ(form.lbl_state->text(), QStringLiteral("Ready"));
    EXPECT_EQ(form.Label5->text(), QStringLiteral("0")); // missing keys read "0"
    EXPECT_EQ(form.lbl_port->font().family(), QStringLiteral("Arial"));
}

TEST_F(SelectPrintPageTest, PrinterListShowsDriverAndPortOfTheChosenPrinter)
{
    plat::DialogScript script;
    TQV_SelectPrintPageFrm form;
    // Both fixture printers are listed in provider order, but the selection starts on the default
    // printer, not on index 0.
    ASSERT_EQ(form.PrinterComboBox->count(), 2);
    EXPECT_EQ(form.PrinterComboBox->itemText(0), QStringLiteral("Laser"));
    EXPECT_EQ(form.PrinterName(), QStringLiteral("Label")); // the default printer
    EXPECT_EQ(form.lbl_PrinterName->text(), QStringLiteral("Zebra ZT410"));
    EXPECT_EQ(form.lbl_port->text(), QStringLiteral("socket://10.0.0.5"));
    EXPECT_TRUE(form.lbl_desc->text().isEmpty());

    form.PrinterComboBox->setCurrentIndex(0);
    // The change handler re-queries the chosen printer; a printer that answers raises no message.
    form.PrinterComboBoxChange();
    EXPECT_EQ(form.lbl_PrinterName->text(), QStringLiteral("HP LaserJet"));
    EXPECT_EQ(form.lbl_port->text(), QStringLiteral("usb://HP/LaserJet"));
    EXPECT_TRUE(script.shown().empty());
}

TEST_F(SelectPrintPageTest, ChoosingAPrinterMakesItTheCallersPrinter)
{
    plat::RecordingPrintSink sink(plat::printerProvider());
    ASSERT_TRUE(sink.setPrinterName(QStringLiteral("Laser")));
    // With a print sink the form starts on the sink's current printer instead of the provider's
    // default, and a new choice in the list is written back to the sink.
    TQV_SelectPrintPageFrm form(nullptr, &sink);
    EXPECT_EQ(form.PrinterName(), QStringLiteral("Laser")); // the caller's current printer
    form.PrinterComboBox->setCurrentIndex(1);
    form.PrinterComboBoxChange();
    EXPECT_EQ(sink.printerName(), QStringLiteral("Label"));
}

TEST_F(SelectPrintPageTest, APrinterThatCannotBeQueriedReportsAndLeavesTheLabels)
{
    plat::setPrinterProvider(std::make_shared<BrokenProvider>());
    plat::DialogScript script;
    TQV_SelectPrintPageFrm form;
    EXPECT_EQ(form.PrinterName(), QStringLiteral("Broken"));
    // Exactly one message is shown during construction, and the driver and port labels stay empty.
    ASSERT_EQ(script.shown().size(), 1u);
    EXPECT_EQ(script.shown()[0].text, QStringLiteral("프린터 정보를 읽을 수 없습니다."));
    EXPECT_TRUE(form.lbl_PrinterName->text().isEmpty());
    EXPECT_TRUE(form.lbl_port->text().isEmpty());
}

// What the dialog tells of a printer it cannot use is Korean, whichever way
// the printer fails.
TEST_F(SelectPrintPageTest, PrinterFailuresAreToldInKorean)
{
    struct Route {
        const char *name;
        std::function<void(plat::DialogScript &)> run;
    } routes[] = {
        {"a listed printer that cannot be asked",
         [](plat::DialogScript &) {
             plat::setPrinterProvider(std::make_shared<BrokenProvider>());
             TQV_SelectPrintPageFrm form;
         }},
        {"a printer removed since the list was filled",
         [](plat::DialogScript &script) {
             TQV_SelectPrintPageFrm form;
             // Drops anything shown while the form was built, so only the message from the
             // activation is counted.
             script.clear();
             plat::setPrinterProvider(std::make_shared<plat::FixedPrinterProvider>(
                 QList<plat::PrinterDescription>{kLabel}, QStringLiteral("Label")));
             form.PrinterComboBox->setCurrentIndex(0);
             // The combo box still lists Laser from the first provider, but the new provider no
             // longer knows it, so activating index 0 makes the query fail.
             emit form.PrinterComboBox->activated(0);
         }},
    };
    for (const Route &r : routes) {
        SCOPED_TRACE(r.name);
        plat::DialogScript script;
        r.run(script);
        ASSERT_EQ(script.shown().size(), 1u);
        const QString text = script.shown()[0].text;
        // A Latin letter would mean part of the message is not Korean.
        EXPECT_FALSE(text.contains(QRegularExpression(QStringLiteral("[A-Za-z]")))) << text.toStdString();
    }
}

TEST_F(SelectPrintPageTest, NoPrintersLeavesTheListEmpty)
{
    // A default-constructed fixed provider lists no printers; the form then stays silent instead
    // of reporting a failure.
    plat::setPrinterProvider(std::make_shared<plat::FixedPrinterProvider>());
    plat::DialogScript script;
    TQV_SelectPrintPageFrm form;
    EXPECT_EQ(form.PrinterComboBox->count(), 0);
    EXPECT_TRUE(form.PrinterName().isEmpty());
    EXPECT_TRUE(script.shown().empty());
}

TEST_F(SelectPrintPageTest, PrinterSettingsRunForTheChosenPrinter)
{
    TQV_SelectPrintPageFrm form;
    QStringList asked;
    // The hook receives the selected printer's name, here the default Label.
    form.OnPrinterSetup = [&](const QString &name) { asked << name; };
    form.Button4->click();
    EXPECT_EQ(asked, QStringList{QStringLiteral("Label")});

    // Without a replacement the system's print dialog runs as a modal window.
    form.OnPrinterSetup = nullptr;
    plat::DialogScript script;
    form.Button4->click();
    ASSERT_EQ(script.shown().size(), 1u);
    EXPECT_EQ(script.shown()[0].kind, plat::ShownDialog::Modal);
    EXPECT_EQ(script.shown()[0].text, QStringLiteral("PrinterSetupDialog1"));
}

TEST_F(SelectPrintPageTest, OffsetsStartAtZeroAndOkStoresThemForTheNextDialog)
{
    plat::DialogScript script;
    {
        TQV_SelectPrintPageFrm form;
        EXPECT_EQ(form.LeftMarginText(), QStringLiteral("0"));
        EXPECT_EQ(form.TopMarginText(), QStringLiteral("0"));
        // pushModal queues a callback that runs on the dialog once runModal starts it; clicking OK
        // ends the run with mrOk.
        script.pushModal([](QDialog &d) {
            auto &f = static_cast<TQV_SelectPrintPageFrm &>(d);
            f.LeftMargin->setText(QStringLiteral("1.5"));
            f.TopMargin->setText(QStringLiteral("-2"));
            f.OKBtn->click();
        });
        EXPECT_EQ(plat::runModal(form), plat::mrOk);
    }
    // The form is destroyed before the registry is read, so the values come from OK itself; a new
    // dialog then starts from them, including the negative one.
    EXPECT_EQ(storedOffset(LeftOffsetValue), QStringLiteral("1.5"));
    EXPECT_EQ(storedOffset(TopOffsetValue), QStringLiteral("-2"));
    TQV_SelectPrintPageFrm again;
    EXPECT_EQ(again.LeftMarginText(), QStringLiteral("1.5"));
    EXPECT_EQ(again.TopMarginText(), QStringLiteral("-2"));
}

TEST_F(SelectPrintPageTest, CancelAndEscapeStoreNothing)
{
    plat::DialogScript script;
    TQV_SelectPrintPageFrm form;
    script.pushModal([](QDialog &d) {
        auto &f = static_cast<TQV_SelectPrintPageFrm &>(d);
        f.LeftMargin->setText(QStringLiteral("9"));
        f.CancelBtn->click();
    });
    EXPECT_EQ(plat::runModal(form), plat::mrCancel);
    script.pushModal([](QDialog &d) {
        static_cast<TQV_SelectPrintPageFrm &>(d).TopMargin->setText(QStringLiteral("7"));
        d.reject(); // Escape or the close box
    });
    EXPECT_EQ(plat::runModal(form), plat::mrCancel);
    // Neither way of closing writes anything: both keys are still empty in the test's fresh
    // registry.
    EXPECT_TRUE(storedOffset(LeftOffsetValue).isEmpty());
    EXPECT_TRUE(storedOffset(TopOffsetValue).isEmpty());
}

TEST_F(SelectPrintPageTest, OkGivesTheRangeAndOffsetsToTheCaller)
{
    plat::DialogScript script;
    TQV_SelectPrintPageFrm form;
    script.pushModal([](QDialog &d) {
        auto &f = static_cast<TQV_SelectPrintPageFrm &>(d);
        // Item 2 is the from-to range; OnlyPage keeps its initial 1 and TopMargin its initial 0,
        // because only the range fields and the left offset are edited.
        f.PrintOptionItems[2]->click();
        f.FromStartPage->setValue(3);
        f.ToEndPage->setValue(12);
        f.LeftMargin->setText(QStringLiteral("0.5"));
        f.OKBtn->click();
    });
    ASSERT_EQ(plat::runModal(form), plat::mrOk);
    EXPECT_EQ(form.PrintOptionIndex(), 2);
    EXPECT_EQ(form.FromPage(), 3);
    EXPECT_EQ(form.ToPage(), 12);
    EXPECT_EQ(form.OnlyPage(), 1);
    EXPECT_EQ(form.LeftMarginText(), QStringLiteral("0.5"));
    EXPECT_EQ(form.TopMarginText(), QStringLiteral("0"));
}

TEST_F(SelectPrintPageTest, RangeKindEnablesItsPageFields)
{
    struct Case {
        int item;
        bool only, from, to;
    };
    // Cases run in the order 1, 2, 0, so each one also checks that the fields of the previous kind
    // are disabled again; StaticText2 follows the end-page field.
    const Case cases[] = {{1, true, false, false}, {2, false, true, true}, {0, false, false, false}};
    TQV_SelectPrintPageFrm form;
    EXPECT_EQ(form.PrintOptionIndex(), 0);
    EXPECT_FALSE(form.OnlyStartPage->isEnabled());
    EXPECT_FALSE(form.FromStartPage->isEnabled());
    EXPECT_FALSE(form.ToEndPage->isEnabled());
    for (const Case &c : cases) {
        form.PrintOptionItems[c.item]->click();
        SCOPED_TRACE(c.item);
        EXPECT_EQ(form.PrintOptionIndex(), c.item);
        EXPECT_EQ(form.OnlyStartPage->isEnabled(), c.only);
        EXPECT_EQ(form.FromStartPage->isEnabled(), c.from);
        EXPECT_EQ(form.ToEndPage->isEnabled(), c.to);
        EXPECT_EQ(form.StaticText2->isEnabled(), c.to);
    }
}

TEST_F(SelectPrintPageTest, FieldsKeepTheirLimits)
{
    TQV_SelectPrintPageFrm form;
    for (QSpinBox *page : {form.OnlyStartPage, form.FromStartPage, form.ToEndPage}) {
        // Page fields start at 1 and clamp to the range 1..999999.
        EXPECT_EQ(page->value(), 1);
        page->setValue(0);
        EXPECT_EQ(page->value(), 1);
        page->setValue(1000000);
        EXPECT_EQ(page->value(), 999999);
    }
    for (TFSpinEdit *offset : {form.LeftMargin, form.TopMargin}) {
        // Offset fields clamp large values to 3000 and step by 0.1 on UpClick, so 1 becomes 1.1.
        EXPECT_EQ(offset->maxLength(), 4);
        offset->SetValue(5000);
        EXPECT_EQ(offset->text(), QStringLiteral("3000"));
        offset->SetValue(-5000);
        EXPECT_EQ(offset->text(), QStringLiteral("-300")); // four characters at most
        offset->setText(QStringLiteral("1"));
        offset->UpClick();
        EXPECT_EQ(offset->text(), QStringLiteral("1.1"));
    }
}

TEST_F(SelectPrintPageTest, OffsetBoxToggles)
{
    TQV_SelectPrintPageFrm form;
    // The offset group starts hidden, and each click of Button5 flips its visibility.
    EXPECT_TRUE(form.OffSet->isHidden());
    form.Button5->click();
    EXPECT_FALSE(form.OffSet->isHidden());
    form.Button5->click();
    EXPECT_TRUE(form.OffSet->isHidden());
}

TEST_F(SelectPrintPageTest, HandCursorOverOkAndCancel)
{
    TQV_SelectPrintPageFrm form;
    // OK and Cancel show the hand cursor only while the pointer is over them.
    for (QPushButton *b : {form.OKBtn, form.CancelBtn}) {
        ctltest::sendEnter(b);
        EXPECT_EQ(b->cursor().shape(), Qt::PointingHandCursor);
        ctltest::sendLeave(b);
        EXPECT_EQ(b->cursor().shape(), Qt::ArrowCursor);
    }
}

} // namespace
