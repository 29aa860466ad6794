#pragma once
// The sheet specification editor: one row of the sheet catalogue (code,
// product kind, paper, page size, margins, counts, gaps, shape, radius and
// colour) with the computed label size and a scaled preview of the sheet. It
// changes the current catalogue row or adds a new one.
#include "platform/Color.h"
#include "platform/db/DataSet.h"

#include <QDialog>
#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPainter;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QWidget;
class TFSpinEdit;

class TNewModifyFrm : public QDialog {
    Q_OBJECT
public:
    // Change the table's current row, or append a new one.
    enum class Mode { Modify, Add };

    // table: the catalogue table the row is read from and written to (none:
    // saving only complains).
    explicit TNewModifyFrm(QWidget *parent = nullptr, plat::db::DataSet *table = nullptr);
    ~TNewModifyFrm() override;

    Mode EditMode = Mode::Add;

    // Controls ---------------------------------------------------------
    QComboBox *EditLabelType;
    QLineEdit *EditLabelCode;
    QComboBox *Cbo_PaperType;
    QRadioButton *a4paper, *b5paper, *a5paper, *otherpaper;
    TFSpinEdit *EditPageWidth, *EditPageHeight;
    TFSpinEdit *EditLeftMargin, *EditRightMargin, *EditTopMargin, *EditBottomMargin;
    QSpinBox *EditColumns, *EditRows;
    TFSpinEdit *EditHorizontalSpace, *EditVerticalSpace;
    QComboBox *EditShape;
    TFSpinEdit *EditRectangleRadius;
    QLineEdit *EditWidth, *EditHeight, *EditLabelsPerSheet;
    QWidget *Cbo_LabelColor;
    QWidget *LabelPanel;
    QLabel *LabelImage;
    QLabel *LabelNum;
    QPushButton *NewModifyBtn;
    QPushButton *CancelBtn;

    // Pixels per mm of the last preview; top-left of the label drawn last.
    double SheetPreviewScale = 0;
    double PreviewCellX = 0;
    double PreviewCellY = 0;
    bool PreviewShown = false;

    // The colour dialog (tests answer it); nullopt: cancelled.
    std::function<std::optional<plat::TColor>(QWidget *, plat::TColor)> ColorDialogHandler;

    plat::TColor LabelColor() const { return m_color; }
    void SetLabelColor(plat::TColor color);

    // Fills the fields from the table's current row.
    void LoadFromCatalogue();
    // Selects the product kind (the first one when it is not listed).
    void SelectLabelType(const QString &product);

    // Handlers ---------------------------------------------------------
    void FormShow();
    void a4paperClick();
    void b5paperClick();
    void a5paperClick();
    void otherpaperClick();
    void EditShapeChange();
    void Cbo_LabelColorMouseDown();
    // Writes the row; the dialog closes with OK only when it was stored.
    void NewModifyBtnClick();
    void InitPaper(double width, double height);
    void PreviewLabel();
    // Computes the label size (and the labels per sheet when counts is set);
    // false with the message shown when a text is no number.
    bool Recalculate(bool counts);

    // The preview as drawn last.
    QImage PreviewImage() const;

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    void FormCreate();
    void LoadCaptions();
    void checkPaperFor(const QString &width, const QString &height);
    void enablePageFields(bool on);
    void clampField(QWidget *field);
    void fieldEdited();
    bool focusNextField(QObject *from);
    QString fileLabelKind() const;
    void drawIndexFrame(QPainter &p, double s);
    // The label size as a catalogue row holds it, shown to a hundredth.
    void showLabelSize(const QString &width, const QString &height);

    plat::db::DataSet *m_table;
    plat::TColor m_color = plat::clWhite;
    QImage m_preview;
    bool m_loading = false;
    // The label size as computed (the fields show it rounded).
    double m_labelWidth = 0;
    double m_labelHeight = 0;
};
