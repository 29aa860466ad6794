// Excel 97-2003 workbooks read through freexl, written back through our BIFF
// writer. The compound file and the records freexl trusts are checked before
// freexl reads them.
#include "platform/db/ListFile.h"

#include "platform/TextCodec.h"

#include "platform/db/BiffWriter.h"
#include "platform/db/CompoundFile.h"
#include "platform/db/LittleEndian.h"
#include "platform/db/SheetValues.h"
#include "platform/db/WorkbookLimits.h"
#include "platform/PathInMessage.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QDir>
#include <QHash>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QSet>

#include <freexl.h>

#include <cmath>
#include <cstring>


namespace plat::db {

namespace {

struct Record {
    unsigned type;
    const uchar *body;
    int size;
    qsizetype at; // of its header in the stream
};

// The workbook stream's records; every length checked against the stream.
QVector<Record> records(const QString &path, const QByteArray &stream)
{
    QVector<Record> out;
    const auto *b = reinterpret_cast<const uchar *>(stream.constData());
    const qsizetype n = stream.size();
    bool padding = false; // after the last sheet; freexl reads on through it
    for (qsizetype at = 0; at + 4 <= n;) {
        const unsigned type = le16(b + at), size = le16(b + at + 2);
        if (type == 0 && size == 0) {
            padding = true;
            at += 4;
            continue;
        }
        if (size > 8224 || at + 4 + size > n)
            damaged(ListKind::Xls, path, QStringLiteral("레코드 길이"));
        // Our writer pads its short streams with zeros; a record after them
        // is damage (freexl would read it and may keep what it allocated).
        if (padding)
            damaged(ListKind::Xls, path, QStringLiteral("스트림 끝의 레코드"));
        out.append({type, b + at + 4, int(size), at});
        at += 4 + size;
    }
    return out;
}

// Whether a string of cch characters with the given flag byte at body[at]
// (BIFF8) fits the record.
bool fits8(const Record &r, int at, unsigned cch)
{
    if (at + 1 > r.size)
        return false;
    const unsigned flags = r.body[at];
    return qint64(at) + 1 + qint64(cch) * ((flags & 1) ? 2 : 1) <= r.size;
}

// Whether characters (one or two bytes each) hold a NUL: freexl hands texts on
// as C strings, so a NUL cuts them.
bool hasNul(const uchar *p, qint64 bytes, bool wide)
{
    for (qint64 k = 0; k + (wide ? 1 : 0) < bytes; k += wide ? 2 : 1)
        if (p[k] == 0 && (!wide || p[k + 1] == 0))
            return true;
    return false;
}

// A record and the CONTINUE records after it read as one run of bytes
// (BIFF8): the fields of a string stand whole in one record, its characters
// go on past a record edge behind a byte giving their width from there on.
// What is not there is damage (damaged(why)).
class Continued {
public:
    Continued(const QString &path, const QVector<Record> &recs, int first, const QString &why)
        : path_(path), why_(why)
    {
        parts_.append(&recs[first]);
        for (int i = first + 1; i < recs.size() && recs[i].type == 0x003C; ++i)
            parts_.append(&recs[i]);
    }
    qint64 size() const
    {
        qint64 n = 0;
        for (const Record *p : parts_)
            n += p->size;
        return n;
    }
    // n bytes of fields, within one record (the next one when this one is read).
    const uchar *fields(int n)
    {
        if (part_ < parts_.size() && at_ >= parts_[part_]->size) {
            ++part_;
            at_ = 0;
        }
        if (part_ >= parts_.size() || at_ + n > parts_[part_]->size)
            fail();
        const uchar *p = parts_[part_]->body + at_;
        at_ += n;
        return p;
    }
    unsigned u16() { return le16(fields(2)); }
    quint32 u32() { return le32(fields(4)); }
    // count characters, one or two bytes each (wide) up to a record edge;
    // appended to text when given, a NUL among them noted in nul. Returns the
    // record edges they cross.
    int chars(qint64 count, bool wide, QString *text = nullptr, bool *nul = nullptr)
    {
        int crossed = 0;
        while (count > 0) {
            if (part_ >= parts_.size())
                fail();
            if (at_ >= parts_[part_]->size) {
                if (++part_ >= parts_.size() || parts_[part_]->size < 1)
                    fail();
                wide = parts_[part_]->body[0] & 1;
                at_ = 1;
                ++crossed;
                continue;
            }
            const int width = wide ? 2 : 1;
            const qint64 n = std::min<qint64>(count, (parts_[part_]->size - at_) / width);
            if (n == 0)
                fail(); // half a character before the edge
            const uchar *p = parts_[part_]->body + at_;
            if (nul && hasNul(p, n * width, wide))
                *nul = true;
            if (text)
                for (qint64 k = 0; k < n; ++k)
                    *text += QChar(char16_t(wide ? le16(p + 2 * k) : p[k]));
            at_ += int(n * width);
            count -= n;
        }
        return crossed;
    }
    // bytes that are no characters (formatting runs), over record edges.
    void skip(qint64 bytes)
    {
        while (bytes > 0) {
            if (part_ >= parts_.size() || at_ >= parts_[part_]->size) {
                ++part_;
                at_ = 0;
                if (part_ >= parts_.size())
                    fail();
                continue;
            }
            const qint64 n = std::min<qint64>(bytes, parts_[part_]->size - at_);
            at_ += int(n);
            bytes -= n;
        }
    }

private:
    [[noreturn]] void fail() const { damaged(ListKind::Xls, path_, why_); }
    QString path_, why_;
    QVector<const Record *> parts_;
    int part_ = 0, at_ = 0;
};

// The strings of the shared-string table (SST and its CONTINUE records) walk
// to their ends within the records; notes whether any has formatting runs.
void checkSharedStrings(const QString &path, const QVector<Record> &recs, int sst, bool *rich, bool *nul)
{
    Continued c(path, recs, sst, QStringLiteral("공유 문자열"));
    c.u32();
    const quint32 unique = c.u32();
    if (qint64(unique) * 3 > c.size())
        damaged(ListKind::Xls, path, QStringLiteral("공유 문자열 수"));
    for (quint32 k = 0; k < unique; ++k) {
        const uchar *head = c.fields(3);
        const unsigned cch = le16(head), flags = head[2];
        const qint64 runs = (flags & 0x08) ? c.u16() : 0;
        const qint64 ext = (flags & 0x04) ? c.u32() : 0;
        if (runs)
            *rich = true;
        // freexl misreads characters continued over more than one record
        // edge (and may then read far past its buffers).
        if (c.chars(cch, flags & 1, nullptr, nul) > 1)
            throw DbError(DbError::Kind::NotSupported,
                          QStringLiteral("엑셀 파일에 너무 긴 글(셀 하나에 4000자 넘게)이 있어 읽을 수 없습니다: %1").arg(plat::pathInMessage(path)));
        c.skip(runs * 4 + ext);
    }
}

// The text result of a formula: the STRING record at recs[i] (BIFF8: with
// its CONTINUE records, as the shared strings go on).
QString stringResult(const QString &path, const QVector<Record> &recs, int i, bool biff8, unsigned codePage)
{
    const Record &r = recs[i];
    if (!biff8) {
        if (r.size < 2 || 2 + int(le16(r.body)) > r.size)
            damaged(ListKind::Xls, path, QStringLiteral("수식 결과"));
        const QByteArray bytes(reinterpret_cast<const char *>(r.body + 2), int(le16(r.body)));
        QString text = codePage == 367 || (codePage >= 1200 && codePage < 1250)
                           ? QString::fromLatin1(bytes)
                           : plat::fromCodePage(bytes, QByteArray("CP" + QByteArray::number(codePage)).constData());
        return text.isEmpty() ? QString::fromLatin1(bytes) : text;
    }
    Continued c(path, recs, i, QStringLiteral("수식 결과"));
    const uchar *head = c.fields(3);
    QString text;
    c.chars(le16(head), head[2] & 1, &text);
    return text;
}

struct Scan {
    QByteArray stream; // the workbook stream the records point into
    QString streamName;
    QVector<Record> recs;
    QStringList lost; // what a rewrite would lose
    bool biff8 = true;
    bool date1904 = false;
    unsigned codePage = 1252; // of the texts of an Excel 5.0 workbook
    QVector<int> xfKinds; // what each cell format shows (sheetvalue::formatKind)
    QVector<bool> xfCoded; // whether its number format has a code of its own (freexl reads some as dates)
};

// The records freexl copies strings from must hold the lengths they claim;
// freexl trusts them (a LABEL claiming 65535 characters in 15 bytes reads
// past its buffer).
Scan scanWorkbook(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw DbError(DbError::Kind::MissingTable, QStringLiteral("파일을 열 수 없습니다: %1").arg(plat::pathInMessage(path)));
    const QByteArray all = f.readAll();
    if (all.size() < 512 || !all.startsWith(QByteArray::fromHex("D0CF11E0A1B11AE1")))
        damaged(ListKind::Xls, path, QStringLiteral("엑셀 97-2003 파일이 아님"));
    Scan scan;
    try {
        try {
            scan.streamName = QStringLiteral("Workbook");
            scan.stream = cfb::readStream(all, scan.streamName);
        } catch (const DbError &e) {
            if (e.kind() != DbError::Kind::MissingTable)
                throw;
            scan.streamName = QStringLiteral("Book");
            scan.stream = cfb::readStream(all, scan.streamName);
        }
    } catch (const DbError &e) {
        damaged(ListKind::Xls, path, e.message());
    }
    scan.recs = records(path, scan.stream);
    const QVector<Record> &recs = scan.recs;
    if (recs.isEmpty() || recs[0].type != 0x0809 || recs[0].size < 4)
        damaged(ListKind::Xls, path, QStringLiteral("시작 레코드"));
    const bool biff8 = le16(recs[0].body) == 0x0600;
    scan.biff8 = biff8;
    QHash<unsigned, QString> codes; // number formats by their index
    QVector<QByteArray> xfs;
    QSet<unsigned> ownFormats; // the date, time and date-with-time formats our writer writes
    bool rich = false, nul = false;
    QSet<QString> lost;
    auto plainXf = [&](unsigned i) {
        if (i >= unsigned(xfs.size()))
            return false;
        const auto *x = reinterpret_cast<const uchar *>(xfs[int(i)].constData());
        return le16(x) == 0 && (le16(x + 2) == 0 || ownFormats.contains(le16(x + 2))) && (le16(x + 4) & 0x0004) == 0 && (x[6] == 0x20 || x[6] == 0) && x[7] == 0 && x[8] == 0
               && (le16(x + 10) & 0xFFFF) == 0 && (le32(x + 14) >> 26) == 0;
    };
    auto cellXf = [&](const Record &r, int at) {
        if (r.size >= at + 2 && !plainXf(le16(r.body + at)))
            lost.insert(QStringLiteral("셀 서식"));
    };
    // The size records of each open BOF ... EOF block (a chart inside a
    // sheet has its own); freexl sizes a sheet's cells by the first.
    struct Block {
        int dimensions = 0;
        quint32 endRow = 0, endCol = 0; // past the size
    };
    QVector<Block> blocks;
    QVector<quint32> sheetStarts; // where the sheet list says each sheet begins
    QSet<qsizetype> starts;       // where a BOF record stands
    int depth = 0; // open BOF ... EOF blocks; freexl keeps what an unclosed one made
    QVector<qsizetype> topStarts; // the sheets' BOF records after the workbook's own
    for (int i = 0; i < recs.size(); ++i) {
        const Record &r = recs[i];
        switch (r.type) {
        case 0x0809: // BOF: a new sheet (or a chart within one)
            blocks.append(Block{});
            starts.insert(r.at);
            if (depth == 0 && i > 0)
                topStarts.append(r.at);
            ++depth;
            break;
        case 0x000A: // EOF
            if (--depth < 0)
                damaged(ListKind::Xls, path, QStringLiteral("시트 끝"));
            blocks.removeLast();
            break;
        case 0x0000: // the padding is left out above: an old format's record here
            damaged(ListKind::Xls, path, QStringLiteral("레코드 종류"));
        default: break;
        }
        // freexl keeps the text of a cell outside its sheet's size, or of one
        // before the sheet has a size.
        if (!blocks.isEmpty() && r.size >= 4) {
            const Block &b = blocks.last();
            switch (r.type) {
            case 0x0204: case 0x00FD: case 0x0203: case 0x027E: case 0x0201: case 0x0205: case 0x0006:
            case 0x00D6: case 0x00BD: case 0x00BE: {
                const unsigned row = le16(r.body);
                unsigned col = le16(r.body + 2);
                if ((r.type == 0x00BD || r.type == 0x00BE) && r.size >= 6)
                    col = std::max(col, le16(r.body + r.size - 2));
                if (b.dimensions == 0 || row >= b.endRow || col >= b.endCol)
                    damaged(ListKind::Xls, path, QStringLiteral("셀 위치"));
                break;
            }
            default: break;
            }
        }
        switch (r.type) {
        case 0x0200: { // DIMENSION: freexl sizes the sheet's cells by it
            // A second one would resize the cells under freexl.
            if (blocks.isEmpty() || ++blocks.last().dimensions > 1 || r.size < (biff8 ? 14 : 10))
                damaged(ListKind::Xls, path, QStringLiteral("시트 크기"));
            const quint32 firstRow = biff8 ? le32(r.body) : le16(r.body);
            const quint32 endRow = biff8 ? le32(r.body + 4) : le16(r.body + 2);
            const unsigned firstCol = le16(r.body + (biff8 ? 8 : 4)), endCol = le16(r.body + (biff8 ? 10 : 6));
            if (firstRow > endRow || endRow > kXlsLimits.rows || firstCol > endCol || int(endCol) > kXlsLimits.columns)
                damaged(ListKind::Xls, path, QStringLiteral("시트 크기"));
            blocks.last().endRow = endRow;
            blocks.last().endCol = endCol;
            break;
        }
        case 0x0204: // LABEL
            if (r.size < 8 || (biff8 ? !fits8(r, 8, le16(r.body + 6)) : 8 + int(le16(r.body + 6)) > r.size))
                damaged(ListKind::Xls, path, QStringLiteral("글자 셀"));
            if (biff8 ? hasNul(r.body + 9, qint64(le16(r.body + 6)) * ((r.body[8] & 1) ? 2 : 1), r.body[8] & 1)
                      : hasNul(r.body + 8, le16(r.body + 6), false))
                nul = true;
            cellXf(r, 4);
            break;
        case 0x00D6: // RSTRING
            if (r.size < 8 || (biff8 ? !fits8(r, 8, le16(r.body + 6)) : 8 + int(le16(r.body + 6)) > r.size))
                damaged(ListKind::Xls, path, QStringLiteral("글자 셀"));
            lost.insert(QStringLiteral("글자 서식"));
            break;
        case 0x0085: // BOUNDSHEET
            if (r.size < 7 || (biff8 ? !fits8(r, 7, r.body[6]) : 7 + int(r.body[6]) > r.size))
                damaged(ListKind::Xls, path, QStringLiteral("시트 이름"));
            sheetStarts.append(le32(r.body));
            if (r.body[4] != 0 || r.body[5] != 0)
                lost.insert(QStringLiteral("숨긴 시트나 차트 시트"));
            break;
        case 0x041E: // FORMAT
            if (biff8 ? r.size < 4 || !fits8(r, 4, le16(r.body + 2)) : r.size < 3 || 3 + int(r.body[2]) > r.size)
                damaged(ListKind::Xls, path, QStringLiteral("표시 형식"));
            {
                QString code;
                if (!biff8)
                    code = QString::fromLatin1(reinterpret_cast<const char *>(r.body + 3), r.body[2]);
                else if (r.body[4] & 1)
                    for (unsigned k = 0; k < le16(r.body + 2); ++k)
                        code += QChar(char16_t(le16(r.body + 5 + 2 * k)));
                else
                    code = QString::fromLatin1(reinterpret_cast<const char *>(r.body + 5), le16(r.body + 2));
                codes.insert(le16(r.body), code);
                for (const int kind : {sheetvalue::Date, sheetvalue::Time, sheetvalue::DateTime})
                    if (biff8 && (r.body[4] & 1) && code == QLatin1String(biff::detail::dateFormat(kind)))
                        ownFormats.insert(le16(r.body));
            }
            break;
        case 0x0022: // DATEMODE
            scan.date1904 = r.size >= 2 && le16(r.body) == 1;
            break;
        case 0x0042: // CODEPAGE
            if (r.size >= 2)
                scan.codePage = le16(r.body);
            break;
        case 0x0207: // STRING (a formula's text)
            stringResult(path, recs, i, biff8, scan.codePage);
            break;
        case 0x00FC: // SST
            checkSharedStrings(path, recs, i, &rich, &nul);
            break;
        case 0x00E0: // XF
            xfs.append(QByteArray(reinterpret_cast<const char *>(r.body), r.size).leftJustified(20, '\0'));
            break;
        case 0x0203: case 0x027E: case 0x00FD: case 0x0201: // NUMBER RK LABELSST BLANK
            cellXf(r, 4);
            break;
        case 0x00BD: case 0x00BE: // MULRK MULBLANK: xf of each cell
            for (int at = 4; at + 2 <= r.size - 2; at += r.type == 0x00BD ? 6 : 2)
                cellXf(r, at);
            break;
        case 0x0006: case 0x0406: case 0x0221: case 0x04BC: case 0x0236:
            lost.insert(QStringLiteral("수식"));
            break;
        case 0x0018: case 0x0023: case 0x01AE: case 0x0017:
            lost.insert(QStringLiteral("이름이나 외부 참조"));
            break;
        case 0x001C: case 0x005D: case 0x00EC: case 0x00EB: case 0x01B6: case 0x007F: case 0x00E9:
            lost.insert(QStringLiteral("메모나 그림"));
            break;
        case 0x00E5: lost.insert(QStringLiteral("병합된 셀")); break;
        case 0x01B8: lost.insert(QStringLiteral("하이퍼링크")); break;
        case 0x01B0: case 0x01B1: case 0x0879: lost.insert(QStringLiteral("조건부 서식")); break;
        case 0x01B2: case 0x01BE: lost.insert(QStringLiteral("데이터 유효성")); break;
        case 0x009D: case 0x009E: lost.insert(QStringLiteral("자동 필터")); break;
        case 0x002F: lost.insert(QStringLiteral("암호")); break;
        case 0x0205: // BOOLERR: true/false is kept, an error value is not
            if (r.size < 8 || r.body[7] != 0)
                lost.insert(QStringLiteral("오류 값"));
            break;
        case 0x007D: lost.insert(QStringLiteral("열 너비")); break;
        case 0x0041: lost.insert(QStringLiteral("틀 고정")); break;
        case 0x0208: // ROW: hidden, own height or format
            if (r.size >= 14 && (le16(r.body + 12) & 0xE0))
                lost.insert(QStringLiteral("행 높이나 서식"));
            break;
        case 0x0012: case 0x0013: // PROTECT PASSWORD
            if (r.size >= 2 && le16(r.body) != 0)
                lost.insert(QStringLiteral("보호"));
            break;
        case 0x0014: case 0x0015: // HEADER FOOTER
            if (r.size > 0)
                lost.insert(QStringLiteral("머리글이나 바닥글"));
            break;
        default: break;
        }
    }
    if (depth != 0)
        damaged(ListKind::Xls, path, QStringLiteral("시트 끝"));
    // freexl keeps what it read of a sheet whose start is not a sheet, and of
    // a sheet the sheet list does not name.
    for (const quint32 at : sheetStarts)
        if (!starts.contains(qsizetype(at)))
            damaged(ListKind::Xls, path, QStringLiteral("시트 위치"));
    for (const qsizetype at : topStarts)
        if (!sheetStarts.contains(quint32(at)))
            damaged(ListKind::Xls, path, QStringLiteral("시트 위치"));
    for (const QByteArray &x : xfs) {
        const unsigned format = le16(reinterpret_cast<const uchar *>(x.constData()) + 2);
        scan.xfKinds.append(sheetvalue::formatKind(int(format), codes.value(format)));
        scan.xfCoded.append(codes.contains(format));
    }
    if (rich)
        lost.insert(QStringLiteral("글자 서식"));
    if (nul)
        lost.insert(QStringLiteral("NUL 글자가 든 글"));
    if (!biff8)
        lost.insert(QStringLiteral("엑셀 5.0 형식"));
    scan.lost = QStringList(lost.begin(), lost.end());
    scan.lost.sort();
    return scan;
}

class Xls {
public:
    // freexl reads a plain copy of the checked workbook stream: it never sees
    // the file's own container, whose sector tables it trusts.
    explicit Xls(const QString &path) : Xls(path, scanWorkbook(path)) {}
    Xls(const QString &path, const Scan &scan)
    {
        copy.setFileTemplate(QDir::temp().filePath(QStringLiteral("vellora-xls-XXXXXX.xls")));
        if (!copy.open() || copy.write(cfb::writeSingleStream(scan.streamName, scan.stream)) < 0 || !copy.flush())
            throw DbError(DbError::Kind::Io, QStringLiteral("임시 파일을 쓸 수 없습니다: %1").arg(copy.errorString()));
        // freexl reports success without a workbook when a text does not
        // convert (a lone surrogate).
        if (freexl_open(QFile::encodeName(copy.fileName()).constData(), &h) != FREEXL_OK || !h) {
            if (h)
                freexl_close(h);
            h = nullptr;
            damaged(ListKind::Xls, path, QStringLiteral("읽을 수 없음"));
        }
    }
    ~Xls()
    {
        if (h)
            freexl_close(h);
    }
    Xls(const Xls &) = delete;
    Xls &operator=(const Xls &) = delete;
    QTemporaryFile copy;
    QStringList names() const
    {
        unsigned count = 0;
        QStringList out;
        if (freexl_get_info(h, FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK)
            return out;
        for (unsigned i = 0; i < count && i < 65535; ++i) {
            const char *name = nullptr;
            if (freexl_get_worksheet_name(h, (unsigned short)i, &name) == FREEXL_OK && name)
                out << plat::fromUtf8Exact(name);
        }
        return out;
    }
    const void *h = nullptr;
};

using sheetvalue::numberText;

// A date, time or date with time freexl gives as text: QDate, QTime or
// QDateTime; invalid for any other cell (or a text that does not read).
QVariant dateCell(const FreeXL_CellValue &v)
{
    if (v.type != FREEXL_CELL_DATE && v.type != FREEXL_CELL_DATETIME && v.type != FREEXL_CELL_TIME)
        return {};
    const QString text = QString::fromLatin1(v.value.text_value ? v.value.text_value : "");
    QVariant typed;
    switch (v.type) {
    case FREEXL_CELL_DATE: typed = QDate::fromString(text, QStringLiteral("yyyy-MM-dd")); break;
    case FREEXL_CELL_DATETIME: typed = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss")); break;
    case FREEXL_CELL_TIME: typed = QTime::fromString(text, QStringLiteral("HH:mm:ss")); break;
    default: return {};
    }
    const bool valid = typed.typeId() == QMetaType::QDate ? typed.toDate().isValid()
                       : typed.typeId() == QMetaType::QTime ? typed.toTime().isValid()
                                                            : typed.toDateTime().isValid();
    return valid ? typed : QVariant();
}

// The cells of a sheet freexl gives wrong or not at all, by row and column
// (row << 16 | column): true/false (BOOLERR records, which freexl gives as
// numbers), error values as their text ("#N/A"), the stored results of
// formulas (a text result in the STRING record after), and numbers whose
// format shows more than a number (sheetvalue::numberValue reads them, as it
// reads stored results).
struct OwnCells {
    QHash<quint32, QVariant> cells;
    int unresulted = 0; // formulas below the names without a stored result
};

// The own cells of each sheet, in one walk over the workbook.
QVector<OwnCells> ownCells(const QString &path, const Scan &scan)
{
    static const QHash<int, QString> errors = {
        {0x00, QStringLiteral("#NULL!")}, {0x07, QStringLiteral("#DIV/0!")}, {0x0F, QStringLiteral("#VALUE!")},
        {0x17, QStringLiteral("#REF!")},  {0x1D, QStringLiteral("#NAME?")},  {0x24, QStringLiteral("#NUM!")},
        {0x2A, QStringLiteral("#N/A")}};
    QVector<OwnCells> out;
    int k = -1, depth = 0;
    auto sheet = [&]() -> OwnCells & {
        if (out.size() <= k)
            out.resize(k + 1);
        return out[k];
    };
    auto put = [&](unsigned row, unsigned col, const QVariant &v) {
        if (v.isValid())
            sheet().cells.insert(quint32(row) << 16 | col, v);
    };
    auto unresulted = [&](unsigned row) {
        if (row > 0)
            ++sheet().unresulted;
    };
    // A number of a cell of format xf; nothing for a plain number in a
    // format without a code of its own (freexl reads it alike).
    auto number = [&](double d, unsigned xf, bool always) -> QVariant {
        const int kind = scan.xfKinds.value(int(xf));
        if (!always && !kind && !scan.xfCoded.value(int(xf)))
            return {};
        return sheetvalue::numberValue(d, kind, scan.date1904);
    };
    auto rk = [](quint32 v) {
        double d;
        if (v & 2) {
            d = double(qint32(v) >> 2);
        } else {
            const quint64 bits = quint64(v & 0xFFFFFFFC) << 32;
            std::memcpy(&d, &bits, 8);
        }
        return (v & 1) ? d / 100 : d;
    };
    qint64 textOf = -1; // the cell (row << 16 | col) whose text result comes next
    for (int i = 0; i < scan.recs.size(); ++i) {
        const Record &r = scan.recs[i];
        if (r.type == 0x0809 && depth++ == 0 && r.at > 0)
            ++k;
        else if (r.type == 0x000A)
            --depth;
        if (k < 0 || depth != 1)
            continue;
        // Shared and array formulas may stand between a formula and its text.
        if (textOf >= 0 && r.type != 0x0207 && r.type != 0x04BC && r.type != 0x0221 && r.type != 0x0236) {
            unresulted(unsigned(textOf >> 16));
            textOf = -1;
        }
        switch (r.type) {
        case 0x0205: // BOOLERR
            if (r.size >= 8)
                put(le16(r.body), le16(r.body + 2), r.body[7] == 0 ? QVariant(r.body[6] != 0) : QVariant(errors.value(r.body[6])));
            break;
        case 0x0006: { // FORMULA: its result beside it
            if (r.size < 14)
                break;
            const unsigned row = le16(r.body), col = le16(r.body + 2);
            if (le16(r.body + 12) != 0xFFFF) {
                double d;
                std::memcpy(&d, r.body + 6, 8);
                if (std::isfinite(d))
                    put(row, col, number(d, le16(r.body + 4), true));
                else
                    unresulted(row);
                break;
            }
            switch (r.body[6]) {
            case 0: textOf = qint64(row) << 16 | col; break; // text, in the STRING record
            case 1: put(row, col, r.body[8] != 0); break;
            case 2: put(row, col, errors.value(r.body[8])); break;
            default: unresulted(row); break; // an empty text: what is written without a result
            }
            break;
        }
        case 0x0207: // STRING: the text result of the formula before
            if (textOf >= 0)
                if (const QString text = stringResult(path, scan.recs, i, scan.biff8, scan.codePage); !text.isEmpty())
                    put(unsigned(textOf >> 16), unsigned(textOf & 0xFFFF), text);
            textOf = -1;
            break;
        case 0x0203: // NUMBER
            if (r.size >= 14) {
                double d;
                std::memcpy(&d, r.body + 6, 8);
                put(le16(r.body), le16(r.body + 2), number(d, le16(r.body + 4), false));
            }
            break;
        case 0x027E: // RK
            if (r.size >= 10)
                put(le16(r.body), le16(r.body + 2), number(rk(le32(r.body + 6)), le16(r.body + 4), false));
            break;
        case 0x00BD: // MULRK
            for (int at = 4, col = le16(r.body + 2); at + 6 <= r.size - 2; at += 6, ++col)
                put(le16(r.body), unsigned(col), number(rk(le32(r.body + at + 2)), le16(r.body + at), false));
            break;
        default: break;
        }
    }
    return out;
}

} // namespace

QStringList xlsSheetNames(const QString &path)
{
    Xls x(path);
    QStringList out;
    for (const QString &n : x.names())
        out << n + QLatin1Char('$');
    return out;
}

ListData readXls(const QString &path, const QString &sheet)
{
    const Scan scan = scanWorkbook(path);
    Xls x(path, scan);
    QString want = sheet;
    if (want.endsWith(QLatin1Char('$')))
        want.chop(1);
    const QStringList names = x.names();
    int index = -1;
    for (int i = 0; i < names.size(); ++i)
        if (names[i].compare(want, Qt::CaseInsensitive) == 0)
            index = i;
    if (index < 0)
        throw DbError(DbError::Kind::MissingTable, QStringLiteral("'%1' 시트가 없습니다: %2").arg(sheet, path));
    if (freexl_select_active_worksheet(x.h, (unsigned short)index) != FREEXL_OK)
        damaged(ListKind::Xls, path, QStringLiteral("시트"));
    unsigned rows = 0;
    unsigned short cols = 0;
    if (freexl_worksheet_dimensions(x.h, &rows, &cols) != FREEXL_OK)
        damaged(ListKind::Xls, path, QStringLiteral("시트 크기"));

    ListData d;
    d.kind = ListKind::Xls;
    d.file = path;
    d.table = sheet;
    const OwnCells ownSheet = ownCells(path, scan).value(index);
    const QHash<quint32, QVariant> &own = ownSheet.cells;
    if (ownSheet.unresulted > 0)
        d.notices << QStringLiteral("엑셀 파일의 수식 %1개는 계산된 결과가 파일에 없어(또는 결과가 빈 글이어서) 빈 값으로 보입니다. "
                                    "수식의 결과를 저장하지 않는 프로그램으로 만든 파일이면 엑셀에서 열어 다시 저장하십시오: %2")
                         .arg(ownSheet.unresulted)
                         .arg(plat::pathInMessage(path));
    // Cells as texts, numbers, true/false, dates and times (sheetvalue);
    // row 0 names the fields.
    auto cell = [&](unsigned r, unsigned short c) -> QVariant {
        if (const auto b = own.constFind(quint32(r) << 16 | c); b != own.cend())
            return *b;
        FreeXL_CellValue v;
        if (freexl_get_cell_value(x.h, r, c, &v) != FREEXL_OK)
            return {};
        const QString text = v.type == FREEXL_CELL_INT || v.type == FREEXL_CELL_DOUBLE || v.type == FREEXL_CELL_NULL
                                 ? QString()
                                 : plat::fromUtf8Exact(v.value.text_value ? v.value.text_value : ""); // keeps a leading U+FEFF
        switch (v.type) {
        case FREEXL_CELL_INT: return double(v.value.int_value);
        case FREEXL_CELL_DOUBLE: return v.value.double_value;
        default: break;
        }
        if (QVariant typed = dateCell(v); typed.isValid()) {
            // As .xlsx reads it: a date at midnight is a date.
            if (typed.typeId() == QMetaType::QDateTime && typed.toDateTime().time() == QTime(0, 0))
                typed = typed.toDate();
            return typed;
        }
        return text.isEmpty() ? QVariant() : QVariant(text);
    };
    if (rows == 0 || cols == 0) {
        d.fields.append({QStringLiteral("F1"), FieldType::Alpha, 255});
        return d;
    }
    const unsigned short ncols = cols - 1; // the last column
    // A sheet may not claim far more cells than its file could hold.
    if (quint64(rows) * (quint64(ncols) + 1) > std::max<quint64>(1u << 20, quint64(QFileInfo(path).size()) * 16))
        damaged(ListKind::Xls, path, QStringLiteral("시트 크기"));
    // First pass: the last row with a value and what each column holds.
    unsigned lastRow = 0;
    QVector<int> kinds(ncols + 1, 0);
    QVector<QVariant> header(ncols + 1);
    for (unsigned r = 0; r < rows; ++r) {
        for (unsigned short c = 0; c <= ncols; ++c) {
            const QVariant v = cell(r, c);
            const int kind = sheetvalue::kindOf(v);
            if (!kind)
                continue;
            lastRow = r;
            if (r == 0)
                header[c] = v;
            else
                kinds[c] |= kind;
        }
    }
    QSet<QString> seen;
    for (int c = 0; c <= ncols; ++c) {
        QString name = sheetvalue::fieldValue(header[c], FieldType::Alpha).toString().trimmed();
        if (name.isEmpty())
            name = QStringLiteral("F%1").arg(c + 1);
        QString unique = name;
        for (int k = 1; seen.contains(unique.toUpper()); ++k)
            unique = name + QString::number(k);
        seen.insert(unique.toUpper());
        const FieldType type = sheetvalue::columnType(kinds[c]);
        d.fields.append({unique, type, type == FieldType::Alpha ? 255 : 0});
        d.columns.append(c);
    }
    for (unsigned r = 1; r <= lastRow; ++r) {
        Row row(d.fields.size());
        for (unsigned short c = 0; c <= ncols; ++c)
            row[c] = sheetvalue::fieldValue(cell(r, c), d.fields[c].type);
        d.rows.append(row);
        d.places.append(r);
    }
    return d;
}

namespace {

// Every sheet's cells as numbers (double) and texts; row 0 first.
QVector<biff::Sheet> readAllCells(const QString &path, const Scan &scan)
{
    Xls x(path, scan);
    QVector<biff::Sheet> out;
    const QStringList names = x.names();
    const QVector<OwnCells> ownOf = ownCells(path, scan);
    for (int i = 0; i < names.size(); ++i) {
        biff::Sheet sh;
        sh.name = names[i];
        const QHash<quint32, QVariant> own = ownOf.value(i).cells;
        unsigned rows = 0;
        unsigned short cols = 0;
        if (freexl_select_active_worksheet(x.h, (unsigned short)i) != FREEXL_OK
            || freexl_worksheet_dimensions(x.h, &rows, &cols) != FREEXL_OK)
            damaged(ListKind::Xls, path, QStringLiteral("시트"));
        if (quint64(rows) * cols > std::max<quint64>(1u << 20, quint64(QFileInfo(path).size()) * 16))
            damaged(ListKind::Xls, path, QStringLiteral("시트 크기"));
        for (unsigned r = 0; r < rows; ++r) {
            QVector<QVariant> row(cols);
            for (unsigned short c = 0; c < cols; ++c) {
                FreeXL_CellValue v;
                if (freexl_get_cell_value(x.h, r, c, &v) != FREEXL_OK)
                    continue;
                switch (v.type) {
                case FREEXL_CELL_INT: row[c] = double(v.value.int_value); break;
                case FREEXL_CELL_DOUBLE: row[c] = v.value.double_value; break;
                case FREEXL_CELL_TEXT:
                case FREEXL_CELL_SST_TEXT:
                    if (v.value.text_value && *v.value.text_value)
                        row[c] = plat::fromUtf8Exact(v.value.text_value);
                    break;
                case FREEXL_CELL_NULL: break;
                default: // dates and times of the writer's own formats (the scan refused others)
                    if (const QVariant d = dateCell(v); d.isValid())
                        row[c] = d;
                    else
                        throw DbError(DbError::Kind::NotSupported, QStringLiteral("날짜 서식"));
                }
                if (const auto b = own.constFind(quint32(r) << 16 | c); b != own.cend())
                    row[c] = *b;
            }
            sh.rows.append(row);
        }
        out.append(sh);
    }
    return out;
}

} // namespace

void writeXlsRows(ListData &data, const QVector<int> &changed)
{
    const QString path = data.file;
    QString why;
    QVector<biff::Sheet> sheets;
    const Scan scan = scanWorkbook(path);
    if (!scan.lost.isEmpty())
        why = scan.lost.join(QStringLiteral(", "));
    else {
        try {
            sheets = readAllCells(path, scan);
        } catch (const DbError &e) {
            if (e.kind() != DbError::Kind::NotSupported)
                throw;
            why = e.message();
        }
    }
    if (!why.isEmpty())
        throw DbError(DbError::Kind::NotSupported,
                      QStringLiteral("이 엑셀 파일에는 다시 쓰면 잃게 되는 내용(%1)이 있어 변경 내용을 저장하지 않았습니다. "
                                     "파일은 바뀌지 않았습니다. '엑셀로 저장'으로 새 파일에 저장하십시오.")
                          .arg(why));
    QString want = data.table;
    if (want.endsWith(QLatin1Char('$')))
        want.chop(1);
    int k = -1;
    for (int i = 0; i < sheets.size(); ++i)
        if (sheets[i].name.compare(want, Qt::CaseInsensitive) == 0)
            k = i;
    if (k < 0)
        throw DbError(DbError::Kind::MissingTable, QStringLiteral("'%1' 시트가 없습니다: %2").arg(data.table, path));
    auto &rows = sheets[k].rows;

    QVector<qint64> places = data.places;
    qint64 nextRow = places.isEmpty() ? 1 : places.last() + 1;
    for (int idx : changed) {
        if (idx < 0 || idx >= data.rows.size())
            continue;
        const bool isNew = idx >= places.size();
        const qint64 sheetRow = isNew ? nextRow++ : places[idx];
        if (sheetRow >= kXlsLimits.rows)
            throw DbError(DbError::Kind::ReadOnly, QStringLiteral("엑셀 97-2003 시트에는 65536행까지만 쓸 수 있습니다."));
        while (rows.size() <= sheetRow)
            rows.append(QVector<QVariant>());
        QVector<QVariant> &cells = rows[int(sheetRow)];
        const Row &row = data.rows[idx];
        for (int f = 0; f < data.fields.size() && f < row.size(); ++f) {
            const int col = f < data.columns.size() ? data.columns[f] : f;
            if (cells.size() <= col)
                cells.resize(col + 1);
            const QVariant old = cells[col];
            const QVariant &v = row[f];
            QVariant cell;
            if (v.isValid() && !(v.typeId() == QMetaType::QString && v.toString().isEmpty())) {
                const FieldType type = data.fields[f].type;
                if (type == FieldType::Number)
                    cell = v.toDouble();
                else if (sheetvalue::typedCell(type))
                    cell = sheetvalue::fieldValue(v, type); // as dates and true/false
                else
                    cell = valueToText(v, data.fields[f].type);
            }
            // A number shown as text in a text column stays a number while unchanged.
            if (old.typeId() == QMetaType::Double && cell.typeId() == QMetaType::QString
                && cell.toString() == numberText(old.toDouble()))
                cell = old;
            cells[col] = cell;
        }
        if (isNew)
            places.append(sheetRow);
    }
    biff::writeWorkbook(path, sheets);
    data.places = places;
}

} // namespace plat::db
