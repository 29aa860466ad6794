#pragma once
// The line-style menu's items ("실선", "점선", "쇄선") as both main windows
// answer them: with nothing selected each says what to select and changes
// nothing (its mark, the design's modified flag, the shape); with a shape
// selected it marks itself alone, gives the shape its style and marks the
// design modified when the style changed it.
#include "platform/Dialogs.h"
#include "platform/Graphics.h"

#include <QAction>
#include <QMenu>

#include <gtest/gtest.h>

#include <functional>

namespace linestyle {

struct Window {
    QMenu *menu = nullptr;
    std::function<void()> selectNothing;
    std::function<void()> selectShape;
    std::function<bool &()> modified;
    std::function<plat::TPenStyle()> shapeStyle;
    std::function<void(plat::TPenStyle)> setShapeStyle;
};

inline QList<QAction *> marked(const QMenu *menu)
{
    QList<QAction *> list;
    for (QAction *a : menu->actions())
        if (a->isChecked())
            list << a;
    return list;
}

inline void expectItems(const Window &w, plat::DialogScript &script)
{
    const QList<QAction *> items = w.menu->actions();
    ASSERT_EQ(items.size(), 3);
    const plat::TPenStyle styles[] = {plat::psSolid, plat::psDot, plat::psDash};
    for (qsizetype i = 0; i < items.size(); ++i) {
        QAction *item = items[i];
        const plat::TPenStyle style = styles[i];
        SCOPED_TRACE(item->text().toStdString());
        for (const bool selected : {false, true}) {
            SCOPED_TRACE(selected ? "shape selected" : "nothing selected");
            // The shape has another style than the item's.
            const plat::TPenStyle other = style == plat::psDot ? plat::psDash : plat::psDot;
            w.setShapeStyle(other);
            selected ? w.selectShape() : w.selectNothing();
            const QList<QAction *> before = marked(w.menu);
            w.modified() = false;
            script.clear();
            item->trigger();
            if (selected) {
                EXPECT_TRUE(script.shown().empty());
                EXPECT_EQ(marked(w.menu), QList<QAction *>{item});
                EXPECT_EQ(w.shapeStyle(), style);
                EXPECT_TRUE(w.modified());
            } else {
                ASSERT_EQ(script.shown().size(), 1u);
                EXPECT_EQ(script.shown()[0].kind, plat::ShownDialog::Message);
                EXPECT_EQ(script.shown()[0].text, QStringLiteral("선 모양을 바꿀 개체를 먼저 선택하십시오."));
                EXPECT_EQ(marked(w.menu), before);
                EXPECT_EQ(w.shapeStyle(), other);
                EXPECT_FALSE(w.modified());
            }
        }
    }
    // The style the shape has already changes nothing.
    w.setShapeStyle(plat::psSolid);
    w.selectShape();
    w.modified() = false;
    items[0]->trigger();
    EXPECT_FALSE(w.modified());
    // Nothing selected from a menu where no item is marked: none is marked
    // after it either.
    for (QAction *a : items)
        a->setChecked(false);
    w.selectNothing();
    items[1]->trigger();
    EXPECT_TRUE(marked(w.menu).isEmpty());
}

} // namespace linestyle
