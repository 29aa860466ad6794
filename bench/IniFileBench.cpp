// Reading keys of a small INI file one call at a time, as the programs do
// (every call names the file, section and key). Baseline of the same run:
// opening and reading the file's bytes once per call, the least any reader
// that does not keep what it parsed must do. Counters: calls per second and
// the ratio of the baseline's time to the reader's (above 1: faster than
// reading the file at all).
#include "platform/IniFile.h"
#include "platform/TextCodec.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QStringList>
#include <QTemporaryDir>

#include <chrono>

namespace {

QByteArray sampleFile(bool cp949)
{
    QString text;
    for (int s = 0; s < 6; ++s) {
        text += QStringLiteral("[섹션%1]\n").arg(s);
        for (int k = 0; k < 8; ++k)
            text += QStringLiteral("Key%1=값 %2 라벨 %3\n").arg(k).arg(s * 10 + k).arg(QStringLiteral("용지"));
        text += QStringLiteral("\n");
    }
    return cp949 ? plat::toCp949(text) : text.toUtf8();
}

void BM_IniReadString(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.ini"));
    {
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(sampleFile(state.range(0) != 0));
    }
    using Clock = std::chrono::steady_clock;
    Clock::duration reader{}, baseline{};
    int64_t calls = 0;
    for (auto _ : state) {
        const QString key = QStringLiteral("Key%1").arg(calls % 8);
        const QString section = QStringLiteral("섹션%1").arg((calls / 8) % 6);
        auto t0 = Clock::now();
        const QString v = plat::IniFile(path).readString(section, key, QString());
        auto t1 = Clock::now();
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        const QByteArray bytes = f.readAll();
        auto t2 = Clock::now();
        benchmark::DoNotOptimize(v);
        benchmark::DoNotOptimize(bytes);
        if (v.isEmpty()) {
            state.SkipWithError("key not found");
            break;
        }
        reader += t1 - t0;
        baseline += t2 - t1;
        ++calls;
    }
    const double readerS = std::chrono::duration<double>(reader).count();
    const double baselineS = std::chrono::duration<double>(baseline).count();
    state.counters["calls_per_s"] = readerS > 0 ? double(calls) / readerS : 0;
    state.counters["file_reads_per_s"] = baselineS > 0 ? double(calls) / baselineS : 0;
    state.counters["ratio_vs_file_read"] = readerS > 0 ? baselineS / readerS : 0;
}

// Every key of one long section read one call at a time, as the sample
// download reads its list (File1 .. FileN). Baseline of the same run: the
// file's bytes read once and its lines put into a hash by key, the least a
// reader that looks keys up must do. ratio_vs_hash: the baseline's time over
// the reader's (near 1 or above: reading a key does not walk the section).
void BM_IniReadLongSection(benchmark::State &state)
{
    const int count = int(state.range(0));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("list.ini"));
    {
        QByteArray text = "[Language]\nKorean=KOR\n[KOR]\nFileCount=" + QByteArray::number(count) + "\n";
        for (int i = 1; i <= count; ++i)
            text += "File" + QByteArray::number(i) + "=s" + QByteArray::number(i) + ".lbl\n";
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(text);
    }
    QStringList keys;
    for (int i = 1; i <= count; ++i)
        keys << QStringLiteral("File%1").arg(i);
    using Clock = std::chrono::steady_clock;
    Clock::duration reader{}, baseline{};
    for (auto _ : state) {
        auto t0 = Clock::now();
        const plat::IniFile ini(path);
        qsizetype total = 0;
        for (const QString &key : keys)
            total += ini.readString(QStringLiteral("KOR"), key, QString()).size();
        auto t1 = Clock::now();
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        QHash<QString, QString> hash;
        for (const QByteArray &line : f.readAll().split('\n')) {
            const qsizetype eq = line.indexOf('=');
            if (eq > 0)
                hash.insert(QString::fromUtf8(line.left(eq)).toCaseFolded(), QString::fromUtf8(line.mid(eq + 1)));
        }
        qsizetype hashed = 0;
        for (const QString &key : keys)
            hashed += hash.value(key.toCaseFolded()).size();
        auto t2 = Clock::now();
        benchmark::DoNotOptimize(total);
        benchmark::DoNotOptimize(hashed);
        if (total != hashed) {
            state.SkipWithError("keys not found");
            break;
        }
        reader += t1 - t0;
        baseline += t2 - t1;
    }
    const double readerS = std::chrono::duration<double>(reader).count();
    const double baselineS = std::chrono::duration<double>(baseline).count();
    state.counters["keys"] = count;
    state.counters["ratio_vs_hash"] = readerS > 0 ? baselineS / readerS : 0;
}

} // namespace

// 0: UTF-8 file, 1: CP949 file.
BENCHMARK(BM_IniReadString)->Arg(0)->Arg(1);
// Keys in the section: the cap of names taken, and the longest list.
BENCHMARK(BM_IniReadLongSection)->Arg(1000)->Arg(32767)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
