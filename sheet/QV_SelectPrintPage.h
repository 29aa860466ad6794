#pragma once
#include <memory>

class QPrinter;
// The print range dialog shown before printing from the preview: the printer
// with its driver and port, the printer's own settings, the two printer offsets
// in millimetres (stored for later jobs when closed with OK) and the range of
// pages. The caller reads the fields after it closes with OK.
#include "platform/Fonts.h"

#include <QDialog>
#include <QString>
#include <functional>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QButtonGroup;
class TFSpinEdit;
class QRect;

namespace plat {
class PrintSink;
}

// Registry key and values of the printer offsets (HKEY_LOCAL_MACHINE).
inline constexpr const char *PrinterOffsetKey = "Software\\VARNEX\\Vellora";
inline constexpr const char *LeftOffsetValue = "LeftMargin";
inline constexpr const char *TopOffsetValue = "TopMargin";

// A printer-offset field in millimetres: -3000 to 3000 in steps of 0.1, four
// characters.
TFSpinEdit *MakePrinterOffsetField(QWidget *parent, const QString &name, const QRect &geometry);
// The stored offsets into the two fields ("0" where none is stored).
void LoadPrinterOffsets(TFSpinEdit *left, TFSpinEdit *top);
// Stores the two fields' texts for later jobs.
void StorePrinterOffsets(const TFSpinEdit *left, const TFSpinEdit *top);
// An offset field's text (trimmed) as millimetres; a text that is not a
// number is told and answers false.
bool ParsePrinterOffset(const QString &text, double &value);
// The printer's own settings dialog for the named printer.
void RunPrinterSetupDialog(QWidget *owner, const QString &printerName);
// The same on a printer object that is kept: made (or made again for another
// printer) in `printer`, so that what the user sets there applies to the job.
// With copies, the dialog shows that count and a confirmed dialog writes the
// count chosen there back into it.
void RunPrinterSetupDialog(QWidget *owner, const QString &printerName, std::shared_ptr<QPrinter> &printer,
                           int *copies = nullptr);

// The printer group both print dialogs open with: the printer list with its
// settings button, the queue's state, driver, port and description, and the
// button that shows the offsets.
struct PrinterGroupControls {
    QGroupBox *GroupBox1;        // "프린터"
    QLabel *Label1;              // "이름"
    QComboBox *PrinterComboBox;
    QPushButton *Button4;        // "속성"
    QLabel *Label2;              // "상태"
    QLabel *lbl_state;
    QLabel *Label3;              // "종류"
    QLabel *lbl_PrinterName;
    QLabel *Label4;              // "위치"
    QLabel *lbl_port;
    QLabel *Label5;              // "설명"
    QLabel *lbl_desc;
    QPushButton *Button5;        // "여백수정"

    // Builds the group in owner at (8, 8), width wide; the list and the
    // lines are fieldWidth wide, the buttons buttonWidth wide at buttonX.
    void BuildPrinterGroup(QWidget *owner, int width, int fieldWidth, int buttonX, int buttonWidth);
};

class TQV_SelectPrintPageFrm : public QDialog, public PrinterGroupControls {
    Q_OBJECT
public:
    // printer: the caller's current printer, set when another entry is
    // chosen; without one the dialog starts on the default printer.
    explicit TQV_SelectPrintPageFrm(QWidget *parent = nullptr, plat::PrintSink *printer = nullptr);

    // Controls ---------------------------------------------------------------
    QGroupBox *OffSet;           // "Printer Offset"
    QLabel *MarginX;
    TFSpinEdit *LeftMargin;
    QLabel *MarginXUnit;         // "mm"
    QLabel *MarginY;
    TFSpinEdit *TopMargin;
    QLabel *MarginYUnit;         // "mm"
    QGroupBox *PrintOption1;     // radio group
    QRadioButton *PrintOptionItems[3];
    QButtonGroup *PrintOptionGroup;
    QSpinBox *OnlyStartPage;
    QSpinBox *FromStartPage;
    QLabel *StaticText2;         // "끝 페이지"
    QSpinBox *ToEndPage;
    QPushButton *OKBtn;
    QPushButton *CancelBtn;

    // Character set the form's texts take (QFont keeps none).
    plat::FontCharset FormCharset = plat::DEFAULT_CHARSET;

    // Runs the printer's own settings for the named printer. Unset: a print
    // dialog on a QPrinter for that printer, run with plat::runModal.
    std::function<void(const QString &printerName)> OnPrinterSetup;

    // Result -----------------------------------------------------------------
    // Radio item: 0 all pages, 1 one page, 2 from .. to.
    int PrintOptionIndex() const;
    int OnlyPage() const;
    int FromPage() const;
    int ToPage() const;
    QString LeftMarginText() const;
    QString TopMarginText() const;
    // The entry chosen in the printer list (trimmed); empty when none.
    QString PrinterName() const;

    // Handlers ---------------------------------------------------------------
    // A text of label.dat [section] key beside the program; "Null" when missing.
    static QString PrgMessage(const QString &section, const QString &key);
    void PrintOption1Click();
    void PrinterComboBoxChange();
    void Button4Click();
    void Button5Click();
    void OKBtnClick();
    void CancelBtnClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormCreate();
    void FillPrinterList();

    plat::PrintSink *m_printer;
    QString m_statusCaption;
    bool m_statusCaptionKept = false;

public:
    // The printer object the 속성 button configured, for the job.
    std::shared_ptr<QPrinter> SetupPrinter;
};
