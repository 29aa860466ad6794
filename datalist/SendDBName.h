#pragma once
// The name of a data list: its file, the table within it, and the condition
// appended when the list is opened (kept as data, never pasted into SQL).
#include <QString>

struct TSendDBName {
    QString FileName;
    QString TableName;
    QString Condition;
};

// The list last opened in the data-list manager or made by the new-list
// designer; every condition step sets its Condition.
extern TSendDBName CurrentSendDBName;

// The honorific chosen when data are sent: the field whose value gets the
// text appended, and the text.
struct TQV_ADDHono {
    QString FieldName;
    QString HonoText;
};
