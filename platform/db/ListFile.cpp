#include "platform/db/ListFile.h"

#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "platform/TextCodec.h"
#include "platform/db/JetWriter.h"
#include "platform/db/RowEdits.h"
#include "platform/db/RowWindow.h"
#include "platform/PathInMessage.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStringDecoder>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <deque>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace plat::db {

ListKind listKindOf(const QString &path)
{
    const QString ext = QFileInfo(path).suffix().toLower();
    if (ext == QLatin1String("db") || ext == QLatin1String("tmp") || ext == QLatin1String("dbl") || ext == QLatin1String("bbl"))
        return ListKind::Paradox;
    if (ext == QLatin1String("dbf"))
        return ListKind::DBase;
    if (ext == QLatin1String("mdb"))
        return ListKind::Access;
    if (ext == QLatin1String("xls"))
        return ListKind::Xls;
    if (ext == QLatin1String("xlsx"))
        return ListKind::Xlsx;
    if (ext == QLatin1String("txt") || ext == QLatin1String("csv"))
        return ListKind::Text;
    return ListKind::None;
}

QString extensionOf(const QString &path)
{
    return QLatin1Char('.') + QFileInfo(path).suffix().toLower();
}

ListData readList(const QString &path, const QString &table)
{
    if (!QFileInfo(path).isFile())
        throw DbError(DbError::Kind::MissingTable, QStringLiteral("파일이 없습니다: %1").arg(plat::pathInMessage(path)));
    switch (listKindOf(path)) {
    case ListKind::Paradox: {
        TableData t = readParadox(path);
        ListData d;
        d.kind = ListKind::Paradox;
        d.file = path;
        d.fields = std::move(t.fields);
        d.keyFields = t.keyFields;
        d.rows = std::move(t.rows);
        for (int i = 0; i < d.rows.size(); ++i)
            d.places.append(i);
        return d;
    }
    case ListKind::DBase: return readDBase(path);
    case ListKind::Xlsx: return readXlsx(path, table);
    case ListKind::Xls: return readXls(path, table);
    case ListKind::Access: return readAccess(path, table);
    case ListKind::Text: {
        // A text list is read as the table it imports into.
        TableData t = commaTextTable(readCommaText(path));
        ListData d;
        d.kind = ListKind::Text;
        d.file = path;
        d.fields = std::move(t.fields);
        d.rows = std::move(t.rows);
        for (int i = 0; i < d.rows.size(); ++i)
            d.places.append(i);
        return d;
    }
    case ListKind::None: break;
    }
    throw DbError(DbError::Kind::NotSupported, QStringLiteral("열 수 없는 종류의 파일입니다: %1").arg(plat::pathInMessage(path)));
}

QStringList listTables(const QString &path)
{
    switch (listKindOf(path)) {
    case ListKind::Xlsx: return xlsxSheetNames(path);
    case ListKind::Xls: return xlsSheetNames(path);
    case ListKind::Access: return accessTableNames(path);
    default: return {};
    }
}

void writeListRows(ListData &data, const QVector<int> &changed, const Progress &progress)
{
    switch (data.kind) {
    case ListKind::Paradox: {
        TableData t = data.table_();
        writeParadox(data.file, t, progress);
        data.places.clear();
        for (int i = 0; i < data.rows.size(); ++i)
            data.places.append(i);
        return;
    }
    case ListKind::DBase: writeDBaseRows(data, changed, progress); return;
    case ListKind::Xlsx: writeXlsxRows(data, changed); return;
    case ListKind::Xls: writeXlsRows(data, changed); return;
    case ListKind::Access: writeAccessRows(data, changed); return;
    case ListKind::Text:
        throw DbError(DbError::Kind::NotSupported,
                      QStringLiteral("텍스트 목록은 가져온 테이블에서 고칩니다. 파일은 바뀌지 않았습니다."));
    case ListKind::None: break;
    }
    throw DbError(DbError::Kind::NotSupported, QStringLiteral("저장할 수 없는 목록입니다."));
}

void refuseChange(const ListData &data, const QString &what)
{
    switch (data.kind) {
    case ListKind::Access:
    case ListKind::Xls:
        throw DbError(DbError::Kind::NotSupported,
                      QStringLiteral("이 종류의 파일(%1)에서는 아직 %2 수 없습니다. 파일은 바뀌지 않았습니다.")
                          .arg(QFileInfo(data.file).suffix(), what));
    case ListKind::Xlsx:
        throw DbError(DbError::Kind::NotSupported,
                      QStringLiteral("엑셀 목록에서는 %1 수 없습니다. 파일은 바뀌지 않았습니다.").arg(what));
    case ListKind::Text:
        throw DbError(DbError::Kind::NotSupported,
                      QStringLiteral("텍스트 목록은 가져온 테이블에서 고칩니다. 파일은 바뀌지 않았습니다."));
    default: break;
    }
    throw DbError(DbError::Kind::NotSupported, QStringLiteral("%1 수 없는 목록입니다.").arg(what));
}

void damaged(ListKind kind, const QString &path, const QString &why)
{
    QString name = QStringLiteral("목록");
    switch (kind) {
    case ListKind::Xls:
    case ListKind::Xlsx: name = QStringLiteral("엑셀"); break;
    case ListKind::DBase: name = QStringLiteral("dBase"); break;
    case ListKind::Access: name = QStringLiteral("Access"); break;
    default: break;
    }
    throw DbError(DbError::Kind::BadFormat, QStringLiteral("%1 파일이 손상되었습니다 (%2): %3").arg(name, why, plat::pathInMessage(path)));
}

void deleteListRows(ListData &data, const QVector<int> &rows)
{
    switch (data.kind) {
    case ListKind::Paradox: {
        QVector<int> sorted = rows;
        std::sort(sorted.begin(), sorted.end(), std::greater<int>());
        sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
        TableData t = data.table_();
        for (int idx : sorted)
            if (idx >= 0 && idx < t.rows.size())
                t.rows.removeAt(idx);
        writeParadox(data.file, t); // throws: nothing changed
        data.rows = std::move(t.rows);
        data.places.clear();
        for (int i = 0; i < data.rows.size(); ++i)
            data.places.append(i);
        return;
    }
    case ListKind::DBase: deleteDBaseRows(data, rows); return;
    case ListKind::Access: deleteAccessRows(data, rows); return;
    default: refuseChange(data, QStringLiteral("레코드를 지울"));
    }
}

void restructureList(const QString &path, const QVector<FieldDef> &fields, const QVector<int> &sourceOf, const QString &table,
                     const Progress &progress)
{
    QSet<QString> seen;
    for (const FieldDef &f : fields) {
        const QString key = f.name.trimmed().toUpper();
        if (key.isEmpty())
            throw DbError(DbError::Kind::BadFormat, QStringLiteral("필드 이름이 비어 있습니다."));
        if (seen.contains(key))
            throw DbError(DbError::Kind::BadFormat, QStringLiteral("'%1' 필드가 이미 있습니다.").arg(f.name));
        seen.insert(key);
    }
    if (fields.isEmpty())
        throw DbError(DbError::Kind::BadFormat, QStringLiteral("필드가 하나는 있어야 합니다."));
    switch (listKindOf(path)) {
    case ListKind::Paradox: {
        // The old records are read as the new ones are written.
        ParadoxRows before(path);
        int keyFields = 0;
        for (int i = 0; i < before.keyFields() && i < fields.size() && sourceOf.value(i, -1) == i; ++i)
            keyFields = i + 1;
        Row r;
        writeParadox(path, fields, keyFields, before.count(), [&](qint64 index) -> const Row & {
            const Row &old = before.row(index);
            r = Row(fields.size());
            for (int i = 0; i < fields.size(); ++i) {
                const int from = sourceOf.value(i, -1);
                if (from < 0 || from >= old.size())
                    continue;
                r[i] = old[from];
                if (fields[i].type == FieldType::Alpha && r[i].isValid()) {
                    if (before.fields()[from].type != FieldType::Alpha)
                        r[i] = valueToText(r[i], before.fields()[from].type);
                    if (plat::encodeAnsiSize(r[i].toString()) > fields[i].size)
                        throw DbError(DbError::Kind::FieldTooLong,
                                      QStringLiteral("'%1' 필드를 %2바이트로 줄이면 값이 잘립니다: %3")
                                          .arg(fields[i].name)
                                          .arg(fields[i].size)
                                          .arg(r[i].toString()));
                }
            }
            return r;
        }, progress);
        return;
    }
    case ListKind::DBase: restructureDBase(path, fields, sourceOf, progress); return;
    case ListKind::Access: restructureAccess(path, table, fields, sourceOf, progress); return;
    default: {
        ListData d;
        d.kind = listKindOf(path);
        d.file = path;
        refuseChange(d, QStringLiteral("필드를 바꿀"));
    }
    }
}

// ---- Access, through our Jet writer (rows are placed by reading order)

void writeAccessRows(ListData &data, const QVector<int> &changed)
{
    jet::RowChanges c;
    c.expectedRows = int(data.places.size());
    QVector<int> added;
    for (int i : changed) {
        if (i < 0 || i >= data.rows.size())
            continue;
        if (i < data.places.size())
            c.updated.insert(int(data.places[i]), data.rows[i]);
        else
            added.append(i);
    }
    std::sort(added.begin(), added.end());
    for (int i : added)
        c.appended.append(data.rows[i]);
    // mdbtools shows some stored values as empty or changed (dates outside
    // its range, characters beyond U+FFFF): only what differs from what it
    // shows is written.
    if (!c.updated.isEmpty()) {
        const ListData shown = readAccess(data.file, data.table);
        for (auto it = c.updated.cbegin(); it != c.updated.cend(); ++it)
            if (it.key() < shown.rows.size())
                c.shown.insert(it.key(), shown.rows[it.key()]);
    }
    jet::changeRows(data.file, data.table, c); // throws: nothing changed
    for (int k = 0; k < added.size(); ++k)
        data.places.append(c.expectedRows + k);
}

void restructureAccess(const QString &path, const QString &table, const QVector<FieldDef> &fields, const QVector<int> &sourceOf,
                       const Progress &progress)
{
    // A field given as the reader shows it keeps its column; any other
    // becomes a text column of its size.
    const ListData before = accessHead(path, table);
    const QVector<jet::Column> old = jet::columns(path, before.table);
    QVector<jet::Column> columns;
    for (int i = 0; i < fields.size(); ++i) {
        const int from = sourceOf.value(i, -1);
        const FieldDef &f = fields[i];
        if (from >= 0 && from < old.size() && from < before.fields.size() && f.type == before.fields[from].type
            && f.size == before.fields[from].size) {
            jet::Column c = old[from];
            c.name = f.name;
            columns.append(c);
            continue;
        }
        if (f.type != FieldType::Alpha)
            throw DbError(DbError::Kind::NotSupported,
                          QStringLiteral("Access 목록의 '%1' 필드는 문자열로만 바꿀 수 있습니다. 파일은 바뀌지 않았습니다.").arg(f.name));
        columns.append({f.name, jet::ColumnType::Text, f.size});
    }
    jet::restructureTable(path, before.table, columns, sourceOf, progress);
}

void deleteAccessRows(ListData &data, const QVector<int> &rows)
{
    jet::RowChanges c;
    c.expectedRows = int(data.places.size());
    QVector<int> gone;
    for (int i : rows)
        if (i >= 0 && i < data.places.size())
            gone.append(i);
    std::sort(gone.begin(), gone.end());
    gone.erase(std::unique(gone.begin(), gone.end()), gone.end());
    for (int i : gone)
        c.deleted.append(int(data.places[i]));
    jet::changeRows(data.file, data.table, c);
    for (int k = int(gone.size()) - 1; k >= 0; --k) {
        data.rows.remove(gone[k]);
        data.places.remove(gone[k]);
    }
    for (int i = 0; i < data.places.size(); ++i)
        data.places[i] = i;
}

// ---- comma text

namespace {

// UTF-16 text (a spreadsheet's Unicode text), little or big endian: behind
// its mark, or without one (and without the UTF-8 mark) when its first bytes
// read as UTF-16 of one byte order far better than of the other (see
// utf16Form).
struct Utf16Form {
    QStringConverter::Encoding encoding;
    int markSize;
};
constexpr qsizetype kUtf16Look = 1 << 16; // the bytes utf16Form looks at

// How the first bytes read as UTF-16 of one byte order: characters of ASCII
// text (tab, CR, LF and printable ones: a zero byte on their high side),
// Hangul, whole surrogate pairs, and units no text holds (zero and other
// control characters, lone surrogates, U+FFFE, U+FFFF); the rest counts
// for neither, as does a first half cut off by the end of the bytes (cut).
struct Utf16Look {
    qsizetype units = 0, ascii = 0, korean = 0, pairs = 0, bad = 0, cut = 0;
    qsizetype score() const { return ascii + korean + 2 * pairs; }
    // Every unit one of those of text.
    bool wholly() const { return units > 0 && bad == 0 && score() + cut == units; }
};

Utf16Look lookAsUtf16(QByteArrayView b, bool little)
{
    Utf16Look l;
    l.units = b.size() / 2;
    const auto unit = [&](qsizetype i) {
        const auto first = uchar(b[2 * i]), second = uchar(b[2 * i + 1]);
        return little ? char16_t(second << 8 | first) : char16_t(first << 8 | second);
    };
    for (qsizetype i = 0; i < l.units; ++i) {
        const char16_t u = unit(i);
        if (u < 0x80) {
            const bool text = (u >= 0x20 && u < 0x7F) || u == u'\t' || u == u'\n' || u == u'\r';
            ++(text ? l.ascii : l.bad);
        } else if ((u >= 0xAC00 && u <= 0xD7A3) || (u >= 0x1100 && u <= 0x11FF) || (u >= 0x3130 && u <= 0x318F)) {
            ++l.korean;
        } else if (QChar::isHighSurrogate(u)) {
            if (i + 1 < l.units && QChar::isLowSurrogate(unit(i + 1))) {
                ++l.pairs;
                ++i;
            } else {
                ++(i + 1 < l.units ? l.bad : l.cut);
            }
        } else if (QChar::isLowSurrogate(u) || u < 0xA0 || u >= 0xFFFE) {
            ++l.bad;
        }
    }
    return l;
}

// Whether the units of either byte order may all be Hangul or halves of
// pairs (Utf16Look::wholly without ASCII, as bytes without a zero hold
// none), by their high bytes alone: a quick look before the costly ones.
bool mayBeHangulUtf16(QByteArrayView b)
{
    const auto high = [](char c) {
        const auto u = uchar(c);
        return (u >= 0xAC && u <= 0xDF) || u == 0x11 || u == 0x31;
    };
    bool little = true, big = true;
    for (qsizetype i = 0; i + 1 < b.size() && (little || big); i += 2) {
        little = little && high(b[i + 1]);
        big = big && high(b[i]);
    }
    return little || big;
}

// Whether the bytes are UTF-8 or CP949, the last few bytes aside when the
// text goes on past them.
bool eightBitText(QByteArrayView b, bool whole)
{
    if (!whole)
        b.chop(std::min<qsizetype>(b.size(), 3)); // a character cut in two
    const QByteArray bytes = b.toByteArray();
    return plat::isValidUtf8(bytes) || plat::isValidCp949(bytes);
}

// The form of text whose first bytes (at most kUtf16Look of them) are head;
// whole when they are all of it. Without a mark, UTF-16 of the byte order
// whose units read as text: ASCII characters are there (a zero byte beside
// each); ASCII characters, Hangul and surrogate pairs count more than twice
// what they count in the other order; few units are what no text holds; and
// ASCII characters are a quarter of the units or those three kinds half of
// them (ASCII characters half of them where the bytes are also UTF-8 or
// CP949). Other bytes with many zeros (one in eight; one in four of UTF-8
// or CP949) are refused: damaged UTF-16, or no text at all, that read as
// 8-bit text would be garbage. Bytes that are neither UTF-8 nor CP949 and
// whose units are all of text in one byte order only (Hangul alone holds no
// zero byte) are UTF-16 of that order; all of text in both, they are refused.
std::optional<Utf16Form> utf16Form(QByteArrayView head, bool whole)
{
    whole = whole && head.size() <= kUtf16Look;
    head = head.first(std::min(head.size(), kUtf16Look));
    if (head.startsWith("\xFF\xFE"))
        return Utf16Form{QStringConverter::Utf16LE, 2};
    if (head.startsWith("\xFE\xFF"))
        return Utf16Form{QStringConverter::Utf16BE, 2};
    if (head.startsWith("\xEF\xBB\xBF"))
        return std::nullopt;
    const bool zero = head.contains('\0');
    if (!zero && (head.size() < 2 || !mayBeHangulUtf16(head)))
        return std::nullopt;
    const bool eightBit = eightBitText(head, whole);
    if (!zero && eightBit)
        return std::nullopt;
    const QByteArrayView b = head.first(head.size() & ~qsizetype(1));
    const Utf16Look little = lookAsUtf16(b, true), big = lookAsUtf16(b, false);
    const auto fits = [&](const Utf16Look &l, const Utf16Look &other) {
        if (!eightBit && l.wholly() && !other.wholly())
            return true;
        return l.ascii > 0 && 32 * l.bad <= l.units && l.score() > 2 * other.score()
               && (eightBit ? 2 * l.ascii >= l.units : 4 * l.ascii >= l.units || 2 * l.score() >= l.units);
    };
    for (const bool isLittle : {true, false}) {
        const Utf16Look &l = isLittle ? little : big;
        if (fits(l, isLittle ? big : little))
            return Utf16Form{isLittle ? QStringConverter::Utf16LE : QStringConverter::Utf16BE, 0};
    }
    const qsizetype zeros = b.count('\0');
    if ((!eightBit && little.wholly() && big.wholly())
        || (b.size() >= 2 && ((!eightBit && 8 * zeros >= b.size()) || (zeros >= 8 && 4 * zeros >= b.size()))))
        throw DbError(DbError::Kind::BadFormat,
                      QStringLiteral("텍스트 파일의 문자 인코딩을 알 수 없습니다. UTF-16으로 보이지만 바이트 순서를 알 수 없거나 "
                                     "손상되었습니다. UTF-8 또는 BOM이 있는 유니코드(UTF-16)로 다시 저장해 주십시오."));
    return std::nullopt;
}

// The separator of values: a comma, but in UTF-16 text (as spreadsheets
// write their Unicode text) a tab, unless the names on the first line (read
// up to its line end outside quotation marks) are parted by commas and by
// no tab. Undecided while that line break has not come and the text is not
// whole.
std::optional<QChar> separatorIn(QStringView text, bool whole, bool utf16)
{
    if (!utf16)
        return QLatin1Char(',');
    bool comma = false, ended = false;
    for (qsizetype i = 0; i < text.size() && !ended; ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\t'))
            return QLatin1Char('\t');
        comma = comma || c == QLatin1Char(',');
        ended = c == QLatin1Char('\n') || c == QLatin1Char('\r');
        if (c == QLatin1Char('"') && (i == 0 || text[i - 1] == QLatin1Char(','))) {
            // A quoted name, "" a mark in it; one never closed is a character.
            qsizetype j = i + 1;
            while (j < text.size() && (text[j] != QLatin1Char('"') || (j + 1 < text.size() && text[j + 1] == QLatin1Char('"'))))
                j += text[j] == QLatin1Char('"') ? 2 : 1;
            if (j < text.size())
                i = j;
            else if (!whole)
                return std::nullopt;
        }
    }
    if (!ended && !whole)
        return std::nullopt;
    return comma ? QLatin1Char(',') : QLatin1Char('\t');
}

// Surrogates without their partner (broken UTF-16) become U+FFFD, as in
// text read from UTF-8, so that a value written back reads back the same.
void replaceLoneSurrogates(QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        else if (text.at(i).isSurrogate())
            text[i] = QChar::ReplacementCharacter;
    }
}

// The whole text as UTF-16 behind its mark, UTF-8 when it is (marked or
// valid), else CP949.
QString decodeText(const QByteArray &bytes, const std::optional<Utf16Form> &utf16)
{
    if (utf16) {
        QStringDecoder decode(utf16->encoding);
        QString text = decode(QByteArrayView(bytes).sliced(utf16->markSize));
        replaceLoneSurrogates(text);
        return text;
    }
    return bytes.startsWith("\xEF\xBB\xBF") ? QString::fromUtf8(bytes.mid(3))
           : plat::isValidUtf8(bytes)        ? QString::fromUtf8(bytes)
                                             : plat::fromCp949(bytes);
}

constexpr int kMinTextField = 50;
constexpr int kDBaseNumberWidth = 20;

// A line ends with LF, CR LF, more CRs before an LF, or a CR before anything
// else (as an old Macintosh ends its lines): the CRs before an LF go, and a
// CR left is a line end of its own. Inside quotation marks the same is a line
// break in the value, so a field never holds a CR right before an LF and every
// field reads back as it is written. The text is a QString or its bytes (CR
// and LF are never part of a character). Returns whether a CR is left.
// The first CR at or after i (n when none).
inline qsizetype nextCr(const char *d, qsizetype i, qsizetype n)
{
    const void *cr = std::memchr(d + i, '\r', size_t(n - i));
    return cr ? static_cast<const char *>(cr) - d : n;
}
inline qsizetype nextCr(const QChar *d, qsizetype i, qsizetype n)
{
    return std::find(d + i, d + n, QLatin1Char('\r')) - d;
}

template<typename Text>
bool dropCrBeforeLf(Text &text)
{
    if (!text.contains(typename Text::value_type(u'\r')))
        return false;
    if (!text.contains(typename Text::value_type(u'\n')))
        return true; // lines ended by CRs alone: they all stay
    auto *d = text.data();
    const qsizetype n = text.size();
    qsizetype o = 0;
    bool left = false;
    // Moves the text from i up to the next CR (or the end) down to o.
    const auto keepUpToCr = [&](qsizetype i) {
        const qsizetype cr = nextCr(d, i, n);
        if (o != i)
            std::memmove(d + o, d + i, size_t(cr - i) * sizeof(*d));
        o += cr - i;
        return cr;
    };
    for (qsizetype i = keepUpToCr(0); i < n; i = keepUpToCr(i)) {
        qsizetype j = i;
        while (j < n && d[j] == u'\r')
            ++j;
        if (j < n && d[j] == u'\n') {
            i = j; // the CRs go
        } else {
            left = true;
            std::memmove(d + o, d + i, size_t(j - i) * sizeof(*d));
            o += j - i;
            i = j;
        }
    }
    text.truncate(o);
    return left;
}

template<typename Char>
constexpr bool isLineEnd(Char c)
{
    return c == Char('\n') || c == Char('\r');
}

struct CommaRecord {
    QStringList values;
    bool lastQuoted = false;
    int line = 0;
};

// Cuts the text into records of values. A value that opens with a quotation
// mark runs to its closing mark (commas and line breaks inside are its own,
// "" is one mark) and anything after the closing mark up to the next comma
// is kept as it stands; a mark never closed is an ordinary character.
class CommaReader {
public:
    explicit CommaReader(const QString &text, int firstLine = 1, QChar separator = QLatin1Char(','))
        : text_(text), line_(firstLine), sep_(separator)
    {
        dropCrBeforeLf(text_);
    }
    bool atEnd() const { return pos_ >= text_.size(); }
    CommaRecord next()
    {
        CommaRecord r;
        r.line = line_;
        for (;;) {
            bool quoted = false;
            QString v = quotedValue(quoted);
            const qsizetype stop = valueEnd();
            v += QStringView(text_).mid(pos_, stop - pos_);
            pos_ = stop;
            r.values << v;
            r.lastQuoted = quoted;
            if (pos_ < text_.size() && text_[pos_] == sep_) {
                ++pos_;
                continue;
            }
            if (pos_ < text_.size()) { // the line break
                ++pos_;
                ++line_;
            }
            return r;
        }
    }

private:
    qsizetype valueEnd() const
    {
        qsizetype i = pos_;
        while (i < text_.size() && text_[i] != sep_ && !isLineEnd(text_[i].unicode()))
            ++i;
        return i;
    }
    QString quotedValue(bool &quoted)
    {
        if (pos_ >= text_.size() || text_[pos_] != QLatin1Char('"'))
            return {};
        QString v;
        int breaks = 0;
        for (qsizetype i = pos_ + 1; i < text_.size(); ++i) {
            const QChar c = text_[i];
            if (c == QLatin1Char('"')) {
                if (i + 1 < text_.size() && text_[i + 1] == QLatin1Char('"')) {
                    v += c;
                    ++i;
                    continue;
                }
                pos_ = i + 1;
                line_ += breaks;
                quoted = true;
                return v;
            }
            if (isLineEnd(c.unicode()))
                ++breaks;
            v += c;
        }
        return {}; // never closed: read as it stands
    }

    QString text_;
    qsizetype pos_ = 0;
    int line_ = 1;
    QChar sep_;
};

// The field names of the first record: a trailing "," adds no name; empty
// and repeated names and more than a table holds are refused.
QStringList commaNames(CommaRecord head)
{
    if (!head.lastQuoted && head.values.last().isEmpty())
        head.values.removeLast();
    if (head.values.isEmpty())
        throw DbError(DbError::Kind::BadFormat, QStringLiteral("텍스트 파일의 첫 줄에 필드 이름이 없습니다."));
    QSet<QString> seen;
    for (const QString &n : head.values) {
        const QString key = n.trimmed().toUpper();
        if (key.isEmpty())
            throw DbError(DbError::Kind::BadFormat, QStringLiteral("텍스트 파일의 첫 줄에 빈 필드 이름이 있습니다."));
        if (seen.contains(key))
            throw DbError(DbError::Kind::BadFormat, QStringLiteral("텍스트 파일의 첫 줄에 '%1' 필드가 두 번 있습니다.").arg(n));
        seen.insert(key);
    }
    // A table holds at most 255 fields.
    if (head.values.size() > 255)
        throw DbError(DbError::Kind::BadFormat, QStringLiteral("텍스트 파일의 필드가 너무 많습니다 (255개까지)."));
    return head.values;
}

// The lines whose number of values differs from the fields, gathered record
// by record into the notice commaTextNotice gives.
class CommaNotice {
public:
    explicit CommaNotice(int fields) : fields_(fields) {}
    void add(const QStringList &values, int line)
    {
        add(values.size(), values.size() == 1 && values[0].isEmpty(), [&] { return values.mid(fields_); }, line);
    }
    // The same for a record of count values, blank when it is one empty
    // value; surplus() gives the values past the fields.
    template<typename Surplus>
    void add(qsizetype count, bool blank, const Surplus &surplus, int line)
    {
        constexpr int kShown = 10;
        if (count == fields_ || blank)
            return;
        QString what;
        if (count < fields_) {
            what = QStringLiteral("값 %1개: 나머지 필드는 비워 두었습니다").arg(count);
        } else {
            const QStringList rest = surplus();
            if (std::all_of(rest.begin(), rest.end(), [](const QString &v) { return v.isEmpty(); }))
                return;
            what = QStringLiteral("값 %1개: 남는 값은 가져오지 않았습니다 (%2)").arg(count).arg(rest.join(QLatin1Char(',')));
        }
        if (shown_.size() < kShown)
            shown_ << QStringLiteral("%1번째 줄: %2").arg(line).arg(what);
        else
            ++more_;
    }
    QString text() const
    {
        if (shown_.isEmpty())
            return {};
        QString notice = QStringLiteral("필드는 %1개인데 값의 수가 다른 줄이 있습니다.\n").arg(fields_) + shown_.join(QLatin1Char('\n'));
        if (more_ > 0)
            notice += QStringLiteral("\n그 밖에 %1줄").arg(more_);
        return notice;
    }

private:
    int fields_;
    QStringList shown_;
    int more_ = 0;
};

// Widens a text field to a value of so many bytes as the table stores it:
// past a text field's room it becomes a memo field.
void widenField(FieldDef &field, qsizetype bytes)
{
    field.size = int(std::clamp<qsizetype>(bytes, field.size, kMemoFieldSize));
}

// Widens the text fields to the record's values.
void widenFields(QVector<FieldDef> &fields, const QStringList &line)
{
    for (int i = 0; i < fields.size() && i < line.size(); ++i)
        if (!line[i].isEmpty())
            widenField(fields[i], plat::encodeAnsiSize(line[i]));
}

// The row a record imports as: missing values empty, surplus ones dropped.
void fillRow(Row &row, const QStringList &line)
{
    for (int i = 0; i < row.size(); ++i)
        row[i] = i < line.size() && !line[i].isEmpty() ? QVariant(line[i]) : QVariant();
}

// A comma text file read in pieces of whole records (a quarter MiB or so), so
// that a long file is never held whole. A piece ends after a line end that
// is not inside a quoted value (dropCrBeforeLf): after an LF, or after a CR
// whose next byte has been read (an LF after it ends the line there); a
// quoted value never closed runs to the end of the file, as CommaReader
// reads it.
class CommaPieces {
public:
    CommaPieces(const QString &path, char separator) : file_(path), sep_(separator)
    {
        if (!file_.open(QIODevice::ReadOnly))
            throw DbError(DbError::Kind::MissingTable, QStringLiteral("파일을 열 수 없습니다: %1").arg(plat::pathInMessage(path)));
    }
    // Back to the start; utf8 says how the pieces decode (a mark at the start
    // is dropped before anything is read).
    void rewind(bool utf8)
    {
        utf8_ = utf8;
        file_.seek(0);
        pending_.resize(0); // keeps its room
        pendingAt_ = 0;
        atStart_ = true;
    }
    // Where in the file the last piece given starts, and where the next one.
    qint64 pieceOffset() const { return pieceAt_; }
    qint64 size() const { return file_.size(); }
    qint64 nextOffset() const { return pendingAt_; }
    // The next piece; false at the end. The room of the piece given in is
    // used again.
    bool next(QByteArray &piece, bool *validUtf8 = nullptr)
    {
        constexpr qint64 kPiece = 1 << 18;
        qsizetype scanned = 0;
        bool inQuote = false;
        qsizetype cut = -1;
        for (;;) {
            // Scans what has come in for the last line end outside quotes,
            // from one quotation mark to the next. A mark opens a value
            // where a value starts: after a comma, a line end or at the
            // start of the piece.
            const char *b = pending_.constData();
            const qsizetype n = pending_.size();
            qsizetype i = scanned;
            while (i < n) {
                const auto *mark = static_cast<const char *>(std::memchr(b + i, '"', size_t(n - i)));
                const qsizetype at = mark ? mark - b : n;
                if (inQuote) {
                    if (!mark || at + 1 >= n) {
                        i = at; // "" or a closing mark: seen with the next bytes
                        break;
                    }
                    if (b[at + 1] == '"') {
                        i = at + 2;
                        continue;
                    }
                    inQuote = false;
                } else {
                    if (const void *brk = memrchr(b + i, '\n', size_t(at - i)))
                        cut = static_cast<const char *>(brk) - b + 1;
                    if (const void *cr = memrchr(b + std::max(i, cut), '\r', size_t(at - std::max(i, cut))))
                        if (const qsizetype after = static_cast<const char *>(cr) - b + 1; after < n)
                            cut = after;
                    if (!mark) {
                        i = n;
                        break;
                    }
                    inQuote = at == 0 || b[at - 1] == sep_ || isLineEnd(b[at - 1]);
                }
                i = at + 1;
            }
            scanned = i;
            const bool atEnd = file_.atEnd();
            if ((cut >= 0 && pending_.size() >= kPiece) || atEnd)
                break;
            const qsizetype had = pending_.size();
            if (pending_.capacity() < had + kPiece)
                pending_.reserve(had + 2 * kPiece);
            pending_.resize(had + kPiece);
            const qint64 got = file_.read(pending_.data() + had, kPiece);
            pending_.resize(had + qsizetype(std::max<qint64>(got, 0)));
            if (atStart_ && pending_.startsWith("\xEF\xBB\xBF")) {
                pending_.remove(0, 3);
                pendingAt_ += 3;
                // Decoding the text as UTF-8 drops one more mark at its start.
                if (utf8_ && pending_.startsWith("\xEF\xBB\xBF")) {
                    pending_.remove(0, 3);
                    pendingAt_ += 3;
                }
            }
            atStart_ = false;
        }
        if (file_.atEnd())
            cut = pending_.size(); // the rest of the file
        if (cut <= 0)
            return false;
        // The piece keeps the bytes read; what follows the cut waits in the
        // room of the piece given back.
        QByteArray rest = std::move(piece);
        rest.resize(0);
        rest.append(pending_.constData() + cut, pending_.size() - cut);
        piece = std::move(pending_);
        piece.truncate(cut);
        pending_ = std::move(rest);
        pieceAt_ = pendingAt_;
        pendingAt_ += cut;
        if (validUtf8)
            *validUtf8 = plat::isValidUtf8(piece);
        return true;
    }
    bool markedUtf8()
    {
        file_.seek(0);
        const bool marked = file_.read(3) == "\xEF\xBB\xBF";
        file_.seek(0);
        return marked;
    }

private:
    QFile file_;
    char sep_;
    QByteArray pending_;
    qint64 pendingAt_ = 0; // where in the file pending_ starts
    qint64 pieceAt_ = 0;
    bool utf8_ = true;
    bool atStart_ = true;
};

// A value as the bytes it decodes from (CP949, or UTF-8); tail, when not -1,
// is where the text after a closing quotation mark starts, which decodes
// apart from the quoted text before it.
struct CommaBytesValue {
    QByteArrayView bytes;
    qsizetype tail = -1;
};

// CommaReader over the bytes of a piece, so that a value is decoded only
// where its stored form needs it. Values stay valid until the next record.
class CommaBytes {
public:
    CommaBytes() = default;
    CommaBytes(QByteArray piece, int firstLine, char separator = ',') : sep_(separator) { reset(std::move(piece), firstLine); }
    // Reads another piece, keeping the room of the values.
    void reset(QByteArray piece, int firstLine)
    {
        text_ = std::move(piece);
        line_ = firstLine;
        pos_ = 0;
        lineEnd_ = lf_ = cr_ = -1;
        crs_ = dropCrBeforeLf(text_);
        b_ = text_.constData();
        n_ = text_.size();
    }
    bool atEnd() const { return pos_ >= n_; }
    // Where the next record starts in the piece (its line ends as dropCrBeforeLf leaves them).
    qsizetype pos() const { return pos_; }
    // The line the next record starts on (after the last, the next piece's).
    int line() const { return line_; }
    // The piece's bytes, for their room.
    QByteArray take() { return std::move(text_); }
    qsizetype size() const { return n_; }
    // Whether the piece is CP949 that encodeAnsi keeps as it is.
    bool sameInCp949() const
    {
        QByteArray unused;
        return plat::ansiFormOf(b_, n_, false, unused) == plat::AnsiForm::Same;
    }
    // The values of the next record; returns the line it starts on.
    int next(std::vector<CommaBytesValue> &values, bool &lastQuoted)
    {
        const int line = line_;
        values.clear();
        for (size_t k = 0;; ++k) {
            std::string *q = nullptr;
            if (pos_ < n_ && b_[pos_] == '"') {
                if (quoted_.size() <= k)
                    quoted_.resize(k + 1);
                q = &quoted_[k];
            }
            const bool quoted = q && quotedValue(*q);
            if (lineEnd_ < pos_) {
                if (lf_ < pos_) {
                    const void *brk = std::memchr(b_ + pos_, '\n', size_t(n_ - pos_));
                    lf_ = brk ? static_cast<const char *>(brk) - b_ : n_;
                }
                lineEnd_ = lf_;
                if (crs_) {
                    if (cr_ < pos_) {
                        const void *cr = std::memchr(b_ + pos_, '\r', size_t(n_ - pos_));
                        cr_ = cr ? static_cast<const char *>(cr) - b_ : n_;
                    }
                    lineEnd_ = std::min(lineEnd_, cr_);
                }
            }
            const void *comma = std::memchr(b_ + pos_, sep_, size_t(lineEnd_ - pos_));
            const qsizetype stop = comma ? static_cast<const char *>(comma) - b_ : lineEnd_;
            if (quoted) {
                const qsizetype tail = stop > pos_ ? qsizetype(q->size()) : -1;
                q->append(b_ + pos_, size_t(stop - pos_));
                values.push_back({QByteArrayView(q->data(), qsizetype(q->size())), tail});
            } else {
                values.push_back({QByteArrayView(b_ + pos_, stop - pos_)});
            }
            pos_ = stop;
            lastQuoted = quoted;
            if (pos_ < n_ && b_[pos_] == sep_) {
                ++pos_;
                continue;
            }
            if (pos_ < n_) { // the line break
                ++pos_;
                ++line_;
            }
            return line;
        }
    }

private:
    // The text between the quotation mark at pos_ and its closing mark, ""
    // read as one mark, into q; false (pos_ unchanged) when it never closes.
    bool quotedValue(std::string &q)
    {
        q.clear();
        int breaks = 0;
        for (qsizetype i = pos_ + 1;;) {
            const auto *mark = static_cast<const char *>(std::memchr(b_ + i, '"', size_t(n_ - i)));
            if (!mark)
                return false;
            const qsizetype at = mark - b_;
            breaks += int(std::count(b_ + i, mark, '\n'));
            if (crs_)
                breaks += int(std::count(b_ + i, mark, '\r'));
            q.append(b_ + i, size_t(at - i));
            if (at + 1 < n_ && b_[at + 1] == '"') {
                q.push_back('"');
                i = at + 2;
                continue;
            }
            pos_ = at + 1;
            line_ += breaks;
            return true;
        }
    }

    QByteArray text_;
    const char *b_ = nullptr;
    qsizetype n_ = 0;
    qsizetype pos_ = 0;
    qsizetype lineEnd_ = -1; // the first line end at or after pos_ when not below it
    qsizetype lf_ = -1; // the first LF at or after pos_ when not below it
    qsizetype cr_ = -1; // the first CR at or after pos_ when not below it
    bool crs_ = false; // whether CRs are left (dropCrBeforeLf), each a line end
    int line_ = 1;
    char sep_ = ',';
    std::deque<std::string> quoted_; // one for each value of a record, kept in place
};

// UTF-8 of characters below U+10000 as text, a leading U+FEFF kept; false
// for other bytes (QString::fromUtf8 reads them then). Quicker than
// QString::fromUtf8 for the short values of a record.
bool bmpUtf8(QByteArrayView bytes, QString &text)
{
    const auto *p = reinterpret_cast<const uchar *>(bytes.data());
    const qsizetype n = bytes.size();
    text.resize(n);
    char16_t *o = reinterpret_cast<char16_t *>(text.data());
    char16_t *const start = o;
    for (qsizetype i = 0; i < n;) {
        const uchar c = p[i];
        if (c < 0x80) {
            *o++ = c;
            ++i;
        } else if (c >= 0xC2 && c <= 0xDF && i + 1 < n && (p[i + 1] & 0xC0) == 0x80) {
            *o++ = char16_t((c & 0x1F) << 6 | (p[i + 1] & 0x3F));
            i += 2;
        } else if ((c & 0xF0) == 0xE0 && i + 2 < n && (p[i + 1] & 0xC0) == 0x80 && (p[i + 2] & 0xC0) == 0x80) {
            const auto u = char16_t((c & 0x0F) << 12 | (p[i + 1] & 0x3F) << 6 | (p[i + 2] & 0x3F));
            if (u < 0x800 || (u >= 0xD800 && u <= 0xDFFF))
                return false;
            *o++ = u;
            i += 3;
        } else {
            return false;
        }
    }
    text.truncate(o - start);
    return true;
}

QString decodeBytes(QByteArrayView bytes, bool utf8)
{
    if (!utf8)
        return plat::fromCp949(bytes.toByteArray());
    if (QString text; bmpUtf8(bytes, text))
        return text;
    if (!bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes);
    // Not at the start of the text: a mark there is a character.
    return QString::fromUtf8(QByteArray("-").append(bytes)).mid(1);
}

QString decodeValue(const CommaBytesValue &v, bool utf8)
{
    if (v.tail < 0)
        return decodeBytes(v.bytes, utf8);
    return decodeBytes(v.bytes.first(v.tail), utf8) + decodeBytes(v.bytes.sliced(v.tail), utf8);
}

// The bytes a text field stores for the value (plat::encodeAnsi of its text):
// the value's own bytes where they are the same, else held in out. same says
// the value's piece is CP949 that encodeAnsi keeps (values part between
// characters there), so only a value that starts like the UTF-8 mark differs.
// A value with a zero character is encoded up to it (as the table keeps it),
// unless whole asks for the bytes of the whole value, which size its field.
QByteArrayView storedForm(const CommaBytesValue &v, bool utf8, QByteArray &out, bool same = false, bool whole = false)
{
    const auto startsLikeMark = [](QByteArrayView b) {
        return b.size() >= 3 && b[0] == '\xEF' && b[1] == '\xBB' && b[2] == '\xBF';
    };
    // A zero byte is a zero character in CP949 and UTF-8 alike.
    const bool zero = v.bytes.contains('\0');
    if (same && v.tail < 0 && !zero && !startsLikeMark(v.bytes))
        return v.bytes;
    if (v.tail < 0 && !zero) {
        switch (plat::ansiFormOf(v.bytes.data(), v.bytes.size(), utf8, out)) {
        case plat::AnsiForm::Same: return v.bytes;
        case plat::AnsiForm::Converted: return out;
        case plat::AnsiForm::Unknown: break;
        }
    }
    const QString text = decodeValue(v, utf8);
    out = plat::encodeAnsi(whole ? text : storedText(text));
    return out;
}

// storedForm(v, utf8, out, same, true).size(), counted without converting
// where the value is UTF-8 of ASCII and Hangul syllables (two bytes each
// in CP949), as encodeAnsiSize counts text.
qsizetype storedSize(const CommaBytesValue &v, bool utf8, QByteArray &out, bool same)
{
    if (utf8 && v.tail < 0) {
        const auto *p = reinterpret_cast<const uchar *>(v.bytes.data());
        const qsizetype n = v.bytes.size();
        qsizetype size = 0, i = 0;
        while (i < n) {
            const uchar c = p[i];
            if (c < 0x80 && c != 0) {
                ++size;
                ++i;
                continue;
            }
            // U+AC00 to U+D7A3: EA B0 80 to ED 9E A3.
            if (c < 0xEA || c > 0xED || i + 2 >= n || (p[i + 1] & 0xC0) != 0x80 || (p[i + 2] & 0xC0) != 0x80)
                break;
            const uint cp = uint(c & 0x0F) << 12 | uint(p[i + 1] & 0x3F) << 6 | uint(p[i + 2] & 0x3F);
            if (cp < 0xAC00 || cp > 0xD7A3)
                break;
            size += 2;
            i += 3;
        }
        if (i == n)
            return size;
    }
    return storedForm(v, utf8, out, same, true).size();
}

} // namespace

CommaText parseCommaText(const QByteArray &bytes)
{
    const std::optional<Utf16Form> utf16 = utf16Form(bytes, true);
    const QString text = decodeText(bytes, utf16);
    CommaReader reader(text, 1, *separatorIn(text, true, bool(utf16)));
    if (reader.atEnd())
        throw DbError(DbError::Kind::BadFormat, QStringLiteral("텍스트 파일에 필드 이름 줄이 없습니다."));
    CommaText out;
    out.names = commaNames(reader.next());
    const qint64 limit = std::max<qint64>(qint64(1) << 22, 8 * qint64(bytes.size()));
    while (!reader.atEnd()) {
        CommaRecord r = reader.next();
        out.lines.append(std::move(r.values));
        out.lineNumbers.append(r.line);
        if (qint64(out.names.size()) * out.lines.size() > limit)
            throw DbError(DbError::Kind::BadFormat, QStringLiteral("텍스트 파일이 너무 큽니다."));
    }
    return out;
}

CommaText readCommaText(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw DbError(DbError::Kind::MissingTable, QStringLiteral("파일을 열 수 없습니다: %1").arg(plat::pathInMessage(path)));
    return parseCommaText(f.readAll());
}

QString commaTextNotice(const CommaText &text)
{
    CommaNotice notice(int(text.names.size()));
    for (int r = 0; r < text.lines.size(); ++r)
        notice.add(text.lines[r], text.lineNumbers.value(r));
    return notice.text();
}

TableData commaTextTable(const CommaText &text)
{
    TableData t;
    for (const QString &n : text.names)
        t.fields.append({n, FieldType::Alpha, kMinTextField});
    t.rows.reserve(text.lines.size());
    for (int r = 0; r < text.lines.size(); ++r) {
        widenFields(t.fields, text.lines[r]);
        Row row(t.fields.size());
        fillRow(row, text.lines[r]);
        t.rows.append(row);
    }
    return t;
}

QString commaTextLine(const QStringList &values)
{
    QStringList out;
    out.reserve(values.size());
    for (const QString &v : values) {
        if (!v.contains(QLatin1Char(',')) && !v.contains(QLatin1Char('"')) && !v.contains(QLatin1Char('\n'))
            && !v.contains(QLatin1Char('\r'))) {
            out << v;
            continue;
        }
        QString q = v;
        q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        out << QLatin1Char('"') + q + QLatin1Char('"');
    }
    return out.join(QLatin1Char(','));
}

void writeCommaText(const QString &path, const QVector<FieldDef> &fields, qint64 count,
                    const std::function<const Row &(qint64)> &rowAt, const Progress &progress)
{
    ReplaceFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        f.fail(path);
    // The file buffers what is written.
    auto put = [&](const QByteArray &b) {
        if (f.write(b) != b.size())
            f.fail(path);
    };
    QStringList values;
    for (const FieldDef &fd : fields)
        values << fd.name;
    put("\xEF\xBB\xBF" + commaTextLine(values).toUtf8() + "\r\n");
    constexpr int kTellEvery = 1024;
    for (qint64 r = 0; r < count; ++r) {
        if (progress && r % kTellEvery == 0 && !progress(r, count))
            throw DbError::stopped();
        const Row &row = rowAt(r);
        values.clear();
        for (int i = 0; i < fields.size(); ++i)
            values << valueToText(row.value(i), fields[i].type);
        put(commaTextLine(values).toUtf8() + "\r\n");
    }
    if (progress && !progress(count, count))
        throw DbError::stopped();
    if (!f.commit())
        f.fail(path);
}

bool isMemoField(const FieldDef &f)
{
    return (f.type == FieldType::Alpha || f.type == FieldType::Other) && f.size > kMaxAlphaSize;
}

int newTextFieldLimit(ListKind kind)
{
    switch (kind) {
    case ListKind::DBase: return 254;
    case ListKind::Text: return kMemoFieldSize;
    default: return kMaxAlphaSize;
    }
}

namespace {

// The shortest form of a finite value that reads back, when it has at most
// 15 digits: digits d1 d2 ... times ten to exponent - count + 1.
struct ShortForm {
    bool ok = false;
    bool negative = false;
    char digits[17] = {};
    int count = 0;
    int exponent = 0;
    explicit ShortForm(double value)
    {
        char buf[32];
        const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
        if (ec != std::errc())
            return;
        const char *e = std::find(buf, end, 'e');
        for (const char *p = buf; p < e; ++p) {
            if (*p == '-')
                negative = true;
            else if (*p >= '0' && *p <= '9' && count < 16)
                digits[count++] = *p;
        }
        std::from_chars(e + 1 + (e[1] == '+'), end, exponent);
        ok = count <= 15;
    }
    // Digits after the point.
    int decimals() const { return std::max(count - 1 - exponent, 0); }
};

} // namespace

int numberDecimals(double value)
{
    if (!std::isfinite(value) || value == std::trunc(value))
        return 0;
    // The shortest form that reads back, when it has at most 15 digits, is
    // the one of 15 digits without its trailing zeros.
    if (const ShortForm form(value); form.ok)
        return std::min(form.decimals(), 15);
    const QString text = QString::number(value, 'g', 15);
    const qsizetype e = text.indexOf(QLatin1Char('e'));
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    const int digits = point < 0 ? 0 : int((e < 0 ? text.size() : e) - point - 1);
    const int exponent = e < 0 ? 0 : text.mid(e + 1).toInt();
    return std::clamp(digits - exponent, 0, 15);
}

QByteArray numberText(double value, int maxDecimals, int *shown)
{
    // Below 10^15, the shortest form of at most 15 digits with no more
    // decimals than shown is the text: nothing is rounded.
    if (std::isfinite(value) && value != 0 && std::abs(value) < 1e15) {
        if (value == std::trunc(value)) {
            if (shown)
                *shown = 0;
            return QByteArray::number(qint64(value));
        }
        const ShortForm form(value);
        if (form.ok && form.decimals() <= std::min(maxDecimals, 15)) {
            if (shown)
                *shown = form.decimals();
            QByteArray out;
            out.reserve(form.count + 20);
            if (form.negative)
                out += '-';
            const QByteArrayView digits(form.digits, form.count);
            if (form.exponent >= form.count - 1) {
                out += digits;
                out.append(form.exponent - form.count + 1, '0');
            } else if (form.exponent >= 0) {
                out += digits.first(form.exponent + 1);
                out += '.';
                out += digits.sliced(form.exponent + 1);
            } else {
                out += "0.";
                out.append(-form.exponent - 1, '0');
                out += digits;
            }
            return out;
        }
    }
    const int decimals = numberDecimals(value);
    if (shown)
        *shown = decimals;
    return QByteArray::number(value, 'f', std::min(maxDecimals, decimals));
}

namespace {

// New files of the kind keep long texts in memo fields.
bool hasMemos(ListKind kind) { return kind == ListKind::Paradox || kind == ListKind::DBase; }

} // namespace

QVector<FieldDef> startNewFields(ListKind kind, const QVector<FieldDef> &fields)
{
    QVector<FieldDef> out = fields;
    for (FieldDef &f : out) {
        // Memos stay memos where the kind has them.
        const bool memo = isMemoField(f) && hasMemos(kind);
        if (f.type == FieldType::Other)
            f.type = FieldType::Alpha;
        if (f.type == FieldType::Alpha)
            f.size = memo ? kMemoFieldSize : 1;
        if (kind == ListKind::DBase && (f.type == FieldType::Number || f.type == FieldType::Currency))
            f.decimals = 0;
        // dBase holds dates only: times of day, and date-times once one has
        // a time, are held as the text they show.
        if (kind == ListKind::DBase && f.type == FieldType::Time)
            f = {f.name, FieldType::Alpha, 1};
        if (kind == ListKind::DBase && f.type == FieldType::Timestamp)
            f = {f.name, FieldType::Date, 1};
    }
    return out;
}

void fitNewRecord(ListKind kind, const QVector<FieldDef> &fields, QVector<FieldDef> &fitted, const Row &row, qint64 index)
{
    const int limit = newTextFieldLimit(kind);
    for (int i = 0; i < fitted.size() && i < row.size(); ++i) {
        const QVariant &v = row[i];
        if (!v.isValid() || v.isNull())
            continue;
        FieldDef &f = fitted[i];
        if (fields[i].type == FieldType::Timestamp && f.type == FieldType::Date) {
            // A date until a time of day comes; sized as text all along.
            f.size = std::max(f.size, int(valueToText(v, fields[i].type).size()));
            if (v.toDateTime().time() != QTime(0, 0))
                f.type = FieldType::Alpha;
        } else if (f.type == FieldType::Alpha) {
            const QString text = fields[i].type == FieldType::Alpha ? v.toString() : valueToText(v, fields[i].type);
            const qsizetype bytes = plat::encodeAnsiSize(text);
            // Past a text field's room a memo field where the kind has them.
            const bool memo = bytes > limit && hasMemos(kind);
            if (bytes > (memo ? kMemoFieldSize : limit))
                throw DbError(DbError::Kind::FieldTooLong,
                              QStringLiteral("%1번째 레코드의 '%2' 값이 %3바이트로, 이 형식의 %4 필드에 넣을 수 있는 "
                                             "%5바이트를 넘습니다. 파일을 저장하지 않았습니다: %6")
                                  .arg(QString::number(index + 1), f.name, QString::number(bytes),
                                       memo ? QStringLiteral("메모") : QStringLiteral("텍스트"),
                                       QString::number(memo ? kMemoFieldSize : limit), text));
            f.size = memo ? kMemoFieldSize : std::max(f.size, int(bytes));
        } else if (f.decimals >= 0) {
            const double d = v.toDouble();
            int decimals = 0;
            if (!std::isfinite(d) || numberText(d, 15, &decimals).size() > kDBaseNumberWidth)
                throw DbError(DbError::Kind::FieldTooLong,
                              QStringLiteral("%1번째 레코드의 '%2' 값은 dBase 숫자 필드(%3자리)에 넣을 수 없습니다. "
                                             "파일을 저장하지 않았습니다: %4")
                                  .arg(QString::number(index + 1), f.name, QString::number(kDBaseNumberWidth),
                                       valueToText(v, fields[i].type)));
            f.decimals = std::max(f.decimals, decimals);
        }
    }
}

QVector<FieldDef> fitNewFields(ListKind kind, const QVector<FieldDef> &fields, qint64 count,
                               const std::function<const Row &(qint64)> &rowAt, const Progress &progress)
{
    QVector<FieldDef> out = startNewFields(kind, fields);
    constexpr int kTellEvery = 1024;
    for (qint64 r = 0; r < count; ++r) {
        if (progress && r % kTellEvery == 0 && !progress(r, count))
            throw DbError::stopped();
        fitNewRecord(kind, fields, out, rowAt(r), r);
    }
    return out;
}

std::optional<QVector<FieldDef>> fitNewTextFields(ListKind kind, const QVector<FieldDef> &fields,
                                                  const std::vector<qsizetype> &longest)
{
    if (qsizetype(longest.size()) != fields.size())
        return std::nullopt;
    QVector<FieldDef> out = startNewFields(kind, fields);
    const int limit = newTextFieldLimit(kind);
    for (qsizetype i = 0; i < out.size(); ++i) {
        if (fields[i].type != FieldType::Alpha || longest[size_t(i)] > limit)
            return std::nullopt;
        out[i].size = std::max(out[i].size, int(longest[size_t(i)])); // a memo field stays one
    }
    return out;
}

namespace {

// The text of a UTF-16 file as UTF-8 behind its mark in out, a piece at a
// time; returns the separator of its values.
char utf16AsUtf8(const QString &path, const Utf16Form &form, QFile &out)
{
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        throw DbError(DbError::Kind::MissingTable, QStringLiteral("파일을 열 수 없습니다: %1").arg(plat::pathInMessage(path)));
    in.seek(form.markSize);
    QStringDecoder decode(form.encoding);
    auto put = [&](const QByteArray &b) {
        if (out.write(b) != b.size())
            throw DbError(DbError::Kind::Io, QStringLiteral("임시 파일에 쓸 수 없습니다: %1").arg(plat::pathInMessage(out.fileName())));
    };
    put("\xEF\xBB\xBF");
    QString head; // the text until the separator is known
    std::optional<QChar> separator;
    constexpr qint64 kPiece = 1 << 18;
    QString carry; // a first half of a pair whose second half is in the next piece
    while (!in.atEnd()) {
        QString text = carry + decode(in.read(kPiece));
        carry.clear();
        if (!in.atEnd() && !text.isEmpty() && text.back().isHighSurrogate()) {
            carry = text.back();
            text.chop(1);
        }
        replaceLoneSurrogates(text);
        if (!separator) {
            head += text;
            separator = separatorIn(head, false, true);
        }
        put(text.toUtf8());
    }
    QString rest = carry + decode(QByteArray()); // what a cut character leaves
    replaceLoneSurrogates(rest);
    put(rest.toUtf8());
    if (!separator)
        separator = separatorIn(head + rest, true, true);
    return separator->toLatin1();
}

// Where a record starts in a piece as read, from where it starts in the
// piece after dropCrBeforeLf (asked in order): the CRs that went are runs
// right before an LF.
class RawPlaces {
public:
    RawPlaces(QByteArrayView raw, bool dropped) : raw_(raw), dropped_(dropped) {}
    qsizetype rawOf(qsizetype place)
    {
        if (!dropped_)
            return place;
        const char *b = raw_.data();
        const qsizetype n = raw_.size();
        while (at_ < place) {
            const void *cr = std::memchr(b + rawAt_, '\r', size_t(n - rawAt_));
            const qsizetype step = std::min((cr ? static_cast<const char *>(cr) - b : n) - rawAt_, place - at_);
            rawAt_ += step;
            at_ += step;
            if (at_ == place || !cr)
                break;
            qsizetype j = rawAt_;
            while (j < n && b[j] == '\r')
                ++j;
            if (j < n && b[j] == '\n') {
                rawAt_ = j; // the CRs that went
                continue;
            }
            const qsizetype kept = std::min(j - rawAt_, place - at_);
            rawAt_ += kept;
            at_ += kept;
        }
        return rawAt_;
    }

private:
    QByteArrayView raw_;
    bool dropped_;
    qsizetype rawAt_ = 0, at_ = 0;
};

constexpr qint64 kRecordsApart = 8; // TextRows notes where every so many records start

// The first bytes (at most 7) of a record of size bytes, with their count in
// the top byte.
quint64 markOf(const char *bytes, qsizetype size)
{
    const int n = int(std::min<qsizetype>(size, 7));
    quint64 mark = quint64(n) << 56;
    for (int i = 0; i < n; ++i)
        mark |= quint64(uchar(bytes[i])) << (8 * i);
    return mark;
}

// A pass over comma text in UTF-8 or CP949: the fields, each as wide as its
// longest value in the bytes a text field stores; the lines whose values
// differ in number from the fields; the records; whether the text is UTF-8
// (the pass is made again as CP949 when it is not); with starts, where
// every kRecordsApart-th record starts in the file. Records past a bound
// set by the size of the list's file (sourceSize) are refused as
// parseCommaText refuses them. progress is told the bytes read.
struct CommaScan {
    QVector<FieldDef> fields;
    CommaNotice lines{0};
    qint64 records = 0;
    bool utf8 = true;
    // The size of each piece and whether it is CP949 that encodeAnsi keeps,
    // so that a second pass need not look again.
    std::vector<std::pair<qsizetype, bool>> sameAt;
    std::vector<qint64> starts;
    // Where each record starts from the start of its run (starts), and the
    // first bytes of each run (markOf), to know the file again.
    std::vector<quint32> within;
    std::vector<quint64> marks;
    qint64 end = 0; // where the last record ends
    QByteArray room; // bytes of a piece read, for their room
    // The longest value of each field in the bytes a text field stores.
    std::vector<qsizetype> longest;
};

CommaScan scanCommaText(CommaPieces &pieces, char separator, qint64 sourceSize, bool withStarts, const Progress &progress)
{
    CommaScan scan;
    const bool marked = pieces.markedUtf8();
    const qint64 limit = std::max<qint64>(qint64(1) << 22, 8 * sourceSize);
    std::vector<CommaBytesValue> values;
    QByteArray stored;
    CommaBytes reader;
    auto measure = [&](bool utf8) {
        pieces.rewind(utf8);
        scan.fields.clear();
        scan.records = 0;
        scan.sameAt.clear();
        scan.starts.clear();
        scan.within.clear();
        scan.marks.clear();
        scan.longest.clear();
        QByteArray piece = std::move(scan.room);
        int firstLine = 1;
        bool valid = true;
        bool *check = marked || !utf8 ? nullptr : &valid;
        try {
            for (; pieces.next(piece, check); firstLine = reader.line(), piece = reader.take()) {
                if (!valid) {
                    scan.room = std::move(piece);
                    return false; // not UTF-8: read again as CP949
                }
                if (progress && !progress(pieces.pieceOffset(), pieces.size()))
                    throw DbError::stopped();
                const QByteArray raw = withStarts ? piece : QByteArray(); // shared until CRs go
                const qint64 at = pieces.pieceOffset();
                reader = CommaBytes(std::move(piece), firstLine, separator);
                RawPlaces places(raw, raw.size() != reader.size());
                const bool same = !utf8 && reader.sameInCp949();
                scan.sameAt.push_back({reader.size(), same});
                bool lastQuoted = false;
                if (scan.fields.isEmpty()) {
                    if (reader.atEnd())
                        break;
                    CommaRecord head;
                    head.line = reader.next(values, head.lastQuoted);
                    for (const CommaBytesValue &v : values)
                        head.values << decodeValue(v, utf8);
                    for (const QString &n : commaNames(head))
                        scan.fields.append({n, FieldType::Alpha, kMinTextField});
                    scan.lines = CommaNotice(int(scan.fields.size()));
                    scan.longest.assign(size_t(scan.fields.size()), 0);
                }
                QVector<FieldDef> &fields = scan.fields;
                while (!reader.atEnd()) {
                    const bool runStart = scan.records % kRecordsApart == 0;
                    qsizetype rawStart = 0;
                    if (withStarts) {
                        rawStart = places.rawOf(reader.pos());
                        if (runStart)
                            scan.starts.push_back(at + rawStart);
                        const qint64 from = at + rawStart - scan.starts.back();
                        if (from > qint64(std::numeric_limits<quint32>::max()))
                            throw DbError(DbError::Kind::BadFormat, QStringLiteral("텍스트 파일이 너무 큽니다."));
                        scan.within.push_back(quint32(from));
                    }
                    const int line = reader.next(values, lastQuoted);
                    if (withStarts && runStart)
                        scan.marks.push_back(markOf(raw.constData() + rawStart, places.rawOf(reader.pos()) - rawStart));
                    const qsizetype count = qsizetype(values.size());
                    for (qsizetype i = 0; i < fields.size() && i < count; ++i) {
                        const CommaBytesValue &v = values[size_t(i)];
                        if (v.bytes.isEmpty())
                            continue;
                        const qsizetype bytes = storedSize(v, utf8, stored, same);
                        widenField(fields[i], bytes);
                        scan.longest[size_t(i)] = std::max(scan.longest[size_t(i)], bytes);
                    }
                    scan.lines.add(count, count == 1 && values[0].bytes.isEmpty(), [&] {
                        QStringList rest;
                        for (qsizetype i = fields.size(); i < count; ++i)
                            rest << decodeValue(values[size_t(i)], utf8);
                        return rest;
                    }, line);
                    if (qint64(fields.size()) * ++scan.records > limit)
                        throw DbError(DbError::Kind::BadFormat, QStringLiteral("텍스트 파일이 너무 큽니다."));
                }
                scan.end = pieces.nextOffset();
            }
        } catch (const DbError &e) {
            // Text that is not UTF-8 further on is read as CP949 first.
            if (check && e.kind() != DbError::Kind::Stopped)
                while (pieces.next(piece, check))
                    if (!valid)
                        return false;
            throw;
        }
        scan.room = reader.take();
        return true;
    };
    scan.utf8 = measure(true);
    if (!scan.utf8)
        measure(false);
    if (scan.fields.isEmpty())
        throw DbError(DbError::Kind::BadFormat, QStringLiteral("텍스트 파일에 필드 이름 줄이 없습니다."));
    return scan;
}

// The comma text at path as UTF-8 or CP949 bytes: the file itself, or for
// UTF-16 text its UTF-8 form written into copy. Returns that file and the
// separator of its values.
std::pair<QString, char> commaSource(const QString &path, qint64 size, QTemporaryFile &copy)
{
    QByteArray head;
    {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            throw DbError(DbError::Kind::MissingTable, QStringLiteral("파일을 열 수 없습니다: %1").arg(plat::pathInMessage(path)));
        head = f.read(kUtf16Look);
    }
    const auto utf16 = utf16Form(head, size <= head.size());
    if (!utf16)
        return {path, ','};
    copy.setFileTemplate(plat::instanceTempFolder() + QStringLiteral("/text-XXXXXX.txt"));
    if (!copy.open())
        throw DbError(DbError::Kind::Io, QStringLiteral("임시 파일을 만들 수 없습니다."));
    const char separator = utf16AsUtf8(path, *utf16, copy);
    if (!copy.flush())
        throw DbError(DbError::Kind::Io, QStringLiteral("임시 파일에 쓸 수 없습니다: %1").arg(plat::pathInMessage(copy.fileName())));
    return {copy.fileName(), separator};
}

// importCommaText of the text in source (UTF-8 or CP949) into target, the
// records bounded by a file of sourceSize bytes.
QString importCommaFile(const QString &path, const QString &target, char separator, qint64 sourceSize,
                        QString *notice)
{
    // Two passes over the file, a piece at a time: the first finds the
    // fields' widths (and whether the text is UTF-8), the second writes the
    // records into the table. Values are read as bytes and stored as they
    // are where encodeAnsi of their text gives the same bytes.
    CommaPieces pieces(path, separator);
    CommaScan scan = scanCommaText(pieces, separator, sourceSize, false, {});
    QVector<FieldDef> &fields = scan.fields;
    QStringList names;
    for (const FieldDef &f : fields)
        names << f.name;
    QString shortened;
    names = paradoxFieldNames(names, &shortened);
    for (int i = 0; i < fields.size(); ++i)
        fields[i].name = names[i];
    const bool utf8 = scan.utf8;
    const std::vector<std::pair<qsizetype, bool>> &sameAt = scan.sameAt;

    pieces.rewind(utf8);
    std::optional<CommaBytes> pieceReader;
    size_t pieceIndex = 0;
    bool same = false;
    bool header = true;
    std::vector<CommaBytesValue> values;
    std::vector<QByteArray> storedFor(size_t(fields.size()));
    auto nextRecord = [&](qint64, QByteArrayView *out) {
        for (;;) {
            if (pieceReader && !pieceReader->atEnd()) {
                bool lastQuoted = false;
                pieceReader->next(values, lastQuoted);
                if (header) {
                    header = false;
                    continue;
                }
                for (size_t i = 0; i < storedFor.size() && i < values.size(); ++i)
                    if (!values[i].bytes.isEmpty())
                        out[i] = storedForm(values[i], utf8, storedFor[i], same);
                return;
            }
            QByteArray piece = pieceReader ? pieceReader->take() : std::move(scan.room);
            if (!pieces.next(piece))
                throw DbError(DbError::Kind::BadFormat, QStringLiteral("텍스트 파일이 읽는 동안 바뀌었습니다: %1").arg(plat::pathInMessage(path)));
            pieceReader.emplace(std::move(piece), 1, separator); // lines were counted before
            const size_t at = pieceIndex++;
            same = at < sameAt.size() && sameAt[at].first == pieceReader->size() ? sameAt[at].second
                                                                                 : !utf8 && pieceReader->sameInCp949();
        }
    };
    writeParadoxText(target, fields, scan.records, nextRecord);
    if (notice) {
        QStringList told;
        for (const QString &text : {shortened, scan.lines.text()})
            if (!text.isEmpty())
                told << text;
        *notice = told.join(QStringLiteral("\n\n"));
    }
    return target;
}

} // namespace

QStringList fitFieldNames(const QStringList &names, qsizetype limit, const std::function<qsizetype(const QString &)> &measure,
                          QString *notice)
{
    const auto key = [](const QString &name) { return name.trimmed().toUpper(); };
    // The longest start of the name of whole characters within the limit.
    const auto within = [&measure](const QString &name, qsizetype room) {
        QString kept;
        for (const char32_t c : name.toUcs4()) {
            const QString longer = kept + QString::fromUcs4(&c, 1);
            if (measure(longer) > room)
                break;
            kept = longer;
        }
        return kept;
    };
    QStringList out(names.size());
    QSet<QString> taken;
    // Names that fit are kept.
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (measure(names[i]) <= limit && !taken.contains(key(names[i]))) {
            out[i] = names[i];
            taken.insert(key(names[i]));
        }
    }
    QStringList told;
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (!out[i].isNull())
            continue;
        QString stem = names[i];
        QString digits;
        while (!stem.isEmpty() && stem.back() >= QLatin1Char('0') && stem.back() <= QLatin1Char('9') && digits.size() < limit - 3) {
            digits.prepend(stem.back());
            stem.chop(1);
        }
        QString name = within(stem, limit - measure(digits)) + digits;
        for (int n = 2; taken.contains(key(name)) || key(name).isEmpty(); ++n) {
            const QString tail = QStringLiteral("_%1").arg(n);
            name = within(stem + digits, limit - tail.size()) + tail;
        }
        out[i] = name;
        taken.insert(key(name));
        told << QStringLiteral("'%1' → '%2'").arg(names[i], name);
    }
    if (notice)
        *notice = told.isEmpty() ? QString()
                                 : QStringLiteral("필드 이름은 %1바이트까지 저장되므로 다음 이름을 줄였습니다.\n").arg(limit)
                                       + told.join(QLatin1Char('\n'));
    return out;
}

QStringList paradoxFieldNames(const QStringList &names, QString *notice)
{
    // A field name ends at a zero (storedText).
    QStringList stored;
    for (const QString &name : names)
        stored << storedText(name);
    return fitFieldNames(stored, 25, [](const QString &name) { return plat::encodeAnsiSize(name); }, notice);
}

QString importCommaText(const QString &path, QString *notice)
{
    const qint64 size = QFileInfo(path).size();
    QTemporaryFile copy;
    const auto [source, separator] = commaSource(path, size, copy);
    return importCommaFile(source, workingTableOf(path), separator, size, notice);
}

namespace {

// What tells a file again: which file the path names, its size and when it
// was last written.
struct FileStamp {
    dev_t device = 0;
    ino_t inode = 0;
    qint64 size = -1;
    qint64 written = 0; // nanoseconds

    static FileStamp of(const QByteArray &path)
    {
        struct stat st {};
        return ::stat(path.constData(), &st) == 0 ? of(st) : FileStamp();
    }
    static FileStamp of(int handle)
    {
        struct stat st {};
        return ::fstat(handle, &st) == 0 ? of(st) : FileStamp();
    }
    static FileStamp of(const struct stat &st)
    {
        FileStamp s;
        s.device = st.st_dev;
        s.inode = st.st_ino;
        s.size = st.st_size;
        s.written = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
        return s;
    }
    bool operator==(const FileStamp &) const = default;
};

} // namespace

QString textChangedMessage(const QString &path)
{
    return QStringLiteral("다른 프로그램이 텍스트 파일을 바꾸었습니다. 바뀐 파일을 다시 읽습니다: %1").arg(plat::pathInMessage(path));
}

struct TextRows::Impl {
    ListData list;
    QByteArray path; // the list's file, to know it again
    FileStamp stamp;  // as read
    QTemporaryFile copy; // UTF-16 text as UTF-8
    QFile file;
    char separator = ',';
    bool utf8 = true;
    qint64 count = 0;
    std::vector<qint64> starts; // where every kRecordsApart-th record starts
    std::vector<quint32> within; // where each record starts from its run's start
    std::vector<quint64> marks;  // the first bytes of each run (markOf)
    qint64 end = 0;
    std::vector<qsizetype> longest;
    quint64 only = ~quint64(0); // the fields the window's rows hold (isMarked)
    RowWindow window;
    AheadRows ahead; // whole records
    // The runs of records read last (kRecordsApart records each from
    // starts[first], up to the run `last`, not included), and the record
    // their reader reads next; or one record read alone (first = last =
    // -1). Runs read in order grow to kRunsInOrder.
    qint64 first = -1, last = -1;
    qint64 next = 0;
    qint64 runsInOrder = 1;
    CommaBytes reader;
    std::vector<CommaBytesValue> values;

    [[noreturn]] void changed() const { throw DbError(DbError::Kind::Changed, textChangedMessage(list.file)); }
    qint64 startOf(qint64 index) const { return starts[size_t(index / kRecordsApart)] + within[size_t(index)]; }
    qint64 endOf(qint64 index) const { return index + 1 < count ? startOf(index + 1) : end; }
    // The bytes from at, the start of run firstRun, into bytes, the file
    // checked to be the one read: the same file, size and time of writing,
    // and the same first bytes of every run that starts in the bytes read.
    // The open file is checked before each read (a copy of UTF-16 text is
    // our own), the file the path names before every kNamedEvery-th: one
    // put in its place leaves the open file as it was.
    static constexpr int kNamedEvery = 256;
    int reads = 0;
    void readAt(qint64 firstRun, qint64 at, QByteArray &bytes, qint64 size)
    {
        if (!copy.isOpen() && FileStamp::of(file.handle()) != stamp)
            changed();
        if (reads++ % kNamedEvery == 0 && FileStamp::of(path) != stamp)
            changed();
        bytes.resize(qsizetype(size));
        if (::pread(file.handle(), bytes.data(), size_t(size), off_t(at)) != ssize_t(size))
            changed();
        for (auto k = size_t(firstRun); k < starts.size() && starts[k] < at + size; ++k) {
            const quint64 mark = marks[k];
            const qint64 from = starts[k] - at;
            const auto n = qint64(mark >> 56);
            if (from + n > size)
                break;
            if (markOf(bytes.constData() + from, n) != mark)
                changed();
        }
    }
    void readRuns(qint64 from, qint64 runs)
    {
        const qint64 to = std::min<qint64>(from + runs, qint64(starts.size()));
        const qint64 at = starts[size_t(from)], stop = to < qint64(starts.size()) ? starts[size_t(to)] : end;
        QByteArray bytes = reader.take();
        readAt(from, at, bytes, stop - at);
        reader.reset(std::move(bytes), 1);
        first = from;
        last = to;
        next = from * kRecordsApart;
    }
    // Record index by itself: read from the start of its run, whose first
    // bytes are checked, and split alone.
    void readAlone(qint64 index)
    {
        const qint64 run = index / kRecordsApart;
        const qint64 at = starts[size_t(run)];
        QByteArray bytes = reader.take();
        readAt(run, at, bytes, endOf(index) - at);
        bytes.remove(0, qsizetype(within[size_t(index)]));
        reader.reset(std::move(bytes), 1);
        first = last = -1;
        next = index;
    }
    // The values of the record just read into row, those of the fields
    // marked in only (isMarked), the others left empty.
    void decodeInto(Row &row, quint64 only) const
    {
        const qsizetype width = list.fields.size();
        row.resize(width);
        for (qsizetype i = 0; i < width; ++i) {
            row[i] = QVariant();
            if (!isMarked(only, int(i)))
                continue;
            if (size_t(i) < values.size() && !values[size_t(i)].bytes.isEmpty())
                if (QString text = decodeValue(values[size_t(i)], utf8); !text.isEmpty())
                    row[i] = std::move(text);
        }
    }
    // Records (ascending) read in spans of the file, each span from the
    // start of a run (whose first bytes are checked) on; a span takes in
    // the bytes between records while they are few.
    static constexpr qint64 kSpanGap = 16 * 1024, kSpanMost = 1 << 20;
    void readEach(const std::vector<qint64> &sorted, QVector<Row> &rows)
    {
        rows.resize(qsizetype(sorted.size()));
        QByteArray span, record;
        bool lastQuoted = false;
        for (size_t k = 0; k < sorted.size();) {
            const qint64 run = sorted[k] / kRecordsApart, at = starts[size_t(run)];
            size_t to = k + 1;
            while (to < sorted.size() && startOf(sorted[to]) - endOf(sorted[to - 1]) <= kSpanGap
                   && endOf(sorted[to]) - at <= kSpanMost)
                ++to;
            readAt(run, at, span, endOf(sorted[to - 1]) - at);
            for (; k < to; ++k) {
                const qint64 from = startOf(sorted[k]) - at, size = endOf(sorted[k]) - startOf(sorted[k]);
                record = reader.take();
                record.resize(qsizetype(size));
                std::memcpy(record.data(), span.constData() + from, size_t(size));
                reader.reset(std::move(record), 1);
                if (reader.atEnd())
                    changed();
                reader.next(values, lastQuoted);
                decodeInto(rows[qsizetype(k)], ~quint64(0));
            }
        }
        // The reader holds no run now.
        first = last = -1;
    }
    // Puts the reader before record index: on from where it is when the
    // record is a little ahead in the runs read; runs from its own when it
    // follows the record read last (more of them while the records are
    // asked for in order); else the record alone.
    void reach(qint64 index)
    {
        const qint64 run = index / kRecordsApart;
        if (run >= first && run < last && index >= next && index - next < kRecordsApart)
            return;
        constexpr qint64 kRunsInOrder = 128;
        if (index == next) {
            readRuns(run, runsInOrder);
            runsInOrder = std::min(2 * runsInOrder, kRunsInOrder);
            return;
        }
        runsInOrder = 1;
        readAlone(index);
    }
};

TextRows::TextRows(const QString &path, const Progress &progress) : d(std::make_unique<Impl>())
{
    d->list.kind = ListKind::Text;
    d->list.file = path;
    d->path = QFile::encodeName(path);
    d->stamp = FileStamp::of(d->path);
    const qint64 size = std::max<qint64>(d->stamp.size, 0);
    const auto [source, separator] = commaSource(path, size, d->copy);
    d->separator = separator;
    d->reader = CommaBytes(QByteArray(), 1, separator);
    d->file.setFileName(source);
    // Records are read as they are asked for: no buffer of the file's own.
    if (!d->file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        throw DbError(DbError::Kind::MissingTable, QStringLiteral("파일을 열 수 없습니다: %1").arg(plat::pathInMessage(path)));
    CommaPieces pieces(source, separator);
    CommaScan scan = scanCommaText(pieces, separator, size, true, progress);
    // A file written while it was read is read again.
    if (FileStamp::of(d->path) != d->stamp)
        d->changed();
    d->list.fields = std::move(scan.fields);
    d->utf8 = scan.utf8;
    d->count = scan.records;
    d->starts = std::move(scan.starts);
    d->within = std::move(scan.within);
    d->marks = std::move(scan.marks);
    d->end = scan.end;
    d->longest = std::move(scan.longest);
}

TextRows::~TextRows() = default;

const ListData &TextRows::list() const { return d->list; }

qint64 TextRows::count() const { return d->count; }

std::vector<qsizetype> TextRows::longestValues() const { return d->longest; }

const Row &TextRows::row(qint64 index)
{
    return rowFields(index, ~quint64(0));
}

const Row &TextRows::rowFields(qint64 index, quint64 fields)
{
    if (fields != d->only) {
        d->only = fields;
        d->window = RowWindow(); // rows read with other fields
    }
    if (const Row *held = d->window.find(index))
        return *held;
    if (const Row *ahead = d->ahead.find(index))
        return *ahead;
    if (index < 0 || index >= d->count)
        throw DbError(DbError::Kind::NotEditing, QStringLiteral("없는 레코드입니다."));
    d->reach(index);
    bool lastQuoted = false;
    for (; d->next <= index; ++d->next) {
        if (d->reader.atEnd())
            d->changed();
        d->reader.next(d->values, lastQuoted);
    }
    d->decodeInto(d->window.take(index), d->only);
    return d->window.keep(index);
}

void TextRows::readAhead(const std::vector<qint64> &indexes)
{
    d->ahead.read(indexes, d->count, [this](const std::vector<qint64> &sorted, QVector<Row> &rows) { d->readEach(sorted, rows); });
}

namespace {

// The bytes of the files, as a SHA-1 in hex; empty when the first is missing.
QByteArray filesHash(const QStringList &paths)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (const QString &path : paths) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) {
            if (path == paths.first())
                return {};
            continue;
        }
        hash.addData(&f);
        hash.addData(QByteArrayView("\0", 1)); // where one file ends
    }
    return hash.result().toHex();
}

// The record of the working tables: one key per table (a hash of its path),
// the hashes of the text and of the table (with its memo file) when made.
plat::IniFile workingTableRecords() { return plat::IniFile(plat::userFolder() + QStringLiteral("/WorkingTables.ini")); }
const QString kWorkingTables = QStringLiteral("WorkingTables");

QString workingTableKey(const QString &textPath)
{
    const QString table = QFileInfo(workingTableOf(textPath)).absoluteFilePath();
    return QString::fromLatin1(QCryptographicHash::hash(table.toUtf8(), QCryptographicHash::Sha1).toHex());
}

QByteArray tableHash(const QString &textPath)
{
    const QString table = workingTableOf(textPath);
    return filesHash({table, memoFileOf(table)});
}

} // namespace

QString workingTableOf(const QString &textPath) { return textPath + QStringLiteral(".db"); }

WorkingTableState workingTableState(const QString &textPath)
{
    WorkingTableState state;
    const QByteArray table = tableHash(textPath);
    state.exists = !table.isEmpty();
    if (!state.exists)
        return state;
    const QStringList record = workingTableRecords().readString(kWorkingTables, workingTableKey(textPath), {}).split(QLatin1Char(' '));
    if (record.size() != 2) {
        state.tableChanged = true;
        return state;
    }
    state.tableChanged = record[1].toLatin1() != table;
    state.textChanged = record[0].toLatin1() != filesHash({textPath});
    return state;
}

void recordWorkingTable(const QString &textPath)
{
    const QByteArray text = filesHash({textPath}), table = tableHash(textPath);
    if (!text.isEmpty() && !table.isEmpty())
        workingTableRecords().writeString(kWorkingTables, workingTableKey(textPath), QString::fromLatin1(text + ' ' + table));
}

QString textListOf(const QString &path)
{
    if (listKindOf(path) == ListKind::Text)
        return path;
    if (path.endsWith(QStringLiteral(".db"), Qt::CaseInsensitive)) {
        const QString text = path.chopped(3);
        if (listKindOf(text) == ListKind::Text && QFileInfo::exists(text))
            return text;
    }
    return {};
}

} // namespace plat::db
