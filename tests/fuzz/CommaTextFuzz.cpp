// Parses comma text and imports it; any failure must be a DbError. Every line
// read, written back as comma text, reads back as the same values. The import
// gives the table, notice and refusal the whole text read at once gives, and
// the records read on demand (TextRows) are those of the whole list; an
// input that starts with a CR does so again behind 256 KiB of records, its
// bytes across the first piece the import reads (line ends cut there).
#include "platform/db/ListFile.h"

#include "CommaImportCheck.h"
#include "ListFuzzFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void checkImportsAlike(const QString &path)
{
    const CommaImport streamed = commaImportStreamed(path), whole = commaImportWhole(path);
    if (!sameCommaImport(streamed, whole)) {
        std::fprintf(stderr, "imports differ: ok %d/%d, notices \"%s\" / \"%s\", fields %s / %s, table %lld / %lld bytes\n",
                     streamed.ok, whole.ok, qPrintable(streamed.notice), qPrintable(whole.notice),
                     qPrintable(streamed.fields.join(QLatin1Char('|'))), qPrintable(whole.fields.join(QLatin1Char('|'))),
                     static_cast<long long>(streamed.table.size()), static_cast<long long>(whole.table.size()));
        for (qsizetype i = 0; i < std::min(streamed.table.size(), whole.table.size()); ++i)
            if (streamed.table[i] != whole.table[i]) {
                std::fprintf(stderr, "first differing byte at %lld\n", static_cast<long long>(i));
                break;
            }
        std::abort();
    }
    std::string why;
    if (!sameTextRows(path, &why)) {
        std::fprintf(stderr, "read on demand differs: %s\n", why.c_str());
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    try {
        const plat::db::CommaText t = plat::db::parseCommaText(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
        if (t.names.size() > 255)
            return 0;
        if (t.lineNumbers.size() != t.lines.size())
            std::abort();
        for (const QStringList &line : t.lines) {
            if (line.size() == 1 && line[0].isEmpty())
                continue; // a blank line writes nothing
            // Behind the UTF-8 mark, as comma text is written.
            const plat::db::CommaText back = plat::db::parseCommaText("\xEF\xBB\xBFX\n" + plat::db::commaTextLine(line).toUtf8());
            if (back.lines.size() != 1 || back.lines[0] != line)
                std::abort();
        }
    } catch (const plat::db::DbError &) {
    }
    checkImportsAlike(listFuzzFile("list.txt", data, size));
    if (size > 0 && size < 4096 && data[0] == '\r') {
        constexpr qsizetype kPiece = 1 << 18; // the import's first read
        const qsizetype before = kPiece - qsizetype(size) / 2;
        // Long records, few of them: the table written stays small.
        const QByteArray record = "x," + QByteArray(200, 'y') + "\n";
        QByteArray bytes("A,B\n");
        while (bytes.size() + record.size() <= before)
            bytes += record;
        bytes += QByteArray(before - bytes.size(), 'z');
        bytes.append(reinterpret_cast<const char *>(data), qsizetype(size));
        checkImportsAlike(listFuzzFile("piece.txt", reinterpret_cast<const uint8_t *>(bytes.constData()), size_t(bytes.size())));
    }
    return 0;
}
