#pragma once
// The comma text of a string list, as the class library writes and reads it:
// items joined by commas, an item holding a blank, a comma, a double quote or
// a control character enclosed in double quotes (inner quotes doubled).
// Reading splits at commas and at blanks outside quotes. Not the CSV reader
// of data lists (platform/db/ListFile.h), which keeps blanks in a field.
#include <QString>
#include <QStringList>

namespace plat {

// The list as comma text; an empty list is the empty text. An empty last
// item is written as "\"\"" (a list of one empty item too), so that every
// list reads back as it was.
QString JoinCommaText(const QStringList &items);

// The items of comma text. Blanks (any character up to the space) around an
// item are skipped; a quoted item is unquoted ("" inside is one quote) and
// may hold blanks and commas; an unquoted item ends at a blank or a comma.
// An item that starts with a comma is empty; a comma at the very end adds
// nothing. A quote left open takes the rest of the text.
QStringList SplitCommaText(const QString &text);

} // namespace plat
