#pragma once
// The frame both main windows are built in: the top and style tool bars above,
// the left tool bar beside a work panel that reports its resizes, a corner
// button where the rulers meet and the two rulers along the work panel.
#include "platform/Color.h"
#include "sheet/Rulers.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QRubberBand;
class QToolButton;
class QVBoxLayout;
class QMainWindow;

// A plain panel that calls onResize after every resize.
class ResizeReportingPanel : public QWidget {
public:
    using QWidget::QWidget;
    std::function<void()> onResize;

protected:
    void resizeEvent(QResizeEvent *e) override;
};

struct MainWindowFrame {
    QWidget *central = nullptr;
    QVBoxLayout *column = nullptr; // more rows may follow the work row
    ResizeReportingPanel *work = nullptr;
    QToolButton *rulerCorner = nullptr;
    QWidget *leftRulerBox = nullptr; // holds the vertical ruler
    WindowRulers rulers;
};

// Builds the frame into window (its central widget); the tool bars must
// exist. The corner button is named cornerName and is thick square, the left
// ruler box sits below it.
MainWindowFrame BuildMainWindowFrame(QMainWindow *window, plat::Component *owner, QWidget *topTools,
                                     QWidget *styleTools, QWidget *leftTools, int thick,
                                     const QString &cornerName);

class QToolButton;
// A colour button of a tool bar: its colour in a bar under its picture (the
// picture as first loaded, kept in the button's "baseIcon").
void ShowButtonColor(QToolButton *button, plat::TColor color);
// The colour dialog ("ColorDialog1") on start; nothing when cancelled.
std::optional<plat::TColor> ChooseColor(QWidget *parent, plat::TColor start);

// The two marks that follow the pointer on the rulers: 1-pixel lines of the
// colour given, across each ruler's panel.
struct RulerMarks {
    QWidget *h = nullptr; // on the horizontal ruler
    QWidget *v = nullptr; // on the vertical ruler
};
RulerMarks CreateRulerMarks(const WindowRulers &rulers, const QColor &color);
// Puts the marks where the pointer (screen position) stands over each ruler.
void FollowPointer(const RulerMarks &marks, const QPoint &globalPos);

// The rubber band of a drag on a work surface: a QRubberBand on host,
// created at the first show, between the two corners (host coordinates).
void ShowRubberBand(QPointer<QRubberBand> &band, QWidget *host, const QPoint &a, const QPoint &b);
void HideRubberBand(QPointer<QRubberBand> &band);
// A control's rectangle lies wholly inside the band from topLeft to
// bottomRight: touching an edge from inside counts, crossing it does not.
bool LiesInBand(const QRect &r, const QPoint &topLeft, const QPoint &bottomRight);

class QMenu;
// Pops a menu up at a screen point, or hands it to the handler when there is
// one (tests record menus instead of showing them).
using MenuPopupHandler = std::function<void(QMenu *, const QPoint &)>;
void PopUpMenu(QMenu *menu, const QPoint &at, const MenuPopupHandler &handler);
