#pragma once
// The scrolling design area. Its content is a container of graphic controls
// (the work label, the design objects, the selection frame), so objects are
// children of Content(), not widgets of their own. A horizontal ruler along
// the top and a vertical ruler along the left sit on two panels laid over the
// viewport's edges; they stay there while the content scrolls.
//
// Usage:
//   TQV_WorkSpace ws(owner, parentWidget);
//   ws.SetBounds(0, 0, 400, 300);
//   ws.SetContentSize(1200, 900);           // e.g. the sheet at the zoom
//   shape->SetParent(ws.Content());         // positions in content pixels
//   ws.Content()->OnMouseDown = ...;        // presses on empty space
//   ws.VertScrollBar().SetPosition(100);
#include "platform/Component.h"
#include "platform/ControlContainer.h"
#include "sheet/Rulers.h"

#include <QScrollArea>
#include <functional>

class QScrollBar;

// No Q_OBJECT: it has no signals or slots of its own.
class TQV_WorkSpace : public QScrollArea, public plat::Component {
public:
    // A scroll bar of the work space, as the class library's control scroll
    // bar: positions stay within 0 .. Range - the visible extent.
    class TControlScrollBar {
    public:
        int Position() const;
        void SetPosition(int value);
        // The content's extent along the bar.
        int Range() const;
        // Step of one scroll-bar arrow click (8 by default).
        int Increment() const;
        void SetIncrement(int value);
        // Shown because the content is larger than the visible area.
        bool IsScrollBarVisible() const;

    private:
        friend class TQV_WorkSpace;
        TControlScrollBar(TQV_WorkSpace *owner, Qt::Orientation orientation)
            : m_owner(owner), m_orientation(orientation) {}
        QScrollBar *bar() const;
        TQV_WorkSpace *m_owner;
        Qt::Orientation m_orientation;
    };

    // RulerFlag True; top panel 2000 x 15 at (0, 0) with a white THRuler at
    // (14, -1), 2000 x 16; left panel 15 x 2000 at (0, 15) with a white
    // TVRuler at (-1, -1), 16 x 2000; MeasureUnit muMilimeter.
    explicit TQV_WorkSpace(plat::Component *owner = nullptr, QWidget *parent = nullptr);
    // Frees the two panels (and their rulers), then the content.
    ~TQV_WorkSpace() override;

    QString className() const override { return QStringLiteral("TQV_WorkSpace"); }
    // Tag, Left, Top, Width, Height, Color (clBtnFace), MeasureUnit
    // (muMilimeter), sTopRuler (0), sLeftRuler (0), RulerFlag (True).
    const plat::PropertyList &publishedProperties() const override;

    // Published ---------------------------------------------------------------
    Rulers::TMeasureUnit MeasureUnit() const { return FMeasureUnit; }
    // Stores the unit and gives it to both rulers, which repaint.
    void SetMeasureUnit(Rulers::TMeasureUnit value);
    // Accepted and ignored; always 0.
    int sTopRuler() const { return 0; }
    void SetsTopRuler(int) {}
    int sLeftRuler() const { return 0; }
    void SetsLeftRuler(int) {}
    bool RulerFlag() const { return FRulerFlag; }
    // Shows or hides both ruler panels when the value changes.
    void SetRulerFlag(bool value);

    // Geometry in the parent widget and colour of the design area.
    int Left() const { return x(); }
    int Top() const { return y(); }
    int Width() const { return width(); }
    int Height() const { return height(); }
    void SetBounds(int left, int top, int width, int height) { setGeometry(left, top, width, height); }
    plat::TColor Color() const;
    void SetColor(plat::TColor color);

    // Parts -----------------------------------------------------------------
    // The container of the design area; its origin is the content's top-left
    // corner, so children keep their positions whatever the scrolling.
    plat::ControlContainer *Content() const { return m_content; }
    plat::ControlContainer *TopRulerPanel() const { return m_topPanel; }
    plat::ControlContainer *LeftRulerPanel() const { return m_leftPanel; }
    THRuler *HRuler() const { return m_hRuler; }
    TVRuler *VRuler() const { return m_vRuler; }

    // Scrolling ---------------------------------------------------------------
    // The extent to scroll over; the content never gets smaller than the
    // visible area, so presses anywhere in it reach Content().
    QSize ContentSize() const { return m_contentSize; }
    void SetContentSize(int width, int height);
    TControlScrollBar &HorzScrollBar() { return m_horz; }
    TControlScrollBar &VertScrollBar() { return m_vert; }
    // Content coordinates of a point of the viewport.
    QPoint viewportToContent(const QPoint &p) const;

    // The wheel turned over the work space (delta in eighths of a degree,
    // negative towards the user; pos in content coordinates). Set handled to
    // take the event; otherwise it goes on to the parent widget. The work
    // space does not scroll by itself on the wheel.
    std::function<void(TQV_WorkSpace *sender, plat::TShiftState shift, int delta, QPoint pos,
                       bool &handled)>
        OnMouseWheel;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    void updateContentGeometry();

    Rulers::TMeasureUnit FMeasureUnit = Rulers::muMilimeter;
    bool FRulerFlag = true;
    plat::ControlContainer *m_content = nullptr;
    plat::ControlContainer *m_topPanel = nullptr;
    plat::ControlContainer *m_leftPanel = nullptr;
    THRuler *m_hRuler = nullptr;
    TVRuler *m_vRuler = nullptr;
    QSize m_contentSize;
    TControlScrollBar m_horz{this, Qt::Horizontal};
    TControlScrollBar m_vert{this, Qt::Vertical};
    bool m_updating = false;
};
