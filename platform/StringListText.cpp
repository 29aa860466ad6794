/*
 * Converts a string list to and from comma text. Joining quotes any item holding a blank, comma or
 * quote. Splitting is one left-to-right scan whose position is shared with the skipBlanks lambda,
 * reading either a quoted item up to its closing quote or a bare item up to a blank or comma.
 */
#include "platform/StringListText.h"

namespace plat {

namespace {

bool isBlank(QChar c)
{
    // Any code unit up to the space counts as blank, so control characters force quoting too.
    return c.unicode() <= u' ';
}

bool needsQuotes(const QString &item)
{
    for (QChar c : item)
        if (isBlank(c) || c == u'"' || c == u',')
            return true;
    return false;
}

QString quoted(const QString &item)
{
    QString out;
    out.reserve(item.size() + 2);
    out += u'"';
    for (QChar c : item) {
        // Inner quotes are doubled: a"b is written "a""b".
        if (c == u'"')
            out += u'"';
        out += c;
    }
    out += u'"';
    return out;
}

} // namespace

QString JoinCommaText(const QStringList &items)
{
    QString out;
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (i > 0)
            out += u',';
        // An empty last item is quoted: a comma at the end reads as nothing.
        const bool emptyLast = items[i].isEmpty() && i == items.size() - 1;
        out += emptyLast || needsQuotes(items[i]) ? quoted(items[i]) : items[i];
    }
    return out;
}

QStringList SplitCommaText(const QString &text)
{
    QStringList items;
    const qsizetype n = text.size();
    qsizetype p = 0;
    const auto skipBlanks = [&] {
        while (p < n && isBlank(text[p]))
            ++p;
    };
    skipBlanks();
    while (p < n) {
        QString item;
        if (text[p] == u'"') {
            ++p;
            while (p < n) {
                if (text[p] == u'"') {
                    // A doubled quote is one quote, and a lone quote closes the item.
                    if (p + 1 < n && text[p + 1] == u'"') {
                        item += u'"';
                        p += 2;
                        continue;
                    }
                    ++p;
                    break;
                }
                item += text[p++];
            }
        } else {
            const qsizetype start = p;
            while (p < n && !isBlank(text[p]) && text[p] != u',')
                ++p;
            item = text.mid(start, p - start);
        }
        items << item;
        skipBlanks();
        // Only one comma is taken per item, so ",x" reads as "" and "x", while "x," reads as just
        // "x".
        if (p < n && text[p] == u',') {
            ++p;
            skipBlanks();
        }
    }
    return items;
}

} // namespace plat
