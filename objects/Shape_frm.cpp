/*
 * Builds the shape dialog in code, with one tab per shape family, colour, line width and style
 * controls, a start direction group, slant and polygon count spin boxes, and a preview shape
 * tmpShape on a silver panel. The shape being edited is imsiQVShape. On each show, FormShow loads
 * its settings into the controls with m_loading set, copies it whole into tmpShape with CopyShape,
 * then runs ShapePageControlChange to apply the current page's kind and the shared pen and brush
 * settings. After that, each control writes only its own property into tmpShape. Apply copies
 * tmpShape back into imsiQVShape before closing with mrOk; this code writes imsiQVShape nowhere
 * else.
 */
#include "objects/Shape_frm.h"

#include "objects/ColorSwatch.h"
#include "platform/ControlContainer.h"
#include "platform/Dialogs.h"
#include "sheet/FormControls.h"
#include "sheet/PanelBevels.h"
#include "sheet/QV_Commlib.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>

namespace {

// Cbo_ShapeList's items in order.
const TQVMultiShapeType kShapeListKinds[] = {mstDLine, mstVLine, mstLine, mstRectangle,
                                             mstRoundRect, mstCircle, mstEllipse};
// In Cbo_Trapezoid's item order; FormShow uses it to find the item for a kind and
// applyTrapezoidItem to find the kind for an item.
const TQVMultiShapeType kTrapezoidKinds[] = {mstRectLeanMid, mstRectLean, mstRectLeanCenter};
// In Cbo_LineStyle's item order: solid, dot, dash, so dash is item 2 and dot is item 1.
const plat::TPenStyle kLineStyles[] = {plat::psSolid, plat::psDot, plat::psDash};

// Names of the kinds no list offers, shown as an extra item while such a
// shape is edited.
QString unlistedKindName(TQVMultiShapeType kind)
{
    // An empty name tells offerKind that the kind has no extra item to offer.
    switch (kind) {
    case mstSquare: return QStringLiteral("정사각형");
    case mstRoundSquare: return QStringLiteral("둥근정사각형");
    case mstTriAngle: return QStringLiteral("삼각형");
    case mstTriAngleLean: return QStringLiteral("직각삼각형");
    case mstFive: return QStringLiteral("오각형");
    case mstSix: return QStringLiteral("육각형");
    case mstOctopus: return QStringLiteral("팔각형");
    case mstCross: return QStringLiteral("십자형");
    case mstLove: return QStringLiteral("하트");
    default: return QString();
    }
}

QSpinBox *makeSpin(QWidget *parent, const QString &name, int min, int max, int value, const QRect &geometry)
{
    // The value is set after the range so it is kept inside it, and two typed characters cover
    // every range used here, whose largest upper bound is 99.
    auto *spin = new QSpinBox(parent);
    spin->setObjectName(name);
    spin->setRange(min, max);
    spin->setValue(value);
    spin->setGeometry(geometry);
    if (auto *edit = spin->findChild<QLineEdit *>())
        edit->setMaxLength(2);
    return spin;
}

QComboBox *makeList(QWidget *parent, const QString &name, const QStringList &items, int item)
{
    // Each list page gets its own label at the same place; the label is owned by the page, so no
    // pointer to it is kept.
    auto *label = MakeFormControl<QLabel>(parent, name + QStringLiteral("Label"), QStringLiteral("도형 선택"),
                                          QRect(12, 16, 80, 18));
    Q_UNUSED(label);
    auto *box = new QComboBox(parent);
    box->setObjectName(name);
    box->addItems(items);
    box->setCurrentIndex(item);
    box->setGeometry(96, 14, 190, 22);
    return box;
}

// A picture of a line in a pen style, for the line style list.
QIcon lineStyleIcon(plat::TPenStyle style)
{
    // The pixmap size matches Cbo_LineStyle's icon size, and any style other than dot or dash is
    // drawn as a solid line.
    QPixmap pm(28, 12);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    QPen pen(Qt::black, 2);
    pen.setStyle(style == plat::psDot ? Qt::DotLine : style == plat::psDash ? Qt::DashLine : Qt::SolidLine);
    p.setPen(pen);
    p.drawLine(1, 6, 26, 6);
    return QIcon(pm);
}

} // namespace

TShapeFrm::TShapeFrm(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      plat::Component(nullptr)
{
    setObjectName(QStringLiteral("ShapeFrm"));
    setName(QStringLiteral("ShapeFrm"));
    setWindowTitle(QStringLiteral("도형"));
    setFixedSize(331, 453);

    ShapePageControl = new QTabWidget(this);
    ShapePageControl->setObjectName(QStringLiteral("ShapePageControl"));
    ShapePageControl->setGeometry(8, 8, 315, 80);
    const auto page = [this](const QString &caption) {
        // The page is created without a parent; addTab reparents it to the tab widget, which then
        // owns it.
        auto *w = new QWidget;
        ShapePageControl->addTab(w, caption);
        return w;
    };
    QWidget *p0 = page(QStringLiteral("기본도형"));
    Cbo_ShapeList = makeList(p0, QStringLiteral("Cbo_ShapeList"),
                             {QStringLiteral("수직선"), QStringLiteral("수평선"), QStringLiteral("대각선"),
                              QStringLiteral("사각형"), QStringLiteral("둥근사각형"), QStringLiteral("원형"),
                              QStringLiteral("타원형")},
                             3);
    QWidget *p1 = page(QStringLiteral("사다리꼴"));
    Cbo_Trapezoid = makeList(p1, QStringLiteral("Cbo_Trapezoid"),
                             {QStringLiteral("사다리꼴"), QStringLiteral("평행사변형"), QStringLiteral("마름모")}, 0);
    QWidget *p2 = page(QStringLiteral("화살표"));
    auto *arrowGroup =
        MakeFormControl<QGroupBox>(p2, QStringLiteral("GroupBoxArrow"), QStringLiteral("화살두께설정"), QRect(4, 0, 300, 48));
    MakeFormControl<QLabel>(arrowGroup, QStringLiteral("lbl_ArrowWidth"), QStringLiteral("화살촉 두께 : "), QRect(8, 20, 80, 18));
    Spe_ArrowWidth = makeSpin(arrowGroup, QStringLiteral("Spe_ArrowWidth"), 10, 90, 10, QRect(90, 18, 50, 22));
    MakeFormControl<QLabel>(arrowGroup, QStringLiteral("lbl_ArrowHeight"), QStringLiteral("화살대 두께 : "), QRect(150, 20, 80, 18));
    Spe_ArrowHeight = makeSpin(arrowGroup, QStringLiteral("Spe_ArrowHeight"), 10, 90, 10, QRect(232, 18, 50, 22));
    QWidget *p3 = page(QStringLiteral("다각형"));
    Cbo_Polygon = makeList(p3, QStringLiteral("Cbo_Polygon"), {QStringLiteral("다각형")}, 0);
    QWidget *p4 = page(QStringLiteral("별모양"));
    Cbo_Star = makeList(p4, QStringLiteral("Cbo_Star"), {QStringLiteral("별모양")}, 0);

    // Preview: the working copy on a silver panel.
    pnl_Preview = new plat::ControlContainer(this);
    pnl_Preview->setName(QStringLiteral("pnl_Preview"));
    pnl_Preview->createWidget(this);
    pnl_Preview->SetBounds(8, 96, 137, 129);
    pnl_Preview->SetColor(plat::clSilver);
    // These starting values stay only if imsiQVShape is null, because FormShow otherwise replaces
    // them with the edited shape's settings.
    tmpShape = new TQV_OstrelShape(this);
    tmpShape->setName(QStringLiteral("tmpShape"));
    tmpShape->SetParent(pnl_Preview);
    tmpShape->SetBounds(12, 8, 113, 113);
    tmpShape->SetStart(28);
    tmpShape->Brush().SetColor(plat::clLime);
    tmpShape->SetShape(mstRectLean);
    tmpShape->SetLinePosTop(false);

    auto *colours = MakeFormControl<QGroupBox>(this, QStringLiteral("GroupBoxColor"), QStringLiteral("선색/배경색"),
                                               QRect(153, 92, 170, 78));
    Shape_FGColor = new ColorSwatch(colours, QStringLiteral("Shape_FGColor"), QRect(12, 20, 60, 24));
    Shape_BGColor = new ColorSwatch(colours, QStringLiteral("Shape_BGColor"), QRect(92, 20, 60, 24));
    Shape_FGColor->setColor(plat::clBlack);
    Shape_BGColor->setColor(plat::clWhite);
    Chk_Trans = MakeFormControl<QCheckBox>(colours, QStringLiteral("Chk_Trans"), QStringLiteral("배경 투명하게"),
                                           QRect(12, 50, 150, 20));

    auto *widthGroup =
        MakeFormControl<QGroupBox>(this, QStringLiteral("GroupBoxWidth"), QStringLiteral("선두께"), QRect(153, 174, 60, 52));
    Spe_LineWidth = makeSpin(widthGroup, QStringLiteral("Spe_LineWidth"), 1, 99, 1, QRect(6, 20, 48, 22));
    auto *styleGroup =
        MakeFormControl<QGroupBox>(this, QStringLiteral("GroupBoxStyle"), QStringLiteral("선속성"), QRect(217, 174, 106, 52));
    Cbo_LineStyle = new QComboBox(styleGroup);
    Cbo_LineStyle->setObjectName(QStringLiteral("Cbo_LineStyle"));
    Cbo_LineStyle->setGeometry(6, 20, 94, 22);
    Cbo_LineStyle->setIconSize(QSize(28, 12));
    for (int i = 0; i < 3; ++i)
        Cbo_LineStyle->addItem(lineStyleIcon(kLineStyles[i]),
                               QStringList{QStringLiteral("실선"), QStringLiteral("점선"), QStringLiteral("쇄선")}[i]);
    // No line style is selected until FormShow picks one, and applyLineStyle ignores -1.
    Cbo_LineStyle->setCurrentIndex(-1);

    Rdo_StartType = MakeFormControl<QGroupBox>(this, QStringLiteral("Rdo_StartType"), QStringLiteral("방향선택"),
                                               QRect(8, 232, 315, 52));
    const QStringList sides{QStringLiteral("위쪽"), QStringLiteral("외쪽"), QStringLiteral("아랫쪽"),
                            QStringLiteral("오른쪽")};
    // The four buttons share one group box, so Qt keeps at most one of them checked; they are
    // spaced 75 pixels apart.
    for (int i = 0; i < 4; ++i)
        StartTypeItems[i] = MakeFormControl<QRadioButton>(Rdo_StartType, QStringLiteral("Rdo_StartType%1").arg(i),
                                                          sides[i], QRect(12 + i * 75, 22, 72, 20));
    StartTypeItems[0]->setChecked(true);

    auto *startGroup = MakeFormControl<QGroupBox>(this, QStringLiteral("GroupBoxStart"),
                                                  QStringLiteral("기울기(별깊이)/다각형"), QRect(8, 290, 315, 80));
    lbl_Start = MakeFormControl<QLabel>(startGroup, QStringLiteral("lbl_Start"), QStringLiteral("기울기(별깊이) : "),
                                        QRect(12, 22, 110, 18));
    Spe_Start = makeSpin(startGroup, QStringLiteral("Spe_Start"), 10, 90, 10, QRect(124, 20, 60, 22));
    lbl_StartUnit = MakeFormControl<QLabel>(startGroup, QStringLiteral("lbl_StartUnit"), QStringLiteral("%"),
                                            QRect(190, 22, 30, 18));
    lbl_PolygonNo = MakeFormControl<QLabel>(startGroup, QStringLiteral("lbl_PolygonNo"), QStringLiteral("다각형 : "),
                                            QRect(12, 50, 110, 18));
    Spe_PolygonNo = makeSpin(startGroup, QStringLiteral("Spe_PolygonNo"), 5, 10, 5, QRect(124, 48, 60, 22));
    lbl_PolygonUnit = MakeFormControl<QLabel>(startGroup, QStringLiteral("lbl_PolygonUnit"), QStringLiteral("각형"),
                                              QRect(190, 50, 40, 18));

    BitBtn1 = MakeFormControl<QPushButton>(this, QStringLiteral("BitBtn1"), QStringLiteral("적용"), QRect(152, 412, 80, 28));
    BitBtn1->setDefault(true);
    BitBtn2 = MakeFormControl<QPushButton>(this, QStringLiteral("BitBtn2"), QStringLiteral("취소"), QRect(242, 412, 80, 28));
    ColorDialog1 = new QColorDialog(this);
    ColorDialog1->setObjectName(QStringLiteral("ColorDialog1"));

    // Each handler checks m_loading so that the value loads in FormShow do not write partial
    // settings into tmpShape; FormShow applies them as a whole afterwards.
    connect(ShapePageControl, &QTabWidget::currentChanged, this, [this](int) {
        if (!m_loading)
            ShapePageControlChange();
    });
    connect(Cbo_ShapeList, &QComboBox::currentIndexChanged, this, [this](int) {
        if (!m_loading)
            applyShapeListItem();
    });
    connect(Cbo_Trapezoid, &QComboBox::currentIndexChanged, this, [this](int) {
        if (!m_loading)
            applyTrapezoidItem();
    });
    connect(Cbo_LineStyle, &QComboBox::currentIndexChanged, this, [this](int) {
        if (!m_loading)
            applyLineStyle();
    });
    connect(Spe_LineWidth, &QSpinBox::valueChanged, this, [this](int v) {
        if (!m_loading)
            tmpShape->Pen().SetWidth(v);
    });
    // These bounds repeat the spin boxes' own ranges, so an out-of-range value never reaches the
    // shape.
    connect(Spe_Start, &QSpinBox::valueChanged, this, [this](int v) {
        if (!m_loading && v >= 10 && v <= 90)
            tmpShape->SetStart(v);
    });
    connect(Spe_PolygonNo, &QSpinBox::valueChanged, this, [this](int v) {
        if (!m_loading && v >= 5 && v <= 10)
            tmpShape->SetPolygonNo(v);
    });
    connect(Spe_ArrowWidth, &QSpinBox::valueChanged, this, [this](int v) {
        if (!m_loading)
            tmpShape->SetArrowHeadWidth(v);
    });
    connect(Spe_ArrowHeight, &QSpinBox::valueChanged, this, [this](int v) {
        if (!m_loading)
            tmpShape->SetArrowBodyWidth(v);
    });
    // toggled fires on the button being unchecked as well as on the one being checked; only the
    // newly checked one acts, and StartTypeIndex then finds it.
    for (QRadioButton *b : StartTypeItems)
        connect(b, &QRadioButton::toggled, this, [this](bool on) {
            if (on && !m_loading)
                tmpShape->SetStartType(StartTypeOfItem(StartTypeIndex()));
        });
    connect(Chk_Trans, &QCheckBox::toggled, this, [this](bool) {
        if (!m_loading)
            Chk_TransClick();
    });
    Shape_FGColor->onClick = [this] { Shape_FGColorClick(); };
    Shape_BGColor->onClick = [this] { Shape_BGColorClick(); };
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { done(plat::mrCancel); });

    // Runs after every control has been created, so all of them exist when the font setting from
    // formlang.dat in ProgramFolder is applied.
    ApplyFormFont(this, ProgramFolder + QStringLiteral("formlang.dat"));
}

TShapeFrm::~TShapeFrm() = default;

void TShapeFrm::CopyShape(const TQV_OstrelShape *source, TQV_OstrelShape *target)
{
    // A null on either side copies nothing. The position and size fields are copied as well, and
    // the kind is set before the start type and slant.
    if (!source || !target)
        return;
    target->SetAngle(source->Angle());
    target->SetArrowHeadWidth(source->ArrowHeadWidth());
    target->SetArrowBodyWidth(source->ArrowBodyWidth());
    target->SetBrush(source->Brush());
    target->SetLinePosTop(source->LinePosTop());
    target->SetLockFlag(source->LockFlag());
    target->SetmpHeight(source->mpHeight());
    target->SetmpLeft(source->mpLeft());
    target->SetmpTop(source->mpTop());
    target->SetmpWidth(source->mpWidth());
    target->SetPen(source->Pen());
    target->SetPolygonNo(source->PolygonNo());
    target->SetShape(source->Shape());
    target->SetStartType(source->StartType());
    target->SetStart(source->Start());
}

// Gives the radio button index for a start type; any value outside the four falls back to item 0.
int TShapeFrm::StartTypeItem(TStartType start)
{
    switch (start) {
    case spTop: return 0;
    case spLeft: return 1;
    case spBottom: return 2;
    case spRight: return 3;
    }
    return 0;
}

TStartType TShapeFrm::StartTypeOfItem(int item)
{
    static const TStartType kinds[] = {spTop, spLeft, spBottom, spRight};
    // The clamp covers StartTypeIndex's -1 when no button is checked: -1 becomes 0, which gives
    // spTop.
    return kinds[std::clamp(item, 0, 3)];
}

int TShapeFrm::StartTypeIndex() const
{
    for (int i = 0; i < 4; ++i)
        if (StartTypeItems[i]->isChecked())
            return i;
    return -1;
}

void TShapeFrm::SetStartTypeIndex(int item)
{
    if (item >= 0 && item < 4)
        StartTypeItems[item]->setChecked(true);
}

void TShapeFrm::showEvent(QShowEvent *event)
{
    // Runs on every show event, spontaneous ones included, and before Qt's own handling, so the
    // controls are loaded before the dialog appears.
    FormShow();
    QDialog::showEvent(event);
}

void TShapeFrm::offerKind(TQVMultiShapeType kind)
{
    // A kind with an empty name is left without an item, and the list keeps its current selection.
    const QString name = unlistedKindName(kind);
    if (name.isEmpty())
        return;
    // The kind is stored as item data, which applyShapeListItem reads back in place of the table
    // lookup; each call appends one more item.
    Cbo_ShapeList->addItem(name, int(kind));
    Cbo_ShapeList->setCurrentIndex(Cbo_ShapeList->count() - 1);
}

void TShapeFrm::FormShow()
{
    // Without a shape to edit, the controls and tmpShape keep what they already hold.
    if (!imsiQVShape)
        return;
    m_loading = true;
    const TQVMultiShapeType kind = imsiQVShape->Shape();
    // Pages in tab order: 0 basic shapes, 1 trapezoids, 2 arrow, 3 polygon, 4 star.
    int page = 0;
    switch (kind) {
    case mstRectLean:
    case mstRectLeanMid:
    case mstRectLeanCenter:
        page = 1;
        for (int i = 0; i < 3; ++i)
            if (kTrapezoidKinds[i] == kind)
                Cbo_Trapezoid->setCurrentIndex(i);
        break;
    case mstPolygon: page = 3; break;
    case mstStar: page = 4; break;
    case mstArrow: page = 2; break;
    default: {
        bool listed = false;
        // The listed kinds carry no item data, so their item is chosen by its position in
        // kShapeListKinds.
        for (int i = 0; i < 7; ++i)
            if (kShapeListKinds[i] == kind) {
                Cbo_ShapeList->setCurrentIndex(i);
                listed = true;
            }
        // A kind no list offers keeps its kind: it is offered for this use.
        if (!listed)
            offerKind(kind);
        break;
    }
    }
    // While m_loading is set, the tab change handler is skipped; ShapePageControlChange runs
    // explicitly at the end instead.
    ShapePageControl->setCurrentIndex(page);
    Shape_FGColor->setColor(imsiQVShape->Pen().Color());
    Shape_BGColor->setColor(imsiQVShape->Brush().Color());
    Chk_Trans->setChecked(imsiQVShape->Brush().Style() == plat::bsClear);
    Spe_LineWidth->setValue(imsiQVShape->Pen().Width());
    // Any other pen style leaves Cbo_LineStyle as it was, which is no selection on the first show.
    switch (imsiQVShape->Pen().Style()) {
    case plat::psSolid: Cbo_LineStyle->setCurrentIndex(0); break;
    case plat::psDash: Cbo_LineStyle->setCurrentIndex(2); break;
    case plat::psDot: Cbo_LineStyle->setCurrentIndex(1); break;
    default: break;
    }
    // setValue clamps to the spin box ranges, so a stored slant outside 10 to 90 or a polygon
    // count outside 5 to 10 shows as the nearest bound.
    Spe_Start->setValue(imsiQVShape->Start());
    Spe_PolygonNo->setValue(imsiQVShape->PolygonNo());
    SetStartTypeIndex(StartTypeItem(imsiQVShape->StartType()));
    m_loading = false;

    // The full copy comes first, so fields without controls, such as position and size, come from
    // the edited shape; the page change then overrides kind, pen, brush and slant from the
    // controls.
    CopyShape(imsiQVShape, tmpShape);
    ShapePageControlChange();
}

void TShapeFrm::enableStart(bool on)
{
    for (QWidget *w : {static_cast<QWidget *>(Spe_Start), static_cast<QWidget *>(lbl_Start),
                       static_cast<QWidget *>(lbl_StartUnit)})
        w->setEnabled(on);
}

void TShapeFrm::enablePolygonNo(bool on)
{
    for (QWidget *w : {static_cast<QWidget *>(Spe_PolygonNo), static_cast<QWidget *>(lbl_PolygonNo),
                       static_cast<QWidget *>(lbl_PolygonUnit)})
        w->setEnabled(on);
}

void TShapeFrm::applyShapeListItem()
{
    // currentIndex is -1 when the list has no selection, and then the kind is left unchanged.
    const int item = Cbo_ShapeList->currentIndex();
    if (item < 0)
        return;
    const QVariant extra = Cbo_ShapeList->itemData(item);
    // For example, item 5 without data gives mstCircle, while an item added by offerKind uses its
    // stored kind; std::min keeps the table index at most 6.
    tmpShape->SetShape(extra.isValid() ? TQVMultiShapeType(extra.toInt()) : kShapeListKinds[std::min(item, 6)]);
}

void TShapeFrm::applyTrapezoidItem()
{
    const int item = Cbo_Trapezoid->currentIndex();
    if (item >= 0 && item < 3)
        tmpShape->SetShape(kTrapezoidKinds[item]);
}

void TShapeFrm::applyLineStyle()
{
    const int item = Cbo_LineStyle->currentIndex();
    if (item >= 0 && item < 3)
        tmpShape->Pen().SetStyle(kLineStyles[item]);
}

void TShapeFrm::ShapePageControlChange()
{
    // Each page sets its kind and enables only the controls that apply to it: slant on the
    // trapezoid and star pages, polygon count on the polygon and star pages.
    switch (ShapePageControl->currentIndex()) {
    case 0:
        enableStart(false);
        enablePolygonNo(false);
        // On the basic page, the start type comes from the checked radio button before the list
        // item sets the kind; the start direction group is then disabled.
        tmpShape->SetStartType(StartTypeOfItem(StartTypeIndex()));
        applyShapeListItem();
        Rdo_StartType->setEnabled(false);
        break;
    case 1:
        enableStart(true);
        enablePolygonNo(false);
        applyTrapezoidItem();
        break;
    case 2:
        enableStart(false);
        enablePolygonNo(false);
        tmpShape->SetShape(mstArrow);
        break;
    case 3:
        enableStart(false);
        enablePolygonNo(true);
        tmpShape->SetShape(mstPolygon);
        break;
    case 4:
        enableStart(true);
        enablePolygonNo(true);
        tmpShape->SetShape(mstStar);
        break;
    default:
        break;
    }
    // Any page after the basic one re-enables the start direction group that the basic page
    // disables.
    if (ShapePageControl->currentIndex() > 0)
        Rdo_StartType->setEnabled(true);
    // The shared settings are applied after the kind on every page, so switching tabs never loses
    // the line width, style, slant or colours.
    tmpShape->Pen().SetWidth(Spe_LineWidth->value());
    applyLineStyle();
    // The slant is applied only while the spin box holds a value inside 10 to 90.
    if (!Spe_Start->text().isEmpty() && Spe_Start->value() >= 10 && Spe_Start->value() <= 90)
        tmpShape->SetStart(Spe_Start->value());
    tmpShape->Pen().SetColor(Shape_FGColor->color());
    tmpShape->Brush().SetColor(Shape_BGColor->color());
    // The brush style is applied last, so a transparent background stays clear even though the
    // brush colour was just set.
    Chk_TransClick();
}

void TShapeFrm::Chk_TransClick()
{
    // Unchecking restores a solid brush and also the background swatch's colour, which may have
    // changed while the background was transparent.
    if (Chk_Trans->isChecked()) {
        tmpShape->Brush().SetStyle(plat::bsClear);
    } else {
        tmpShape->Brush().SetStyle(plat::bsSolid);
        tmpShape->Brush().SetColor(Shape_BGColor->color());
    }
}

void TShapeFrm::Shape_FGColorClick()
{
    // The pen colour changes only when PickSwatchColor returns true.
    if (PickSwatchColor(*ColorDialog1, *Shape_FGColor))
        tmpShape->Pen().SetColor(Shape_FGColor->color());
}

void TShapeFrm::Shape_BGColorClick()
{
    // While the background is transparent, only the swatch changes; Chk_TransClick applies its
    // colour once the box is unchecked.
    if (PickSwatchColor(*ColorDialog1, *Shape_BGColor) && !Chk_Trans->isChecked())
        tmpShape->Brush().SetColor(Shape_BGColor->color());
}

void TShapeFrm::BitBtn1Click()
{
    // CopyShape does nothing when imsiQVShape is null, but the dialog still closes with mrOk.
    CopyShape(tmpShape, imsiQVShape);
    done(plat::mrOk);
}
