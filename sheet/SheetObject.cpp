#include "sheet/SheetObject.h"

#include "sheet/MergeCursor.h"
#include "sheet/WorkLabel.h"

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
