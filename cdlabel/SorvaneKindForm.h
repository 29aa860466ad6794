#pragma once
// The label-kind chooser: the products of Sorvane.Dat in a list, a drawn
// picture of the chosen product's sheet with its label count, and the column
// of sample designs. Returns a new design of the product (OK with an empty
// ChosenSampleFile) or the sample design to open.
#include "cdlabel/LabelGeometry.h"

#include <QDialog>
#include <QImage>

class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QScrollArea;
class TQV_SampleLabel;

namespace sorvane {

// The product names of [SorvaneKindForm] Item1 .. Item<ItemCount>, in order.
// Throws plat::ConvertError when ItemCount is not a whole number.
QStringList ReadKindItems(const QString &iniFile);

class TSorvaneKindForm : public QDialog {
    Q_OBJECT
public:
    explicit TSorvaneKindForm(QWidget *parent = nullptr);
    ~TSorvaneKindForm() override;

    QGroupBox *GroupBox1 = nullptr; // "제품리스트"
    QListWidget *LabelListBox = nullptr;
    QGroupBox *GroupBox2 = nullptr; // "미리보기"
    QWidget *PreviewPanel = nullptr;
    QLabel *LabelImage = nullptr;
    QLabel *LabelNum = nullptr;
    QLabel *lbl_Spec = nullptr;
    QLabel *Lbl_Sample = nullptr; // "샘플마법사"
    QScrollArea *ScrollBox1 = nullptr;
    QLabel *ST_Error = nullptr;
    QPushButton *OkBtn = nullptr;
    QPushButton *CancelBtn = nullptr;
    QPushButton *Btn_SampleSorvane = nullptr;

    // Empty: a new design of the chosen product; else the sample to open.
    QString ChosenSampleFile;
    // The drawn sheet shown in LabelImage.
    const QImage &Picture() const { return m_picture; }
    const LabelGeometry &Geometry() const { return m_geometry; }
    // The kind name at the list's index (trimmed); empty without one.
    QString ChosenKindName() const;
    // The sample cells of the product shown, top to bottom.
    QList<TQV_SampleLabel *> SampleCells() const;

    // Handlers.
    void FormShow();
    void LabelListBoxClick();
    void LabelListBoxDblClick();
    void OkBtnClick();
    void Btn_SampleSorvaneClick();
    void ScrollBox1MouseDown();
    // Wheel over the sample column while it has the focus.
    void ScrollSamplesByWheel(int delta);

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *e) override;

private:
    void FormCreate();
    void LoadKindCaptions();
    void ShowKindPreview();
    // Parses the kind's list into the geometry and frames a picture of the
    // sheet's ratio; false when the list does not parse.
    bool PreparePreviewImage(const QString &name);
    // A white picture of the panel's height less 40 at width = height x
    // across / down, centred in the panel and framed.
    void frameImage(double across, double down);
    void DrawDiscSheetPreview(const QString &name);
    // The two discs (and bands) of a portrait disc sheet from the kind's
    // layout entries; the samples listed with the thumbnail type given.
    void DrawDiscLayoutPreview(int sampleType);
    void DrawJacketPreview();
    void DrawCasePreview();
    void DrawMiniSheetPreview();
    // The sample column of the product: the cells of <sample>/<code>/*.cdl
    // that read whole for the product (SampleThumbnailType).
    void LoadKindSamples(const QString &sampleCode, int thumbnailType);
    QString sampleCodeOfProduct() const;
    void SetSampleFolder();
    // Frees the cells and forgets the chosen sample with them.
    void ClearSampleCells();
    // The cell of one sample file at SampleCount's place; nothing when the
    // file gives no thumbnail.
    void AddSampleCell(const QString &path, int thumbnailType);
    void SampleCellMouseDown(TQV_SampleLabel *cell);
    void SampleCellMouseUp(TQV_SampleLabel *cell);
    void SampleCellDblClick(TQV_SampleLabel *cell);
    void SampleCellMouseEnter(TQV_SampleLabel *cell);
    void SampleCellMouseLeave(TQV_SampleLabel *cell);
    bool sampleCellEvent(TQV_SampleLabel *cell, QEvent *e);
    // LabelNum := columns x rows.
    void showCellCount();
    void centreLabelNum(bool vertically);
    void showPicture();
    QString iniText(const QString &section, const QString &key) const;

    QString IniFile;
    LabelGeometry m_geometry{};
    QImage m_picture;
    // The sample column.
    QString SampleFolder;
    int SampleCount = 0;
};

} // namespace sorvane
