/*
 * Runs the image-properties dialog, which has a stretched preview, millimetre size spins with
 * ratio fields, lightness and contrast bars, and a scanner source list. StoredBitmap holds the
 * unadjusted picture, and every bar change rebuilds the preview from it, so effects never stack.
 * The two size spins rescale each other to keep the original proportions unless Chk_Fixed is
 * checked; m_syncing stops that rescaling from bouncing back. Scan sources come from a shared list
 * that may finish after the dialog opens, so m_listing waits for it and is dropped when the dialog
 * hides. Free helpers for opening and checking picture files sit alongside.
 */
#include "objects/Image_frm.h"

#include "objects/ImageEffects.h"
#include "objects/ImgEffect_Frm.h"
#include "objects/ProEffectImage.h"
#include "objects/QV_DBImage.h"
#include "objects/QV_EffectImage.h"
#include "platform/ControlContainer.h"
#include "platform/Dialogs.h"
#include "platform/FileFilter.h"
#include "platform/FloatText.h"
#include "platform/LargePicture.h"
#include "platform/Numbers.h"
#include "platform/Paths.h"
#include "platform/Picture.h"
#include "sheet/FormControls.h"
#include "sheet/PanelBevels.h"
#include "sheet/QV_Commlib.h"
#include "sheet/QV_Common.h"
#include "sheet/Spin4.h"
#include "sheet/WaitCursor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>

namespace {

// Registry key and value under which the chosen scan source name is stored; kNone is the list's
// last entry and stands for no scanner.
const QString kScanKey = QStringLiteral("SCANDRIVER");
const QString kScanValue = QStringLiteral("TWAINSCAN");
const QString kNone = QStringLiteral("NONE");

// Builds a read-only line edit as a form control with empty text.
QLineEdit *readOnlyEdit(QWidget *parent, const QString &name, const QRect &geometry)
{
    auto *edit = MakeFormControl<QLineEdit>(parent, name, QString(), geometry);
    edit->setReadOnly(true);
    return edit;
}

// Refuses typed characters beyond a length (what an edit's MaxLength does
// to typing, without cutting texts the program sets).
class TypedLengthLimit : public QObject {
public:
    TypedLengthLimit(int length, QObject *parent) : QObject(parent), m_length(length) {}
    // Swallows a key press only if it is printable and would push the text past m_length once any
    // selection is replaced. With length 4, text "1234", "23" selected and "5" typed: 4 - 2 + 1 =
    // 3, so the key is accepted. Backspace, arrows and watched objects that are not line edits
    // always pass.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto *edit = qobject_cast<QLineEdit *>(watched);
        const QString typed = static_cast<QKeyEvent *>(event)->text();
        if (!edit || typed.isEmpty() || !typed.at(0).isPrint())
            return false;
        return edit->text().size() - edit->selectedText().size() + typed.size() > m_length;
    }

private:
    int m_length;
};

// Millimetre spin: step 1, range 2 to 9999, starting at 2.
TFSpinEdit *sizeSpin(QWidget *parent, const QString &name, const QRect &geometry)
{
    auto *spin = new TFSpinEdit(parent);
    spin->setObjectName(name);
    spin->setGeometry(geometry);
    spin->SetIncrement(1);
    spin->SetMinValue(2);
    spin->SetMaxValue(9999);
    spin->SetValue(2);
    // At most four characters typed; values set by the program may be longer.
    spin->installEventFilter(new TypedLengthLimit(4, spin));
    return spin;
}

// The source list, which waits for the sources before it opens.
class SourceBox : public QComboBox {
public:
    using QComboBox::QComboBox;
    // Called synchronously before the list opens; the constructor sets it to WaitForSourceList so
    // the list can be filled on demand.
    std::function<void()> BeforePopup;
    void showPopup() override
    {
        if (BeforePopup)
            BeforePopup();
        QComboBox::showPopup();
    }
};

// Values run from 1 to 100, and 1 is the neutral position that Button4Click restores.
QScrollBar *adjustBar(QWidget *parent, const QString &name, const QRect &geometry)
{
    auto *bar = new QScrollBar(Qt::Horizontal, parent);
    bar->setObjectName(name);
    bar->setGeometry(geometry);
    bar->setRange(1, 100);
    bar->setValue(1);
    bar->setPageStep(0);
    return bar;
}

// The number at the start of a field's text ("12.5 %" gives 12.5).
double numberIn(const QLineEdit *edit)
{
    // The " %" suffix is removed before parsing; any text that does not parse gives 0, which
    // setRatio and the size handlers treat as "no original size".
    QString t = edit->text();
    t.remove(QStringLiteral(" %"));
    return plat::StrToFloatDef(t.trimmed(), 0);
}

QString scanSourceMessage(const QString &name, const QString &tail)
{
    return QStringLiteral("스캔 드라이버 \"") + name + QStringLiteral("\"") + tail;
}

} // namespace

// QFileDialog selects the first filter by default, so all picture types show at first; the last
// entry lets any file be picked.
QStringList PictureNameFilters()
{
    return {QStringLiteral("모든 그림 파일 (*.bmp *.jpg *.jpeg *.gif *.png *.ico *.emf *.wmf)"),
            QStringLiteral("비트맵 (*.bmp)"),
            QStringLiteral("JPEG 그림 (*.jpg *.jpeg)"),
            QStringLiteral("GIF 그림 (*.gif)"),
            QStringLiteral("PNG 그림 (*.png)"),
            QStringLiteral("아이콘 (*.ico)"),
            QStringLiteral("확장 메타파일 (*.emf)"),
            QStringLiteral("메타파일 (*.wmf)"),
            QStringLiteral("모든 파일 (*)")};
}

// An explicit folder wins. Otherwise lastFolder is used; it is shared by every caller and updated
// only when a file was actually chosen. An empty result means nothing was chosen.
QString RunOpenPictureDialog(QWidget *parent, const QString &folder)
{
    static QString lastFolder;
    QFileDialog dialog(parent, QStringLiteral("그림 열기"));
    plat::setUpFileDialog(dialog, false);
    dialog.setNameFilters(PictureNameFilters());
    if (!folder.isEmpty())
        dialog.setDirectory(folder);
    else if (!lastFolder.isEmpty())
        dialog.setDirectory(lastFolder);
    const QString chosen = plat::chosenFile(dialog);
    if (!chosen.isEmpty())
        lastFolder = dialog.directory().absolutePath();
    return chosen;
}

bool ConfirmLargePicture(const QString &path, QWidget *parent)
{
    // Files of up to 4,000,000 bytes pass without a question; a larger one passes only if the user
    // answers yes.
    constexpr qint64 kLargePicture = 4000000;
    if (QFileInfo(path).size() <= kLargePicture)
        return true;
    return plat::MessageBox(QStringLiteral("이미지 용량이 너무 큽니다. 작업하는데 속도가 저하될 수 있습니다.\n그래도 "
                                           "불러오시겠습니까?"),
                            QStringLiteral("이미지 불러오기"), plat::MB_YESNO | plat::MB_ICONQUESTION,
                            parent) == plat::IDYES;
}

QString PictureReadFailure(const QString &path)
{
    QFile file(path);
    // Only the first 64 KiB are examined to tell an oversized picture from an unreadable one; a
    // file that cannot be opened gets the generic message.
    if (file.open(QIODevice::ReadOnly) && plat::PictureTooLarge(file.read(64 * 1024)))
        return QStringLiteral("그림이 너무 커서 읽을 수 없습니다. 더 작은 그림을 사용하십시오.");
    return QStringLiteral("그림 파일을 읽을 수 없습니다.");
}

// Builds a fixed 706x395 layout. The edits are filled from the bars before any signal is
// connected, so no preview adjustment runs during construction.
TImageFrm::TImageFrm(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      plat::Component(nullptr)
{
    setObjectName(QStringLiteral("ImageFrm"));
    setName(QStringLiteral("ImageFrm"));
    setWindowTitle(QStringLiteral("이미지 속성"));
    setFixedSize(706, 395);

    // Preview on the left.
    GroupBox3 = MakeFormControl<QGroupBox>(this, QStringLiteral("GroupBox3"), QStringLiteral("미리보기"), QRect(8, 6, 285, 284));
    Panel1 = new plat::ControlContainer(this);
    Panel1->setName(QStringLiteral("Panel1"));
    Panel1->createWidget(GroupBox3);
    Panel1->SetBounds(10, 22, 265, 252);
    // Draws a one-pixel lowered bevel around the panel's client area.
    Panel1->OnPaint = [](plat::ControlContainer *sender, plat::Canvas &canvas) {
        DrawPanelBevels(canvas.painter(), sender->ClientRect(), PanelBevel::Lowered, PanelBevel::None, 1,
                        sender->Color());
    };
    QV_EffectImage1 = new TQV_EffectImage(this);
    QV_EffectImage1->setName(QStringLiteral("QV_EffectImage1"));
    QV_EffectImage1->SetParent(Panel1);
    QV_EffectImage1->SetBounds(2, 2, 261, 248);
    // Stretched so that FitPreview can size the control to the picture's aspect ratio.
    QV_EffectImage1->SetStretch(true);
    Button1 = MakeFormControl<QPushButton>(this, QStringLiteral("Button1"), QStringLiteral("이미지편집"), QRect(8, 298, 92, 28));
    scanBtn = MakeFormControl<QPushButton>(this, QStringLiteral("scanBtn"), QStringLiteral("스캔"), QRect(104, 298, 92, 28));
    Button5 = MakeFormControl<QPushButton>(this, QStringLiteral("Button5"), QStringLiteral("파일불러오기"), QRect(200, 298, 93, 28));

    // Size and ratio.
    GroupBox1 = MakeFormControl<QGroupBox>(this, QStringLiteral("GroupBox1"), QStringLiteral("크기 및 비율"), QRect(302, 6, 396, 140));
    MakeFormControl<QLabel>(GroupBox1, QStringLiteral("Label1"), QStringLiteral("높이: "), QRect(12, 26, 40, 18));
    Img_Height = sizeSpin(GroupBox1, QStringLiteral("Img_Height"), QRect(54, 23, 70, 22));
    MakeFormControl<QLabel>(GroupBox1, QStringLiteral("Label2"), QStringLiteral("mm"), QRect(128, 26, 24, 18));
    MakeFormControl<QLabel>(GroupBox1, QStringLiteral("Label3"), QStringLiteral("너비: "), QRect(12, 56, 40, 18));
    Img_Width = sizeSpin(GroupBox1, QStringLiteral("Img_Width"), QRect(54, 53, 70, 22));
    MakeFormControl<QLabel>(GroupBox1, QStringLiteral("Label4"), QStringLiteral("mm"), QRect(128, 56, 24, 18));
    MakeFormControl<QLabel>(GroupBox1, QStringLiteral("Label5"), QStringLiteral("배율"), QRect(164, 6, 60, 16));
    ratio_Height = readOnlyEdit(GroupBox1, QStringLiteral("ratio_Height"), QRect(164, 23, 90, 22));
    ratio_Width = readOnlyEdit(GroupBox1, QStringLiteral("ratio_Width"), QRect(164, 53, 90, 22));
    MakeFormControl<QLabel>(GroupBox1, QStringLiteral("Label6"), QStringLiteral("원래크기"), QRect(266, 6, 80, 16));
    sur_HeightSize = readOnlyEdit(GroupBox1, QStringLiteral("sur_HeightSize"), QRect(266, 23, 90, 22));
    sur_WidthSize = readOnlyEdit(GroupBox1, QStringLiteral("sur_WidthSize"), QRect(266, 53, 90, 22));
    // The original-size fields are both read-only and disabled; only the program writes them.
    sur_HeightSize->setEnabled(false);
    sur_WidthSize->setEnabled(false);
    Chk_Fixed = MakeFormControl<QCheckBox>(GroupBox1, QStringLiteral("Chk_Fixed"), QStringLiteral("가로세로 비율 고정해제"),
                                           QRect(12, 86, 200, 20));
    Chk_RealSIze = MakeFormControl<QCheckBox>(GroupBox1, QStringLiteral("Chk_RealSIze"), QStringLiteral("원본크기로"),
                                              QRect(12, 110, 200, 20));

    // Lightness and contrast.
    GroupBox2 = MakeFormControl<QGroupBox>(this, QStringLiteral("GroupBox2"), QStringLiteral("이미지조절"), QRect(302, 152, 396, 120));
    MakeFormControl<QLabel>(GroupBox2, QStringLiteral("Label7"), QStringLiteral("밝기"), QRect(12, 26, 40, 18));
    scb_Lightness = adjustBar(GroupBox2, QStringLiteral("scb_Lightness"), QRect(54, 26, 240, 18));
    edt_Lightness = readOnlyEdit(GroupBox2, QStringLiteral("edt_Lightness"), QRect(302, 24, 50, 22));
    MakeFormControl<QLabel>(GroupBox2, QStringLiteral("Label8"), QStringLiteral("대비"), QRect(12, 56, 40, 18));
    scb_Contrast = adjustBar(GroupBox2, QStringLiteral("scb_Contrast"), QRect(54, 56, 240, 18));
    Edt_Contrast = readOnlyEdit(GroupBox2, QStringLiteral("Edt_Contrast"), QRect(302, 54, 50, 22));
    Button4 = MakeFormControl<QPushButton>(GroupBox2, QStringLiteral("Button4"), QStringLiteral("원본대로"), QRect(12, 84, 92, 26));

    // Scanner.
    GroupBox4 = MakeFormControl<QGroupBox>(this, QStringLiteral("GroupBox4"), QStringLiteral("스캐너 설정"), QRect(302, 278, 396, 56));
    auto *sources = new SourceBox(GroupBox4);
    sources->BeforePopup = [this] { WaitForSourceList(); };
    Cbo_ListSources = sources;
    Cbo_ListSources->setObjectName(QStringLiteral("Cbo_ListSources"));
    Cbo_ListSources->setGeometry(12, 22, 270, 24);
    SetScanBtn = MakeFormControl<QPushButton>(GroupBox4, QStringLiteral("SetScanBtn"), QStringLiteral("스캐너 설정"), QRect(290, 21, 92, 26));
    SetScanBtn->hide();

    Button2 = MakeFormControl<QPushButton>(this, QStringLiteral("Button2"), QStringLiteral("확인"), QRect(520, 352, 84, 30));
    Button3 = MakeFormControl<QPushButton>(this, QStringLiteral("Button3"), QStringLiteral("취소"), QRect(612, 352, 84, 30));

    // FormCreate.
    edt_Lightness->setText(QString::number(scb_Lightness->value()));
    Edt_Contrast->setText(QString::number(scb_Contrast->value()));
    ApplyFormFont(this, plat::toLocalPath(ProgramFolder + QStringLiteral("formlang.dat")));
    // Stored as a std::function so Button5Click can call it; when it is empty, Button5Click loads
    // nothing.
    OpenPictureDialog1 = [](QWidget *p) { return RunOpenPictureDialog(p); };

    connect(scb_Lightness, &QScrollBar::valueChanged, this, [this] { scb_LightnessChange(); });
    connect(scb_Contrast, &QScrollBar::valueChanged, this, [this] { scb_ContrastChange(); });
    connect(Button4, &QPushButton::clicked, this, [this] { Button4Click(); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button5, &QPushButton::clicked, this, [this] { Button5Click(); });
    connect(scanBtn, &QPushButton::clicked, this, [this] { scanBtnClick(); });
    // TFSpinEdit is used as a QLineEdit here. Values set by the program also emit textChanged,
    // which is why the size handlers need m_syncing.
    connect(Img_Height, &QLineEdit::textChanged, this, [this] { Img_HeightChange(); });
    connect(Img_Width, &QLineEdit::textChanged, this, [this] { Img_WidthChange(); });
    connect(Chk_RealSIze, &QCheckBox::clicked, this, [this] { Chk_RealSIzeClick(); });
    connect(Cbo_ListSources, &QComboBox::activated, this, [this] { Cbo_ListSourcesChange(); });
    // Button2 closes the dialog with mrOk, Button3 with mrCancel.
    connect(Button2, &QPushButton::clicked, this, [this] { done(plat::mrOk); });
    connect(Button3, &QPushButton::clicked, this, [this] { done(plat::mrCancel); });
}

TImageFrm::~TImageFrm() = default;

void TImageFrm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TImageFrm::hideEvent(QHideEvent *event)
{
    // A list that comes after the dialog closed is taken at the next showing.
    disconnect(m_listing);
    QDialog::hideEvent(event);
}

void TImageFrm::keyPressEvent(QKeyEvent *event)
{
    // Escape ends the dialog with mrCancel, like Button3.
    if (event->key() == Qt::Key_Escape) {
        done(plat::mrCancel);
        return;
    }
    QDialog::keyPressEvent(event);
}

void TImageFrm::fit()
{
    FitPreview(QV_EffectImage1, QV_EffectImage1->Bitmap().size(), QSize(Panel1->Width(), Panel1->Height()));
}

// Fits the preview inside the panel, keeping the picture's aspect ratio. Landscape: picture
// 400x200 in panel 265x252 gives w = 265, h = 200*265/400 = 132 (integer), top = (252-132)/2 = 60.
// A square or portrait picture fills the height instead: 100x100 gives 252x252 at left (265-252)/2
// = 6.
void TImageFrm::FitPreview(plat::GraphicControl *preview, const QSize &picture, const QSize &panel)
{
    if (auto *img = dynamic_cast<TBitmapImage *>(preview))
        img->SetStretch(true);
    // An empty picture takes the whole panel.
    if (picture.width() <= 0 || picture.height() <= 0) {
        preview->SetBounds(0, 0, panel.width(), panel.height());
        return;
    }
    if (picture.width() > picture.height()) {
        const int w = panel.width();
        const int h = picture.height() * w / picture.width();
        preview->SetBounds(0, (panel.height() - h) / 2, w, h);
    } else {
        const int h = panel.height();
        const int w = picture.width() * h / picture.height();
        preview->SetBounds((panel.width() - w) / 2, 0, w, h);
    }
}

// StoredBitmap is replaced, as a 24-bit copy of the preview's picture, only when the preview is
// not empty; otherwise the earlier value stays. Fitting happens before the scanner list is
// started.
void TImageFrm::FormShow()
{
    if (!QV_EffectImage1->Empty())
        StoredBitmap = ImageEffects::to24(QV_EffectImage1->Bitmap());
    fit();
    LoadScannerSettings();
}

// Resets the preview to the stored picture before applying each effect, so moving a bar never
// compounds earlier changes. Lightness is 2x the bar (2..200) and contrast 3x (3..300); with a
// null stored picture the preview is just cleared.
void TImageFrm::AdjustPreview()
{
    QV_EffectImage1->SetBitmap(StoredBitmap);
    if (StoredBitmap.isNull())
        return;
    QV_EffectImage1->Effect_Ligthness(2 * scb_Lightness->value());
    QV_EffectImage1->Effect_Contrast(3 * scb_Contrast->value());
}

void TImageFrm::scb_LightnessChange()
{
    edt_Lightness->setText(QString::number(scb_Lightness->value()));
    AdjustPreview();
}

void TImageFrm::scb_ContrastChange()
{
    Edt_Contrast->setText(QString::number(scb_Contrast->value()));
    AdjustPreview();
}

// Setting the bars to 1 may trigger AdjustPreview, which still applies a lightness of 2 and a
// contrast of 3. The SetBitmap that follows replaces that result with the unadjusted picture, so
// it must come last.
void TImageFrm::Button4Click()
{
    scb_Lightness->setValue(1);
    scb_Contrast->setValue(1);
    QV_EffectImage1->SetBitmap(StoredBitmap);
}

void TImageFrm::Button1Click()
{
    // The unique_ptr owns the dialog, so it is deleted on the early return as well.
    auto *dlg = new TImgEffectForm(this);
    std::unique_ptr<TImgEffectForm> holder(dlg);
    if (QV_EffectImage1->Empty()) {
        plat::ShowMessage(QStringLiteral("먼저 편집하기를 원하는 이미지를 불러오십시오."));
        return;
    }
    // The editor gets the preview's current, possibly adjusted, picture both as its source and as
    // its working copy; on OK its result replaces the preview.
    dlg->SrcImage->Picture().SetBitmap(QV_EffectImage1->Bitmap());
    dlg->ProEffectImage->SetBitmap(QV_EffectImage1->Bitmap());
    dlg->FitPreview();
    dlg->AutoMatic->setChecked(true);
    if (plat::runModal(*dlg) == plat::mrOk)
        QV_EffectImage1->SetBitmap(dlg->ProEffectImage->Bitmap());
}

// StoredBitmap must be set before UpdateSizeFields, which measures it. fit runs even when the
// dialog was cancelled.
void TImageFrm::Button5Click()
{
    const QString path = OpenPictureDialog1 ? OpenPictureDialog1(this) : QString();
    if (!path.isEmpty()) {
        plat::Picture picture;
        if (picture.LoadFromFile(path)) {
            QV_EffectImage1->SetBitmap(picture.ToBitmap());
            StoredBitmap = picture.ToBitmap();
            UpdateSizeFields();
            QV_EffectImage1->SetBitmap(StoredBitmap);
        } else {
            plat::ShowMessage(PictureReadFailure(path));
        }
    }
    fit();
}

// ratio = spin * 100 / original size. Spin 10 against "30" gives 33.333..., which rounded becomes
// Round(3333.3)/100 = 33.33 %. An original size of zero, or one that does not parse, gives "0 %".
void TImageFrm::setRatio(QLineEdit *ratio, double spinValue, QLineEdit *own, bool rounded)
{
    const double size = numberIn(own);
    if (size == 0) {
        ratio->setText(QStringLiteral("0 %"));
        return;
    }
    const double r = spinValue * 100 / size;
    ratio->setText(plat::FloatToStr(rounded ? plat::Round(r * 100) / 100.0 : r) + QStringLiteral(" %"));
}

// Writes the pixel sizes as millimetres with two decimals, then recomputes both ratios against the
// current spins.
void TImageFrm::UpdateSizeFields()
{
    const QImage &img = StoredBitmap;
    sur_WidthSize->setText(plat::FloatToStr(plat::Round(PixelsToMM(img.width()) * 100) / 100.0));
    sur_HeightSize->setText(plat::FloatToStr(plat::Round(PixelsToMM(img.height()) * 100) / 100.0));
    setRatio(ratio_Height, Img_Height->Value(), sur_HeightSize, true);
    setRatio(ratio_Width, Img_Width->Value(), sur_WidthSize, true);
}

void TImageFrm::Img_HeightChange()
{
    // Keeps the original proportions: with originals of 100 mm wide by 50 mm high, a height of 20
    // sets the width to 100*20/50 = 40. m_syncing keeps the textChanged that SetValue fires in
    // Img_WidthChange from recomputing the height back.
    if (!Chk_Fixed->isChecked() && !m_syncing && numberIn(sur_HeightSize) != 0) {
        m_syncing = true;
        Img_Width->SetValue(numberIn(sur_WidthSize) * Img_Height->Value() / numberIn(sur_HeightSize));
        m_syncing = false;
    }
    // Both ratios are refreshed whether or not the width was rescaled.
    setRatio(ratio_Height, Img_Height->Value(), sur_HeightSize, true);
    setRatio(ratio_Width, Img_Width->Value(), sur_WidthSize, true);
}

void TImageFrm::Img_WidthChange()
{
    // Mirror of Img_HeightChange, rescaling the height from the typed width.
    if (!Chk_Fixed->isChecked() && !m_syncing && numberIn(sur_WidthSize) != 0) {
        m_syncing = true;
        Img_Height->SetValue(numberIn(sur_HeightSize) * Img_Width->Value() / numberIn(sur_WidthSize));
        m_syncing = false;
    }
    setRatio(ratio_Height, Img_Height->Value(), sur_HeightSize, true);
    setRatio(ratio_Width, Img_Width->Value(), sur_WidthSize, true);
}

void TImageFrm::Chk_RealSIzeClick()
{
    if (Chk_RealSIze->isChecked()) {
        // m_syncing stops the two textChanged handlers from rescaling each other while the
        // original sizes are copied in. setText bypasses the four-character typing limit, so
        // decimals are kept. The ratios are left unrounded, and the spins stay disabled while the
        // box is checked.
        m_syncing = true;
        Img_Height->setText(sur_HeightSize->text());
        Img_Width->setText(sur_WidthSize->text());
        m_syncing = false;
        setRatio(ratio_Height, Img_Height->Value(), sur_HeightSize, false);
        setRatio(ratio_Width, Img_Width->Value(), sur_WidthSize, false);
        Img_Height->setEnabled(false);
        Img_Width->setEnabled(false);
    } else {
        Img_Height->setEnabled(true);
        Img_Width->setEnabled(true);
    }
}

// ---- scanning ----------------------------------------------------------------

bool TImageFrm::LoadTwainLibrary()
{
    // A failure message appears only when loading failed without the user cancelling.
    if (Twain.LoadLibrary(this))
        return true;
    if (!Twain.Cancelled())
        plat::ShowMessage(QStringLiteral("설치된 스캔 드라이버가 없습니다. 스캔 드라이버를 먼저 설치 하십시오."));
    return false;
}

void TImageFrm::FillSourceList()
{
    // The sources' names are followed by kNone, which is selected, so SelectedSource starts at the
    // last index.
    Cbo_ListSources->clear();
    for (const plat::ScanSource &s : Twain.Sources())
        Cbo_ListSources->addItem(s.productName);
    Cbo_ListSources->addItem(kNone);
    Cbo_ListSources->setCurrentIndex(Cbo_ListSources->count() - 1);
    SelectedSource = Cbo_ListSources->currentIndex();
}

void TImageFrm::LoadScannerSettings()
{
    // If the shared list is already complete, it is used at once. Otherwise one connection to
    // Finished is made; the m_listing check prevents duplicates, and the handler disconnects
    // itself first so it runs only once.
    plat::ScanSourceList &list = plat::ScanSourceList::shared();
    list.Start();
    if (list.Listed()) {
        SourcesListed();
        return;
    }
    if (!m_listing)
        m_listing = connect(&list, &plat::ScanSourceList::Finished, this, [this] {
            disconnect(m_listing);
            if (plat::ScanSourceList::shared().Listed())
                SourcesListed();
        });
}

void TImageFrm::SourcesListed()
{
    if (!LoadTwainLibrary())
        return;
    FillSourceList();
    // A stored name that is found is selected; if it is missing, kNone stays selected. An empty
    // stored value leaves kNone selected and writes nothing.
    const QString stored = ReadRegString(kScanKey, kScanValue, plat::HKEY_CURRENT_USER);
    if (!stored.isEmpty()) {
        const int i = Cbo_ListSources->findText(stored, Qt::MatchExactly);
        if (i >= 0)
            Cbo_ListSources->setCurrentIndex(i);
        SelectedSource = Cbo_ListSources->currentIndex();
        // A source is opened when it is chosen or scanned from, not at every showing.
        if (Cbo_ListSources->currentText() == kNone)
            ApplySourceChoice();
    }
}

bool TImageFrm::WaitForSourceList()
{
    // Returns true at once when the list is complete. Otherwise it starts listing and reports
    // whether the library loads, or whether loading failed without being cancelled.
    if (plat::ScanSourceList::shared().Listed())
        return true;
    LoadScannerSettings();
    return Twain.LoadLibrary(this) || !Twain.Cancelled();
}

void TImageFrm::ApplySourceChoice()
{
    // A negative index, meaning an empty list, does nothing.
    if (SelectedSource < 0)
        return;
    const QString text = Cbo_ListSources->currentText();
    if (text == kNone) {
        WriteRegString(kScanKey, kScanValue, kNone, plat::HKEY_CURRENT_USER);
        return;
    }
    // The registry keeps the name only after both the library and the source opened; a failure is
    // reported unless it was cancelled.
    LoadedSource = SelectedSource;
    if (Twain.LoadLibrary(this) && Twain.LoadSource(text, this))
        WriteRegString(kScanKey, kScanValue, text, plat::HKEY_CURRENT_USER);
    else if (!Twain.Cancelled())
        plat::ShowMessage(scanSourceMessage(text, QStringLiteral(" 은 사용할 수 없습니다. 스캐너를 확인하여 주십시오.")));
}

void TImageFrm::Cbo_ListSourcesChange()
{
    // WaitCursor is held for the whole call. activated fires even when the same item is picked
    // again, so re-choosing reopens the source.
    WaitCursor wait;
    SelectedSource = Cbo_ListSources->currentIndex();
    ApplySourceChoice();
}

void TImageFrm::scanBtnClick()
{
    if (!WaitForSourceList())
        return;
    if (SelectedSource < 0 || Cbo_ListSources->currentText() == kNone) {
        plat::ShowMessage(QStringLiteral(" 스캔 드라이버를 선택하십시오. "));
        return;
    }
    const QString name = Cbo_ListSources->itemText(SelectedSource);
    // The library is unloaded and reloaded so each scan opens the named source afresh. Afterwards
    // LoadScannerSettings refills the list and reselects the stored source.
    Twain.UnloadLibrary();
    if (Twain.LoadLibrary(this) && Twain.LoadSource(name, this)) {
        AcquireAndWait();
        LoadScannerSettings();
    } else if (!Twain.Cancelled()) {
        plat::ShowMessage(scanSourceMessage(name, QStringLiteral(" 은 사용할 수 없습니다. 스캐너를 확인 하여 주십시오.")));
    }
}

void TImageFrm::AcquireAndWait()
{
    // Errors of the scan are swallowed; the dialog stays usable.
    if (const std::optional<QString> file = Twain.Acquire(this))
        TwainFileTransferred(*file);
    Twain.UnloadLibrary();
}

void TImageFrm::TwainFileTransferred(const QString &path)
{
    plat::Picture picture;
    if (picture.LoadFromFile(path)) {
        QV_EffectImage1->SetBitmap(picture.ToBitmap());
        // The scanned picture is the one lightness, contrast and "원본대로" start from.
        StoredBitmap = QV_EffectImage1->Bitmap();
        UpdateSizeFields();
    }
    QFile::remove(path);
    fit();
}

namespace {

// A number with at most two decimals (the value x 100 rounded, divided by 100).
QString twoDecimals(double v)
{
    return plat::FloatToStr(plat::Round(v * 100) / 100.0);
}

} // namespace

// StoredBitmap is not set here; FormShow takes it from this preview picture when the dialog is
// shown. Every setText on the spins fires its change handler, so unless Chk_Fixed is checked, the
// height setText recomputes the width from the height. The handlers also rewrite both ratio fields
// from the spins. Zero pixel sizes leave the ratios from the picture unset.
void TImageFrm::LoadFromPicture(const TQV_DBImage &picture, const std::function<double(int)> &toMm)
{
    QV_EffectImage1->SetBitmap(picture.Picture().ToBitmap());
    Chk_Fixed->setChecked(picture.Fixed());
    const int pw = picture.Picture().Width(), ph = picture.Picture().Height();
    sur_WidthSize->setText(twoDecimals(toMm(pw)));
    sur_HeightSize->setText(twoDecimals(toMm(ph)));
    if (pw > 0 && ph > 0) {
        ratio_Width->setText(twoDecimals(picture.Width() * 100.0 / pw) + QStringLiteral(" %"));
        ratio_Height->setText(twoDecimals(picture.Height() * 100.0 / ph) + QStringLiteral(" %"));
    }
    Img_Width->setText(twoDecimals(toMm(picture.Width())));
    Img_Height->setText(twoDecimals(toMm(picture.Height())));
}

// Both spin texts must parse, otherwise the result is empty; no range is checked here.
std::optional<QSizeF> TImageFrm::TypedSizeMM() const
{
    const std::optional<double> w = plat::StrToFloat(Img_Width->text());
    const std::optional<double> h = plat::StrToFloat(Img_Height->text());
    if (!w || !h)
        return std::nullopt;
    return QSizeF(*w, *h);
}
