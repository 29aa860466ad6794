// Converts comma-separated UTF-8 text into a table of a new Access database:
//   makemdb <input.csv> <output.mdb> <table>
// The first line names the fields, each optionally typed: NAME:LONG,
// NAME:DOUBLE, NAME:DATE, NAME:YESNO, NAME:TEXT(n); untyped fields are text
// of 255 characters. Values may be quoted ("a, b", "say ""hi"""); an empty
// value is null. The output is written whole or not at all.
#include "platform/db/JetWriter.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>

#include <cstdio>

using namespace plat::db;

namespace {

// The records of the text, each a list of values; quoted values may hold
// commas, doubled quotes and line breaks.
QVector<QStringList> parseCsv(const QString &text)
{
    // Scans one character at a time, with the current record in rec and the current value in val.
    // The flag any marks that the line has content even when val is empty, so a line holding only
    // a comma gives two empty values while a blank line gives no record.
    QVector<QStringList> out;
    QStringList rec;
    QString val;
    bool quoted = false, any = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            // Inside quotes a doubled quote adds one quote and skips the second. A single quote
            // ends quoting but not the value, so a"b"c reads as abc.
            if (c == QLatin1Char('"')) {
                if (i + 1 < text.size() && text[i + 1] == QLatin1Char('"')) {
                    val += c;
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                val += c;
            }
            continue;
        }
        if (c == QLatin1Char('"')) {
            quoted = true;
            any = true;
        } else if (c == QLatin1Char(',')) {
            rec << val;
            val.clear();
            any = true;
        } else if (c == QLatin1Char('\n') || c == QLatin1Char('\r')) {
            // A CR LF pair counts as one break, and a lone CR or a lone LF is a break too.
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
                ++i;
            if (any || !val.isEmpty()) {
                rec << val;
                out << rec;
            }
            rec.clear();
            val.clear();
            any = false;
        } else {
            val += c;
        }
    }
    // A quote still open at the end means the last quoted value never closed, so the whole parse
    // fails instead of keeping a partial record.
    if (quoted)
        throw DbError(DbError::Kind::BadFormat, QStringLiteral("따옴표가 닫히지 않았습니다."));
    // Text that does not end in a line break still yields its last record.
    if (any || !val.isEmpty()) {
        rec << val;
        out << rec;
    }
    return out;
}

jet::Column columnOf(const QString &head)
{
    // The lazy name group leaves an optional :TYPE or :TYPE(n) suffix to the end of the header.
    // For example, Note:TEXT(40) gives name Note, type TEXT and size 40, and a plain Qty gives
    // name Qty with no type, which means text.
    static const QRegularExpression re(QStringLiteral("^(.*?)(?::([A-Za-z]+)(?:\\((\\d+)\\))?)?$"));
    const auto m = re.match(head.trimmed());
    jet::Column c;
    c.name = m.captured(1).trimmed();
    // Size starts at 255 for every type and is replaced only by the digits given on a text field.
    c.size = 255;
    // toUpper makes the type match case-insensitive, so qty:long is read as LONG.
    const QString type = m.captured(2).toUpper();
    if (type.isEmpty() || type == QLatin1String("TEXT")) {
        c.type = jet::ColumnType::Text;
        if (!m.captured(3).isEmpty())
            c.size = m.captured(3).toInt();
    } else if (type == QLatin1String("LONG")) {
        c.type = jet::ColumnType::Long;
    } else if (type == QLatin1String("DOUBLE")) {
        c.type = jet::ColumnType::Double;
    } else if (type == QLatin1String("DATE")) {
        c.type = jet::ColumnType::DateTime;
    } else if (type == QLatin1String("YESNO")) {
        c.type = jet::ColumnType::YesNo;
    } else {
        throw DbError(DbError::Kind::BadFormat, QStringLiteral("모르는 필드 종류입니다: %1").arg(head));
    }
    return c;
}

void convert(const QString &csvPath, const QString &out, const QString &table)
{
    QFile f(csvPath);
    if (!f.open(QIODevice::ReadOnly))
        throw DbError(DbError::Kind::MissingTable, QStringLiteral("파일을 열 수 없습니다: %1").arg(csvPath));
    QByteArray bytes = f.readAll();
    // Without this, a UTF-8 byte order mark would become part of the first field name.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    const QVector<QStringList> recs = parseCsv(QString::fromUtf8(bytes));
    // The first record names the fields, so input that is empty or holds only blank lines has
    // nothing to build a table from.
    if (recs.isEmpty())
        throw DbError(DbError::Kind::BadFormat, QStringLiteral("필드 이름 줄이 없습니다."));
    QVector<jet::Column> cols;
    for (const QString &h : recs.first())
        cols.append(columnOf(h));
    QVector<QVector<QVariant>> rows;
    // Data records start at index 1. A record with fewer values than fields is passed on as is,
    // but one with more is rejected; its number is i + 1, counting the header as 1.
    for (int i = 1; i < recs.size(); ++i) {
        if (recs[i].size() > cols.size())
            throw DbError(DbError::Kind::BadFormat, QStringLiteral("%1번째 줄의 값이 필드보다 많습니다.").arg(i + 1));
        QVector<QVariant> r;
        for (const QString &v : recs[i])
            r.append(v.isEmpty() ? QVariant() : QVariant(v));
        rows.append(r);
    }
    // The database is built under a .part name and renamed over the output only after every step
    // succeeds, so a failure leaves nothing half-written at the output path.
    const QString tmp = out + QStringLiteral(".part");
    // Any .part left from an earlier run is removed first, so createDatabase starts from nothing.
    QFile::remove(tmp);
    try {
        jet::createDatabase(tmp);
        jet::createTable(tmp, table, cols);
        // All at once; a bad value is then looked for to name its line.
        const int chunk = std::max<int>(1, int(rows.size()));
        for (int i = 0; i < rows.size(); i += chunk) {
            try {
                jet::appendRows(tmp, table, rows.mid(i, chunk));
            } catch (const DbError &) {
                // Halve the chunk on a scratch database until the bad line is found.
                const QString probe = tmp + QStringLiteral(".probe");
                QFile::remove(probe);
                // Bisection over a scratch table: lo moves past each half that appends cleanly to
                // the probe, and hi drops to each half that fails. With 8 rows and index 4 bad,
                // the range goes [0,8), [4,8), [4,6), [4,5), leaving lo at 4.
                int lo = i, hi = std::min<int>(i + chunk, int(rows.size()));
                try {
                    jet::createDatabase(probe);
                    jet::createTable(probe, table, cols);
                    while (hi - lo > 1) {
                        const int mid = (lo + hi) / 2;
                        try {
                            jet::appendRows(probe, table, rows.mid(lo, mid - lo));
                            lo = mid;
                        } catch (const DbError &) {
                            hi = mid;
                        }
                    }
                    // The last candidate is appended alone, so that row's own error, not a batch
                    // error, supplies the message.
                    jet::appendRows(probe, table, {rows[lo]});
                } catch (const DbError &line) {
                    QFile::remove(probe);
                    // rows[lo] is record lo + 1, so it is reported as lo + 2 counting the header
                    // as 1; index 4 becomes 6. The row's error kind is kept.
                    throw DbError(line.kind(), QStringLiteral("%1번째 줄: %2").arg(lo + 2).arg(line.message()));
                }
                QFile::remove(probe);
                // If the lone row appends cleanly on the probe, the original batch error is
                // rethrown unchanged.
                throw;
            }
        }
    } catch (...) {
        // Any failure, including the line-numbered one, deletes the partial database before the
        // error is passed on.
        QFile::remove(tmp);
        throw;
    }
    // The existing output is removed first because QFile::rename does not overwrite an existing
    // file.
    QFile::remove(out);
    if (!QFile::rename(tmp, out)) {
        QFile::remove(tmp);
        throw DbError(DbError::Kind::Io, QStringLiteral("파일을 쓸 수 없습니다: %1").arg(out));
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // Qt's argument list includes the program name, so four entries mean three arguments. Usage
    // errors exit with 2, and conversion errors with 1.
    if (args.size() != 4) {
        std::fprintf(stderr, "usage: makemdb <input.csv> <output.mdb> <table>\n");
        return 2;
    }
    try {
        convert(args[1], args[2], args[3]);
    } catch (const DbError &e) {
        std::fprintf(stderr, "makemdb: %s\n", e.message().toLocal8Bit().constData());
        return 1;
    }
    return 0;
}
