#include "sheet/FormControls.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

void KeepOnScreen(QWidget *window)
{
    if (!window)
        return;
    const QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QRect frame = window->frameGeometry();
    int left = std::min(frame.left(), area.right() + 1 - frame.width());
    int top = std::min(frame.top(), area.bottom() + 1 - frame.height());
    left = std::max(left, area.left());
    top = std::max(top, area.top());
    if (left != frame.left() || top != frame.top())
        window->move(left, top); // a window's position is its frame's
}

void MakeTypedNumberBox(QComboBox *box)
{
    box->setEditable(true);
    // Set after setEditable: a new edit gets a completer of its own.
    box->setCompleter(nullptr);
}
