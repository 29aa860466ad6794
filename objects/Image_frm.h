#pragma once
// The picture dialog: the picture in a preview, the object's size in
// millimetres with or without the picture's proportions, lightness and
// contrast, the image effects dialog, loading a picture file and scanning.
// The dialog never touches an object: the opener fills the preview and the
// size fields and reads them back after OK.
//
// Usage (the main window):
//   TImageFrm dlg(owner);
//   dlg.QV_EffectImage1->SetBitmap(picture);   dlg.Chk_Fixed->setChecked(fixed);
//   dlg.sur_WidthSize->setText(...); ...; dlg.Img_Width->SetValue(mm); ...
//   if (plat::runModal(dlg) == plat::mrOk) ... dlg.QV_EffectImage1->Bitmap() ...
#include "platform/Component.h"
#include "platform/Scanner.h"

#include <QDialog>
#include <QImage>
#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;
class TFSpinEdit;
class TQV_DBImage;
class TQV_EffectImage;

namespace plat {
class ControlContainer;
class GraphicControl;
}

class TImageFrm : public QDialog, public plat::Component {
    Q_OBJECT
public:
    explicit TImageFrm(QWidget *parent = nullptr);
    ~TImageFrm() override;
    QString className() const override { return QStringLiteral("TImageFrm"); }

    // Controls ---------------------------------------------------------------
    QGroupBox *GroupBox1; // "크기 및 비율"
    TFSpinEdit *Img_Height, *Img_Width;
    QLineEdit *ratio_Height, *ratio_Width;
    QCheckBox *Chk_Fixed;    // "가로세로 비율 고정해제"
    QCheckBox *Chk_RealSIze; // "원본크기로"
    QLineEdit *sur_HeightSize, *sur_WidthSize;
    QGroupBox *GroupBox2; // "이미지조절"
    QScrollBar *scb_Lightness, *scb_Contrast;
    QLineEdit *edt_Lightness, *Edt_Contrast;
    QPushButton *Button4; // "원본대로"
    QPushButton *Button2; // "확인"
    QPushButton *Button3; // "취소"
    QGroupBox *GroupBox3; // "미리보기"
    plat::ControlContainer *Panel1;
    TQV_EffectImage *QV_EffectImage1;
    QPushButton *Button1; // "이미지편집"
    QPushButton *scanBtn; // "스캔"
    QPushButton *Button5; // "파일불러오기"
    QGroupBox *GroupBox4; // "스캐너 설정"
    QComboBox *Cbo_ListSources;
    QPushButton *SetScanBtn; // hidden

    // The picture as shown or loaded, at 24 bits.
    QImage StoredBitmap;
    int SelectedSource = -1;
    int LoadedSource = -1;
    plat::Scanner Twain;

    // The open-picture dialog (tests answer it): a file path, empty when cancelled.
    std::function<QString(QWidget *parent)> OpenPictureDialog1;

    // Handlers ---------------------------------------------------------------
    void FormShow();
    void scb_LightnessChange();
    void scb_ContrastChange();
    void Button4Click();
    void Button1Click();
    void Button5Click();
    void UpdateSizeFields();
    void Img_HeightChange();
    void Img_WidthChange();
    void Chk_RealSIzeClick();
    void Cbo_ListSourcesChange();
    void scanBtnClick();

    // Scanning. The sources are listed once a run, in the background
    // (plat::ScanSourceList): the list fills in when they come.
    bool LoadTwainLibrary();
    // When the sources are still being listed, waits for them under a
    // window whose "취소" ends the listing (the user went to the scan
    // controls); the list fills in as they come. False when cancelled.
    bool WaitForSourceList();
    void FillSourceList();
    void LoadScannerSettings();
    void ApplySourceChoice();
    // Acquires from the selected source; the scanned picture (a temporary
    // file of ours, deleted once read) becomes the preview's bitmap.
    void AcquireAndWait();
    // The file of a finished transfer: loaded into the preview and deleted.
    void TwainFileTransferred(const QString &path);

    // Fills the preview with the object's picture (as a bitmap) and the size
    // fields from it; toMm converts screen pixels to millimetres. Texts have
    // at most two decimals.
    void LoadFromPicture(const TQV_DBImage &picture, const std::function<double(int)> &toMm);
    // The size typed into Img_Width and Img_Height in millimetres; nothing
    // when either is not a number.
    std::optional<QSizeF> TypedSizeMM() const;

    // The preview placed in its panel by the picture's proportions.
    static void FitPreview(plat::GraphicControl *preview, const QSize &picture, const QSize &panel);

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void AdjustPreview();
    void setRatio(QLineEdit *ratio, double spinValue, QLineEdit *own, bool rounded);
    void fit();
    // The list, and the stored choice selected in it (opened at a scan).
    void SourcesListed();
    bool m_syncing = false;
    QMetaObject::Connection m_listing; // fills the list when the listing ends
};

// The filter of the open-picture dialogs (Qt name filters).
QStringList PictureNameFilters();
// The Qt file dialog for pictures starting in folder (empty: the last one).
QString RunOpenPictureDialog(QWidget *parent, const QString &folder = QString());
// A picture file above 4,000,000 bytes is loaded only when the user says
// so; true for a smaller file or a Yes.
bool ConfirmLargePicture(const QString &path, QWidget *parent);
// Why the picture file at path could not be read: too large, or not a
// picture that reads.
QString PictureReadFailure(const QString &path);
