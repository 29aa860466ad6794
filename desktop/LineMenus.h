#pragma once
// The line-width and line-style pop-up menus of the tool bars, alike in both
// main windows.
#include "platform/Graphics.h"

#include <QList>

#include <functional>

class QAction;
class QMenu;
class QWidget;

struct LineMenus {
    // "라인 없음", "1 포인트" ... "4 포인트" (their width as data), then
    // "사용자 정의"; all checkable, "1 포인트" checked.
    QMenu *LineMenu = nullptr;
    QAction *muNotLine = nullptr, *muLine1 = nullptr, *muLine2 = nullptr, *muLine3 = nullptr, *muLine4 = nullptr,
            *muUseLine = nullptr;
    // "실선", "점선", "쇄선", checkable, none checked.
    QMenu *LineStyleMenu = nullptr;
    QAction *muSolidLine = nullptr, *muDotLine = nullptr, *muDashLine = nullptr;
};

// Builds both menus owned by owner. A width item calls onWidth with itself,
// "사용자 정의" onUseLine (when given; without one it keeps its mark), a
// style item onStyle with its pen style (solid, dot, dash) and itself.
LineMenus BuildLineMenus(QWidget *owner, const std::function<void(QAction *)> &onWidth,
                         const std::function<void()> &onUseLine,
                         const std::function<void(plat::TPenStyle, QAction *)> &onStyle);

// Unchecks every item of items and checks item (when given).
void CheckOnly(const QList<QAction *> &items, QAction *item);

// Puts item's mark back as it was before the trigger that runs its command
// turned it (nothing when the command was not run by a trigger of an item
// of these menus).
void KeepMarkAsBefore(QAction *item);

// The line-width and line-style commands with nothing selected (selected
// false) say what to select and leave item's mark as it was; true when there
// is a selection to work on.
bool LineWidthTargetsSelected(bool selected, QAction *item);
bool LineStyleTargetsSelected(bool selected, QAction *item);
