/*
 * Helpers shared by the design objects: font sizes at 100 % zoom, the font a read-back object
 * would have, resized fonts written into a write view, quarter-turned bounds, and a bound field's
 * value from an open data list.
 */
#include "sheet/SheetObject.h"

#include "sheet/MergeCursor.h"
#include "sheet/WorkLabel.h"

#include "platform/GraphicControl.h"
#include "platform/Numbers.h"
#include "platform/PublishedProperties.h"

#include <algorithm>
#include <memory>

// Example: size 12 shown at zoom 200 gives round(12 * 100 / 200) = 6. A zoom of 0 or below counts
// as 100.
int FontSizeAt100(int shownSize, int shownZoom)
{
    return std::max(1, plat::Round(shownSize * 100.0 / (shownZoom > 0 ? shownZoom : 100)));
}

plat::TFont FontAsRead(const plat::GraphicControl &object)
{
    const plat::PropertyInfo *p = object.publishedProperties().find(u"Font");
    // The object's own font is used when the property is missing, has no stored test, or the
    // record stores it. Otherwise a throwaway object of the same class, made through the global
    // registry, supplies its default font.
    if (!p || !p->stored || p->stored(&static_cast<const plat::Component &>(object)))
        return object.Font();
    const plat::ComponentFactory make = plat::ClassRegistry::global().find(object.className());
    const std::unique_ptr<plat::Component> fresh(make ? make(nullptr) : nullptr);
    const auto *control = dynamic_cast<const plat::GraphicControl *>(fresh.get());
    return control ? control->Font() : object.Font();
}

void ViewFontAtSize(plat::WriteView &view, const plat::Component &object, const char *name, const plat::TFont &font,
                    int size, bool endsParentFont)
{
    plat::TFont sized(font);
    sized.SetSize(size);
    // The same height means the record would not change, so nothing is written.
    if (sized.Height() == font.Height())
        return;
    const plat::PropertyList &props = object.publishedProperties();
    view.setObject(props.find(QString::fromLatin1(name)), sized, endsParentFont);
    if (endsParentFont)
        view.setInteger(props.find(u"ParentFont"), false);
}

QRect QuarterTurnedBounds(const QRect &b)
{
    const int L = b.left(), T = b.top(), W = b.width(), H = b.height();
    const int cx = plat::Round(L + W / 2.0), cy = plat::Round(T + H / 2.0);
    // Example: (10, 20, 40 x 10) has centre (30, 25) and turns to (25, 5, 10 x 40), keeping that
    // centre.
    return QRect(cx + T - cy, cy + L - cx, H, W);
}

void TurnBoundsQuarter(plat::GraphicControl &c)
{
    const QRect r = QuarterTurnedBounds(QRect(c.Left(), c.Top(), c.Width(), c.Height()));
    c.SetBounds(r.left(), r.top(), r.width(), r.height());
}

ISheetObject *SheetObjectOf(plat::GraphicControl *control)
{
    return dynamic_cast<ISheetObject *>(control);
}

bool BoundDataValue(const SheetDrawContext &context, const QString &field, QString &value)
{
    if (field.isEmpty())
        return false;
    IMergeCursor *list = context.workLabel.ActiveDataList();
    return list && list->IsOpen() && list->FieldValue(field, value);
}

bool BoundDataValue(const SheetComposeContext &context, const QString &field, QString &value)
{
    return context.merge && !field.isEmpty() && context.dataList && context.dataList->IsOpen()
           && context.dataList->FieldValue(field, value);
}
