/*
 * Builds the line-width and line-style menus and wraps each checkable item's command in
 * runForTrigger. While that command runs, runForTrigger records on the item the mark it had before
 * Qt toggled it. KeepMarkAsBefore reads that record, so a command that declines to act, as
 * targetsSelected does with nothing selected, can undo the toggle. Outside a trigger the record is
 * invalid and nothing changes. The items belong to no action group, so CheckOnly supplies the
 * one-checked marking the callers want.
 */
#include "desktop/LineMenus.h"

#include "platform/Dialogs.h"

#include <QAction>
#include <QMenu>

namespace {

// The mark an item had before the trigger that runs its command.
const char *const kMarkBefore = "markBeforeTrigger";

// Runs an item's command for its trigger, which has turned the item's mark
// (checked is the mark now), with the mark before it known to the item.
void runForTrigger(QAction *a, bool checked, const std::function<void()> &command)
{
    // The trigger has already flipped the mark, so the mark before is the opposite of checked:
    // clicking an unchecked item gives checked true and stores false.
    a->setProperty(kMarkBefore, !checked);
    command();
    // Cleared after the command, so a KeepMarkAsBefore called outside any trigger finds an invalid
    // value and leaves the mark alone.
    a->setProperty(kMarkBefore, QVariant());
}

// With a selection it does nothing; without one it first puts the item's mark back, then shows the
// message and answers false so the caller stops.
bool targetsSelected(bool selected, QAction *item, const QString &whatToSelect)
{
    if (selected)
        return true;
    KeepMarkAsBefore(item);
    plat::ShowMessage(whatToSelect);
    return false;
}

} // namespace

LineMenus BuildLineMenus(QWidget *owner, const std::function<void(QAction *)> &onWidth,
                         const std::function<void()> &onUseLine,
                         const std::function<void(plat::TPenStyle, QAction *)> &onStyle)
{
    LineMenus m;
    m.LineMenu = new QMenu(owner);
    m.LineMenu->setObjectName(QStringLiteral("LineMenu"));
    // Each width item carries its width in points as data (0 for no line), which onWidth can read
    // from the item it is handed.
    const auto widthItem = [&](const char *name, const QString &text, int tag) {
        QAction *a = m.LineMenu->addAction(text);
        a->setObjectName(QLatin1String(name));
        a->setData(tag);
        a->setCheckable(true);
        QObject::connect(a, &QAction::triggered, owner,
                         [onWidth, a](bool checked) { runForTrigger(a, checked, [&] { onWidth(a); }); });
        return a;
    };
    m.muNotLine = widthItem("muNotLine", QStringLiteral("라인 없음"), 0);
    m.muLine1 = widthItem("muLine1", QStringLiteral("1 포인트"), 1);
    m.muLine2 = widthItem("muLine2", QStringLiteral("2 포인트"), 2);
    m.muLine3 = widthItem("muLine3", QStringLiteral("3 포인트"), 3);
    m.muLine4 = widthItem("muLine4", QStringLiteral("4 포인트"), 4);
    // Only the default starts checked; nothing here keeps the width items exclusive afterwards.
    m.muLine1->setChecked(true);
    m.muUseLine = m.LineMenu->addAction(QStringLiteral("사용자 정의"));
    m.muUseLine->setObjectName(QStringLiteral("muUseLine"));
    m.muUseLine->setCheckable(true);
    QObject::connect(m.muUseLine, &QAction::triggered, owner, [onUseLine, a = m.muUseLine](bool checked) {
        if (onUseLine)
            runForTrigger(a, checked, onUseLine);
        else
            a->setChecked(!checked); // an item without a command keeps its mark
    });

    m.LineStyleMenu = new QMenu(owner);
    m.LineStyleMenu->setObjectName(QStringLiteral("LineStyleMenu"));
    const auto styleItem = [&](const char *name, const QString &text, plat::TPenStyle style) {
        QAction *a = m.LineStyleMenu->addAction(text);
        a->setObjectName(QLatin1String(name));
        a->setCheckable(true);
        QObject::connect(a, &QAction::triggered, owner, [onStyle, style, a](bool checked) {
            runForTrigger(a, checked, [&] { onStyle(style, a); });
        });
        return a;
    };
    m.muSolidLine = styleItem("muSolidLine", QStringLiteral("실선"), plat::psSolid);
    m.muDotLine = styleItem("muDotLine", QStringLiteral("점선"), plat::psDot);
    m.muDashLine = styleItem("muDashLine", QStringLiteral("쇄선"), plat::psDash);
    return m;
}

// Each listed item is set by comparison with item, so a null item leaves every listed item
// unchecked.
void CheckOnly(const QList<QAction *> &items, QAction *item)
{
    for (QAction *a : items)
        a->setChecked(a == item);
    // Also covers an item outside items, which the loop never touches.
    if (item)
        item->setChecked(true);
}

void KeepMarkAsBefore(QAction *item)
{
    if (!item)
        return;
    // Invalid when no trigger of these menus is running the item's command.
    const QVariant before = item->property(kMarkBefore);
    if (before.isValid())
        item->setChecked(before.toBool());
}

bool LineWidthTargetsSelected(bool selected, QAction *item)
{
    return targetsSelected(selected, item, QStringLiteral("선 굵기를 바꿀 개체를 먼저 선택하십시오."));
}

bool LineStyleTargetsSelected(bool selected, QAction *item)
{
    return targetsSelected(selected, item, QStringLiteral("선 모양을 바꿀 개체를 먼저 선택하십시오."));
}
