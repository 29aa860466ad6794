/*
 * Reads and writes compound binary files, the sector-based container of Excel 97-2003 workbooks.
 * Reader parses the header and FAT of a device, then finds a named stream's sectors or, for a
 * small stream, its bytes from the mini stream. StreamReader keeps only that result and reads byte
 * ranges on demand, merging adjacent sectors into single reads. writeSingleStream builds a
 * container with 512-byte sectors that holds one stream and no mini stream. Damage throws
 * DbError(BadFormat), device failures DbError(Io), and an absent stream DbError(MissingTable).
 */
#include "platform/db/CompoundFile.h"

#include "platform/db/DataSet.h"
#include "platform/db/LittleEndian.h"

#include <QBuffer>
#include <QVector>

#include <algorithm>
#include <cstring>

namespace plat::db::cfb {

namespace {

// kEnd closes a chain, kFree marks an unused sector or field, and kFatSector and kDifatSector mark
// sectors that hold the FAT or the DIFAT themselves.
constexpr quint32 kEnd = 0xFFFFFFFE;
constexpr quint32 kFree = 0xFFFFFFFF;
constexpr quint32 kFatSector = 0xFFFFFFFD;
constexpr quint32 kDifatSector = 0xFFFFFFFC;

[[noreturn]] void damaged(const QString &why)
{
    throw DbError(DbError::Kind::BadFormat, QStringLiteral("파일의 구조가 손상되었습니다 (%1).").arg(why));
}


// The container read from a device: the header, the FAT and the directory
// held, each sector read when asked for.
class Reader {
public:
    // Accepts only 512- or 4096-byte sectors (shift 9 or 12) and 64-byte mini sectors, then loads
    // the whole FAT; the directory is read again by each find.
    explicit Reader(QIODevice &file) : file_(file), size_(file.size())
    {
        head_ = readAt(0, 512);
        b = reinterpret_cast<const uchar *>(head_.constData());
        if (head_.size() < 512 || !head_.startsWith(QByteArray::fromHex("D0CF11E0A1B11AE1")))
            damaged(QStringLiteral("복합 파일이 아님"));
        const unsigned shift = le16(b + 30);
        if (shift != 9 && shift != 12)
            damaged(QStringLiteral("섹터 크기"));
        sector = qint64(1) << shift;
        if (le16(b + 32) != 6)
            damaged(QStringLiteral("작은 섹터 크기"));
        // Example: a 4608-byte file with 512-byte sectors gives (4608 - 1) / 512 = 8; a trailing
        // partial sector is counted here but sectorOffset rejects it.
        sectors = (size_ - sector + sector - 1) / sector; // sector 0 follows the header's sector
        if (sectors < 1)
            damaged(QStringLiteral("크기"));
        readFat();
    }

    // A failed seek or a short read throws DbError(Io), so callers never get partial data.
    QByteArray readAt(qint64 at, qint64 n) const
    {
        QByteArray out(qsizetype(n), Qt::Uninitialized);
        if (!file_.seek(at) || file_.read(out.data(), n) != n)
            throw DbError(DbError::Kind::Io, QStringLiteral("파일을 읽을 수 없습니다 (%1).").arg(file_.errorString()));
        return out;
    }

    // Where sector i lies in the file; -1 past its end.
    qint64 sectorOffset(quint32 i) const
    {
        // With 4096-byte sectors, sector 0 starts at 4096 even though the header fills only 512
        // bytes of its sector.
        const qint64 off = sector + qint64(i) * sector;
        return qint64(i) < sectors && off + sector <= size_ ? off : -1;
    }

    QByteArray sectorAt(quint32 i) const
    {
        const qint64 off = sectorOffset(i);
        return off < 0 ? QByteArray() : readAt(off, sector);
    }

    // A chain of sectors from the FAT (or the mini FAT), each used once.
    QVector<quint32> chain(quint32 start, const QVector<quint32> &table) const
    {
        QVector<quint32> out;
        QVector<bool> seen(table.size(), false);
        // start == kEnd gives an empty chain; a link that is not an index into the table throws,
        // and so does revisiting a sector, so a cyclic chain cannot loop forever.
        for (quint32 s = start; s != kEnd;) {
            if (qint64(s) >= table.size() || seen[s])
                damaged(QStringLiteral("섹터 연결"));
            seen[s] = true;
            out.append(s);
            s = table[s];
        }
        return out;
    }

    // The chain's sectors in the file, checked to hold size bytes.
    QVector<quint32> streamChain(quint32 start, quint64 size) const
    {
        const QVector<quint32> out = chain(start, fat);
        for (quint32 s : out)
            if (sectorOffset(s) < 0)
                damaged(QStringLiteral("파일 끝을 넘는 섹터"));
        // kMaxDir means the length is unknown (the directory) and skips this check; otherwise a
        // size of 5000 with 512-byte sectors needs at least 10 sectors.
        if (size != kMaxDir && quint64(out.size()) * quint64(sector) < size)
            damaged(QStringLiteral("스트림 크기"));
        return out;
    }

    QByteArray readChain(quint32 start, quint64 size) const
    {
        QByteArray out;
        for (quint32 s : streamChain(start, size))
            out.append(sectorAt(s));
        if (size != kMaxDir)
            out.truncate(qsizetype(size));
        return out;
    }

    // The named stream: its sectors, or its bytes when it lives in the
    // mini stream.
    struct Found {
        quint64 size = 0;
        QVector<quint32> sectors;
        QByteArray bytes;
        bool held = false;
    };
    // Reads the directory chain named at header offset 48 as 128-byte entries; entry 0 must be the
    // root (type 5), and only stream entries (type 2) from entry 1 on are matched,
    // case-insensitively, the first match winning.
    Found find(const QString &name) const
    {
        const QByteArray dir = readChain(le32(b + 48), kMaxDir);
        const auto *d = reinterpret_cast<const uchar *>(dir.constData());
        const qint64 entries = dir.size() / 128;
        if (entries < 1 || d[66] != 5)
            damaged(QStringLiteral("루트 항목"));
        // Every entry's name (the root's and unused ones too) must fit its
        // 64 bytes: readers convert the names by the length the entry claims.
        for (qint64 i = 0; i < entries; ++i) {
            const uchar *e = d + i * 128;
            const unsigned nameLen = le16(e + 64);
            if (e[66] > 5 || nameLen > 64 || nameLen % 2)
                damaged(QStringLiteral("디렉터리 항목"));
        }
        for (qint64 i = 1; i < entries; ++i) {
            const uchar *e = d + i * 128;
            const unsigned nameLen = le16(e + 64);
            if (e[66] != 2 || nameLen < 2)
                continue;
            QString n;
            // The name length counts the terminating zero, so the last UTF-16 unit is skipped: a
            // length of 10 gives four characters.
            for (unsigned k = 0; k + 2 < nameLen; k += 2)
                n.append(QChar(char16_t(le16(e + k))));
            if (n.compare(name, Qt::CaseInsensitive) != 0)
                continue;
            const quint32 start = le32(e + 116);
            Found f;
            // Only the low 32 bits of the size are read, and a size above the file's own size
            // counts as damage.
            f.size = le32(e + 120);
            if (f.size > quint64(size_))
                damaged(QStringLiteral("스트림 크기"));
            // The cutoff at header offset 56 decides: larger streams keep a sector list read
            // lazily, smaller ones are copied whole from the mini stream now.
            if (f.size >= le32(b + 56)) {
                f.sectors = streamChain(start, f.size);
            } else {
                f.bytes = readMini(start, f.size, d);
                f.held = true;
            }
            return f;
        }
        throw DbError(DbError::Kind::MissingTable, QStringLiteral("'%1' 스트림이 없습니다.").arg(name));
    }

    // Sector size in bytes after construction; StreamReader copies it.
    qint64 sector = 512;

private:
    // Passed as a size to mean the length is unknown: the full chain is read, unchecked and
    // untruncated.
    static constexpr quint64 kMaxDir = ~quint64(0);

    // The header lists up to 109 FAT sectors from offset 76; the rest come from the DIFAT chain at
    // offset 68, each DIFAT sector holding sector/4 - 1 numbers and, in its last field, the next
    // DIFAT sector. The step bound stops a looping DIFAT chain.
    void readFat()
    {
        const quint32 fatSectors = le32(b + 44);
        if (fatSectors == 0 || qint64(fatSectors) > sectors)
            damaged(QStringLiteral("FAT 섹터 수"));
        QVector<quint32> where;
        for (quint32 k = 0; k < std::min<quint32>(fatSectors, 109); ++k)
            where.append(le32(b + 76 + 4 * k));
        quint32 difat = le32(b + 68);
        for (qint64 steps = 0; where.size() < qint64(fatSectors) && difat != kEnd && difat != kFree; ++steps) {
            const QByteArray bytes = sectorAt(difat);
            if (bytes.isEmpty() || steps > sectors)
                damaged(QStringLiteral("DIFAT"));
            const auto *p = reinterpret_cast<const uchar *>(bytes.constData());
            const qint64 per = sector / 4 - 1;
            for (qint64 j = 0; j < per && where.size() < qint64(fatSectors); ++j)
                where.append(le32(p + 4 * j));
            difat = le32(p + 4 * per);
        }
        // Fewer numbers than the header's count means the DIFAT chain ended early.
        if (where.size() != qint64(fatSectors))
            damaged(QStringLiteral("FAT 위치"));
        fat.reserve(qsizetype(fatSectors) * (sector / 4));
        for (quint32 s : where) {
            const QByteArray bytes = sectorAt(s);
            if (bytes.isEmpty())
                damaged(QStringLiteral("FAT 위치"));
            const auto *p = reinterpret_cast<const uchar *>(bytes.constData());
            for (qint64 j = 0; j < sector / 4; ++j)
                fat.append(le32(p + 4 * j));
        }
    }

    // The mini stream is the root entry's own stream (start at 116, size at 120); mini sector s is
    // the 64 bytes at s * 64 inside it.
    QByteArray readMini(quint32 start, quint64 size, const uchar *root) const
    {
        const QByteArray container = readChain(le32(root + 116), le32(root + 120));
        const quint32 miniFatStart = le32(b + 60);
        QVector<quint32> miniFat;
        // Without a mini FAT the table stays empty, so only a stream starting at kEnd, of size 0,
        // passes chain and the size check below.
        if (miniFatStart != kEnd) {
            const QByteArray mf = readChain(miniFatStart, quint64(le32(b + 64)) * quint64(sector));
            for (qsizetype j = 0; j + 4 <= mf.size(); j += 4)
                miniFat.append(le32(reinterpret_cast<const uchar *>(mf.constData()) + j));
        }
        QByteArray out;
        for (quint32 s : chain(start, miniFat)) {
            const qint64 off = qint64(s) * 64;
            if (off + 64 > container.size())
                damaged(QStringLiteral("작은 섹터"));
            out.append(container.constData() + off, 64);
        }
        if (quint64(out.size()) < size)
            damaged(QStringLiteral("스트림 크기"));
        out.truncate(qsizetype(size));
        return out;
    }

    QIODevice &file_;
    qint64 size_;
    QByteArray head_;
    const uchar *b;
    qint64 sectors = 0;
    QVector<quint32> fat;
};

// Little-endian writers matching the le16 and le32 used when reading.
void put16(QByteArray &o, unsigned v) { o.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF)); }
void put32(QByteArray &o, quint32 v) { put16(o, v & 0xFFFF); put16(o, v >> 16); }

} // namespace

// What survives the Reader: either the bytes of a mini-stream stream (held) or the file offset of
// each sector, so read seeks directly without the FAT.
struct StreamReader::Impl {
    QIODevice &file;
    qint64 sector = 512;
    quint64 size = 0;
    QVector<quint32> sectors;
    QByteArray bytes; // a stream of the mini stream
    bool held = false;
    QVector<qint64> offsets; // of the sectors in the file
};

// Every stored offset is non-negative because streamChain rejected sectors past the file's end;
// the device is kept by reference and must outlive this object.
StreamReader::StreamReader(QIODevice &file, const QString &name)
{
    Reader r(file);
    Reader::Found f = r.find(name);
    d = std::make_unique<Impl>(Impl{file, r.sector, f.size, std::move(f.sectors), std::move(f.bytes), f.held, {}});
    d->offsets.reserve(d->sectors.size());
    for (quint32 s : d->sectors)
        d->offsets.append(r.sectorOffset(s));
}

StreamReader::~StreamReader() = default;

qint64 StreamReader::size() const { return qint64(d->size); }

void StreamReader::read(qint64 at, char *out, qint64 n) const
{
    if (at < 0 || n < 0 || at + n > size())
        throw DbError(DbError::Kind::BadFormat, QStringLiteral("파일의 구조가 손상되었습니다 (스트림 크기)."));
    if (d->held) {
        std::memcpy(out, d->bytes.constData() + at, size_t(n));
        return;
    }
    // Example with 512-byte sectors, at = 700, n = 1000: k = 1, in = 188, run = 324; if sectors 2
    // and 3 follow sector 1 in the file, run grows to 836 then 1348 and is cut to 1000, giving one
    // seek and one read.
    while (n > 0) {
        // A run of sectors that follow one another in the file is read at once.
        qint64 k = at / d->sector, in = at % d->sector;
        const qint64 from = d->offsets[k] + in;
        qint64 run = d->sector - in;
        while (run < n && k + 1 < d->offsets.size() && d->offsets[k + 1] == d->offsets[k] + d->sector) {
            ++k;
            run += d->sector;
        }
        run = std::min(run, n);
        if (!d->file.seek(from) || d->file.read(out, run) != run)
            throw DbError(DbError::Kind::Io, QStringLiteral("파일을 읽을 수 없습니다 (%1).").arg(d->file.errorString()));
        out += run;
        at += run;
        n -= run;
    }
}

QByteArray readStream(const QByteArray &file, const QString &name)
{
    // QBuffer needs a non-const QByteArray, hence the copy; the whole stream ends up in memory.
    QByteArray copy = file;
    QBuffer device(&copy);
    device.open(QIODevice::ReadOnly);
    const StreamReader stream(device, name);
    QByteArray out(qsizetype(stream.size()), Qt::Uninitialized);
    stream.read(0, out.data(), out.size());
    return out;
}

void writeSingleStream(QIODevice &out, const QString &name, QIODevice &stream, qint64 size)
{
    // The stream lives in ordinary sectors: one shorter than 4096 bytes is
    // padded to that size with zeros.
    const qint64 padded = std::max<qint64>(size, 4096);
    // Padding to the cutoff of 4096 written in the header keeps the stream out of the mini stream,
    // which find would search for a smaller size; the directory entry records the padded size.
    // Example: size 1000 gives 8 data sectors.
    const qint64 sectorsNeeded = (padded + 511) / 512;
    if (size < 0 || sectorsNeeded > 0x7FFFFF00)
        throw DbError(DbError::Kind::BadFormat, QStringLiteral("파일이 너무 큽니다."));
    const quint32 dataSectors = quint32(sectorsNeeded);
    // Sectors: FAT sectors, DIFAT sectors, one directory sector, the stream.
    quint32 fatSectors = 1, difatSectors = 0;
    // FAT sectors must map themselves and the DIFAT sectors too, so this repeats until stable: 128
    // sectors per FAT sector, 109 FAT sectors named in the header, 127 per DIFAT sector. Example:
    // 20000 data sectors go 1/0, then 157/1, then 158/1, which holds.
    for (;;) {
        const quint32 total = fatSectors + difatSectors + 1 + dataSectors;
        const quint32 needFat = (total + 127) / 128;
        const quint32 needDifat = needFat > 109 ? (needFat - 109 + 126) / 127 : 0;
        if (needFat == fatSectors && needDifat == difatSectors)
            break;
        fatSectors = needFat;
        difatSectors = needDifat;
    }
    const quint32 difatStart = fatSectors;
    const quint32 dirSector = fatSectors + difatSectors;
    const quint32 dataStart = dirSector + 1;

    // Fields at the offsets Reader checks: signature, zero class id, minor version 0x3E, major
    // version 3, byte order mark, shifts 9 and 6, reserved, directory sector count 0, FAT count
    // (44), directory start (48), transaction 0, cutoff 4096 (56), no mini FAT (60, 64), DIFAT
    // start and count (68, 72), then 109 slots (76), 512 bytes in all.
    QByteArray h;
    h.append(QByteArray::fromHex("D0CF11E0A1B11AE1"));
    h.append(QByteArray(16, '\0'));
    put16(h, 0x003E);
    put16(h, 0x0003);
    put16(h, 0xFFFE);
    put16(h, 9);
    put16(h, 6);
    h.append(QByteArray(6, '\0'));
    put32(h, 0);
    put32(h, fatSectors);
    put32(h, dirSector);
    put32(h, 0);
    put32(h, 4096);
    put32(h, kEnd);
    put32(h, 0);
    put32(h, difatSectors ? difatStart : kEnd);
    put32(h, difatSectors);
    for (quint32 k = 0; k < 109; ++k)
        put32(h, k < fatSectors ? k : kFree);

    // One entry per sector in layout order; the directory is a one-sector chain, each data sector
    // points to the next, and kFree fills the rest of the FAT sectors.
    QByteArray fat;
    fat.reserve(qsizetype(fatSectors) * 512);
    for (quint32 k = 0; k < fatSectors; ++k)
        put32(fat, kFatSector);
    for (quint32 k = 0; k < difatSectors; ++k)
        put32(fat, kDifatSector);
    put32(fat, kEnd); // directory
    for (quint32 i = 0; i < dataSectors; ++i)
        put32(fat, i + 1 < dataSectors ? dataStart + i + 1 : kEnd);
    while (fat.size() < qsizetype(fatSectors) * 512)
        put32(fat, kFree);

    QByteArray difat;
    // Each DIFAT sector lists the next 127 FAT sectors after the header's 109, then the next DIFAT
    // sector or kEnd.
    for (quint32 d = 0; d < difatSectors; ++d) {
        for (quint32 j = 0; j < 127; ++j) {
            const quint32 k = 109 + d * 127 + j;
            put32(difat, k < fatSectors ? k : kFree);
        }
        put32(difat, d + 1 < difatSectors ? difatStart + d + 1 : kEnd);
    }

    // A 128-byte entry: at most 31 UTF-16 units of name, whose byte length counts the terminating
    // zero ("Root Entry" gives 22, no name gives 0), type, color, no siblings, the child, zeroed
    // class id, state and times, then start and a 32-bit size.
    auto entry = [](const QString &n, int type, quint32 child, quint32 start, quint32 len) {
        QByteArray e;
        for (const QChar c : n.left(31))
            put16(e, c.unicode());
        const unsigned nameBytes = n.isEmpty() ? 0 : unsigned(e.size() + 2);
        e.append(QByteArray(64 - e.size(), '\0'));
        put16(e, nameBytes);
        e.append(char(type)).append(char(1)); // black
        put32(e, kFree);
        put32(e, kFree);
        put32(e, child);
        e.append(QByteArray(16 + 4 + 8 + 8, '\0'));
        put32(e, start);
        put32(e, len);
        put32(e, 0);
        return e;
    };
    // The root's only child is entry 1, and it has no mini stream; two empty entries fill the
    // 512-byte directory sector.
    QByteArray dir;
    dir.append(entry(QStringLiteral("Root Entry"), 5, 1, kEnd, 0));
    dir.append(entry(name, 2, kFree, dataStart, quint32(std::max<qint64>(size, 4096))));
    dir.append(entry(QString(), 0, kFree, 0, 0));
    dir.append(entry(QString(), 0, kFree, 0, 0));

    auto put = [&out](const char *data, qint64 n) {
        if (out.write(data, n) != n)
            throw DbError(DbError::Kind::Io, QStringLiteral("파일을 쓸 수 없습니다 (%1).").arg(out.errorString()));
    };
    for (const QByteArray *part : {&h, &fat, &difat, &dir})
        put(part->constData(), part->size());
    // The stream, then zeros to the end of its last sector.
    if (QIODevice *failed = copyBytes(stream, out, size))
        throw DbError(DbError::Kind::Io, QStringLiteral("파일을 쓸 수 없습니다 (%1).").arg(failed->errorString()));
    // Example: size 5000 gives 10 sectors and 120 zero bytes; size 1000 gives 8 sectors and 3096
    // zeros.
    const QByteArray zeros(qsizetype(qint64(dataSectors) * 512 - size), '\0');
    put(zeros.constData(), zeros.size());
}

// In memory: stream is taken by value so a QBuffer can read it, and the whole container's bytes
// are returned.
QByteArray writeSingleStream(const QString &name, QByteArray stream)
{
    QByteArray out;
    QBuffer target(&out);
    target.open(QIODevice::WriteOnly);
    const qint64 size = stream.size();
    QBuffer source(&stream);
    source.open(QIODevice::ReadOnly);
    writeSingleStream(target, name, source, size);
    return out;
}

} // namespace plat::db::cfb
