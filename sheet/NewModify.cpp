/*
 * Edits one row of a sheet catalogue data set: page size, margins, label counts, gaps, shape,
 * corner radius, paper type and sheet colour. The constructor lays out the controls at fixed
 * positions and wires every field, so that each edit recomputes the label width and height and
 * redraws a scaled preview. LoadFromCatalogue fills the fields from the table's current row, and
 * NewModifyBtnClick writes them back, appending or editing according to EditMode. m_loading
 * silences messages and recalculation while fields are set in code. PreviewShown holds back every
 * redraw until FormShow has drawn the first preview. Captions, product kinds and index-frame specs
 * come from Label.Dat.
 */
#include "sheet/NewModify.h"

#include "platform/Convert.h"
#include "platform/Dialogs.h"
#include "platform/FloatText.h"
#include "platform/Numbers.h"
#include "sheet/FormControls.h"
#include "sheet/NewJob.h"
#include "sheet/QV_Commlib.h"
#include "sheet/Spin4.h"

#include <QColorDialog>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include <algorithm>
#include <cmath>

namespace {

// Pixel size of the preview panel.
constexpr int kPanelWidth = 249;
constexpr int kPanelHeight = 332;

// Settings file for this dialog's captions, product kinds, the file-label kind and the index-frame
// specs.
QString labelDat() { return ProgramFolder + QStringLiteral("Label.Dat"); }

// The swatch: a plain rectangle of the sheet colour that opens the colour
// dialog when pressed.
class ColourSwatch : public QWidget {
public:
    using QWidget::QWidget;
    // Unset, a press does nothing. The constructor points it at Cbo_LabelColorMouseDown.
    std::function<void()> onPress;
    // Set by SetLabelColor. A direct change here is not painted until update() is called.
    plat::TColor colour = plat::clWhite;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        // As everywhere in this file, the TColor goes through ColorToRGB and then toQColor before
        // it is painted.
        p.fillRect(rect(), plat::toQColor(plat::ColorToRGB(colour)));
        p.setPen(Qt::black);
        // Shrunk by one pixel on the right and bottom, so the one-pixel border lies inside the
        // widget.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    void mousePressEvent(QMouseEvent *) override
    {
        if (onPress)
            onPress();
    }
};

// The number of a spin text; nullopt when it is none.
std::optional<double> number(const QString &text) { return plat::StrToFloat(text.trimmed()); }

// A computed length as the spin fields show theirs: to a hundredth of a mm.
QString lengthText(double mm) { return plat::FloatToStr(std::round(mm * 100) / 100); }

} // namespace

// m_table may be null. LoadFromCatalogue and NewModifyBtnClick check it before they touch it.
TNewModifyFrm::TNewModifyFrm(QWidget *parent, plat::db::DataSet *table) : QDialog(parent), m_table(table)
{
    setObjectName(QStringLiteral("NewModifyFrm"));
    setFixedSize(620, 420);

    auto label = [this](const char *name, const QString &text, int x, int y, int w = 90) {
        return MakeFormControl<QLabel>(this, QLatin1String(name), text, QRect(x, y, w, 22));
    };
    // Decimal field with a step of 0.1, a range of min to max, and start as its first value.
    auto real = [this](const char *name, int x, int y, double min, double max, double start) {
        auto *e = new TFSpinEdit(this);
        e->setObjectName(QLatin1String(name));
        e->SetMinValue(min);
        e->SetMaxValue(max);
        e->SetIncrement(0.1);
        e->SetValue(start);
        e->setGeometry(x, y, 70, 24);
        return e;
    };
    auto whole = [this](const char *name, int x, int y) {
        auto *e = new QSpinBox(this);
        e->setObjectName(QLatin1String(name));
        // Counts run from 1 to 30. Recalculate and the preview divide by them, so zero can never
        // reach them.
        e->setRange(1, 30);
        e->setGeometry(x, y, 70, 24);
        return e;
    };
    auto readOnly = [this](const char *name, int x, int y) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        // Disabled as well as read-only. These fields show computed values, and focusNextField
        // passes over them.
        e->setReadOnly(true);
        e->setEnabled(false);
        e->setGeometry(x, y, 70, 24);
        return e;
    };

    // Kind, code and paper.
    label("LabelType", QStringLiteral("제품 종류"), 12, 12);
    EditLabelType = new QComboBox(this);
    EditLabelType->setObjectName(QStringLiteral("EditLabelType"));
    EditLabelType->setGeometry(104, 12, 220, 24);
    label("CodeLabel", QStringLiteral("제품 코드"), 12, 42);
    EditLabelCode = new QLineEdit(this);
    EditLabelCode->setObjectName(QStringLiteral("EditLabelCode"));
    // Codes are limited to ten characters.
    EditLabelCode->setMaxLength(10);
    EditLabelCode->setGeometry(104, 42, 120, 24);
    label("PaperType", QStringLiteral("용지 종류"), 12, 72);
    Cbo_PaperType = new QComboBox(this);
    Cbo_PaperType->setObjectName(QStringLiteral("Cbo_PaperType"));
    // LoadFromCatalogue matches the stored Remark against these exact texts and falls back to the
    // first.
    Cbo_PaperType->addItems({QStringLiteral("잉크젯/레이저 겸용"), QStringLiteral("잉크젯 전용"),
                             QStringLiteral("레이저 전용"), QStringLiteral("복사기 용")});
    Cbo_PaperType->setGeometry(104, 72, 220, 24);

    // Page size.
    auto *pageBox = MakeFormControl<QGroupBox>(this, QStringLiteral("LabelSize"), QStringLiteral("용지 크기"),
                                               QRect(12, 102, 312, 96));
    pageBox->setProperty("vlClassName", QStringLiteral("TGroupBox"));
    a4paper = MakeFormControl<QRadioButton>(this, QStringLiteral("a4paper"), QStringLiteral("A4 (210 * 297 mm)"),
                                            QRect(20, 122, 150, 22));
    b5paper = MakeFormControl<QRadioButton>(this, QStringLiteral("b5paper"), QStringLiteral("B5 (182 * 257 mm)"),
                                            QRect(20, 146, 150, 22));
    a5paper = MakeFormControl<QRadioButton>(this, QStringLiteral("a5paper"), QStringLiteral("A5 (148 * 210 mm)"),
                                            QRect(20, 170, 150, 22));
    otherpaper = MakeFormControl<QRadioButton>(this, QStringLiteral("otherpaper"), QStringLiteral("Other"),
                                               QRect(176, 122, 70, 22));
    EditPageWidth = real("EditPageWidth", 176, 146, 0.1, 370, 210);
    EditPageHeight = real("EditPageHeight", 250, 146, 0.1, 370, 297);
    // Set again, narrower, so the two page fields fit side by side next to Other.
    EditPageWidth->setGeometry(176, 146, 66, 24);
    EditPageHeight->setGeometry(250, 146, 66, 24);

    // Margins, counts, gaps.
    label("TopGap", QStringLiteral("위쪽 여백"), 12, 206);
    // Margins run from 1 to 60 mm. clampField only raises an empty text to the minimum and lowers
    // values above the maximum.
    EditTopMargin = real("EditTopMargin", 104, 206, 1, 60, 10);
    label("BottomGap", QStringLiteral("아래쪽 여백"), 180, 206, 80);
    EditBottomMargin = real("EditBottomMargin", 262, 206, 1, 60, 10);
    label("LeftGap", QStringLiteral("왼쪽 여백"), 12, 236);
    EditLeftMargin = real("EditLeftMargin", 104, 236, 1, 60, 10);
    label("RightGap", QStringLiteral("오른쪽 여백"), 180, 236, 80);
    EditRightMargin = real("EditRightMargin", 262, 236, 1, 60, 10);
    label("ColsNo", QStringLiteral("가로 갯수"), 12, 266);
    EditColumns = whole("EditColumns", 104, 266);
    label("RowsNo", QStringLiteral("세로 갯수"), 180, 266, 80);
    EditRows = whole("EditRows", 262, 266);
    label("colGap", QStringLiteral("가로 간격"), 12, 296);
    EditHorizontalSpace = real("EditHorizontalSpace", 104, 296, 0, 30, 0);
    label("rowGap", QStringLiteral("세로 간격"), 180, 296, 80);
    EditVerticalSpace = real("EditVerticalSpace", 262, 296, 0, 30, 0);
    label("ShapeLabel", QStringLiteral("모양"), 12, 326);
    EditShape = new QComboBox(this);
    EditShape->setObjectName(QStringLiteral("EditShape"));
    EditShape->setEditable(true);
    // Typed text is not added as an item. EditShapeChange then tests the text as well as the
    // index.
    EditShape->setInsertPolicy(QComboBox::NoInsert);
    EditShape->addItems({QStringLiteral("R.Rect"), QStringLiteral("Rectangle"), QStringLiteral("Circle")});
    EditShape->setGeometry(104, 326, 70, 24);
    label("roundNo", QStringLiteral("모서리 반경"), 180, 326, 80);
    EditRectangleRadius = real("EditRectangleRadius", 262, 326, 0, 20, 10);

    // Computed values and colour.
    label("LabelWidth", QStringLiteral("라벨 가로"), 12, 356, 60);
    EditWidth = readOnly("EditWidth", 72, 356);
    EditWidth->setGeometry(72, 356, 110, 24);
    label("LabelHeight", QStringLiteral("라벨 세로"), 188, 356, 60);
    EditHeight = readOnly("EditHeight", 248, 356);
    EditHeight->setGeometry(248, 356, 110, 24);
    label("LabelCount", QStringLiteral("라벨 수"), 12, 386, 60);
    EditLabelsPerSheet = readOnly("EditLabelsPerSheet", 72, 386);
    label("SetLabel", QStringLiteral("용지 색"), 188, 386, 60);
    auto *swatch = new ColourSwatch(this);
    swatch->setObjectName(QStringLiteral("Cbo_LabelColor"));
    swatch->setGeometry(248, 386, 70, 24);
    swatch->setCursor(Qt::PointingHandCursor);
    // The swatch takes the place of a colour list: a press opens the colour handler.
    swatch->onPress = [this] { Cbo_LabelColorMouseDown(); };
    Cbo_LabelColor = swatch;

    // Preview.
    label("viewlabel", QStringLiteral("미리보기"), 340, 12, 249);
    LabelPanel = new QWidget(this);
    LabelPanel->setObjectName(QStringLiteral("LabelPanel"));
    LabelPanel->setGeometry(340, 36, kPanelWidth, kPanelHeight);
    LabelImage = new QLabel(LabelPanel);
    LabelImage->setObjectName(QStringLiteral("LabelImage"));
    LabelNum = new QLabel(LabelPanel);
    LabelNum->setObjectName(QStringLiteral("LabelNum"));
    LabelNum->setAlignment(Qt::AlignCenter);
    QFont big = LabelNum->font();
    big.setPointSize(36);
    big.setBold(true);
    LabelNum->setFont(big);
    // Translucent blue count drawn over the preview image.
    LabelNum->setStyleSheet(QStringLiteral("color: rgba(0, 0, 160, 150); background: transparent;"));

    NewModifyBtn = new QPushButton(QStringLiteral("수정"), this);
    NewModifyBtn->setObjectName(QStringLiteral("NewModifyBtn"));
    NewModifyBtn->setGeometry(420, 384, 80, 28);
    CancelBtn = new QPushButton(QStringLiteral("취소"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    CancelBtn->setGeometry(508, 384, 80, 28);
    // Neither button becomes the default, so Enter reaches keyPressEvent and the event filter
    // instead of pressing a button.
    NewModifyBtn->setAutoDefault(false);
    CancelBtn->setAutoDefault(false);

    // Default colour picker. A cancelled dialog returns an invalid QColor, which becomes nullopt
    // and keeps the current colour.
    ColorDialogHandler = [](QWidget *owner, plat::TColor current) -> std::optional<plat::TColor> {
        const QColor c = QColorDialog::getColor(plat::toQColor(plat::ColorToRGB(current)), owner);
        if (!c.isValid())
            return std::nullopt;
        return plat::fromQColor(c);
    };

    connect(a4paper, &QRadioButton::clicked, this, &TNewModifyFrm::a4paperClick);
    connect(b5paper, &QRadioButton::clicked, this, &TNewModifyFrm::b5paperClick);
    connect(a5paper, &QRadioButton::clicked, this, &TNewModifyFrm::a5paperClick);
    connect(otherpaper, &QRadioButton::clicked, this, &TNewModifyFrm::otherpaperClick);
    connect(EditShape, &QComboBox::currentTextChanged, this, [this] { EditShapeChange(); });
    // Redraws only after the first preview, because PreviewLabel paints the sheet white when the
    // product is the file-label kind.
    connect(EditLabelType, &QComboBox::currentTextChanged, this, [this] {
        if (PreviewShown)
            PreviewLabel();
    });
    connect(NewModifyBtn, &QPushButton::clicked, this, &TNewModifyFrm::NewModifyBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    for (TFSpinEdit *e : {EditPageWidth, EditPageHeight, EditLeftMargin, EditRightMargin, EditTopMargin,
                          EditBottomMargin, EditHorizontalSpace, EditVerticalSpace, EditRectangleRadius}) {
        // Every keystroke recomputes. Leaving the field first clamps it, so an empty text becomes
        // the minimum before the next calculation.
        connect(e, &QLineEdit::textEdited, this, [this] { fieldEdited(); });
        connect(e, &QLineEdit::editingFinished, this, [this, e] {
            clampField(e);
            fieldEdited();
        });
        // The filter handles Enter so that it moves between fields, as eventFilter does.
        e->installEventFilter(this);
    }
    for (QSpinBox *e : {EditColumns, EditRows}) {
        connect(e, &QSpinBox::valueChanged, this, [this] { fieldEdited(); });
        e->installEventFilter(this);
    }
    EditLabelCode->installEventFilter(this);
    // Keys reach the editable combo's inner line edit, so the filter goes there. eventFilter maps
    // it back to EditShape.
    EditShape->lineEdit()->installEventFilter(this);
    // The code picks the index frames that drawIndexFrame draws, so the preview follows code
    // edits.
    connect(EditLabelCode, &QLineEdit::textEdited, this, [this] {
        if (PreviewShown)
            PreviewLabel();
    });

    FormCreate();
}

TNewModifyFrm::~TNewModifyFrm() = default;

void TNewModifyFrm::FormCreate()
{
    // While loading, Recalculate shows no message and fieldEdited does nothing, so setting the
    // defaults triggers nothing.
    m_loading = true;
    // setChecked emits no clicked signal, so the A4 values are set directly by InitPaper on the
    // next line.
    a4paper->setChecked(true);
    InitPaper(210, 297);
    enablePageFields(false);
    PreviewShown = false;
    ApplyFormFont(this, ProgramFolder + QStringLiteral("formlang.dat"));
    LoadCaptions();
    // Enables the radius field to match the starting shape, R.Rect.
    EditShapeChange();
    m_loading = false;
}

void TNewModifyFrm::LoadCaptions()
{
    const QString ini = labelDat();
    setWindowTitle(ReadIniText(ini, QStringLiteral("NewModify"), QStringLiteral("Caption")));
    // Pairs each Label.Dat key in the NewModify section with a widget object name. The two can
    // differ, as with RowGap for rowGap and roundGap for roundNo.
    static const char *const keys[][2] = {
        {"LabelType", "LabelType"},   {"LabelSize", "LabelSize"}, {"LabelWidth", "LabelWidth"},
        {"LabelHeight", "LabelHeight"}, {"LabelCount", "LabelCount"}, {"PaperType", "PaperType"},
        {"SetLabel", "SetLabel"},     {"TopGap", "TopGap"},       {"LeftGap", "LeftGap"},
        {"BottomGap", "BottomGap"},   {"ColsNo", "ColsNo"},       {"RowsNo", "RowsNo"},
        {"RowGap", "rowGap"},         {"ColGap", "colGap"},       {"roundGap", "roundNo"},
        {"ViewLabel", "viewlabel"},
    };
    for (const auto &k : keys) {
        const QString text = ReadIniText(ini, QStringLiteral("NewModify"), QLatin1String(k[0]));
        // Only direct children are searched. A name that is not found, or a widget that is neither
        // a label nor a group box, is skipped.
        QWidget *w = findChild<QWidget *>(QLatin1String(k[1]), Qt::FindDirectChildrenOnly);
        if (auto *l = qobject_cast<QLabel *>(w))
            l->setText(text);
        else if (auto *g = qobject_cast<QGroupBox *>(w))
            g->setTitle(text);
    }
    EditLabelType->clear();
    // The product kinds are item1 to itemN, where N is itemcount. For example, itemcount=3 reads
    // item1, item2 and item3. A count that is not a number gives an empty list.
    const int n = plat::StrToIntDef(ReadIniString(ini, QStringLiteral("LabelType"), QStringLiteral("itemcount")), 0);
    for (int k = 1; k <= n; ++k)
        EditLabelType->addItem(ReadIniString(ini, QStringLiteral("LabelType"), QStringLiteral("item%1").arg(k)));
    if (EditLabelType->count() > 0)
        EditLabelType->setCurrentIndex(0);
}

QString TNewModifyFrm::fileLabelKind() const
{
    // Product kind whose sheets preview white. NewJob's CopyLabelSize also makes their colour
    // white.
    return ReadIniString(labelDat(), QStringLiteral("LabelType"), QStringLiteral("FileLabel"));
}

void TNewModifyFrm::SetLabelColor(plat::TColor color)
{
    m_color = color;
    // The cast depends on Cbo_LabelColor being the ColourSwatch made in the constructor.
    static_cast<ColourSwatch *>(Cbo_LabelColor)->colour = color;
    Cbo_LabelColor->update();
    if (PreviewShown)
        PreviewLabel();
}

void TNewModifyFrm::SelectLabelType(const QString &product)
{
    const int i = EditLabelType->findText(product);
    // An exact match wins. Otherwise the first kind is chosen, or none when the list is empty.
    EditLabelType->setCurrentIndex(i >= 0 ? i : (EditLabelType->count() > 0 ? 0 : -1));
}

void TNewModifyFrm::LoadFromCatalogue()
{
    // A null, closed or empty table leaves every field unchanged.
    if (!m_table || !m_table->isOpen() || m_table->recordCount() == 0)
        return;
    m_loading = true;
    const auto text = [this](const char *name) { return m_table->text(QLatin1String(name)); };
    EditLabelCode->setText(text("Code"));
    const QString w = text("P_Width"), h = text("P_Height");
    EditPageWidth->setText(w);
    EditPageHeight->setText(h);
    // Shows the stored label size instead of computing one. A later recalculation, such as the one
    // in checkPaperFor when the dialog is visible, replaces it.
    showLabelSize(text("L_Width"), text("L_Height"));
    // Counts that are not numbers fall back to 1.
    EditColumns->setValue(plat::StrToIntDef(text("L_Columns").trimmed(), 1));
    EditRows->setValue(plat::StrToIntDef(text("L_Rows").trimmed(), 1));
    EditLeftMargin->setText(text("L_Margin"));
    EditRightMargin->setText(text("R_Margin"));
    EditTopMargin->setText(text("T_Margin"));
    EditBottomMargin->setText(text("B_Margin"));
    EditHorizontalSpace->setText(text("C_Space"));
    EditVerticalSpace->setText(text("R_Space"));
    EditShape->setCurrentText(text("Shape"));
    EditRectangleRadius->setText(text("Radios"));
    SelectLabelType(text("Product"));
    // The product kind of a loaded sheet cannot be changed.
    EditLabelType->setEnabled(false);
    // The catalogue keeps colours with red first, as the new-job dialog reads
    // them.
    try {
        // Reads C_Code with the same rule as the new-job dialog. A text that is not a colour makes
        // the sheet white.
        SetLabelColor(CatalogueSheetColor(text("C_Code")));
    } catch (const plat::ConvertError &) {
        SetLabelColor(plat::clWhite);
    }
    // Runs the matching paper handler. For a standard size it rewrites the page fields with the
    // standard values.
    checkPaperFor(w, h);
    const int r = Cbo_PaperType->findText(text("Remark"));
    Cbo_PaperType->setCurrentIndex(r >= 0 ? r : 0);
    EditShapeChange();
    m_loading = false;
}

// Compares trimmed text exactly. "148" by "210" selects A5, while "210.0" by "297" falls to Other.
void TNewModifyFrm::checkPaperFor(const QString &width, const QString &height)
{
    const QString w = width.trimmed(), h = height.trimmed();
    QRadioButton *radio = otherpaper;
    if (w == QLatin1String("210") && h == QLatin1String("297"))
        radio = a4paper;
    else if (w == QLatin1String("182") && h == QLatin1String("257"))
        radio = b5paper;
    else if (w == QLatin1String("148") && h == QLatin1String("210"))
        radio = a5paper;
    // Calls the handler directly, because setChecked emits no clicked signal.
    radio->setChecked(true);
    if (radio == a4paper)
        a4paperClick();
    else if (radio == b5paper)
        b5paperClick();
    else if (radio == a5paper)
        a5paperClick();
    else
        otherpaperClick();
}

void TNewModifyFrm::enablePageFields(bool on)
{
    EditPageWidth->setEnabled(on);
    EditPageHeight->setEnabled(on);
}

// Only sets the page fields. The caller recomputes the sizes through FormShow.
void TNewModifyFrm::InitPaper(double width, double height)
{
    EditPageWidth->SetValue(width);
    EditPageHeight->SetValue(height);
}

// A standard size locks the page fields and puts its dimensions into them. A4 is 210 by 297.
void TNewModifyFrm::a4paperClick()
{
    enablePageFields(false);
    InitPaper(210, 297);
    FormShow();
}

void TNewModifyFrm::b5paperClick()
{
    enablePageFields(false);
    InitPaper(182, 257);
    FormShow();
}

void TNewModifyFrm::a5paperClick()
{
    enablePageFields(false);
    InitPaper(148, 210);
    FormShow();
}

void TNewModifyFrm::otherpaperClick()
{
    // Keeps whatever page size is showing and lets the user edit it.
    enablePageFields(true);
    FormShow();
}

void TNewModifyFrm::showEvent(QShowEvent *e)
{
    // The base call comes first, so FormShow sees the dialog as visible.
    QDialog::showEvent(e);
    FormShow();
}

void TNewModifyFrm::FormShow()
{
    // Before the dialog is shown, the paper handlers change only the fields. The first FormShow on
    // showing catches up.
    if (!isVisible())
        return;
    // An unreadable field stops the first preview. A later successful FormShow draws it.
    if (!Recalculate(true))
        return;
    if (!PreviewShown) {
        PreviewLabel();
        PreviewShown = true;
    }
}

void TNewModifyFrm::clampField(QWidget *field)
{
    // Only decimal fields are clamped. A value below the minimum, or a text that is not a number,
    // stays as typed, and Recalculate reports it.
    if (auto *e = qobject_cast<TFSpinEdit *>(field)) {
        const auto v = number(e->text());
        if (e->text().trimmed().isEmpty())
            e->SetValue(e->MinValue());
        else if (v && *v > e->MaxValue())
            e->SetValue(e->MaxValue());
    }
}

void TNewModifyFrm::fieldEdited()
{
    if (m_loading)
        return;
    if (Recalculate(true) && PreviewShown)
        PreviewLabel();
}

// Reads the eight spacing fields in a fixed order: page width and height, left, right, top and
// bottom margins, then the column and row gaps. An empty field counts as its minimum. The first
// field that is not a number stops the calculation and keeps the earlier sizes. Each call in this
// file passes counts as true.
bool TNewModifyFrm::Recalculate(bool counts)
{
    const TFSpinEdit *fields[] = {EditPageWidth,  EditPageHeight,      EditLeftMargin,    EditRightMargin,
                                  EditTopMargin,  EditBottomMargin,    EditHorizontalSpace, EditVerticalSpace};
    double v[8];
    for (int i = 0; i < 8; ++i) {
        const QString t = fields[i]->text().trimmed();
        if (t.isEmpty()) {
            v[i] = fields[i]->MinValue();
            continue;
        }
        const auto n = number(t);
        if (!n) {
            if (!m_loading)
                plat::ShowMessage(plat::InvalidFloatMessage(fields[i]->text()));
            return false;
        }
        v[i] = *n;
    }
    const int cols = EditColumns->value(), rows = EditRows->value();
    // A4 with left and right margins of 10, 3 columns and a gap of 2.5: (210 - (10 + 10 + 2 *
    // 2.5)) / 3 = 61.67. Height with margins of 10 and 7 rows with no gap: 277 / 7 = 39.57.
    const double width = (v[0] - (v[3] + v[2] + (cols - 1) * v[6])) / cols;
    const double height = (v[1] - (v[5] + v[4] + (rows - 1) * v[7])) / rows;
    // The full-precision sizes are kept for the preview and the save. Only the shown text is
    // rounded.
    m_labelWidth = width;
    m_labelHeight = height;
    EditWidth->setText(lengthText(width));
    EditHeight->setText(lengthText(height));
    if (counts)
        EditLabelsPerSheet->setText(QString::number(cols * rows));
    return true;
}

void TNewModifyFrm::EditShapeChange()
{
    // Rounded means the first item, R.Rect, is selected and its text is unedited. Only then are
    // the radius field and its label enabled.
    const bool rounded = EditShape->currentIndex() == 0 && EditShape->currentText() == EditShape->itemText(0);
    EditRectangleRadius->setEnabled(rounded);
    if (QWidget *l = findChild<QWidget *>(QStringLiteral("roundNo")))
        l->setEnabled(rounded);
    if (PreviewShown)
        PreviewLabel();
}

void TNewModifyFrm::Cbo_LabelColorMouseDown()
{
    if (!ColorDialogHandler)
        return;
    // With no handler nothing happens. A cancelled choice keeps the colour.
    if (const auto c = ColorDialogHandler(this, m_color))
        SetLabelColor(*c);
}

QImage TNewModifyFrm::PreviewImage() const { return m_preview; }

void TNewModifyFrm::showLabelSize(const QString &width, const QString &height)
{
    // A number is stored and shown to a hundredth, so 61.666 shows as 61.67. Any other text is
    // shown as it is and stored as 0.
    const auto show = [](QLineEdit *field, const QString &text, double &value) {
        const std::optional<double> n = number(text);
        value = n.value_or(0);
        field->setText(n ? lengthText(*n) : text);
    };
    show(EditWidth, width, m_labelWidth);
    show(EditHeight, height, m_labelHeight);
}

void TNewModifyFrm::PreviewLabel()
{
    // Unreadable fields fall back to their minimum, so the preview never stops on bad text except
    // for the page size.
    const auto val = [](const TFSpinEdit *e) { return number(e->text()).value_or(e->MinValue()); };
    const double pageW = val(EditPageWidth), pageH = val(EditPageHeight);
    const double labelW = m_labelWidth, labelH = m_labelHeight;
    const int PW = LabelPanel->width(), PH = LabelPanel->height();
    // A page size of zero or less keeps the previous preview.
    if (pageW <= 0 || pageH <= 0)
        return;
    int left, top, width, height;
    double s;
    // The page as high as the panel allows, or as wide when it would not fit
    // the panel's width so (a square page, or one nearly so).
    if (pageH >= pageW && (PH - 20) / pageH <= (PW - 6) / pageW) {
        height = PH - 20;
        top = 10;
        s = height / pageH;
        width = plat::Round(pageW * s);
        left = (PW - width) / 2;
    } else {
        width = PW - 6;
        left = 3;
        s = width / pageW;
        height = plat::Round(pageH * s);
        top = (PH - height) / 2;
    }
    // Kept on the object for the scale of the last drawn preview.
    SheetPreviewScale = s;
    LabelImage->setGeometry(left, top, std::max(1, width), std::max(1, height));

    const bool fileLabel = EditLabelType->currentText() == fileLabelKind();
    const QColor sheet = fileLabel ? QColor(Qt::white) : plat::toQColor(plat::ColorToRGB(m_color));
    QImage img(std::max(1, width), std::max(1, height), QImage::Format_RGB32);
    img.fill(sheet);
    QPainter p(&img);
    p.setPen(Qt::black);
    p.setBrush(sheet);
    p.drawRect(0, 0, img.width() - 1, img.height() - 1);

    const double lm = val(EditLeftMargin), tm = val(EditTopMargin);
    const double hg = val(EditHorizontalSpace), vg = val(EditVerticalSpace);
    const double radius = val(EditRectangleRadius);
    const QString shape = EditShape->currentText().toLower();
    const int cols = EditColumns->value(), rows = EditRows->value();
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            // Each cell starts at the left and top margins, stepped by label plus gap per index.
            // Both edges are rounded separately, so neighbouring cells share pixel edges. The
            // right and bottom margins play no part.
            const double xu = s * lm + c * s * labelW + c * s * hg;
            const double yu = s * tm + r * s * labelH + r * s * vg;
            const int x = plat::Round(xu), y = plat::Round(yu);
            const int right = plat::Round(xu + s * labelW), bottom = plat::Round(yu + s * labelH);
            const QRect cell(QPoint(x, y), QPoint(right - 1, bottom - 1));
            // Shape names are compared in lower case. An unknown shape draws no outline but still
            // gets its index frames.
            if (shape == QLatin1String("r.rect")) {
                const int corner = plat::Round(s * radius);
                // The corner is the scaled radius, rounded, then halved for the rounded rectangle.
                p.drawRoundedRect(cell, corner / 2.0, corner / 2.0);
            } else if (shape == QLatin1String("rectangle") || shape == QLatin1String("rect")) {
                p.drawRect(cell);
            } else if (shape == QLatin1String("circle") || shape == QLatin1String("round")) {
                p.drawEllipse(cell);
            }
            // drawIndexFrame reads the cell origin from these two members, so they must be set
            // before the call.
            PreviewCellX = x;
            PreviewCellY = y;
            drawIndexFrame(p, s);
        }
    }
    p.end();
    // Kept so PreviewImage can return the last drawing.
    m_preview = img;
    LabelImage->setPixmap(QPixmap::fromImage(img));

    LabelNum->setText(QString::number(cols * rows));
    // The count covers the image exactly and is centred over it.
    LabelNum->setGeometry(LabelImage->geometry());
    LabelNum->raise();
}

void TNewModifyFrm::drawIndexFrame(QPainter &p, double s)
{
    const QString ini = labelDat();
    const QString code = EditLabelCode->text();
    // Codes are found in the IndexAudioLabel list only as ",code,", so the list's first and last
    // entries need commas around them too.
    if (code.isEmpty())
        return;
    const QString list = ReadIniString(ini, QStringLiteral("IndexAudioLabel"), QStringLiteral("IndexAudioLabel"));
    if (!list.contains(QLatin1Char(',') + code + QLatin1Char(',')))
        return;
    QString spec = ReadIniString(ini, QStringLiteral("IndexAudioLabel"), code);
    double v[6] = {0, 0, 0, 0, 0, 0};
    // Six values are read in turn from the code's spec: left, top, width, height, offset and pen
    // width, in millimetres from the cell's corner. A missing value or one that is not a number
    // reads as 0.
    for (double &n : v)
        n = plat::StrToFloatDef(SplitToken(spec, QStringLiteral(",")).trimmed(), 0);
    const double left = v[0], top = v[1], w = v[2], h = v[3], offset = v[4], penW = v[5];
    const double X = PreviewCellX, Y = PreviewCellY;
    const QPen old = p.pen();
    const QBrush oldBrush = p.brush();
    p.setBrush(Qt::NoBrush);
    const auto rectAt = [&](double x1, double y1, double x2, double y2) {
        return QRect(QPoint(plat::Round(x1), plat::Round(y1)), QPoint(plat::Round(x2) - 1, plat::Round(y2) - 1));
    };
    // With an offset, two red frames are drawn. The second starts h + 2 * offset below the first's
    // top. With s = 1 and the spec 5,5,20,10,2,0.5, the frames span y from 5 to 15 and from 19 to
    // 29 below the cell's top.
    if (offset > 0) {
        p.setPen(QPen(Qt::red, plat::Round(std::max(s * penW, 1.0))));
        p.drawRect(rectAt(X + s * left, Y + s * top, X + s * (left + w), Y + s * (top + h)));
        p.drawRect(rectAt(X + s * left, Y + s * (top + h + 2 * offset), X + s * (left + w),
                          Y + s * (top + 2 * h + 2 * offset) - 1));
    } else {
        p.setPen(QPen(Qt::black, 1));
        p.drawRect(rectAt(X + s * left, Y + s * top, X + s * (left + w), Y + s * (top + h)));
    }
    // Restored so the next cell's outline is drawn with the black pen and the sheet brush.
    p.setPen(old);
    p.setBrush(oldBrush);
}

void TNewModifyFrm::NewModifyBtnClick()
{
    if (!m_table || !m_table->isOpen()) {
        plat::ShowMessage(QStringLiteral("라벨 용지 목록을 열 수 없습니다."));
        return;
    }
    // All nine decimal fields are clamped, the radius included, so empty fields are saved as their
    // minimum.
    for (QWidget *f : std::initializer_list<QWidget *>{EditPageWidth, EditPageHeight, EditLeftMargin,
                                                       EditRightMargin, EditTopMargin, EditBottomMargin,
                                                       EditHorizontalSpace, EditVerticalSpace, EditRectangleRadius})
        clampField(f);
    if (!Recalculate(true))
        return;
    // Saves each field's Value(). Invalid text has already stopped the save in Recalculate.
    const auto spin = [](const TFSpinEdit *e) { return plat::FloatToStr(e->Value()); };
    // Red first, as the catalogue keeps colours.
    const QColor rgb = plat::toQColor(plat::ColorToRGB(m_color));
    // The catalogue colour puts red first. For example, red 255, green 128 and blue 0 give
    // "$00FF8000".
    const QString catalogueColour = QStringLiteral("$00%1%2%3")
                                        .arg(rgb.red(), 2, 16, QLatin1Char('0'))
                                        .arg(rgb.green(), 2, 16, QLatin1Char('0'))
                                        .arg(rgb.blue(), 2, 16, QLatin1Char('0'))
                                        .toUpper();
    try {
        if (EditMode == Mode::Add) {
            m_table->append();
            // A new row with no code is saved as "User". An edited row keeps whatever code is
            // typed, empty included.
            const QString code = EditLabelCode->text().isEmpty() ? QStringLiteral("User") : EditLabelCode->text();
            m_table->fieldByName(QStringLiteral("Code")).setAsString(code);
            // Only new rows also get the Color field.
            m_table->fieldByName(QStringLiteral("Color")).setAsString(plat::ColorToString(m_color));
        } else {
            m_table->edit();
            m_table->fieldByName(QStringLiteral("Code")).setAsString(EditLabelCode->text());
        }
        const auto set = [this](const char *name, const QString &value) {
            m_table->fieldByName(QLatin1String(name)).setAsString(value);
        };
        set("Type", QStringLiteral("SHEET"));
        set("Paper", a4paper->isChecked()   ? QStringLiteral("A4")
                     : b5paper->isChecked() ? QStringLiteral("B5")
                     : a5paper->isChecked() ? QStringLiteral("A5")
                                            : QStringLiteral("USER"));
        set("Product", EditLabelType->currentText());
        set("P_Width", spin(EditPageWidth));
        set("P_Height", spin(EditPageHeight));
        set("L_Margin", spin(EditLeftMargin));
        set("R_Margin", spin(EditRightMargin));
        set("T_Margin", spin(EditTopMargin));
        set("B_Margin", spin(EditBottomMargin));
        set("C_Space", spin(EditHorizontalSpace));
        set("R_Space", spin(EditVerticalSpace));
        set("Radios", spin(EditRectangleRadius));
        set("L_Columns", EditColumns->cleanText());
        set("L_Rows", EditRows->cleanText());
        set("L_Width", plat::FloatToStr(m_labelWidth));
        set("L_Height", plat::FloatToStr(m_labelHeight));
        set("Shape", EditShape->currentText());
        set("Remark", Cbo_PaperType->currentText());
        set("C_Code", catalogueColour);
        m_table->post();
    } catch (const plat::db::DbError &e) {
        // Cancelling drops the pending append or edit. The dialog stays open for another try.
        m_table->cancel();
        const QString why = e.kind() == plat::db::DbError::Kind::DuplicateKey
                                ? QStringLiteral("같은 코드의 라벨 용지가 이미 있습니다. 다른 코드를 입력하십시오.")
                                : e.message();
        plat::ShowMessage(QStringLiteral("라벨 용지를 저장하지 못했습니다.\n") + why);
        return;
    }
    // The dialog closes only after a successful post.
    accept();
}

bool TNewModifyFrm::focusNextField(QObject *from)
{
    // Order that Enter follows. It differs from the layout order.
    QWidget *const order[] = {EditLabelCode, EditLeftMargin, EditTopMargin,   EditWidth,
                              EditHeight,    EditColumns,    EditRows,        EditHorizontalSpace,
                              EditVerticalSpace, EditRectangleRadius, EditShape, EditPageWidth,
                              EditPageHeight, NewModifyBtn};
    const int n = int(std::size(order));
    for (int i = 0; i < n; ++i) {
        if (order[i] != from)
            continue;
        // Disabled fields are passed over.
        for (int j = i + 1; j < n; ++j) {
            if (order[j]->isEnabled()) {
                order[j]->setFocus(Qt::TabFocusReason);
                return true;
            }
        }
        // The key is used up even when no enabled field follows, so focus stays where it is.
        return true;
    }
    // A widget outside the order returns false, leaving the key to normal handling.
    return false;
}

bool TNewModifyFrm::eventFilter(QObject *watched, QEvent *e)
{
    if (e->type() == QEvent::KeyPress) {
        const auto *k = static_cast<QKeyEvent *>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            // Key presses come from the combo's inner line edit, which is not in the order.
            // Mapping it back to EditShape lets focusNextField find it.
            if (watched == EditShape->lineEdit())
                watched = EditShape;
            if (auto *w = qobject_cast<QWidget *>(watched)) {
                // Enter applies the value at once, clamped and recomputed, before focus moves.
                clampField(w);
                fieldEdited();
            }
            return focusNextField(watched);
        }
    }
    return QDialog::eventFilter(watched, e);
}

void TNewModifyFrm::keyPressEvent(QKeyEvent *e)
{
    // Enter saves only from the save button itself; elsewhere it does nothing.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        // Enter on any other widget is swallowed, so the dialog is never accepted by the default
        // key handling.
        if (focusWidget() == NewModifyBtn)
            NewModifyBtn->click();
        else if (focusWidget() == CancelBtn)
            CancelBtn->click();
        return;
    }
    QDialog::keyPressEvent(e);
}
