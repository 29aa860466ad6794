#pragma once
// The shape dialog: kind, direction, line width and style, pen and fill
// colours, transparency, slant or star depth, polygon corners and arrow
// widths of a free shape, edited on a working copy shown as a live preview
// and written back into the object on "적용".
//
// Usage:
//   TShapeFrm dlg(owner);
//   dlg.imsiQVShape = shape;
//   if (plat::runModal(dlg) == plat::mrOk) ... // the shape was changed
#include "objects/QV_OstrelShape.h"
#include "platform/Component.h"

#include <QDialog>

class QCheckBox;
class QColorDialog;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class ColorSwatch;

namespace plat {
class ControlContainer;
}

class TShapeFrm : public QDialog, public plat::Component {
public:
    explicit TShapeFrm(QWidget *parent = nullptr);
    ~TShapeFrm() override;
    QString className() const override { return QStringLiteral("TShapeFrm"); }

    // The object edited (set by the caller before showing).
    TQV_OstrelShape *imsiQVShape = nullptr;
    // The working copy on the preview panel.
    TQV_OstrelShape *tmpShape = nullptr;
    plat::ControlContainer *pnl_Preview = nullptr;

    QTabWidget *ShapePageControl = nullptr;
    QComboBox *Cbo_ShapeList = nullptr, *Cbo_Trapezoid = nullptr, *Cbo_Polygon = nullptr, *Cbo_Star = nullptr;
    QSpinBox *Spe_ArrowWidth = nullptr, *Spe_ArrowHeight = nullptr;
    ColorSwatch *Shape_FGColor = nullptr, *Shape_BGColor = nullptr;
    QCheckBox *Chk_Trans = nullptr;
    QSpinBox *Spe_LineWidth = nullptr;
    QComboBox *Cbo_LineStyle = nullptr;
    QGroupBox *Rdo_StartType = nullptr;
    // "위쪽", "외쪽", "아랫쪽", "오른쪽".
    QRadioButton *StartTypeItems[4] = {};
    QSpinBox *Spe_Start = nullptr, *Spe_PolygonNo = nullptr;
    QLabel *lbl_Start = nullptr, *lbl_StartUnit = nullptr, *lbl_PolygonNo = nullptr, *lbl_PolygonUnit = nullptr;
    QPushButton *BitBtn1 = nullptr, *BitBtn2 = nullptr;
    QColorDialog *ColorDialog1 = nullptr;

    // Angle, ArrowHeadWidth, ArrowBodyWidth, Brush, LinePosTop, LockFlag,
    // mpHeight, mpLeft, mpTop, mpWidth, Pen, PolygonNo, Shape, StartType and
    // Start, through target's write accessors. Position and size stay.
    static void CopyShape(const TQV_OstrelShape *source, TQV_OstrelShape *target);

    // Fills the controls from imsiQVShape, copies it into tmpShape and
    // applies the current page.
    void FormShow();
    void ShapePageControlChange();
    void Chk_TransClick();
    void BitBtn1Click();
    void Shape_FGColorClick();
    void Shape_BGColorClick();

    // Item of Rdo_StartType for a start side, and back.
    static int StartTypeItem(TStartType start);
    static TStartType StartTypeOfItem(int item);
    int StartTypeIndex() const;
    void SetStartTypeIndex(int item);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void applyShapeListItem();
    void applyTrapezoidItem();
    void applyLineStyle();
    void enableStart(bool on);
    void enablePolygonNo(bool on);
    // A kind that no list offers is added to Cbo_ShapeList for this use.
    void offerKind(TQVMultiShapeType kind);
    bool m_loading = false;
};
