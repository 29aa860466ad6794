// The first CP949 encode of a run, in a process of its own (forked before
// anything was encoded, the first calls into Qt made before it), beside a
// second encode of the same text in that process as the baseline. Counters:
// ms of each and their ratio. Goal: no table is made at run time; the first
// encode costs less than 2,000 warm ones (its first pages and calls; made at
// run time, the table cost some 100,000: 12 to 60 ms).
#include "platform/TextCodec.h"

#include "BenchMain.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// A label's text of Korean, Hanja, a symbol and ASCII.
const QString &sampleText()
{
    static const QString text = QStringLiteral("서울특별시 종로구 세종대로 209 (漢字) ※ 우편번호 03154");
    return text;
}

// Seconds of the first and the second encode in a new process.
bool firstAndWarm(double &first, double &warm)
{
    int fds[2];
    if (pipe(fds) != 0)
        return false;
    const pid_t pid = fork();
    if (pid < 0)
        return false;
    if (pid == 0) {
        close(fds[0]);
        // What any first call of the run costs: the first strings and
        // calls into Qt and into this library.
        benchmark::DoNotOptimize(sampleText().toUtf8());
        benchmark::DoNotOptimize(plat::isValidUtf8(sampleText().toUtf8()));
        double times[2];
        for (double &t : times) {
            const auto t0 = Clock::now();
            bool ok = false;
            benchmark::DoNotOptimize(plat::toCp949(sampleText(), &ok));
            t = std::chrono::duration<double>(Clock::now() - t0).count();
        }
        const ssize_t put = write(fds[1], times, sizeof times);
        _exit(put == ssize_t(sizeof times) ? 0 : 1);
    }
    close(fds[1]);
    double times[2] = {};
    const ssize_t got = read(fds[0], times, sizeof times);
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    first = times[0];
    warm = times[1];
    return got == ssize_t(sizeof times) && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void BM_FirstCp949Encode(benchmark::State &state)
{
    double firstTotal = 0, warmTotal = 0;
    for (auto _ : state) {
        double first = 0, warm = 0;
        if (!firstAndWarm(first, warm)) {
            state.SkipWithError("no child process");
            break;
        }
        state.SetIterationTime(first);
        firstTotal += first;
        warmTotal += warm;
    }
    ReportBesideBaseline(state, "first_ms", firstTotal, "warm_ms", warmTotal);
}

} // namespace

// Nothing is encoded in this process, so that each child's first encode is
// the first of its run.
BENCHMARK(BM_FirstCp949Encode)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(20);

BENCHMARK_MAIN();
