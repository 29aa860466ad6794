#pragma once
// The horizontal ruler THRuler and the vertical ruler TVRuler: graphic
// controls that paint a scale in millimetres (numbers every centimetre) or in
// inches (numbers every inch), scaled by a zoom ratio and shifted by a margin.
#include "platform/Align.h"
#include "platform/GraphicControl.h"

#include <QMetaObject>
#include <QStringList>

// The rulers' types live in this namespace: the label stock has an
// enumeration of the same name, TMeasureUnit (muInches, muMillimeters), and
// the two must coexist. Rulers::TMeasureUnit is the rulers' and the work
// space's unit.
namespace Rulers {

// The second name is spelled with one "l".
enum TMeasureUnit : uint8_t { muInch, muMilimeter };
// Where a number stands beside its tick.
enum TMeasurePos : uint8_t { mpTop, mpLeft, mpRight };

const QStringList &measureUnitNames(); // "muInch", "muMilimeter"
const QStringList &measurePosNames();  // "mpTop", "mpLeft", "mpRight"

// The screen's logical pixels per inch (96 when there is no screen).
int screenPixelsPerInch();

// What both rulers share: the properties of the same name and the
// background. Repaints when the installed fonts change.
class RulerBase : public plat::GraphicControl {
public:
    explicit RulerBase(plat::Component *owner = nullptr);
    ~RulerBase() override;

    TMeasureUnit MeasureUnit() const { return FMeasureUnit; }
    void SetMeasureUnit(TMeasureUnit value);
    TMeasurePos MeasurePos() const { return FMeasurePos; }
    void SetMeasurePos(TMeasurePos value);
    plat::TColor OutlineColor() const { return FOutlineColor; }
    void SetOutlineColor(plat::TColor value);
    // Millimetres from the start of the control to the 0 mark.
    double LeftMargin() const { return FLeftMargin; }
    void SetLeftMargin(double value);
    // Set: the 0 mark stands at the unscaled margin.
    bool LeftLockFlag() const { return FLeftLockFlag; }
    void SetLeftLockFlag(bool value);

    void Paint(plat::Canvas &canvas) override;

protected:
    // Fills and outlines the control with the ruler's font selected, then
    // leaves a black pen.
    void paintBackground(plat::Canvas &canvas) const;
    // The scale over the background.
    virtual void paintScale(plat::Canvas &canvas, int ppi) const = 0;
    void setAlignValue(plat::TAlign value);
    // The ratio and zoom setters of both rulers; the zoom sets the ratio to
    // value / 100.
    void setRatio(double value);
    void setZoomPercent(uint16_t value);

    plat::TAlign FAlign = plat::alNone;
    double FRatio = 1.0;
    uint16_t FZoomPercent = 0;

private:
    TMeasureUnit FMeasureUnit = muInch;
    TMeasurePos FMeasurePos = mpTop;
    plat::TColor FOutlineColor = plat::clBlack;
    double FLeftMargin = 0.0;
    bool FLeftLockFlag = true;
    QMetaObject::Connection m_fontsChanged;
};

} // namespace Rulers

// The ruler along the top of a work space.
class THRuler : public Rulers::RulerBase {
public:
    // Yellow, 768 x 18, "굴림" 6 points, inches, ratio 1.0, zoom 0.
    explicit THRuler(plat::Component *owner = nullptr);

    QString className() const override { return QStringLiteral("THRuler"); }
    // Tag, Left, Top, Width (default 768), Height (default 33), Cursor, Hint,
    // HelpContext, AlignHRuler, Color (clYellow), Font, MeasureUnit (muInch),
    // LeadIn, HRulerRatio, HZoomPercent (100), MeasurePos (mpTop),
    // OutlineColor (clBlack), LeftMargin, LeftLockFlag (True).
    const plat::PropertyList &publishedProperties() const override;

    // Only alNone, alTop and alBottom are taken; top and bottom put the
    // ruler along that edge of its parent at the parent's width.
    plat::TAlign AlignHRuler() const { return FAlign; }
    void SetAlignHRuler(plat::TAlign value);
    // Start of the inch scale in pixels.
    uint16_t LeadIn() const { return FLeadIn; }
    void SetLeadIn(uint16_t value);
    double HRulerRatio() const { return FRatio; }
    void SetHRulerRatio(double value) { setRatio(value); }
    // Stores the zoom and sets HRulerRatio to value / 100.
    uint16_t HZoomPercent() const { return FZoomPercent; }
    void SetHZoomPercent(uint16_t value) { setZoomPercent(value); }

protected:
    void paintScale(plat::Canvas &canvas, int ppi) const override;

private:
    uint16_t FLeadIn = 0;
};

// The ruler along the left of a work space.
class TVRuler : public Rulers::RulerBase {
public:
    // Yellow, 16 x 1008, "굴림" 6 points, inches, ratio 1.0, zoom 0.
    explicit TVRuler(plat::Component *owner = nullptr);

    QString className() const override { return QStringLiteral("TVRuler"); }
    // Tag, Left, Top, Width (default 33), Height (default 1008), Cursor,
    // Hint, HelpContext, AlignVRuler, Color (clYellow), Font, MeasureUnit
    // (muInch), VRulerRatio, VZoomPercent (100), MeasurePos (mpTop),
    // OutlineColor (clBlack), LeftMargin, LeftLockFlag (True).
    const plat::PropertyList &publishedProperties() const override;

    // Only alNone, alLeft and alRight are taken; left and right put the
    // ruler along that edge of its parent at the parent's height.
    plat::TAlign AlignVRuler() const { return FAlign; }
    void SetAlignVRuler(plat::TAlign value);
    double VRulerRatio() const { return FRatio; }
    void SetVRulerRatio(double value) { setRatio(value); }
    // Stores the zoom and sets VRulerRatio to value / 100.
    uint16_t VZoomPercent() const { return FZoomPercent; }
    void SetVZoomPercent(uint16_t value) { setZoomPercent(value); }

protected:
    void paintScale(plat::Canvas &canvas, int ppi) const override;
};

// Makes "THRuler" and "TVRuler" known to the global class registry.
void RegisterRulerClasses();

namespace plat {
class ControlContainer;
}
class QWidget;

// The rulers of a main window: white panels 2000 long and thick wide, the
// horizontal one at (thick, 0) of top, the vertical one at (0, 0) of left,
// each holding its ruler (white, Arial 8, millimetres; numbers right of the
// marks, left of them). Panels and rulers are owned by owner.
struct WindowRulers {
    plat::ControlContainer *hPanel = nullptr;
    plat::ControlContainer *vPanel = nullptr;
    THRuler *h = nullptr;
    TVRuler *v = nullptr;
};
WindowRulers CreateWindowRulers(plat::Component *owner, QWidget *top, QWidget *left, int thick);
