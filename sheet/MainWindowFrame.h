#pragma once
// The frame both main windows are built in: the top and style tool bars above,
// the left tool bar beside a work panel that reports its resizes, a corner
// button where the rulers meet and the two rulers along the work panel.
#include "platform/Color.h"
#include "sheet/Rulers.h"

#include <QWidget>

#include <functional>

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
