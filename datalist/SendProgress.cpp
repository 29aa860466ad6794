/*
 * Builds and toggles the progress panel a send window swaps in for its body; the bar starts at 1
 * of count, and a count of zero or less leaves the window as it is.
 */
#include "datalist/SendProgress.h"

#include <QProgressBar>
#include <QWidget>

QWidget *MakeSendProgressPanel(QWidget *parent, QProgressBar *&bar)
{
    auto *panel = new QWidget(parent);
    bar = new QProgressBar(panel);
    bar->setGeometry(15, 19, 255, 25);
    bar->setTextVisible(false);
    panel->setFixedSize(285, 88);
    panel->hide();
    return panel;
}

void ShowSendProgress(QWidget *window, QWidget *body, QWidget *panel, QProgressBar *bar, int count)
{
    if (count <= 0)
        return;
    body->hide();
    panel->show();
    bar->setRange(0, count);
    bar->setValue(1);
    window->adjustSize();
}

void HideSendProgress(QWidget *body, QWidget *panel)
{
    panel->hide();
    body->show();
}
