#include "sheet/MainWindowFrame.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QMainWindow>
#include <QPainter>
#include <QPixmap>
#include <QToolButton>
#include <QVBoxLayout>

void ResizeReportingPanel::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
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
    row->addWidget(f.work, 1);
    f.column->addLayout(row, 1);
    window->setCentralWidget(f.central);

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

void ShowButtonColor(QToolButton *button, plat::TColor color)
{
    if (!button)
        return;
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
