#pragma once
// Texts whose every character tells its place: a cut, a piece twice or
// pieces swapped all show.
#include <QString>

namespace testenv {

// n characters from first .. first + span - 1.
inline QString placedText(int n, char16_t first, int span)
{
    QString s(n, Qt::Uninitialized);
    for (int i = 0; i < n; ++i)
        s[i] = QChar(first + (i * 7 + i / span) % span);
    return s;
}
inline QString latinMemo(int n) { return placedText(n, u'a', 26); }
inline QString hangulMemo(int n) { return placedText(n, 0xAC00, 11172); }

} // namespace testenv
