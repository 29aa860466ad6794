/*
 * Builds the main window's layout and provides small helpers for colour buttons, ruler marks,
 * rubber bands and pop-up menus. BuildMainWindowFrame stacks the two tool bars in a column, then a
 * row holding the left tool bar and the work panel, which stretches. The ruler corner and the left
 * ruler box are placed by fixed geometry inside the work panel, and the rulers are created last
 * because they need both widgets. Each helper keeps its state on the widgets it touches (button
 * properties, the caller's QPointer), so callers hold nothing more.
 */
#include "sheet/MainWindowFrame.h"

#include "platform/ControlContainer.h"
#include "platform/Dialogs.h"

#include <QColorDialog>
#include <QHBoxLayout>
#include <QIcon>
#include <QMainWindow>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QRubberBand>
#include <QToolButton>
#include <QVBoxLayout>

void ResizeReportingPanel::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    // Runs after the base handling, so the callback already sees the new size.
    if (onResize)
        onResize();
}

MainWindowFrame BuildMainWindowFrame(QMainWindow *window, plat::Component *owner, QWidget *topTools,
                                     QWidget *styleTools, QWidget *leftTools, int thick,
                                     const QString &cornerName)
{
    MainWindowFrame f;
    f.central = new QWidget(window);
    f.column = new QVBoxLayout(f.central);
    f.column->setContentsMargins(0, 0, 0, 0);
    f.column->setSpacing(0);
    f.column->addWidget(topTools);
    f.column->addWidget(styleTools);
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(leftTools);
    f.work = new ResizeReportingPanel(f.central);
    f.work->setObjectName(QStringLiteral("pnl_work"));
    // Stretch 1 gives the work panel all the spare width, and the row's stretch gives it the spare
    // height.
    row->addWidget(f.work, 1);
    f.column->addLayout(row, 1);
    window->setCentralWidget(f.central);

    // The corner button and the ruler box are children of the work panel but sit in no layout, so
    // they overlay its top-left area at fixed positions.
    f.rulerCorner = new QToolButton(f.work);
    f.rulerCorner->setObjectName(cornerName);
    f.rulerCorner->setGeometry(0, 0, thick, thick);
    f.rulerCorner->setAutoRaise(true);
    {
        // The unit must fit the ruler corner.
        QFont font = f.rulerCorner->font();
        font.setPixelSize(9);
        f.rulerCorner->setFont(font);
        f.rulerCorner->setStyleSheet(QStringLiteral("QToolButton { padding: 0px; margin: 0px; }"));
    }
    f.leftRulerBox = new QWidget(f.work);
    f.leftRulerBox->setGeometry(0, thick, thick, 2000);
    f.rulers = CreateWindowRulers(owner, f.work, f.leftRulerBox, thick);
    return f;
}

std::optional<plat::TColor> ChooseColor(QWidget *parent, plat::TColor start)
{
    QColorDialog dlg(plat::toQColor(start), parent);
    dlg.setObjectName(QStringLiteral("ColorDialog1"));
    // Any result other than mrOk, including closing the dialog, gives no colour.
    if (plat::runModal(dlg) != plat::mrOk)
        return std::nullopt;
    return plat::fromQColor(dlg.selectedColor());
}

void ShowButtonColor(QToolButton *button, plat::TColor color)
{
    if (!button)
        return;
    // The first call saves the button's current icon as "baseIcon". Later calls reuse it, so each
    // new colour bar replaces the previous one instead of being drawn over an already tinted
    // picture.
    QIcon base = button->property("baseIcon").value<QIcon>();
    if (base.isNull()) {
        base = button->icon();
        button->setProperty("baseIcon", base);
    }
    QPixmap pm(24, 24);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    if (!base.isNull())
        base.paint(&p, QRect(0, 0, 24, 19));
    p.fillRect(QRect(1, 19, 22, 5), plat::toQColor(color));
    p.end();
    button->setIcon(QIcon(pm));
    button->setProperty("shownColor", QVariant::fromValue(uint32_t(color)));
}

RulerMarks CreateRulerMarks(const WindowRulers &rulers, const QColor &color)
{
    RulerMarks marks;
    // Loops over pointers to the two members so one body builds both marks; the address tells
    // which one is horizontal.
    for (QWidget **mark : {&marks.h, &marks.v}) {
        const bool horizontal = mark == &marks.h;
        QWidget *host = (horizontal ? rulers.hPanel : rulers.vPanel)->widget();
        *mark = new QWidget(host);
        (*mark)->setObjectName(horizontal ? QStringLiteral("ShapeHline") : QStringLiteral("ShapeVline"));
        (*mark)->setAttribute(Qt::WA_TransparentForMouseEvents);
        (*mark)->setStyleSheet(QStringLiteral("background: %1;").arg(color.name()));
        const int thick = horizontal ? rulers.hPanel->Height() : rulers.vPanel->Width();
        (*mark)->setGeometry(horizontal ? QRect(-10, 0, 1, thick) : QRect(0, -10, thick, 1));
        (*mark)->show();
    }
    return marks;
}

void FollowPointer(const RulerMarks &marks, const QPoint &globalPos)
{
    // Each mark is checked separately because either may be null or have no parent. Only the
    // coordinate along its ruler changes.
    if (marks.h && marks.h->parentWidget())
        marks.h->move(marks.h->parentWidget()->mapFromGlobal(globalPos).x(), 0);
    if (marks.v && marks.v->parentWidget())
        marks.v->move(0, marks.v->parentWidget()->mapFromGlobal(globalPos).y());
}

void ShowRubberBand(QPointer<QRubberBand> &band, QWidget *host, const QPoint &a, const QPoint &b)
{
    if (!host)
        return;
    // A new band is made when the old one is gone (the QPointer is then null, and deleting null
    // does nothing) or belongs to another host.
    if (!band || band->parentWidget() != host) {
        delete band.data();
        band = new QRubberBand(QRubberBand::Rectangle, host);
    }
    // Normalizing keeps the size positive when the drag runs up or left.
    band->setGeometry(QRect(a, b).normalized());
    band->show();
}

void HideRubberBand(QPointer<QRubberBand> &band)
{
    if (band)
        band->hide();
}

bool LiesInBand(const QRect &r, const QPoint &topLeft, const QPoint &bottomRight)
{
    // Uses left + width rather than QRect::right(), which is one less. So a rectangle at left 10
    // with width 20 ends at 30 and fits when bottomRight.x is 30.
    return r.left() >= topLeft.x() && r.top() >= topLeft.y() && r.left() + r.width() <= bottomRight.x() &&
           r.top() + r.height() <= bottomRight.y();
}

void PopUpMenu(QMenu *menu, const QPoint &at, const MenuPopupHandler &handler)
{
    // A handler takes the place of showing the menu; the menu is not popped up as well.
    if (handler)
        handler(menu, at);
    else
        menu->popup(at);
}
