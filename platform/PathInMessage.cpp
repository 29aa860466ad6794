/*
 * Makes a path printable in a message by escaping invisible and line-breaking characters.
 */
#include "platform/PathInMessage.h"

namespace plat {

QString pathInMessage(const QString &path)
{
    QString out;
    out.reserve(path.size());
    for (qsizetype i = 0; i < path.size(); ++i) {
        char32_t c = path[i].unicode();
        // A valid surrogate pair is joined into one code point and copied whole, while a lone
        // surrogate is escaped.
        const bool pair = QChar::isHighSurrogate(c) && i + 1 < path.size() && path[i + 1].isLowSurrogate();
        if (pair)
            c = QChar::surrogateToUcs4(path[i], path[i + 1]);
        switch (QChar::category(c)) {
        case QChar::Other_Control:
        case QChar::Other_Format:
        case QChar::Other_Surrogate:
        case QChar::Separator_Line:
        case QChar::Separator_Paragraph:
            out += QLatin1Char('\\');
            if (c == U'\n' || c == U'\r' || c == U'\t')
                out += QLatin1Char(c == U'\n' ? 'n' : c == U'\r' ? 'r' : 't');
            else
                out += QLatin1Char(c > 0xFFFF ? 'U' : 'u')
                       + QString::number(uint(c), 16).toUpper().rightJustified(c > 0xFFFF ? 8 : 4, QLatin1Char('0'));
            break;
        default:
            out += QStringView(path).sliced(i, pair ? 2 : 1);
        }
        // Skips the low half of a pair already handled.
        i += pair ? 1 : 0;
    }
    return out;
}

} // namespace plat
