/*
 * Draws the horizontal and vertical rulers and describes their stream properties. RulerBase holds
 * the settings both rulers share; each of its setters stores the value and repaints only when it
 * changes. Paint fills the background inside an outline, then passes the screen's pixels per inch
 * to the ruler's own paintScale. Inch scales tick every twelfth of an inch and number whole
 * inches; millimetre scales start at the LeftMargin offset, tick every millimetre scaled by the
 * ratio, and number every centimetre. CreateWindowRulers builds a pair of white millimetre rulers
 * on two panels, and RegisterRulerClasses enters both ruler classes in the global class registry.
 */
#include "sheet/Rulers.h"

#include "platform/Canvas.h"
#include "platform/ControlContainer.h"
#include "platform/GraphicsProperties.h"
#include "platform/Numbers.h"
#include "platform/PublishedProperties.h"
#include "sheet/ObjectSetter.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>

namespace {

// The control properties with the ruler's own stream defaults for Width and
// Height (a redeclared property keeps its place), then the ruler's own.
plat::PropertyList withSizeDefaults(plat::PropertyList own, int widthDefault, int heightDefault)
{
    // The control properties are copied and Width and Height get their new defaults in place, so
    // these two keep their position in the list; the integer and float defaults are both set.
    std::vector<plat::PropertyInfo> props = plat::controlProperties().own();
    for (plat::PropertyInfo &p : props) {
        if (p.name == QLatin1String("Width")) {
            p.hasDefault = true;
            p.defaultInt = widthDefault;
            p.defaultFloat = widthDefault;
        } else if (p.name == QLatin1String("Height")) {
            p.hasDefault = true;
            p.defaultInt = heightDefault;
            p.defaultFloat = heightDefault;
        }
    }
    for (const plat::PropertyInfo &p : own.own())
        props.push_back(p);
    // The copied control properties are already in props, so the list names the component
    // properties as its parent.
    return plat::PropertyList(own.className(), &plat::componentProperties(), std::move(props));
}

void initFont(plat::TFont &font)
{
    font.SetName(QStringLiteral("굴림"));
    font.SetSize(6);
}

// Tick length factor: one step of 5 pixels plus one per divisor met.
int tickSteps(int i, int a, int b, int c)
{
    // Example: on the inch scale (3, 6, 12), i = 12 meets all three divisors, so k is 4 and the
    // tick is 20 pixels long, while i = 1 gives k = 1, a 5-pixel tick. On the millimetre scale (5,
    // 10, 0), i = 10 gives 3. A c of 0 is skipped, which avoids a modulo by zero.
    int k = 1;
    if (i % a == 0)
        ++k;
    if (i % b == 0)
        ++k;
    if (c > 0 && i % c == 0)
        ++k;
    return k;
}

// The tick lines of the GDI, drawn inwards and without their end point:
// from (x, y0) up to (x, y1) and from (x0, y) left to (x1, y). Drawn here
// downwards and rightwards over the same pixels.
void tickUp(plat::Canvas &canvas, int x, int y0, int y1)
{
    // Example: height 18 and k = 1 give y0 = 16 and y1 = 13, so the stroke covers rows 14 to 16,
    // the same rows the upward line from 16 stops short of 13 would cover.
    canvas.MoveTo(x, y1 + 1);
    canvas.LineTo(x, y0 + 1);
}

void tickLeft(plat::Canvas &canvas, int y, int x0, int x1)
{
    canvas.MoveTo(x1 + 1, y);
    canvas.LineTo(x0 + 1, y);
}

QString millimetreNumber(int i)
{
    // i counts millimetres, so the label is in centimetres: i = 30 gives "3".
    return i == 0 ? QStringLiteral("0") : QString::number(i / 10);
}

} // namespace

namespace Rulers {

const QStringList &measureUnitNames()
{
    static const QStringList names = {QStringLiteral("muInch"), QStringLiteral("muMilimeter")};
    return names;
}

const QStringList &measurePosNames()
{
    static const QStringList names = {QStringLiteral("mpTop"), QStringLiteral("mpLeft"),
                                      QStringLiteral("mpRight")};
    return names;
}

int screenPixelsPerInch()
{
    // The screen is only asked when a GUI application is running; otherwise, or when there is no
    // primary screen, 96 is used.
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        if (const QScreen *screen = QGuiApplication::primaryScreen())
            return plat::Round(screen->logicalDotsPerInchY());
    return 96;
}

RulerBase::RulerBase(plat::Component *owner) : plat::GraphicControl(owner)
{
    SetColor(plat::clYellow);
    initFont(Font());
    // The connection is kept so the destructor can drop it, so the lambda that captures this
    // cannot run after the ruler is gone.
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        m_fontsChanged = QObject::connect(app, &QGuiApplication::fontDatabaseChanged,
                                          [this] { Invalidate(); });
}

RulerBase::~RulerBase()
{
    QObject::disconnect(m_fontsChanged);
}

void RulerBase::SetMeasureUnit(TMeasureUnit value)
{
    if (!assignChanged(FMeasureUnit, value))
        return;
    Invalidate();
}

void RulerBase::SetMeasurePos(TMeasurePos value)
{
    if (!assignChanged(FMeasurePos, value))
        return;
    Invalidate();
}

void RulerBase::SetOutlineColor(plat::TColor value)
{
    if (!assignChanged(FOutlineColor, value))
        return;
    Invalidate();
}

void RulerBase::SetLeftMargin(double value)
{
    if (!assignChanged(FLeftMargin, value))
        return;
    Invalidate();
}

void RulerBase::SetLeftLockFlag(bool value)
{
    if (!assignChanged(FLeftLockFlag, value))
        return;
    Invalidate();
}

void RulerBase::setAlignValue(plat::TAlign value)
{
    if (!assignChanged(FAlign, value))
        return;
    // The bounds snap to the parent's edge only once, when the value is set; without a parent only
    // the value is stored. Example: alBottom in a parent 100 high, with a ruler 18 high, puts the
    // ruler at y 82.
    if (const plat::ControlContainer *p = Parent()) {
        const int pw = p->Width();
        const int ph = p->Height();
        switch (value) {
        case plat::alTop: SetBounds(0, 0, pw, Height()); break;
        case plat::alBottom: SetBounds(0, ph - Height(), pw, Height()); break;
        case plat::alLeft: SetBounds(0, 0, Width(), ph); break;
        case plat::alRight: SetBounds(pw - Width(), 0, Width(), ph); break;
        default: break;
        }
    }
    Invalidate();
}

void RulerBase::setRatio(double value)
{
    if (!assignChanged(FRatio, value))
        return;
    Invalidate();
}

void RulerBase::setZoomPercent(uint16_t value)
{
    if (!assignChanged(FZoomPercent, value))
        return;
    // Setting the zoom percent also sets the ratio (150 gives 1.5), but setting the ratio directly
    // leaves the percent unchanged.
    FRatio = value / 100.0;
    Invalidate();
}

void RulerBase::paintBackground(plat::Canvas &canvas) const
{
    canvas.Font().Assign(Font());
    canvas.Font().SetSize(Font().Size());
    canvas.Brush().SetStyle(plat::bsSolid);
    canvas.Brush().SetColor(Color());
    canvas.Pen().SetStyle(plat::psSolid);
    canvas.Pen().SetWidth(1);
    canvas.Pen().SetColor(FOutlineColor);
    // Fills the client area with Color inside an outline drawn in OutlineColor, then switches the
    // pen to black for the ticks and numbers.
    canvas.Rectangle(ClientRect());
    canvas.Pen().SetColor(plat::clBlack);
}

void RulerBase::Paint(plat::Canvas &canvas)
{
    paintBackground(canvas);
    paintScale(canvas, screenPixelsPerInch());
}

} // namespace Rulers

// ------------------------------------------------------------------ THRuler

THRuler::THRuler(plat::Component *owner) : Rulers::RulerBase(owner)
{
    // Keeps the position and gives the default size 768 x 18.
    SetBounds(Left(), Top(), 768, 18);
}

const plat::PropertyList &THRuler::publishedProperties() const
{
    using namespace Rulers;
    static const plat::PropertyList list = withSizeDefaults(
        plat::describe<THRuler>(QStringLiteral("THRuler"))
            .enumeration("AlignHRuler", plat::alignNames(), &THRuler::AlignHRuler, &THRuler::SetAlignHRuler)
            .def(plat::alNone)
            .color("Color", &THRuler::Color, &THRuler::SetColor)
            .def(plat::clYellow)
            .object("Font", &plat::fontProperties, [](THRuler &r) { return &r.Font(); })
            .enumeration("MeasureUnit", measureUnitNames(), &THRuler::MeasureUnit, &THRuler::SetMeasureUnit)
            .def(muInch)
            .integer("LeadIn", &THRuler::LeadIn, &THRuler::SetLeadIn)
            .floating("HRulerRatio", &THRuler::HRulerRatio, &THRuler::SetHRulerRatio)
            .integer("HZoomPercent", &THRuler::HZoomPercent, &THRuler::SetHZoomPercent)
            .def(100)
            .enumeration("MeasurePos", measurePosNames(), &THRuler::MeasurePos, &THRuler::SetMeasurePos)
            .def(mpTop)
            .color("OutlineColor", &THRuler::OutlineColor, &THRuler::SetOutlineColor)
            .def(plat::clBlack)
            .floating("LeftMargin", &THRuler::LeftMargin, &THRuler::SetLeftMargin)
            .boolean("LeftLockFlag", &THRuler::LeftLockFlag, &THRuler::SetLeftLockFlag)
            .def(true)
            .build(),
        768, 33);
    return list;
}

void THRuler::SetAlignHRuler(plat::TAlign value)
{
    // Any other alignment is ignored without a change.
    if (value == plat::alNone || value == plat::alTop || value == plat::alBottom)
        setAlignValue(value);
}

void THRuler::SetLeadIn(uint16_t value)
{
    if (!assignChanged(FLeadIn, value))
        return;
    Invalidate();
}

void THRuler::paintScale(plat::Canvas &canvas, int ppi) const
{
    const int width = Width();
    const int height = Height();
    if (MeasureUnit() == Rulers::muInch) {
        // At 96 ppi the step is 8 pixels; ticks grow longer every quarter, half and whole inch.
        // The scale starts at LeadIn, and only whole inches after the first are numbered.
        const int step = std::max(1, ppi / 12);
        int x = FLeadIn;
        for (int i = 0; x < width; ++i) {
            const int k = tickSteps(i, 3, 6, 12);
            tickUp(canvas, x, height - 2, height - 5 * k);
            if (i > 0 && i % 12 == 0)
                canvas.TextOut(x + 2, 3, QString::number(i / 12));
            x += step;
        }
        return;
    }
    // base is the left margin in pixels: at 96 ppi, a 10 mm margin is about 37.8 pixels, and mm,
    // the pixels per millimetre, is about 3.78.
    double base = ppi / 25.4 * LeftMargin();
    const double mm = ppi / 2.54 / 10;
    // A margin or ratio that is not finite leaves only the background.
    if (!std::isfinite(base) || !std::isfinite(FRatio))
        return;
    // LeftLockFlag affects only the first tick. With ratio 2 and the margin above, a locked first
    // tick is at 38 and an unlocked one at 76; the next tick is at round(41.57 x 2) = 83 either
    // way.
    int x = LeftLockFlag() ? plat::Round(base) : plat::Round(base * FRatio);
    for (int i = 0; x < width; ++i) {
        const int k = tickSteps(i, 5, 10, 0);
        tickUp(canvas, x, height - 2, height - 5 * k);
        if (i % 10 == 0) {
            const QString text = millimetreNumber(i);
            const int w = plat::Round(canvas.TextWidth(text) / 2.0);
            int tx = x + 2;
            // mpTop centres the number on the tick, mpLeft ends it 2 pixels before the tick, and
            // any other position starts it 2 pixels after the tick.
            if (MeasurePos() == Rulers::mpTop)
                tx = x - w;
            else if (MeasurePos() == Rulers::mpLeft)
                tx = x - 2 * w - 2;
            canvas.TextOut(tx, 3, text);
        }
        // A scale that does not advance would never end.
        if (!(FRatio > 0))
            break;
        // base is in unscaled pixels and the ratio is applied to each tick, so rounding errors do
        // not add up along the scale.
        base += mm;
        x = plat::Round(base * FRatio);
    }
}

// ------------------------------------------------------------------ TVRuler

TVRuler::TVRuler(plat::Component *owner) : Rulers::RulerBase(owner)
{
    // Keeps the position and gives the default size 16 x 1008.
    SetBounds(Left(), Top(), 16, 1008);
}

const plat::PropertyList &TVRuler::publishedProperties() const
{
    using namespace Rulers;
    static const plat::PropertyList list = withSizeDefaults(
        plat::describe<TVRuler>(QStringLiteral("TVRuler"))
            .enumeration("AlignVRuler", plat::alignNames(), &TVRuler::AlignVRuler, &TVRuler::SetAlignVRuler)
            .def(plat::alNone)
            .color("Color", &TVRuler::Color, &TVRuler::SetColor)
            .def(plat::clYellow)
            .object("Font", &plat::fontProperties, [](TVRuler &r) { return &r.Font(); })
            .enumeration("MeasureUnit", measureUnitNames(), &TVRuler::MeasureUnit, &TVRuler::SetMeasureUnit)
            .def(muInch)
            .floating("VRulerRatio", &TVRuler::VRulerRatio, &TVRuler::SetVRulerRatio)
            .integer("VZoomPercent", &TVRuler::VZoomPercent, &TVRuler::SetVZoomPercent)
            .def(100)
            .enumeration("MeasurePos", measurePosNames(), &TVRuler::MeasurePos, &TVRuler::SetMeasurePos)
            .def(mpTop)
            .color("OutlineColor", &TVRuler::OutlineColor, &TVRuler::SetOutlineColor)
            .def(plat::clBlack)
            .floating("LeftMargin", &TVRuler::LeftMargin, &TVRuler::SetLeftMargin)
            .boolean("LeftLockFlag", &TVRuler::LeftLockFlag, &TVRuler::SetLeftLockFlag)
            .def(true)
            .build(),
        33, 1008);
    return list;
}

void TVRuler::SetAlignVRuler(plat::TAlign value)
{
    if (value == plat::alNone || value == plat::alLeft || value == plat::alRight)
        setAlignValue(value);
}

void TVRuler::paintScale(plat::Canvas &canvas, int ppi) const
{
    const int width = Width();
    const int height = Height();
    if (MeasureUnit() == Rulers::muInch) {
        // Mirrors the horizontal inch scale, but starts at y 0 because there is no lead-in, and
        // places each number 11 pixels above its tick.
        const int step = std::max(1, ppi / 12);
        int y = 0;
        for (int i = 0; y < height; ++i) {
            const int k = tickSteps(i, 3, 6, 12);
            tickLeft(canvas, y, width - 2, width - 5 * k);
            if (i > 0 && i % 12 == 0)
                canvas.TextOut(1, y - 11, QString::number(i / 12));
            y += step;
        }
        return;
    }
    double base = ppi / 25.4 * LeftMargin();
    const double mm = ppi / 2.54 / 10;
    if (!std::isfinite(base) || !std::isfinite(FRatio))
        return;
    // As with the horizontal ruler, LeftLockFlag leaves only the first tick unscaled.
    int y = LeftLockFlag() ? plat::Round(base) : plat::Round(base * FRatio);
    for (int i = 0; y < height; ++i) {
        const int k = tickSteps(i, 5, 10, 0);
        tickLeft(canvas, y, width - 2, width - 5 * k);
        if (i % 10 == 0) {
            const QString text = millimetreNumber(i);
            const int h = plat::Round(canvas.TextHeight(text) / 2.0);
            // By default (mpRight) the number ends near the tick; mpTop centres it on the tick and
            // mpLeft puts it 2 pixels below.
            int ty = y - 2 * h;
            if (MeasurePos() == Rulers::mpTop)
                ty = y - h;
            else if (MeasurePos() == Rulers::mpLeft)
                ty = y + 2;
            canvas.TextOut(3, ty, text);
        }
        if (!(FRatio > 0))
            break;
        base += mm;
        y = plat::Round(base * FRatio);
    }
}

void RegisterRulerClasses()
{
    plat::ClassRegistry &registry = plat::ClassRegistry::global();
    // Registers both ruler classes in the global class registry under these names.
    registry.registerClass<THRuler>(QStringLiteral("THRuler"));
    registry.registerClass<TVRuler>(QStringLiteral("TVRuler"));
}

WindowRulers CreateWindowRulers(plat::Component *owner, QWidget *top, QWidget *left, int thick)
{
    WindowRulers r;
    r.hPanel = new plat::ControlContainer(owner);
    r.hPanel->setName(QStringLiteral("pnl_hruler"));
    r.hPanel->createWidget(top);
    r.hPanel->SetColor(plat::clWhite);
    // The horizontal panel starts at x = thick, leaving the corner square where the vertical
    // panel, which starts at 0, meets it.
    r.hPanel->SetBounds(thick, 0, 2000, thick);
    r.h = new THRuler(owner);
    r.h->setName(QStringLiteral("HRuler1"));
    r.h->SetParent(r.hPanel);
    r.h->SetBounds(0, 0, 2000, thick);
    r.vPanel = new plat::ControlContainer(owner);
    r.vPanel->setName(QStringLiteral("pnl_vruler"));
    r.vPanel->createWidget(left);
    r.vPanel->SetColor(plat::clWhite);
    r.vPanel->SetBounds(0, 0, thick, 2000);
    r.v = new TVRuler(owner);
    r.v->setName(QStringLiteral("VRuler1"));
    r.v->SetParent(r.vPanel);
    r.v->SetBounds(0, 0, thick, 2000);
    // Both rulers get the same settings: white fill and outline, Arial at height 8, millimetres,
    // and the first tick scaled by the ratio like the rest.
    for (Rulers::RulerBase *ruler : {static_cast<Rulers::RulerBase *>(r.h), static_cast<Rulers::RulerBase *>(r.v)}) {
        ruler->SetColor(plat::clWhite);
        ruler->Font().SetName(QStringLiteral("Arial"));
        ruler->Font().SetHeight(8);
        ruler->SetMeasureUnit(Rulers::muMilimeter);
        ruler->SetOutlineColor(plat::clWhite);
        ruler->SetLeftLockFlag(false);
    }
    // Numbers go to the right of the horizontal ruler's ticks and below the vertical ruler's
    // ticks.
    r.h->SetMeasurePos(Rulers::mpRight);
    r.v->SetMeasurePos(Rulers::mpLeft);
    return r;
}
