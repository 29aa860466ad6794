/*
 * Implements the scrolling design area. The constructor makes a content container the scroll
 * area's widget, then lays two bevelled panels over the viewport's top and left edges, each
 * holding one ruler. updateContentGeometry keeps the content widget at least as large as the
 * visible area by working out in advance which scroll bars the content size will need; it runs
 * from SetContentSize, the constructor and every resize. The scroll-bar wrappers pass through to
 * the QScrollArea bars, except Range, which reads the content widget's size. Wheel turns go only
 * to OnMouseWheel, with the position mapped into content coordinates.
 */
#include "sheet/QV_WorkSpace.h"

#include "platform/Canvas.h"
#include "platform/GraphicsProperties.h"
#include "platform/PublishedProperties.h"
#include "sheet/ObjectSetter.h"

#include <QPolygon>
#include <QResizeEvent>
#include <QScrollBar>
#include <QWheelEvent>

namespace {

// A plain panel: button face with a raised one-pixel bevel.
plat::ControlContainer *makePanel(plat::Component *owner, QWidget *parent)
{
    auto *panel = new plat::ControlContainer(owner);
    panel->SetColor(plat::clBtnFace);
    panel->OnPaint = [](plat::ControlContainer *sender, plat::Canvas &canvas) {
        const int r = sender->Width() - 1;
        const int b = sender->Height() - 1;
        canvas.Pen().SetWidth(1);
        canvas.Pen().SetStyle(plat::psSolid);
        // The left and top edges use the highlight colour and the right and bottom edges use the
        // shadow colour, which gives a raised look; for the 15 x 2000 left panel, r is 14 and b is
        // 1999.
        canvas.Pen().SetColor(plat::clBtnHighlight);
        canvas.Polyline(QPolygon({QPoint(0, b), QPoint(0, 0), QPoint(r, 0)}));
        canvas.Pen().SetColor(plat::clBtnShadow);
        // The bottom line runs on to x = -1, past the left edge, so column 0 of the bottom row is
        // also drawn in shadow.
        canvas.Polyline(QPolygon({QPoint(r, 0), QPoint(r, b), QPoint(-1, b)}));
    };
    panel->createWidget(parent);
    return panel;
}

} // namespace

// ------------------------------------------------------------ scroll bars

QScrollBar *TQV_WorkSpace::TControlScrollBar::bar() const
{
    // The bar is looked up on each call from the owner and the orientation, so the wrapper keeps
    // no pointer of its own.
    return m_orientation == Qt::Horizontal ? m_owner->horizontalScrollBar()
                                           : m_owner->verticalScrollBar();
}

int TQV_WorkSpace::TControlScrollBar::Position() const
{
    return bar()->value();
}

void TQV_WorkSpace::TControlScrollBar::SetPosition(int value)
{
    bar()->setValue(value);
}

int TQV_WorkSpace::TControlScrollBar::Range() const
{
    // Range is the content widget's size, not the bar's maximum: with content 1200 wide in a
    // 400-wide viewport, Range is 1200 while the bar's maximum is 800. It is 0 before the content
    // exists.
    const QWidget *content = m_owner->m_content ? m_owner->m_content->widget() : nullptr;
    if (!content)
        return 0;
    return m_orientation == Qt::Horizontal ? content->width() : content->height();
}

int TQV_WorkSpace::TControlScrollBar::Increment() const
{
    return bar()->singleStep();
}

void TQV_WorkSpace::TControlScrollBar::SetIncrement(int value)
{
    bar()->setSingleStep(value);
}

bool TQV_WorkSpace::TControlScrollBar::IsScrollBarVisible() const
{
    // A bar with minimum and maximum both 0 counts as hidden whatever its policy, because there is
    // nothing to scroll.
    return bar()->maximum() > bar()->minimum();
}

// ------------------------------------------------------------- work space

TQV_WorkSpace::TQV_WorkSpace(plat::Component *owner, QWidget *parent)
    : QScrollArea(parent), plat::Component(owner)
{
    setProperty("vlClassName", QStringLiteral("TQV_WorkSpace"));
    // The content keeps the size updateContentGeometry gives it instead of being stretched to the
    // viewport, which is what lets it grow larger than the viewport and scroll.
    setWidgetResizable(false);
    horizontalScrollBar()->setSingleStep(8);
    verticalScrollBar()->setSingleStep(8);

    m_content = new plat::ControlContainer(this);
    m_content->SetColor(plat::clBtnFace);
    setWidget(m_content->createWidget());

    // Created after the content, so the panels lie over it.
    m_topPanel = makePanel(this, viewport());
    // The panels are children of the viewport, not of the content, so they stay put while the
    // content scrolls; at 2000 pixels long they cover viewports up to that size without being
    // resized.
    m_topPanel->SetBounds(0, 0, 2000, 15);
    m_hRuler = new THRuler(this);
    m_hRuler->SetParent(m_topPanel);
    // The ruler starts at x 14, past the corner the left panel covers, and one pixel above the
    // panel, so the top line of its outline falls outside.
    m_hRuler->SetBounds(14, -1, 2000, 16);
    m_hRuler->SetColor(plat::clWhite);

    m_leftPanel = makePanel(this, viewport());
    m_leftPanel->SetBounds(0, 15, 15, 2000);
    m_vRuler = new TVRuler(this);
    m_vRuler->SetParent(m_leftPanel);
    m_vRuler->SetBounds(-1, -1, 16, 2000);
    m_vRuler->SetColor(plat::clWhite);

    // This needs both rulers to exist already, because it hands the unit to each of them.
    SetMeasureUnit(Rulers::muMilimeter);
    // m_contentSize is still empty at this point, so the content is simply sized to the visible
    // area.
    updateContentGeometry();
}

TQV_WorkSpace::~TQV_WorkSpace()
{
    // Deleting a panel also frees its ruler, so the ruler pointers are only cleared here, never
    // deleted.
    delete m_topPanel;
    delete m_leftPanel;
    m_hRuler = nullptr;
    m_vRuler = nullptr;
    delete m_content;
    m_content = nullptr;
}

const plat::PropertyList &TQV_WorkSpace::publishedProperties() const
{
    // The list is built once, on first use. The Width and Height setters clamp negative values to
    // 0, and sTopRuler and sLeftRuler are read and written without any effect.
    static const plat::PropertyList list =
        plat::describe<TQV_WorkSpace>(QStringLiteral("TQV_WorkSpace"), &plat::componentProperties())
            .integer("Left", &TQV_WorkSpace::Left, [](TQV_WorkSpace &w, int v) { w.move(v, w.y()); })
            .integer("Top", &TQV_WorkSpace::Top, [](TQV_WorkSpace &w, int v) { w.move(w.x(), v); })
            .integer("Width", &TQV_WorkSpace::Width,
                     [](TQV_WorkSpace &w, int v) { w.resize(std::max(0, v), w.height()); })
            .integer("Height", &TQV_WorkSpace::Height,
                     [](TQV_WorkSpace &w, int v) { w.resize(w.width(), std::max(0, v)); })
            .color("Color", &TQV_WorkSpace::Color, &TQV_WorkSpace::SetColor)
            .def(plat::clBtnFace)
            .enumeration("MeasureUnit", Rulers::measureUnitNames(), &TQV_WorkSpace::MeasureUnit,
                         &TQV_WorkSpace::SetMeasureUnit)
            .def(Rulers::muMilimeter)
            .integer("sTopRuler", &TQV_WorkSpace::sTopRuler, &TQV_WorkSpace::SetsTopRuler)
            .def(0)
            .integer("sLeftRuler", &TQV_WorkSpace::sLeftRuler, &TQV_WorkSpace::SetsLeftRuler)
            .def(0)
            .boolean("RulerFlag", &TQV_WorkSpace::RulerFlag, &TQV_WorkSpace::SetRulerFlag)
            .def(true)
            .build();
    return list;
}

void TQV_WorkSpace::SetMeasureUnit(Rulers::TMeasureUnit value)
{
    FMeasureUnit = value;
    m_hRuler->SetMeasureUnit(value);
    m_vRuler->SetMeasureUnit(value);
    m_hRuler->Invalidate();
    m_vRuler->Invalidate();
}

void TQV_WorkSpace::SetRulerFlag(bool value)
{
    // When the flag already has this value, the panels are left alone.
    if (!assignChanged(FRulerFlag, value))
        return;
    m_topPanel->SetVisible(value);
    m_leftPanel->SetVisible(value);
}

plat::TColor TQV_WorkSpace::Color() const
{
    return m_content->Color();
}

void TQV_WorkSpace::SetColor(plat::TColor color)
{
    m_content->SetColor(color);
}

void TQV_WorkSpace::SetContentSize(int width, int height)
{
    // Negative sizes become 0, so SetContentSize(-5, 900) stores 0 x 900. An unchanged size skips
    // the relayout.
    const QSize size(std::max(0, width), std::max(0, height));
    if (size == m_contentSize)
        return;
    m_contentSize = size;
    updateContentGeometry();
}

QPoint TQV_WorkSpace::viewportToContent(const QPoint &p) const
{
    // After a scroll the content widget sits at a negative position: scrolled 100 down, it is at
    // (0, -100), so viewport point (10, 20) maps to (10, 120).
    return p - m_content->widget()->pos();
}

// The content covers at least the visible area: the viewport as it will be
// once the scroll bars the content needs are shown.
void TQV_WorkSpace::updateContentGeometry()
{
    QWidget *content = m_content ? m_content->widget() : nullptr;
    if (!content || m_updating)
        return;
    m_updating = true;
    // maximumViewportSize is the viewport's size with no scroll bars shown; the bar thicknesses
    // come from their size hints.
    const QSize full = maximumViewportSize();
    const int hbar = horizontalScrollBar()->sizeHint().height();
    const int vbar = verticalScrollBar()->sizeHint().width();
    const bool hOff = horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff;
    const bool vOff = verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff;
    bool needH = !hOff && m_contentSize.width() > full.width();
    bool needV = !vOff && m_contentSize.height() > full.height();
    // One bar can bring in the other, and two passes settle it. Example: full 400 x 300, bars 16,
    // content 500 x 290. needH starts true, then needV becomes 290 > 284, which is true, so the
    // visible area is 384 x 284 and the content stays 500 x 290.
    for (int pass = 0; pass < 2; ++pass) {
        if (needH && !needV && !vOff)
            needV = m_contentSize.height() > full.height() - hbar;
        if (needV && !needH && !hOff)
            needH = m_contentSize.width() > full.width() - vbar;
    }
    const QSize visible(full.width() - (needV ? vbar : 0), full.height() - (needH ? hbar : 0));
    // Content smaller than the visible area is grown to fill it, so presses on empty space
    // anywhere still land on Content().
    content->resize(m_contentSize.expandedTo(visible));
    m_updating = false;
}

void TQV_WorkSpace::resizeEvent(QResizeEvent *event)
{
    // The base class runs first, so the new size is already in place when the viewport size is
    // read.
    QScrollArea::resizeEvent(event);
    updateContentGeometry();
}

void TQV_WorkSpace::wheelEvent(QWheelEvent *event)
{
    bool handled = false;
    // The base wheel handler is never called, so the area never scrolls on its own. With no
    // handler set, or when it leaves handled false, the event is ignored and goes on to the parent
    // widget.
    if (OnMouseWheel) {
        const QPoint pos = viewportToContent(event->position().toPoint());
        // Only the vertical wheel delta is reported.
        OnMouseWheel(this, plat::shiftOf(event->modifiers(), event->buttons()), event->angleDelta().y(), pos,
                     handled);
    }
    if (handled)
        event->accept();
    else
        event->ignore();
}
