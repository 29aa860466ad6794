#pragma once
// What every Qt benchmark of ours shares: a time beside its baseline's,
// reported as milliseconds per run and their ratio, and a main that runs the
// benchmarks under an offscreen QApplication.
#include <benchmark/benchmark.h>

#include <QApplication>

#include <string>

// Counters <name> (ms per iteration), <baselineName> (ms per iteration) and
// "ratio" (seconds over baselineSeconds).
inline void ReportBesideBaseline(benchmark::State &state, const std::string &name, double seconds,
                                 const std::string &baselineName, double baselineSeconds)
{
    state.counters[name] = 1000 * seconds / double(state.iterations());
    state.counters[baselineName] = 1000 * baselineSeconds / double(state.iterations());
    if (baselineSeconds > 0)
        state.counters["ratio"] = seconds / baselineSeconds;
}

inline int RunQtBenchmarks(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
