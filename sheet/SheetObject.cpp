#include "sheet/SheetObject.h"

#include "sheet/MergeCursor.h"
#include "sheet/WorkLabel.h"

#include "platform/GraphicControl.h"
#include "platform/Numbers.h"

#include <algorithm>

int FontSizeAt100(int shownSize, int shownZoom)
{
    return std::max(1, plat::Round(shownSize * 100.0 / (shownZoom > 0 ? shownZoom : 100)));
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
