// Build-time tool: turns a UTF-8 CSV file into a Paradox table.
//   csv2px input.csv output.db
// The header row names the fields as "Name:Type", Type one of A<size> (text),
// N (number), $ (currency), S (short), I (long integer), L (logical), D (date);
// a trailing '*' marks a key field (key fields come first).
#include "platform/db/Paradox.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>

#include <cstdio>

using namespace plat::db;

namespace {

// Reports to stderr and ends the process with exit code 1; every error in the tool ends here.
[[noreturn]] void die(const QString &msg)
{
    std::fprintf(stderr, "csv2px: %s\n", qPrintable(msg));
    std::exit(1);
}

// Splits CSV text into records of fields (quotes and doubled quotes as usual).
QVector<QStringList> parseCsv(const QString &text)
{
    QVector<QStringList> records;
    QStringList rec;
    QString field;
    // quoted means the parser is inside quotes; fieldStarted marks a begun record, so a line of
    // just "," or "" still yields a record.
    bool quoted = false, fieldStarted = false;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == QLatin1Char('"')) {
                // A doubled quote inside quotes is one literal quote: "a""b" gives a"b.
                if (i + 1 < text.size() && text[i + 1] == QLatin1Char('"')) {
                    field += c;
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                field += c;
            }
        } else if (c == QLatin1Char('"') && field.isEmpty()) {
            // A quote opens quoting only at the start of a field; mid-field, as in ab"c, it stays
            // as text.
            quoted = fieldStarted = true;
        } else if (c == QLatin1Char(',')) {
            rec << field;
            field.clear();
            fieldStarted = true;
        } else if (c == QLatin1Char('\n') || c == QLatin1Char('\r')) {
            // CRLF counts as a single line end.
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
                ++i;
            // Blank lines give no record: one is kept only when the line had content or a
            // separator. For example, "a,\n" gives ["a", ""].
            if (fieldStarted || !field.isEmpty() || !rec.isEmpty()) {
                rec << field;
                records << rec;
            }
            rec.clear();
            field.clear();
            fieldStarted = false;
        } else {
            field += c;
            fieldStarted = true;
        }
    }
    // Input that ends inside quotes is an error rather than a cut-off field.
    if (quoted)
        die(QStringLiteral("unterminated quote"));
    // The last record needs no trailing newline.
    if (fieldStarted || !field.isEmpty() || !rec.isEmpty()) {
        rec << field;
        records << rec;
    }
    return records;
}

FieldDef parseHeader(const QString &h, bool *key)
{
    // Captures are 1 the name, 2 the type code, 3 the size of A and 4 the optional star. For
    // example, "Code:A10*" gives Code, Alpha of size 10, key.
    static const QRegularExpression re(QStringLiteral("^([^:]+):(A(\\d+)|N|\\$|S|I|L|D)(\\*?)$"));
    const auto m = re.match(h.trimmed());
    if (!m.hasMatch())
        die(QStringLiteral("bad header field '%1'").arg(h));
    FieldDef f;
    f.name = m.captured(1).trimmed();
    const QString t = m.captured(2);
    *key = !m.captured(4).isEmpty();
    if (t.startsWith(QLatin1Char('A'))) {
        f.type = FieldType::Alpha;
        f.size = m.captured(3).toInt();
    } else if (t == QLatin1String("N")) {
        f.type = FieldType::Number;
    } else if (t == QLatin1String("$")) {
        f.type = FieldType::Currency;
    } else if (t == QLatin1String("S")) {
        f.type = FieldType::Short;
    } else if (t == QLatin1String("I")) {
        f.type = FieldType::Long;
    } else if (t == QLatin1String("L")) {
        f.type = FieldType::Logical;
    } else {
        // Only D is left after the pattern matched, so the remaining case is Date.
        f.type = FieldType::Date;
    }
    return f;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3)
        die(QStringLiteral("usage: csv2px input.csv output.db"));
    QFile in(args[1]);
    if (!in.open(QIODevice::ReadOnly))
        die(QStringLiteral("cannot read %1").arg(args[1]));
    QByteArray bytes = in.readAll();
    // A UTF-8 byte-order mark is dropped so the first field name does not begin with it.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    const QVector<QStringList> records = parseCsv(QString::fromUtf8(bytes));
    if (records.isEmpty())
        die(QStringLiteral("no header row"));

    TableData table;
    // Key fields must form a prefix; after the first non-key field, another key field is an error.
    bool keysDone = false;
    for (const QString &h : records.first()) {
        bool key = false;
        table.fields << parseHeader(h, &key);
        if (key) {
            if (keysDone)
                die(QStringLiteral("key fields must come first"));
            ++table.keyFields;
        } else {
            keysDone = true;
        }
    }
    try {
        for (int r = 1; r < records.size(); ++r) {
            const QStringList &rec = records[r];
            // r + 1 counts records, not physical lines, since blank lines are dropped and quoted
            // fields may span lines.
            if (rec.size() != table.fields.size())
                die(QStringLiteral("line %1: %2 fields, expected %3").arg(r + 1).arg(rec.size()).arg(table.fields.size()));
            Row row;
            // textToValue converts each cell by its field's type; its DbError, like one from
            // writeParadox, ends in die.
            for (int i = 0; i < rec.size(); ++i)
                row << textToValue(rec[i], table.fields[i].type, table.fields[i].name);
            table.rows << row;
        }
        writeParadox(args[2], table);
    } catch (const DbError &e) {
        die(e.message());
    }
    return 0;
}
