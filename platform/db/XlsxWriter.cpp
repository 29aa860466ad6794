// New .xlsx workbooks: each sheet's XML made here a piece at a time and
// deflated as it comes (never held whole) into a spool file, then put into
// the zip (minizip) whole, written through a ReplaceFile that takes the
// target's place when whole.
#include "platform/db/BiffWriter.h"
#include "platform/db/DataSet.h"
#include "platform/db/ReplaceFile.h"
#include "platform/db/SheetValues.h"
#include "platform/db/WorkbookLimits.h"
#include "platform/PathInMessage.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <libdeflate.h>
#include <minizip/zip.h>
#include <zlib.h>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <mutex>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace plat::db::biff {

using namespace detail;

namespace {

// why: the reason, when one is known.
[[noreturn]] void cannotSave(const QString &path, const QString &why = {})
{
    const QString shown = plat::pathInMessage(path);
    throw DbError(DbError::Kind::Io, why.isEmpty() ? QStringLiteral("파일을 저장할 수 없습니다: %1").arg(shown)
                                                   : QStringLiteral("파일을 저장할 수 없습니다: %1 (%2)").arg(shown, why));
}

// The zip's time of a part: now, as MS-DOS stores it.
uLong dosTimeNow()
{
    const QDateTime now = QDateTime::currentDateTime();
    const QDate d = now.date();
    const QTime t = now.time();
    const uLong date = uLong(((std::max(d.year(), 1980) - 1980) << 9) | (d.month() << 5) | d.day());
    return date << 16 | uLong((t.hour() << 11) | (t.minute() << 5) | (t.second() / 2));
}

// A part deflated as it comes into a spool file, its size, packed size and
// CRC counted: the zip's header of a part tells whether it has ZIP64 fields
// before its bytes, so a part of unknown size is made first. Each piece is
// deflated on a thread of its own while the next one is made.
class Deflater {
public:
    Deflater(QFileDevice &spool, const QString &path, int level)
        : m_file(spool), m_path(path), m_out(1 << 18)
    {
        if (deflateInit2(&m_z, level, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
            cannotSave(path);
        m_worker = std::thread([this] { work(); });
    }
    ~Deflater()
    {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_all();
        m_worker.join();
        deflateEnd(&m_z);
    }
    Deflater(const Deflater &) = delete;
    Deflater &operator=(const Deflater &) = delete;

    // A new part: the spool emptied.
    void begin()
    {
        idle();
        if (deflateReset(&m_z) != Z_OK)
            cannotSave(m_path);
        if (!m_file.seek(0) || !m_file.resize(0))
            cannotSave(m_path, m_file.errorString());
        crc = 0;
        size = packed = 0;
    }
    // Takes the first n bytes of piece to deflate; piece is given a buffer
    // of the same size in turn.
    void write(std::vector<char> &piece, size_t n)
    {
        idle();
        std::swap(piece, m_piece);
        if (piece.size() < m_piece.size())
            piece.resize(m_piece.size());
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_pieceSize = n;
            m_busy = true;
        }
        m_wake.notify_all();
    }
    void end()
    {
        idle();
        m_z.next_in = nullptr;
        m_z.avail_in = 0;
        pump(Z_FINISH);
        flush();
    }

    // Of the part, once ended.
    quint32 crc = 0;
    quint64 size = 0, packed = 0;

private:
    // Waits for the piece before to be deflated; throws as deflating it did.
    void idle()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_done.wait(lock, [this] { return !m_busy; });
        if (m_error)
            std::rethrow_exception(std::exchange(m_error, nullptr));
    }
    void work()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [this] { return m_busy || m_stop; });
            if (m_stop)
                return;
            lock.unlock();
            std::exception_ptr error;
            try {
                deflatePiece(m_piece.data(), m_pieceSize);
            } catch (...) {
                error = std::current_exception();
            }
            lock.lock();
            m_error = error;
            m_busy = false;
            m_done.notify_all();
        }
    }
    void deflatePiece(const char *data, size_t n)
    {
        crc = libdeflate_crc32(crc, data, n);
        size += n;
        m_z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data));
        m_z.avail_in = uInt(n);
        pump(Z_NO_FLUSH);
    }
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
            packed += made;
            if (rc == Z_STREAM_END)
                return;
            if (rc != Z_OK && rc != Z_BUF_ERROR)
                cannotSave(m_path);
            if (mode == Z_NO_FLUSH && m_z.avail_in == 0 && m_z.avail_out > 0)
                return;
        }
    }
    void flush()
    {
        if (m_used && m_file.write(m_out.data(), qint64(m_used)) != qint64(m_used))
            cannotSave(m_path, m_file.errorString());
        m_used = 0;
    }

    QFileDevice &m_file;
    QString m_path;
    z_stream m_z{};
    std::vector<char> m_out;
    size_t m_used = 0;
    // The piece being deflated (while busy) and the worker's state.
    std::vector<char> m_piece;
    size_t m_pieceSize = 0;
    std::mutex m_mutex;
    std::condition_variable m_wake, m_done;
    bool m_busy = false, m_stop = false;
    std::exception_ptr m_error;
    std::thread m_worker;
};

// minizip's file functions over a descriptor of ours: it never opens a file
// by name. The errno of the last failure is kept in the target.
struct ZipTarget {
    int fd;
    int err = 0;
};
struct ZipOut {
    int fd;
    int &err;
    ZPOS64_T pos = 0;
};

voidpf ZCALLBACK zipOutOpen(voidpf opaque, const void *, int)
{
    auto *t = static_cast<ZipTarget *>(opaque);
    return new ZipOut{t->fd, t->err};
}
uLong ZCALLBACK zipOutRead(voidpf, voidpf stream, void *buf, uLong size)
{
    auto *f = static_cast<ZipOut *>(stream);
    const ssize_t got = ::pread(f->fd, buf, size, off_t(f->pos));
    if (got < 0) {
        f->err = errno;
        return 0;
    }
    f->pos += ZPOS64_T(got);
    return uLong(got);
}
uLong ZCALLBACK zipOutWrite(voidpf, voidpf stream, const void *buf, uLong size)
{
    auto *f = static_cast<ZipOut *>(stream);
    uLong done = 0;
    while (done < size) {
        const ssize_t put = ::pwrite(f->fd, static_cast<const char *>(buf) + done, size - done, off_t(f->pos));
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0) {
            f->err = put < 0 ? errno : EIO;
            break;
        }
        done += uLong(put);
        f->pos += ZPOS64_T(put);
    }
    return done;
}
ZPOS64_T ZCALLBACK zipOutTell(voidpf, voidpf stream) { return static_cast<ZipOut *>(stream)->pos; }
long ZCALLBACK zipOutSeek(voidpf, voidpf stream, ZPOS64_T offset, int origin)
{
    auto *f = static_cast<ZipOut *>(stream);
    ZPOS64_T base = 0;
    if (origin == ZLIB_FILEFUNC_SEEK_CUR) {
        base = f->pos;
    } else if (origin == ZLIB_FILEFUNC_SEEK_END) {
        struct stat st;
        if (::fstat(f->fd, &st) != 0)
            return -1;
        base = ZPOS64_T(st.st_size);
    }
    f->pos = base + offset;
    return 0;
}
int ZCALLBACK zipOutClose(voidpf, voidpf stream)
{
    const int err = static_cast<ZipOut *>(stream)->err;
    delete static_cast<ZipOut *>(stream);
    return err ? -1 : 0;
}
int ZCALLBACK zipOutError(voidpf, voidpf stream) { return static_cast<ZipOut *>(stream)->err; }

// The zip archive, written by minizip a part at a time into the file open
// as fd.
class ZipWriter {
public:
    ZipWriter(int fd, const QString &path) : m_path(path), m_target{fd}
    {
        m_info.dosDate = dosTimeNow();
        zlib_filefunc64_def io{zipOutOpen, zipOutRead, zipOutWrite, zipOutTell, zipOutSeek, zipOutClose, zipOutError, &m_target};
        m_zip = zipOpen2_64("", APPEND_STATUS_CREATE, nullptr, &io);
        if (!m_zip)
            fail();
    }
    ~ZipWriter()
    {
        if (m_zip)
            zipClose(m_zip, nullptr);
    }
    ZipWriter(const ZipWriter &) = delete;
    ZipWriter &operator=(const ZipWriter &) = delete;

    // A part of a known text, deflated by minizip.
    void add(const char *name, std::string_view text)
    {
        const bool big = zip64Part(text.size(), compressBound(uLong(text.size())));
        check(zipOpenNewFileInZip3_64(m_zip, name, &m_info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, kLevel, 0,
                                      -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0, big));
        for (size_t at = 0; at < text.size(); at += kPiece)
            check(zipWriteInFileInZip(m_zip, text.data() + at, unsigned(std::min(kPiece, text.size() - at))));
        check(zipCloseFileInZip(m_zip));
    }
    // A part deflated into the spool as d tells.
    void addDeflated(const char *name, QFileDevice &spool, const Deflater &d)
    {
        if (!spool.seek(0) || !addDeflatedPart(m_zip, name, m_info.dosDate, spool, {d.size, d.packed, d.crc}))
            cannotSave(m_path, m_target.err ? systemReason(m_target.err) : spool.errorString());
    }
    // The central directory; then the file holds the whole archive.
    void finish()
    {
        const int rc = zipClose(m_zip, nullptr);
        m_zip = nullptr;
        check(rc);
    }

    // Level 3 of zlib: each cell's reference packs poorly at 1 (a sixth
    // larger) for about a tenth less time; 5 and up take twice as long.
    static constexpr int kLevel = 3;

private:
    static constexpr size_t kPiece = 1 << 20;
    void check(int rc) const
    {
        if (rc != ZIP_OK)
            fail();
    }
    [[noreturn]] void fail() const { cannotSave(m_path, m_target.err ? systemReason(m_target.err) : QString()); }

    QString m_path;
    ZipTarget m_target; // minizip's file functions hold its address
    zipFile m_zip = nullptr;
    zip_fileinfo m_info{};
};

// A part's text made a piece at a time, handed to the zip in large pieces.
class PartText {
public:
    explicit PartText(Deflater &zip) : m_zip(zip), m_buf(kSize) {}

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
        m_zip.write(m_buf, m_used);
        m_used = 0;
    }

private:
    static constexpr size_t kSize = 1 << 18;
    Deflater &m_zip;
    std::vector<char> m_buf;
    size_t m_used = 0;
};

// Which ASCII characters go into a text's XML as they are: not C0 controls
// other than tab and line feed, &, <, >, " and _ (all looked at again).
constexpr std::array<bool, 128> kPlainAscii = [] {
    std::array<bool, 128> plain{};
    for (int c = 0x20; c < 0x80; ++c)
        plain[size_t(c)] = true;
    plain['\t'] = plain['\n'] = true;
    for (const char c : {'&', '<', '>', '"', '_'})
        plain[size_t(c)] = false;
    return plain;
}();

// UTF-8 of a text at p with &, <, > (and " in an attribute) as entities;
// surrogates come in pairs. At most 6 bytes a character (one byte past the
// end may be written over). With check, nullptr
// instead when the text needs sheetvalue::xlsxEscaped first: a character XML
// cannot hold, a carriage return, a lone surrogate or what may read as an
// escape "_xHHHH_".
template <bool check>
char *xmlText(char *p, QStringView t, bool attribute)
{
    const char16_t *s = t.utf16();
    const qsizetype n = t.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char32_t u = s[i];
        if (u - 0x800u < 0xD000u) { // U+0800 to U+D7FF (Hangul among them): three bytes, put as four
            qToLittleEndian<quint32>((0xE0u | u >> 12) | (0x80u | (u >> 6 & 0x3F)) << 8 | (0x80u | (u & 0x3F)) << 16, p);
            p += 3;
            continue;
        }
        if (u < 0x80) {
            if (kPlainAscii[u]) {
                *p++ = char(u);
                continue;
            }
            switch (u) {
            case '&': std::memcpy(p, "&amp;", 5), p += 5; break;
            case '<': std::memcpy(p, "&lt;", 4), p += 4; break;
            case '>': std::memcpy(p, "&gt;", 4), p += 4; break;
            case '"':
                if (attribute)
                    std::memcpy(p, "&quot;", 6), p += 6;
                else
                    *p++ = '"';
                break;
            case '_':
                if (check && i + 1 < n && s[i + 1] == 'x')
                    return nullptr;
                *p++ = '_';
                break;
            default:
                if (check)
                    return nullptr;
                *p++ = char(u);
            }
        } else if (u < 0x800) {
            *p++ = char(0xC0 | (u >> 6));
            *p++ = char(0x80 | (u & 0x3F));
        } else if (u < 0xD800 || (u > 0xDFFF && u < 0xFFFE)) {
            *p++ = char(0xE0 | (u >> 12));
            *p++ = char(0x80 | ((u >> 6) & 0x3F));
            *p++ = char(0x80 | (u & 0x3F));
        } else if (u <= 0xDBFF && i + 1 < n && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
            const char32_t c = 0x10000 + ((u - 0xD800) << 10) + (s[++i] - 0xDC00);
            *p++ = char(0xF0 | (c >> 18));
            *p++ = char(0x80 | ((c >> 12) & 0x3F));
            *p++ = char(0x80 | ((c >> 6) & 0x3F));
            *p++ = char(0x80 | (c & 0x3F));
        } else if (check) {
            return nullptr;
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

// An inline string cell of a text (not empty) of sheet, as
// sheetvalue::xlsxEscaped stores it (made in escaped when it differs).
// Throws for a text an .xlsx cannot hold.
void addTextCell(PartText &out, QStringView text, std::string_view ref, QString &escaped, const SheetRows &sheet,
                 bool checked = false)
{
    if (!checked && text.size() > kXlsxLimits.text)
        checkXlsxText(sheet, text.toString());
    const bool keep = isSpace(text.front().unicode()) || isSpace(text.back().unicode());
    char *p = out.room(size_t(text.size()) * 6 + ref.size() + 80);
    std::memcpy(p, "<c", 2), p += 2;
    p = copied(p, ref);
    static constexpr char open[] = " t=\"inlineStr\"><is><t>", openKept[] = " t=\"inlineStr\"><is><t xml:space=\"preserve\">";
    if (keep)
        std::memcpy(p, openKept, sizeof openKept - 1), p += sizeof openKept - 1;
    else
        std::memcpy(p, open, sizeof open - 1), p += sizeof open - 1;
    p = checked ? xmlText<false>(p, text, false) : xmlText<true>(p, text, false);
    if (!p) { // nothing kept of this try
        checkXlsxText(sheet, text.toString());
        escaped = sheetvalue::xlsxEscaped(text.toString());
        addTextCell(out, escaped, ref, escaped, sheet, true);
        return;
    }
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
    p = sheetvalue::xlsxNumber(p, d);
    std::memcpy(p, "</v></c>", 8);
    out.done(p + 8);
}

// The rows of a sheet part: each row element with its number, each cell
// with its reference (readers place a cell without one after the one before,
// some not at all).
class SheetRowsOut {
public:
    explicit SheetRowsOut(PartText &out) : m_out(out) {}

    void nextRow()
    {
        closeRow();
        ++m_row;
    }
    void closeRow()
    {
        if (m_open)
            m_out.add("</row>");
        m_open = false;
    }
    // Starts a cell of column c: its row when it is the row's first; gives
    // its reference attribute (" r=\"B7\"").
    std::string_view cell(int c)
    {
        if (!m_open) {
            char *p = m_out.room(40);
            std::memcpy(p, "<row r=\"", 8);
            char *digits = p + 8;
            p = std::to_chars(digits, p + 32, m_row + 1).ptr;
            *p = '"';
            m_digits = size_t(p + 1 - digits);
            std::memcpy(m_digitsAt, digits, m_digits);
            std::memcpy(p, "\">", 2);
            m_out.done(p + 2);
            m_open = true;
        }
        while (int(m_columns.size()) <= c)
            m_columns.push_back(" r=\"" + sheetvalue::columnName(int(m_columns.size())).toStdString());
        const std::string &column = m_columns[size_t(c)];
        std::memcpy(m_ref, column.data(), column.size());
        std::memcpy(m_ref + column.size(), m_digitsAt, m_digits);
        return {m_ref, column.size() + m_digits};
    }

private:
    PartText &m_out;
    qint64 m_row = -1;
    bool m_open = false;
    std::vector<std::string> m_columns; // " r=\"" and the column's letters
    // The row's number and the closing quote; the last reference made.
    char m_digitsAt[24] = {}, m_ref[48] = {};
    size_t m_digits = 0;
};

std::string xmlOf(const QString &text, bool attribute)
{
    std::string s(size_t(text.size()) * 6, '\0');
    s.resize(size_t(xmlText<false>(s.data(), text, attribute) - s.data()));
    return s;
}

constexpr char kHead[] = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
constexpr char kMain[] = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
constexpr char kRels[] = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

void addPart(ZipWriter &zip, const char *name, const std::string &text) { zip.add(name, kHead + text); }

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
void addSheet(ZipWriter &zip, Deflater &deflater, QFileDevice &spool, int k, const QVector<SheetRows> &sheets,
              const TimedColumns &timed, Passes &passes)
{
    const SheetRows &sh = sheets[k];
    deflater.begin();
    PartText out(deflater);
    out.add(kHead);
    out.add(std::string("<worksheet xmlns=\"") + kMain + "\" xmlns:r=\"" + kRels + "\"><sheetData>");
    SheetRowsOut rows(out);
    QString escaped;
    forEachCell(
        sh, passes,
        [&](qint64, int c, const QVariant &v) {
            if (v.typeId() == QMetaType::QString) { // the most common first: a text as it is, without a copy
                if (const QString &t = *static_cast<const QString *>(v.constData()); !t.isEmpty())
                    addTextCell(out, t, rows.cell(c), escaped, sh);
            } else if (isNumber(v)) {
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
            } else if (const QString t = textOf(v); !t.isEmpty()) {
                addTextCell(out, t, rows.cell(c), escaped, sh);
            }
        },
        [&](const QVector<QVariant> &cells) {
            checkXlsxWidth(sh, cells); // again after a first pass: the rows may differ
            rows.nextRow();
        });
    rows.closeRow();
    out.add("</sheetData></worksheet>");
    out.flush();
    deflater.end();
    zip.addDeflated(("xl/worksheets/sheet" + std::to_string(k + 1) + ".xml").c_str(), spool, deflater);
}

} // namespace

void writeXlsxWorkbook(const QString &path, const QVector<SheetRows> &sheets, const Progress &progress)
{
    // One pass over the rows when the sheets tell their timed columns, else
    // a first one finds them.
    const bool onePass = timedKnown(sheets);
    Passes passes(progress, (onePass ? 1 : 2) * rowCount(sheets));
    const TimedColumns timed = onePass ? checkXlsxSheetHeads(sheets) : checkXlsxSheets(sheets, passes);
    // The spool is a file of no name too, never committed.
    ReplaceFile tmp(path), spool(path);
    if (!tmp.open(QIODevice::WriteOnly))
        tmp.fail(path);
    if (!spool.open(QIODevice::ReadWrite))
        spool.fail(path);
    {
        ZipWriter zip(int(tmp.handle()), path);
        addPart(zip, "[Content_Types].xml", contentTypes(int(sheets.size())));
        addPart(zip, "_rels/.rels", packageRels());
        addPart(zip, "xl/workbook.xml", workbook(sheets));
        addPart(zip, "xl/_rels/workbook.xml.rels", workbookRels(int(sheets.size())));
        addPart(zip, "xl/styles.xml", styles());
        Deflater deflater(spool, path, ZipWriter::kLevel);
        for (int k = 0; k < sheets.size(); ++k)
            addSheet(zip, deflater, spool, k, sheets, timed, passes);
        zip.finish();
    }
    spool.cancelWriting();
    passes.end();
    if (!tmp.commit())
        tmp.fail(path);
}

namespace detail {

bool zip64Part(quint64 size, quint64 packed) { return size >= 0xFFFFFFFFu || packed >= 0xFFFFFFFFu; }

bool addDeflatedPart(void *zip, const char *name, unsigned long dosDate, QIODevice &bytes, const DeflatedPart &part)
{
    zip_fileinfo info{};
    info.dosDate = dosDate;
    if (zipOpenNewFileInZip3_64(zip, name, &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, ZipWriter::kLevel, 1, -MAX_WBITS,
                                DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0, zip64Part(part.size, part.packed))
        != ZIP_OK)
        return false;
    std::vector<char> piece(1 << 18);
    for (quint64 left = part.packed; left > 0;) {
        const qint64 got = bytes.read(piece.data(), qint64(std::min<quint64>(left, piece.size())));
        if (got <= 0 || zipWriteInFileInZip(zip, piece.data(), unsigned(got)) != ZIP_OK)
            return false;
        left -= quint64(got);
    }
    return zipCloseFileInZipRaw64(zip, part.size, part.crc) == ZIP_OK;
}

} // namespace detail

} // namespace plat::db::biff
