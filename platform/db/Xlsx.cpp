// Excel 2007 workbooks: the zip is read with libzip, the parts with
// QXmlStreamReader. Writing changes only the cells of the list's sheet: the
// sheet part is spliced row by row and every other part stays as it was.
#include "platform/db/ListFile.h"
#include "platform/db/RowEdits.h"
#include "platform/db/RowWindow.h"
#include "platform/db/SheetValues.h"
#include "platform/db/WorkbookLimits.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QSet>
#include <QTemporaryFile>
#include <QXmlStreamReader>

#include <zip.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cstdio>
#include <limits>
#include <memory>
#include <optional>

namespace plat::db {

using sheetvalue::numberText;

namespace {

// A part of a zip read as a device, as much as its size claims.
class ZipPart : public QIODevice {
public:
    ZipPart(zip_file_t *f, quint64 size) : m_f(f), m_size(size) { QIODevice::open(QIODevice::ReadOnly); }
    ~ZipPart() override { zip_fclose(m_f); }
    bool isSequential() const override { return true; }
    quint64 partSize() const { return m_size; }
    // Reads what is left: whether the part gave all it claims without fault.
    bool whole()
    {
        char rest[4096];
        while (!m_failed && m_done < m_size && readData(rest, sizeof rest) > 0) {
        }
        return !m_failed && m_done == m_size;
    }

protected:
    qint64 readData(char *data, qint64 max) override
    {
        if (m_failed || m_done >= m_size)
            return -1;
        if (max <= 0)
            return 0;
        const zip_int64_t got = zip_fread(m_f, data, std::min<zip_uint64_t>(zip_uint64_t(max), m_size - m_done));
        if (got <= 0) {
            m_failed = true;
            return -1;
        }
        m_done += quint64(got);
        return got;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    zip_file_t *m_f;
    quint64 m_size;
    quint64 m_done = 0;
    bool m_failed = false;
};

class Zip {
public:
    Zip(const QString &path, int flags) : m_path(path)
    {
        int err = 0;
        z = zip_open(QFile::encodeName(path).constData(), flags, &err);
        if (!z)
            damaged(ListKind::Xlsx, path, QStringLiteral("zip이 아님"));
        m_fileSize = QFileInfo(path).size();
    }
    ~Zip()
    {
        if (z)
            zip_discard(z);
    }
    Zip(const Zip &) = delete;
    Zip &operator=(const Zip &) = delete;

    bool has(const QString &name) const { return zip_name_locate(z, name.toUtf8().constData(), 0) >= 0; }

    // The part's bytes; a claimed size out of all proportion to the file is refused.
    QByteArray read(const QString &name, bool required = true) const
    {
        quint64 size = 0;
        zip_file_t *f = open(name, required, size);
        if (!f)
            return {};
        QByteArray out(qsizetype(size), Qt::Uninitialized);
        const zip_int64_t got = zip_fread(f, out.data(), size);
        zip_fclose(f);
        if (got < 0 || quint64(got) != size)
            damaged(ListKind::Xlsx, m_path, name);
        return out;
    }

    // The part read a piece at a time; nullptr when it is absent and not required.
    std::unique_ptr<ZipPart> device(const QString &name, bool required = true) const
    {
        quint64 size = 0;
        zip_file_t *f = open(name, required, size);
        return f ? std::make_unique<ZipPart>(f, size) : nullptr;
    }

    // The part's bytes written to out a piece at a time.
    void copy(const QString &name, QIODevice &out) const
    {
        quint64 size = 0;
        zip_file_t *f = open(name, true, size);
        QByteArray piece(1 << 16, Qt::Uninitialized);
        quint64 done = 0;
        while (done < size) {
            const zip_int64_t got = zip_fread(f, piece.data(), std::min<zip_uint64_t>(zip_uint64_t(piece.size()), size - done));
            if (got <= 0) {
                zip_fclose(f);
                damaged(ListKind::Xlsx, m_path, name);
            }
            if (out.write(piece.constData(), got) != got) {
                zip_fclose(f);
                throw DbError(DbError::Kind::Io, QStringLiteral("임시 파일에 쓸 수 없습니다: %1").arg(m_path));
            }
            done += quint64(got);
        }
        zip_fclose(f);
    }

    zip_t *z = nullptr;

private:
    // The part opened for reading, its size checked; nullptr when it is absent and not required.
    zip_file_t *open(const QString &name, bool required, quint64 &size) const
    {
        const zip_int64_t i = zip_name_locate(z, name.toUtf8().constData(), 0);
        if (i < 0) {
            if (required)
                damaged(ListKind::Xlsx, m_path, QStringLiteral("%1 없음").arg(name));
            return nullptr;
        }
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(z, zip_uint64_t(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
            damaged(ListKind::Xlsx, m_path, name);
        const quint64 limit = std::min<quint64>(quint64(m_fileSize) * 200 + (16u << 20), 1024u << 20);
        if (st.size > limit)
            damaged(ListKind::Xlsx, m_path, QStringLiteral("%1 크기").arg(name));
        zip_file_t *f = zip_fopen_index(z, zip_uint64_t(i), 0);
        if (!f)
            damaged(ListKind::Xlsx, m_path, name);
        size = st.size;
        return f;
    }

    QString m_path;
    qint64 m_fileSize = 0;
};

struct SheetRef {
    QString name;
    QString part; // "xl/worksheets/sheet1.xml"
};

QString resolvePart(const QString &target)
{
    if (target.startsWith(QLatin1Char('/')))
        return target.mid(1);
    QString t = target;
    QString base = QStringLiteral("xl");
    while (t.startsWith(QLatin1String("../"))) {
        t = t.mid(3);
        base.clear();
    }
    return base.isEmpty() ? t : base + QLatin1Char('/') + t;
}

QVector<SheetRef> sheetsOf(const Zip &zip, const QString &path)
{
    QHash<QString, QString> targets;
    {
        QXmlStreamReader x(zip.read(QStringLiteral("xl/_rels/workbook.xml.rels")));
        while (!x.atEnd())
            if (x.readNext() == QXmlStreamReader::StartElement && x.name() == QLatin1String("Relationship"))
                targets.insert(x.attributes().value(QLatin1String("Id")).toString(),
                               x.attributes().value(QLatin1String("Target")).toString());
        if (x.hasError())
            damaged(ListKind::Xlsx, path, QStringLiteral("workbook.xml.rels"));
    }
    QVector<SheetRef> out;
    QXmlStreamReader x(zip.read(QStringLiteral("xl/workbook.xml")));
    while (!x.atEnd()) {
        if (x.readNext() != QXmlStreamReader::StartElement || x.name() != QLatin1String("sheet"))
            continue;
        QString rid;
        for (const QXmlStreamAttribute &a : x.attributes())
            if (a.name() == QLatin1String("id"))
                rid = a.value().toString();
        const QString target = targets.value(rid);
        if (!target.isEmpty())
            out.append({x.attributes().value(QLatin1String("name")).toString(), resolvePart(target)});
    }
    if (x.hasError())
        damaged(ListKind::Xlsx, path, QStringLiteral("workbook.xml"));
    return out;
}

// The shared strings of a workbook, held as one text. Where each ends is
// kept in 32 bits; wraps_ lists the strings at which the end passes each
// further multiple of 2^32.
class SharedStrings {
public:
    qsizetype size() const { return qsizetype(ends_.size()); }
    QString at(qsizetype i) const
    {
        const qint64 from = i == 0 ? 0 : end(i - 1);
        return text_.mid(qsizetype(from), qsizetype(end(i) - from));
    }
    void append(const QString &s)
    {
        text_ += s;
        const quint64 e = quint64(text_.size());
        while ((e >> 32) > wraps_.size())
            wraps_.push_back(ends_.size());
        ends_.push_back(quint32(e));
    }
    void squeeze()
    {
        text_.squeeze();
        ends_.shrink_to_fit();
    }

private:
    qint64 end(qsizetype i) const
    {
        const auto high = std::upper_bound(wraps_.begin(), wraps_.end(), size_t(i)) - wraps_.begin();
        return qint64(high) << 32 | ends_[size_t(i)];
    }
    QString text_;
    std::vector<quint32> ends_;
    std::vector<size_t> wraps_;
};

SharedStrings sharedStrings(const Zip &zip, const QString &path)
{
    SharedStrings out;
    const std::unique_ptr<ZipPart> part = zip.device(QStringLiteral("xl/sharedStrings.xml"), false);
    if (!part || part->partSize() == 0)
        return out;
    QXmlStreamReader x(part.get());
    QString cur;
    int phonetic = 0;
    while (!x.atEnd()) {
        switch (x.readNext()) {
        case QXmlStreamReader::StartElement:
            if (x.name() == QLatin1String("si"))
                cur.clear();
            else if (x.name() == QLatin1String("rPh"))
                ++phonetic;
            else if (x.name() == QLatin1String("t") && !phonetic)
                cur += x.readElementText();
            break;
        case QXmlStreamReader::EndElement:
            if (x.name() == QLatin1String("si"))
                out.append(cur);
            else if (x.name() == QLatin1String("rPh"))
                --phonetic;
            break;
        default: break;
        }
    }
    if (!part->whole())
        damaged(ListKind::Xlsx, path, QStringLiteral("xl/sharedStrings.xml"));
    if (x.hasError())
        damaged(ListKind::Xlsx, path, QStringLiteral("sharedStrings.xml"));
    out.squeeze();
    return out;
}

// "BC12" -> column 54 (0-based) and row 11 (0-based); false when it is not a cell name.
bool cellPlace(QStringView ref, int &col, int &row)
{
    int i = 0;
    qint64 c = 0;
    while (i < ref.size() && ref[i].isLetter() && ref[i].unicode() < 128) {
        c = c * 26 + (ref[i].toUpper().unicode() - 'A' + 1);
        if (c > kXlsxLimits.columns)
            return false;
        ++i;
    }
    if (i == 0 || i == ref.size())
        return false;
    bool ok = false;
    const qint64 r = ref.mid(i).toLongLong(&ok);
    if (!ok || r < 1 || r > kXlsxLimits.rows)
        return false;
    col = int(c - 1);
    row = int(r - 1);
    return true;
}

QString columnName(int col)
{
    QString s;
    for (int c = col + 1; c > 0; c = (c - 1) / 26)
        s.prepend(QChar(u'A' + (c - 1) % 26));
    return s;
}

struct Cell {
    enum class Kind { Empty, Text, Number, Bool } kind = Kind::Empty;
    QString text;
    double number = 0;
    int date = 0; // a number shown as a date, a time or both (sheetvalue::Kind); 0 for neither
};

// What a number format shows: dates, times of day or both
// (sheetvalue::Kind), or 0: by the date and time letters of its code
// outside quotes and brackets ("m" is minutes after "h" or before "s"), or
// for a built-in format without a code, by its number.
int dateKindOf(int id, const QString &code)
{
    using namespace sheetvalue;
    if (code.isEmpty()) {
        if ((id >= 18 && id <= 21) || (id >= 45 && id <= 47) || id == 32 || id == 33 || id == 55 || id == 56)
            return Time;
        if (id == 22)
            return DateTime;
        if ((id >= 14 && id <= 17) || (id >= 27 && id <= 36) || (id >= 50 && id <= 58))
            return Date;
        return 0;
    }
    bool date = false, time = false, quoted = false, bracket = false;
    QChar last; // the last date or time letter
    for (int i = 0; i < code.size(); ++i) {
        const QChar c = code[i], l = c.toLower();
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        else if (quoted)
            continue;
        else if (c == QLatin1Char('['))
            bracket = true;
        else if (c == QLatin1Char(']'))
            bracket = false;
        else if (bracket)
            continue;
        else if (c == QLatin1Char('\\') || c == QLatin1Char('_') || c == QLatin1Char('*'))
            ++i;
        else if (code.mid(i, 5).compare(QLatin1String("AM/PM"), Qt::CaseInsensitive) == 0)
            i += 4;
        else if (code.mid(i, 3).compare(QLatin1String("A/P"), Qt::CaseInsensitive) == 0)
            i += 2;
        else if (l == QLatin1Char('y') || l == QLatin1Char('d') || l == QLatin1Char('h') || l == QLatin1Char('s')) {
            (l == QLatin1Char('y') || l == QLatin1Char('d') ? date : time) = true;
            last = l;
        } else if (l == QLatin1Char('m')) {
            int k = i;
            while (k < code.size() && code[k].toLower() == QLatin1Char('m'))
                ++k;
            // Minutes after hours or before seconds (letters between them aside).
            int n = k;
            while (n < code.size() && !code[n].isLetter())
                ++n;
            const bool minutes = last == QLatin1Char('h') || (n < code.size() && code[n].toLower() == QLatin1Char('s'));
            (minutes ? time : date) = true;
            last = minutes ? QLatin1Char('h') : QLatin1Char('m');
            i = k - 1;
        }
    }
    return date && time ? DateTime : date ? Date : time ? Time : 0;
}

// For each cell style (the s of a cell): whether it shows a date, a time or
// both (dateKindOf).
QVector<int> dateStyles(const QByteArray &styles)
{
    QVector<int> out;
    if (styles.isEmpty())
        return out;
    QHash<int, QString> codes;
    QXmlStreamReader x(styles);
    bool inCellXfs = false;
    while (!x.atEnd()) {
        const auto t = x.readNext();
        if (t == QXmlStreamReader::StartElement) {
            const QXmlStreamAttributes a = x.attributes();
            if (x.name() == QLatin1String("numFmt"))
                codes.insert(a.value(QLatin1String("numFmtId")).toInt(), a.value(QLatin1String("formatCode")).toString());
            else if (x.name() == QLatin1String("cellXfs"))
                inCellXfs = true;
            else if (inCellXfs && x.name() == QLatin1String("xf") && out.size() < 65536) {
                const int id = a.value(QLatin1String("numFmtId")).toInt();
                out.append(dateKindOf(id, codes.value(id)));
            }
        } else if (t == QXmlStreamReader::EndElement && x.name() == QLatin1String("cellXfs")) {
            inCellXfs = false;
        }
    }
    return out; // a damaged style part only loses the dates
}

// The value of a cell from its type (the t attribute), the text of its <v>
// and of its inline string, and its style (-1: none); nullopt for a shared
// string number out of range.
template <class Type>
std::optional<Cell> cellOf(Type type, const QString &v, bool hasV, const QString &inlineText, bool hasInline, int style,
                           const SharedStrings &shared, const QVector<int> &dates)
{
    Cell cell;
    if (type == QLatin1String("s") && hasV) {
        bool ok = false;
        const int i = v.trimmed().toInt(&ok);
        if (!ok || i < 0 || i >= shared.size())
            return std::nullopt;
        cell.kind = Cell::Kind::Text;
        cell.text = shared.at(i);
    } else if (type == QLatin1String("inlineStr") && hasInline) {
        cell.kind = Cell::Kind::Text;
        cell.text = inlineText;
    } else if ((type == QLatin1String("str") || type == QLatin1String("e")) && hasV) {
        cell.kind = Cell::Kind::Text;
        cell.text = v;
    } else if (type == QLatin1String("b") && hasV) {
        cell.kind = Cell::Kind::Bool;
        cell.number = v.trimmed() == QLatin1String("1") ? 1 : 0;
    } else if (hasV && !v.isEmpty()) {
        bool ok = false;
        cell.number = v.trimmed().toDouble(&ok);
        cell.kind = ok && std::isfinite(cell.number) ? Cell::Kind::Number : Cell::Kind::Text;
        if (cell.kind == Cell::Kind::Text)
            cell.text = v;
    }
    if (cell.kind == Cell::Kind::Number && style >= 0)
        cell.date = style < dates.size() ? dates[style] : 0;
    if (cell.kind == Cell::Kind::Text && cell.text.isEmpty())
        cell.kind = Cell::Kind::Empty;
    return cell;
}

struct CellSpan {
    int col = 0;
    qsizetype start = 0, end = 0; // characters of the sheet text
    QString style;
};
struct RowSpan {
    int row = 0;
    qsizetype start = 0, startTagEnd = 0, end = 0;
    bool selfClosing = false;
    QString prefix; // of its element name: "x:", or empty
    QVector<CellSpan> cells;
};

// The cells of one sheet row that hold a value, in column order.
struct DataRow {
    int row = 0;
    QVector<QPair<int, Cell>> cells;
    Cell at(int col) const
    {
        for (const auto &c : cells)
            if (c.first == col)
                return c.second;
        return {};
    }
};

struct Sheet {
    QVector<DataRow> cells; // rows with values, in row order
    QVector<RowSpan> rows;
    qsizetype sheetDataStart = -1, sheetDataTagEnd = -1, sheetDataEnd = -1;
    QString prefix; // of the sheetData element's name
};

QString namePrefix(QStringView prefix) { return prefix.isEmpty() ? QString() : prefix.toString() + QLatin1Char(':'); }

// Reads the cells of a sheet part, with where each row and cell stands in it.
Sheet parseSheet(const QByteArray &xml, const SharedStrings &shared, const QVector<int> &dates, const QString &path)
{
    Sheet sh;
    QXmlStreamReader x(xml);
    qsizetype prevEnd = 0;
    int nextRow = 0;
    RowSpan *row = nullptr;
    int nextCol = 0;
    while (!x.atEnd()) {
        const auto tok = x.readNext();
        const qsizetype tokStart = prevEnd, tokEnd = x.characterOffset();
        prevEnd = tokEnd;
        if (tok == QXmlStreamReader::StartElement) {
            if (x.name() == QLatin1String("sheetData")) {
                sh.sheetDataStart = tokStart;
                sh.sheetDataTagEnd = tokEnd;
                sh.prefix = namePrefix(x.prefix());
            } else if (x.name() == QLatin1String("row")) {
                RowSpan r;
                bool ok = false;
                const QXmlStreamAttributes attrs = x.attributes();
                const int n = attrs.value(QLatin1String("r")).toInt(&ok);
                r.row = ok && n >= 1 && n <= kXlsxLimits.rows ? n - 1 : nextRow;
                if (!sh.rows.isEmpty() && r.row <= sh.rows.last().row)
                    damaged(ListKind::Xlsx, path, QStringLiteral("행 순서"));
                r.start = tokStart;
                r.startTagEnd = tokEnd;
                r.prefix = namePrefix(x.prefix());
                nextRow = r.row + 1;
                nextCol = 0;
                sh.rows.append(r);
                row = &sh.rows.last();
            } else if (x.name() == QLatin1String("c") && row) {
                CellSpan cs;
                cs.start = tokStart;
                int c = nextCol, r = row->row;
                const QXmlStreamAttributes attrs = x.attributes();
                const QStringView ref = attrs.value(QLatin1String("r"));
                if (!ref.isEmpty() && !cellPlace(ref, c, r))
                    damaged(ListKind::Xlsx, path, QStringLiteral("셀 이름"));
                if (!row->cells.isEmpty() && c <= row->cells.last().col)
                    damaged(ListKind::Xlsx, path, QStringLiteral("열 순서"));
                cs.col = c;
                nextCol = c + 1;
                cs.style = attrs.value(QLatin1String("s")).toString();
                const QStringView t = attrs.value(QLatin1String("t"));
                QString v, inlineText;
                bool hasV = false, hasInline = false;
                int depth = 1;
                while (depth > 0 && !x.atEnd()) {
                    const auto k = x.readNext();
                    if (k == QXmlStreamReader::StartElement) {
                        ++depth;
                        if (x.name() == QLatin1String("v")) {
                            v = x.readElementText();
                            hasV = true;
                            --depth;
                        } else if (x.name() == QLatin1String("t")) {
                            inlineText += x.readElementText();
                            hasInline = true;
                            --depth;
                        } else if (x.name() == QLatin1String("rPh")) {
                            x.skipCurrentElement();
                            --depth;
                        }
                    } else if (k == QXmlStreamReader::EndElement) {
                        --depth;
                    }
                }
                prevEnd = x.characterOffset();
                cs.end = prevEnd;
                row->cells.append(cs);
                const std::optional<Cell> got = cellOf(t, v, hasV, inlineText, hasInline,
                                                       cs.style.isEmpty() ? -1 : cs.style.toInt(), shared, dates);
                if (!got)
                    damaged(ListKind::Xlsx, path, QStringLiteral("공유 문자열 번호"));
                const Cell &cell = *got;
                if (cell.kind != Cell::Kind::Empty) {
                    if (sh.cells.isEmpty() || sh.cells.last().row != row->row)
                        sh.cells.append(DataRow{row->row, {}});
                    sh.cells.last().cells.append({c, cell});
                }
            }
        } else if (tok == QXmlStreamReader::EndElement) {
            if (x.name() == QLatin1String("row") && row) {
                row->end = tokEnd;
                row->selfClosing = tokStart == tokEnd;
                row = nullptr;
            } else if (x.name() == QLatin1String("sheetData")) {
                sh.sheetDataEnd = tokStart == tokEnd ? -1 : tokStart; // -1: <sheetData/>
            }
        }
    }
    if (x.hasError())
        damaged(ListKind::Xlsx, path, x.errorString());
    if (sh.sheetDataStart < 0)
        damaged(ListKind::Xlsx, path, QStringLiteral("sheetData 없음"));
    return sh;
}

// A quick reader of the cells of a plain sheet part (no name prefixes, no
// CDATA, only the elements a sheet's cells hold); false for anything else,
// which the full XML reader then reads.
class QuickSheet {
public:
    QuickSheet(const char *begin, const char *end, const SharedStrings &shared, const QVector<int> &dates)
        : m_p(begin), m_end(end), m_shared(shared), m_dates(dates)
    {
    }
    QuickSheet(const QByteArray &xml, const SharedStrings &shared, const QVector<int> &dates)
        : QuickSheet(xml.constData(), xml.constData() + xml.size(), shared, dates)
    {
    }

    bool read(Sheet &sh)
    {
        const QByteArray &open = "<sheetData>";
        const char *at = std::search(m_p, m_end, open.constData(), open.constData() + open.size());
        if (at == m_end) {
            static const QByteArray empty = "<sheetData/>";
            return std::search(m_p, m_end, empty.constData(), empty.constData() + empty.size()) != m_end;
        }
        m_p = at + open.size();
        int nextRow = 0;
        for (;;) {
            DataRow dr;
            switch (row(dr, nextRow, sh.cells.isEmpty() ? -1 : sh.cells.last().row)) {
            case Step::End: return true;
            case Step::Fail: return false;
            case Step::Row:
                if (!dr.cells.isEmpty())
                    sh.cells.append(dr);
                break;
            }
        }
    }

    enum class Step { Row, End, Fail };
    // Where a row element and its cells stand in the text read.
    struct Places {
        const char *start = nullptr, *startTagEnd = nullptr;
        bool selfClosing = false;
        struct CellPlace {
            int col;
            const char *start, *end;
            QByteArray style;
        };
        QVector<CellPlace> cells;
    };
    // The next row inside sheetData (or its end): the cells that hold a value
    // go into dr, where the element and all its cells stand into places when
    // given. nextRow is the number of a row that names none; a row must come
    // after the row `after`. Fail also when the text ends first.
    Step row(DataRow &dr, int &nextRow, int after, Places *places = nullptr)
    {
        skipSpace();
        if (startsWith("</sheetData>"))
            return Step::End;
        const char *rowStart = m_p;
        if (!tag("row"))
            return Step::Fail;
        QByteArray r;
        bool closed = false;
        if (!attrs(&r, nullptr, nullptr, closed))
            return Step::Fail;
        if (places) {
            places->start = rowStart;
            places->startTagEnd = m_p;
            places->selfClosing = closed;
            places->cells.clear();
        }
        int row = nextRow;
        if (!r.isEmpty()) {
            bool ok = false;
            const int n = r.toInt(&ok);
            if (!ok || n < 1 || n > kXlsxLimits.rows)
                return Step::Fail;
            row = n - 1;
        }
        if (row <= after)
            return Step::Fail;
        nextRow = row + 1;
        dr.row = row;
        dr.cells.clear();
        if (closed)
            return Step::Row;
        int nextCol = 0;
        for (;;) {
            skipSpace();
            if (startsWith("</row>")) {
                m_p += 6;
                return Step::Row;
            }
            const char *cellStart = m_p;
            if (!tag("c"))
                return Step::Fail;
            QByteArray ref, style, type;
            bool cellClosed = false;
            if (!attrs(&ref, &style, &type, cellClosed))
                return Step::Fail;
            int c = nextCol, rr = row;
            if (!ref.isEmpty() && !cellPlace(QString::fromLatin1(ref), c, rr))
                return Step::Fail;
            if (!dr.cells.isEmpty() && c <= dr.cells.last().first)
                return Step::Fail;
            nextCol = c + 1;
            QString v, inlineText;
            bool hasV = false, hasInline = false;
            if (!cellClosed && !cellContent(v, hasV, inlineText, hasInline))
                return Step::Fail;
            if (places)
                places->cells.append({c, cellStart, m_p, style});
            const std::optional<Cell> cell = cellOf(QLatin1String(type), v, hasV, inlineText, hasInline,
                                                    style.isEmpty() ? -1 : style.toInt(), m_shared, m_dates);
            if (!cell)
                return Step::Fail;
            if (cell->kind != Cell::Kind::Empty)
                dr.cells.append({c, *cell});
        }
    }
    // Where reading stands.
    const char *at() const { return m_p; }

private:
    void skipSpace()
    {
        while (m_p < m_end && (*m_p == ' ' || *m_p == '\n' || *m_p == '\r' || *m_p == '\t'))
            ++m_p;
    }
    bool startsWith(const char *t) const
    {
        const size_t n = std::strlen(t);
        return size_t(m_end - m_p) >= n && std::memcmp(m_p, t, n) == 0;
    }
    // "<name" followed by a blank, ">" or "/".
    bool tag(const char *name)
    {
        const size_t n = std::strlen(name);
        if (size_t(m_end - m_p) < n + 2 || m_p[0] != '<' || std::memcmp(m_p + 1, name, n) != 0)
            return false;
        const char after = m_p[n + 1];
        if (after != ' ' && after != '>' && after != '/' && after != '\n' && after != '\r' && after != '\t')
            return false;
        m_p += n + 1;
        return true;
    }
    // Attributes up to ">" or "/>"; r, s and t are kept.
    bool attrs(QByteArray *r, QByteArray *s, QByteArray *t, bool &closed)
    {
        for (;;) {
            skipSpace();
            if (m_p >= m_end)
                return false;
            if (*m_p == '>') {
                ++m_p;
                closed = false;
                return true;
            }
            if (*m_p == '/') {
                if (m_p + 1 >= m_end || m_p[1] != '>')
                    return false;
                m_p += 2;
                closed = true;
                return true;
            }
            const char *name = m_p;
            while (m_p < m_end && *m_p != '=' && *m_p != ' ' && *m_p != '>')
                ++m_p;
            const QByteArray key(name, m_p - name);
            skipSpace();
            if (m_p >= m_end || *m_p != '=')
                return false;
            ++m_p;
            skipSpace();
            if (m_p >= m_end || (*m_p != '"' && *m_p != '\''))
                return false;
            const char q = *m_p++;
            const char *v = m_p;
            while (m_p < m_end && *m_p != q)
                ++m_p;
            if (m_p >= m_end)
                return false;
            const QByteArray value(v, m_p - v);
            ++m_p;
            if (value.contains('&'))
                return false;
            if (key == "r" && r)
                *r = value;
            else if (key == "s" && s)
                *s = value;
            else if (key == "t" && t)
                *t = value;
        }
    }
    // Character data up to the next "<", entities replaced.
    bool text(QString &out)
    {
        const char *start = m_p;
        while (m_p < m_end && *m_p != '<')
            ++m_p;
        if (m_p >= m_end)
            return false;
        QByteArray raw(start, m_p - start);
        if (raw.contains('&')) {
            QByteArray plain;
            for (qsizetype i = 0; i < raw.size(); ++i) {
                if (raw[i] != '&') {
                    plain += raw[i];
                    continue;
                }
                const qsizetype semi = raw.indexOf(';', i);
                if (semi < 0)
                    return false;
                const QByteArray e = raw.mid(i + 1, semi - i - 1);
                if (e == "amp") plain += '&';
                else if (e == "lt") plain += '<';
                else if (e == "gt") plain += '>';
                else if (e == "quot") plain += '"';
                else if (e == "apos") plain += '\'';
                else if (e.startsWith('#')) {
                    bool ok = false;
                    const uint code = e.startsWith("#x") ? e.mid(2).toUInt(&ok, 16) : e.mid(1).toUInt(&ok, 10);
                    if (!ok || code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
                        return false;
                    const char32_t c = char32_t(code);
                    plain += QString::fromUcs4(&c, 1).toUtf8();
                } else {
                    return false;
                }
                i = semi;
            }
            raw = plain;
        }
        out += QString::fromUtf8(raw);
        return true;
    }
    // Skips to the end of the element whose start tag was just read.
    bool skipTo(const char *endTag)
    {
        const size_t n = std::strlen(endTag);
        const char *at = std::search(m_p, m_end, endTag, endTag + n);
        if (at == m_end)
            return false;
        m_p = at + n;
        return true;
    }
    bool cellContent(QString &v, bool &hasV, QString &inlineText, bool &hasInline)
    {
        for (;;) {
            skipSpace();
            if (startsWith("</c>")) {
                m_p += 4;
                return true;
            }
            bool closed = false;
            if (tag("v")) {
                if (!attrs(nullptr, nullptr, nullptr, closed))
                    return false;
                hasV = true;
                if (!closed && (!text(v) || !startsWith("</v>")))
                    return false;
                if (!closed)
                    m_p += 4;
            } else if (tag("f")) {
                if (!attrs(nullptr, nullptr, nullptr, closed))
                    return false;
                if (!closed && !skipTo("</f>"))
                    return false;
            } else if (tag("is")) {
                if (!attrs(nullptr, nullptr, nullptr, closed))
                    return false;
                if (!closed && !inlineString(inlineText))
                    return false;
                hasInline = hasInline || !closed;
            } else if (tag("extLst")) {
                if (!attrs(nullptr, nullptr, nullptr, closed) || (!closed && !skipTo("</extLst>")))
                    return false;
            } else {
                return false;
            }
        }
    }
    // <t>..</t>, <r>..<t>..</t>..</r> and <rPh>..</rPh> up to </is>.
    bool inlineString(QString &out)
    {
        for (;;) {
            skipSpace();
            if (startsWith("</is>")) {
                m_p += 5;
                return true;
            }
            bool closed = false;
            if (tag("t")) {
                if (!attrs(nullptr, nullptr, nullptr, closed))
                    return false;
                if (!closed) {
                    if (!text(out) || !startsWith("</t>"))
                        return false;
                    m_p += 4;
                }
            } else if (tag("r")) {
                if (!attrs(nullptr, nullptr, nullptr, closed))
                    return false;
                if (closed)
                    continue;
                for (;;) {
                    skipSpace();
                    if (startsWith("</r>")) {
                        m_p += 4;
                        break;
                    }
                    bool c2 = false;
                    if (tag("rPr")) {
                        if (!attrs(nullptr, nullptr, nullptr, c2) || (!c2 && !skipTo("</rPr>")))
                            return false;
                    } else if (tag("t")) {
                        if (!attrs(nullptr, nullptr, nullptr, c2))
                            return false;
                        if (!c2) {
                            if (!text(out) || !startsWith("</t>"))
                                return false;
                            m_p += 4;
                        }
                    } else {
                        return false;
                    }
                }
            } else if (tag("rPh")) {
                if (!attrs(nullptr, nullptr, nullptr, closed) || (!closed && !skipTo("</rPh>")))
                    return false;
            } else if (tag("phoneticPr")) {
                if (!attrs(nullptr, nullptr, nullptr, closed) || !closed)
                    return false;
            } else {
                return false;
            }
        }
    }

    const char *m_p;
    const char *m_end;
    const SharedStrings &m_shared;
    const QVector<int> &m_dates;
};

// Whether the workbook counts its days from 1904 (<workbookPr date1904="1"/>).
bool date1904Of(const Zip &zip)
{
    QXmlStreamReader x(zip.read(QStringLiteral("xl/workbook.xml")));
    while (!x.atEnd())
        if (x.readNext() == QXmlStreamReader::StartElement && x.name() == QLatin1String("workbookPr")) {
            const QStringView v = x.attributes().value(QLatin1String("date1904")).trimmed();
            return v == QLatin1String("1") || v.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
        }
    return false;
}

struct Opened {
    SheetRef ref;
    QString xml;
    Sheet sheet;
    bool date1904 = false;
};

Opened openSheet(const Zip &zip, const QString &path, const QString &sheetName)
{
    const QVector<SheetRef> sheets = sheetsOf(zip, path);
    QString want = sheetName;
    if (want.endsWith(QLatin1Char('$')))
        want.chop(1);
    if (want.startsWith(QLatin1Char('\'')) && want.endsWith(QLatin1Char('\'')) && want.size() >= 2)
        want = want.mid(1, want.size() - 2);
    for (const SheetRef &s : sheets) {
        if (s.name.compare(want, Qt::CaseInsensitive) != 0)
            continue;
        Opened o;
        o.ref = s;
        const QByteArray bytes = zip.read(s.part);
        o.sheet = parseSheet(bytes, sharedStrings(zip, path), dateStyles(zip.read(QStringLiteral("xl/styles.xml"), false)), path);
        o.xml = QString::fromUtf8(bytes);
        o.date1904 = date1904Of(zip);
        return o;
    }
    throw DbError(DbError::Kind::MissingTable, QStringLiteral("'%1' 시트가 없습니다: %2").arg(sheetName, path));
}

// The value of a cell: QString, double, bool, or for a number shown as a
// date or time QDate, QTime or QDateTime.
QVariant cellValue(const Cell &cell, bool date1904)
{
    switch (cell.kind) {
    case Cell::Kind::Text: return cell.text;
    case Cell::Kind::Bool: return cell.number != 0;
    case Cell::Kind::Number:
        if (cell.date)
            if (const QVariant v = sheetvalue::dateOfSerial(cell.number, cell.date, date1904); v.isValid())
                return v;
        return cell.number;
    case Cell::Kind::Empty: break;
    }
    return {};
}

// What the rows with values say about the list: the first is the names, the
// columns used, what each column holds below the names.
struct SheetShape {
    explicit SheetShape(bool date1904) : date1904(date1904) {}
    bool date1904;
    int rows = 0;
    DataRow header;
    int first = INT_MAX, last = -1, lastRow = -1;
    qint64 present = 0;
    QVector<int> kinds; // by sheet column: sheetvalue::Kind or-ed

    void add(const DataRow &r)
    {
        if (rows++ == 0)
            header = r;
        else
            for (const auto &c : r.cells) {
                if (c.first >= kinds.size())
                    kinds.resize(c.first + 1);
                const Cell &cell = c.second;
                kinds[c.first] |= cell.kind == Cell::Kind::Text   ? sheetvalue::Text
                                  : cell.kind == Cell::Kind::Bool ? sheetvalue::Bool
                                  : cell.date                     ? sheetvalue::kindOf(cellValue(cell, date1904))
                                                                  : sheetvalue::Number;
            }
        first = std::min(first, r.cells.first().first);
        last = std::max(last, r.cells.last().first);
        lastRow = r.row;
        present += r.cells.size();
    }
    // Records of the list: the sheet rows below the names up to the last with a value.
    int records() const { return rows == 0 ? 0 : lastRow - header.row; }
};

// The list's fields and columns (no rows yet).
ListData listHead(const QString &path, const QString &table, const SheetShape &sh)
{
    ListData d;
    d.kind = ListKind::Xlsx;
    d.file = path;
    d.table = table;
    if (sh.rows == 0) {
        d.fields.append({QStringLiteral("F1"), FieldType::Alpha, 255});
        d.columns.append(0);
        return d;
    }
    const int first = sh.first, last = sh.last;
    if (last - first >= kXlsxLimits.columns)
        damaged(ListKind::Xlsx, path, QStringLiteral("열 수"));
    const int width = last - first + 1;
    QSet<QString> seen;
    for (int c = first; c <= last; ++c) {
        const Cell cell = sh.header.at(c);
        QString name = cell.kind == Cell::Kind::Text ? cell.text.trimmed()
                       : cell.kind == Cell::Kind::Empty ? QString() : numberText(cell.number);
        if (name.isEmpty())
            name = QStringLiteral("F%1").arg(c - first + 1);
        QString unique = name;
        for (int k = 1; seen.contains(unique.toUpper()); ++k)
            unique = name + QString::number(k);
        seen.insert(unique.toUpper());
        const FieldType type = sheetvalue::columnType(sh.kinds.value(c));
        d.fields.append({unique, type, type == FieldType::Alpha ? 255 : 0});
        d.columns.append(c);
    }
    // Empty rows and columns cost memory too: a sheet may not claim far more
    // than the cells it holds.
    const int records = sh.records();
    if (qint64(records) * width > std::max<qint64>(qint64(1) << 22, 64 * (sh.present + records)))
        damaged(ListKind::Xlsx, path, QStringLiteral("빈 셀이 너무 많음"));
    return d;
}

// The record of a sheet row (nullptr: a row without values); first is the
// sheet column of the first field.
Row rowOf(const QVector<FieldDef> &fields, int first, const DataRow *cells, bool date1904)
{
    Row row(fields.size());
    if (!cells)
        return row;
    for (const auto &c : cells->cells) {
        const int i = c.first - first;
        row[i] = fields[i].type == FieldType::Number ? QVariant(c.second.number)
                                                     : sheetvalue::fieldValue(cellValue(c.second, date1904), fields[i].type);
    }
    return row;
}

ListData listOf(const QString &path, const QString &table, const Sheet &sh, bool date1904)
{
    SheetShape shape(date1904);
    for (const DataRow &r : sh.cells)
        shape.add(r);
    ListData d = listHead(path, table, shape);
    if (shape.rows == 0)
        return d;
    d.rows.reserve(shape.records());
    int k = 1;
    for (int r = shape.header.row + 1; r <= shape.lastRow; ++r) {
        const bool has = k < sh.cells.size() && sh.cells[k].row == r;
        d.rows.append(rowOf(d.fields, shape.first, has ? &sh.cells[k] : nullptr, date1904));
        if (has)
            ++k;
        d.places.append(r);
    }
    return d;
}

QString escapeXml(const QString &s)
{
    QString out;
    out.reserve(s.size());
    for (const QChar c : s) {
        switch (c.unicode()) {
        case '&': out += QLatin1String("&amp;"); break;
        case '<': out += QLatin1String("&lt;"); break;
        case '>': out += QLatin1String("&gt;"); break;
        case '"': out += QLatin1String("&quot;"); break;
        default:
            if (c.unicode() < 0x20 && c != QLatin1Char('\t') && c != QLatin1Char('\n') && c != QLatin1Char('\r'))
                break; // not allowed in XML
            out += c;
        }
    }
    return out;
}

// A cell element, its names with the prefix of the sheet's (p).
QString cellXml(const QString &p, int row, int col, const QString &style, const FieldDef &f, const QVariant &v, bool date1904)
{
    QString s = QStringLiteral("<%1c r=\"%2%3\"").arg(p, columnName(col)).arg(row + 1);
    if (!style.isEmpty())
        s += QStringLiteral(" s=\"%1\"").arg(escapeXml(style));
    if (!v.isValid() || v.isNull())
        return s + QStringLiteral("/>");
    auto value = [&](const QString &attrs, const QString &text) {
        return s + QStringLiteral("%2><%1v>%3</%1v></%1c>").arg(p, attrs, text);
    };
    switch (f.type) {
    case FieldType::Number:
    case FieldType::Currency:
    case FieldType::Short:
    case FieldType::Long:
    case FieldType::AutoInc: return value({}, numberText(v.toDouble()));
    case FieldType::Logical: return value(QStringLiteral(" t=\"b\""), v.toBool() ? QStringLiteral("1") : QStringLiteral("0"));
    case FieldType::Date:
    case FieldType::Time:
    case FieldType::Timestamp:
        if (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime || v.typeId() == QMetaType::QTime)
            return value({}, numberText(sheetvalue::serialOfDate(v, date1904)));
        break;
    default: break;
    }
    return s + QStringLiteral(" t=\"inlineStr\"><%1is><%1t xml:space=\"preserve\">%2</%1t></%1is></%1c>")
                   .arg(p, escapeXml(valueToText(v, f.type)));
}

// A row element as the sheet holds it: its start tag (empty for a row the
// sheet lacks), the name prefix of its elements ("x:" or empty) and the text
// and style of each of its cells.
struct RowText {
    QString startTag;
    bool selfClosing = false;
    QString prefix;
    struct CellText {
        int col;
        QString xml;
        QString style;
    };
    QVector<CellText> cells;
};

RowText rowText(const QString &xml, const RowSpan &rs)
{
    RowText t{xml.mid(rs.start, rs.startTagEnd - rs.start), rs.selfClosing, rs.prefix, {}};
    for (const CellSpan &c : rs.cells)
        t.cells.append({c.col, xml.mid(c.start, c.end - c.start), c.style});
    return t;
}

// The text of sheet row sheetRow holding a record: the row element there
// (old), if any, keeps its start tag and the cells of other columns; the
// list's cells whose value differs from before (all without before) are
// written anew, each keeping its style. Every element is named in the
// sheet's form (with its prefix).
QString rowXml(const RowText &old, int sheetRow, const ListData &list, const Row &row, const Row *before, bool date1904)
{
    const QString &p = old.prefix;
    QMap<int, QString> cells; // column -> xml
    QString startTag = QStringLiteral("<%1row r=\"%2\">").arg(p).arg(sheetRow + 1);
    if (!old.startTag.isEmpty()) {
        startTag = old.startTag;
        if (old.selfClosing) {
            startTag.chop(startTag.endsWith(QLatin1String("/>")) ? 2 : 1);
            startTag += QLatin1Char('>');
        }
        for (const RowText::CellText &c : old.cells)
            cells[c.col] = c.xml;
    }
    for (int i = 0; i < list.fields.size(); ++i) {
        const QVariant v = row.value(i);
        if (before && sameValue(v, before->value(i)))
            continue;
        QString style;
        for (const RowText::CellText &c : old.cells)
            if (c.col == list.columns[i])
                style = c.style;
        cells[list.columns[i]] = cellXml(p, sheetRow, list.columns[i], style, list.fields[i], v, date1904);
    }
    QString text = startTag;
    for (const QString &c : cells)
        text += c;
    text += QStringLiteral("</%1row>").arg(p);
    return text;
}

// The text of a sheet part read a piece at a time: buf holds it from base
// on, read up to pos; what lies before pos is dropped as more is read.
struct PartPieces {
    explicit PartPieces(QIODevice &in) : in(in) {}
    QIODevice &in;
    QByteArray buf;
    qint64 base = 0;
    qsizetype pos = 0;
    bool end = false;
    // Drops what is read and adds a piece (more when one row fills buf);
    // false when the part cannot be read. Reads from where it left off,
    // whatever else read the part meanwhile.
    bool more()
    {
        constexpr qsizetype kPiece = 1 << 20;
        buf.remove(0, pos);
        base += pos;
        pos = 0;
        const qsizetype held = buf.size(), want = std::max(kPiece, held);
        buf.resize(held + want);
        if (!in.seek(base + held))
            return false;
        const qint64 got = in.read(buf.data() + held, want);
        if (got < 0)
            return false;
        buf.resize(held + qsizetype(got));
        end = got < want || in.atEnd();
        return true;
    }
};

} // namespace

QStringList xlsxSheetNames(const QString &path)
{
    Zip zip(path, ZIP_RDONLY);
    QStringList out;
    for (const SheetRef &s : sheetsOf(zip, path))
        out << s.name + QLatin1Char('$');
    return out;
}

ListData readXlsx(const QString &path, const QString &sheet)
{
    Zip zip(path, ZIP_RDONLY);
    QString want = sheet;
    if (want.endsWith(QLatin1Char('$')))
        want.chop(1);
    for (const SheetRef &s : sheetsOf(zip, path)) {
        if (s.name.compare(want, Qt::CaseInsensitive) != 0)
            continue;
        const QByteArray bytes = zip.read(s.part);
        const SharedStrings shared = sharedStrings(zip, path);
        const QVector<int> dates = dateStyles(zip.read(QStringLiteral("xl/styles.xml"), false));
        Sheet sh;
        if (!QuickSheet(bytes, shared, dates).read(sh))
            sh = parseSheet(bytes, shared, dates, path);
        return listOf(path, sheet, sh, date1904Of(zip));
    }
    // Not found: the full path names the fault.
    const Opened o = openSheet(zip, path, sheet);
    return listOf(path, sheet, o.sheet, o.date1904);
}

ListData readXlsxFull(const QString &path, const QString &sheet)
{
    Zip zip(path, ZIP_RDONLY);
    const Opened o = openSheet(zip, path, sheet);
    return listOf(path, sheet, o.sheet, o.date1904);
}

// Puts src (taken, also on failure) in place of the part, to be compressed
// quickly: libzip keeps its slowest level for a part replaced where it
// stands, so the part is put anew (last in the zip). False on failure.
bool putPart(zip_t *z, const QString &name, zip_source_t *src)
{
    if (!src)
        return false;
    const QByteArray utf8 = name.toUtf8();
    const zip_int64_t i = zip_name_locate(z, utf8.constData(), 0);
    const zip_int64_t added = i < 0 || zip_delete(z, zip_uint64_t(i)) != 0 ? -1 : zip_file_add(z, utf8.constData(), src, 0);
    if (added < 0) {
        zip_source_free(src);
        return false;
    }
    zip_set_file_compression(z, zip_uint64_t(added), ZIP_CM_DEFLATE, 1);
    return true;
}

// The size and CRC of a part of the zip as it stores them; false when absent.
bool partStamp(const Zip &zip, const QString &name, quint64 &size, quint32 &crc)
{
    const zip_int64_t i = zip_name_locate(zip.z, name.toUtf8().constData(), 0);
    zip_stat_t st;
    zip_stat_init(&st);
    if (i < 0 || zip_stat_index(zip.z, zip_uint64_t(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE) || !(st.valid & ZIP_STAT_CRC))
        return false;
    size = st.size;
    crc = st.crc;
    return true;
}

struct XlsxRows::Impl {
    QString path;
    ListData list; // with its rows and places when read whole
    bool whole = false;
    // The sheet part as read: its name in the zip, its size and CRC.
    QString partName;
    quint64 partSize = 0;
    quint32 partCrc = 0;
    SharedStrings shared;
    QVector<int> dates;
    bool date1904 = false;
    QTemporaryFile part;
    int first = 0;
    int headerRow = 0;
    qint64 count = 0;
    // The rows with values (the names first): where each starts in part and
    // its sheet row; dataEnd is where the last one ends.
    std::vector<qint64> starts;
    std::vector<int> rows;
    qint64 dataEnd = 0;
    // The text of kBlock rows with values at a time.
    static constexpr qsizetype kBlock = 256;
    LastBlocks blocks;
    RowWindow window;

    [[noreturn]] void unreadable() const
    {
        throw DbError(DbError::Kind::Io, QStringLiteral("시트를 다시 읽을 수 없습니다: %1").arg(path));
    }

    // Indexes the rows of part with the quick reader, a piece of the text at a
    // time; false when it cannot read the sheet.
    bool index(SheetShape &shape)
    {
        PartPieces text(part);
        QByteArray &buf = text.buf;
        const qint64 &base = text.base;
        qsizetype &pos = text.pos;
        const bool &end = text.end;
        auto more = [&] {
            if (!text.more())
                unreadable();
        };
        more();
        static const QByteArray open = "<sheetData>", empty = "<sheetData/>";
        bool sawEmpty = false;
        for (;;) {
            const qsizetype at = buf.indexOf(open, pos);
            if (at >= 0) {
                pos = at + open.size();
                break;
            }
            sawEmpty = sawEmpty || buf.indexOf(empty, pos) >= 0;
            if (end)
                return sawEmpty; // <sheetData/>: no rows
            pos = std::max(pos, buf.size() - (empty.size() - 1));
            more();
        }
        int nextRow = 0, after = -1;
        for (;;) {
            QuickSheet q(buf.constData() + pos, buf.constData() + buf.size(), shared, dates);
            DataRow dr;
            int next = nextRow;
            const QuickSheet::Step step = q.row(dr, next, after);
            if (step == QuickSheet::Step::Fail) {
                if (end)
                    return false;
                more();
                continue;
            }
            if (step == QuickSheet::Step::End) {
                dataEnd = base + pos;
                return true;
            }
            if (!dr.cells.isEmpty()) {
                starts.push_back(base + pos);
                rows.push_back(dr.row);
                shape.add(dr);
                after = dr.row;
            }
            nextRow = next;
            pos = q.at() - buf.constData();
        }
    }

    // Writes the sheet part anew to out, a row at a time from part: the rows
    // of records edited get their new values (rowXml), appended records go
    // after the last, everything else is copied as it stands.
    void rewrite(const RowEdits &edits, QIODevice &out, const Progress &progress)
    {
        const qint64 total = count + (edits.end() - edits.fileCount());
        // The next record changed or appended (appended ones from count on),
        // found as the rows are written rather than listed first.
        qint64 next = -1;
        auto advance = [&] {
            for (++next; next < edits.end() && !edits.row(next); ++next) {
            }
        };
        advance();
        auto put = [&](const char *bytes, qsizetype n) {
            if (n > 0 && out.write(bytes, n) != n)
                throw DbError(DbError::Kind::Io, QStringLiteral("임시 파일에 쓸 수 없습니다: %1").arg(path));
        };
        auto putText = [&](const QString &text) {
            const QByteArray bytes = text.toUtf8();
            put(bytes.constData(), bytes.size());
        };
        // Records whose sheet row comes before sheetRow and has no row
        // element: new elements.
        auto putNewRows = [&](qint64 sheetRow) {
            for (; next < edits.end() && headerRow + 1 + next < sheetRow; advance()) {
                const qint64 i = next;
                const Row before = rowOf(list.fields, first, nullptr, date1904);
                putText(rowXml({}, int(headerRow + 1 + i), list, *edits.row(i), i < count ? &before : nullptr, date1904));
            }
        };
        PartPieces text(part);
        QByteArray &buf = text.buf;
        qsizetype &pos = text.pos;
        auto more = [&] {
            if (!text.more())
                unreadable();
        };
        // Whatever is left, as it stands.
        auto putRest = [&] {
            for (;;) {
                put(buf.constData() + pos, buf.size() - pos);
                pos = buf.size();
                if (text.end)
                    return;
                more();
            }
        };
        more();
        static const QByteArray open = "<sheetData>", empty = "<sheetData/>";
        for (;;) {
            const qsizetype at = buf.indexOf(open, pos);
            if (at >= 0) {
                put(buf.constData() + pos, at + open.size() - pos);
                pos = at + open.size();
                break;
            }
            const qsizetype e = buf.indexOf(empty, pos);
            if (e >= 0 && text.end) { // no rows
                put(buf.constData() + pos, e - pos);
                put(open.constData(), open.size());
                putNewRows(std::numeric_limits<qint64>::max());
                put("</sheetData>", 12);
                pos = e + empty.size();
                putRest();
                return;
            }
            if (text.end)
                unreadable();
            const qsizetype keep = std::max(pos, buf.size() - (empty.size() - 1));
            put(buf.constData() + pos, keep - pos);
            pos = keep;
            more();
        }
        int nextRow = 0, after = -1;
        qint64 walked = 0;
        QuickSheet::Places places;
        constexpr int kTellEvery = 1024;
        for (;;) {
            QuickSheet q(buf.constData() + pos, buf.constData() + buf.size(), shared, dates);
            DataRow dr;
            int nextSheetRow = nextRow;
            const QuickSheet::Step step = q.row(dr, nextSheetRow, after, &places);
            if (step == QuickSheet::Step::Fail) {
                if (text.end)
                    unreadable();
                more();
                continue;
            }
            // The blanks before the element (or the end of the rows).
            qsizetype start = pos;
            while (start < buf.size() && (buf[start] == ' ' || buf[start] == '\n' || buf[start] == '\r' || buf[start] == '\t'))
                ++start;
            put(buf.constData() + pos, start - pos);
            pos = start;
            if (step == QuickSheet::Step::End) {
                putNewRows(std::numeric_limits<qint64>::max());
                putRest();
                return;
            }
            if (progress && walked++ % kTellEvery == 0 && !progress(std::min<qint64>(dr.row - headerRow, total), total))
                throw DbError::stopped();
            const qsizetype elementEnd = q.at() - buf.constData();
            putNewRows(dr.row);
            if (next < edits.end() && headerRow + 1 + next == dr.row) {
                const qint64 i = next;
                RowText old{QString::fromUtf8(places.start, places.startTagEnd - places.start), places.selfClosing, {}, {}};
                for (const QuickSheet::Places::CellPlace &c : places.cells)
                    old.cells.append({c.col, QString::fromUtf8(c.start, c.end - c.start), QString::fromLatin1(c.style)});
                const Row before = rowOf(list.fields, first, &dr, date1904);
                putText(rowXml(old, dr.row, list, *edits.row(i), i < count ? &before : nullptr, date1904));
                advance();
            } else {
                put(buf.constData() + start, elementEnd - start);
            }
            if (!dr.cells.isEmpty())
                after = dr.row;
            nextRow = nextSheetRow;
            pos = elementEnd;
        }
    }

    const QByteArray &block(qint64 b)
    {
        return blocks.get(b, [&](QByteArray &bytes) {
            const size_t firstRow = size_t(b * kBlock), next = firstRow + size_t(kBlock);
            const qint64 from = starts[firstRow], to = next < starts.size() ? starts[next] : dataEnd;
            bytes.resize(qsizetype(to - from));
            if (!part.seek(from) || part.read(bytes.data(), to - from) != to - from)
                unreadable();
        });
    }
};

XlsxRows::XlsxRows(const QString &path, const QString &sheet) : d(std::make_unique<Impl>())
{
    d->path = path;
    Zip zip(path, ZIP_RDONLY);
    QString want = sheet;
    if (want.endsWith(QLatin1Char('$')))
        want.chop(1);
    QString part;
    for (const SheetRef &s : sheetsOf(zip, path))
        if (part.isEmpty() && s.name.compare(want, Qt::CaseInsensitive) == 0)
            part = s.part;
    if (part.isEmpty()) {
        // readXlsx names the fault (or finds a sheet named in quotes).
        d->list = readXlsx(path, sheet);
        d->whole = true;
        return;
    }
    if (!d->part.open())
        throw DbError(DbError::Kind::Io, QStringLiteral("임시 파일을 만들 수 없습니다: %1").arg(d->part.fileTemplate()));
    d->partName = part;
    partStamp(zip, part, d->partSize, d->partCrc);
    zip.copy(part, d->part);
    d->shared = sharedStrings(zip, path);
    d->dates = dateStyles(zip.read(QStringLiteral("xl/styles.xml"), false));
    d->date1904 = date1904Of(zip);
    if (!d->part.flush() || !d->part.seek(0))
        d->unreadable();
    SheetShape shape(d->date1904);
    if (!d->index(shape)) {
        // Beyond the quick reader: read whole, as readXlsx reads it.
        if (!d->part.seek(0))
            d->unreadable();
        const QByteArray bytes = d->part.readAll();
        d->list = listOf(path, sheet, parseSheet(bytes, d->shared, d->dates, path), d->date1904);
        d->whole = true;
        d->shared = {};
        d->starts.clear();
        d->rows.clear();
        d->part.remove();
        return;
    }
    d->list = listHead(path, sheet, shape);
    d->first = shape.first;
    d->headerRow = shape.header.row;
    d->count = shape.records();
}

XlsxRows::~XlsxRows() = default;

const ListData &XlsxRows::list() const { return d->list; }
bool XlsxRows::whole() const { return d->whole; }
qint64 XlsxRows::count() const { return d->whole ? d->list.rows.size() : d->count; }

qint64 XlsxRows::place(qint64 index) const
{
    return d->whole ? d->list.places.value(qsizetype(index), -1) : d->headerRow + 1 + index;
}

const Row &XlsxRows::row(qint64 index)
{
    if (index < 0 || index >= count())
        throw DbError(DbError::Kind::NotEditing, QStringLiteral("레코드가 없습니다."));
    if (d->whole)
        return d->list.rows[qsizetype(index)];
    if (const Row *held = d->window.find(index))
        return *held;
    Row &out = d->window.take(index);
    const int sheetRow = int(d->headerRow + 1 + index);
    const auto it = std::lower_bound(d->rows.begin() + 1, d->rows.end(), sheetRow);
    if (it == d->rows.end() || *it != sheetRow) {
        out = rowOf(d->list.fields, d->first, nullptr, d->date1904);
    } else {
        const size_t k = size_t(it - d->rows.begin());
        const qint64 b = qint64(k) / Impl::kBlock;
        const QByteArray &bytes = d->block(b);
        const qint64 at = d->starts[k] - d->starts[size_t(b * Impl::kBlock)];
        QuickSheet q(bytes.constData() + at, bytes.constData() + bytes.size(), d->shared, d->dates);
        DataRow dr;
        int next = sheetRow;
        if (q.row(dr, next, -1) != QuickSheet::Step::Row || dr.row != sheetRow || dr.cells.isEmpty())
            d->unreadable();
        out = rowOf(d->list.fields, d->first, &dr, d->date1904);
    }
    return d->window.keep(index);
}

void writeXlsxRows(ListData &data, const QVector<int> &changed)
{
    const QFileInfo fi(data.file);
    if (!fi.isFile())
        throw DbError(DbError::Kind::MissingTable, QStringLiteral("파일이 없습니다: %1").arg(data.file));
    if (!fi.isWritable() || !(fi.permissions() & QFile::WriteOwner))
        throw DbError(DbError::Kind::ReadOnly, QStringLiteral("읽기 전용 파일입니다: %1").arg(data.file));

    QString xml, part;
    ListData before;
    Sheet sh;
    bool date1904 = false;
    {
        Zip zip(data.file, ZIP_RDONLY);
        Opened o = openSheet(zip, data.file, data.table);
        before = listOf(data.file, data.table, o.sheet, o.date1904);
        date1904 = o.date1904;
        xml = std::move(o.xml);
        sh = std::move(o.sheet);
        part = o.ref.part;
    }
    if (before.columns != data.columns)
        throw DbError(DbError::Kind::BadFormat, QStringLiteral("시트의 열이 바뀌었습니다: %1").arg(data.file));

    // New text of each changed sheet row: replacements of character ranges of
    // the sheet part (an insertion is an empty range), applied from the end.
    struct Splice {
        qsizetype start, end;
        int order;
        QString text;
    };
    QVector<Splice> splices;
    if (sh.sheetDataEnd < 0) { // <sheetData/> of an empty sheet
        const QString open = QStringLiteral("<%1sheetData>").arg(sh.prefix);
        xml.replace(sh.sheetDataStart, sh.sheetDataTagEnd - sh.sheetDataStart, open + QStringLiteral("</%1sheetData>").arg(sh.prefix));
        sh.sheetDataEnd = sh.sheetDataStart + open.size();
    }
    QVector<qint64> newPlaces;
    int nextRow = before.places.isEmpty() ? (sh.cells.isEmpty() ? 1 : sh.cells.first().row + 1)
                                          : int(before.places.last()) + 1;
    for (int idx : changed) {
        if (idx < 0 || idx >= data.rows.size())
            continue;
        const Row &row = data.rows[idx];
        const bool isNew = idx >= data.places.size();
        const int sheetRow = isNew ? nextRow++ : int(data.places[idx]);
        // The rows and places are in sheet order.
        const auto place = std::lower_bound(before.places.cbegin(), before.places.cend(), qint64(sheetRow));
        const int beforeIndex = isNew || place == before.places.cend() || *place != sheetRow ? -1 : int(place - before.places.cbegin());
        const auto span = std::lower_bound(sh.rows.cbegin(), sh.rows.cend(), sheetRow,
                                           [](const RowSpan &r, int n) { return r.row < n; });
        const int spanIndex = span != sh.rows.cend() && span->row == sheetRow ? int(span - sh.rows.cbegin()) : -1;
        const int following = span == sh.rows.cend() ? -1 : int(span - sh.rows.cbegin()) + (spanIndex >= 0 ? 1 : 0);
        const QString text = rowXml(spanIndex >= 0 ? rowText(xml, sh.rows[spanIndex]) : RowText{{}, false, sh.prefix, {}}, sheetRow,
                                    data, row, beforeIndex >= 0 ? &before.rows[beforeIndex] : nullptr, date1904);
        if (spanIndex >= 0) {
            splices.append({sh.rows[spanIndex].start, sh.rows[spanIndex].end, int(splices.size()), text});
        } else if (following >= 0) {
            splices.append({sh.rows[following].start, sh.rows[following].start, int(splices.size()), text});
        } else {
            splices.append({sh.sheetDataEnd, sh.sheetDataEnd, int(splices.size()), text});
        }
        if (isNew)
            newPlaces.append(sheetRow);
    }
    // Several insertions at one place keep their order: the later ones go first.
    std::sort(splices.begin(), splices.end(), [](const Splice &a, const Splice &b) {
        return a.start != b.start ? a.start > b.start : a.order > b.order;
    });
    for (const Splice &sp : splices)
        xml.replace(sp.start, sp.end - sp.start, sp.text);

    // The workbook is rewritten in a copy that replaces it when whole.
    QTemporaryFile tmp(fi.absolutePath() + QStringLiteral("/.") + fi.fileName() + QStringLiteral(".XXXXXX"));
    if (!tmp.open())
        throw DbError(DbError::Kind::ReadOnly, QStringLiteral("폴더에 쓸 수 없습니다: %1").arg(fi.absolutePath()));
    {
        QFile src(data.file);
        if (!src.open(QIODevice::ReadOnly) || tmp.write(src.readAll()) != src.size() || !tmp.flush())
            throw DbError(DbError::Kind::Io, QStringLiteral("파일을 복사할 수 없습니다: %1").arg(data.file));
    }
    tmp.close();
    const QString tmpName = tmp.fileName();
    {
        Zip zip(tmpName, 0);
        const QByteArray bytes = xml.toUtf8();
        void *copy = std::malloc(size_t(bytes.size()));
        if (!copy)
            throw DbError(DbError::Kind::Io, QStringLiteral("메모리가 부족합니다."));
        std::memcpy(copy, bytes.constData(), size_t(bytes.size()));
        zip_source_t *src = zip_source_buffer(zip.z, copy, zip_uint64_t(bytes.size()), 1);
        if (!src)
            std::free(copy);
        if (!putPart(zip.z, part, src))
            throw DbError(DbError::Kind::Io, QStringLiteral("시트를 쓸 수 없습니다: %1").arg(data.file));
        if (zip_close(zip.z) != 0)
            throw DbError(DbError::Kind::Io, QStringLiteral("파일을 쓸 수 없습니다: %1").arg(data.file));
        zip.z = nullptr;
    }
    QFile::setPermissions(tmpName, QFile::permissions(data.file));
    if (std::rename(QFile::encodeName(tmpName).constData(), QFile::encodeName(data.file).constData()) != 0)
        throw DbError(DbError::Kind::ReadOnly, QStringLiteral("파일을 바꿀 수 없습니다: %1").arg(data.file));
    tmp.setAutoRemove(false);
    data.places += newPlaces;
}

void XlsxRows::writeEdits(const RowEdits &edits, const Progress &progress)
{
    if (!edits.deletedIndexes().empty())
        refuseChange(d->list, QStringLiteral("레코드를 지울"));
    if (d->whole) {
        const std::vector<qint64> changed = edits.changedIndexes();
        // Held whole: written as a whole list is.
        ListData data = d->list;
        QVector<int> rows;
        for (const qint64 i : changed) {
            if (i < data.rows.size()) {
                data.rows[qsizetype(i)] = *edits.row(i);
                rows.append(int(i));
            } else {
                rows.append(int(data.rows.size()));
                data.rows.append(*edits.row(i));
            }
        }
        writeXlsxRows(data, rows);
        return;
    }
    QTemporaryFile tmp;
    const QString tmpName = copyBeside(d->path, tmp, true);
    {
        Zip zip(tmpName, 0);
        quint64 size = 0;
        quint32 crc = 0;
        if (!partStamp(zip, d->partName, size, crc) || size != d->partSize || crc != d->partCrc)
            throw DbError(DbError::Kind::NotSupported,
                          QStringLiteral("시트가 읽은 뒤에 바뀌었습니다. 다시 연 뒤 고치십시오. 파일은 바뀌지 않았습니다: %1").arg(d->path));
        QTemporaryFile sheet;
        if (!sheet.open())
            throw DbError(DbError::Kind::Io, QStringLiteral("임시 파일을 만들 수 없습니다: %1").arg(sheet.fileTemplate()));
        d->rewrite(edits, sheet, progress);
        if (!sheet.flush())
            throw DbError(DbError::Kind::Io, QStringLiteral("임시 파일에 쓸 수 없습니다: %1").arg(d->path));
        if (!putPart(zip.z, d->partName, zip_source_file(zip.z, QFile::encodeName(sheet.fileName()).constData(), 0, -1)))
            throw DbError(DbError::Kind::Io, QStringLiteral("시트를 쓸 수 없습니다: %1").arg(d->path));
        if (zip_close(zip.z) != 0)
            throw DbError(DbError::Kind::Io, QStringLiteral("파일을 쓸 수 없습니다: %1").arg(d->path));
        zip.z = nullptr;
    }
    renameOver(tmp, d->path);
}

} // namespace plat::db
