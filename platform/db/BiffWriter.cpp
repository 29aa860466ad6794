#include "platform/db/BiffWriter.h"

#include "platform/db/CompoundFile.h"
#include "platform/db/DataSet.h"

#include <QHash>
#include <QSaveFile>
#include <QSet>

#include <cstring>

namespace plat::db::biff {

namespace {

constexpr int kMaxRecord = 8224;
// A text continued over more than one record edge is misread by common
// readers (freexl among them): 4000 characters always fit one edge.
constexpr int kMaxText = 4000;

[[noreturn]] void refuse(const QString &why)
{
    throw DbError(DbError::Kind::BadFormat, QStringLiteral("엑셀 파일로 쓸 수 없습니다: %1").arg(why));
}

void u8(QByteArray &b, unsigned v) { b.append(char(v & 0xFF)); }
void u16(QByteArray &b, unsigned v) { u8(b, v); u8(b, v >> 8); }
void u32(QByteArray &b, quint32 v) { u16(b, v & 0xFFFF); u16(b, v >> 16); }

void record(QByteArray &s, unsigned type, const QByteArray &body)
{
    u16(s, type);
    u16(s, unsigned(body.size()));
    s.append(body);
}

QByteArray bof(unsigned kind)
{
    QByteArray b;
    u16(b, 0x0600);
    u16(b, kind);
    u16(b, 0x0DBB);
    u16(b, 0x07CC);
    u32(b, 0x00000041);
    u32(b, 0x00000006);
    return b;
}

// A short string (8-bit length), always stored as UTF-16.
QByteArray shortString(const QString &s)
{
    QByteArray b;
    u8(b, unsigned(s.size()));
    u8(b, 1);
    for (const QChar c : s)
        u16(b, c.unicode());
    return b;
}

bool isNumber(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

// The shared strings: one SST record with CONTINUE records as needed, and the
// EXTSST index into it. `at` is where the SST record starts in the stream.
void sharedStrings(QByteArray &s, const QStringList &strings, quint32 total)
{
    const qsizetype at = s.size();
    const int perBucket = std::max(8, int((strings.size() + 127) / 128));
    QByteArray ext;
    u16(ext, unsigned(perBucket));

    QVector<QByteArray> records(1);
    u32(records[0], total);
    u32(records[0], quint32(strings.size()));
    qsizetype before = 0; // bytes of the records already closed (with headers)
    auto room = [&] { return kMaxRecord - int(records.last().size()); };
    auto next = [&] {
        before += 4 + records.last().size();
        records.append(QByteArray());
    };
    for (int i = 0; i < strings.size(); ++i) {
        const QString &t = strings[i];
        if (room() < 3 + (t.isEmpty() ? 0 : 2))
            next();
        if (i % perBucket == 0) {
            const qsizetype inRecord = 4 + records.last().size();
            u32(ext, quint32(at + before + inRecord));
            u16(ext, unsigned(inRecord));
            u16(ext, 0);
        }
        u16(records.last(), unsigned(t.size()));
        u8(records.last(), 1);
        int k = 0;
        while (k < t.size()) {
            if (room() < 2) {
                next();
                u8(records.last(), 1); // the characters go on, still UTF-16
            }
            const int n = std::min<int>(int(t.size()) - k, room() / 2);
            for (int j = 0; j < n; ++j)
                u16(records.last(), t[k + j].unicode());
            k += n;
        }
    }
    for (int r = 0; r < records.size(); ++r)
        record(s, r == 0 ? 0x00FC : 0x003C, records[r]);
    record(s, 0x00FF, ext);
}

// Readers hand texts on as C strings in UTF-8: a NUL would cut a text and a
// lone surrogate has no UTF-8 form (freexl then opens no workbook at all).
bool readsBackWhole(const QString &t)
{
    if (t.contains(QChar(0)))
        return false;
    for (qsizetype i = 0; i < t.size(); ++i) {
        if (t[i].isHighSurrogate() && i + 1 < t.size() && t[i + 1].isLowSurrogate())
            ++i;
        else if (t[i].isSurrogate())
            return false;
    }
    return true;
}

void checkSheetName(const QString &name, QSet<QString> &seen)
{
    if (name.isEmpty() || name.size() > 31)
        refuse(QStringLiteral("시트 이름은 1자에서 31자까지입니다 ('%1').").arg(name));
    for (const QChar c : name)
        if (QStringLiteral(":\\/?*[]").contains(c) || c.unicode() < 32 || !readsBackWhole(name))
            refuse(QStringLiteral("시트 이름에 쓸 수 없는 글자가 있습니다 ('%1').").arg(name));
    if (name.startsWith(QLatin1Char('\'')) || name.endsWith(QLatin1Char('\'')))
        refuse(QStringLiteral("시트 이름은 작은따옴표로 시작하거나 끝날 수 없습니다 ('%1').").arg(name));
    const QString key = name.toUpper();
    if (seen.contains(key))
        refuse(QStringLiteral("같은 이름의 시트가 둘 있습니다 ('%1').").arg(name));
    seen.insert(key);
}

} // namespace

QByteArray workbookBytes(const QVector<Sheet> &sheets)
{
    if (sheets.isEmpty())
        refuse(QStringLiteral("시트가 없습니다."));
    QSet<QString> names;
    for (const Sheet &sh : sheets) {
        checkSheetName(sh.name, names);
        if (sh.rows.size() > 65536)
            refuse(QStringLiteral("'%1' 시트의 행이 65536개를 넘습니다.").arg(sh.name));
        for (const auto &row : sh.rows)
            if (row.size() > 256)
                refuse(QStringLiteral("'%1' 시트의 열이 256개를 넘습니다.").arg(sh.name));
    }

    // Shared strings in order of first use.
    QStringList strings;
    QHash<QString, quint32> index;
    quint32 total = 0;
    for (const Sheet &sh : sheets)
        for (const auto &row : sh.rows)
            for (const QVariant &v : row) {
                if (!v.isValid() || isNumber(v))
                    continue;
                const QString t = v.toString();
                if (t.isEmpty())
                    continue;
                if (!readsBackWhole(t))
                    refuse(QStringLiteral("'%1' 시트의 글에 엑셀 파일로 쓸 수 없는 글자(NUL 또는 짝이 없는 서로게이트)가 있습니다: %2")
                               .arg(sh.name, QString(t).replace(QChar(0), QChar(0xFFFD))));
                if (t.size() > kMaxText)
                    refuse(QStringLiteral("'%1' 시트에 %2자가 넘는 글이 있습니다 (엑셀 97-2003 파일에는 셀 하나에 %2자까지 씁니다. "
                                          "긴 글은 .xlsx로 저장하십시오).")
                               .arg(sh.name)
                               .arg(kMaxText));
                ++total;
                if (!index.contains(t)) {
                    index.insert(t, quint32(strings.size()));
                    strings << t;
                }
            }

    QByteArray s;
    record(s, 0x0809, bof(0x0005));
    record(s, 0x00E1, QByteArray("\xB0\x04", 2)); // INTERFACEHDR: UTF-16
    record(s, 0x00C1, QByteArray(2, '\0'));       // MMS
    record(s, 0x00E2, {});                        // INTERFACEEND
    record(s, 0x0042, QByteArray("\xB0\x04", 2)); // CODEPAGE 1200
    {
        QByteArray w; // WINDOW1
        u16(w, 0); u16(w, 0); u16(w, 0x4000); u16(w, 0x2000);
        u16(w, 0x0038); u16(w, 0); u16(w, 0); u16(w, 1); u16(w, 0x0258);
        record(s, 0x003D, w);
    }
    record(s, 0x0040, QByteArray(2, '\0'));       // BACKUP
    record(s, 0x008D, QByteArray(2, '\0'));       // HIDEOBJ
    record(s, 0x0022, QByteArray(2, '\0'));       // DATE1904
    record(s, 0x000E, QByteArray("\x01\x00", 2)); // PRECISION
    record(s, 0x00DA, QByteArray(2, '\0'));       // BOOKBOOL
    for (int i = 0; i < 4; ++i) {
        QByteArray f; // FONT: Arial 10 pt
        u16(f, 200); u16(f, 0); u16(f, 0x7FFF); u16(f, 400); u16(f, 0);
        u8(f, 0); u8(f, 0); u8(f, 0); u8(f, 0);
        f.append(shortString(QStringLiteral("Arial")));
        record(s, 0x0031, f);
    }
    for (int i = 0; i < 16; ++i) {
        QByteArray x(20, '\0'); // XF: fifteen style formats and one cell format, all General
        const unsigned flags = i < 15 ? 0xFFF5 : 0x0001;
        x[4] = char(flags & 0xFF);
        x[5] = char(flags >> 8);
        x[6] = char(0x20);
        x[18] = char(0xC0);
        x[19] = char(0x20);
        record(s, 0x00E0, x);
    }
    record(s, 0x0293, QByteArray("\x00\x80\x00\xFF", 4)); // STYLE: Normal
    QVector<qsizetype> sheetPos;
    for (const Sheet &sh : sheets) {
        QByteArray b;
        u32(b, 0); // set below
        u8(b, 0);  // visible
        u8(b, 0);  // worksheet
        b.append(shortString(sh.name));
        sheetPos.append(s.size() + 4);
        record(s, 0x0085, b);
    }
    sharedStrings(s, strings, total);
    record(s, 0x000A, {});

    for (int k = 0; k < sheets.size(); ++k) {
        const quint32 pos = quint32(s.size());
        for (int i = 0; i < 4; ++i)
            s[sheetPos[k] + i] = char((pos >> (8 * i)) & 0xFF);
        const Sheet &sh = sheets[k];
        record(s, 0x0809, bof(0x0010));
        int cols = 0;
        for (const auto &r : sh.rows)
            cols = std::max(cols, int(r.size()));
        QByteArray dim;
        u32(dim, 0);
        u32(dim, quint32(sh.rows.size()));
        u16(dim, 0);
        u16(dim, unsigned(cols));
        u16(dim, 0);
        record(s, 0x0200, dim);
        for (int r = 0; r < sh.rows.size(); ++r) {
            for (int c = 0; c < sh.rows[r].size(); ++c) {
                const QVariant &v = sh.rows[r][c];
                if (!v.isValid())
                    continue;
                QByteArray b;
                u16(b, unsigned(r));
                u16(b, unsigned(c));
                u16(b, 15);
                if (isNumber(v)) {
                    const double d = v.toDouble();
                    char bytes[8];
                    std::memcpy(bytes, &d, 8);
                    b.append(bytes, 8);
                    record(s, 0x0203, b); // NUMBER
                } else {
                    const QString t = v.toString();
                    if (t.isEmpty())
                        continue;
                    u32(b, index.value(t));
                    record(s, 0x00FD, b); // LABELSST
                }
            }
        }
        QByteArray w2; // WINDOW2
        u16(w2, k == 0 ? 0x06B6 : 0x00B6);
        u16(w2, 0); u16(w2, 0); u16(w2, 64); u16(w2, 0); u16(w2, 0); u16(w2, 0); u32(w2, 0);
        record(s, 0x023E, w2);
        record(s, 0x000A, {});
    }
    return cfb::writeSingleStream(QStringLiteral("Workbook"), s);
}

void writeWorkbook(const QString &path, const QVector<Sheet> &sheets)
{
    const QByteArray bytes = workbookBytes(sheets);
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        throw DbError(DbError::Kind::Io, QStringLiteral("파일을 저장할 수 없습니다: %1 (%2)").arg(path, f.errorString()));
}

} // namespace plat::db::biff
