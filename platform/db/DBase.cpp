// dBase tables through shapelib. The header is checked against the file before
// shapelib reads it; writes go into a copy of the file (a ReplaceFile) that
// replaces it when whole, and only the fields that changed are written.
#include "platform/PathInMessage.h"
#include "platform/db/DBaseRows.h"
#include "platform/db/ListFile.h"
#include "platform/db/LittleEndian.h"
#include "platform/db/NewMemoFile.h"
#include "platform/db/ReplaceFile.h"
#include "platform/db/RowEdits.h"
#include "platform/db/RowWindow.h"

#include "platform/Paths.h"
#include "platform/TextCodec.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QTemporaryFile>

#include <unistd.h>

#include <shapefil.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <optional>
#include <vector>

namespace plat::db {

namespace {

// shapelib builds its own file names from the one given (base + ".dbf", then
// ".DBF", then ".cpg"); these hooks open the one file meant instead: the file
// open as g_dbfFd, else the one named g_dbfPath.
thread_local QByteArray g_dbfPath;
thread_local int g_dbfFd = -1;

// A file shapelib reads and writes a record at a time, through a window of
// it held here: its seeks, reads and writes of a record cost no system call.
class WindowFile {
public:
    bool open(const QString &path, const char *access)
    {
        file_.setFileName(path);
        const bool write = std::strchr(access, 'w') || std::strchr(access, '+');
        if (access[0] == 'r' && !file_.exists())
            return false;
        QIODevice::OpenMode mode = (write ? QIODevice::ReadWrite : QIODevice::ReadOnly) | QIODevice::Unbuffered;
        if (access[0] == 'w')
            mode |= QIODevice::Truncate;
        return file_.open(mode);
    }
    // The same over a descriptor open for reading and writing (left open).
    bool open(int fd, const char *access)
    {
        if (access[0] == 'w' && ::ftruncate(fd, 0) != 0)
            return false;
        return file_.open(fd, QIODevice::ReadWrite | QIODevice::Unbuffered, QFileDevice::DontCloseHandle);
    }
    size_t read(char *p, size_t bytes)
    {
        size_t done = 0;
        while (done < bytes) {
            if (pos_ < start_ || pos_ >= start_ + length_) {
                if (!flush())
                    break;
                // A read at or a little past the window's end (records read
                // in file order) takes the next window; one elsewhere (a
                // record asked alone, records far apart) only what it asks.
                const qint64 end = start_ + length_;
                const bool onward = pos_ >= end && pos_ - end <= kNear;
                const qint64 want = onward ? kWindow : std::min<qint64>(kWindow, qint64(bytes - done));
                qint64 got;
                do
                    got = ::pread(file_.handle(), buf_.data(), size_t(want), pos_);
                while (got < 0 && errno == EINTR);
                start_ = pos_;
                length_ = std::max<qint64>(got, 0);
                if (got <= 0)
                    break;
            }
            const size_t take = std::min(bytes - done, size_t(start_ + length_ - pos_));
            std::memcpy(p + done, buf_.data() + (pos_ - start_), take);
            done += take;
            pos_ += qint64(take);
        }
        return done;
    }
    size_t write(const char *p, size_t bytes)
    {
        size_t done = 0;
        while (done < bytes) {
            // Within the window or right after what it holds, with room left.
            if (pos_ < start_ || pos_ > start_ + length_ || pos_ >= start_ + kWindow) {
                if (!flush())
                    break;
                start_ = pos_;
                length_ = 0;
            }
            const qint64 at = pos_ - start_;
            const size_t take = std::min(bytes - done, size_t(kWindow - at));
            std::memcpy(buf_.data() + at, p + done, take);
            dirtyFrom_ = std::min(dirtyFrom_, at);
            dirtyTo_ = std::max(dirtyTo_, at + qint64(take));
            done += take;
            pos_ += qint64(take);
            length_ = std::max(length_, pos_ - start_);
        }
        return done;
    }
    bool seek(qint64 offset, int whence)
    {
        const qint64 to = offset + (whence == SEEK_CUR ? pos_ : whence == SEEK_END ? std::max(file_.size(), start_ + length_) : 0);
        if (to < 0)
            return false;
        pos_ = to;
        return true;
    }
    qint64 tell() const { return pos_; }
    // Writes what the window holds changed.
    bool flush()
    {
        if (dirtyFrom_ < dirtyTo_) {
            const qint64 n = dirtyTo_ - dirtyFrom_;
            if (!file_.seek(start_ + dirtyFrom_) || file_.write(buf_.data() + dirtyFrom_, n) != n)
                failed_ = true;
        }
        dirtyFrom_ = kWindow;
        dirtyTo_ = 0;
        return !failed_;
    }
    bool close()
    {
        flush();
        file_.close();
        return !failed_ && file_.error() == QFileDevice::NoError;
    }

private:
    static constexpr qint64 kWindow = qint64(1) << 20;
    static constexpr qint64 kNear = 4096;
    QFile file_;
    std::vector<char> buf_ = std::vector<char>(size_t(kWindow));
    qint64 pos_ = 0;
    qint64 start_ = 0, length_ = 0; // the window: bytes [start_, start_ + length_)
    qint64 dirtyFrom_ = kWindow, dirtyTo_ = 0; // changed bytes of it
    bool failed_ = false;
};

// Files whose last bytes could not be written as they were closed (shapelib
// does not tell).
thread_local int g_failedCloses = 0;

WindowFile *windowOf(SAFile f) { return reinterpret_cast<WindowFile *>(f); }

SAFile hookOpen(const char *name, const char *access)
{
    const size_t n = std::strlen(name);
    if (n < 4 || (std::strcmp(name + n - 4, ".dbf") != 0))
        return nullptr; // ".DBF" retry and the code-page file
    auto file = std::make_unique<WindowFile>();
    if (g_dbfFd >= 0 ? !file->open(g_dbfFd, access) : !file->open(QFile::decodeName(g_dbfPath), access))
        return nullptr;
    return reinterpret_cast<SAFile>(file.release());
}
SAOffset hookRead(void *p, SAOffset size, SAOffset n, SAFile f)
{
    return size == 0 ? 0 : windowOf(f)->read(static_cast<char *>(p), size * n) / size;
}
SAOffset hookWrite(void *p, SAOffset size, SAOffset n, SAFile f)
{
    return size == 0 ? 0 : windowOf(f)->write(static_cast<const char *>(p), size * n) / size;
}
SAOffset hookSeek(SAFile f, SAOffset off, int whence) { return windowOf(f)->seek(qint64(off), whence) ? 0 : SAOffset(-1); }
SAOffset hookTell(SAFile f) { return SAOffset(windowOf(f)->tell()); }
int hookFlush(SAFile f) { return windowOf(f)->flush() ? 0 : -1; }
int hookClose(SAFile f)
{
    const std::unique_ptr<WindowFile> file(windowOf(f));
    if (file->close())
        return 0;
    ++g_failedCloses;
    return -1;
}
int hookRemove(const char *) { return -1; }
void hookError(const char *) {}
double hookAtof(const char *s) { return std::strtod(s, nullptr); }

// shapelib's hooks, each going to the one file named by g_dbfPath.
SAHooks fileHooks()
{
    SAHooks hooks;
    SASetupDefaultHooks(&hooks);
    hooks.FOpen = hookOpen;
    hooks.FRead = hookRead;
    hooks.FWrite = hookWrite;
    hooks.FSeek = hookSeek;
    hooks.FTell = hookTell;
    hooks.FFlush = hookFlush;
    hooks.FClose = hookClose;
    hooks.Remove = hookRemove;
    hooks.Error = hookError;
    hooks.Atof = hookAtof;
    return hooks;
}

class Dbf {
public:
    // Opens the file, or with createCodePage makes it anew.
    Dbf(const QString &path, const char *access, const char *createCodePage = nullptr)
    {
        g_dbfPath = QFile::encodeName(path);
        open(access, createCodePage);
    }
    // The new file of a ReplaceFile.
    Dbf(const ReplaceFile &file, const char *access, const char *createCodePage = nullptr)
    {
        g_dbfFd = int(file.handle());
        open(access, createCodePage);
        g_dbfFd = -1;
    }
    ~Dbf()
    {
        if (h)
            DBFClose(h);
    }
    // Closes the file; throws when its last bytes could not be written.
    void close(const QString &path)
    {
        const int failed = g_failedCloses;
        DBFClose(h);
        h = nullptr;
        if (g_failedCloses != failed)
            throw DbError(DbError::Kind::Io, QStringLiteral("파일을 쓸 수 없습니다: %1").arg(plat::pathInMessage(path)));
    }
    Dbf(const Dbf &) = delete;
    Dbf &operator=(const Dbf &) = delete;
    DBFHandle h = nullptr;

private:
    void open(const char *access, const char *createCodePage)
    {
        SAHooks hooks = fileHooks();
        h = createCodePage ? DBFCreateLL("list.dbf", createCodePage, &hooks) : DBFOpenLL("list.dbf", access, &hooks);
    }
};

struct Header {
    quint8 version = 0;
    quint8 driver = 0; // the language driver byte
};

bool isVisualFox(quint8 version) { return version == 0x30 || version == 0x31 || version == 0x32; }

// The header's numbers against the file's size.
Header checkHeader(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw DbError(DbError::Kind::MissingTable, QStringLiteral("파일을 열 수 없습니다: %1").arg(plat::pathInMessage(path)));
    const qint64 size = f.size();
    if (size < 33)
        damaged(ListKind::DBase, path, QStringLiteral("머리가 짧음"));
    const QByteArray head = f.read(32);
    const auto *h = reinterpret_cast<const uchar *>(head.constData());
    // dBase 7 (level 7: 04, 8C with a memo file) describes its fields otherwise.
    if ((h[0] & 0x07) == 0x04)
        throw DbError(DbError::Kind::NotSupported,
                      QStringLiteral("dBase 7 형식의 파일은 읽을 수 없습니다. dBase III, dBase IV 또는 FoxPro 형식으로 "
                                     "저장한 파일을 여십시오: %1")
                          .arg(plat::pathInMessage(path)));
    const quint32 records = le32(h + 4);
    const unsigned headerLen = le16(h + 8), recordLen = le16(h + 10);
    if (headerLen < 33 || headerLen > size)
        damaged(ListKind::DBase, path, QStringLiteral("머리 길이"));
    if (recordLen < 1)
        damaged(ListKind::DBase, path, QStringLiteral("레코드 길이"));
    if (qint64(records) > (size - headerLen) / recordLen)
        damaged(ListKind::DBase, path, QStringLiteral("레코드 수가 파일보다 큼"));
    const QByteArray desc = f.read(headerLen - 32);
    qint64 widths = 0;
    int fields = 0;
    for (int off = 0; off + 32 <= desc.size(); off += 32) {
        const auto *d = reinterpret_cast<const uchar *>(desc.constData()) + off;
        if (d[0] == 0x0D)
            break;
        const unsigned width = d[11] == 'C' ? le16(d + 16) : d[16];
        if (width == 0)
            damaged(ListKind::DBase, path, QStringLiteral("길이 없는 필드"));
        widths += width;
        ++fields;
    }
    if (fields == 0)
        damaged(ListKind::DBase, path, QStringLiteral("필드 없음"));
    if (widths + 1 > recordLen)
        damaged(ListKind::DBase, path, QStringLiteral("필드 길이의 합"));
    return {h[0], h[29]};
}

// The language driver byte of a new file: Korean Windows (code page 949).
constexpr quint8 kKoreanDriver = 0x79;

// The code page (as iconv names it) a language driver byte states. Files
// that state none, those of the system's ANSI code page (0x57, shapelib's
// default) and Korean ones are CP949, the program's own.
const char *codePageOf(quint8 driver)
{
    switch (driver) {
    case 0x01: case 0x09: case 0x0B: case 0x0D: case 0x0F: case 0x11: case 0x15: case 0x18: case 0x19: case 0x1B:
        return "CP437";
    case 0x02: case 0x0A: case 0x0E: case 0x10: case 0x12: case 0x14: case 0x16: case 0x1A: case 0x1D: case 0x25: case 0x37:
        return "CP850";
    case 0x03: case 0x58: case 0x59: return "CP1252";
    case 0x08: case 0x17: case 0x66: return "CP865";
    case 0x13: case 0x7B: return "CP932";
    case 0x1C: case 0x6C: return "CP863";
    case 0x1F: case 0x22: case 0x23: case 0x40: case 0x64: case 0x87: return "CP852";
    case 0x24: return "CP860";
    case 0x26: case 0x65: return "CP866";
    case 0x4D: case 0x7A: return "CP936";
    case 0x4F: case 0x78: return "CP950";
    case 0x50: case 0x7C: return "CP874";
    case 0x67: return "CP861";
    case 0x6A: return "CP737";
    case 0x6B: case 0x88: return "CP857";
    case 0x7D: return "CP1255";
    case 0x7E: return "CP1256";
    case 0xC8: return "CP1250";
    case 0xC9: return "CP1251";
    case 0xCA: return "CP1254";
    case 0xCB: return "CP1253";
    case 0xCC: return "CP1257";
    default: return "CP949";
    }
}

bool isCp949(const char *codePage) { return std::strcmp(codePage, "CP949") == 0; }

const QByteArray kUtf8Mark("\xEF\xBB\xBF");

// Bytes of a text in the file's code page; a text it cannot hold is refused.
QByteArray encodeText(const QString &text, const char *codePage, const QString &field)
{
    bool ok = false;
    const QByteArray b = isCp949(codePage) ? plat::toCp949(text, &ok) : plat::toCodePage(text, codePage, &ok);
    // CP949 bytes that begin like the mark would read back as UTF-8.
    if (!ok || (isCp949(codePage) && b.startsWith(kUtf8Mark)))
        throw DbError(DbError::Kind::Conversion,
                      QStringLiteral("'%1' 필드의 글에 이 dBase 파일의 문자 집합(%2)에 없는 글자가 있어 쓸 수 없습니다: %3")
                          .arg(field, QString::fromLatin1(codePage), text));
    return b;
}

FieldDef fieldOf(DBFHandle h, int i, char &native)
{
    char name[XBASE_FLDNAME_LEN_READ + 1] = {};
    int width = 0, decimals = 0;
    DBFGetFieldInfo(h, i, name, &width, &decimals);
    native = DBFGetNativeFieldType(h, i);
    FieldDef f;
    f.name = plat::decodeAnsi(QByteArray(name)).trimmed();
    switch (native) {
    case 'C': f.type = FieldType::Alpha; f.size = width; break;
    case 'N':
    case 'F': f.type = decimals == 0 && width <= 11 ? FieldType::Long : FieldType::Number; break;
    case 'L': f.type = FieldType::Logical; break;
    case 'D': f.type = FieldType::Date; break;
    case 'M': f.type = FieldType::Other; f.size = kMemoFieldSize; break; // read from the memo file
    default: f.type = FieldType::Other; break;
    }
    return f;
}

// Where each field lies in a record (after the deletion mark).
struct FieldSpan {
    int offset = 0;
    int width = 0;
};
QVector<FieldSpan> fieldSpans(DBFHandle h)
{
    QVector<FieldSpan> out;
    int offset = 1;
    for (int i = 0; i < DBFGetFieldCount(h); ++i) {
        int width = 0;
        DBFGetFieldInfo(h, i, nullptr, &width, nullptr);
        out.append({offset, width});
        offset += width;
    }
    return out;
}

// A text value as stored, up to a NUL and without the blanks that pad it on
// the right; blanks it starts with are its own (shapelib would drop them).
// The bytes before a NUL (none belongs to a text) without the pad after them.
QByteArray cutText(QByteArray bytes, char pad)
{
    const qsizetype nul = bytes.indexOf('\0');
    if (nul >= 0)
        bytes.truncate(nul);
    while (bytes.endsWith(pad))
        bytes.chop(1);
    return bytes;
}

QByteArray rawText(DBFHandle h, int record, const FieldSpan &span)
{
    const char *tuple = DBFReadTuple(h, record);
    if (!tuple)
        return {};
    return cutText(QByteArray(tuple + span.offset, span.width), ' ');
}

// Text kept as UTF-8 behind the mark EF BB BF in a CP949 file.
bool markedUtf8(const QByteArray &bytes, const char *codePage)
{
    return isCp949(codePage) && bytes.startsWith(kUtf8Mark) && plat::isValidUtf8(bytes.mid(kUtf8Mark.size()));
}

QString decodeStored(const QByteArray &bytes, const char *codePage)
{
    // ASCII reads the same in every code page a table states.
    if (std::all_of(bytes.cbegin(), bytes.cend(), [](char c) { return uchar(c) < 0x80; }))
        return QString::fromLatin1(bytes);
    if (markedUtf8(bytes, codePage))
        return plat::fromUtf8Exact(bytes.mid(kUtf8Mark.size()));
    return plat::fromCodePage(bytes, codePage);
}

// The memo file beside a table (its name matched without regard to case):
// .dbt of dBase III (text ended by 1A in blocks of 512 bytes) and dBase IV
// (blocks of the size its header states, each memo behind FF FF 08 00 and
// its length, the 8 bytes counted), .fpt of FoxPro (big-endian block size,
// type and length). Every read is bounded by the file: a block number or
// length past its end reads as an empty memo, a text without its end mark
// runs to the end of the file. A memo never runs into the next block a
// record names (they overlap only in a damaged file) nor past
// kMemoFieldSize bytes, and ends at its first NUL (read a piece at a time, so
// a hole in a sparse file costs no memory), so that all memos together are
// read from at most the file's bytes. A block more than one record names is
// decoded once and kept: the texts kept are at most the file's bytes in
// characters, whatever order the records name them in. A block one record
// names is not kept (its record holds it while it is read).
// Named blocks are held as 4 bytes: in a memo file of more blocks (no
// writer makes one) those past this are bounded by the file and
// kMemoFieldSize only.
constexpr qint64 kMaxNamed = std::numeric_limits<quint32>::max();

class MemoFile {
public:
    MemoFile(const QString &tablePath, quint8 version)
    {
        const QFileInfo table(linkTarget(tablePath)); // beside the file a link names
        const bool fox = version == 0xF5 || isVisualFox(version);
        const QStringList names = QDir(table.absolutePath())
                                      .entryList({table.completeBaseName() + QStringLiteral(".fpt"),
                                                  table.completeBaseName() + QStringLiteral(".dbt")},
                                                 QDir::Files);
        QString found;
        for (const QString &n : names) {
            const bool isFpt = n.endsWith(QLatin1String(".fpt"), Qt::CaseInsensitive);
            if (found.isEmpty() || isFpt == fox)
                found = n;
        }
        if (found.isEmpty()) {
            missing_ = QDir(table.absolutePath()).filePath(table.completeBaseName() + (fox ? QStringLiteral(".fpt") : QStringLiteral(".dbt")));
            return;
        }
        file_.setFileName(QDir(table.absolutePath()).filePath(found));
        if (!file_.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
            return;
        size_ = file_.size();
        const QByteArray head = file_.read(32);
        const auto *h = reinterpret_cast<const uchar *>(head.constData());
        if (found.endsWith(QLatin1String(".fpt"), Qt::CaseInsensitive)) {
            form_ = Form::Fox;
            blockSize_ = head.size() >= 8 ? (h[6] << 8 | h[7]) : 0;
        } else if (version == 0x8B || version == 0x7B) {
            form_ = Form::DBase4;
            blockSize_ = head.size() >= 22 ? le16(h + 20) : 0;
            if (blockSize_ == 0)
                blockSize_ = 512;
        } else {
            form_ = Form::DBase3;
            blockSize_ = 512;
        }
        if (blockSize_ <= 0)
            file_.close();
    }
    bool isOpen() const { return file_.isOpen(); }
    // The last block the file holds (a memo is read from no later one).
    qint64 lastBlock() const { return size_ / blockSize_; }
    // Why no memo can be read (the file is not open), for memo fields named.
    QString whyEmpty(const QString &fields) const
    {
        return missing_.isEmpty()
                   ? QStringLiteral("메모 파일(%1)을 읽을 수 없어 메모 필드 %2의 값은 모두 비어 있습니다.").arg(plat::pathInMessage(file_.fileName()), fields)
                   : QStringLiteral("메모 파일(%1)이 없어 메모 필드 %2의 값은 모두 비어 있습니다.").arg(plat::pathInMessage(missing_), fields);
    }

    // The blocks the records name (once for each record that names it), so
    // that no memo runs into another and those named again are kept.
    void setNamedBlocks(std::vector<quint32> blocks)
    {
        std::sort(blocks.begin(), blocks.end());
        shared_.clear();
        for (size_t i = 1; i < blocks.size(); ++i)
            if (blocks[i] == blocks[i - 1] && (shared_.empty() || shared_.back() != blocks[i]))
                shared_.push_back(blocks[i]);
        blocks.erase(std::unique(blocks.begin(), blocks.end()), blocks.end());
        starts_ = std::move(blocks);
    }

    // The memo's text in the code page, up to a NUL.
    QString text(qint64 block, const char *codePage)
    {
        if (const auto it = kept_.constFind(block); it != kept_.cend())
            return *it;
        const QString text = decodeStored(bytes(block), codePage);
        if (block <= kMaxNamed && std::binary_search(shared_.begin(), shared_.end(), quint32(block)))
            kept_.insert(block, text);
        return text;
    }

private:
    enum class Form { DBase3, DBase4, Fox };

    // The memo's bytes, up to a NUL.
    QByteArray bytes(qint64 block)
    {
        if (!isOpen() || block <= 0 || block > size_ / blockSize_)
            return {};
        const qint64 at = block * blockSize_;
        if (at >= size_)
            return {};
        // Where the memo must end at the latest.
        const auto next = block >= kMaxNamed ? starts_.end() : std::upper_bound(starts_.begin(), starts_.end(), quint32(block));
        const qint64 bound = std::min(size_, next == starts_.end() ? size_ : qint64(*next) * blockSize_);
        const QByteArray head = readAt(at, std::min<qint64>(8, size_ - at));
        const auto *h = reinterpret_cast<const uchar *>(head.constData());
        if (form_ == Form::Fox) {
            if (head.size() < 8)
                return {};
            const qint64 length = qint64(quint32(h[4]) << 24 | quint32(h[5]) << 16 | quint32(h[6]) << 8 | h[7]);
            if (length > size_ - at - 8)
                return {};
            return textAt(at + 8, std::min(at + 8 + length, bound), false);
        }
        if (form_ == Form::DBase4 && head.startsWith("\xFF\xFF\x08\x00")) {
            const qint64 length = qint64(le32(h + 4)) - 8;
            if (length < 0 || length > size_ - at - 8)
                return {};
            return textAt(at + 8, std::min(at + 8 + length, bound), false);
        }
        return textAt(at, bound, true); // up to the end mark
    }
    // The bytes from `from` up to `to`, a NUL, or (with endMark) the first
    // 1A, at most kMemoFieldSize; read a piece at a time.
    QByteArray textAt(qint64 from, qint64 to, bool endMark)
    {
        constexpr qint64 kPiece = 64 * 1024;
        to = std::min(to, from + kMemoFieldSize);
        QByteArray out;
        for (qint64 pos = from; pos < to;) {
            const QByteArray piece = readAt(pos, std::min(kPiece, to - pos));
            if (piece.isEmpty())
                break;
            const auto *p = piece.constData();
            const auto *end = static_cast<const char *>(std::memchr(p, '\0', size_t(piece.size())));
            if (endMark) {
                const auto *mark = static_cast<const char *>(std::memchr(p, '\x1A', size_t(end ? end - p : piece.size())));
                end = mark ? mark : end;
            }
            out.append(p, end ? end - p : piece.size());
            if (end)
                break;
            pos += piece.size();
        }
        return out; // a stated length is trusted: a last byte 1A is the text's

    }
    // Through a window of the file: memos read one after another cost no
    // system call each.
    QByteArray readAt(qint64 at, qint64 length)
    {
        constexpr qint64 kWindow = 64 * 1024;
        if (at < 0 || length <= 0 || at > size_ || length > size_ - at)
            return {};
        if (at < windowAt_ || at + length > windowAt_ + window_.size()) {
            if (!file_.seek(at))
                return {};
            if (length >= kWindow)
                return file_.read(length);
            window_ = file_.read(kWindow);
            windowAt_ = at;
        }
        return window_.mid(at - windowAt_, length);
    }
    QFile file_;
    QByteArray window_;   // bytes of the file from windowAt_
    qint64 windowAt_ = 0;
    QString missing_; // the memo file looked for, when there is none
    Form form_ = Form::DBase3;
    qint64 blockSize_ = 512;
    qint64 size_ = 0;
    std::vector<quint32> starts_;
    std::vector<quint32> shared_;  // blocks more than one record names
    QHash<qint64, QString> kept_;  // their texts, as read
};

// The memo block a memo field of a record names: ASCII digits, or (a field
// of 4 bytes, Visual FoxPro) a little-endian number.
qint64 memoBlock(DBFHandle h, int record, const FieldSpan &span)
{
    const char *tuple = DBFReadTuple(h, record);
    if (!tuple)
        return 0;
    const auto *b = reinterpret_cast<const uchar *>(tuple + span.offset);
    if (span.width == 4)
        return le32(b);
    bool ok = false;
    const qint64 block = QByteArray(tuple + span.offset, span.width).trimmed().toLongLong(&ok);
    return ok ? block : 0;
}

} // namespace

QVector<QByteArray> dbaseFieldNames(const QVector<FieldDef> &fields, QString *notice)
{
    QStringList names;
    for (const FieldDef &f : fields) {
        const QString name = f.name.trimmed();
        if (name.isEmpty())
            throw DbError(DbError::Kind::BadFormat, QStringLiteral("필드 이름이 비어 있습니다."));
        bool ok = false;
        plat::toCp949(name, &ok);
        if (!ok)
            throw DbError(DbError::Kind::BadFormat, QStringLiteral("dBase 필드 이름에 쓸 수 없는 글자가 있습니다: %1").arg(name));
        names << name;
    }
    names = fitFieldNames(names, 10, [](const QString &name) { return plat::toCp949(name).size(); }, notice);
    QVector<QByteArray> out;
    for (const QString &name : names)
        out << plat::toCp949(name);
    return out;
}

namespace {

// Writes the memo file (.dbt) of a new dBase IV table into a temporary file
// beside it: blocks of 512 bytes, the first the header (the next free block,
// the block size), each memo in blocks of its own behind FF FF 08 00 and its
// length with those 8 bytes, as MemoFile reads it.
class DbtOut : public NewMemoFile {
public:
    static constexpr qint64 kBlock = 512;
    explicit DbtOut(const QString &memoPath) : NewMemoFile(memoPath)
    {
        if (file_.write(QByteArray(kBlock, '\0')) != kBlock)
            fail();
    }
    // Puts a memo; returns the block it starts at.
    qint64 put(const QByteArray &bytes)
    {
        const qint64 block = next_;
        char head[8] = {char(0xFF), char(0xFF), 0x08, 0x00};
        const quint32 length = quint32(bytes.size() + 8);
        for (int k = 0; k < 4; ++k)
            head[4 + k] = char(length >> (8 * k));
        const qint64 blocks = (8 + bytes.size() + kBlock - 1) / kBlock;
        const qint64 pad = blocks * kBlock - 8 - bytes.size();
        if (file_.write(head, 8) != 8 || file_.write(bytes) != bytes.size() || file_.write(QByteArray(pad, '\0')) != pad)
            fail();
        next_ += blocks;
        return block;
    }
    // Writes the header; the file is whole then.
    void finish()
    {
        QByteArray head(kBlock, '\0');
        for (int k = 0; k < 4; ++k)
            head[k] = char(next_ >> (8 * k));
        head[20] = char(kBlock & 0xFF);
        head[21] = char(kBlock >> 8);
        if (!file_.seek(0) || file_.write(head) != head.size() || !file_.flush())
            fail();
        file_.close();
    }

private:
    qint64 next_ = 1; // after the header
};

// Marks a new table as dBase IV with a memo file (shapelib writes dBase III
// without one).
void markMemoTable(ReplaceFile &table, const QString &path)
{
    if (::pwrite(int(table.handle()), "\x8B", 1, 0) != 1)
        throw DbError(DbError::Kind::Io,
                      QStringLiteral("파일을 쓸 수 없습니다: %1 (%2)").arg(plat::pathInMessage(path), systemReason(errno)));
}

// Writes records' fields into one file: those that differ from before (all
// of them in a new record). Memo fields and fields of kinds this does not
// write keep their bytes (empty in a new record): a value changed there is
// refused, but for the memos of new records when a new memo file is given.
class RecordWriter {
public:
    RecordWriter(DBFHandle h, const QVector<FieldDef> &fields, const char *codePage, bool visualFox = false,
                 DbtOut *memo = nullptr)
        : h_(h), fields_(fields), codePage_(codePage), blank_(h->nRecordLength, ' '), memo_(memo)
    {
        for (int i = 0; i < fields.size(); ++i) {
            Info info;
            DBFGetFieldInfo(h, i, nullptr, &info.width, &info.decimals);
            info.native = DBFGetNativeFieldType(h, i);
            info_.append(info);
        }
        // Blank, and the binary fields of Visual FoxPro (block numbers,
        // numbers, null flags) zero.
        if (visualFox) {
            const QVector<FieldSpan> spans = fieldSpans(h);
            for (int i = 0; i < fields.size() && i < spans.size(); ++i)
                if (fields[i].type == FieldType::Other)
                    blank_.replace(spans[i].offset, spans[i].width, QByteArray(spans[i].width, '\0'));
        }
    }

    // unchanged tells whether field i holds a value already (for a record
    // of the file).
    void write(int rec, const Row &row, bool isNew, const std::function<bool(int, const QVariant &)> &unchanged = {})
    {
        if (isNew && !DBFWriteTuple(h_, rec, blank_.data()))
            throw DbError(DbError::Kind::Io, QStringLiteral("레코드를 쓸 수 없습니다."));
        const int n = int(fields_.size());
        static const QVariant kNone;
        for (int i = 0; i < n; ++i) {
            const FieldDef &f = fields_[i];
            const Info &info = info_[i];
            const QVariant &v = i < row.size() ? row[i] : kNone;
            if (unchanged && unchanged(i, v))
                continue;
            if (f.type == FieldType::Other) {
                if (memo_ && isNew && info.native == 'M') {
                    putMemo(rec, i, v.toString());
                    continue;
                }
                // The memo file is only read, and fields of other kinds keep
                // their bytes: a value changed here would be lost.
                if (unchanged || (isNew && !v.toString().isEmpty())) {
                    const char native = info.native;
                    throw DbError(DbError::Kind::NotSupported,
                                  native == 'M' ? QStringLiteral("'%1' 필드는 메모 필드여서 고칠 수 없습니다. 파일은 바뀌지 않았습니다.").arg(f.name)
                                                : QStringLiteral("'%1' 필드는 이 프로그램이 쓰지 않는 종류(%2)여서 고칠 수 없습니다. "
                                                                 "파일은 바뀌지 않았습니다.")
                                                      .arg(f.name, QString::fromLatin1(&native, 1)));
                }
                continue;
            }
            int ok = 1;
            if (!v.isValid() || v.isNull()) {
                ok = DBFWriteNULLAttribute(h_, rec, i);
            } else {
                switch (f.type) {
                case FieldType::Alpha: {
                    const QByteArray bytes = encodeText(v.toString(), codePage_, f.name);
                    if (bytes.size() > info.width)
                        throw DbError(DbError::Kind::FieldTooLong,
                                      QStringLiteral("'%1' 필드에는 %2바이트까지만 들어갑니다: %3").arg(f.name).arg(info.width).arg(v.toString()));
                    ok = DBFWriteStringAttribute(h_, rec, i, bytes.constData());
                    break;
                }
                case FieldType::Long:
                case FieldType::Number: {
                    // A field without decimals takes whole numbers only.
                    const int decimals = info.decimals;
                    bool isNumber = false;
                    const double d = v.toDouble(&isNumber);
                    if (!isNumber || !std::isfinite(d) || (decimals == 0 && d != std::trunc(d)))
                        throw DbError(DbError::Kind::Conversion,
                                      QStringLiteral("'%1' 필드에는 %2만 들어갑니다: %3")
                                          .arg(f.name, decimals == 0 ? QStringLiteral("정수") : QStringLiteral("숫자"), v.toString()));
                    // With the decimals the number has, as far as the field shows them.
                    const QByteArray text = numberText(d, decimals);
                    ok = text.size() <= info.width;
                    if (ok) {
                        char justified[256]; // a field is at most 255 wide
                        const qsizetype pad = std::min<qsizetype>(info.width, sizeof justified - 1) - text.size();
                        ok = pad >= 0;
                        if (ok) {
                            std::memset(justified, ' ', size_t(pad));
                            std::memcpy(justified + pad, text.constData(), size_t(text.size()));
                            justified[pad + text.size()] = '\0';
                            ok = DBFWriteAttributeDirectly(h_, rec, i, justified);
                        }
                    }
                    break;
                }
                case FieldType::Logical: ok = DBFWriteLogicalAttribute(h_, rec, i, v.toBool() ? 'T' : 'F'); break;
                case FieldType::Date: {
                    const QByteArray s = v.toDate().toString(QStringLiteral("yyyyMMdd")).toLatin1();
                    ok = DBFWriteAttributeDirectly(h_, rec, i, const_cast<char *>(s.constData()));
                    break;
                }
                default: break;
                }
            }
            if (!ok)
                throw DbError(DbError::Kind::FieldTooLong,
                              QStringLiteral("'%1' 필드에 값을 넣을 수 없습니다 (크기를 넘음): %2").arg(f.name, valueToText(v, f.type)));
        }
    }

private:
    // A memo of a new record into the new memo file, its block into the
    // field (an empty memo names none).
    void putMemo(int rec, int i, const QString &text)
    {
        if (text.isEmpty())
            return;
        const QByteArray bytes = encodeText(text, codePage_, fields_[i].name);
        if (bytes.size() > kMemoFieldSize)
            throw DbError(DbError::Kind::FieldTooLong, QStringLiteral("'%1' 필드의 메모가 너무 깁니다 (%2바이트, %3바이트까지).")
                                                           .arg(fields_[i].name)
                                                           .arg(bytes.size())
                                                           .arg(kMemoFieldSize));
        QByteArray block = QByteArray::number(memo_->put(bytes)).rightJustified(info_[i].width, ' ');
        if (!DBFWriteAttributeDirectly(h_, rec, i, block.data()))
            throw DbError(DbError::Kind::Io, QStringLiteral("레코드를 쓸 수 없습니다."));
    }

    struct Info {
        int width = 0;
        int decimals = 0;
        char native = 0;
    };
    DBFHandle h_;
    const QVector<FieldDef> &fields_;
    const char *codePage_;
    QVector<Info> info_;
    QByteArray blank_;
    DbtOut *memo_;
};

} // namespace

struct DBaseRows::Impl {
    QString path;
    const char *codePage = nullptr;
    quint8 version = 0;
    std::unique_ptr<Dbf> dbf;
    std::unique_ptr<MemoFile> memo;
    QVector<bool> isMemo;   // memo fields, read from the memo file
    QVector<FieldDef> fields;
    QVector<FieldSpan> layout;
    QVector<int> live;      // record numbers of the records not deleted, when some are
    QString notice;         // why memo fields read empty
    qint64 count = 0;
    // Decoded records: the last two runs read. A record asked right after
    // the two before it starts a run of kRun; one asked elsewhere (a list
    // shown in another order) is a run of its own.
    static constexpr qint64 kRun = 256;
    struct Run {
        qint64 first = -1;
        quint64 fields = 0; // those decoded (isMarked)
        QVector<Row> rows;
    };
    Run runs[2];
    int nextRun = 0;
    qint64 asked = -1, askedBefore = -2;
    AheadRows ahead;

    const Row &held(qint64 index, quint64 only)
    {
        if (index < 0 || index >= count)
            throw DbError(DbError::Kind::NotEditing, QStringLiteral("레코드가 없습니다."));
        const bool inOrder = index == asked + 1 && asked == askedBefore + 1;
        askedBefore = asked;
        asked = index;
        for (const Run &run : runs)
            if (index >= run.first && index < run.first + run.rows.size() && (run.fields & only) == only)
                return run.rows[qsizetype(index - run.first)];
        if (const Row *row = ahead.find(index))
            return *row;
        Run &run = runs[nextRun];
        nextRun = 1 - nextRun;
        run.first = -1;
        decode(index, inOrder ? std::min(index + kRun, count) : index + 1, run.rows, only);
        run.first = index;
        run.fields = only;
        return run.rows.front();
    }

    qint64 placeOf(qint64 index) const { return live.isEmpty() ? index : live[qsizetype(index)]; }

    // Text is read as bytes first and decoded in one piece: pieces are
    // separated by NUL, which no text holds. Texts of CP949 files that were
    // kept as UTF-8 behind the mark EF BB BF are decoded apart.
    // Only the fields marked in only are decoded (bit i for field i, those
    // from 64 on when all are marked); the others stay invalid.
    void decode(qint64 from, qint64 to, QVector<Row> &out, quint64 only = ~quint64(0))
    {
        decodeEach(to - from, [from](qint64 k) { return from + k; }, out, only);
    }
    // The records indexAt(0) ... indexAt(records - 1), in that order.
    template <class IndexAt>
    void decodeEach(qint64 records, IndexAt indexAt, QVector<Row> &out, quint64 only)
    {
        const int n = int(fields.size());
        DBFHandle h = dbf->h;
        out.clear();
        out.reserve(records);
        QByteArray joined;
        QVector<QPair<int, int>> where; // (row, field) of each piece
        for (qint64 k = 0; k < records; ++k) {
            const int r = int(placeOf(indexAt(k)));
            Row row(n);
            for (int i = 0; i < n; ++i) {
                const FieldDef &f = fields[i];
                if (!isMarked(only, i))
                    continue;
                QByteArray bytes;
                if (isMemo[i]) {
                    // Decoded apart: a memo many records name is held once.
                    const QString text = memo ? memo->text(memoBlock(h, r, layout[i]), codePage) : QString();
                    if (!text.isEmpty())
                        row[i] = text;
                    continue;
                } else if (DBFIsAttributeNULL(h, r, i)) {
                    continue;
                } else if (f.type == FieldType::Alpha || f.type == FieldType::Other) {
                    bytes = rawText(h, r, layout[i]);
                } else {
                    const char *s = DBFReadStringAttribute(h, r, i);
                    bytes = QByteArray(s ? s : "");
                }
                switch (f.type) {
                case FieldType::Long: {
                    const qlonglong v = bytes.trimmed().toLongLong();
                    row[i] = v == int(v) ? QVariant(int(v)) : QVariant(v);
                    break;
                }
                case FieldType::Number: row[i] = bytes.trimmed().toDouble(); break;
                case FieldType::Logical: {
                    const char c = bytes.trimmed().isEmpty() ? '?' : char(std::toupper(bytes.trimmed()[0]));
                    if (c == 'T' || c == 'Y')
                        row[i] = true;
                    else if (c == 'F' || c == 'N')
                        row[i] = false;
                    break;
                }
                case FieldType::Date: {
                    const QDate date = QDate::fromString(QString::fromLatin1(bytes.trimmed()), QStringLiteral("yyyyMMdd"));
                    if (date.isValid())
                        row[i] = date;
                    break;
                }
                default:
                    if (bytes.isEmpty())
                        break;
                    if (markedUtf8(bytes, codePage)) {
                        row[i] = plat::fromUtf8Exact(bytes.mid(kUtf8Mark.size()));
                        break;
                    }
                    joined += bytes;
                    joined += '\0';
                    where.append({int(out.size()), i});
                }
            }
            out.append(row);
        }
        const QString text = plat::fromCodePage(joined, codePage);
        qsizetype at = 0;
        for (const auto &w : where) {
            qsizetype end = text.indexOf(QChar(0), at);
            if (end < 0)
                end = text.size();
            out[w.first][w.second] = text.mid(at, end - at);
            at = end + 1;
        }
    }
};

DBaseRows::DBaseRows(const QString &path) : d(std::make_unique<Impl>())
{
    d->path = path;
    const Header header = checkHeader(path);
    d->codePage = codePageOf(header.driver);
    d->version = header.version;
    d->dbf = std::make_unique<Dbf>(path, "rb");
    DBFHandle h = d->dbf->h;
    if (!h)
        damaged(ListKind::DBase, path, QStringLiteral("열 수 없음"));
    const int n = DBFGetFieldCount(h);
    QVector<char> native(n);
    for (int i = 0; i < n; ++i) {
        d->fields.append(fieldOf(h, i, native[i]));
        d->isMemo.append(native[i] == 'M');
    }
    d->layout = fieldSpans(h);
    if (d->isMemo.contains(true)) {
        auto memo = std::make_unique<MemoFile>(path, d->version);
        if (memo->isOpen()) {
            d->memo = std::move(memo);
        } else {
            QStringList names;
            for (int i = 0; i < n; ++i)
                if (d->isMemo[i])
                    names << d->fields[i].name;
            d->notice = memo->whyEmpty(names.join(QStringLiteral(", ")));
        }
    }
    const int count = DBFGetRecordCount(h);
    if (d->memo) {
        // Those within the file (and its first 2^32 blocks: memo files
        // are not that long) as 4 bytes each.
        const qint64 last = std::min(d->memo->lastBlock(), kMaxNamed);
        std::vector<quint32> blocks;
        blocks.reserve(size_t(count) * size_t(std::count(d->isMemo.cbegin(), d->isMemo.cend(), true)));
        for (int k = 0; k < count; ++k)
            for (int i = 0; i < n; ++i)
                if (d->isMemo[i])
                    if (const qint64 block = memoBlock(h, k, d->layout[i]); block > 0 && block <= last)
                        blocks.push_back(quint32(block));
        d->memo->setNamedBlocks(std::move(blocks));
    }
    // The records not deleted: listed only when some are.
    int r = 0;
    while (r < count && !DBFIsRecordDeleted(h, r))
        ++r;
    if (r < count) {
        for (int k = 0; k < r; ++k)
            d->live.append(k);
        for (; r < count; ++r)
            if (!DBFIsRecordDeleted(h, r))
                d->live.append(r);
        d->count = d->live.size();
    } else {
        d->count = count;
    }
}

DBaseRows::~DBaseRows() = default;

const QVector<FieldDef> &DBaseRows::fields() const { return d->fields; }
qint64 DBaseRows::count() const { return d->count; }
qint64 DBaseRows::place(qint64 index) const { return d->placeOf(index); }
const QString &DBaseRows::notice() const { return d->notice; }

const Row &DBaseRows::row(qint64 index) { return d->held(index, ~quint64(0)); }

void DBaseRows::readAhead(const std::vector<qint64> &indexes)
{
    d->ahead.read(indexes, d->count, [this](const std::vector<qint64> &sorted, QVector<Row> &rows) {
        d->decodeEach(qint64(sorted.size()), [&sorted](qint64 k) { return sorted[size_t(k)]; }, rows, ~quint64(0));
    });
}

const Row &DBaseRows::rowFields(qint64 index, quint64 fields)
{
    // Beyond 64 fields a mark stands for none but all (isMarked).
    return d->held(index, d->fields.size() > 64 ? ~quint64(0) : fields);
}

ListData readDBase(const QString &path)
{
    DBaseRows source(path);
    ListData d;
    d.kind = ListKind::DBase;
    d.file = path;
    d.fields = source.fields();
    d.rows.reserve(source.count());
    d.places.reserve(source.count());
    for (qint64 i = 0; i < source.count(); ++i) {
        d.rows.append(source.row(i));
        d.places.append(source.place(i));
    }
    return d;
}

namespace {

void checkWritable(const QString &path)
{
    const QFileInfo fi(path);
    if (!fi.isFile())
        throw DbError(DbError::Kind::MissingTable, QStringLiteral("파일이 없습니다: %1").arg(plat::pathInMessage(path)));
    if (!writableFile(path))
        throw DbError(DbError::Kind::ReadOnly, QStringLiteral("읽기 전용 파일입니다: %1").arg(plat::pathInMessage(path)));
}

} // namespace

void openEditCopy(const QString &path, ReplaceFile &copy, bool withContents)
{
    checkWritable(path);
    if (!(withContents ? copy.openWithOldBytes() : copy.open(QIODevice::ReadWrite)))
        copy.fail(path);
}

void commitEdit(ReplaceFile &copy, const QString &path)
{
    if (!copy.commit())
        copy.fail(path);
}

QString copyAside(const QString &path, QTemporaryFile &tmp)
{
    checkWritable(path);
    tmp.setFileTemplate(plat::instanceTempFolder() + QStringLiteral("/edit-XXXXXX"));
    QFile src(path);
    if (!tmp.open() || !src.open(QIODevice::ReadOnly) || copyBytes(src, tmp) || !tmp.flush())
        throw DbError(DbError::Kind::Io, QStringLiteral("파일을 복사할 수 없습니다: %1").arg(plat::pathInMessage(path)));
    tmp.close();
    return tmp.fileName();
}

void replaceFrom(QTemporaryFile &tmp, const QString &path)
{
    ReplaceFile out(path);
    QFile from(tmp.fileName());
    if (!out.open(QIODevice::WriteOnly))
        out.fail(path);
    if (!from.open(QIODevice::ReadOnly) || copyBytes(from, out))
        throw DbError(DbError::Kind::Io,
                      QStringLiteral("파일을 쓸 수 없습니다: %1 (%2)").arg(plat::pathInMessage(path), out.errorString()));
    commitEdit(out, path);
}

void writeDBaseRows(ListData &data, const QVector<int> &changed, const Progress &progress)
{
    checkWritable(data.file);
    // What the file holds now: only fields that differ from it are written.
    const ListData before = readDBase(data.file);
    const Header header = checkHeader(data.file);
    const char *codePage = codePageOf(header.driver);

    ReplaceFile tmp(data.file);
    openEditCopy(data.file, tmp, true);

    // Where each record of the file is in `before`.
    QHash<qint64, int> beforeAt;
    beforeAt.reserve(before.places.size());
    for (int i = int(before.places.size()) - 1; i >= 0; --i)
        beforeAt.insert(before.places[i], i);
    QVector<qint64> newPlaces;
    {
        Dbf dbf(tmp, "rb+");
        if (!dbf.h)
            throw DbError(DbError::Kind::Io, QStringLiteral("파일을 열 수 없습니다: %1").arg(plat::pathInMessage(data.file)));
        const int n = DBFGetFieldCount(dbf.h);
        if (n != data.fields.size())
            throw DbError(DbError::Kind::BadFormat, QStringLiteral("파일의 필드가 바뀌었습니다: %1").arg(plat::pathInMessage(data.file)));
        int next = DBFGetRecordCount(dbf.h);
        RecordWriter writer(dbf.h, data.fields, codePage, isVisualFox(header.version));
        qint64 done = 0;
        for (int idx : changed) {
            constexpr int kTellEvery = 1024;
            if (progress && ++done % kTellEvery == 0 && !progress(done, changed.size()))
                throw DbError::stopped();
            if (idx < 0 || idx >= data.rows.size())
                continue;
            const bool isNew = idx >= data.places.size();
            const int rec = isNew ? next++ : int(data.places[idx]);
            const int beforeIndex = isNew ? -1 : beforeAt.value(rec, -1);
            const Row *was = beforeIndex >= 0 ? &before.rows[beforeIndex] : nullptr;
            std::function<bool(int, const QVariant &)> unchanged;
            if (was)
                unchanged = [was](int i, const QVariant &v) { return sameValue(v, was->value(i)); };
            writer.write(rec, data.rows[idx], isNew, unchanged);
            if (isNew)
                newPlaces.append(rec);
        }
        dbf.close(data.file); // writes its header
    }
    commitEdit(tmp, data.file);
    data.places += newPlaces;
}

bool DBaseRows::writeEdits(const RowEdits &edits, const Progress &progress)
{
    const QString &path = d->path;
    ReplaceFile tmp(path);
    openEditCopy(path, tmp, true);
    {
        Dbf dbf(tmp, "rb+");
        if (!dbf.h)
            throw DbError(DbError::Kind::Io, QStringLiteral("파일을 열 수 없습니다: %1").arg(plat::pathInMessage(path)));
        if (DBFGetFieldCount(dbf.h) != d->fields.size())
            throw DbError(DbError::Kind::BadFormat, QStringLiteral("파일의 필드가 바뀌었습니다: %1").arg(plat::pathInMessage(path)));
        int next = DBFGetRecordCount(dbf.h);
        const std::vector<qint64> changed = edits.changedIndexes();
        const std::vector<qint64> deleted = edits.deletedIndexes();
        const qint64 total = qint64(changed.size() + deleted.size());
        qint64 done = 0;
        constexpr int kTellEvery = 1024;
        RecordWriter writer(dbf.h, d->fields, d->codePage, isVisualFox(d->version));
        // The records as the file holds them, decoded a run at a time: from
        // a changed record up to the last changed one within kRun records,
        // the fields marked in any of them.
        QVector<Row> was;
        qint64 wasFirst = 0;
        for (size_t k = 0; k < changed.size(); ++k) {
            const qint64 idx = changed[k];
            if (progress && ++done % kTellEvery == 0 && !progress(done, total))
                throw DbError::stopped();
            if (idx >= d->count) {
                writer.write(next++, *edits.row(idx), true);
                continue;
            }
            // Fields not marked changed hold what the file holds; only the
            // marked ones are read to tell.
            const quint64 marked = edits.changedFields(idx);
            if (idx - wasFirst >= was.size()) {
                quint64 fields = marked;
                size_t last = k;
                for (size_t j = k + 1; j < changed.size() && changed[j] < std::min(idx + Impl::kRun, d->count); ++j) {
                    fields |= edits.changedFields(changed[j]);
                    last = j;
                }
                d->decode(idx, changed[last] + 1, was, fields);
                wasFirst = idx;
            }
            const Row &before = was[qsizetype(idx - wasFirst)];
            writer.write(int(place(idx)), *edits.row(idx), false, [&](int i, const QVariant &v) {
                return !isMarked(marked, i) || sameValue(v, before.value(i));
            });
        }
        for (qint64 idx : deleted) {
            if (progress && ++done % kTellEvery == 0 && !progress(done, total))
                throw DbError::stopped();
            if (idx < d->count && !DBFMarkRecordDeleted(dbf.h, int(place(idx)), 1))
                throw DbError(DbError::Kind::Io, QStringLiteral("레코드를 지울 수 없습니다: %1").arg(plat::pathInMessage(path)));
        }
        if (progress && !progress(total, total))
            throw DbError::stopped();
        dbf.close(path); // writes its header
    }
    commitEdit(tmp, path);
    return false;
}

void createDBase(const QString &path, const QVector<FieldDef> &fields)
{
    writeDBase(path, fields, 0, {});
}

void writeDBase(const QString &path, const QVector<FieldDef> &fields, qint64 count,
                const std::function<const Row &(qint64)> &rowAt, const Progress &progress)
{
    if (count > std::numeric_limits<int>::max() - 1)
        throw DbError(DbError::Kind::BadFormat, QStringLiteral("레코드가 너무 많습니다: %1").arg(plat::pathInMessage(path)));
    ReplaceFile tmp(path);
    if (!tmp.open(QIODevice::WriteOnly))
        tmp.fail(path);
    const QString memoPath = fileBeside(path, QStringLiteral("dbt"));
    std::optional<DbtOut> memo; // when a field is a memo
    {
        Dbf dbf(tmp, "wb", QByteArray("LDID/" + QByteArray::number(kKoreanDriver)).constData());
        DBFHandle h = dbf.h;
        if (!h)
            throw DbError(DbError::Kind::Io, QStringLiteral("파일을 만들 수 없습니다: %1").arg(plat::pathInMessage(path)));
        const QDate today = QDate::currentDate(); // the header's last update
        DBFSetLastModifiedDate(h, today.year() - 1900, today.month(), today.day());
        const QVector<QByteArray> names = dbaseFieldNames(fields);
        for (int i = 0; i < fields.size(); ++i) {
            const FieldDef &f = fields[i];
            const QByteArray &name = names[i];
            int ok = -1;
            switch (f.type) {
            case FieldType::Short:
            case FieldType::Long:
            case FieldType::AutoInc: ok = DBFAddField(h, name.constData(), FTInteger, 11, 0); break;
            case FieldType::Number:
            case FieldType::Currency:
                ok = DBFAddField(h, name.constData(), FTDouble, 20, f.decimals >= 0 ? std::min(f.decimals, 15) : 6);
                break;
            case FieldType::Logical: ok = DBFAddField(h, name.constData(), FTLogical, 1, 0); break;
            case FieldType::Date: ok = DBFAddNativeFieldType(h, name.constData(), 'D', 8, 0); break;
            // As the text they show (hh:mm:ss, yyyy-MM-dd hh:mm:ss).
            case FieldType::Time: ok = DBFAddField(h, name.constData(), FTString, 8, 0); break;
            case FieldType::Timestamp: ok = DBFAddField(h, name.constData(), FTString, 19, 0); break;
            default:
                // Memos, and texts longer than a text field holds, in the memo file.
                if (isMemoField(f))
                    ok = DBFAddNativeFieldType(h, name.constData(), 'M', 10, 0);
                else
                    ok = DBFAddField(h, name.constData(), FTString, std::clamp(f.size > 0 ? f.size : 50, 1, 254), 0);
                break;
            }
            if (ok < 0)
                throw DbError(DbError::Kind::BadFormat, QStringLiteral("dBase 필드를 만들 수 없습니다: %1").arg(f.name));
        }
        // The records, by the fields as the file holds them.
        QVector<FieldDef> stored;
        for (int i = 0; i < fields.size(); ++i) {
            char native = 0;
            FieldDef f = fieldOf(h, i, native);
            f.name = fields[i].name;
            stored.append(f);
        }
        if (std::any_of(stored.cbegin(), stored.cend(), [](const FieldDef &f) { return f.type == FieldType::Other; }))
            memo.emplace(memoPath);
        RecordWriter writer(h, stored, codePageOf(kKoreanDriver), false, memo ? &*memo : nullptr);
        constexpr int kTellEvery = 1024;
        for (qint64 r = 0; r < count; ++r) {
            if (progress && r % kTellEvery == 0 && !progress(r, count))
                throw DbError::stopped();
            writer.write(int(r), rowAt(r), true);
        }
        if (progress && !progress(count, count))
            throw DbError::stopped();
        dbf.close(path); // writes its header
        if (memo) {
            memo->finish();
            markMemoTable(tmp, path);
        }
    }
    replaceTable(tmp, path, memoPath, memo ? &*memo : nullptr);
}

} // namespace plat::db

namespace plat::db {

void deleteDBaseRows(ListData &data, const QVector<int> &rows)
{
    ReplaceFile tmp(data.file);
    openEditCopy(data.file, tmp, true);
    {
        Dbf dbf(tmp, "rb+");
        if (!dbf.h)
            throw DbError(DbError::Kind::Io, QStringLiteral("파일을 열 수 없습니다: %1").arg(plat::pathInMessage(data.file)));
        for (int idx : rows) {
            if (idx < 0 || idx >= data.places.size())
                continue;
            if (!DBFMarkRecordDeleted(dbf.h, int(data.places[idx]), 1))
                throw DbError(DbError::Kind::Io, QStringLiteral("레코드를 지울 수 없습니다: %1").arg(plat::pathInMessage(data.file)));
        }
        dbf.close(data.file);
    }
    commitEdit(tmp, data.file);
    QVector<int> sorted = rows;
    std::sort(sorted.begin(), sorted.end(), std::greater<int>());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    for (int idx : sorted) {
        if (idx < 0 || idx >= data.rows.size())
            continue;
        data.rows.removeAt(idx);
        if (idx < data.places.size())
            data.places.removeAt(idx);
    }
}

void restructureDBase(const QString &path, const QVector<FieldDef> &fields, const QVector<int> &sourceOf,
                      const Progress &progress)
{
    // The new table is written as the old one is: its header (version,
    // flags, code page) and what follows the field list (Visual FoxPro's
    // backlink) are kept, a field that keeps its kind keeps its description
    // and bytes (memo block numbers among them: the memo file stays as it
    // is), and text fields are written anew at their size.
    const Header header = checkHeader(path);
    const char *codePage = codePageOf(header.driver);
    QByteArray head, descriptors, after;
    {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            throw DbError(DbError::Kind::MissingTable, QStringLiteral("파일을 열 수 없습니다: %1").arg(plat::pathInMessage(path)));
        head = f.read(32);
        const QByteArray rest = f.read(le16(reinterpret_cast<const uchar *>(head.constData()) + 8) - 32);
        qsizetype end = 0;
        while (end + 32 <= rest.size() && rest[end] != '\x0D')
            end += 32;
        descriptors = rest.first(end);
        after = rest.mid(end + 1);
    }
    ReplaceFile out(path);
    openEditCopy(path, out, false);
    {
        Dbf src(path, "rb");
        if (!src.h)
            damaged(ListKind::DBase, path, QStringLiteral("열 수 없음"));
        const QVector<FieldSpan> old = fieldSpans(src.h);
        const int oldCount = int(old.size());
        if (descriptors.size() < qsizetype(oldCount) * 32)
            damaged(ListKind::DBase, path, QStringLiteral("필드 설명"));

        QByteArray newDescriptors;
        QVector<FieldSpan> spans;
        int recordLength = 1;
        for (int i = 0; i < fields.size(); ++i) {
            const int from = sourceOf.value(i, -1);
            const QByteArray name = plat::encodeAnsi(fields[i].name);
            if (name.isEmpty() || name.size() > 10)
                throw DbError(DbError::Kind::BadFormat,
                              QStringLiteral("dBase 필드 이름은 1~10바이트여야 합니다: %1").arg(fields[i].name));
            QByteArray d(32, '\0');
            int width = 0;
            if (from < 0 || from >= oldCount || fields[i].type == FieldType::Alpha) {
                width = fields[i].size;
                if (width < 1 || width > 254)
                    throw DbError(DbError::Kind::BadFormat, QStringLiteral("필드 크기는 1~254이어야 합니다: %1").arg(width));
                if (from >= 0 && from < oldCount && DBFGetNativeFieldType(src.h, from) == 'C')
                    d = descriptors.mid(qsizetype(from) * 32, 32); // its flags
                d[11] = 'C';
                d[16] = char(width);
                d[17] = 0;
            } else {
                d = descriptors.mid(qsizetype(from) * 32, 32);
                width = old[from].width;
            }
            d.replace(0, 11, name.leftJustified(11, '\0'));
            // Visual FoxPro states where the field lies in the record.
            const quint32 at = isVisualFox(header.version) ? quint32(recordLength) : le32(reinterpret_cast<const uchar *>(d.constData()) + 12);
            for (int k = 0; k < 4; ++k)
                d[12 + k] = char(at >> (8 * k));
            spans.append({recordLength, width});
            recordLength += width;
            newDescriptors += d;
        }
        if (recordLength > 0xFFFF)
            throw DbError(DbError::Kind::BadFormat, QStringLiteral("필드 크기의 합이 너무 큽니다: %1").arg(plat::pathInMessage(path)));
        // A memo field that becomes text takes the memo's text.
        std::unique_ptr<DBaseRows> memos;
        for (int i = 0; i < fields.size() && !memos; ++i) {
            const int from = sourceOf.value(i, -1);
            if (from >= 0 && from < oldCount && fields[i].type == FieldType::Alpha && DBFGetNativeFieldType(src.h, from) == 'M')
                memos = std::make_unique<DBaseRows>(path);
        }

        auto put = [&](const QByteArray &b) {
            if (out.write(b) != b.size())
                throw DbError(DbError::Kind::Io, QStringLiteral("파일을 쓸 수 없습니다: %1").arg(plat::pathInMessage(path)));
        };
        const qint64 headerLength = 32 + newDescriptors.size() + 1 + after.size();
        if (headerLength > 0xFFFF)
            throw DbError(DbError::Kind::BadFormat, QStringLiteral("필드가 너무 많습니다: %1").arg(plat::pathInMessage(path)));
        put(head); // the counts are written at the end
        put(newDescriptors + '\x0D' + after);

        const int count = DBFGetRecordCount(src.h);
        const int oldLength = old.isEmpty() ? 1 : old.last().offset + old.last().width;
        quint32 written = 0;
        qint64 live = 0;
        QByteArray record(recordLength, ' ');
        for (int r = 0; r < count; ++r) {
            constexpr int kTellEvery = 4096;
            if (progress && r > 0 && r % kTellEvery == 0 && !progress(r, count))
                throw DbError::stopped();
            if (DBFIsRecordDeleted(src.h, r))
                continue;
            const char *tuple = DBFReadTuple(src.h, r);
            if (!tuple)
                damaged(ListKind::DBase, path, QStringLiteral("레코드를 읽을 수 없음"));
            const QByteArray was(tuple, oldLength);
            record.fill(' ');
            for (int i = 0; i < fields.size(); ++i) {
                const int from = sourceOf.value(i, -1);
                if (from < 0 || from >= oldCount)
                    continue;
                QByteArray raw = was.mid(old[from].offset, old[from].width);
                if (fields[i].type == FieldType::Alpha) {
                    if (memos && DBFGetNativeFieldType(src.h, from) == 'M') {
                        raw = encodeText(live < memos->count() ? memos->row(live).value(from).toString() : QString(), codePage,
                                         fields[i].name);
                    } else {
                        // An empty value stays empty (an empty date is "00000000").
                        if (DBFIsAttributeNULL(src.h, r, from))
                            continue;
                        while (raw.endsWith(' ') || raw.endsWith('\0'))
                            raw.chop(1);
                    }
                    if (raw.size() > fields[i].size)
                        throw DbError(DbError::Kind::FieldTooLong,
                                      QStringLiteral("'%1' 필드를 %2바이트로 줄이면 값이 잘립니다: %3")
                                          .arg(fields[i].name)
                                          .arg(fields[i].size)
                                          .arg(isCp949(codePage) ? plat::decodeAnsi(raw) : plat::fromCodePage(raw, codePage)));
                }
                record.replace(spans[i].offset, raw.size(), raw);
            }
            put(record);
            ++written;
            ++live;
        }
        put(QByteArray(1, '\x1A'));
        // The date of the change and the counts.
        const QDate today = QDate::currentDate();
        QByteArray counts(11, '\0');
        counts[0] = char(std::clamp(today.year() - 1900, 0, 255));
        counts[1] = char(today.month());
        counts[2] = char(today.day());
        for (int k = 0; k < 4; ++k)
            counts[3 + k] = char(written >> (8 * k));
        counts[7] = char(headerLength);
        counts[8] = char(headerLength >> 8);
        counts[9] = char(recordLength);
        counts[10] = char(recordLength >> 8);
        if (!out.seek(1))
            throw DbError(DbError::Kind::Io, QStringLiteral("파일을 쓸 수 없습니다: %1").arg(plat::pathInMessage(path)));
        put(counts);
        if (progress && !progress(count, count))
            throw DbError::stopped();
        if (!out.flush())
            throw DbError(DbError::Kind::Io, QStringLiteral("파일을 쓸 수 없습니다: %1").arg(plat::pathInMessage(path)));
    } // closes the old file
    commitEdit(out, path);
}

} // namespace plat::db
