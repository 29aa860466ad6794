#pragma once
// The name of a data list: its file, the table within it, and the condition
// appended when the list is opened (kept as data, never pasted into SQL).
#include <QString>

struct TSendDBName {
    QString FileName;
    QString TableName;
    QString Condition;
};
