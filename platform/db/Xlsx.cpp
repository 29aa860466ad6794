// Excel 2007 workbooks: the zip is read with libzip, the parts with
// QXmlStreamReader. Writing changes only the cells of the list's sheet: the
// sheet part is spliced row by row and every other part stays as it was.
#include "platform/db/BiffWriter.h"
#include "platform/db/ListFile.h"
#include "platform/db/RowEdits.h"
#include "platform/db/RowWindow.h"
#include "platform/db/SheetValues.h"
#include "platform/db/WorkbookLimits.h"
#include "platform/PathInMessage.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>
#include <QTemporaryFile>
#include <QXmlStreamReader>

#include <zip.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <cstdio>
#include <functional>
#include <limits>
#include <memory>
#include <optional>

namespace plat::db {

using sheetvalue::columnName;
using sheetvalue::numberText;

namespace {

// The index of a part in the zip: part names compare without regard to
// (ASCII) case; a name stored as given is found first. -1: none.
zip_int64_t locatePart(zip_t *z, const QString &name)
{
    const QByteArray utf8 = name.toUtf8();
    const zip_int64_t i = zip_name_locate(z, utf8.constData(), 0);
    return i >= 0 ? i : zip_name_locate(z, utf8.constData(), ZIP_FL_NOCASE);
}

// A part of a zip read as a device, as much as its size claims.
class ZipPart : public QIODevice {
public:
    ZipPart(zip_file_t *f, quint64 size) : m_f(f), m_size(size) { QIODevice::open(QIODevice::ReadOnly | QIODevice::Unbuffered); }
    ~ZipPart() override { zip_fclose(m_f); }
    bool isSequential() const override { return true; }
    bool atEnd() const override { return m_failed || m_done >= m_size; }
    quint64 partSize() const { return m_size; }
    quint64 done() const { return m_done; } // bytes read
    bool failed() const { return m_failed; }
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
        // As much as asked for while the part has it.
        const zip_uint64_t want = std::min<zip_uint64_t>(zip_uint64_t(max), m_size - m_done);
        zip_uint64_t read = 0;
        while (read < want) {
            const zip_int64_t got = zip_fread(m_f, data + read, want - read);
            if (got <= 0) {
                m_failed = true;
                return -1;
            }
            read += zip_uint64_t(got);
        }
        m_done += read;
        return qint64(read);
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

    bool has(const QString &name) const { return locatePart(z, name) >= 0; }

    // The part's bytes, held whole: a claimed size out of all proportion to
    // the file, or over 1 GiB, is refused.
    QByteArray read(const QString &name, bool required = true) const
    {
        quint64 size = 0;
        zip_file_t *f = open(name, required, size, true);
        if (!f)
            return {};
        QByteArray out(qsizetype(size), Qt::Uninitialized);
        const zip_int64_t got = zip_fread(f, out.data(), size);
        zip_fclose(f);
        if (got < 0 || quint64(got) != size)
            damaged(ListKind::Xlsx, m_path, plat::pathInMessage(name));
        return out;
    }

    // The part read a piece at a time, whatever its size; nullptr when it is
    // absent and not required.
    std::unique_ptr<ZipPart> device(const QString &name, bool required = true) const
    {
        quint64 size = 0;
        zip_file_t *f = open(name, required, size);
        return f ? std::make_unique<ZipPart>(f, size) : nullptr;
    }

    zip_t *z = nullptr;

private:
    // The part opened for reading, its size checked when it is to be held
    // whole; nullptr when it is absent and not required.
    zip_file_t *open(const QString &name, bool required, quint64 &size, bool held = false) const
    {
        const zip_int64_t i = locatePart(z, name);
        if (i < 0) {
            if (required)
                damaged(ListKind::Xlsx, m_path, QStringLiteral("%1 없음").arg(plat::pathInMessage(name)));
            return nullptr;
        }
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(z, zip_uint64_t(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
            damaged(ListKind::Xlsx, m_path, plat::pathInMessage(name));
        if (held && st.size > std::min<quint64>(quint64(m_fileSize) * 200 + (16u << 20), 1024u << 20))
            throw DbError(DbError::Kind::NotSupported,
                          QStringLiteral("통째로 읽기에는 너무 큰 부분(%1, %2 MiB)이 있어 열 수 없습니다: %3")
                              .arg(plat::pathInMessage(name))
                              .arg(st.size >> 20)
                              .arg(plat::pathInMessage(m_path)));
        zip_file_t *f = zip_fopen_index(z, zip_uint64_t(i), 0);
        if (!f)
            damaged(ListKind::Xlsx, m_path, plat::pathInMessage(name));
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

// The part a relationship's target names, from the folder of the part whose
// relationships name it ("xl", or empty for the package's own).
QString resolvePart(const QString &folder, const QString &target)
{
    QStringList out = target.startsWith(QLatin1Char('/')) || folder.isEmpty() ? QStringList() : folder.split(QLatin1Char('/'));
    for (const QString &piece : target.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (piece == QLatin1String(".."))
            out.isEmpty() ? void() : out.removeLast();
        else if (piece != QLatin1String("."))
            out << piece;
    }
    return out.join(QLatin1Char('/'));
}

// The parts of a workbook, found by the package's relationships (by their
// usual names where a relationship is missing).
struct BookRef {
    QString workbook;
    QVector<SheetRef> sheets;
    QString sharedStrings, styles; // empty: none
    QString calcChain;              // the calculation chain; empty: none
    bool date1904 = false; // days counted from 1904 (<workbookPr date1904="1"/>)
    // Asks to be recalculated when opened (<calcPr fullCalcOnLoad="1"/>): the
    // results stored may not be the formulas' own.
    bool fullCalcOnLoad = false;
};

// Whether an attribute says yes ("1" or "true").
bool attributeSet(QStringView v)
{
    v = v.trimmed();
    return v == QLatin1String("1") || v.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

// The relationship file of a part: "xl/workbook.xml" -> "xl/_rels/workbook.xml.rels".
QString relsOf(const QString &part)
{
    const int slash = int(part.lastIndexOf(QLatin1Char('/')));
    return (slash < 0 ? QString() : part.left(slash + 1)) + QStringLiteral("_rels/") + part.mid(slash + 1) + QStringLiteral(".rels");
}

// The relationships of a part's relationship file: id -> type and target
// (resolved); none when it is absent.
QHash<QString, QPair<QString, QString>> relationships(const Zip &zip, const QString &path, const QString &of, bool required)
{
    const int slash = int(of.lastIndexOf(QLatin1Char('/')));
    const QString folder = slash < 0 ? QString() : of.left(slash);
    const QString rels = relsOf(of);
    QHash<QString, QPair<QString, QString>> out;
    if (!required && !zip.has(rels))
        return out;
    QXmlStreamReader x(zip.read(rels));
    while (!x.atEnd())
        if (x.readNext() == QXmlStreamReader::StartElement && x.name() == QLatin1String("Relationship")
            && x.attributes().value(QLatin1String("TargetMode")) != QLatin1String("External"))
            out.insert(x.attributes().value(QLatin1String("Id")).toString(),
                       {x.attributes().value(QLatin1String("Type")).toString(),
                        resolvePart(folder, x.attributes().value(QLatin1String("Target")).toString())});
    if (x.hasError())
        damaged(ListKind::Xlsx, path, rels);
    return out;
}

BookRef bookOf(const Zip &zip, const QString &path)
{
    BookRef book;
    auto ofType = [](const QHash<QString, QPair<QString, QString>> &rels, QLatin1String type) {
        for (const auto &r : rels)
            if (r.first.endsWith(type))
                return r.second;
        return QString();
    };
    book.workbook = ofType(relationships(zip, path, QString(), false), QLatin1String("/officeDocument"));
    if (book.workbook.isEmpty())
        book.workbook = QStringLiteral("xl/workbook.xml");
    const auto rels = relationships(zip, path, book.workbook, true);
    book.sharedStrings = ofType(rels, QLatin1String("/sharedStrings"));
    book.styles = ofType(rels, QLatin1String("/styles"));
    book.calcChain = ofType(rels, QLatin1String("/calcChain"));
    QXmlStreamReader x(zip.read(book.workbook));
    bool pr = false, calc = false;
    while (!x.atEnd()) {
        if (x.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (x.name() == QLatin1String("workbookPr") && !pr) {
            pr = true;
            book.date1904 = attributeSet(x.attributes().value(QLatin1String("date1904")));
        }
        if (x.name() == QLatin1String("calcPr") && !calc) {
            calc = true;
            book.fullCalcOnLoad = attributeSet(x.attributes().value(QLatin1String("fullCalcOnLoad")));
        }
        if (x.name() != QLatin1String("sheet"))
            continue;
        QString rid;
        for (const QXmlStreamAttribute &a : x.attributes())
            if (a.name() == QLatin1String("id"))
                rid = a.value().toString();
        const QString target = rels.value(rid).second;
        if (!target.isEmpty())
            book.sheets.append({x.attributes().value(QLatin1String("name")).toString(), target});
    }
    if (x.hasError())
        damaged(ListKind::Xlsx, path, QStringLiteral("workbook.xml"));
    return book;
}

QVector<SheetRef> sheetsOf(const Zip &zip, const QString &path) { return bookOf(zip, path).sheets; }

// Offsets that go up, kept in 32 bits each: wraps_ lists the indexes at
// which they pass each further multiple of 2^32.
class Offsets {
public:
    void reserve(size_t n) { low_.reserve(n); }
    size_t size() const { return low_.size(); }
    bool empty() const { return low_.empty(); }
    void clear()
    {
        low_.clear();
        wraps_.clear();
    }
    void push_back(qint64 at)
    {
        while ((quint64(at) >> 32) > wraps_.size())
            wraps_.push_back(low_.size());
        low_.push_back(quint32(at));
    }
    qint64 operator[](size_t i) const
    {
        const auto high = wraps_.empty() ? 0 : std::upper_bound(wraps_.begin(), wraps_.end(), i) - wraps_.begin();
        return qint64(high) << 32 | low_[i];
    }

private:
    std::vector<quint32> low_;
    std::vector<size_t> wraps_;
};

// The shared strings of a workbook, as one text: held while short, past
// that in a private temporary file read back a block at a time.
class SharedStrings {
public:
    qsizetype size() const { return qsizetype(ends_.size()); }
    qint64 length(qsizetype i) const { return end(i) - (i == 0 ? 0 : end(i - 1)); }
    QString at(qsizetype i) const
    {
        const qint64 from = i == 0 ? 0 : end(i - 1), to = end(i);
        if (!file_)
            return text_.mid(qsizetype(from), qsizetype(to - from));
        QString out(qsizetype(to - from), Qt::Uninitialized);
        for (qint64 pos = from; pos < to;) {
            const qint64 b = pos / kBlock;
            const QString &bytes = block(b);
            const qint64 n = std::min(to - pos, qint64(bytes.size()) - (pos - b * kBlock));
            if (n <= 0)
                unreadable();
            std::copy_n(bytes.constData() + (pos - b * kBlock), n, out.data() + (pos - from));
            pos += n;
        }
        return out;
    }
    void append(const QString &s)
    {
        text_ += s;
        total_ += s.size();
        ends_.push_back(total_);
        if (text_.size() >= kHeld)
            spill();
    }
    // Room for the ends of a part of that many bytes, taken up front: memory
    // not yet written to is not held, and they do not move as they grow.
    void reserve(quint64 partBytes)
    {
        constexpr quint64 kMost = quint64(1) << 28;
        // "<si><t>.</t></si>": 17 bytes at the least for a text.
        ends_.reserve(size_t(std::min(partBytes, kMost) / 17));
    }
    // The last texts: to the file when the others are there.
    void squeeze()
    {
        if (file_) {
            spill();
            text_ = QString();
        } else {
            text_.squeeze();
        }
    }

private:
    static constexpr qsizetype kHeld = 1 << 20; // characters
    static constexpr qint64 kBlock = 1 << 15;   // characters a block
    static constexpr int kBlocks = 16;          // blocks held
    [[noreturn]] static void unreadable()
    {
        throw DbError(DbError::Kind::Io, QStringLiteral("공유 문자열을 임시 파일에서 읽을 수 없습니다."));
    }
    void spill()
    {
        if (!file_) {
            file_ = std::make_unique<QTemporaryFile>();
            if (!file_->open())
                throw DbError(DbError::Kind::Io, QStringLiteral("임시 파일을 만들 수 없습니다: %1").arg(plat::pathInMessage(file_->fileTemplate())));
        }
        const qint64 n = qint64(text_.size()) * qint64(sizeof(QChar));
        if (!file_->seek((total_ - text_.size()) * qint64(sizeof(QChar))) || file_->write(reinterpret_cast<const char *>(text_.constData()), n) != n)
            throw DbError(DbError::Kind::Io, QStringLiteral("임시 파일에 쓸 수 없습니다: %1").arg(plat::pathInMessage(file_->fileName())));
        text_.resize(0);
    }
    const QString &block(qint64 b) const
    {
        Held *least = &held_[0];
        for (Held &h : held_) {
            if (h.block == b) {
                h.used = ++uses_;
                return h.text;
            }
            if (h.used < least->used)
                least = &h;
        }
        const qint64 n = std::min(kBlock, total_ - b * kBlock);
        least->block = -1;
        least->text.resize(qsizetype(n));
        if (n <= 0 || !file_->flush() || !file_->seek(b * kBlock * qint64(sizeof(QChar)))
            || file_->read(reinterpret_cast<char *>(least->text.data()), n * qint64(sizeof(QChar))) != n * qint64(sizeof(QChar)))
            unreadable();
        least->block = b;
        least->used = ++uses_;
        return least->text;
    }
    qint64 end(qsizetype i) const { return ends_[size_t(i)]; }
    QString text_; // all the texts, or those not yet in file_
    qint64 total_ = 0;
    Offsets ends_; // where each text ends
    std::unique_ptr<QTemporaryFile> file_;
    struct Held {
        qint64 block = -1;
        quint64 used = 0;
        QString text;
    };
    mutable std::array<Held, kBlocks> held_;
    mutable quint64 uses_ = 0;
};

// How far reading the parts of a workbook has come, told to progress: the
// bytes of the parts read before (before) and of the one being read, of all
// of them (total). A stop throws DbError::stopped().
struct PartsProgress {
    Progress progress;
    qint64 before = 0, total = 0;
    void tell(qint64 done) const
    {
        if (progress && !progress(before + done, total))
            throw DbError::stopped();
    }
};

bool quickSharedStrings(ZipPart &part, SharedStrings &out, const PartsProgress &told);

SharedStrings sharedStrings(const Zip &zip, const BookRef &book, const QString &path, const PartsProgress &told = {})
{
    SharedStrings out;
    if (book.sharedStrings.isEmpty())
        return out;
    {
        const std::unique_ptr<ZipPart> part = zip.device(book.sharedStrings, false);
        if (!part || part->partSize() == 0 || quickSharedStrings(*part, out, told))
            return out;
    }
    // Beyond the quick reader: read again by the XML reader.
    out = SharedStrings();
    const std::unique_ptr<ZipPart> part = zip.device(book.sharedStrings, false);
    out.reserve(part->partSize());
    // A long table (millions of texts) is read with its progress told.
    constexpr qsizetype kTellEvery = 1 << 14;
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
            if (x.name() == QLatin1String("si")) {
                out.append(sheetvalue::xlsxUnescaped(cur));
                if (out.size() % kTellEvery == 0)
                    told.tell(qint64(part->done()));
            }
            else if (x.name() == QLatin1String("rPh"))
                --phonetic;
            break;
        default: break;
        }
    }
    if (!part->whole())
        damaged(ListKind::Xlsx, path, book.sharedStrings);
    if (x.hasError())
        damaged(ListKind::Xlsx, path, book.sharedStrings);
    out.squeeze();
    return out;
}

// Digits alone (at most 9 of them) read as a number; -1 for anything else.
qint64 plainNumber(QStringView digits)
{
    if (digits.isEmpty() || digits.size() > 9)
        return -1;
    qint64 n = 0;
    for (const QChar ch : digits) {
        if (ch.unicode() < '0' || ch.unicode() > '9')
            return -1;
        n = n * 10 + (ch.unicode() - '0');
    }
    return n;
}

// "BC12" -> column 54 (0-based) and row 11 (0-based); false when it is not a cell name.
bool cellPlace(QStringView ref, int &col, int &row)
{
    int i = 0;
    qint64 c = 0;
    while (i < ref.size() && ref[i].unicode() < 128 && ref[i].isLetter()) {
        c = c * 26 + ((ref[i].unicode() & ~0x20) - 'A' + 1);
        if (c > kXlsxLimits.columns)
            return false;
        ++i;
    }
    if (i == 0 || i == ref.size())
        return false;
    bool ok = true;
    qint64 r = plainNumber(ref.mid(i));
    if (r < 0)
        r = ref.mid(i).toLongLong(&ok);
    if (!ok || r < 1 || r > kXlsxLimits.rows)
        return false;
    col = int(c - 1);
    row = int(r - 1);
    return true;
}

struct Cell {
    enum class Kind { Empty, Text, Number, Bool } kind = Kind::Empty;
    QString text;
    double number = 0;
    int date = 0; // a number shown as a date, a time or both (sheetvalue::Kind); 0 for neither
    bool formula = false; // the stored result of a formula
};

// For each cell style (the s of a cell): whether it shows a date, a time,
// both or elapsed time (sheetvalue::formatKind).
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
                out.append(sheetvalue::formatKind(id, codes.value(id)));
            }
        } else if (t == QXmlStreamReader::EndElement && x.name() == QLatin1String("cellXfs")) {
            inCellXfs = false;
        }
    }
    return out; // a damaged style part only loses the dates
}

// The value of a cell from its type (the t attribute), the text of its <v>
// and of its inline string, and its style (-1: none); nullopt for a shared
// string number out of range. With texts false, a text cell's text is left
// out (its kind is kept).
template <class Type>
std::optional<Cell> cellOf(Type type, QStringView v, bool hasV, const QString &inlineText, bool hasInline, int style,
                           const SharedStrings &shared, const QVector<int> &dates, bool texts = true)
{
    Cell cell;
    // A text cell; unescaping keeps a text empty or not.
    auto text = [&](auto &&value) {
        if (!texts) {
            cell.kind = value().isEmpty() ? Cell::Kind::Empty : Cell::Kind::Text;
            return false;
        }
        cell.kind = Cell::Kind::Text;
        cell.text = sheetvalue::xlsxUnescaped(value());
        return true;
    };
    if (type == QLatin1String("s") && hasV) {
        bool ok = true;
        qint64 i = plainNumber(v);
        if (i < 0)
            i = v.trimmed().toInt(&ok);
        if (!ok || i < 0 || i >= shared.size())
            return std::nullopt;
        if (!texts) {
            cell.kind = shared.length(i) == 0 ? Cell::Kind::Empty : Cell::Kind::Text;
            return cell;
        }
        cell.kind = Cell::Kind::Text;
        cell.text = shared.at(i);
    } else if (type == QLatin1String("inlineStr") && hasInline) {
        if (!text([&]() -> const QString & { return inlineText; }))
            return cell;
    } else if ((type == QLatin1String("str") || type == QLatin1String("e")) && hasV) {
        if (!text([&] { return v.toString(); }))
            return cell;
    } else if (type == QLatin1String("b") && hasV) {
        cell.kind = Cell::Kind::Bool;
        cell.number = v.trimmed() == QLatin1String("1") ? 1 : 0;
    } else if (hasV && !v.isEmpty()) {
        bool ok = false;
        cell.number = v.trimmed().toDouble(&ok);
        cell.kind = ok && std::isfinite(cell.number) ? Cell::Kind::Number : Cell::Kind::Text;
        if (cell.kind == Cell::Kind::Text)
            cell.text = v.toString();
    }
    if (cell.kind == Cell::Kind::Number && style >= 0)
        cell.date = style < dates.size() ? dates[style] : 0;
    if (cell.kind == Cell::Kind::Number && cell.date == sheetvalue::kDuration) {
        cell.kind = Cell::Kind::Text;
        cell.text = sheetvalue::durationText(cell.number);
    }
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
                bool hasV = false, hasInline = false, hasF = false;
                int depth = 1;
                while (depth > 0 && !x.atEnd()) {
                    const auto k = x.readNext();
                    if (k == QXmlStreamReader::StartElement) {
                        ++depth;
                        hasF = hasF || (depth == 2 && x.name() == QLatin1String("f"));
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
                std::optional<Cell> got = cellOf(t, v, hasV, inlineText, hasInline,
                                                 cs.style.isEmpty() ? -1 : cs.style.toInt(), shared, dates);
                if (!got)
                    damaged(ListKind::Xlsx, path, QStringLiteral("공유 문자열 번호"));
                got->formula = hasF;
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
    // Text cells read from here on keep their kind, not their text.
    void leaveOutTexts() { m_texts = false; }

    // The start tag of an element of that name (attributes passed over);
    // closed tells whether it is an empty element.
    bool startTag(const char *name, bool &closed)
    {
        skipSpace();
        return tag(name) && attrs(nullptr, nullptr, nullptr, closed);
    }
    enum class ItemStep { Item, End, Fail };
    // The text of the next item of a shared string table (<si>, its text as
    // an inline string holds it) into out, or the table's end tag. Texts the
    // XML reader would read otherwise (a lone CR, a character XML cannot
    // hold, bytes not UTF-8) fail, as anything else does.
    ItemStep sharedItem(QString &out)
    {
        m_strict = true;
        skipSpace();
        if (startsWith("</sst>")) {
            m_p += 6;
            return ItemStep::End;
        }
        bool closed = false;
        if (!startTag("si", closed))
            return ItemStep::Fail;
        out.resize(0);
        return closed || inlineString(out, "</si>") ? ItemStep::Item : ItemStep::Fail;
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
    // The next row inside sheetData (or its end): the cells that hold a value
    // go into dr. nextRow is the number of a row that names none; a row must
    // come after the row `after`. Fail also when the text ends first.
    Step row(DataRow &dr, int &nextRow, int after)
    {
        bool open = false;
        const Step step = rowStart(dr, nextRow, after, open);
        if (step != Step::Row || !open)
            return step;
        for (int nextCol = 0;;) {
            switch (cell(dr, nextCol)) {
            case CellStep::Cell: break;
            case CellStep::RowEnd: return Step::Row;
            case CellStep::Fail: return Step::Fail;
            }
        }
    }

    // The start tag of the next row inside sheetData (or its end), as row()
    // reads it; open tells whether cells and an end tag follow (cell()). The
    // tag stands from at() before to at() after, blanks before it skipped.
    Step rowStart(DataRow &dr, int &nextRow, int after, bool &open)
    {
        skipSpace();
        if (startsWith("</sheetData>"))
            return Step::End;
        if (!tag("row"))
            return Step::Fail;
        QByteArrayView r;
        bool closed = false;
        if (!attrs(&r, nullptr, nullptr, closed))
            return Step::Fail;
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
        open = !closed;
        return Step::Row;
    }

    enum class CellStep { Cell, RowEnd, Fail };
    // Where a cell element stands, its column and style, and whether it holds
    // a value (one of dr's cells then).
    struct CellText {
        int col = 0;
        const char *start = nullptr, *end = nullptr;
        QByteArrayView style; // in the text read
        bool value = false;
    };
    // The next cell of the row rowStart read (or the row's end tag): into dr
    // when it holds a value, where it stands into where when given. Columns
    // go up from cell to cell; nextCol is the column of a cell that names
    // none. Fail also when the text ends first.
    CellStep cell(DataRow &dr, int &nextCol, CellText *where = nullptr)
    {
        skipSpace();
        if (startsWith("</row>")) {
            m_p += 6;
            return CellStep::RowEnd;
        }
        const char *cellStart = m_p;
        if (!tag("c"))
            return CellStep::Fail;
        QByteArrayView ref, style, type;
        bool cellClosed = false;
        if (!attrs(&ref, &style, &type, cellClosed))
            return CellStep::Fail;
        int c = nextCol, rr = dr.row;
        if (!ref.isEmpty()) {
            // Its characters as Latin-1, held here when short.
            std::array<char16_t, 32> wide;
            QString longRef;
            const QStringView name = ref.size() <= qsizetype(wide.size()) ? latin1View(ref, wide.data())
                                                                           : QStringView(longRef = QString::fromLatin1(ref));
            if (!cellPlace(name, c, rr))
                return CellStep::Fail;
        }
        if (c < nextCol)
            return CellStep::Fail;
        m_v = {};
        m_inline.resize(0);
        bool hasV = false, hasInline = false, hasF = false;
        if (!cellClosed && !cellContent(hasV, hasInline, hasF))
            return CellStep::Fail;
        std::optional<Cell> cell = cellOf(QLatin1String(type), m_v, hasV, m_inline, hasInline,
                                          style.isEmpty() ? -1 : style.toInt(), m_shared, m_dates, m_texts);
        if (!cell)
            return CellStep::Fail;
        cell->formula = hasF;
        nextCol = c + 1;
        const bool value = cell->kind != Cell::Kind::Empty;
        if (value)
            dr.cells.append({c, *cell});
        if (where)
            *where = {c, cellStart, m_p, style, value};
        return CellStep::Cell;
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
    // The bytes as Latin-1 characters, into out (as many as there are bytes).
    static QStringView latin1View(QByteArrayView bytes, char16_t *out)
    {
        for (qsizetype i = 0; i < bytes.size(); ++i)
            out[i] = uchar(bytes[i]);
        return QStringView(out, bytes.size());
    }
    // Attributes up to ">" or "/>"; r, s and t are kept (where they stand in
    // the text).
    bool attrs(QByteArrayView *r, QByteArrayView *s, QByteArrayView *t, bool &closed)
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
            const QByteArrayView key(name, m_p - name);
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
            const QByteArrayView value(v, m_p - v);
            ++m_p;
            if (std::memchr(v, '&', size_t(value.size())))
                return false;
            if (key.size() != 1)
                continue;
            if (key[0] == 'r' && r)
                *r = value;
            else if (key[0] == 's' && s)
                *s = value;
            else if (key[0] == 't' && t)
                *t = value;
        }
    }
    // Character data up to the next "<", entities replaced.
    bool text(QString &out)
    {
        const char *start = m_p;
        const void *lt = std::memchr(m_p, '<', size_t(m_end - m_p));
        if (!lt)
            return false;
        m_p = static_cast<const char *>(lt);
        const QByteArrayView plainText(start, m_p - start);
        if (!m_texts && !plainText.isEmpty() && !plainText.contains('&')) {
            // Of a text left out only whether it is empty counts: a mark
            // stands for it.
            static const QString mark = QStringLiteral("-");
            if (out.isEmpty())
                out = mark;
            return true;
        }
        QString decoded;
        if (m_strict) {
            // What the XML reader reads otherwise: line ends made one, faults.
            for (const char ch : plainText)
                if (uchar(ch) < 0x20 && ch != '\t' && ch != '\n')
                    return false;
            if (plainText.contains("\xEF\xBF\xBF") || plainText.contains("\xEF\xBF\xBE"))
                return false;
            decoded = QString::fromUtf8(plainText);
            if (decoded.contains(QChar::ReplacementCharacter) && !plainText.contains("\xEF\xBF\xBD"))
                return false;
        }
        if (!plainText.contains('&') && !plainText.startsWith("\xEF\xBB\xBF")) {
            if (!m_strict)
                decoded = QString::fromUtf8(plainText);
            if (out.isEmpty())
                out = std::move(decoded);
            else
                out += decoded;
            return true;
        }
        QByteArray raw = plainText.toByteArray();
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
                    if (m_strict && ((code < 0x20 && code != '\t' && code != '\n' && code != '\r') || code == 0xFFFE || code == 0xFFFF))
                        return false;
                    plain += QStringView(QChar::fromUcs4(char32_t(code))).toUtf8();
                } else {
                    return false;
                }
                i = semi;
            }
            raw = plain;
        }
        // A leading U+FEFF is data here, not a byte order mark.
        QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
        out += utf8(raw);
        return true;
    }
    // The text of a <v> element (appended to m_v): short ASCII without
    // entities (numbers, string numbers) widened into m_held, else decoded.
    bool value()
    {
        const char *start = m_p;
        const void *lt = std::memchr(m_p, '<', size_t(m_end - m_p));
        if (!lt)
            return false;
        const char *stop = static_cast<const char *>(lt);
        bool plain = m_v.isEmpty() && stop - start <= qsizetype(m_held.size());
        for (const char *q = start; plain && q < stop; ++q)
            plain = uchar(*q) < 0x80 && *q != '&';
        if (plain) {
            m_v = latin1View(QByteArrayView(start, stop), m_held.data());
            m_p = stop;
            return true;
        }
        QString decoded = m_v.toString(); // of a <v> before
        if (!text(decoded))
            return false;
        m_decoded = std::move(decoded);
        m_v = m_decoded;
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
    // The content of a cell into m_v (its value) and m_inline (its inline string).
    bool cellContent(bool &hasV, bool &hasInline, bool &hasF)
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
                if (!closed && (!value() || !startsWith("</v>")))
                    return false;
                if (!closed)
                    m_p += 4;
            } else if (tag("f")) {
                hasF = true;
                if (!attrs(nullptr, nullptr, nullptr, closed))
                    return false;
                if (!closed && !skipTo("</f>"))
                    return false;
            } else if (tag("is")) {
                if (!attrs(nullptr, nullptr, nullptr, closed))
                    return false;
                if (!closed && !inlineString(m_inline))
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
    // <t>..</t>, <r>..<t>..</t>..</r> and <rPh>..</rPh> up to endTag.
    bool inlineString(QString &out, const char *endTag = "</is>")
    {
        const size_t endSize = std::strlen(endTag);
        for (;;) {
            skipSpace();
            if (startsWith(endTag)) {
                m_p += endSize;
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
    bool m_texts = true;
    bool m_strict = false; // texts as the XML reader reads them, or fail
    // The value and inline string of the cell read.
    QStringView m_v;
    std::array<char16_t, 64> m_held;
    QString m_decoded;
    QString m_inline;
};

// The styles part named; empty when there is none.
QByteArray stylesOf(const Zip &zip, const QString &styles) { return styles.isEmpty() ? QByteArray() : zip.read(styles, false); }

struct Opened {
    BookRef book;
    SheetRef ref;
    QString xml;
    Sheet sheet;
};

Opened openSheet(const Zip &zip, const QString &path, const QString &sheetName)
{
    const BookRef book = bookOf(zip, path);
    QString want = sheetName;
    if (want.endsWith(QLatin1Char('$')))
        want.chop(1);
    if (want.startsWith(QLatin1Char('\'')) && want.endsWith(QLatin1Char('\'')) && want.size() >= 2)
        want = want.mid(1, want.size() - 2);
    for (const SheetRef &s : book.sheets) {
        if (s.name.compare(want, Qt::CaseInsensitive) != 0)
            continue;
        Opened o;
        o.book = book;
        o.ref = s;
        const QByteArray bytes = zip.read(s.part);
        o.sheet = parseSheet(bytes, sharedStrings(zip, book, path), dateStyles(stylesOf(zip, book.styles)), path);
        o.xml = QString::fromUtf8(bytes);
        return o;
    }
    throw DbError(DbError::Kind::MissingTable, QStringLiteral("'%1' 시트가 없습니다: %2").arg(plat::pathInMessage(sheetName), plat::pathInMessage(path)));
}

// The value of a cell: QString, double, bool, or for a number shown as a
// date or time QDate, QTime or QDateTime.
QVariant cellValue(const Cell &cell, bool date1904)
{
    switch (cell.kind) {
    case Cell::Kind::Text: return cell.text;
    case Cell::Kind::Bool: return cell.number != 0;
    case Cell::Kind::Number: return sheetvalue::numberValue(cell.number, cell.date, date1904);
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
    bool formulas = false; // a record shows the stored result of a formula

    void add(const DataRow &r)
    {
        if (rows++ == 0)
            header = r;
        else
            for (const auto &c : r.cells) {
                if (c.first >= kinds.size())
                    kinds.resize(c.first + 1);
                const Cell &cell = c.second;
                formulas = formulas || cell.formula;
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

// The list of a sheet read whole; formulas tells whether a record shows the
// stored result of a formula.
ListData listOf(const QString &path, const QString &table, const Sheet &sh, bool date1904, bool *formulas = nullptr)
{
    SheetShape shape(date1904);
    for (const DataRow &r : sh.cells)
        shape.add(r);
    if (formulas)
        *formulas = shape.formulas;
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
        default: out += c;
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
    case FieldType::AutoInc:
        if (const double d = v.toDouble(); std::isfinite(d))
            return value({}, sheetvalue::xlsxNumber(d));
        return s + QStringLiteral("/>"); // no number of a sheet
    case FieldType::Logical: return value(QStringLiteral(" t=\"b\""), v.toBool() ? QStringLiteral("1") : QStringLiteral("0"));
    case FieldType::Date:
    case FieldType::Time:
    case FieldType::Timestamp:
        if (sheetvalue::hasSerial(v, date1904))
            return value({}, sheetvalue::xlsxNumber(sheetvalue::serialOfDate(v, date1904)));
        break; // a date the workbook has no day for: its text
    default: break;
    }
    return s + QStringLiteral(" t=\"inlineStr\"><%1is><%1t xml:space=\"preserve\">%2</%1t></%1is></%1c>")
                   .arg(p, escapeXml(sheetvalue::xlsxEscaped(valueToText(v, f.type))));
}

// Walks the tags of XML text: tag(x, start, depth, at, to) for each start
// tag (start true) and end tag, depth counting from 1 for the root element
// (an element's end tag has the depth of its start tag), [at, to) where the
// tag stands in the text (an empty element's end tag: at == to, where it
// ends). False when the text is not well-formed.
bool walkTags(const QString &xml, const std::function<void(const QXmlStreamReader &x, bool start, int depth, qsizetype at, qsizetype to)> &tag)
{
    QXmlStreamReader x(xml);
    int depth = 0;
    bool emptyElement = false; // the start tag just read ended in "/>"
    while (!x.atEnd()) {
        const auto t = x.readNext();
        if (t != QXmlStreamReader::StartElement && t != QXmlStreamReader::EndElement)
            continue;
        // The reader's offset is where the tag ends; text before a tag is
        // read with the tag's "<", so the tag starts at the last "<" (none
        // stands within a tag).
        const qsizetype to = x.characterOffset();
        const bool start = t == QXmlStreamReader::StartElement;
        const qsizetype at = !start && emptyElement ? to : xml.lastIndexOf(QLatin1Char('<'), to - 1);
        emptyElement = start && QStringView(xml).mid(to - 2, 2) == u"/>";
        if (start)
            tag(x, true, ++depth, at, to);
        else
            tag(x, false, depth--, at, to);
    }
    return !x.hasError();
}

// The cell styles of a workbook's style part, with a style added for dates,
// times or both when a cell getting such a value has no style showing it.
class DateStyles {
public:
    explicit DateStyles(const QByteArray &xml) : xml_(QString::fromUtf8(xml)), kinds_(dateStyles(xml)) {}
    // The style for a cell styled `style` (empty: none) getting v; v's own
    // when it is no date or time or the style shows it.
    QString styleFor(const QString &style, const QVariant &v)
    {
        const int need = v.typeId() == QMetaType::QDate       ? sheetvalue::Date
                         : v.typeId() == QMetaType::QTime     ? sheetvalue::Time
                         : v.typeId() == QMetaType::QDateTime ? sheetvalue::DateTime
                                                              : 0;
        const int has = style.isEmpty() ? 0 : kinds_.value(style.toInt());
        if (!need || (need == sheetvalue::Time ? has == need : has == sheetvalue::Date || has == sheetvalue::DateTime))
            return style;
        const int found = int(kinds_.indexOf(need));
        if (found >= 0)
            return QString::number(found);
        const int added = add(need);
        return added >= 0 ? QString::number(added) : style;
    }
    bool changed() const { return changed_; }
    QByteArray bytes() const { return xml_.toUtf8(); }

private:
    // Adds a cell style of the kind (and its number format): its number, or
    // -1 for a style part it cannot be added to.
    int add(int kind)
    {
        struct Element {
            qsizetype start = -1, tagEnd = -1, end = -1; // end: where its end tag starts
            bool closed = false;
            QString prefix;
        } sheet, formats, cells;
        QHash<QString, int> codes;
        int maxId = 163, xfs = 0;
        const bool read = walkTags(xml_, [&](const QXmlStreamReader &x, bool start, int depth, qsizetype at, qsizetype to) {
            if (start) {
                Element *e = depth == 1 && x.name() == QLatin1String("styleSheet") ? &sheet
                             : depth == 2 && x.name() == QLatin1String("numFmts") ? &formats
                             : depth == 2 && x.name() == QLatin1String("cellXfs") ? &cells
                                                                                  : nullptr;
                if (e) {
                    e->start = at;
                    e->tagEnd = to;
                    e->prefix = namePrefix(x.prefix());
                } else if (depth == 3 && x.name() == QLatin1String("numFmt")) {
                    const int id = x.attributes().value(QLatin1String("numFmtId")).toInt();
                    maxId = std::max(maxId, id);
                    codes.insert(x.attributes().value(QLatin1String("formatCode")).toString(), id);
                } else if (depth == 3 && cells.start >= 0 && cells.end < 0 && x.name() == QLatin1String("xf")) {
                    ++xfs;
                }
            } else if (depth == 2 && (x.name() == QLatin1String("numFmts") || x.name() == QLatin1String("cellXfs"))) {
                Element &e = x.name() == QLatin1String("numFmts") ? formats : cells;
                e.end = at;
                e.closed = at == to;
            }
        });
        if (!read || sheet.start < 0 || cells.start < 0 || cells.closed || xfs != kinds_.size() || maxId >= 0xFFFF)
            return -1;
        const QString code = QString::fromLatin1(biff::detail::dateFormat(kind));
        const int id = codes.value(code, maxId + 1);
        // From the end of the text: the style, then its number format.
        const QString &p = cells.prefix;
        xml_.insert(cells.end, QStringLiteral("<%1xf numFmtId=\"%2\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\"/>")
                                   .arg(p)
                                   .arg(id));
        recount(cells.start, cells.tagEnd, xfs + 1);
        if (!codes.contains(code)) {
            const QString f = QStringLiteral("<%1numFmt numFmtId=\"%2\" formatCode=\"%3\"/>").arg(sheet.prefix).arg(id).arg(code);
            if (formats.start >= 0 && !formats.closed) {
                xml_.insert(formats.end, f);
                recount(formats.start, formats.tagEnd, int(codes.size()) + 1);
            } else {
                const QString all = QStringLiteral("<%1numFmts count=\"1\">%2</%1numFmts>").arg(sheet.prefix, f);
                if (formats.start >= 0)
                    xml_.replace(formats.start, formats.tagEnd - formats.start, all);
                else
                    xml_.insert(sheet.tagEnd, all);
            }
        }
        kinds_.append(kind);
        changed_ = true;
        return xfs;
    }
    // Sets the count attribute of the start tag at [start, end), if it has one.
    void recount(qsizetype start, qsizetype end, int count)
    {
        static const QRegularExpression attr(QStringLiteral("(\\scount\\s*=\\s*[\"'])\\d*([\"'])"));
        QString tag = xml_.mid(start, end - start);
        tag.replace(attr, QStringLiteral("\\1%1\\2").arg(count));
        xml_.replace(start, end - start, tag);
    }

    QString xml_;
    QVector<int> kinds_;
    bool changed_ = false;
};

// A formula's text with its relative references moved by rows and columns
// ("A1*2" one row down: "A2*2"); a reference moved off the sheet is #REF!.
QString shiftFormula(const QString &formula, int rows, int cols)
{
    static const QRegularExpression cell(QStringLiteral("^(\\$?)([A-Z]{1,3})(\\$?)([0-9]{1,7})$")),
        column(QStringLiteral("^(\\$?)([A-Z]{1,3})$")), row(QStringLiteral("^(\\$?)([0-9]{1,7})$"));
    auto shiftColumn = [&](const QString &dollar, const QString &letters, bool &bad) {
        int c = 0;
        for (const QChar ch : letters)
            c = c * 26 + (ch.unicode() - 'A' + 1);
        if (dollar.isEmpty())
            c += cols;
        bad = bad || c < 1 || c > kXlsxLimits.columns;
        return dollar + (bad ? QString() : columnName(c - 1));
    };
    auto shiftRow = [&](const QString &dollar, const QString &digits, bool &bad) {
        const qint64 r = digits.toLongLong() + (dollar.isEmpty() ? rows : 0);
        bad = bad || r < 1 || r > kXlsxLimits.rows;
        return dollar + QString::number(r);
    };
    // One reference, or a range of them ("A1:B2", "A:A", "1:3"); the text
    // as it stands when it is none.
    auto shift = [&](const QString &token) -> QString {
        const QStringList parts = token.split(QLatin1Char(':'));
        if (parts.size() > 2)
            return token;
        QStringList out;
        bool bad = false;
        for (const QString &part : parts) {
            if (const auto m = cell.match(part); m.hasMatch())
                out << shiftColumn(m.captured(1), m.captured(2), bad) + shiftRow(m.captured(3), m.captured(4), bad);
            else if (const auto m = column.match(part); parts.size() == 2 && m.hasMatch())
                out << shiftColumn(m.captured(1), m.captured(2), bad);
            else if (const auto m = row.match(part); parts.size() == 2 && m.hasMatch())
                out << shiftRow(m.captured(1), m.captured(2), bad);
            else
                return token;
        }
        return bad ? QStringLiteral("#REF!") : out.join(QLatin1Char(':'));
    };
    QString out;
    for (qsizetype i = 0; i < formula.size();) {
        const QChar c = formula[i];
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) { // a text, or a quoted sheet name
            qsizetype k = i + 1;
            while (k < formula.size() && (formula[k] != c || (k + 1 < formula.size() && formula[k + 1] == c && ++k)))
                ++k;
            out += formula.mid(i, k + 1 - i);
            i = k + 1;
            continue;
        }
        auto word = [](QChar ch) { return ch.isLetterOrNumber() || ch == QLatin1Char('_') || ch == QLatin1Char('.') || ch == QLatin1Char('$') || ch == QLatin1Char('\\') || ch == QLatin1Char(':'); };
        if (!word(c)) {
            out += c;
            ++i;
            continue;
        }
        qsizetype k = i;
        while (k < formula.size() && word(formula[k]))
            ++k;
        const QString token = formula.mid(i, k - i);
        qsizetype n = k;
        while (n < formula.size() && formula[n] == QLatin1Char(' '))
            ++n;
        // Not a function's name, a sheet's or a table's.
        const bool name = n < formula.size() && (formula[n] == QLatin1Char('(') || formula[n] == QLatin1Char('!') || formula[n] == QLatin1Char('['));
        out += name ? token : shift(token);
        i = k;
    }
    return out;
}

// Finds formula elements (<f>, <x:f ...>) in XML text given a piece at a
// time.
class FormulaScan {
public:
    void add(const char *p, qsizetype n)
    {
        if (found_)
            return;
        // A tag cut at the end of a piece is looked at with the next.
        tail_.append(p, n);
        qsizetype i = 0;
        for (;;) {
            i = tail_.indexOf('<', i);
            if (i < 0) {
                tail_.clear();
                return;
            }
            qsizetype k = i + 1;
            qsizetype local = k;
            while (k < tail_.size() && k - i < 64 && tail_[k] != '>' && tail_[k] != '/' && tail_[k] != ' ' && tail_[k] != '\t'
                   && tail_[k] != '\n' && tail_[k] != '\r' && tail_[k] != '<')
                if (tail_[k++] == ':')
                    local = k;
            if (k >= tail_.size()) {
                tail_.remove(0, i);
                return;
            }
            if (k - local == 1 && tail_[local] == 'f' && tail_[k] != '<') {
                found_ = true;
                tail_.clear();
                return;
            }
            i = k;
        }
    }
    void add(const QByteArray &bytes) { add(bytes.constData(), bytes.size()); }
    bool found() const { return found_; }

private:
    QByteArray tail_;
    bool found_ = false;
};

bool holdsFormula(const QString &xml)
{
    FormulaScan scan;
    scan.add(xml.toUtf8());
    return scan.found();
}

// Shared formulas whose first cell (the one holding the formula's text) a
// change overwrites: the formula moves to the next cell that shares it, its
// references moved with it, so that the cells after keep theirs. Cells are
// given in the order the sheet holds them. Also tells whether any formula
// cell was overwritten.
class SharedFormulas {
public:
    explicit SharedFormulas(const QString &prefix = {}) : prefix_(prefix) {}
    bool pending() const { return !moves_.isEmpty(); }
    bool anyOverwritten() const { return anyOverwritten_; }
    // The cell at row, col, as the sheet holds it, is overwritten.
    void overwritten(const QString &xml, int row, int col)
    {
        anyOverwritten_ = anyOverwritten_ || holdsFormula(xml);
        if (!xml.contains(QLatin1String("shared")))
            return;
        const Formula f = formulaOf(xml);
        if (!f.shared || f.ref.isEmpty() || f.si.isEmpty())
            return;
        // The range it spans (a cell or "C2:C40").
        Move m{f.text, row, col, col, col, row};
        const qsizetype colon = f.ref.indexOf(QLatin1Char(':'));
        int r0 = 0;
        if (colon > 0 && cellPlace(QStringView(f.ref).left(colon), m.firstCol, r0))
            cellPlace(QStringView(f.ref).mid(colon + 1), m.lastCol, m.lastRow);
        moves_.insert(f.si, m);
    }
    // The cell at row, col as the sheet holds it, kept: with the formula
    // moved into it when it is the first after its old place to share it.
    QString kept(const QString &xml, int row, int col)
    {
        // Past its range no cell shares it.
        for (auto m = moves_.begin(); m != moves_.end();)
            m = m->lastRow < row ? moves_.erase(m) : std::next(m);
        if (moves_.isEmpty() || !xml.contains(QLatin1String("shared")))
            return xml;
        const Formula f = formulaOf(xml);
        const auto m = moves_.constFind(f.si);
        if (!f.shared || f.si.isEmpty() || !f.text.isEmpty() || m == moves_.cend() || std::make_pair(row, col) <= std::make_pair(m->row, m->col))
            return xml;
        // The range from this cell's row to the end of the old one.
        const QString ref = columnName(std::min(m->firstCol, col)) + QString::number(row + 1) + QLatin1Char(':')
                            + columnName(std::max(m->lastCol, col)) + QString::number(std::max(m->lastRow, row) + 1);
        const QString text = shiftFormula(m->text, row - m->row, col - m->col);
        moves_.erase(m);
        QString out = xml;
        out.replace(f.start, f.end - f.start,
                    QStringLiteral("<%1f t=\"shared\" ref=\"%2\" si=\"%3\">%4</%1f>").arg(prefix_, ref, f.si, escapeXml(text)));
        return out;
    }

private:
    struct Formula {
        bool shared = false;
        QString ref, si, text;
        qsizetype start = -1, end = -1; // of the element in the cell's text
    };
    // The formula element of a cell's text.
    Formula formulaOf(const QString &xml) const
    {
        Formula f;
        QXmlStreamReader x(xml);
        x.setNamespaceProcessing(false); // a prefix declared outside the cell
        qsizetype prev = 0;
        while (!x.atEnd()) {
            const auto t = x.readNext();
            const qsizetype at = prev;
            prev = x.characterOffset();
            if (t == QXmlStreamReader::StartElement && x.qualifiedName() == prefix_ + QLatin1Char('f')) {
                const QXmlStreamAttributes a = x.attributes();
                f.shared = a.value(QLatin1String("t")) == QLatin1String("shared");
                f.ref = a.value(QLatin1String("ref")).toString();
                f.si = a.value(QLatin1String("si")).toString();
                f.start = at;
                f.text = x.readElementText();
                f.end = x.characterOffset();
                return f;
            }
        }
        return {};
    }
    struct Move {
        QString text;
        int row, col;           // of the cell that held it
        int firstCol, lastCol, lastRow; // of its range
    };
    QString prefix_;
    QHash<QString, Move> moves_;
    bool anyOverwritten_ = false;
};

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
QString rowXml(const RowText &old, int sheetRow, const ListData &list, const Row &row, const Row *before, bool date1904,
               DateStyles &styles, SharedFormulas &formulas)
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
    }
    QSet<int> changed;
    for (int i = 0; i < list.fields.size(); ++i)
        if (!before || !sameValue(row.value(i), before->value(i)))
            changed.insert(list.columns[i]);
    for (const RowText::CellText &c : old.cells)
        if (changed.contains(c.col))
            formulas.overwritten(c.xml, sheetRow, c.col);
    for (const RowText::CellText &c : old.cells)
        if (!changed.contains(c.col))
            cells[c.col] = formulas.kept(c.xml, sheetRow, c.col);
    for (int i = 0; i < list.fields.size(); ++i) {
        if (!changed.contains(list.columns[i]))
            continue;
        const QVariant v = row.value(i);
        QString style;
        for (const RowText::CellText &c : old.cells)
            if (c.col == list.columns[i])
                style = c.style;
        if (sheetvalue::typedCell(list.fields[i].type) && sheetvalue::hasSerial(v, date1904))
            style = styles.styleFor(style, v);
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
    explicit PartPieces(ZipPart &in, const PartsProgress *told = nullptr) : in(in), told(told) {}
    ZipPart &in;
    const PartsProgress *told; // of the bytes read, before each piece
    QByteArray buf;
    qint64 base = 0;
    qsizetype pos = 0;
    bool end = false;
    // Drops what is read and adds a piece (more when one cell fills buf);
    // false when the part cannot be read.
    bool more()
    {
        constexpr qsizetype kPiece = 1 << 20;
        if (told)
            told->tell(base + pos);
        buf.remove(0, pos);
        base += pos;
        pos = 0;
        const qsizetype held = buf.size(), want = std::max(kPiece, held);
        buf.resize(held + want);
        const qint64 got = in.atEnd() ? 0 : in.read(buf.data() + held, want);
        if (got < 0 || in.failed())
            return false;
        buf.resize(held + qsizetype(got));
        end = in.atEnd();
        return true;
    }
    // Passes the blanks at pos, reading on while they fill what is held (each
    // run given to keep when there is one); false when the part cannot be read.
    bool passBlanks(const std::function<void(const char *, qsizetype)> &keep = {})
    {
        for (;;) {
            const qsizetype from = pos;
            const char *p = buf.constData();
            const qsizetype n = buf.size();
            while (pos < n && (p[pos] == ' ' || p[pos] == '\n' || p[pos] == '\r' || p[pos] == '\t'))
                ++pos;
            if (keep && pos > from)
                keep(buf.constData() + from, pos - from);
            if (pos < buf.size() || end)
                return true;
            if (!more())
                return false;
        }
    }
};

// The shared strings of a plain table (UTF-8, no name prefixes, CDATA or
// comments, only the elements its texts hold) read with the quick reader,
// their progress told a piece at a time; false for anything else, which the
// XML reader then reads.
bool quickSharedStrings(ZipPart &part, SharedStrings &out, const PartsProgress &told)
{
    static const SharedStrings none;
    static const QVector<int> noDates;
    PartPieces text(part, &told);
    QByteArray &buf = text.buf;
    qsizetype &pos = text.pos;
    if (!text.more())
        return false;
    if (buf.startsWith("\xEF\xBB\xBF"))
        pos = 3;
    if (QByteArrayView(buf).sliced(pos).startsWith("<?xml")) {
        const qsizetype close = buf.indexOf("?>", pos);
        if (close < 0)
            return false;
        const QByteArray declaration = buf.mid(pos, close - pos).toLower();
        if (declaration.contains("encoding") && !declaration.contains("utf-8"))
            return false;
        pos = close + 2;
    }
    if (!text.passBlanks())
        return false;
    bool closed = false;
    QuickSheet table(buf.constData() + pos, buf.constData() + buf.size(), none, noDates);
    if (!table.startTag("sst", closed))
        return false;
    pos = table.at() - buf.constData();
    out.reserve(part.partSize());
    QString item;
    while (!closed) {
        if (!text.passBlanks())
            return false;
        QuickSheet q(buf.constData() + pos, buf.constData() + buf.size(), none, noDates);
        const QuickSheet::ItemStep step = q.sharedItem(item);
        if (step == QuickSheet::ItemStep::Fail) {
            if (text.end || !text.more())
                return false;
            continue;
        }
        pos = q.at() - buf.constData();
        if (step == QuickSheet::ItemStep::End)
            break;
        out.append(sheetvalue::xlsxUnescaped(item));
    }
    // Nothing but blanks after the table.
    if (!text.passBlanks() || pos < buf.size() || part.failed())
        return false;
    out.squeeze();
    return true;
}

} // namespace

QStringList xlsxSheetNames(const QString &path)
{
    Zip zip(path, ZIP_RDONLY);
    QStringList out;
    for (const SheetRef &s : sheetsOf(zip, path))
        out << s.name + QLatin1Char('$');
    return out;
}

namespace {

// What to do, in the programs that keep stored results on opening and in
// those that recalculate, for the results to be the formulas' own.
QString recalculationAdvice()
{
    return QStringLiteral("Excel에서는 파일을 열어 다시 저장하고, LibreOffice Calc에서는 파일을 연 뒤 Ctrl+Shift+F9로 "
                          "모두 다시 계산하여 저장하십시오.");
}

// The list of a workbook asking to be recalculated tells that the results it
// shows are the stored ones.
void tellStoredResults(ListData &list, const BookRef &book, bool formulas)
{
    if (book.fullCalcOnLoad && formulas)
        list.notices.append(staleResultsOnOpenNotice());
}

} // namespace

QString staleResultsOnOpenNotice()
{
    return QStringLiteral("이 목록에는 수식으로 계산된 값이 있고, 파일은 열 때 다시 계산하도록 되어 있습니다. 보이고 인쇄되는 값은 "
                          "파일에 저장된 결과여서 수식의 결과와 다를 수 있습니다. ")
           + recalculationAdvice();
}

QString staleResultsAfterChangeNotice()
{
    return QStringLiteral("이 목록에는 수식으로 계산된 값이 있습니다. 값을 바꾸어도 수식의 결과는 다시 계산되지 않아, "
                          "파일을 다시 계산하여 저장하기 전까지 이전 결과가 보이고 인쇄됩니다. ")
           + recalculationAdvice();
}

ListData readXlsx(const QString &path, const QString &sheet)
{
    Zip zip(path, ZIP_RDONLY);
    QString want = sheet;
    if (want.endsWith(QLatin1Char('$')))
        want.chop(1);
    const BookRef book = bookOf(zip, path);
    for (const SheetRef &s : book.sheets) {
        if (s.name.compare(want, Qt::CaseInsensitive) != 0)
            continue;
        const QByteArray bytes = zip.read(s.part);
        const SharedStrings shared = sharedStrings(zip, book, path);
        const QVector<int> dates = dateStyles(stylesOf(zip, book.styles));
        Sheet sh;
        if (!QuickSheet(bytes, shared, dates).read(sh))
            sh = parseSheet(bytes, shared, dates, path);
        bool formulas = false;
        ListData list = listOf(path, sheet, sh, book.date1904, &formulas);
        tellStoredResults(list, book, formulas);
        return list;
    }
    // Not found: the full path names the fault.
    return readXlsxFull(path, sheet);
}

ListData readXlsxFull(const QString &path, const QString &sheet)
{
    Zip zip(path, ZIP_RDONLY);
    const Opened o = openSheet(zip, path, sheet);
    bool formulas = false;
    ListData list = listOf(path, sheet, o.sheet, o.book.date1904, &formulas);
    tellStoredResults(list, o.book, formulas);
    return list;
}

// Puts src (taken, also on failure) in place of the part, to be compressed
// quickly: libzip keeps its slowest level for a part replaced where it
// stands, so the part is put anew (last in the zip). False on failure.
bool putPart(zip_t *z, const QString &name, zip_source_t *src)
{
    if (!src)
        return false;
    // The part keeps the name it is stored under.
    const zip_int64_t i = locatePart(z, name);
    const char *stored = i < 0 ? nullptr : zip_get_name(z, zip_uint64_t(i), ZIP_FL_ENC_RAW);
    const QByteArray raw = stored ? QByteArray(stored) : QByteArray();
    const zip_int64_t added = !stored || zip_delete(z, zip_uint64_t(i)) != 0 ? -1 : zip_file_add(z, raw.constData(), src, 0);
    if (added < 0) {
        zip_source_free(src);
        return false;
    }
    zip_set_file_compression(z, zip_uint64_t(added), ZIP_CM_DEFLATE, 1);
    return true;
}

// Puts bytes in place of the part (putPart); false on failure.
bool putBytes(zip_t *z, const QString &name, const QByteArray &bytes)
{
    void *copy = std::malloc(size_t(std::max<qsizetype>(bytes.size(), 1)));
    if (!copy)
        return false;
    std::memcpy(copy, bytes.constData(), size_t(bytes.size()));
    zip_source_t *src = zip_source_buffer(z, copy, zip_uint64_t(bytes.size()), 1);
    if (!src)
        std::free(copy);
    return putPart(z, name, src);
}

// The size and CRC of a part of the zip as it stores them; false when absent.
bool partStamp(const Zip &zip, const QString &name, quint64 &size, quint32 &crc)
{
    const zip_int64_t i = locatePart(zip.z, name);
    zip_stat_t st;
    zip_stat_init(&st);
    if (i < 0 || zip_stat_index(zip.z, zip_uint64_t(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE) || !(st.valid & ZIP_STAT_CRC))
        return false;
    size = st.size;
    crc = st.crc;
    return true;
}

namespace {

// The XML text without the elements named `local` for which drop(attributes)
// holds; as it stands when it cannot be read.
QString withoutElements(const QString &xml, QLatin1String local, const std::function<bool(const QXmlStreamAttributes &)> &drop)
{
    QVector<QPair<qsizetype, qsizetype>> cuts;
    qsizetype from = -1;
    int dropDepth = -1;
    const bool read = walkTags(xml, [&](const QXmlStreamReader &x, bool start, int depth, qsizetype at, qsizetype to) {
        if (start && dropDepth < 0 && x.name() == local && drop(x.attributes())) {
            from = at;
            dropDepth = depth;
        } else if (!start && depth == dropDepth) {
            cuts.append({from, to});
            dropDepth = -1;
        }
    });
    if (!read)
        return xml;
    QString out = xml;
    for (auto c = cuts.crbegin(); c != cuts.crend(); ++c)
        out.remove(c->first, c->second - c->first);
    return out;
}

// The workbook part's text with its calculation properties asking for a full
// recalculation when the workbook is next opened (<calcPr fullCalcOnLoad="1"/>).
QString withFullCalcOnLoad(const QString &xml)
{
    // What follows calcPr in a workbook.
    static const QStringList later = {QStringLiteral("oleSize"),        QStringLiteral("customWorkbookViews"), QStringLiteral("pivotCaches"),
                                      QStringLiteral("smartTagPr"),     QStringLiteral("smartTagTypes"),       QStringLiteral("webPublishing"),
                                      QStringLiteral("fileRecoveryPr"), QStringLiteral("webPublishObjects"),   QStringLiteral("extLst")};
    QString prefix;
    qsizetype calcStart = -1, calcTagEnd = -1, insertAt = -1;
    const bool read = walkTags(xml, [&](const QXmlStreamReader &x, bool start, int depth, qsizetype at, qsizetype to) {
        if (start && depth == 1)
            prefix = namePrefix(x.prefix());
        else if (start && depth == 2 && x.name() == QLatin1String("calcPr") && calcStart < 0)
            calcStart = at, calcTagEnd = to;
        else if (start && depth == 2 && insertAt < 0 && later.contains(x.name().toString()))
            insertAt = at;
        else if (!start && depth == 1 && insertAt < 0)
            insertAt = at;
    });
    if (!read || insertAt < 0)
        return xml;
    QString out = xml;
    if (calcStart < 0)
        return out.insert(insertAt, QStringLiteral("<%1calcPr fullCalcOnLoad=\"1\"/>").arg(prefix));
    static const QRegularExpression full(QStringLiteral("\\sfullCalcOnLoad\\s*=\\s*(\"[^\"]*\"|'[^']*')"));
    QString tag = xml.mid(calcStart, calcTagEnd - calcStart);
    static const QRegularExpression set(QStringLiteral("\\sfullCalcOnLoad\\s*=\\s*[\"'](1|true)[\"']"));
    if (set.match(tag).hasMatch())
        return xml;
    tag.remove(full);
    tag.insert(tag.size() - (tag.endsWith(QLatin1String("/>")) ? 2 : 1), QStringLiteral(" fullCalcOnLoad=\"1\""));
    return out.replace(calcStart, calcTagEnd - calcStart, tag);
}

// After cells of sheetPart were written: a workbook holding formulas (that
// sheet as written, when sheetFormulas, or any other) is marked to be
// recalculated when next opened, and when a formula cell was overwritten
// its calculation chain (which names that cell) goes, with its relationship
// and content type.
void markForRecalculation(Zip &zip, const QString &path, const QString &sheetPart, bool sheetFormulas, bool formulaOverwritten)
{
    const BookRef book = bookOf(zip, path);
    bool formulas = sheetFormulas || formulaOverwritten || (!book.calcChain.isEmpty() && zip.has(book.calcChain));
    for (const SheetRef &s : book.sheets) {
        if (formulas)
            break;
        if (s.part.compare(sheetPart, Qt::CaseInsensitive) == 0)
            continue;
        const std::unique_ptr<ZipPart> part = zip.device(s.part, false);
        if (!part)
            continue;
        FormulaScan scan;
        char piece[1 << 16];
        for (qint64 n; !scan.found() && (n = part->read(piece, sizeof piece)) > 0;)
            scan.add(piece, n);
        formulas = scan.found();
    }
    if (!formulas)
        return;
    auto put = [&](const QString &part, const QString &before, const QString &after) {
        if (after != before && !putBytes(zip.z, part, after.toUtf8()))
            throw DbError(DbError::Kind::Io, QStringLiteral("파일을 쓸 수 없습니다: %1").arg(plat::pathInMessage(path)));
    };
    const QString workbook = QString::fromUtf8(zip.read(book.workbook));
    put(book.workbook, workbook, withFullCalcOnLoad(workbook));
    if (!formulaOverwritten || book.calcChain.isEmpty())
        return;
    if (const zip_int64_t i = locatePart(zip.z, book.calcChain); i >= 0 && zip_delete(zip.z, zip_uint64_t(i)) != 0)
        throw DbError(DbError::Kind::Io, QStringLiteral("파일을 쓸 수 없습니다: %1").arg(plat::pathInMessage(path)));
    const QString rels = relsOf(book.workbook), relsText = QString::fromUtf8(zip.read(rels));
    put(rels, relsText, withoutElements(relsText, QLatin1String("Relationship"), [](const QXmlStreamAttributes &a) {
            return a.value(QLatin1String("Type")).endsWith(QLatin1String("/calcChain"));
        }));
    const QString types = QStringLiteral("[Content_Types].xml");
    if (!zip.has(types))
        return;
    const QString typesText = QString::fromUtf8(zip.read(types)), name = QLatin1Char('/') + book.calcChain;
    put(types, typesText, withoutElements(typesText, QLatin1String("Override"), [&](const QXmlStreamAttributes &a) {
            return a.value(QLatin1String("PartName")).compare(name, Qt::CaseInsensitive) == 0;
        }));
}

} // namespace

struct XlsxRows::Impl {
    QString path;
    ListData list; // with its rows and places when read whole
    bool whole = false;
    // The sheet part as read: its name in the zip, its size and CRC.
    QString partName;
    QString stylesName;
    quint64 partSize = 0;
    quint32 partCrc = 0;
    SharedStrings shared;
    QVector<int> dates;
    bool date1904 = false;
    // The rows with values, each as a row element holding only its cells
    // with values: what the records are read from, whatever blank rows,
    // cells and space lie between them in the sheet part.
    QTemporaryFile rows;
    int first = 0;
    int headerRow = 0;
    qint64 count = 0;
    bool formulas = false; // a record shows the stored result of a formula
    // The rows with values (the names first): where each starts in rows and
    // their sheet rows, as runs of consecutive rows (a run's first row with
    // values and its sheet row); dataEnd is where the last one ends.
    Offsets starts;
    std::vector<std::pair<size_t, int>> runs;
    void addRow(qint64 start, int row)
    {
        starts.push_back(start);
        const size_t k = starts.size() - 1;
        if (runs.empty() || qint64(runs.back().second) + qint64(k - runs.back().first) != row)
            runs.emplace_back(k, row);
    }
    // Which row with values sheet row `row` is; -1 for none.
    qint64 indexOfRow(int row) const
    {
        auto it = std::upper_bound(runs.begin(), runs.end(), row, [](int r, const std::pair<size_t, int> &run) { return r < run.second; });
        if (it == runs.begin())
            return -1;
        const size_t end = it == runs.end() ? starts.size() : it->first;
        --it;
        const size_t k = it->first + size_t(row - it->second);
        return k < end ? qint64(k) : -1;
    }
    qint64 dataEnd = 0;
    // The text of kBlock rows with values at a time.
    static constexpr qsizetype kBlock = 256;
    LastBlocks blocks;
    RowWindow window;

    [[noreturn]] void unreadable() const
    {
        throw DbError(DbError::Kind::Io, QStringLiteral("시트를 다시 읽을 수 없습니다: %1").arg(plat::pathInMessage(path)));
    }

    // Indexes the rows of the sheet part with the quick reader, a piece of
    // the text at a time; false when it cannot read the sheet.
    bool index(ZipPart &part, SheetShape &shape, const PartsProgress &told)
    {
        PartPieces text(part, &told);
        QByteArray &buf = text.buf;
        qsizetype &pos = text.pos;
        const bool &end = text.end;
        auto more = [&] {
            if (!text.more())
                damaged(ListKind::Xlsx, path, partName);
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
        // A row is read a cell at a time: what is held is a cell, not a row
        // of blank cells or space.
        int nextRow = 0, after = -1;
        QByteArray kept; // the row read as rows holds it, its cells with values
        DataRow dr;
        for (;;) {
            if (!text.passBlanks())
                unreadable();
            QuickSheet q(buf.constData() + pos, buf.constData() + buf.size(), shared, dates);
            int next = nextRow;
            bool open = false;
            const QuickSheet::Step step = q.rowStart(dr, next, after, open);
            if (step == QuickSheet::Step::Fail) {
                if (end)
                    return false;
                more();
                continue;
            }
            if (step == QuickSheet::Step::End) {
                dataEnd = rows.pos();
                return true;
            }
            pos = q.at() - buf.constData();
            kept.resize(0);
            kept += "<row r=\"";
            kept += QByteArray::number(dr.row + 1);
            kept += "\">";
            for (int nextCol = 0; open;) {
                if (!text.passBlanks())
                    unreadable();
                QuickSheet c(buf.constData() + pos, buf.constData() + buf.size(), shared, dates);
                // The names' texts are kept; of the records, what kind each is.
                if (shape.rows > 0)
                    c.leaveOutTexts();
                QuickSheet::CellText where;
                const QuickSheet::CellStep got = c.cell(dr, nextCol, &where);
                if (got == QuickSheet::CellStep::Fail) {
                    if (end)
                        return false;
                    more();
                    continue;
                }
                if (got == QuickSheet::CellStep::RowEnd)
                    open = false;
                else if (where.value)
                    kept.append(where.start, where.end - where.start);
                pos = c.at() - buf.constData();
            }
            if (!dr.cells.isEmpty()) {
                addRow(rows.pos(), dr.row);
                kept += "</row>";
                if (rows.write(kept) != kept.size())
                    throw DbError(DbError::Kind::Io, QStringLiteral("임시 파일에 쓸 수 없습니다: %1").arg(plat::pathInMessage(path)));
                shape.add(dr);
                after = dr.row;
            }
            nextRow = next;
        }
    }

    // Writes the sheet part anew to out, a row at a time from part: the rows
    // of records edited get their new values (rowXml), appended records go
    // after the last, everything else is copied as it stands. What is written
    // goes through written too; true when a formula cell was overwritten.
    bool rewrite(ZipPart &part, const RowEdits &edits, QIODevice &out, DateStyles &styles, FormulaScan &written, const Progress &progress)
    {
        SharedFormulas formulas;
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
                throw DbError(DbError::Kind::Io, QStringLiteral("임시 파일에 쓸 수 없습니다: %1").arg(plat::pathInMessage(path)));
            written.add(bytes, n);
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
                putText(rowXml({}, int(headerRow + 1 + i), list, *edits.row(i), i < count ? &before : nullptr, date1904, styles, formulas));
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
                return formulas.anyOverwritten();
            }
            if (text.end)
                unreadable();
            const qsizetype keep = std::max(pos, buf.size() - (empty.size() - 1));
            put(buf.constData() + pos, keep - pos);
            pos = keep;
            more();
        }
        // A row is read a cell at a time: what is held is a cell, and the
        // cells of a changed row.
        int nextRow = 0, after = -1;
        qint64 walked = 0;
        constexpr int kTellEvery = 1024;
        const std::function<void(const char *, qsizetype)> keepBlanks = put;
        for (;;) {
            if (!text.passBlanks(keepBlanks))
                unreadable();
            QuickSheet q(buf.constData() + pos, buf.constData() + buf.size(), shared, dates);
            DataRow dr;
            int nextSheetRow = nextRow;
            bool open = false;
            const QuickSheet::Step step = q.rowStart(dr, nextSheetRow, after, open);
            if (step == QuickSheet::Step::Fail) {
                if (text.end)
                    unreadable();
                more();
                continue;
            }
            if (step == QuickSheet::Step::End) {
                putNewRows(std::numeric_limits<qint64>::max());
                putRest();
                return formulas.anyOverwritten();
            }
            if (progress && walked++ % kTellEvery == 0 && !progress(std::min<qint64>(dr.row - headerRow, total), total))
                throw DbError::stopped();
            putNewRows(dr.row);
            const bool edited = next < edits.end() && headerRow + 1 + next == dr.row;
            const char *tag = buf.constData() + pos;
            RowText old;
            if (edited)
                old = RowText{QString::fromUtf8(tag, q.at() - tag), !open, {}, {}};
            else
                put(tag, q.at() - tag);
            pos = q.at() - buf.constData();
            for (int nextCol = 0; open;) {
                if (!text.passBlanks(edited ? nullptr : keepBlanks))
                    unreadable();
                QuickSheet c(buf.constData() + pos, buf.constData() + buf.size(), shared, dates);
                QuickSheet::CellText where;
                const QuickSheet::CellStep got = c.cell(dr, nextCol, &where);
                if (got == QuickSheet::CellStep::Fail) {
                    if (text.end)
                        unreadable();
                    more();
                    continue;
                }
                const char *from = buf.constData() + pos;
                if (got == QuickSheet::CellStep::RowEnd) {
                    open = false;
                    if (!edited)
                        put(from, c.at() - from);
                } else if (edited) {
                    old.cells.append({where.col, QString::fromUtf8(where.start, where.end - where.start), QString::fromLatin1(where.style)});
                } else if (formulas.pending()) {
                    // Kept, but for a shared formula moved into one of its cells.
                    putText(formulas.kept(QString::fromUtf8(where.start, where.end - where.start), dr.row, where.col));
                } else {
                    put(from, c.at() - from);
                }
                pos = c.at() - buf.constData();
            }
            if (edited) {
                const qint64 i = next;
                const Row before = rowOf(list.fields, first, &dr, date1904);
                putText(rowXml(old, dr.row, list, *edits.row(i), i < count ? &before : nullptr, date1904, styles, formulas));
                advance();
            }
            if (!dr.cells.isEmpty())
                after = dr.row;
            nextRow = nextSheetRow;
        }
    }

    const QByteArray &block(qint64 b)
    {
        return blocks.get(b, [&](QByteArray &bytes) {
            const size_t firstRow = size_t(b * kBlock), next = firstRow + size_t(kBlock);
            const qint64 from = starts[firstRow], to = next < starts.size() ? starts[next] : dataEnd;
            bytes.resize(qsizetype(to - from));
            if (!rows.seek(from) || rows.read(bytes.data(), to - from) != to - from)
                unreadable();
        });
    }
};

XlsxRows::XlsxRows(const QString &path, const QString &sheet, const Progress &progress) : d(std::make_unique<Impl>())
{
    d->path = path;
    Zip zip(path, ZIP_RDONLY);
    QString want = sheet;
    if (want.endsWith(QLatin1Char('$')))
        want.chop(1);
    QString part;
    const BookRef book = bookOf(zip, path);
    for (const SheetRef &s : book.sheets)
        if (part.isEmpty() && s.name.compare(want, Qt::CaseInsensitive) == 0)
            part = s.part;
    if (part.isEmpty()) {
        // readXlsx names the fault (or finds a sheet named in quotes).
        d->list = readXlsx(path, sheet);
        d->whole = true;
        return;
    }
    if (!d->rows.open())
        throw DbError(DbError::Kind::Io, QStringLiteral("임시 파일을 만들 수 없습니다: %1").arg(plat::pathInMessage(d->rows.fileTemplate())));
    d->partName = part;
    d->stylesName = book.styles;
    partStamp(zip, part, d->partSize, d->partCrc);
    quint64 sharedSize = 0;
    quint32 sharedCrc = 0;
    if (!book.sharedStrings.isEmpty())
        partStamp(zip, book.sharedStrings, sharedSize, sharedCrc);
    PartsProgress told{progress, 0, qint64(sharedSize + d->partSize)};
    d->shared = sharedStrings(zip, book, path, told);
    told.before = qint64(sharedSize);
    d->dates = dateStyles(stylesOf(zip, book.styles));
    d->date1904 = book.date1904;
    SheetShape shape(d->date1904);
    if (!d->index(*zip.device(part), shape, told)) {
        // Beyond the quick reader: read whole, as readXlsx reads it.
        const QByteArray bytes = zip.read(part);
        d->list = listOf(path, sheet, parseSheet(bytes, d->shared, d->dates, path), d->date1904, &d->formulas);
        tellStoredResults(d->list, book, d->formulas);
        d->whole = true;
        d->shared = {};
        d->starts.clear();
        d->runs.clear();
        d->rows.remove();
        return;
    }
    if (!d->rows.flush())
        throw DbError(DbError::Kind::Io, QStringLiteral("임시 파일에 쓸 수 없습니다: %1").arg(plat::pathInMessage(d->path)));
    d->list = listHead(path, sheet, shape);
    d->formulas = shape.formulas;
    tellStoredResults(d->list, book, d->formulas);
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
    const qint64 found = d->indexOfRow(sheetRow);
    if (found <= 0) {
        out = rowOf(d->list.fields, d->first, nullptr, d->date1904);
    } else {
        const size_t k = size_t(found);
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

namespace {

// writeXlsxRows; true when the list showed results of formulas and the sheet
// still holds formulas: results the change may have made stale.
bool writeSheetRows(ListData &data, const QVector<int> &changed)
{
    const QFileInfo fi(data.file);
    if (!fi.isFile())
        throw DbError(DbError::Kind::MissingTable, QStringLiteral("파일이 없습니다: %1").arg(plat::pathInMessage(data.file)));
    if (!writableFile(data.file))
        throw DbError(DbError::Kind::ReadOnly, QStringLiteral("읽기 전용 파일입니다: %1").arg(plat::pathInMessage(data.file)));

    QString xml, part, stylesPart;
    ListData before;
    Sheet sh;
    bool date1904 = false, shownFormulas = false;
    std::optional<DateStyles> styles;
    {
        Zip zip(data.file, ZIP_RDONLY);
        Opened o = openSheet(zip, data.file, data.table);
        before = listOf(data.file, data.table, o.sheet, o.book.date1904, &shownFormulas);
        date1904 = o.book.date1904;
        xml = std::move(o.xml);
        sh = std::move(o.sheet);
        part = o.ref.part;
        stylesPart = o.book.styles;
        styles.emplace(stylesOf(zip, o.book.styles));
    }
    if (before.columns != data.columns)
        throw DbError(DbError::Kind::BadFormat, QStringLiteral("시트의 열이 바뀌었습니다: %1").arg(plat::pathInMessage(data.file)));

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
    // The rows in sheet order; those between them kept, but for a shared
    // formula moved into one of their cells.
    QVector<int> order = changed;
    std::sort(order.begin(), order.end());
    order.erase(std::unique(order.begin(), order.end()), order.end());
    SharedFormulas formulas(sh.prefix);
    int kept = 0; // the next row element not yet passed
    auto keepRowsBefore = [&](int sheetRow) {
        for (; kept < sh.rows.size() && sh.rows[kept].row < sheetRow; ++kept)
            for (const CellSpan &c : sh.rows[kept].cells)
                if (formulas.pending())
                    if (const QString cell = xml.mid(c.start, c.end - c.start), now = formulas.kept(cell, sh.rows[kept].row, c.col); now != cell)
                        splices.append({c.start, c.end, int(splices.size()), now});
        if (kept < sh.rows.size() && sh.rows[kept].row == sheetRow)
            ++kept;
    };
    for (int idx : order) {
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
        keepRowsBefore(sheetRow);
        const QString text = rowXml(spanIndex >= 0 ? rowText(xml, sh.rows[spanIndex]) : RowText{{}, false, sh.prefix, {}}, sheetRow,
                                    data, row, beforeIndex >= 0 ? &before.rows[beforeIndex] : nullptr, date1904, *styles, formulas);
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
    keepRowsBefore(std::numeric_limits<int>::max());
    // Several insertions at one place keep their order: the later ones go first.
    std::sort(splices.begin(), splices.end(), [](const Splice &a, const Splice &b) {
        return a.start != b.start ? a.start > b.start : a.order > b.order;
    });
    for (const Splice &sp : splices)
        xml.replace(sp.start, sp.end - sp.start, sp.text);

    // The workbook is rewritten in a copy that replaces it when whole.
    QTemporaryFile tmp;
    const QString tmpName = copyAside(data.file, tmp);
    const QByteArray sheetBytes = xml.toUtf8();
    FormulaScan sheetFormulas;
    sheetFormulas.add(sheetBytes);
    {
        Zip zip(tmpName, 0);
        markForRecalculation(zip, data.file, part, sheetFormulas.found(), formulas.anyOverwritten());
        if (!putBytes(zip.z, part, sheetBytes) || (styles->changed() && !putBytes(zip.z, stylesPart, styles->bytes())))
            throw DbError(DbError::Kind::Io, QStringLiteral("시트를 쓸 수 없습니다: %1").arg(plat::pathInMessage(data.file)));
        if (zip_close(zip.z) != 0)
            throw DbError(DbError::Kind::Io, QStringLiteral("파일을 쓸 수 없습니다: %1").arg(plat::pathInMessage(data.file)));
        zip.z = nullptr;
    }
    replaceFrom(tmp, data.file);
    data.places += newPlaces;
    return shownFormulas && sheetFormulas.found();
}

} // namespace

void writeXlsxRows(ListData &data, const QVector<int> &changed) { writeSheetRows(data, changed); }

bool XlsxRows::writeEdits(const RowEdits &edits, const Progress &progress)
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
        return writeSheetRows(data, rows);
    }
    QTemporaryFile tmp;
    const QString tmpName = copyAside(d->path, tmp);
    bool stale = false;
    {
        Zip zip(tmpName, 0);
        quint64 size = 0;
        quint32 crc = 0;
        if (!partStamp(zip, d->partName, size, crc) || size != d->partSize || crc != d->partCrc)
            throw DbError(DbError::Kind::NotSupported,
                          QStringLiteral("시트가 읽은 뒤에 바뀌었습니다. 다시 연 뒤 고치십시오. 파일은 바뀌지 않았습니다: %1").arg(plat::pathInMessage(d->path)));
        QTemporaryFile sheet;
        if (!sheet.open())
            throw DbError(DbError::Kind::Io, QStringLiteral("임시 파일을 만들 수 없습니다: %1").arg(plat::pathInMessage(sheet.fileTemplate())));
        DateStyles styles(stylesOf(zip, d->stylesName));
        FormulaScan sheetFormulas;
        const bool overwritten = d->rewrite(*zip.device(d->partName), edits, sheet, styles, sheetFormulas, progress);
        if (!sheet.flush())
            throw DbError(DbError::Kind::Io, QStringLiteral("임시 파일에 쓸 수 없습니다: %1").arg(plat::pathInMessage(d->path)));
        markForRecalculation(zip, d->path, d->partName, sheetFormulas.found(), overwritten);
        stale = d->formulas && sheetFormulas.found();
        if (!putPart(zip.z, d->partName, zip_source_file(zip.z, QFile::encodeName(sheet.fileName()).constData(), 0, -1))
            || (styles.changed() && !putBytes(zip.z, d->stylesName, styles.bytes())))
            throw DbError(DbError::Kind::Io, QStringLiteral("시트를 쓸 수 없습니다: %1").arg(plat::pathInMessage(d->path)));
        if (zip_close(zip.z) != 0)
            throw DbError(DbError::Kind::Io, QStringLiteral("파일을 쓸 수 없습니다: %1").arg(plat::pathInMessage(d->path)));
        zip.z = nullptr;
    }
    replaceFrom(tmp, d->path);
    return stale;
}

} // namespace plat::db
