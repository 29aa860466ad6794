// New .xlsx workbooks: each sheet's XML made here a piece at a time and
// deflated straight into the zip (never held whole), to a temporary file
// beside the target renamed when whole.
#include "platform/db/BiffWriter.h"
#include "platform/db/DataSet.h"
#include "platform/db/SheetValues.h"
#include "platform/PathInMessage.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <zlib.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

namespace plat::db::biff {

using namespace detail;

namespace {

[[noreturn]] void cannotSave(const QString &path)
{
    throw DbError(DbError::Kind::Io, QStringLiteral("파일을 저장할 수 없습니다: %1").arg(plat::pathInMessage(path)));
}

// Little-endian fields of the zip records.
void le(std::string &b, quint64 v, int bytes)
{
    for (int k = 0; k < bytes; ++k)
        b += char(v >> (8 * k));
}

// A zip archive written front to back: each part deflated as it comes, its
// CRC and sizes after it (a data descriptor) and in the central directory;
// ZIP64 fields only where a size or an offset needs them.
class ZipWriter {
public:
    // A size or offset from kNo32 on is in a ZIP64 field, kIn64 in its 32-bit
    // field.
    static constexpr quint64 kNo32 = 0xFFFFFFFFu, kIn64 = 0xFFFFFFFFu;

    ZipWriter(QFileDevice &file, const QString &path, int level) : m_file(file), m_path(path), m_out(1 << 18)
    {
        if (deflateInit2(&m_z, level, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
            cannotSave(path);
        const QDateTime now = QDateTime::currentDateTime();
        const QDate d = now.date();
        const QTime t = now.time();
        m_date = quint16(((std::max(d.year(), 1980) - 1980) << 9) | (d.month() << 5) | d.day());
        m_time = quint16((t.hour() << 11) | (t.minute() << 5) | (t.second() / 2));
    }
    ~ZipWriter() { deflateEnd(&m_z); }
    ZipWriter(const ZipWriter &) = delete;
    ZipWriter &operator=(const ZipWriter &) = delete;

    void begin(const char *name)
    {
        m_entry = {name, 0, 0, 0, m_pos};
        std::string h;
        le(h, 0x04034b50, 4);
        le(h, 20, 2);
        le(h, 0x0008, 2); // sizes and CRC in the data descriptor
        le(h, 8, 2);      // deflated
        le(h, m_time, 2);
        le(h, m_date, 2);
        le(h, 0, 12);
        le(h, m_entry.name.size(), 2);
        le(h, 0, 2);
        h += m_entry.name;
        put(h.data(), h.size());
        if (deflateReset(&m_z) != Z_OK)
            cannotSave(m_path);
    }
    void write(const char *data, size_t n)
    {
        m_entry.crc = crc32_z(m_entry.crc, reinterpret_cast<const Bytef *>(data), n);
        m_entry.size += n;
        m_z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data));
        m_z.avail_in = uInt(n);
        pump(Z_NO_FLUSH);
    }
    void write(const std::string &s) { write(s.data(), s.size()); }
    void end()
    {
        m_z.next_in = nullptr;
        m_z.avail_in = 0;
        pump(Z_FINISH);
        std::string d;
        le(d, 0x08074b50, 4);
        le(d, m_entry.crc, 4);
        const int width = zip64(m_entry) ? 8 : 4;
        le(d, m_entry.packed, width);
        le(d, m_entry.size, width);
        put(d.data(), d.size());
        m_entries.push_back(m_entry);
    }
    // The central directory; then the file holds the whole archive.
    void finish()
    {
        const quint64 start = m_pos;
        std::string cd;
        for (const Entry &e : m_entries) {
            std::string extra;
            const bool big = zip64(e), far = e.offset >= kNo32;
            if (big) {
                le(extra, e.size, 8);
                le(extra, e.packed, 8);
            }
            if (far)
                le(extra, e.offset, 8);
            const int version = big || far ? 45 : 20;
            le(cd, 0x02014b50, 4);
            le(cd, version, 2);
            le(cd, version, 2);
            le(cd, 0x0008, 2);
            le(cd, 8, 2);
            le(cd, m_time, 2);
            le(cd, m_date, 2);
            le(cd, e.crc, 4);
            le(cd, big ? kIn64 : e.packed, 4);
            le(cd, big ? kIn64 : e.size, 4);
            le(cd, e.name.size(), 2);
            le(cd, extra.empty() ? 0 : extra.size() + 4, 2);
            le(cd, 0, 10); // comment, disk, attributes
            le(cd, far ? kIn64 : e.offset, 4);
            cd += e.name;
            if (!extra.empty()) {
                le(cd, 0x0001, 2);
                le(cd, extra.size(), 2);
                cd += extra;
            }
        }
        put(cd.data(), cd.size());
        const quint64 size = cd.size(), count = m_entries.size();
        std::string tail;
        if (start >= kNo32 || size >= kNo32 || count >= 0xFFFF
            || std::any_of(m_entries.begin(), m_entries.end(), [](const Entry &e) { return zip64(e); })) {
            const quint64 at = m_pos;
            le(tail, 0x06064b50, 4);
            le(tail, 44, 8);
            le(tail, 45, 2);
            le(tail, 45, 2);
            le(tail, 0, 8); // disks
            le(tail, count, 8);
            le(tail, count, 8);
            le(tail, size, 8);
            le(tail, start, 8);
            le(tail, 0x07064b50, 4);
            le(tail, 0, 4);
            le(tail, at, 8);
            le(tail, 1, 4);
        }
        le(tail, 0x06054b50, 4);
        le(tail, 0, 4);
        le(tail, std::min<quint64>(count, 0xFFFF), 2);
        le(tail, std::min<quint64>(count, 0xFFFF), 2);
        le(tail, size >= kNo32 ? kIn64 : size, 4);
        le(tail, start >= kNo32 ? kIn64 : start, 4);
        le(tail, 0, 2);
        put(tail.data(), tail.size());
        flush();
    }

private:
    struct Entry {
        std::string name;
        quint32 crc = 0;
        quint64 size = 0, packed = 0, offset = 0;
    };
    static bool zip64(const Entry &e) { return e.size >= kNo32 || e.packed >= kNo32; }

    // Deflates what is in m_z into the output buffer.
    void pump(int mode)
    {
        for (;;) {
            if (m_used == m_out.size())
                flush();
            const size_t room = m_out.size() - m_used;
            m_z.next_out = reinterpret_cast<Bytef *>(m_out.data() + m_used);
            m_z.avail_out = uInt(room);
            const int rc = deflate(&m_z, mode);
            const size_t made = room - m_z.avail_out;
            m_used += made;
            m_pos += made;
            m_entry.packed += made;
            if (rc == Z_STREAM_END)
                return;
            if (rc != Z_OK && rc != Z_BUF_ERROR)
                cannotSave(m_path);
            if (mode == Z_NO_FLUSH && m_z.avail_in == 0 && m_z.avail_out > 0)
                return;
        }
    }
    void put(const char *data, size_t n)
    {
        if (m_used + n > m_out.size())
            flush();
        if (n > m_out.size()) {
            if (m_file.write(data, qint64(n)) != qint64(n))
                cannotSave(m_path);
        } else {
            std::memcpy(m_out.data() + m_used, data, n);
            m_used += n;
        }
        m_pos += n;
    }
    void flush()
    {
        if (m_used && m_file.write(m_out.data(), qint64(m_used)) != qint64(m_used))
            cannotSave(m_path);
        m_used = 0;
    }

    QFileDevice &m_file;
    QString m_path;
    z_stream m_z{};
    std::vector<char> m_out;
    size_t m_used = 0;
    quint64 m_pos = 0;
    quint16 m_date = 0, m_time = 0;
    Entry m_entry;
    std::vector<Entry> m_entries;
};

// A part's text made a piece at a time, handed to the zip in large pieces.
class PartText {
public:
    explicit PartText(ZipWriter &zip) : m_zip(zip), m_buf(kSize) {}

    // Room for n more bytes: write them at the pointer, then done(end).
    char *room(size_t n)
    {
        if (m_used + n > m_buf.size()) {
            flush();
            if (n > m_buf.size())
                m_buf.resize(n);
        }
        return m_buf.data() + m_used;
    }
    void done(char *end) { m_used = size_t(end - m_buf.data()); }
    void add(const char *s, size_t n)
    {
        char *p = room(n);
        std::memcpy(p, s, n);
        done(p + n);
    }
    template <size_t N>
    void add(const char (&s)[N])
    {
        add(s, N - 1);
    }
    void add(const std::string &s) { add(s.data(), s.size()); }
    void flush()
    {
        m_zip.write(m_buf.data(), m_used);
        m_used = 0;
    }

private:
    static constexpr size_t kSize = 1 << 18;
    ZipWriter &m_zip;
    std::vector<char> m_buf;
    size_t m_used = 0;
};

// Whether a text needs sheetvalue::xlsxEscaped before it is written: a
// character XML cannot hold, a carriage return, a lone surrogate or what
// reads as an escape "_xHHHH_".
bool needsEscapes(QStringView t)
{
    const char16_t *s = t.utf16();
    const qsizetype n = t.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = s[i];
        if ((u < 0x20 && u != '\t' && u != '\n') || (u >= 0xD800 && u <= 0xDFFF) || u >= 0xFFFE
            || (u == '_' && i + 1 < n && s[i + 1] == 'x'))
            return true;
    }
    return false;
}

// UTF-8 of a text at p with &, <, > (and " in an attribute) as entities;
// surrogates come in pairs. At most 6 bytes a character.
char *xmlText(char *p, QStringView t, bool attribute)
{
    const char16_t *s = t.utf16();
    const qsizetype n = t.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char32_t u = s[i];
        if (u < 0x80) {
            switch (u) {
            case '&': std::memcpy(p, "&amp;", 5), p += 5; break;
            case '<': std::memcpy(p, "&lt;", 4), p += 4; break;
            case '>': std::memcpy(p, "&gt;", 4), p += 4; break;
            case '"':
                if (attribute) {
                    std::memcpy(p, "&quot;", 6), p += 6;
                    break;
                }
                [[fallthrough]];
            default: *p++ = char(u);
            }
        } else if (u < 0x800) {
            *p++ = char(0xC0 | (u >> 6));
            *p++ = char(0x80 | (u & 0x3F));
        } else if (u >= 0xD800 && u <= 0xDBFF && i + 1 < n && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
            const char32_t c = 0x10000 + ((u - 0xD800) << 10) + (s[++i] - 0xDC00);
            *p++ = char(0xF0 | (c >> 18));
            *p++ = char(0x80 | ((c >> 12) & 0x3F));
            *p++ = char(0x80 | ((c >> 6) & 0x3F));
            *p++ = char(0x80 | (c & 0x3F));
        } else {
            *p++ = char(0xE0 | (u >> 12));
            *p++ = char(0x80 | ((u >> 6) & 0x3F));
            *p++ = char(0x80 | (u & 0x3F));
        }
    }
    return p;
}

char *copied(char *p, std::string_view s)
{
    if (!s.empty())
        std::memcpy(p, s.data(), s.size());
    return p + s.size();
}

bool isSpace(char16_t c) { return c == ' ' || c == '\t' || c == '\n'; }

// A text as sheetvalue::xlsxEscaped stores it, in escaped when it differs.
QStringView storedText(QStringView text, QString &escaped)
{
    if (!needsEscapes(text))
        return text;
    escaped = sheetvalue::xlsxEscaped(text.toString());
    return escaped;
}

// An inline string cell of a stored text (not empty).
void addTextCell(PartText &out, QStringView text, std::string_view ref)
{
    const bool keep = isSpace(text.front().unicode()) || isSpace(text.back().unicode());
    char *p = out.room(size_t(text.size()) * 6 + ref.size() + 80);
    std::memcpy(p, "<c", 2), p += 2;
    p = copied(p, ref);
    static constexpr char open[] = " t=\"inlineStr\"><is><t>", openKept[] = " t=\"inlineStr\"><is><t xml:space=\"preserve\">";
    if (keep)
        std::memcpy(p, openKept, sizeof openKept - 1), p += sizeof openKept - 1;
    else
        std::memcpy(p, open, sizeof open - 1), p += sizeof open - 1;
    p = xmlText(p, text, false);
    std::memcpy(p, "</t></is></c>", 13);
    out.done(p + 13);
}

// A number cell (style: 0 for none, else the date style 1, 2 or 3) of a
// finite number.
void addNumberCell(PartText &out, double d, int style, std::string_view ref)
{
    char *p = out.room(ref.size() + 64);
    std::memcpy(p, "<c", 2), p += 2;
    p = copied(p, ref);
    if (style) {
        std::memcpy(p, " s=\"", 4), p += 4;
        *p++ = char('0' + style);
        *p++ = '"';
    }
    std::memcpy(p, "><v>", 4), p += 4;
    p = std::to_chars(p, p + 32, d).ptr;
    std::memcpy(p, "</v></c>", 8);
    out.done(p + 8);
}

// The rows of a sheet part: each row element with its number, a cell's
// reference only where the cell does not follow the one written before it
// (the format places a cell without one there).
class SheetRowsOut {
public:
    explicit SheetRowsOut(PartText &out) : m_out(out) {}

    void nextRow()
    {
        closeRow();
        ++m_row;
        m_next = 0;
    }
    void closeRow()
    {
        if (m_open)
            m_out.add("</row>");
        m_open = false;
    }
    // Starts a cell of column c: its row when it is the row's first; gives
    // the reference attribute (" r=\"B7\"") the cell needs, if any.
    std::string_view cell(int c)
    {
        if (!m_open) {
            char *p = m_out.room(40);
            std::memcpy(p, "<row r=\"", 8);
            p = std::to_chars(p + 8, p + 32, m_row + 1).ptr;
            std::memcpy(p, "\">", 2);
            m_out.done(p + 2);
            m_open = true;
        }
        const bool follows = c == m_next;
        m_next = c + 1;
        if (follows)
            return {};
        while (int(m_columns.size()) <= c)
            m_columns.push_back(" r=\"" + sheetvalue::columnName(int(m_columns.size())).toStdString());
        char digits[24];
        m_ref = m_columns[size_t(c)];
        m_ref.append(digits, std::to_chars(digits, digits + sizeof digits, m_row + 1).ptr);
        m_ref += '"';
        return m_ref;
    }

private:
    PartText &m_out;
    qint64 m_row = -1;
    int m_next = 0;
    bool m_open = false;
    std::vector<std::string> m_columns;
    std::string m_ref;
};

std::string xmlOf(const QString &text, bool attribute)
{
    std::string s(size_t(text.size()) * 6, '\0');
    s.resize(size_t(xmlText(s.data(), text, attribute) - s.data()));
    return s;
}

constexpr char kHead[] = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
constexpr char kMain[] = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
constexpr char kRels[] = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

void addPart(ZipWriter &zip, const char *name, const std::string &text)
{
    zip.begin(name);
    zip.write(kHead, sizeof kHead - 1);
    zip.write(text);
    zip.end();
}

std::string contentTypes(int sheets)
{
    std::string s = "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                    "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
                    "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
                    "<Override PartName=\"/xl/workbook.xml\" "
                    "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
                    "<Override PartName=\"/xl/styles.xml\" "
                    "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>";
    for (int k = 1; k <= sheets; ++k)
        s += "<Override PartName=\"/xl/worksheets/sheet" + std::to_string(k)
             + ".xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>";
    return s + "</Types>";
}

std::string packageRels()
{
    return std::string("<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                       "<Relationship Id=\"rId1\" Type=\"")
           + kRels + "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>";
}

std::string workbook(const QVector<SheetRows> &sheets)
{
    std::string s = std::string("<workbook xmlns=\"") + kMain + "\" xmlns:r=\"" + kRels
                    + "\"><bookViews><workbookView/></bookViews><sheets>";
    for (int k = 1; k <= sheets.size(); ++k)
        s += "<sheet name=\"" + xmlOf(sheets[k - 1].name, true) + "\" sheetId=\"" + std::to_string(k) + "\" r:id=\"rId"
             + std::to_string(k) + "\"/>";
    return s + "</sheets></workbook>";
}

std::string workbookRels(int sheets)
{
    std::string s = "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    for (int k = 1; k <= sheets; ++k)
        s += "<Relationship Id=\"rId" + std::to_string(k) + "\" Type=\"" + kRels + "/worksheet\" Target=\"worksheets/sheet"
             + std::to_string(k) + ".xml\"/>";
    return s + "<Relationship Id=\"rId" + std::to_string(sheets + 1) + "\" Type=\"" + kRels
           + "/styles\" Target=\"styles.xml\"/></Relationships>";
}

// Cell styles: 0 General, then 1, 2 and 3 for dates, times and dates with
// times (number formats 164 on).
constexpr int kDateKinds[] = {sheetvalue::Date, sheetvalue::Time, sheetvalue::DateTime};

int dateStyle(int kind) { return kind == sheetvalue::Date ? 1 : kind == sheetvalue::Time ? 2 : 3; }

std::string styles()
{
    std::string s = std::string("<styleSheet xmlns=\"") + kMain + "\"><numFmts count=\"3\">";
    for (int k = 0; k < 3; ++k)
        s += "<numFmt numFmtId=\"" + std::to_string(164 + k) + "\" formatCode=\"" + dateFormat(kDateKinds[k]) + "\"/>";
    s += "</numFmts><fonts count=\"1\"><font><sz val=\"11\"/><name val=\"Calibri\"/><family val=\"2\"/></font>"
         "</fonts><fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill>"
         "<fill><patternFill patternType=\"gray125\"/></fill></fills><borders count=\"1\"><border><left/><right/><top/>"
         "<bottom/><diagonal/></border></borders><cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" "
         "borderId=\"0\"/></cellStyleXfs><cellXfs count=\"4\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" "
         "xfId=\"0\"/>";
    for (int k = 0; k < 3; ++k)
        s += "<xf numFmtId=\"" + std::to_string(164 + k)
             + "\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\"/>";
    return s + "</cellXfs><cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles>"
               "</styleSheet>";
}

// A sheet's part, its rows asked for in order; rows without cells are left
// out.
void addSheet(ZipWriter &zip, int k, const QVector<SheetRows> &sheets, const TimedColumns &timed, Passes &passes)
{
    const SheetRows &sh = sheets[k];
    zip.begin(("xl/worksheets/sheet" + std::to_string(k + 1) + ".xml").c_str());
    PartText out(zip);
    out.add(kHead);
    out.add(std::string("<worksheet xmlns=\"") + kMain + "\" xmlns:r=\"" + kRels + "\"><sheetData>");
    SheetRowsOut rows(out);
    QString escaped;
    forEachCell(
        sh, passes,
        [&](qint64, int c, const QVariant &v) {
            if (isNumber(v)) {
                if (const double d = v.toDouble(); std::isfinite(d)) // else no number of a sheet
                    addNumberCell(out, d, 0, rows.cell(c));
            } else if (v.typeId() == QMetaType::Bool) {
                const std::string_view ref = rows.cell(c);
                out.add("<c", 2);
                out.done(copied(out.room(ref.size()), ref));
                if (v.toBool())
                    out.add(" t=\"b\"><v>1</v></c>");
                else
                    out.add(" t=\"b\"><v>0</v></c>");
            } else if (const int kind = columnDateKind(v, timed, k, c)) {
                addNumberCell(out, sheetvalue::serialOfDate(v, false), dateStyle(kind), rows.cell(c));
            } else {
                // The text as it is (textOf), a string without a copy.
                const bool string = v.typeId() == QMetaType::QString;
                const QString other = string ? QString() : textOf(v);
                const QStringView t = storedText(string ? *static_cast<const QString *>(v.constData()) : other, escaped);
                if (!t.isEmpty())
                    addTextCell(out, t, rows.cell(c));
            }
        },
        [&](const QVector<QVariant> &cells) {
            checkXlsxRow(sh, cells); // again after a first pass: the rows may differ
            rows.nextRow();
        });
    rows.closeRow();
    out.add("</sheetData></worksheet>");
    out.flush();
    zip.end();
}

} // namespace

void writeXlsxWorkbook(const QString &path, const QVector<SheetRows> &sheets, const Progress &progress)
{
    // One pass over the rows when the sheets tell their timed columns, else
    // a first one finds them.
    const bool onePass = timedKnown(sheets);
    Passes passes(progress, (onePass ? 1 : 2) * rowCount(sheets));
    const TimedColumns timed = onePass ? checkXlsxSheetHeads(sheets) : checkXlsxSheets(sheets, passes);
    const QFileInfo fi(path);
    QTemporaryFile tmp(fi.absolutePath() + QStringLiteral("/.") + fi.fileName() + QStringLiteral(".XXXXXX"));
    if (!tmp.open())
        throw DbError(DbError::Kind::ReadOnly, QStringLiteral("폴더에 쓸 수 없습니다: %1").arg(fi.absolutePath()));
    {
        ZipWriter zip(tmp, path, 1);
        addPart(zip, "[Content_Types].xml", contentTypes(int(sheets.size())));
        addPart(zip, "_rels/.rels", packageRels());
        addPart(zip, "xl/workbook.xml", workbook(sheets));
        addPart(zip, "xl/_rels/workbook.xml.rels", workbookRels(int(sheets.size())));
        addPart(zip, "xl/styles.xml", styles());
        for (int k = 0; k < sheets.size(); ++k)
            addSheet(zip, k, sheets, timed, passes);
        zip.finish();
    }
    if (!tmp.flush())
        cannotSave(path);
    tmp.close();
    passes.end();
    QFile::setPermissions(tmp.fileName(), replacementPermissions(path));
    if (std::rename(QFile::encodeName(tmp.fileName()).constData(), QFile::encodeName(path).constData()) != 0)
        throw DbError(DbError::Kind::ReadOnly, QStringLiteral("파일을 바꿀 수 없습니다: %1").arg(plat::pathInMessage(path)));
    tmp.setAutoRemove(false);
}

} // namespace plat::db::biff
