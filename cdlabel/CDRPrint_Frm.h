#pragma once
// The dialog every CD print passes through: the printer with its state and
// its own settings, the printer offsets and the spare margin (kept in the
// registry), the side mode of a disc sheet or the cell range of a mini
// sheet. The print command adapts it to the surface, shows it and reads it.
#include "platform/Fonts.h"
#include "sheet/QV_SelectPrintPage.h"

#include <QDialog>
#include <QString>

#include <functional>
#include <memory>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPrinter;
class QPushButton;
class QRadioButton;
class QSpinBox;
class TFSpinEdit;

namespace sorvane {

// Registry key and values of the CD print settings (HKEY_LOCAL_MACHINE).
inline constexpr const char *CdPrintKey = "Software\\Classes\\Varnex\\ZelSorvane";

class TCDRPrintSetupForm : public QDialog, public PrinterGroupControls {
    Q_OBJECT
public:
    explicit TCDRPrintSetupForm(QWidget *parent = nullptr);
    ~TCDRPrintSetupForm() override;

    // The printer the list starts on and that a choice in the list changes
    // (the program's current printer); null: the default printer.
    QString *CurrentPrinter = nullptr;
    // The printer object the 속성 button set up; its settings go with a job
    // on that printer. The print command may hand one in.
    std::shared_ptr<QPrinter> SetupPrinter;
    // Runs the printer's own settings instead of its dialog (tests).
    std::function<void(const QString &printerName)> OnPrinterSetup;
    // Set by the print button: left margin + 1 and top margin + 0.5 (mm).
    double PrintOffsetX = 0;
    double PrintOffsetY = 0;
    // Character set the captions of Sorvane.Dat take (QFont keeps none).
    plat::FontCharset FormCharset = plat::DEFAULT_CHARSET;

    // Controls ----------------------------------------------------------------
    QGroupBox *OffSet;           // "Printer Offset"
    QLabel *MarginX;
    TFSpinEdit *LeftMargin;
    QLabel *MarginY;
    TFSpinEdit *TopMargin;
    QGroupBox *CDROption;
    QGroupBox *CDRPrintOption;   // "츨력방법"
    QRadioButton *CDRPrintOptionItems[7];
    QButtonGroup *CDRPrintOptionGroup;
    QWidget *CDRPreviewPanel;
    QWidget *UpperDisc;
    QWidget *LowerDisc;
    QLabel *UpperLetter;
    QLabel *LowerLetter;
    QGroupBox *MiniCDROption;
    QGroupBox *PrintOption;      // "인쇄 옵션"
    QRadioButton *PrintOptionItems[3];
    QButtonGroup *PrintOptionGroup;
    QSpinBox *KLabelPos;
    QLabel *lbl_KLabelPos;       // "째 라벨부터"
    QSpinBox *KLabelPos1;
    QLabel *lbl_KLabelPos1;      // "째 라벨부터"
    QSpinBox *KLabelCount;
    QLabel *lbl_KLabelCount;     // "장"
    QGroupBox *SpareGroup;       // "인쇄 여유공간"
    QCheckBox *Chk_Spare;
    QSpinBox *Spe_Spare;
    QPushButton *OkBtn;          // "인 쇄"
    QPushButton *CancelBtn;      // "취 소"

    // Read by the print command ------------------------------------------------
    QString PrinterName() const; // the list's text, trimmed
    int SideMode() const;        // CDRPrintOption item
    void SetSideMode(int mode);
    int MiniOption() const;      // PrintOption item
    void SetMiniOption(int option);
    bool SpareChecked() const;
    int SpareValue() const;

    // The print command's adaptations --------------------------------------------
    // Jacket or case: side modes disabled (still shown), no mini options.
    void AdaptForJacket();
    // Disc sides: no mini options.
    void AdaptForSides();
    // Mini sheet of n cells: no side modes, height 450, the mini options
    // enabled with n as the three maxima.
    void AdaptForMiniSheet(int cells);

    // Handlers -----------------------------------------------------------------
    void FormCreate();
    void FillPrinterList();
    void PrinterComboBoxChange();
    void ShowPrinterStatus(const QString &printerName);
    // Either letter may be empty (no picture).
    void ShowInsertionPicture(const QString &upper, const QString &lower);
    void CDRPrintOptionClick();
    void KLabelPos1Change();
    void Button4Click();
    void Button5Click();
    void OkBtnClick();
    void CancelBtnClick();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void placeLowerPart(int top);
    // Shows or hides the offsets in a band of their own under the printer,
    // moving what lies below and growing the dialog by it.
    void showOffsets(bool shown);
};

} // namespace sorvane
