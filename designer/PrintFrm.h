#pragma once
// The print dialog shown by the print command: the printer, the range (the
// whole job, from a start cell on a page, a number of labels from a start
// cell, or a page range), the start cell picked on a miniature of the sheet,
// copies, cut lines, the printer offsets and a test print drawn on screen.
// The print command reads the controls after the dialog closed with OK; the
// dialog itself prints nothing.
#include "sheet/Spin4.h"

#include <QDialog>
#include <QImage>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class IMergeCursor;
class ISheetPageControl;
class TQV_DBGrid;
class TQV_LabelSize;
class TQV_WorkLabel;

namespace plat {
class Canvas;
class ControlContainer;
}

// Integer spin edit: the text is the value, MinValue .. MaxValue bound it
// when they differ (equal bounds leave it free), as the class library's
// spin edit does. Every change of the text fires textChanged.
class TPrintSpinEdit : public TFSpinEdit {
    Q_OBJECT
public:
    explicit TPrintSpinEdit(QWidget *parent = nullptr);

    // The text as an integer; MinValue when it is not one.
    int value() const;
    // Writes the value, brought into the bounds when they differ.
    void setValue(int v);
    int MinValue() const { return int(TFSpinEdit::MinValue()); }
    void SetMinValue(int v) { TFSpinEdit::SetMinValue(v); }
    int MaxValue() const { return int(TFSpinEdit::MaxValue()); }
    void SetMaxValue(int v) { TFSpinEdit::SetMaxValue(v); }

    bool IsValidChar(QChar key) const override;
    void UpClick() override;
    void DownClick() override;

protected:
    void focusOutEvent(QFocusEvent *event) override;

private:
    int checkValue(int64_t v) const;
};

// One cell of the sheet miniature: a shape of the stock's label kind in its
// brush colour. Tag is the cell number (1 is the top left cell, row by row).
class TPrintCellShape : public QWidget {
    Q_OBJECT
public:
    TPrintCellShape(QWidget *parent, int tag, uint8_t shape);

    int Tag;
    uint8_t Shape; // 0 rectangle, 2 rounded rectangle, 5 circle (TShapeType)
    QColor BrushColor() const { return m_brush; }
    void SetBrushColor(const QColor &color);

    std::function<void(TPrintCellShape *sender)> OnMouseDown;
    std::function<void(TPrintCellShape *sender)> OnMouseEnter;
    std::function<void(TPrintCellShape *sender)> OnMouseLeave;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QColor m_brush = Qt::white;
};

// The test picture: shows its image at the top left.
class TPrintTestImage : public QWidget {
    Q_OBJECT
public:
    explicit TPrintTestImage(QWidget *parent = nullptr);
    QImage &Picture() { return m_picture; }
    const QImage &Picture() const { return m_picture; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_picture;
};

class QPrinter;

class TPrintFrm : public QDialog {
    Q_OBJECT
public:
    // Builds the controls and runs FormCreate.
    explicit TPrintFrm(QWidget *owner = nullptr);
    ~TPrintFrm() override;

    // State handed over by the print command (before SetPrintCounts) -------
    ISheetPageControl *LabelPageControl = nullptr;
    ISheetPageControl *MasterPageControl = nullptr;
    bool EditingMaster = false;
    TQV_DBGrid *DataGrid = nullptr;
    TQV_DBGrid *BarcodeGrid = nullptr;
    // When set, read instead of the grids' data sets.
    IMergeCursor *DataList = nullptr;
    IMergeCursor *BarcodeList = nullptr;
    // Holds the objects of the label being edited, at WorkSpaceZoom percent.
    plat::ControlContainer *WorkSpace = nullptr;
    int WorkSpaceZoom = 100;
    // Whether label 1 of page 1, the merge template, is the label on the
    // work space; else it is read from its panel.
    bool TemplateOnWorkSpace = true;
    // Label.dat beside the program, for [Option] "dbnull".
    QString LabelDatPath;
    // Runs the printer's own settings for the named printer. Unset: a print
    // dialog on a QPrinter for that printer, run with plat::runModal.
    std::function<void(const QString &printerName)> OnPrinterSetup;
    // The printer object the 속성 button configured, for the job.
    std::shared_ptr<QPrinter> SetupPrinter;

    // Own state ---------------------------------------------------------------
    // The job is a merge job.
    bool DataMode = false;
    // Labels the job can print. Wider than a Word: data lists may hold more
    // than 65,535 records and the count sets the label-count limit.
    int64_t RecordTotal = 0;
    // Test-picture pixels per pixel of the design.
    double PreviewScale = 0;

    // Keeps the geometry and builds the miniature. Called first.
    void LayoutSheetPreview(const TQV_LabelSize &labelSize);
    // Spin-edit limits and counts; called after the grids and page controls
    // were handed over.
    void SetPrintCounts(const TQV_LabelSize &labelSize, bool dataMode);
    // The chosen printer (trimmed); empty when no entry is selected.
    QString PrinterName() const;

    // Controls ----------------------------------------------------------------
    QTabWidget *PageControl1;
    QWidget *TabSheet1; // "프린터/인쇄범위"
    QWidget *TabSheet2; // "여백/미리보기"

    QGroupBox *GroupBox1; // "프린터"
    QComboBox *PrinterComboBox;
    QPushButton *Button4; // "속성"
    QLabel *Label1, *Label2, *Label3, *Label4; // "상태 : ", "종류 : ", "위치 : ", "설명 : "
    QLabel *lbl_state;
    QLabel *lbl_PrinterName;
    QLabel *lbl_port;
    QLabel *lbl_desc;
    QLabel *Label9;
    QCheckBox *Chk_DBPos;

    QGroupBox *GroupBox2; // "인쇄범위"
    QRadioButton *Rdo_All;
    QRadioButton *Rdo_Start;
    QRadioButton *Rdo_Part;
    TPrintSpinEdit *Spe_Sheet;
    QLabel *lbl_Sheet; // "개"
    QRadioButton *Rdo_Page;
    TPrintSpinEdit *Spe_pFrom;
    QLabel *lbl_pFrom; // "부터"
    TPrintSpinEdit *Spe_pTo;
    QLabel *lbl_pTo; // "까지"
    QCheckBox *Chk_AllPrint;

    QGroupBox *GroupBox3; // "시작위치"
    QLabel *lbl_Page;    // "페이지 : "
    TPrintSpinEdit *Spe_Page;
    QLabel *lbl_Rows;    // "줄 : "
    TPrintSpinEdit *Spe_Rows;
    QLabel *lbl_Columns; // "칸 : "
    TPrintSpinEdit *Spe_Columns;
    QFrame *Pnl_PrvForm;
    QWidget *Shp_Shadow;
    QWidget *Pnl_LabelFrm;

    QGroupBox *GroupBox4; // "인쇄매수"
    QRadioButton *Rdo_PrintPaperSheet;
    TPrintSpinEdit *Spe_PaperSheet;
    QLabel *lbl_PaperSheet; // "매"

    QGroupBox *GroupBox5; // "설정"
    QCheckBox *Chk_Cutline;

    QPushButton *Button1; // "인쇄"
    QPushButton *Button3; // "취소"

    QGroupBox *OffSet; // "Printer Offset"
    QLabel *MarginX;   // "왼쪽 여백 :"
    TFSpinEdit *LeftMargin;
    QLabel *MarginY;   // "위쪽 여백 : "
    TFSpinEdit *TopMargin;

    QGroupBox *GroupBox6; // "미리보기"
    QFrame *Pnl_PrintTestFrm;
    QWidget *Shp_PrintTestShadow;
    QWidget *Pnl_PrintTest;
    TPrintTestImage *Img_PrintTest;
    QPushButton *Btn_PrintTest; // "테스트 인쇄"

    QGroupBox *GroupBox7; // "인쇄방향"
    QRadioButton *Rdo_Portrait;  // "세로인쇄"
    QRadioButton *Rdo_Landscape; // "가로인쇄"

    QGroupBox *GroupBox8; // "팁(Tip)"

    // Wraps one-line label text during the test print (never shown).
    QPlainTextEdit *imsiMemo;

    // The miniature's cells, by number (null when there is no such cell).
    TPrintCellShape *CellShape(int tag) const;
    int CellShapeCount() const { return int(m_cells.size()); }
    // The picture the last test print drew.
    const QImage &TestPicture() const;

    // Handlers ----------------------------------------------------------------
    void FormCreate();
    void FormShow();
    void FormPaint();
    void FormMouseMove();
    // Esc (27) closes the dialog as cancelled.
    void FormKeyPress(QChar &key);
    void FillPrinterList();
    void PrinterComboBoxChange();
    void Button4Click();
    void Button1Click();
    void Button3Click();
    void Rdo_AllClick();
    void Rdo_StartClick();
    void Rdo_PartClick();
    void Rdo_PageClick();
    void Rdo_PrintPaperSheetClick();
    // sender: the spin edit that changed, or null.
    void Spe_PageChange(TPrintSpinEdit *sender);
    // Change of Spe_Rows or Spe_Columns.
    void Spe_RowsChange(TPrintSpinEdit *sender);
    void Spe_SheetChange();
    void Spe_pFromChange();
    void Btn_PrintTestClick();
    void QV_ShapeMouseDown(TPrintCellShape *sender);
    void QV_MouseEnter(TPrintCellShape *sender);
    void QV_MouseLeave(TPrintCellShape *sender);

    // Steps -------------------------------------------------------------------
    void EnableStartControls(bool on);
    // Start cell n: row and column edits, cells before it grey.
    void SelectStartCell(int n);
    // Above MaxValue becomes MaxValue, 0 or below becomes 1; an empty text
    // is left alone.
    void ClampSpinValue(TPrintSpinEdit *edit);
    void CountDataRecords();
    void CountDesignLabels();
    void LayoutTestPreview();
    double InchesToPreviewPixels(double inches) const;
    // Draws the children of container at PreviewScale, then steps the open
    // lists; false when a serial number or a list ran out.
    bool DrawObjectsToCanvas(const plat::ControlContainer *container, plat::Canvas &canvas);
    void DrawTestDataCells();
    void DrawTestDesignCells();

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    struct Sheet {
        double pageWidth = 0, pageHeight = 0, width = 0, height = 0;
        double leftMargin = 0, topMargin = 0, horizSpace = 0, vertSpace = 0, radius = 0;
        int rows = 0, columns = 0;
        uint8_t shape = 0;
    };

    void buildPrinterPage();
    void buildMarginPage();
    void BuildCellMiniature(double scale);
    IMergeCursor *dataList() const;
    IMergeCursor *barcodeList() const;
    // The merge template's objects: the work space or label 1's panel.
    const plat::ControlContainer *templateObjects() const;
    // Draws the cells of the test picture from objectsOf(row, column).
    void drawTestCells(const std::function<const plat::ControlContainer *(int index)> &objectsOf);
    TQV_WorkLabel &composeLabel();

    Sheet m_sheet;
    std::vector<TPrintCellShape *> m_cells;
    // The master drawing and the cell drawing of one label (test print only).
    QImage m_masterDrawing, m_cellDrawing;
    QString m_dbNull;
    mutable std::unique_ptr<IMergeCursor> m_dataCursor, m_barcodeCursor;
    // Lends the objects the context of a composed drawing.
    std::unique_ptr<TQV_WorkLabel> m_composeLabel;
};
