/*
 * Builds the label-kind chooser dialog: a list of products read from Sorvane.Dat, a preview
 * picture of the chosen product's sheet, and a scrollable column of sample thumbnails. A change of
 * list row runs ShowKindPreview, which reads the product's LabelCode entry, parses it into
 * m_geometry and frames m_picture to the sheet's ratio. It then draws one of four shape previews
 * and refills the sample column through LoadKindSamples. Sample cells are plain child widgets
 * whose mouse events reach the form through its event filter; pressing one records its file in
 * ChosenSampleFile and enables the apply button. OK and each showing clear ChosenSampleFile, so
 * only the apply button or a double-click on a cell closes with a sample chosen.
 */
#include "cdlabel/SorvaneKindForm.h"

#include "cdlabel/CdSampleThumbnail.h"
#include "sheet/QV_SampleLabel.h"

#include "platform/Canvas.h"
#include "platform/Convert.h"
#include "platform/Dialogs.h"
#include "platform/FloatText.h"
#include "platform/Numbers.h"
#include "sheet/QV_Commlib.h"

#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>

namespace sorvane {

namespace {

// Section of Sorvane.Dat that holds the form's captions and its product list.
const QString kSection = QStringLiteral("SorvaneKindForm");
// A sample cell under the mouse or pressed.
constexpr plat::TColor kHoverColor = 0xF4F4F2;
// Cells of 160 pixels with 10 on either side.
constexpr int kSampleColumnWidth = 180;

// A black solid pen one pixel wide and a white solid brush; every picture here starts from this
// state, and frameImage then clears the brush so its outline leaves the white fill showing.
void setCanvasDefaults(plat::Canvas &canvas)
{
    canvas.Pen().SetColor(plat::clBlack);
    canvas.Pen().SetWidth(1);
    canvas.Pen().SetStyle(plat::psSolid);
    canvas.Brush().SetColor(plat::clWhite);
    canvas.Brush().SetStyle(plat::bsSolid);
}

// Drawing into a picture at a scale (pixels per mm) with the canvas
// defaults: a length in mm to whole pixels, each coordinate by itself,
// halves to even.
struct Scaled {
    // s is pixels per millimetre: at s = 0.65, px(10) is Round(6.5) = 6 under halves to even.
    Scaled(QImage &image, double scale) : canvas(&image), s(scale) { setCanvasDefaults(canvas); }
    plat::Canvas canvas;
    double s;
    int px(double mm) const { return plat::Round(mm * s); }
    void rect(double l, double t, double r, double b) { canvas.Rectangle(px(l), px(t), px(r), px(b)); }
    void ellipse(double l, double t, double r, double b) { canvas.Ellipse(px(l), px(t), px(r), px(b)); }
    void line(double x1, double y1, double x2, double y2)
    {
        canvas.MoveTo(px(x1), px(y1));
        canvas.LineTo(px(x2), px(y2));
    }
    void pen(plat::TPenStyle style) { canvas.Pen().SetStyle(style); }
};

} // namespace

// A zero ItemCount gives an empty list; a ConvertError from StrToInt goes to the caller, which
// LoadKindCaptions catches.
QStringList ReadKindItems(const QString &iniFile)
{
    const int count = plat::StrToInt(ReadIniString(iniFile, kSection, QStringLiteral("ItemCount")));
    QStringList items;
    for (int i = 1; i <= count; ++i)
        items << ReadIniString(iniFile, kSection, QStringLiteral("Item%1").arg(i));
    return items;
}

// Every widget sits at a fixed pixel place in a dialog of fixed size; FormCreate runs last because
// it fills widgets made here.
TSorvaneKindForm::TSorvaneKindForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("SorvaneKindForm"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(529, 512);

    GroupBox1 = new QGroupBox(QStringLiteral("제품리스트"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setGeometry(8, 6, 305, 190);
    LabelListBox = new QListWidget(GroupBox1);
    LabelListBox->setObjectName(QStringLiteral("LabelListBox"));
    LabelListBox->setGeometry(10, 20, 285, 160);

    GroupBox2 = new QGroupBox(QStringLiteral("미리보기"), this);
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    GroupBox2->setGeometry(8, 200, 305, 262);
    PreviewPanel = new QWidget(GroupBox2);
    PreviewPanel->setObjectName(QStringLiteral("PreviewPanel"));
    PreviewPanel->setGeometry(12, 20, 281, 234);
    LabelImage = new QLabel(PreviewPanel);
    LabelImage->setObjectName(QStringLiteral("LabelImage"));
    LabelNum = new QLabel(PreviewPanel);
    LabelNum->setObjectName(QStringLiteral("LabelNum"));
    // LabelNum lies over the preview, so it lets mouse events through and paints no background,
    // leaving the picture visible beneath the count.
    LabelNum->setAttribute(Qt::WA_TransparentForMouseEvents);
    LabelNum->setAutoFillBackground(false);
    QFont big(QStringLiteral("Arial"));
    big.setPixelSize(107);
    big.setBold(true);
    LabelNum->setFont(big);
    QPalette blue = LabelNum->palette();
    blue.setColor(QPalette::WindowText, Qt::blue);
    LabelNum->setPalette(blue);

    lbl_Spec = new QLabel(this);
    lbl_Spec->setObjectName(QStringLiteral("lbl_Spec"));
    lbl_Spec->setGeometry(10, 466, 303, 40);
    lbl_Spec->setWordWrap(true);
    lbl_Spec->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lbl_Spec->setPalette(blue);
    // Blue under every skin of the main window, too.
    for (QLabel *label : {LabelNum, lbl_Spec})
        label->setStyleSheet(QStringLiteral("QLabel { color: #0000ff; }"));

    Lbl_Sample = new QLabel(QStringLiteral("샘플마법사"), this);
    Lbl_Sample->setObjectName(QStringLiteral("Lbl_Sample"));
    Lbl_Sample->setGeometry(320, 8, 201, 18);
    // The column widget is sized by hand in LoadKindSamples and ClearSampleCells, not by the area,
    // and the area takes focus only on a click, which ScrollSamplesByWheel needs before it
    // scrolls.
    ScrollBox1 = new QScrollArea(this);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    ScrollBox1->setGeometry(320, 28, 201, 433);
    ScrollBox1->setFocusPolicy(Qt::ClickFocus);
    auto *column = new QWidget;
    column->setObjectName(QStringLiteral("SampleColumn"));
    ScrollBox1->setWidget(column);
    ScrollBox1->setWidgetResizable(false);
    ScrollBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ScrollBox1->verticalScrollBar()->setSingleStep(30);
    // Both filters send presses and wheel turns to eventFilter; the viewport needs its own because
    // mouse events land there rather than on the area.
    ScrollBox1->installEventFilter(this);
    ScrollBox1->viewport()->installEventFilter(this);
    ST_Error = new QLabel(QStringLiteral("샘플파일을 \r\n찾을 수 없습니다."), this);
    ST_Error->setObjectName(QStringLiteral("ST_Error"));
    ST_Error->setGeometry(330, 190, 181, 80);
    ST_Error->setAlignment(Qt::AlignCenter);
    // The product's message is longer than a line: wrapped, it shows whole.
    ST_Error->setWordWrap(true);
    ST_Error->hide();

    Btn_SampleSorvane = new QPushButton(QStringLiteral("샘플적용"), this);
    Btn_SampleSorvane->setObjectName(QStringLiteral("Btn_SampleSorvane"));
    Btn_SampleSorvane->setGeometry(320, 470, 65, 30);
    OkBtn = new QPushButton(QStringLiteral("확인"), this);
    OkBtn->setObjectName(QStringLiteral("OkBtn"));
    OkBtn->setGeometry(389, 470, 64, 30);
    OkBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("취소"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    CancelBtn->setGeometry(457, 470, 64, 30);

    // Each row change redraws the preview and refills the sample column.
    connect(LabelListBox, &QListWidget::currentRowChanged, this, [this] { LabelListBoxClick(); });
    connect(LabelListBox, &QListWidget::itemDoubleClicked, this, [this] { LabelListBoxDblClick(); });
    connect(OkBtn, &QPushButton::clicked, this, [this] { OkBtnClick(); });
    // Cancel closes with plat::mrCancel directly, the same code Escape gives in keyPressEvent.
    connect(CancelBtn, &QPushButton::clicked, this, [this] { done(plat::mrCancel); });
    connect(Btn_SampleSorvane, &QPushButton::clicked, this, [this] { Btn_SampleSorvaneClick(); });

    FormCreate();
}

TSorvaneKindForm::~TSorvaneKindForm() = default;

// All reads go to IniFile, so FormCreate must set it before any caption or product is read.
QString TSorvaneKindForm::iniText(const QString &section, const QString &key) const
{
    return ReadIniString(IniFile, section, key);
}

void TSorvaneKindForm::FormCreate()
{
    // ProgramFolder is used as it stands, with no separator added, unlike SetSampleFolder.
    IniFile = ProgramFolder + QStringLiteral("Sorvane.Dat");
    ChosenSampleFile.clear();
    Btn_SampleSorvane->setEnabled(false);
    LoadKindCaptions();
    if (LabelListBox->count() > 0) {
        // Setting the row shows the first product.
        const QSignalBlocker quiet(LabelListBox);
        // The blocker keeps currentRowChanged from calling ShowKindPreview here, so the first
        // product is drawn once, by the call below.
        LabelListBox->setCurrentRow(0);
    }
    // Runs with an empty list too; ShowKindPreview then returns at once on the empty name.
    ShowKindPreview();
}

void TSorvaneKindForm::LoadKindCaptions()
{
    setWindowTitle(iniText(kSection, QStringLiteral("FormCaption")));
    OkBtn->setText(iniText(kSection, QStringLiteral("OkBtn")));
    CancelBtn->setText(iniText(kSection, QStringLiteral("CancelBtn")));
    // "2" is the count shown before any product is drawn; the label is centred both ways in the
    // panel.
    LabelNum->setText(QStringLiteral("2"));
    LabelNum->adjustSize();
    centreLabelNum(true);
    try {
        // On a ConvertError no item is added and the message is shown, leaving the list empty.
        LabelListBox->addItems(ReadKindItems(IniFile));
    } catch (const plat::ConvertError &e) {
        plat::ShowMessage(e.message());
    }
}

// Example: a panel 281 wide and a label 60 wide give left = Round(110.5) = 110. With vertically
// false the label keeps its top; raise keeps it above LabelImage.
void TSorvaneKindForm::centreLabelNum(bool vertically)
{
    LabelNum->adjustSize();
    const int left = plat::Round((PreviewPanel->width() - LabelNum->width()) / 2.0);
    const int top = vertically ? plat::Round((PreviewPanel->height() - LabelNum->height()) / 2.0) : LabelNum->y();
    LabelNum->move(left, top);
    LabelNum->raise();
}

QString TSorvaneKindForm::ChosenKindName() const
{
    const QListWidgetItem *item = LabelListBox->currentItem();
    // Spaces around the row text are dropped, so the name used as a key carries none.
    return item ? item->text().trimmed() : QString();
}

void TSorvaneKindForm::ShowKindPreview()
{
    const QString name = ChosenKindName();
    if (name.isEmpty())
        return;
    // The entry is a comma list led by the group and then the number; when nothing remains after
    // the group, number stays 0.
    QString list = iniText(QStringLiteral("LabelCode"), name);
    int group = 0, number = 0;
    try {
        group = plat::StrToInt(SplitToken(list, QStringLiteral(",")));
        number = list.isEmpty() ? 0 : plat::StrToInt(SplitToken(list, QStringLiteral(",")));
    } catch (const plat::ConvertError &e) {
        plat::ShowMessage(e.message());
        return;
    }
    // Groups 1 to 3 are the product shapes.
    if (group < 1 || group > 3)
        return;
    // Reset before drawing: the case and mini previews replace it with columns x rows through
    // showCellCount, while the disc and jacket previews keep "2".
    LabelNum->setText(QStringLiteral("2"));
    lbl_Spec->setText(iniText(QStringLiteral("LabelPreview"), name));
    switch (group) {
    // Group 1 parses its geometry inside DrawDiscSheetPreview.
    case 1: DrawDiscSheetPreview(name); break;
    case 2:
        // When the geometry does not parse, nothing new is drawn, and showPicture below shows
        // m_picture as it stands.
        if (!PreparePreviewImage(name))
            break;
        // Example: an entry "2,12,..." draws the case, "2,5,..." the jacket.
        if (number >= 10)
            DrawCasePreview();
        else
            DrawJacketPreview();
        break;
    case 3:
        if (PreparePreviewImage(name))
            DrawMiniSheetPreview();
        break;
    }
    showPicture();
    // Recentred only across, because a new count text changes the label's width.
    centreLabelNum(false);
}

// Example: a panel of 281 x 234 and a 210 x 297 sheet give height 194, width Round(194 x 210 /
// 297) = 137, placed at (72, 20). A zero down gives width 0, and the image is kept at least 1
// pixel each way so it is never null.
void TSorvaneKindForm::frameImage(double across, double down)
{
    const int height = PreviewPanel->height() - 40;
    const int width = down != 0 ? plat::Round(height * across / down) : 0;
    LabelImage->setGeometry(plat::Round((PreviewPanel->width() - width) / 2.0),
                            plat::Round((PreviewPanel->height() - height) / 2.0), width, height);
    m_picture = QImage(qMax(width, 1), qMax(height, 1), QImage::Format_RGB32);
    m_picture.fill(Qt::white);
    plat::Canvas canvas(&m_picture);
    setCanvasDefaults(canvas);
    canvas.Brush().SetStyle(plat::bsClear);
    canvas.Rectangle(0, 0, width, height);
}

bool TSorvaneKindForm::PreparePreviewImage(const QString &name)
{
    QString bad;
    // On failure m_picture keeps the previous product's picture, since frameImage is not reached.
    if (!ParseLabelGeometry(m_geometry, iniText(QStringLiteral("LabelCode"), name), &bad)) {
        plat::ShowMessage(plat::InvalidFloatMessage(bad));
        return false;
    }
    frameImage(m_geometry[gpSheetWidth], m_geometry[gpSheetHeight]);
    return true;
}

void TSorvaneKindForm::DrawDiscSheetPreview(const QString &name)
{
    if (!PreparePreviewImage(name))
        return;
    const LabelGeometry &g = m_geometry;
    const int number = GeometryLabelNumber(g);
    // Numbers 7 and 8 are drawn from the geometry's own layout entries, with their samples listed
    // as disc layouts.
    if (number == 7 || number == 8) {
        DrawDiscLayoutPreview(sttDiscLayout);
        return;
    }
    // The fixed picture is that of a landscape sheet with one disc a half;
    // a portrait sheet shows its own layout, both halves.
    if (g[gpSheetHeight] > g[gpSheetWidth]) {
        DrawDiscLayoutPreview(sttNone);
        return;
    }
    // Framed with the sheet's height across and its width down, so a landscape sheet stands
    // upright; the scale is then pixels per mm of the sheet's height.
    frameImage(g[gpSheetHeight], g[gpSheetWidth]);
    Scaled d(m_picture, m_picture.width() / g[gpSheetHeight]);
    // R is half the ring, so the hole shares the disc's centre; the disc's left edge is at 55.5
    // mm, and the bands start 11 mm past its right edge (X = D + 66.5 = 55.5 + D + 11).
    const double D = g[gpOuterDiameter], H = g[gpHoleDiameter], R = (D - H) / 2, X = D + 66.5;
    // The same figures twice, the second moved down by gpWidth.
    for (const double dy : {0.0, g[gpWidth]}) {
        d.ellipse(55.5, 15.25 + dy, 55.5 + D, 15.25 + D + dy);
        d.ellipse(55.5 + R, 15.25 + R + dy, 55.5 + R + H, 15.25 + R + H + dy);
        d.rect(9, g[25] + dy, 9 + g[28], g[25] + g[27] + dy);
        d.rect(9, g[29] + dy, 9 + g[28], g[29] + g[27] + dy);
        d.rect(X, g[21] + dy, X + g[20], g[21] + g[19] + dy);
        // The second band starts 3.5 mm right of the first.
        d.rect(X + g[20] + 3.5, g[21] + dy, X + 2 * g[20] + 3.5, g[21] + g[19] + dy);
    }
    d.canvas.end();
    // With sttNone, AddSampleCell makes no cell, so the column stays empty whatever files the
    // folder holds.
    LoadKindSamples(sampleCodeOfProduct(), sttNone);
}

// Draws on the picture PreparePreviewImage framed at the sheet's own ratio.
void TSorvaneKindForm::DrawDiscLayoutPreview(int sampleType)
{
    const LabelGeometry &g = m_geometry;
    Scaled d(m_picture, m_picture.width() / g[gpSheetWidth]);
    // R makes the hole concentric: its centre g[12] + R + g[15] / 2 equals g[12] + g[14] / 2.
    const double R = (g[14] - g[15]) / 2;
    for (const double dy : {0.0, g[gpHeight]}) {
        d.ellipse(g[12], g[13] + dy, g[12] + g[14], g[13] + g[14] + dy);
        d.ellipse(g[12] + R, g[13] + R + dy, g[12] + R + g[15], g[13] + R + g[15] + dy);
        d.rect(g[25], g[26] + dy, g[25] + g[27], g[26] + g[28] + dy);
        // The right band at its own left edge.
        d.rect(g[29], g[30] + dy, g[29] + g[31], g[30] + g[32] + dy);
        d.rect(g[21], g[22] + dy, g[21] + g[19], g[22] + g[20] + dy);
        d.rect(g[23], g[24] + dy, g[23] + g[19], g[24] + g[20] + dy);
    }
    d.canvas.end();
    LoadKindSamples(sampleCodeOfProduct(), sampleType);
}

void TSorvaneKindForm::DrawJacketPreview()
{
    // Always a 210 x 297 mm page, whatever the geometry holds; in the 281 x 234 panel the scale is
    // 137 / 210, about 0.65 pixel per mm.
    frameImage(210, 297);
    Scaled d(m_picture, m_picture.width() / 210.0);
    // A 121 x 121 front and a 151 x 117 back, each edge 5 mm beyond its
    // corners, and the back's two fold lines.
    d.line(40, 20, 171, 20);
    d.line(40, 141, 171, 141);
    d.line(45, 15, 45, 146);
    d.line(166, 15, 166, 146);
    d.line(25, 160, 186, 160);
    d.line(25, 277, 186, 277);
    d.line(30, 155, 30, 282);
    d.line(181, 155, 181, 282);
    d.pen(plat::psDot);
    d.line(37, 155, 37, 282);
    d.line(174, 155, 174, 282);
    d.pen(plat::psSolid);
    d.canvas.end();
    LoadKindSamples(sampleCodeOfProduct(), sttJacket);
}

void TSorvaneKindForm::DrawCasePreview()
{
    const LabelGeometry &g = m_geometry;
    Scaled d(m_picture, m_picture.width() / g[gpSheetWidth]);
    // Each edge runs 5 mm past the corners, so the lines cross there instead of meeting.
    const auto panel = [&d](double left, double top, double width, double height) {
        d.line(left - 5, top, left + width + 5, top);
        d.line(left - 5, top + height, left + width + 5, top + height);
        d.line(left, top - 5, left, top + height + 5);
        d.line(left + width, top - 5, left + width, top + height + 5);
    };
    panel(g[4], g[5], g[6], g[7]);
    // A positive entry 12 adds a second panel with two fold lines, each entry 16 in from a side.
    if (g[12] > 0) {
        // Case 23: its second panel dotted, its fold lines solid.
        const bool swapped = GeometryLabelNumber(g) == 23;
        d.pen(swapped ? plat::psDot : plat::psSolid);
        panel(g[12], g[13], g[14], g[15]);
        d.pen(swapped ? plat::psSolid : plat::psDot);
        d.line(g[12] + g[16], g[13] - 5, g[12] + g[16], g[13] + g[15] + 5);
        d.line(g[12] + g[14] - g[16], g[13] - 5, g[12] + g[14] - g[16], g[13] + g[15] + 5);
        d.pen(plat::psSolid);
    }
    // A positive entry 17 adds a dotted line across the first panel at half its height.
    if (g[17] > 0) {
        d.pen(plat::psDot);
        d.line(g[4] - 5, g[5] + g[7] / 2, g[4] + g[6] + 5, g[5] + g[7] / 2);
        d.pen(plat::psSolid);
    }
    d.canvas.end();
    showCellCount();
    LoadKindSamples(sampleCodeOfProduct(), sttCase);
}

void TSorvaneKindForm::DrawMiniSheetPreview()
{
    const LabelGeometry &g = m_geometry;
    const double s = double(m_picture.width()) / g[gpSheetWidth];
    // One cell is drawn once at the sheet's scale and copied to every place; each side is kept at
    // least 1 pixel.
    QImage cell(qMax(plat::Round(g[gpWidth] * s), 1), qMax(plat::Round(g[gpHeight] * s), 1), QImage::Format_RGB32);
    cell.fill(Qt::white);
    {
        // d lives only in this block, so its canvas is gone before cell is copied into the
        // picture.
        Scaled d(cell, s);
        const double cx = g[gpWidth] / 2, cy = g[gpHeight] / 2;
        const double D = g[gpOuterDiameter], H = g[gpHoleDiameter];
        // Without an outer diameter the cell is a rounded rectangle over the whole cell with 2 mm
        // corners; the hole is drawn either way.
        if (D != 0)
            d.ellipse(cx - D / 2, cy - D / 2, cx + D / 2, cy + D / 2);
        else
            d.canvas.RoundRect(0, 0, cell.width(), cell.height(), d.px(2), d.px(2));
        d.ellipse(cx - H / 2, cy - H / 2, cx + H / 2, cy + H / 2);
    }
    showCellCount();
    QPainter painter(&m_picture);
    const int rows = plat::Round(g[gpRows]), columns = plat::Round(g[gpColumns]);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            // Example: left 10, width 40 and gap 5 put column 2 at 10 + 80 + 10 = 100 mm; each
            // place is rounded to pixels by itself.
            const double x = g[gpLeft] + c * g[gpWidth] + c * g[gpHGap];
            const double y = g[gpTop] + r * g[gpHeight] + r * g[gpVGap];
            painter.drawImage(plat::Round(x * s), plat::Round(y * s), cell);
        }
    }
    painter.end();
    LoadKindSamples(sampleCodeOfProduct(), sttMini);
}

QString TSorvaneKindForm::sampleCodeOfProduct() const
{
    // The code comes from the SampleLabelCode section, keyed by the label number; an empty answer
    // leads to the not-found message.
    return iniText(QStringLiteral("SampleLabelCode"), LabelNumberKey(m_geometry[gpLabelNumber]));
}

void TSorvaneKindForm::SetSampleFolder()
{
    SampleFolder = ProgramFolder;
    // The separator is added only when ProgramFolder lacks one.
    if (!SampleFolder.endsWith(QLatin1Char('/')))
        SampleFolder += QLatin1Char('/');
    SampleFolder += QStringLiteral("sample");
}

QList<TQV_SampleLabel *> TSorvaneKindForm::SampleCells() const
{
    // Direct children of the column only, ordered by their top edge.
    QList<TQV_SampleLabel *> cells = ScrollBox1->widget()->findChildren<TQV_SampleLabel *>(Qt::FindDirectChildrenOnly);
    std::sort(cells.begin(), cells.end(), [](const TQV_SampleLabel *a, const TQV_SampleLabel *b) { return a->y() < b->y(); });
    return cells;
}

void TSorvaneKindForm::ClearSampleCells()
{
    const QList<TQV_SampleLabel *> cells = ScrollBox1->widget()->findChildren<TQV_SampleLabel *>(Qt::FindDirectChildrenOnly);
    // Every cell is deleted, and the column's height goes to 0 so no scroll range remains.
    for (auto it = cells.rbegin(); it != cells.rend(); ++it)
        delete *it;
    ScrollBox1->widget()->resize(kSampleColumnWidth, 0);
    // A sample chosen for the product shown before is no sample of this one.
    ChosenSampleFile.clear();
    Btn_SampleSorvane->setEnabled(false);
}

void TSorvaneKindForm::LoadKindSamples(const QString &sampleCode, int thumbnailType)
{
    SetSampleFolder();
    ClearSampleCells();
    const QDir folder(SampleFolder + QLatin1Char('/') + sampleCode);
    // An empty code skips the listing; otherwise *.cdl files, hidden ones too, ordered by name
    // ignoring case.
    const QStringList files =
        sampleCode.isEmpty() ? QStringList()
                             : folder.entryList({QStringLiteral("*.cdl")}, QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
    // On an empty result the column stays cleared and the message is raised above it.
    if (files.isEmpty()) {
        ST_Error->setText(QStringLiteral("제품코드 [") + sampleCode + QStringLiteral("] 에 대한 샘플 파일을 찾을 수 없습니다."));
        ST_Error->show();
        ST_Error->raise();
    } else {
        ST_Error->hide();
        // SampleCount is the place of the next cell and, at the end, the number of files; each
        // takes 210 pixels, so three files make a column 640 high.
        SampleCount = 0;
        for (const QString &name : files) {
            AddSampleCell(folder.filePath(name), thumbnailType);
            ++SampleCount;
        }
        ScrollBox1->widget()->resize(kSampleColumnWidth, SampleCount * 210 + 10);
    }
}

void TSorvaneKindForm::AddSampleCell(const QString &path, int thumbnailType)
{
    if (thumbnailType == sttNone)
        return;
    QFile file(path);
    // A file that fails to open or is larger than kMaxSampleFileSize gets no cell.
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxSampleFileSize)
        return;
    // The thumbnail is drawn for the product's geometry; a null image gives no cell.
    const QImage thumbnail = SampleThumbnail(file.readAll(), m_geometry, thumbnailType);
    if (thumbnail.isNull())
        return;
    auto *cell = new TQV_SampleLabel(ScrollBox1->widget());
    // A 160 x 200 cell, 10 pixels in, centred in the 180-wide column.
    cell->setGeometry(10, SampleCount * 210 + 10, 160, 200);
    cell->SetLabelMargin(4);
    cell->SetSampleDrawRatio(97);
    cell->SetSampleImage(thumbnail);
    cell->SetSampleFileName(path);
    if (thumbnailType == sttDiscLayout) {
        cell->SetBevelInner(PanelBevel::None);
        cell->SetBevelOuter(PanelBevel::None);
    }
    cell->SetColor(plat::clBtnFace);
    // The form filters the cell's events, and eventFilter passes them to sampleCellEvent.
    cell->installEventFilter(this);
    cell->show();
}

void TSorvaneKindForm::SampleCellMouseDown(TQV_SampleLabel *cell)
{
    // A lowered cell is left as is; a fresh press marks and lights it and records its file, which
    // enables the apply button.
    if (cell->BevelOuter() == PanelBevel::Lowered)
        return;
    cell->SetBevelOuter(PanelBevel::Lowered);
    cell->SetColor(kHoverColor);
    Btn_SampleSorvane->setEnabled(true);
    ChosenSampleFile = cell->SampleFileName();
}

void TSorvaneKindForm::SampleCellMouseUp(TQV_SampleLabel *cell)
{
    // Release returns every cell to the face colour with no bevel, then lowers the cell released
    // on, so at most one stays lowered.
    for (TQV_SampleLabel *c : SampleCells()) {
        c->SetColor(plat::clBtnFace);
        c->SetBevelOuter(PanelBevel::None);
    }
    cell->SetBevelOuter(PanelBevel::Lowered);
}

void TSorvaneKindForm::SampleCellDblClick(TQV_SampleLabel *cell)
{
    // Opens the sample at once; no earlier press is needed.
    ChosenSampleFile = cell->SampleFileName();
    done(plat::mrOk);
}

void TSorvaneKindForm::SampleCellMouseEnter(TQV_SampleLabel *cell)
{
    // Hover raises only cells not lowered; leaving undoes it the same way.
    if (cell->BevelOuter() == PanelBevel::Lowered)
        return;
    cell->SetBevelOuter(PanelBevel::Raised);
    cell->SetColor(kHoverColor);
}

void TSorvaneKindForm::SampleCellMouseLeave(TQV_SampleLabel *cell)
{
    if (cell->BevelOuter() == PanelBevel::Lowered)
        return;
    cell->SetBevelOuter(PanelBevel::None);
    cell->SetColor(plat::clBtnFace);
}

bool TSorvaneKindForm::sampleCellEvent(TQV_SampleLabel *cell, QEvent *e)
{
    // Presses, releases and double-clicks are taken here and not passed on to the cell, and only
    // the left button selects; Enter and Leave reach the cell as well.
    switch (e->type()) {
    case QEvent::MouseButtonPress:
        if (static_cast<QMouseEvent *>(e)->button() == Qt::LeftButton)
            SampleCellMouseDown(cell);
        return true;
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent *>(e)->button() == Qt::LeftButton)
            SampleCellMouseUp(cell);
        return true;
    case QEvent::MouseButtonDblClick:
        SampleCellDblClick(cell);
        return true;
    case QEvent::Enter:
        SampleCellMouseEnter(cell);
        return false;
    case QEvent::Leave:
        SampleCellMouseLeave(cell);
        return false;
    default:
        return false;
    }
}

void TSorvaneKindForm::showCellCount()
{
    // Example: 2 columns x 5 rows show "10".
    LabelNum->setText(plat::FloatToStr(m_geometry[gpColumns] * m_geometry[gpRows]));
}

void TSorvaneKindForm::showPicture()
{
    LabelImage->setPixmap(QPixmap::fromImage(m_picture));
}

void TSorvaneKindForm::FormShow()
{
    // Each showing starts with no sample chosen, so a reused dialog does not return the last one.
    ChosenSampleFile.clear();
}

void TSorvaneKindForm::LabelListBoxClick()
{
    ShowKindPreview();
}

void TSorvaneKindForm::LabelListBoxDblClick()
{
    // A double-click on a product acts as OK: a new design.
    OkBtnClick();
}

void TSorvaneKindForm::OkBtnClick()
{
    // OK always means a new design, so any sample pressed before is dropped.
    ChosenSampleFile.clear();
    done(plat::mrOk);
}

void TSorvaneKindForm::Btn_SampleSorvaneClick()
{
    // Closes with the pressed sample; without one a message asks for it and the dialog stays open.
    if (!ChosenSampleFile.isEmpty()) {
        done(plat::mrOk);
        return;
    }
    plat::MessageBox(QStringLiteral("샘플라벨을 먼저 선택하여 주십시오."), QStringLiteral("샘플적용"), plat::MB_OK, this);
}

void TSorvaneKindForm::ScrollBox1MouseDown()
{
    // With ClickFocus this is how the area gets focus, which the wheel handler needs.
    ScrollBox1->setFocus(Qt::MouseFocusReason);
}

void TSorvaneKindForm::ScrollSamplesByWheel(int delta)
{
    // Wheel turns without focus are dropped, since eventFilter takes every wheel event on the
    // area.
    if (!ScrollBox1->hasFocus())
        return;
    QScrollBar *bar = ScrollBox1->verticalScrollBar();
    // A negative delta, the wheel turned toward the user, moves down by singleStep, 30 pixels.
    bar->setValue(bar->value() + (delta < 0 ? bar->singleStep() : -bar->singleStep()));
}

void TSorvaneKindForm::keyPressEvent(QKeyEvent *e)
{
    // Escape closes with plat::mrCancel, the same code as CancelBtn, in place of QDialog's own
    // handling.
    if (e->key() == Qt::Key_Escape) {
        done(plat::mrCancel);
        return;
    }
    QDialog::keyPressEvent(e);
}

void TSorvaneKindForm::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Runs after the base handler on each showing.
    FormShow();
}

bool TSorvaneKindForm::eventFilter(QObject *watched, QEvent *e)
{
    // Only cells whose parent is this form's column are handled as cells.
    if (auto *cell = qobject_cast<TQV_SampleLabel *>(watched); cell && cell->parentWidget() == ScrollBox1->widget())
        return sampleCellEvent(cell, e);
    if (watched == ScrollBox1 || watched == ScrollBox1->viewport()) {
        // A press gives the area focus and still goes on to the base filter.
        if (e->type() == QEvent::MouseButtonPress) {
            ScrollBox1MouseDown();
        } else if (e->type() == QEvent::Wheel) {
            ScrollSamplesByWheel(static_cast<QWheelEvent *>(e)->angleDelta().y());
            // Every wheel event is taken here, whether or not it scrolled.
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}

} // namespace sorvane
