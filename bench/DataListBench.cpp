// Data lists of 100,000 records: opening a dBase, Paradox and .xlsx list as
// the data-list manager does, and scrolling its grid by one screen. Each
// benchmark also times a baseline of our own in the same run and reports the
// ratio: for opening, reading the same records from a plain comma text file
// into memory; for scrolling, drawing the same screen of cell texts straight
// with QPainter. Importing a comma text of 100,000 records of four fields is
// set beside writing the table's bytes to a file; replacing one field across
// 10,000 and 1,000,000 Paradox records, and 1,000,000 dBase, Access and
// .xlsx records, beside reading that list once (in time and in CPU time,
// with the peak growth of both and the process's peak resident size); reading 1,000,000 Paradox records
// with a memo field beside the same with a text field. Replacing across
// 100,000 dBase and Access records too, and across 1,000,000 dBase records
// whose address is a memo field (read once, replaced, saved: the goal is a
// process peak under 64 MiB); opening and walking 2,000 dBase records that
// name three 3 MiB memos in turn, beside reading the memo file's bytes, with
// the peak growth beside the memo file's size.
// Saving a list of 1,000,000 records (65,535 for .xls, its most) to every
// file kind as the manager's save does, from a Paradox list and from an
// .xlsx one, beside a plain copy of the bytes saved and beside reading the
// list once; both tell how far the peak resident size grew, and the
// process's peak after opening and saving; to .xlsx also from a dBase and an
// Access list; from an .xls list of 65,535 records with 200-character texts
// to .xls and .xlsx. Reading 1,000,000 .xlsx records beside reading them
// from comma text. Replacing across that .xls list, and editing and
// appending one of its records as the grid does, beside reading it once
// (goals: within 3 reads, a process peak under 64 MiB). Editing a cell of
// an .xls workbook of 250 sheets beside the same rows in one sheet. Reading
// a text list of 1,000,000 records as a list (walked, with a condition,
// saved as .dbf, .db and .xlsx) beside reading it once and beside the whole
// text read into rows. Opening a list of every kind (1,000,000 records,
// .xls 65,535) with a condition and an order, and with an order alone, and
// walking what it shows, beside reading it once. Each ratio is printed
// beside its goal (kGoals), marked when over it.
#include "BenchMain.h"
#include "datalist/DataListAccess.h"
#include "datalist/QV_SaveTableDialog.h"
#include "datalist/QV_SaveTableName.h"
#include "platform/Dialogs.h"
#include "platform/TextCodec.h"
#include "platform/db/BiffWriter.h"
#include "platform/db/JetWriter.h"
#include "platform/db/ListFile.h"
#include "platform/db/ListDataSet.h"
#include "sheet/QV_DBGrid.h"
#include "tests/common/PeakMemory.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>

#include <cstdio>
#include <ctime>

#include <functional>

#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <shapefil.h>
#include <xlsxwriter.h>

using namespace plat::db;

namespace {

constexpr int kRows = 100000;

// The record count of a benchmark of n records; VL_BENCH_RECORDS sets it
// for a profiler (ratios hold at fewer records).
int records(int n)
{
    const int set = qEnvironmentVariableIntValue("VL_BENCH_RECORDS");
    return set > 0 ? std::min(set, n) : n;
}

QString nameOf(int i) { return QStringLiteral("홍길동%1").arg(i); }
QString addressOf(int i) { return QStringLiteral("서울특별시 종로구 세종대로 %1번길").arg(i % 997); }
QString zipOf(int i) { return QStringLiteral("%1-%2").arg(100 + i % 900).arg(i % 1000, 3, 10, QLatin1Char('0')); }

// Runs make in a child process, so that what making a list holds and leaves
// behind in the heap is not counted in this process's peaks.
void makeApart(const std::function<void()> &make)
{
    const pid_t child = fork();
    if (child == 0) {
        make();
        _exit(0);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        qFatal("list not made");
}

struct Files {
    QTemporaryDir dir;
    QString dbf, paradox, xlsx, text;
    Files()
    {
        // VL_BENCH_KEEP_LISTS keeps the generated lists for a profiler.
        if (qEnvironmentVariableIsSet("VL_BENCH_KEEP_LISTS")) {
            dir.setAutoRemove(false);
            std::fprintf(stderr, "lists in %s\n", qPrintable(dir.path()));
        }
        dbf = dir.filePath(QStringLiteral("list.dbf"));
        paradox = dir.filePath(QStringLiteral("list.db"));
        xlsx = dir.filePath(QStringLiteral("list.xlsx"));
        text = dir.filePath(QStringLiteral("list.txt"));
        makeApart([this] { make(); });
    }
    void make()
    {
        DBFHandle h = DBFCreate(QFile::encodeName(dbf).constData());
        DBFAddField(h, "NAME", FTString, 20, 0);
        DBFAddField(h, "ADDR", FTString, 60, 0);
        DBFAddField(h, "ZIP", FTString, 7, 0);
        DBFAddField(h, "AGE", FTInteger, 3, 0);
        DBFAddField(h, "PRICE", FTDouble, 10, 2);
        TableData t;
        t.fields = {{QStringLiteral("NAME"), FieldType::Alpha, 20}, {QStringLiteral("ADDR"), FieldType::Alpha, 60},
                    {QStringLiteral("ZIP"), FieldType::Alpha, 7}, {QStringLiteral("AGE"), FieldType::Long, 0},
                    {QStringLiteral("PRICE"), FieldType::Number, 0}};
        // As Excel writes them: texts in the shared-string table.
        lxw_workbook *wb = workbook_new(QFile::encodeName(xlsx).constData());
        lxw_worksheet *ws = workbook_add_worksheet(wb, "Sheet1");
        const char *names[] = {"NAME", "ADDR", "ZIP", "AGE", "PRICE"};
        for (int c = 0; c < 5; ++c)
            worksheet_write_string(ws, 0, lxw_col_t(c), names[c], nullptr);
        QByteArray csv = "NAME,ADDR,ZIP,AGE,PRICE\n";
        for (int i = 0; i < kRows; ++i) {
            const QString n = nameOf(i), a = addressOf(i), z = zipOf(i);
            DBFWriteStringAttribute(h, i, 0, plat::toCp949(n).constData());
            DBFWriteStringAttribute(h, i, 1, plat::toCp949(a).constData());
            DBFWriteStringAttribute(h, i, 2, z.toLatin1().constData());
            DBFWriteIntegerAttribute(h, i, 3, i % 100);
            DBFWriteDoubleAttribute(h, i, 4, i * 0.25);
            t.rows.append(Row{n, a, z, i % 100, i * 0.25});
            worksheet_write_string(ws, lxw_row_t(i + 1), 0, n.toUtf8().constData(), nullptr);
            worksheet_write_string(ws, lxw_row_t(i + 1), 1, a.toUtf8().constData(), nullptr);
            worksheet_write_string(ws, lxw_row_t(i + 1), 2, z.toUtf8().constData(), nullptr);
            worksheet_write_number(ws, lxw_row_t(i + 1), 3, i % 100, nullptr);
            worksheet_write_number(ws, lxw_row_t(i + 1), 4, i * 0.25, nullptr);
            csv += plat::toCp949(n + QLatin1Char(',') + a + QLatin1Char(',') + z + QLatin1Char(',') + QString::number(i % 100)
                                 + QLatin1Char(',') + QString::number(i * 0.25) + QLatin1Char('\n'));
        }
        DBFClose(h);
        workbook_close(wb);
        writeParadox(paradox, t);
        QFile f(text);
        f.open(QIODevice::WriteOnly);
        f.write(csv);
    }
};

Files &files()
{
    static Files f;
    return f;
}

double cpuMs();

// Milliseconds reading comma text into memory, its lines split into fields
// (the best of three; CPU milliseconds into cpuBest when given).
double readCommaMs(const QString &path, bool cp949, double *cpuBest = nullptr)
{
    double best = 1e9;
    for (int k = 0; k < 3; ++k) {
        QElapsedTimer t;
        t.start();
        const double cpu = cpuMs();
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        const QString all = cp949 ? plat::fromCp949(f.readAll()) : QString::fromUtf8(f.readAll());
        QVector<QStringList> rows;
        for (const QString &line : all.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            rows.append(line.split(QLatin1Char(',')));
        benchmark::DoNotOptimize(rows);
        best = std::min(best, t.nsecsElapsed() / 1e6);
        if (cpuBest)
            *cpuBest = std::min(k == 0 ? 1e9 : *cpuBest, cpuMs() - cpu);
    }
    return best;
}

// One run of a command measured from a trimmed heap and a reset peak: its
// time (run may restart the timer it is given, to time a part alone), its
// CPU time and the process's peak.
struct RunFigures {
    double ms = 0, cpuMs = 0;
    qint64 peakKiB = 0;
};
template <class Run> RunFigures measuredRun(Run run)
{
    malloc_trim(0);
    testenv::resetPeakKiB();
    QElapsedTimer t;
    t.start();
    const double cpu = cpuMs();
    run(t);
    return {t.nsecsElapsed() / 1e6, cpuMs() - cpu, testenv::peakKiB()};
}

// Baseline: the same records read from comma text into memory.
double baselineOpenMs() { return readCommaMs(files().text, true); }

// Opens the list; with walk, reads every record through the cursor too (a
// Paradox list or xlsx sheet reads its records as they are asked for). Tells
// how far the peak resident size grew too.
void openBench(benchmark::State &state, const QString &path, const QString &table, bool walk = false)
{
    const double base = baselineOpenMs();
    double total = 0;
    qint64 grown = 0; // KiB the peak resident size grew by, the most of any run
    for (auto _ : state) {
        malloc_trim(0);
        const qint64 before = testenv::resetPeakKiB();
        QElapsedTimer t;
        t.start();
        ListDataSet set;
        set.openList(path, table);
        benchmark::DoNotOptimize(set.recordCount());
        if (walk)
            for (set.first(); !set.eof(); set.next())
                benchmark::DoNotOptimize(set.currentRow().size());
        total += t.nsecsElapsed() / 1e6;
        grown = std::max(grown, testenv::peakKiB() - before);
        if (set.recordCount() != kRows)
            state.SkipWithError("wrong record count");
    }
    const double ms = total / double(state.iterations());
    state.counters["peak_growth_MiB"] = double(grown) / 1024.0;
    state.counters["open_ms"] = ms;
    state.counters["baseline_ms"] = base;
    state.counters["ratio"] = ms / base;
}

void BM_OpenDBase100k(benchmark::State &state) { openBench(state, files().dbf, {}); }
void BM_OpenParadox100k(benchmark::State &state) { openBench(state, files().paradox, {}); }
void BM_ReadParadox100k(benchmark::State &state) { openBench(state, files().paradox, {}, true); }
void BM_OpenXlsx100k(benchmark::State &state) { openBench(state, files().xlsx, QStringLiteral("Sheet1$")); }
void BM_ReadXlsx100k(benchmark::State &state) { openBench(state, files().xlsx, QStringLiteral("Sheet1$"), true); }

void BM_ConditionSort100k(benchmark::State &state)
{
    const double base = baselineOpenMs();
    ListData data = readList(files().dbf);
    const ListCondition c = parseListCondition(QStringLiteral(" WHERE  (NAME LIKE \"%9%\") OR (ADDR LIKE \"%종로%\") ORDER BY ZIP DESC "));
    double total = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        benchmark::DoNotOptimize(selectRows(data.table_(), c));
        total += t.nsecsElapsed() / 1e6;
    }
    const double ms = total / double(state.iterations());
    state.counters["run_ms"] = ms;
    state.counters["ratio"] = ms / base;
}

// One screen: the grid scrolled down by a page and painted.
void BM_ScrollScreen100k(benchmark::State &state)
{
    ListDataSet set;
    set.openList(files().dbf, {});
    TQV_DBGrid grid;
    grid.resize(1000, 700);
    grid.SetDataSet(&set);
    grid.show();
    QImage image(grid.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    QScrollBar *bar = grid.verticalScrollBar();

    // Baseline: the same cell texts drawn straight with QPainter.
    auto drawStraight = [&](int firstRow) {
        QPainter p(&image);
        p.fillRect(image.rect(), Qt::white);
        const int rowH = grid.verticalHeader()->defaultSectionSize(), colW = grid.horizontalHeader()->defaultSectionSize();
        const int rows = image.height() / rowH + 1;
        for (int r = 0; r < rows && firstRow + r < set.recordCount(); ++r)
            for (int c = 0; c < set.fieldCount(); ++c)
                p.drawText(QRect(c * colW, r * rowH, colW, rowH), Qt::AlignVCenter,
                           valueToText(set.rowAt(firstRow + r).value(c), set.fieldDefs()[c].type));
    };
    double base = 1e9;
    for (int k = 0; k < 20; ++k) {
        QElapsedTimer t;
        t.start();
        drawStraight(k * 30);
        base = std::min(base, t.nsecsElapsed() / 1e6);
    }

    double total = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        bar->setValue(bar->value() + bar->pageStep() >= bar->maximum() ? 0 : bar->value() + bar->pageStep());
        grid.viewport()->render(&image);
        total += t.nsecsElapsed() / 1e6;
    }
    const double ms = total / double(state.iterations());
    state.counters["screen_ms"] = ms;
    state.counters["baseline_ms"] = base;
    state.counters["ratio"] = ms / base;
}

// Name, street, city and code of n people as comma text, made once per size
// and line end (0: LF, 1: CR LF, 2: CR).
QString importText(int n, int lineEnd)
{
    const QString p = files().dir.filePath(QStringLiteral("import%1-%2.txt").arg(n).arg(lineEnd));
    if (QFile::exists(p))
        return p;
    const QString end = lineEnd == 0 ? QStringLiteral("\n") : lineEnd == 1 ? QStringLiteral("\r\n") : QStringLiteral("\r");
    QFile f(p);
    f.open(QIODevice::WriteOnly);
    f.write(plat::toCp949(QStringLiteral("이름,주소,도시,우편번호") + end));
    for (int i = 0; i < n; ++i)
        f.write(plat::toCp949(nameOf(i) + QLatin1Char(',') + addressOf(i) + QStringLiteral(",서울,") + zipOf(i) + end));
    return p;
}

void BM_ImportText(benchmark::State &state)
{
    const QString text = importText(int(state.range(0)), int(state.range(1)));
    const QString table = importCommaText(text);
    QFile in(table);
    in.open(QIODevice::ReadOnly);
    const QByteArray bytes = in.readAll();
    // Baseline: the table's bytes written to a file.
    double base = 1e9;
    for (int k = 0; k < 3; ++k) {
        QElapsedTimer t;
        t.start();
        QFile out(files().dir.filePath(QStringLiteral("copy.db")));
        out.open(QIODevice::WriteOnly);
        out.write(bytes);
        out.close();
        base = std::min(base, t.nsecsElapsed() / 1e6);
    }
    double total = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        benchmark::DoNotOptimize(importCommaText(text));
        total += t.nsecsElapsed() / 1e6;
    }
    const double ms = total / double(state.iterations());
    state.counters["import_ms"] = ms;
    state.counters["baseline_ms"] = base;
    state.counters["ratio"] = ms / base;
}

// Milliseconds reading every record of a list once takes, as the manager
// reads it (kept out of line for instruction counts: callgrind
// --toggle-collect).
// CPU milliseconds this process has used (steady where the machine is busy).
double cpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

[[gnu::noinline]] double readListOnce(const QString &path, const QString &table)
{
    QElapsedTimer t;
    t.start();
    ListDataSet set;
    set.openList(path, table);
    for (set.first(); !set.eof(); set.next())
        benchmark::DoNotOptimize(set.currentRow().size());
    return t.nsecsElapsed() / 1e6;
}

void makeReplaceList(const QString &path, const QString &extension, int n);

// An .xlsx list (sheet 명단) of n records of 300 fields F1 to F300, as Excel
// writes it: every third field a number, the others short texts.
void writeWideXlsx(const QString &path, int n)
{
    constexpr int kFields = 300;
    lxw_workbook *wb = workbook_new(QFile::encodeName(path).constData());
    lxw_worksheet *ws = workbook_add_worksheet(wb, "명단");
    for (int c = 0; c < kFields; ++c)
        worksheet_write_string(ws, 0, lxw_col_t(c), QByteArray("F" + QByteArray::number(c + 1)).constData(), nullptr);
    for (int i = 0; i < n; ++i)
        for (int c = 0; c < kFields; ++c) {
            if (c % 3 == 2)
                worksheet_write_number(ws, lxw_row_t(i + 1), lxw_col_t(c), double(i) * 0.5 + c, nullptr);
            else
                worksheet_write_string(ws, lxw_row_t(i + 1), lxw_col_t(c),
                                       QStringLiteral("값%1-%2").arg(i % 1000).arg(c).toUtf8().constData(), nullptr);
        }
    workbook_close(wb);
}

// A dBase IV table of n records NAME C(30), ADDR M, CITY C(20), ZIP C(7)
// with its memo file (blocks of 64 bytes), each record naming its own memo
// (the address), as dBase writes them.
void writeMemoDBase(const QString &path, qint64 n, const std::function<const Row &(qint64)> &rowAt)
{
    const int widths[] = {30, 10, 20, 7};
    const char *names[] = {"NAME", "ADDR", "CITY", "ZIP"};
    const char types[] = {'C', 'M', 'C', 'C'};
    const auto le = [](quint32 v, int bytes) {
        QByteArray b;
        for (int k = 0; k < bytes; ++k)
            b += char(v >> (8 * k));
        return b;
    };
    QByteArray head(32, '\0');
    head[0] = char(0x8B);
    head[1] = 124;
    head[2] = 1;
    head[3] = 1;
    head.replace(4, 4, le(quint32(n), 4));
    head.replace(8, 2, le(32 + 32 * 4 + 1, 2));
    head.replace(10, 2, le(1 + 30 + 10 + 20 + 7, 2));
    head[29] = char(0x79);
    for (int f = 0; f < 4; ++f) {
        QByteArray d(32, '\0');
        d.replace(0, int(qstrlen(names[f])), names[f]);
        d[11] = types[f];
        d[16] = char(widths[f]);
        head += d;
    }
    head += '\x0D';
    QFile dbf(path), dbt(QFileInfo(path).path() + QLatin1Char('/') + QFileInfo(path).completeBaseName() + QStringLiteral(".dbt"));
    dbf.open(QIODevice::WriteOnly);
    dbt.open(QIODevice::WriteOnly);
    dbf.write(head);
    QByteArray memoHead(64, '\0');
    memoHead.replace(20, 2, le(64, 2));
    dbt.write(memoHead);
    qint64 block = 1;
    for (qint64 i = 0; i < n; ++i) {
        const Row &row = rowAt(i);
        const QByteArray memo = plat::toCp949(row[1].toString());
        QByteArray stored = QByteArray("\xFF\xFF\x08\x00", 4) + le(quint32(memo.size() + 8), 4) + memo;
        stored += QByteArray(int((64 - stored.size() % 64) % 64), '\0');
        dbt.write(stored);
        QByteArray rec = " ";
        rec += plat::toCp949(row[0].toString()).leftJustified(30, ' ');
        rec += QByteArray::number(block).rightJustified(10, ' ');
        rec += plat::toCp949(row[2].toString()).leftJustified(20, ' ');
        rec += row[3].toString().toLatin1().leftJustified(7, ' ');
        dbf.write(rec);
        block += stored.size() / 64;
    }
    dbf.write("\x1A");
    dbt.seek(0);
    dbt.write(le(quint32(block), 4));
}

// A list of n records (NAME, ADDR, CITY, ZIP) of the kind its extension
// names, made once per size: Paradox, dBase (".memo.dbf": ADDR a memo
// field), Access (table 명단), .xlsx (sheet 명단, texts in the
// shared-string table as Excel writes them) or .xls (sheet 명단, ADDR of
// 200 characters, as our writer writes it).
QString replaceList(const QString &extension, int n)
{
    const QString path = files().dir.filePath(QStringLiteral("replace%1").arg(n) + extension);
    if (QFile::exists(path))
        return path;
    makeApart([&] { makeReplaceList(path, extension, n); });
    return path;
}

void makeReplaceList(const QString &path, const QString &extension, int n)
{
    auto rowOf = [](qint64 i) { return Row{nameOf(int(i)), addressOf(int(i)), QStringLiteral("서울"), zipOf(int(i))}; };
    Row made;
    if (extension == QLatin1String(".db")) {
        const QVector<FieldDef> fields = {{QStringLiteral("NAME"), FieldType::Alpha, 30}, {QStringLiteral("ADDR"), FieldType::Alpha, 60},
                                          {QStringLiteral("CITY"), FieldType::Alpha, 20}, {QStringLiteral("ZIP"), FieldType::Alpha, 7}};
        writeParadox(path, fields, 0, n, [&](qint64 i) -> const Row & { return made = rowOf(i); });
    } else if (extension == QLatin1String(".dbf")) {
        const QVector<FieldDef> fields = {{QStringLiteral("NAME"), FieldType::Alpha, 30}, {QStringLiteral("ADDR"), FieldType::Alpha, 60},
                                          {QStringLiteral("CITY"), FieldType::Alpha, 20}, {QStringLiteral("ZIP"), FieldType::Alpha, 7}};
        writeDBase(path, fields, n, [&](qint64 i) -> const Row & { return made = rowOf(i); });
    } else if (extension == QLatin1String(".memo.dbf")) {
        writeMemoDBase(path, n, [&](qint64 i) -> const Row & { return made = rowOf(i); });
    } else if (extension == QLatin1String(".xls")) {
        QVector<QVariant> row;
        biff::writeWorkbook(path, {{QStringLiteral("명단"), n + 1, [&](qint64 r) -> const QVector<QVariant> & {
                                        if (r == 0)
                                            return row = {QStringLiteral("NAME"), QStringLiteral("ADDR"), QStringLiteral("CITY"),
                                                          QStringLiteral("ZIP")};
                                        row = rowOf(r - 1);
                                        row[1] = (row[1].toString() + QStringLiteral(" 상세주소 ")).repeated(10).left(200);
                                        return row;
                                    }}});
    } else if (extension == QLatin1String(".mdb")) {
        jet::createDatabase(path);
        jet::createTable(path, QStringLiteral("명단"),
                         {{QStringLiteral("NAME"), jet::ColumnType::Text, 30}, {QStringLiteral("ADDR"), jet::ColumnType::Text, 60},
                          {QStringLiteral("CITY"), jet::ColumnType::Text, 20}, {QStringLiteral("ZIP"), jet::ColumnType::Text, 7}},
                         n, [&](qint64 i) -> const Row & { return made = rowOf(i); });
    } else if (extension == QLatin1String(".wide.xlsx")) {
        writeWideXlsx(path, n);
    } else {
        lxw_workbook *wb = workbook_new(QFile::encodeName(path).constData());
        lxw_worksheet *ws = workbook_add_worksheet(wb, "명단");
        const char *names[] = {"NAME", "ADDR", "CITY", "ZIP"};
        for (int c = 0; c < 4; ++c)
            worksheet_write_string(ws, 0, lxw_col_t(c), names[c], nullptr);
        for (int i = 0; i < n; ++i) {
            made = rowOf(i);
            for (int c = 0; c < 4; ++c)
                worksheet_write_string(ws, lxw_row_t(i + 1), lxw_col_t(c), made[c].toString().toUtf8().constData(), nullptr);
        }
        workbook_close(wb);
    }
}

// Replacing one field's text in every record as the manager does, beside
// reading the list once; both from the list opened as the manager opens it.
void BM_Replace(benchmark::State &state, const char *extension)
{
    const int n = records(int(state.range(0)));
    const QString ext = QLatin1String(extension);
    const QString path = replaceList(ext, n);
    const QString table = ext == QLatin1String(".mdb")                                      ? QStringLiteral("명단")
                          : ext == QLatin1String(".xlsx") || ext == QLatin1String(".xls") ? QStringLiteral("명단$")
                                                                                            : QString();
    // Baseline: the list read once, every record (a list is read as its
    // records are asked for).
    double base = 1e9, baseCpu = 1e9;
    qint64 baseGrown = 0;
    for (int k = 0; k < (n > 100000 && ext != QLatin1String(".db") ? 1 : 3); ++k) {
        malloc_trim(0);
        const qint64 before = testenv::resetPeakKiB();
        const double cpu = cpuMs();
        base = std::min(base, readListOnce(path, table));
        baseCpu = std::min(baseCpu, cpuMs() - cpu);
        baseGrown = std::max(baseGrown, testenv::peakKiB() - before);
    }
    const qint64 readPeak = testenv::peakKiB();
    double total = 0, totalCpu = 0;
    bool forth = true;
    qint64 grown = 0, peak = 0;
    for (auto _ : state) {
        malloc_trim(0);
        const qint64 before = testenv::resetPeakKiB();
        ListDataSet set;
        set.openList(path, table);
        QElapsedTimer timer;
        timer.start();
        const double cpu = cpuMs();
        const QString from = forth ? QStringLiteral("길동") : QStringLiteral("길순");
        const QString to = forth ? QStringLiteral("길순") : QStringLiteral("길동");
        const QStringList refused = ReplaceFieldText(set, QStringLiteral("NAME"), from, to);
        total += timer.nsecsElapsed() / 1e6;
        totalCpu += cpuMs() - cpu;
        grown = std::max(grown, testenv::peakKiB() - before);
        peak = std::max(peak, testenv::peakKiB());
        forth = !forth;
        if (!refused.isEmpty())
            state.SkipWithError("records refused");
    }
    const double ms = total / double(state.iterations());
    state.counters["peak_growth_MiB"] = double(grown) / 1024.0;
    state.counters["baseline_peak_growth_MiB"] = double(baseGrown) / 1024.0;
    // The process's peak resident size while reading once and while replacing.
    state.counters["read_process_peak_MiB"] = double(readPeak) / 1024.0;
    state.counters["process_peak_MiB"] = double(peak) / 1024.0;
    state.counters["replace_ms"] = ms;
    state.counters["baseline_ms"] = base;
    state.counters["ratio"] = ms / base;
    state.counters["cpu_ratio"] = totalCpu / double(state.iterations()) / baseCpu;
    // Goals: dBase and Access replace within 3 reads; lists with memos
    // under 64 MiB.
    if (ext.endsWith(QLatin1String(".dbf")) || ext == QLatin1String(".mdb") || ext == QLatin1String(".xls"))
        state.counters["goal_ratio"] = 3;
    if (ext.startsWith(QLatin1String(".memo")) || ext == QLatin1String(".xls"))
        state.counters["goal_process_peak_MiB"] = 64;
}

void BM_ReplaceParadox(benchmark::State &state) { BM_Replace(state, ".db"); }

// A Paradox list of n records whose address is a memo field (or, with
// memo false, a text field), made once per size and kind.
QString memoList(int n, bool memo)
{
    const QString path = files().dir.filePath(QStringLiteral("memo%1%2.db").arg(n).arg(memo ? "m" : "t"));
    if (QFile::exists(path))
        return path;
    const QVector<FieldDef> fields = {{QStringLiteral("NAME"), FieldType::Alpha, 20},
                                      {QStringLiteral("ADDR"), FieldType::Alpha, memo ? 300 : 60},
                                      {QStringLiteral("ZIP"), FieldType::Alpha, 7}};
    Row made;
    writeParadox(path, fields, 0, n, [&made](qint64 i) -> const Row & {
        return made = Row{nameOf(int(i)), addressOf(int(i)), zipOf(int(i))};
    });
    return path;
}

// Reading every record of a list with a memo field, beside reading the same
// list with the field as text.
void BM_ReadParadoxMemo(benchmark::State &state)
{
    const int n = int(state.range(0));
    const QString plain = memoList(n, false), memo = memoList(n, true);
    double total = 0, base = 0;
    for (auto _ : state) {
        total += readListOnce(memo, {});
        base += readListOnce(plain, {});
    }
    state.counters["read_ms"] = total / double(state.iterations());
    state.counters["baseline_ms"] = base / double(state.iterations());
    state.counters["ratio"] = total / base;
}

// A Paradox list of n records of five fields, made once per size.
QString saveSource(int n)
{
    const QString p = files().dir.filePath(QStringLiteral("save%1.db").arg(n));
    if (QFile::exists(p))
        return p;
    const QVector<FieldDef> fields = {{QStringLiteral("NAME"), FieldType::Alpha, 20}, {QStringLiteral("ADDR"), FieldType::Alpha, 60},
                                      {QStringLiteral("ZIP"), FieldType::Alpha, 7}, {QStringLiteral("AGE"), FieldType::Long, 0},
                                      {QStringLiteral("PRICE"), FieldType::Number, 0}};
    Row made;
    writeParadox(p, fields, 0, n, [&made](qint64 i) -> const Row & {
        return made = Row{nameOf(int(i)), addressOf(int(i)), zipOf(int(i)), int(i % 100), double(i) * 0.25};
    });
    return p;
}

// The bytes of a file copied to another a piece at a time.
void plainCopy(const QString &from, const QString &to)
{
    QFile in(from), out(to);
    in.open(QIODevice::ReadOnly);
    out.open(QIODevice::WriteOnly);
    QByteArray piece(1 << 20, Qt::Uninitialized);
    for (qint64 got; (got = in.read(piece.data(), piece.size())) > 0;)
        out.write(piece.constData(), got);
}

// from: the extension of the list saved, of NAME, ADDR, CITY and ZIP
// (replaceList); none, the Paradox list of saveSource.
void BM_SaveList(benchmark::State &state, const char *extension, int n, const char *from = nullptr)
{
    n = records(n);
    const QString fromExt = QLatin1String(from);
    const QString source = from ? replaceList(fromExt, n) : saveSource(n);
    const QString table = fromExt.endsWith(QLatin1String(".xlsx")) || fromExt == QLatin1String(".xls") ? QStringLiteral("명단$")
                          : fromExt == QLatin1String(".mdb") ? QStringLiteral("명단")
                                                              : QString();
    // The whole command: the list opened as the manager opens it, then saved.
    malloc_trim(0);
    const qint64 beforeOpen = testenv::resetPeakKiB();
    ListDataSet set;
    set.openList(source, table);
    qint64 withOpen = testenv::peakKiB() - beforeOpen;
    const qint64 openPeak = testenv::peakKiB();
    qint64 peak = 0;
    TQV_DBGrid grid;
    grid.SetDataSet(&set);
    TQV_SaveTableDialog dialog;
    dialog.DBGrid = &grid;
    plat::DialogScript script;
    const QString target = files().dir.filePath(QStringLiteral("saved") + QLatin1String(extension));
    const QString copy = files().dir.filePath(QStringLiteral("copied") + QLatin1String(extension));
    double total = 0, base = 0, read = 0;
    qint64 grown = 0, baseGrown = 0;
    qint64 readPeak = 0;
    for (auto _ : state) {
        malloc_trim(0);
        testenv::resetPeakKiB();
        read += readListOnce(source, table);
        readPeak = std::max(readPeak, testenv::peakKiB());
        QFile::remove(target);
        if (target.endsWith(QLatin1String(".mdb")))
            script.pushModal([](QDialog &d) { static_cast<TQV_SaveTableNameFrm &>(d).OKBtn->click(); });
        dialog.FileName = target;
        malloc_trim(0);
        qint64 before = testenv::resetPeakKiB();
        QElapsedTimer t;
        t.start();
        if (!dialog.SaveList())
            state.SkipWithError("not saved");
        total += t.nsecsElapsed() / 1e6;
        grown = std::max(grown, testenv::peakKiB() - before);
        withOpen = std::max(withOpen, testenv::peakKiB() - beforeOpen);
        peak = std::max(peak, testenv::peakKiB());

        malloc_trim(0);
        before = testenv::resetPeakKiB();
        t.start();
        plainCopy(target, copy);
        base += t.nsecsElapsed() / 1e6;
        baseGrown = std::max(baseGrown, testenv::peakKiB() - before);
    }
    const double iterations = double(state.iterations());
    state.counters["records"] = n;
    state.counters["save_ms"] = total / iterations;
    state.counters["baseline_ms"] = base / iterations;
    state.counters["ratio"] = total / base;
    state.counters["read_ms"] = read / iterations;
    state.counters["read_ratio"] = total / read;
    state.counters["peak_growth_MiB"] = double(grown) / 1024.0;
    state.counters["with_open_peak_growth_MiB"] = double(withOpen) / 1024.0;
    state.counters["baseline_peak_growth_MiB"] = double(baseGrown) / 1024.0;
    // The process's peak resident size while opening and while saving.
    state.counters["open_process_peak_MiB"] = double(openPeak) / 1024.0;
    state.counters["read_process_peak_MiB"] = double(readPeak) / 1024.0;
    state.counters["process_peak_MiB"] = double(peak) / 1024.0;
    state.counters["file_MiB"] = double(QFileInfo(target).size()) / (1024.0 * 1024.0);
    if (from && (QLatin1String(from).startsWith(QLatin1String(".memo")) || fromExt == QLatin1String(".xls")
                 || fromExt == QLatin1String(".wide.xlsx")))
        state.counters["goal_process_peak_MiB"] = 64;
}

// A dBase III table of `records` records naming three memos of 3 MiB in
// turn (A, B, C, A, ...), made once.
QString memosInTurn(int records)
{
    const QString path = files().dir.filePath(QStringLiteral("inturn%1.dbf").arg(records));
    if (QFile::exists(path))
        return path;
    QFile dbt(files().dir.filePath(QStringLiteral("inturn%1.dbt").arg(records)));
    dbt.open(QIODevice::WriteOnly);
    dbt.write(QByteArray(512, '\0'));
    QList<qint64> blocks;
    for (int m = 0; m < 3; ++m) {
        blocks.append(dbt.pos() / 512);
        QByteArray memo = QByteArray(3 << 20, char('A' + m)) + "\x1A\x1A";
        memo += QByteArray(int((512 - memo.size() % 512) % 512), ' ');
        dbt.write(memo);
    }
    DBFHandle h = DBFCreate(QFile::encodeName(path).constData());
    DBFAddNativeFieldType(h, "NOTE", 'M', 10, 0);
    for (int r = 0; r < records; ++r)
        DBFWriteStringAttribute(h, r, 0, QByteArray::number(blocks[r % 3]).rightJustified(10, ' ').constData());
    DBFClose(h);
    return path;
}

// Opening the in-turn table and reading its first record, then walking
// every record, beside reading the memo file's bytes once; the peak growth
// beside the memo file's size.
void BM_ReadMemosInTurn(benchmark::State &state)
{
    const QString path = memosInTurn(int(state.range(0)));
    const QString memoPath = QFileInfo(path).path() + QLatin1Char('/') + QFileInfo(path).completeBaseName() + QStringLiteral(".dbt");
    const double memoMiB = double(QFileInfo(memoPath).size()) / (1024.0 * 1024.0);
    double first = 0, walk = 0, base = 0;
    qint64 grown = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        QFile f(memoPath);
        f.open(QIODevice::ReadOnly);
        benchmark::DoNotOptimize(f.readAll().size());
        base += t.nsecsElapsed() / 1e6;

        malloc_trim(0);
        const qint64 before = testenv::resetPeakKiB();
        t.start();
        ListDataSet set;
        set.openList(path, {});
        benchmark::DoNotOptimize(set.currentRow().size());
        first += t.nsecsElapsed() / 1e6;
        for (set.first(); !set.eof(); set.next())
            benchmark::DoNotOptimize(set.currentRow().size());
        walk += t.nsecsElapsed() / 1e6;
        grown = std::max(grown, testenv::peakKiB() - before);
    }
    const double iterations = double(state.iterations());
    state.counters["first_record_ms"] = first / iterations;
    state.counters["walk_ms"] = walk / iterations;
    state.counters["baseline_ms"] = base / iterations;
    state.counters["ratio"] = walk / base;
    state.counters["peak_growth_MiB"] = double(grown) / 1024.0;
    state.counters["memo_file_MiB"] = memoMiB;
    state.counters["growth_per_memo_file"] = double(grown) / 1024.0 / memoMiB;
    state.counters["goal_growth_per_memo_file"] = 4;
}

// An .xls workbook of 32,000 rows (a text, a number, a true/false) spread
// over `sheets` sheets, made once per count.
QString xlsBook(int sheets)
{
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("book%1.xls").arg(sheets));
    if (QFileInfo::exists(path))
        return path;
    constexpr int kBookRows = 32000;
    QVector<biff::Sheet> book;
    for (int k = 0; k < sheets; ++k) {
        biff::Sheet sh{QStringLiteral("S%1").arg(k + 1), {{QStringLiteral("NAME"), QStringLiteral("AGE"), QStringLiteral("OK")}}};
        for (int i = 0; i < kBookRows / sheets; ++i)
            sh.rows.append({nameOf(i), double(i % 90), i % 3 == 0});
        book.append(sh);
    }
    biff::writeWorkbook(path, book);
    return path;
}

// Milliseconds an edit of one cell of the first sheet takes (the workbook
// is read whole and written again).
double editXlsMs(const QString &path, int round)
{
    ListData d = readList(path, QStringLiteral("S1$"));
    d.rows[0][0] = QStringLiteral("edit%1").arg(round);
    QElapsedTimer t;
    t.start();
    writeListRows(d, {0});
    return t.nsecsElapsed() / 1e6;
}

// Editing a cell of a workbook of many sheets, beside the same rows in one
// sheet: the rewrite should cost about the same.
void BM_EditXlsSheets(benchmark::State &state)
{
    const QString many = xlsBook(int(state.range(0))), one = xlsBook(1);
    double total = 0, base = 0;
    int round = 0;
    for (auto _ : state) {
        total += editXlsMs(many, ++round);
        base += editXlsMs(one, round);
    }
    state.counters["edit_ms"] = total / double(state.iterations());
    state.counters["baseline_ms"] = base / double(state.iterations());
    state.counters["ratio"] = total / base;
}

// Editing one record of an .xls list of 65,534 records in the grid's way
// (edit, post: the workbook is written) and appending one, beside reading
// the list once (the least of three), in time and CPU time; with the
// process's peak resident size.
void BM_EditXlsList(benchmark::State &state)
{
    const int n = records(65534); // and the one appended: the most a sheet holds
    const QString path = replaceList(QStringLiteral(".xls"), n);
    const QString table = QStringLiteral("명단$");
    malloc_trim(0);
    testenv::resetPeakKiB();
    double base = 1e9, baseCpu = 1e9;
    for (int k = 0; k < 3; ++k) {
        const double cpu = cpuMs();
        base = std::min(base, readListOnce(path, table));
        baseCpu = std::min(baseCpu, cpuMs() - cpu);
    }
    const qint64 readPeak = testenv::peakKiB();
    double edit = 0, append = 0, editCpu = 0, appendCpu = 0;
    qint64 peak = 0;
    int round = 0;
    for (auto _ : state) {
        malloc_trim(0);
        testenv::resetPeakKiB();
        ListDataSet set;
        set.openList(path, table);
        set.setRecNo(set.recordCount() / 2);
        QElapsedTimer t;
        t.start();
        double cpu = cpuMs();
        set.edit();
        set.fieldByName(QStringLiteral("CITY")).setAsString(QStringLiteral("부산%1").arg(++round));
        set.post();
        edit += t.nsecsElapsed() / 1e6;
        editCpu += cpuMs() - cpu;
        t.start();
        cpu = cpuMs();
        set.append();
        set.fieldByName(QStringLiteral("NAME")).setAsString(QStringLiteral("새 사람"));
        set.post();
        append += t.nsecsElapsed() / 1e6;
        appendCpu += cpuMs() - cpu;
        peak = std::max(peak, testenv::peakKiB());
        // Back to n records: the last is taken off in a list made anew.
        if (set.recordCount() != n + 1)
            state.SkipWithError("not appended");
        QFile::remove(path);
        replaceList(QStringLiteral(".xls"), n);
    }
    const double iterations = double(state.iterations());
    state.counters["edit_ms"] = edit / iterations;
    state.counters["append_ms"] = append / iterations;
    state.counters["read_ms"] = base;
    state.counters["edit_ratio"] = edit / iterations / base;
    state.counters["append_ratio"] = append / iterations / base;
    state.counters["edit_cpu_ratio"] = editCpu / iterations / baseCpu;
    state.counters["append_cpu_ratio"] = appendCpu / iterations / baseCpu;
    state.counters["read_process_peak_MiB"] = double(readPeak) / 1024.0;
    state.counters["process_peak_MiB"] = double(peak) / 1024.0;
}

// Reading every record of an .xlsx list of n records (replaceList: texts in
// the shared-string table) as the manager reads it, beside reading the same
// records from comma text (UTF-8) into memory; in time and in CPU time.
void BM_ReadXlsx(benchmark::State &state)
{
    const int n = records(int(state.range(0)));
    const QString path = replaceList(QStringLiteral(".xlsx"), n);
    const QString text = files().dir.filePath(QStringLiteral("read%1.csv").arg(n));
    if (!QFile::exists(text)) {
        QFile f(text);
        f.open(QIODevice::WriteOnly);
        f.write("NAME,ADDR,CITY,ZIP\n");
        for (int i = 0; i < n; ++i)
            f.write((nameOf(i) + QLatin1Char(',') + addressOf(i) + QStringLiteral(",서울,") + zipOf(i) + QLatin1Char('\n')).toUtf8());
    }
    double baseCpu = 0;
    const double base = readCommaMs(text, false, &baseCpu);
    double total = 0, totalCpu = 0;
    for (auto _ : state) {
        const double cpu = cpuMs();
        total += readListOnce(path, QStringLiteral("명단$"));
        totalCpu += cpuMs() - cpu;
    }
    const double iterations = double(state.iterations());
    state.counters["records"] = n;
    state.counters["read_ms"] = total / iterations;
    state.counters["baseline_ms"] = base;
    state.counters["ratio"] = total / iterations / base;
    state.counters["cpu_ratio"] = totalCpu / iterations / baseCpu;
}

// ---- text lists

// A comma text list of n records (NAME, ADDR, CITY, ZIP) as our save writes
// it, made once per size.
QString textList(int n)
{
    const QString path = files().dir.filePath(QStringLiteral("text%1.csv").arg(n));
    if (QFile::exists(path))
        return path;
    makeApart([&] {
        const QVector<FieldDef> fields = {{QStringLiteral("NAME"), FieldType::Alpha, 30}, {QStringLiteral("ADDR"), FieldType::Alpha, 60},
                                          {QStringLiteral("CITY"), FieldType::Alpha, 20}, {QStringLiteral("ZIP"), FieldType::Alpha, 7}};
        Row made;
        writeCommaText(path, fields, n, [&](qint64 i) -> const Row & {
            return made = Row{nameOf(int(i)), addressOf(int(i)), QStringLiteral("서울"), zipOf(int(i))};
        });
    });
    return path;
}

// The condition of the condition rows: a place, a name prefix, an order.
QString benchCondition()
{
    return QStringLiteral("WHERE CITY = '서울' AND NAME LIKE '홍길동1%' ORDER BY ZIP DESC");
}

// Every route that reads a text list as a list (not the manager's import):
// "read" opens it and walks every record, as the grid and the merge of a
// design connected to it read it; "condition" opens it with a condition
// and an order, then walks what it shows; "sort" the same with an order
// alone (every record shown); "save_dbf", "save_db",
// "save_xlsx" save it as the manager's save does. Each beside a read of the
// list once (ratio and cpu_ratio, goal 3), with the process's peak resident size (goal
// 64 MiB); the read beside the whole text read into rows and copied into
// the set, as a text list was opened before (whole_ratio: not slower).
void BM_TextList(benchmark::State &state, const char *route)
{
    const int n = records(int(state.range(0)));
    const QString path = textList(n);
    const QString r = QLatin1String(route);
    double read = 1e9, whole = 1e9, readCpu = 1e9;
    for (int k = 0; k < 2; ++k) {
        const double cpu = cpuMs();
        read = std::min(read, readListOnce(path, {}));
        readCpu = std::min(readCpu, cpuMs() - cpu);
        if (r != QLatin1String("read"))
            continue;
        // As a list was opened before it was read on demand: the whole
        // text read into rows, and those shown copied into the set.
        malloc_trim(0);
        QElapsedTimer t;
        t.start();
        const ListData data = readList(path);
        const QVector<int> shown = selectRows(data.table_(), ListCondition());
        QVector<Row> rows;
        rows.reserve(shown.size());
        for (int i : shown)
            rows.append(data.rows[i]);
        for (const Row &row : rows)
            benchmark::DoNotOptimize(row.size());
        whole = std::min(whole, t.nsecsElapsed() / 1e6);
    }
    const QString target = files().dir.filePath(QStringLiteral("textsaved.") + r.mid(5));
    double total = 0, opened = 0, totalCpu = 0;
    qint64 peak = 0;
    for (auto _ : state) {
        ListDataSet set; // closed after the run, as the figures are read
        const RunFigures f = measuredRun([&](QElapsedTimer &t) {
            if (r == QLatin1String("condition"))
                set.openList(path, {}, parseListCondition(benchCondition()));
            else if (r == QLatin1String("sort"))
                set.openList(path, {}, parseListCondition(QStringLiteral("ORDER BY ZIP DESC")));
            else
                set.openList(path, {});
            opened += t.nsecsElapsed() / 1e6;
            if (r.startsWith(QLatin1String("save_"))) {
                TQV_DBGrid grid;
                grid.SetDataSet(&set);
                TQV_SaveTableDialog dialog;
                dialog.DBGrid = &grid;
                QFile::remove(target);
                dialog.FileName = target;
                t.start(); // the save alone
                if (!dialog.SaveList())
                    state.SkipWithError("not saved");
            } else {
                for (set.first(); !set.eof(); set.next())
                    benchmark::DoNotOptimize(set.currentRow().size());
                if (r == QLatin1String("read") && set.recordCount() != n)
                    state.SkipWithError("wrong record count");
            }
        });
        total += f.ms;
        totalCpu += f.cpuMs;
        peak = std::max(peak, f.peakKiB);
    }
    const double ms = total / double(state.iterations());
    state.counters["cpu_ratio"] = totalCpu / double(state.iterations()) / readCpu;
    state.counters["records"] = n;
    state.counters["ms"] = ms;
    state.counters["open_ms"] = opened / double(state.iterations());
    state.counters["read_ms"] = read;
    state.counters["ratio"] = ms / read;
    state.counters["process_peak_MiB"] = double(peak) / 1024.0;
    if (r == QLatin1String("read")) {
        state.counters["whole_read_ms"] = whole;
        state.counters["whole_ratio"] = ms / whole;
    }
}

// Opens the list with the condition and walks every record it shows, as a
// merge in a chosen order and the manager's sort read it (kept out of line
// for instruction counts: callgrind --toggle-collect).
[[gnu::noinline]] qint64 queryListOnce(const QString &path, const QString &table, const ListCondition &condition)
{
    ListDataSet set;
    set.openList(path, table, condition);
    for (set.first(); !set.eof(); set.next())
        benchmark::DoNotOptimize(set.currentRow().size());
    return set.recordCount();
}

// A list of every kind (replaceList; a comma text of textList) opened with
// "condition", the condition and order of BM_TextList, or with "sort", the
// order the manager's sort gives, and walked; beside reading the list once,
// in time and in CPU time (goals: within 3 reads, a process peak under
// 64 MiB).
void BM_ListQuery(benchmark::State &state, const char *extension, const char *route)
{
    const int n = records(int(state.range(0)));
    const QString ext = QLatin1String(extension);
    const QString path = ext == QLatin1String(".csv") ? textList(n) : replaceList(ext, n);
    const QString table = ext == QLatin1String(".mdb")                                      ? QStringLiteral("명단")
                          : ext == QLatin1String(".xlsx") || ext == QLatin1String(".xls") ? QStringLiteral("명단$")
                                                                                            : QString();
    const ListCondition condition = parseListCondition(
        QLatin1String(route) == QLatin1String("sort") ? sortCondition(QStringLiteral("ZIP"), true)
                                                       : benchCondition());
    double read = 1e9, readCpu = 1e9;
    for (int k = 0; k < 2; ++k) {
        malloc_trim(0);
        const double cpu = cpuMs();
        read = std::min(read, readListOnce(path, table));
        readCpu = std::min(readCpu, cpuMs() - cpu);
    }
    double total = 0, totalCpu = 0;
    qint64 peak = 0, shown = 0;
    for (auto _ : state) {
        const RunFigures f = measuredRun([&](QElapsedTimer &) { shown = queryListOnce(path, table, condition); });
        total += f.ms;
        totalCpu += f.cpuMs;
        peak = std::max(peak, f.peakKiB);
    }
    const double iterations = double(state.iterations());
    state.counters["records"] = n;
    state.counters["shown"] = double(shown);
    state.counters["ms"] = total / iterations;
    state.counters["read_ms"] = read;
    state.counters["ratio"] = total / iterations / read;
    state.counters["cpu_ratio"] = totalCpu / iterations / readCpu;
    state.counters["process_peak_MiB"] = double(peak) / 1024.0;
}

} // namespace

BENCHMARK_CAPTURE(BM_SaveList, dbf, ".dbf", 1000000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_SaveList, csv, ".csv", 1000000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_SaveList, db, ".db", 1000000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_SaveList, xlsx, ".xlsx", 1000000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_SaveList, mdb, ".mdb", 1000000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_SaveList, xls, ".xls", 65535)->Unit(benchmark::kMillisecond)->Iterations(1);
// From an .xls list of 65,535 records (ADDR of 200 characters) to .xls and .xlsx.
BENCHMARK_CAPTURE(BM_SaveList, xls_to_xls, ".xls", 65535, ".xls")->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_SaveList, xls_to_xlsx, ".xlsx", 65535, ".xls")->Unit(benchmark::kMillisecond)->Iterations(1);
// The same from an .xlsx list (texts in the shared-string table) read as the manager reads it.
BENCHMARK_CAPTURE(BM_SaveList, xlsx_to_xlsx, ".xlsx", 1000000, ".xlsx")->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_SaveList, xlsx_to_db, ".db", 1000000, ".xlsx")->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_SaveList, xlsx_to_csv, ".csv", 1000000, ".xlsx")->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_SaveList, xlsx_to_mdb, ".mdb", 1000000, ".xlsx")->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_SaveList, dbf_memo_to_dbf, ".dbf", 1000000, ".memo.dbf")->Unit(benchmark::kMillisecond)->Iterations(1);
// To .xlsx from a dBase and an Access list.
BENCHMARK_CAPTURE(BM_SaveList, dbf_to_xlsx, ".xlsx", 1000000, ".dbf")->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_SaveList, mdb_to_xlsx, ".xlsx", 1000000, ".mdb")->Unit(benchmark::kMillisecond)->Iterations(1);
// To .mdb from a dBase list and from the .xls list of 200-character texts
// (from a Paradox and an .xlsx list above).
BENCHMARK_CAPTURE(BM_SaveList, dbf_to_mdb, ".mdb", 1000000, ".dbf")->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_SaveList, xls_to_mdb, ".mdb", 65535, ".xls")->Unit(benchmark::kMillisecond)->Iterations(1);
// To .xlsx from an .xlsx list of 300 fields and 10,000 records.
BENCHMARK_CAPTURE(BM_SaveList, wide_xlsx_to_xlsx, ".xlsx", 10000, ".wide.xlsx")->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ImportText)
    ->ArgsProduct({{10000, 100000, 1000000}, {0, 1, 2}})
    ->ArgNames({"records", "line_end"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_ReadParadoxMemo)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReplaceParadox)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_Replace, dbf, ".dbf")->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_Replace, dbf_memo, ".memo.dbf")->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_Replace, mdb, ".mdb")->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ReadMemosInTurn)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_Replace, xlsx, ".xlsx")->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_Replace, xls, ".xls")->Arg(65535)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_EditXlsList)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_OpenDBase100k)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_OpenParadox100k)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReadParadox100k)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_OpenXlsx100k)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReadXlsx100k)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReadXlsx)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ConditionSort100k)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ScrollScreen100k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EditXlsSheets)->Arg(250)->Unit(benchmark::kMillisecond)->Iterations(3);
// Text lists of 1,000,000 records read as lists, not imported.
BENCHMARK_CAPTURE(BM_TextList, read, "read")->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_TextList, condition, "condition")->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_TextList, sort, "sort")->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_TextList, save_dbf, "save_dbf")->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_TextList, save_db, "save_db")->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_TextList, save_xlsx, "save_xlsx")->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);
// Lists of every kind opened with a condition and an order, and with an
// order alone, and walked (.xls at its most records; a text list's
// condition above).
BENCHMARK_CAPTURE(BM_ListQuery, dbf_condition, ".dbf", "condition")->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_ListQuery, dbf_sort, ".dbf", "sort")->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_ListQuery, db_condition, ".db", "condition")->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_ListQuery, db_sort, ".db", "sort")->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_ListQuery, mdb_condition, ".mdb", "condition")->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_ListQuery, mdb_sort, ".mdb", "sort")->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_ListQuery, xlsx_condition, ".xlsx", "condition")->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_ListQuery, xlsx_sort, ".xlsx", "sort")->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_ListQuery, xls_condition, ".xls", "condition")->Arg(65535)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_ListQuery, xls_sort, ".xls", "sort")->Arg(65535)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_ListQuery, csv_sort, ".csv", "sort")->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);

namespace {

// The most each figure may be. Saves to .xlsx: within 3 x a read of the
// list, as from an .xlsx list; the others: their figures of this round.
const std::vector<Goal> kGoals = {
    {"BM_SaveList/xlsx/", "read_ratio", 3.0},
    {"BM_SaveList/xlsx_to_xlsx/", "read_ratio", 3.0},
    {"BM_SaveList/dbf_to_xlsx/", "read_ratio", 3.0},
    {"BM_SaveList/mdb_to_xlsx/", "read_ratio", 3.0},
    // .xls lists as the others: within 3 x a read, under 64 MiB.
    {"BM_Replace/xls/", "ratio", 3.0},
    {"BM_Replace/xls/", "cpu_ratio", 3.0},
    {"BM_Replace/xls/", "read_process_peak_MiB", 64},
    {"BM_Replace/xls/", "process_peak_MiB", 64},
    {"BM_SaveList/xls_to_xls/", "read_ratio", 3.0},
    {"BM_SaveList/xls_to_xls/", "process_peak_MiB", 64},
    {"BM_SaveList/xls_to_xlsx/", "read_ratio", 3.0},
    {"BM_SaveList/xls_to_xlsx/", "process_peak_MiB", 64},
    {"BM_SaveList/wide_xlsx_to_xlsx/", "read_ratio", 3.0},
    {"BM_SaveList/wide_xlsx_to_xlsx/", "process_peak_MiB", 64},
    {"BM_EditXlsList", "edit_ratio", 3.0},
    {"BM_EditXlsList", "append_ratio", 3.0},
    {"BM_EditXlsList", "edit_cpu_ratio", 3.0},
    {"BM_EditXlsList", "append_cpu_ratio", 3.0},
    {"BM_EditXlsList", "process_peak_MiB", 64},
    // Saves to .mdb: within 3 x a read of the list.
    {"BM_SaveList/mdb/", "read_ratio", 3.0},
    {"BM_SaveList/xlsx_to_mdb/", "read_ratio", 3.0},
    {"BM_SaveList/dbf_to_mdb/", "read_ratio", 3.0},
    {"BM_SaveList/xls_to_mdb/", "read_ratio", 3.0},
    // Text lists read as lists: within 3 x a read, under 64 MiB, a read
    // not slower than the whole text read into rows.
    {"BM_TextList/", "ratio", 3.0},
    {"BM_TextList/", "cpu_ratio", 3.0},
    {"BM_TextList/", "process_peak_MiB", 64},
    {"BM_TextList/read/", "whole_ratio", 1.0},
    // Lists of every kind with a condition or an order: within 3 reads (in
    // time and in CPU time), under 64 MiB.
    {"BM_ListQuery/", "ratio", 3.0},
    {"BM_ListQuery/", "cpu_ratio", 3.0},
    {"BM_ListQuery/", "process_peak_MiB", 64},
};

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    GoalReporter reporter(kGoals);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
