/*
 * Holds the circular-text dialog, its colour-bar button and a small font and alignment dialog.
 * Each time TTextArtForm is shown, it snapshots both lines of the label first attached to the
 * selection frame and fills its controls from that snapshot. Every edit, size, colour, guide and
 * style handler then writes straight into that label, so the label changes while the user types.
 * OK closes and keeps the changes; Cancel, Escape and the close box restore the snapshot. TTextFrm
 * only builds its pages and the installed font list.
 */
#include "cdlabel/TextArt_Frm.h"

#include "cdlabel/QV_CDRForm.h"
#include "objects/ColorSwatch.h"
#include "objects/QV_OstrelLabel.h"
#include "platform/Dialogs.h"
#include "platform/Numbers.h"
#include "sheet/FormControls.h"
#include "sheet/Handles1.h"
#include "sheet/QV_Commlib.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFontDatabase>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabWidget>

namespace sorvane {

namespace {

// Shared by the size boxes of both dialogs, kept as text because they fill combo boxes directly.
const QStringList kSizes{QStringLiteral("6"),  QStringLiteral("8"),  QStringLiteral("10"), QStringLiteral("12"),
                         QStringLiteral("14"), QStringLiteral("16"), QStringLiteral("18"), QStringLiteral("20"),
                         QStringLiteral("22"), QStringLiteral("24"), QStringLiteral("28"), QStringLiteral("30"),
                         QStringLiteral("34"), QStringLiteral("38"), QStringLiteral("46"), QStringLiteral("58")};

QComboBox *fontNameBox(QWidget *parent, const QString &name, const QRect &geometry)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(name);
    box->setGeometry(geometry);
    // Editable: a label's font that is not installed keeps its name.
    box->setEditable(true);
    // Lists the installed families; because the box is editable, a name not in the list can still
    // be shown.
    box->addItems(QFontDatabase::families());
    return box;
}

QComboBox *fontSizeBox(QWidget *parent, const QString &name, const QRect &geometry)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(name);
    box->setGeometry(geometry);
    // Configured before the items are added. setEditText then makes the box open showing 10 rather
    // than its first item, 6.
    MakeTypedNumberBox(box);
    box->addItems(kSizes);
    box->setEditText(QStringLiteral("10"));
    return box;
}

} // namespace

// ------------------------------------------------------------ TQV_SpeedBtn

TQV_SpeedBtn::TQV_SpeedBtn(QWidget *parent) : QToolButton(parent)
{
    setAutoRaise(true);
}

void TQV_SpeedBtn::SetFBColorFlag(bool value)
{
    // Skips the repaint when the flag is unchanged; update() only schedules a paint.
    if (value == m_colorFlag)
        return;
    m_colorFlag = value;
    update();
}

void TQV_SpeedBtn::SetFBColor(plat::TColor value)
{
    if (value == m_color)
        return;
    m_color = value;
    update();
}

QRect TQV_SpeedBtn::ColorBarRect(int width, int height)
{
    // For a 28 x 28 button: left = (28 - 16) / 2 = 6, so the rectangle runs from (6, 21) to (21,
    // 24), which is 16 pixels wide and 4 rows high.
    const int left = plat::Round((width - 16) / 2.0);
    return QRect(QPoint(left, height - 7), QPoint(left + 16 - 1, height - 3 - 1));
}

void TQV_SpeedBtn::paintEvent(QPaintEvent *event)
{
    // The base class paints first, so the bar is drawn over the button's face and is skipped
    // entirely while the flag is off.
    QToolButton::paintEvent(event);
    if (!m_colorFlag)
        return;
    QPainter p(this);
    p.fillRect(ColorBarRect(width(), height()), plat::toQColor(m_color));
}

void TQV_SpeedBtn::enterEvent(QEnterEvent *event)
{
    // The base handler runs before the callback, which receives this button as its sender.
    QToolButton::enterEvent(event);
    if (OnMouseEnter)
        OnMouseEnter(this);
}

void TQV_SpeedBtn::leaveEvent(QEvent *event)
{
    QToolButton::leaveEvent(event);
    if (OnMouseLeave)
        OnMouseLeave(this);
}

// ------------------------------------------------------------ TTextArtForm

TTextArtForm::TTextArtForm(QWidget *owner, TStretchHandle *selectionFrame)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_frame(selectionFrame)
{
    setObjectName(QStringLiteral("TextArtForm"));
    setWindowTitle(QStringLiteral("원형글자"));
    setFixedSize(404, 349);

    // Builds one text row: a group box with a line edit, font name and size boxes, a colour button
    // and a swatch. It is called twice, with suffix "1" or "2" choosing the object names; only the
    // first row gets label names without a trailing 1. Both groups start with the same title,
    // which LoadTexts replaces.
    const auto lineGroup = [this](const QString &name, int top, QLineEdit *&edit, QComboBox *&fontName,
                                  QComboBox *&fontSize, TQV_SpeedBtn *&fontColor, ColorSwatch *&swatch,
                                  QLabel *&nameLabel, QLabel *&sizeLabel, const QString &suffix) {
        auto *group = MakeFormControl<QGroupBox>(this, name, QStringLiteral("왼쪽 옆면 글자"), QRect(8, top, 388, 110));
        edit = new QLineEdit(group);
        edit->setObjectName(QStringLiteral("Edit") + suffix);
        edit->setGeometry(10, 22, 368, 24);
        nameLabel = MakeFormControl<QLabel>(group, suffix == QLatin1String("1") ? QStringLiteral("FontNameLabel")
                                                                                 : QStringLiteral("FontNameLabel1"),
                                            QStringLiteral("글꼴"), QRect(10, 58, 40, 20));
        fontName = fontNameBox(group, QStringLiteral("Edit%1FontName").arg(suffix), QRect(50, 56, 150, 24));
        sizeLabel = MakeFormControl<QLabel>(group, suffix == QLatin1String("1") ? QStringLiteral("FontSizeLabel")
                                                                                 : QStringLiteral("FontSizeLabel1"),
                                            QStringLiteral("크기"), QRect(210, 58, 36, 20));
        fontSize = fontSizeBox(group, QStringLiteral("Edit%1FontSize").arg(suffix), QRect(246, 56, 60, 24));
        fontColor = new TQV_SpeedBtn(group);
        fontColor->setObjectName(QStringLiteral("Edit%1FontColor").arg(suffix));
        fontColor->setGeometry(316, 54, 28, 28);
        fontColor->setText(QStringLiteral("가"));
        swatch = new ColorSwatch(group, QStringLiteral("Edit%1Color").arg(suffix), QRect(350, 60, 18, 18));
        // The swatch starts black; FormShow replaces it with the label line's colour when a curved
        // label is attached.
        swatch->setColor(plat::clBlack);
        return group;
    };
    UpText = lineGroup(QStringLiteral("UpText"), 8, Edit1, Edit1FontName, Edit1FontSize, Edit1FontColor, Edit1Color,
                       FontNameLabel, FontSizeLabel, QStringLiteral("1"));
    DownText = lineGroup(QStringLiteral("DownText"), 124, Edit2, Edit2FontName, Edit2FontSize, Edit2FontColor,
                         Edit2Color, FontNameLabel1, FontSizeLabel1, QStringLiteral("2"));

    ArtTextType = MakeFormControl<QLabel>(this, QStringLiteral("ArtTextType"), QStringLiteral("문자방향 : "),
                                          QRect(12, 250, 80, 24));
    // Makes one of three checkable buttons on the same row, 48 pixels apart. Their exclusivity is
    // handled by artButton, not by a button group.
    const auto artButton = [this](const QString &name, const QString &caption, const QString &hint, int left) {
        auto *b = new QToolButton(this);
        b->setObjectName(name);
        b->setText(caption);
        b->setToolTip(hint);
        b->setCheckable(true);
        b->setGeometry(left, 246, 44, 30);
        return b;
    };
    ArtBtn1 = artButton(QStringLiteral("ArtBtn1"), QStringLiteral("◠◡"), QStringLiteral("맵시글자"), 96);
    ArtBtn2 = artButton(QStringLiteral("ArtBtn2"), QStringLiteral("◠"), QStringLiteral("아랫쪽 문자 180도회전"), 144);
    ArtBtn7 = artButton(QStringLiteral("ArtBtn7"), QStringLiteral("◡"), QStringLiteral("윗쪽 문자 180도 회전"), 192);
    TextArtGuide = MakeFormControl<QCheckBox>(this, QStringLiteral("TextArtGuide"), QStringLiteral("Guide Line"),
                                              QRect(260, 250, 130, 24));
    // Checked by default; FormShow overwrites it with the label's GuideLine when there is a label.
    TextArtGuide->setChecked(true);
    OkBtn = MakeFormControl<QPushButton>(this, QStringLiteral("OkBtn"), QStringLiteral("확인"), QRect(228, 306, 80, 30));
    // Being the default button, Enter closes the dialog with OK.
    OkBtn->setDefault(true);
    CancelBtn =
        MakeFormControl<QPushButton>(this, QStringLiteral("CancelBtn"), QStringLiteral("취소"), QRect(314, 306, 80, 30));
    // One colour dialog serves both rows' colour buttons.
    ColorDialog1 = new QColorDialog(this);
    ColorDialog1->setObjectName(QStringLiteral("ColorDialog1"));

    // Connected only after all boxes are filled, so building the dialog runs no handler. From here
    // on, filling controls in code (as FormShow does) fires these handlers and writes back into
    // the label.
    connect(Edit1, &QLineEdit::textChanged, this, [this] { Edit1Change(); });
    connect(Edit2, &QLineEdit::textChanged, this, [this] { Edit2Change(); });
    connect(Edit1FontName, &QComboBox::currentTextChanged, this, [this] { Edit1FontNameChange(); });
    connect(Edit2FontName, &QComboBox::currentTextChanged, this, [this] { Edit2FontNameChange(); });
    connect(Edit1FontSize, &QComboBox::currentTextChanged, this, [this] { Edit1FontSizeChange(); });
    connect(Edit2FontSize, &QComboBox::currentTextChanged, this, [this] { Edit2FontSizeChange(); });
    connect(Edit1FontColor, &QToolButton::clicked, this, [this] { Edit1FontColorClick(); });
    connect(Edit2FontColor, &QToolButton::clicked, this, [this] { Edit2FontColorClick(); });
    connect(TextArtGuide, &QCheckBox::clicked, this, [this] { TextArtGuideClick(); });
    connect(ArtBtn1, &QToolButton::clicked, this, [this] { ArtBtn1Click(); });
    connect(ArtBtn2, &QToolButton::clicked, this, [this] { ArtBtn2Click(); });
    connect(ArtBtn7, &QToolButton::clicked, this, [this] { ArtBtn7Click(); });
    // OK closes with no restore, so every change already made to the label stays.
    connect(OkBtn, &QPushButton::clicked, this, [this] { done(plat::mrOk); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { CancelBtnClick(); });
    // Runs last, so LoadTexts can reach every widget created above.
    FormCreate();
}

void TTextArtForm::FormCreate()
{
    // Captions come from the ini file first; ApplyFormFont then runs on the whole form.
    LoadTexts();
    ApplyFormFont(this, ProgramFolder + QStringLiteral("formlang.dat"));
}

void TTextArtForm::LoadTexts()
{
    const auto text = [](const char *key) {
        // Every caption is read from the ini section "TextArtForm" under the given key.
        return ReadIniString(IniFileName, QStringLiteral("TextArtForm"), QLatin1String(key));
    };
    const QString face = ReadIniString(IniFileName, QStringLiteral("FontName"), QStringLiteral("FontName"));
    const auto withFace = [&face](QWidget *w) {
        // An empty face or "0" leaves the widget's font as it is.
        if (face.isEmpty() || face == QLatin1String("0"))
            return;
        QFont f = w->font();
        f.setFamily(face);
        w->setFont(f);
    };
    setWindowTitle(text("FormCaption"));
    UpText->setTitle(text("Uptext"));
    // Only the two groups and the direction label get the face; Qt passes a widget's font on to
    // its children unless they set their own.
    withFace(UpText);
    DownText->setTitle(text("DownText"));
    withFace(DownText);
    OkBtn->setText(text("OkBtn"));
    CancelBtn->setText(text("CancelBtn"));
    TextArtGuide->setText(text("TextArtGuide"));
    // One caption serves the matching label in both rows, and one tooltip serves both colour
    // buttons below.
    const QString nameLabel = text("FontNameLabel");
    FontNameLabel->setText(nameLabel);
    FontNameLabel1->setText(nameLabel);
    const QString sizeLabel = text("FontSizeLabel");
    FontSizeLabel->setText(sizeLabel);
    FontSizeLabel1->setText(sizeLabel);
    ArtTextType->setText(text("ArtTextType"));
    withFace(ArtTextType);
    const QString colorHint = text("FontColor");
    Edit1FontColor->setToolTip(colorHint);
    Edit2FontColor->setToolTip(colorHint);
    // Keys Art1 to Art3 map to ArtBtn1, ArtBtn2 and ArtBtn7 in that order.
    ArtBtn1->setToolTip(text("Art1"));
    ArtBtn2->setToolTip(text("Art2"));
    ArtBtn7->setToolTip(text("Art3"));
}

TQV_OstrelLabel *TTextArtForm::EditedLabel() const
{
    if (!m_frame || !m_frame->HasAttached())
        return nullptr;
    // Only the first attached object counts, and dynamic_cast gives null when it is not a
    // TQV_OstrelLabel. The handlers therefore do nothing both with an empty selection and with
    // another kind of object.
    return dynamic_cast<TQV_OstrelLabel *>(m_frame->GetAttachedControl(0));
}

void TTextArtForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Runs on every show, so each opening takes a fresh snapshot for Cancel.
    FormShow();
}

void TTextArtForm::FormShow()
{
    // Cleared first, so with no label the snapshot is marked invalid and restore does nothing.
    m_savedValid = false;
    if (TQV_OstrelLabel *label = EditedLabel()) {
        const int zoom = SurfaceZoomOf(label);
        // fontSize stores the font's size as the label currently shows it, while keptSize100
        // stores the label's own text of its size at 100 %. Both are restored separately by
        // restore().
        const auto save = [](const QString &text, const plat::TFont &font, const QString &kept) {
            return SavedLine{text, font.Name(), font.Size(), kept, font.Color()};
        };
        // The snapshot must be taken before the controls are filled, because setting their text
        // fires the change handlers, which write into the label.
        m_saved[0] = save(label->Line1(), label->Line1Font(), label->Line1FontImsiSize());
        m_saved[1] = save(label->Line2(), label->Line2Font(), label->Line2FontImsiSize());
        m_savedValid = true;
        TextArtGuide->setChecked(label->GuideLine());
        Edit1->setText(m_saved[0].text);
        Edit1FontName->setEditText(m_saved[0].fontName);
        // The box shows the line's size at 100 %, not the font's on-screen size at the current
        // zoom.
        Edit1FontSize->setEditText(QString::number(label->LineSizeAt100(1, zoom)));
        Edit1Color->setColor(m_saved[0].fontColor);
        Edit2->setText(m_saved[1].text);
        Edit2FontName->setEditText(m_saved[1].fontName);
        Edit2FontSize->setEditText(QString::number(label->LineSizeAt100(2, zoom)));
        Edit2Color->setColor(m_saved[1].fontColor);
    }
    // Falls back to the primary screen, and to a width of 1024 if there is no screen at all.
    const QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const int screenWidth = screen ? screen->geometry().width() : 1024;
    // Puts the frame 10 pixels from the right edge, 110 pixels down; for example, a 1920-wide
    // screen and a 420-wide frame give x = 1490. KeepOnScreen then adjusts that position.
    move(screenWidth - frameGeometry().width() - 10, 110);
    KeepOnScreen(this);
}

void TTextArtForm::Edit1Change()
{
    if (TQV_OstrelLabel *label = EditedLabel()) {
        // The new text goes straight into the label, and Invalidate schedules its repaint.
        label->SetLine1(Edit1->text());
        label->Invalidate();
    }
}

void TTextArtForm::Edit2Change()
{
    if (TQV_OstrelLabel *label = EditedLabel()) {
        label->SetLine2(Edit2->text());
        label->Invalidate();
    }
}

void TTextArtForm::Edit1FontNameChange()
{
    // Sets the name on the label's line font directly; no other label property is touched.
    if (TQV_OstrelLabel *label = EditedLabel())
        label->Line1Font().SetName(Edit1FontName->currentText());
}

void TTextArtForm::Edit2FontNameChange()
{
    if (TQV_OstrelLabel *label = EditedLabel())
        label->Line2Font().SetName(Edit2FontName->currentText());
}

void TTextArtForm::sizeChanged(QComboBox *box, int line)
{
    TQV_OstrelLabel *label = EditedLabel();
    if (!label)
        return;
    // Surrounding spaces are ignored, so " 14 " is read as 14.
    const QString text = box->currentText().trimmed();
    // While the box is emptied to type a new size, the label keeps its own.
    if (text.isEmpty())
        return;
    bool ok = false;
    const int size = text.toInt(&ok);
    // Text such as "abc", "0" or "-3" shows a message and leaves the label unchanged; this can
    // happen on each keystroke while such text is in the box.
    if (!ok || size <= 0) {
        plat::ShowMessage(QStringLiteral("'%1'은(는) 올바른 글자 크기가 아닙니다. 숫자로 입력하여 주십시오.").arg(text));
        return;
    }
    // The box holds the size at 100 %; the label shows it at its zoom.
    SetCurvedLineSize(*label, line, size, SurfaceZoomOf(label));
}

void TTextArtForm::Edit1FontSizeChange()
{
    setUpdatesEnabled(false);
    sizeChanged(Edit1FontSize, 1);
    setUpdatesEnabled(true);
}

void TTextArtForm::Edit2FontSizeChange()
{
    sizeChanged(Edit2FontSize, 2);
}

void TTextArtForm::colorClick(ColorSwatch *swatch, int line)
{
    TQV_OstrelLabel *label = EditedLabel();
    if (!label)
        return;
    // The colour dialog starts from the label line's current colour, not from the swatch.
    plat::TColor color = (line == 1 ? label->Line1Font() : label->Line2Font()).Color();
    // If the user cancels the colour dialog, neither the swatch nor the label changes.
    if (!PickColor(*ColorDialog1, color))
        return;
    swatch->setColor(color);
    (line == 1 ? label->Line1Font() : label->Line2Font()).SetColor(color);
}

void TTextArtForm::Edit1FontColorClick()
{
    colorClick(Edit1Color, 1);
}

void TTextArtForm::Edit2FontColorClick()
{
    colorClick(Edit2Color, 2);
}

void TTextArtForm::TextArtGuideClick()
{
    TQV_OstrelLabel *label = EditedLabel();
    if (!label)
        return;
    // m_frame is known to be non-null here, because EditedLabel returns a label only when the
    // frame exists and has an attached object.
    label->SetGuideLine(TextArtGuide->isChecked());
    // After the guide flag changes, the frame is detached and attached again to the same label.
    m_frame->Detach();
    m_frame->Attach(label);
}

void TTextArtForm::artButton(QToolButton *pressed, int style)
{
    // Grouped buttons: one down at most, all may be up.
    for (QToolButton *b : {ArtBtn1, ArtBtn2, ArtBtn7})
        if (b != pressed)
            b->setChecked(false);
    // The style is applied even when this click has just unchecked the pressed button.
    if (TQV_OstrelLabel *label = EditedLabel())
        label->SetStyle(TStyle(style));
}

void TTextArtForm::ArtBtn1Click()
{
    // ArtBtn1 maps to alAllRight, ArtBtn2 to alUpRight and ArtBtn7 to alDownRight.
    artButton(ArtBtn1, alAllRight);
}

void TTextArtForm::ArtBtn2Click()
{
    artButton(ArtBtn2, alUpRight);
}

void TTextArtForm::ArtBtn7Click()
{
    artButton(ArtBtn7, alDownRight);
}

void TTextArtForm::restore()
{
    TQV_OstrelLabel *label = EditedLabel();
    // With no label, or no snapshot from FormShow, there is nothing to put back.
    if (!label || !m_savedValid)
        return;
    const auto put = [](const SavedLine &saved, plat::TFont &font) {
        font.SetName(saved.fontName);
        // The font gets its size as shown when the dialog opened. The label's size text at 100 %
        // is set again after the font, so both match the snapshot.
        font.SetSize(saved.fontSize);
        font.SetColor(saved.fontColor);
    };
    label->SetLine1(m_saved[0].text);
    put(m_saved[0], label->Line1Font());
    label->SetLine1FontImsiSize(m_saved[0].keptSize100);
    label->SetLine2(m_saved[1].text);
    put(m_saved[1], label->Line2Font());
    label->SetLine2FontImsiSize(m_saved[1].keptSize100);
    label->Invalidate();
}

void TTextArtForm::CancelBtnClick()
{
    // The label is restored before the dialog closes, so the caller sees the old texts and fonts
    // once exec returns.
    restore();
    done(plat::mrCancel);
}

void TTextArtForm::reject()
{
    // Goes through the same restore path as the Cancel button. done() does not call reject()
    // again, so there is no loop.
    CancelBtnClick();
}

// ---------------------------------------------------------------- TTextFrm

TTextFrm::TTextFrm(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("TextFrm"));
    setWindowTitle(QStringLiteral("TextFrm"));
    // Fixed size with two tab pages. None of the controls built here is connected to a handler.
    setFixedSize(360, 300);
    auto *tabs = new QTabWidget(this);
    tabs->setGeometry(8, 8, 344, 246);
    auto *fontPage = new QWidget;
    FontList = new QComboBox(fontPage);
    FontList->setObjectName(QStringLiteral("FontList"));
    FontList->setGeometry(10, 10, 200, 24);
    StyleList = new QComboBox(fontPage);
    StyleList->setGeometry(220, 10, 110, 24);
    StyleList->addItems({QStringLiteral("보통"), QStringLiteral("굵게"), QStringLiteral("기울임꼴"),
                         QStringLiteral("굵은 기울임꼴")});
    SizeList = new QComboBox(fontPage);
    SizeList->setGeometry(220, 44, 110, 24);
    SizeList->addItems(kSizes);
    MakeFormControl<QCheckBox>(fontPage, QStringLiteral("Chk_Underline"), QStringLiteral("밑줄"), QRect(10, 80, 100, 24));
    // A local colour list; no member keeps it, so it can only be reached through the widget tree.
    auto *colors = new QComboBox(fontPage);
    colors->setGeometry(10, 114, 200, 24);
    colors->addItems({QStringLiteral("검정"), QStringLiteral("빨강"), QStringLiteral("파랑"), QStringLiteral("초록")});
    tabs->addTab(fontPage, QStringLiteral("글꼴"));
    auto *alignPage = new QWidget;
    auto *group = MakeFormControl<QGroupBox>(alignPage, QStringLiteral("gbAlign"), QStringLiteral("수평정렬"),
                                             QRect(10, 10, 200, 110));
    MakeFormControl<QRadioButton>(group, QStringLiteral("Rdo_Left"), QStringLiteral("왼쪽으로 정렬"),
                                  QRect(10, 22, 180, 24))
        ->setChecked(true);
    MakeFormControl<QRadioButton>(group, QStringLiteral("Rdo_Center"), QStringLiteral("가운데로 정렬"),
                                  QRect(10, 50, 180, 24));
    MakeFormControl<QRadioButton>(group, QStringLiteral("Rdo_Right"), QStringLiteral("오른쪽으로 정렬"),
                                  QRect(10, 78, 180, 24));
    MakeFormControl<QCheckBox>(alignPage, QStringLiteral("Chk_WordWrap"), QStringLiteral("텍스트 자동 줄 바꿈"),
                               QRect(10, 130, 200, 24));
    tabs->addTab(alignPage, QStringLiteral("정렬"));
    MakeFormControl<QPushButton>(this, QStringLiteral("Btn_OK"), QStringLiteral("확인"), QRect(186, 262, 80, 28));
    MakeFormControl<QPushButton>(this, QStringLiteral("Btn_Cancel"), QStringLiteral("취소"), QRect(272, 262, 80, 28));
    FormCreate();
}

void TTextFrm::FormCreate()
{
    // The installed families are added here rather than in the constructor, just before the form
    // font is applied.
    FontList->addItems(QFontDatabase::families());
    ApplyFormFont(this, ProgramFolder + QStringLiteral("formlang.dat"));
}

} // namespace sorvane
