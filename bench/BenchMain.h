#pragma once
// What every Qt benchmark of ours shares: a time beside its baseline's,
// reported as milliseconds per run and their ratio, each figure's goal
// printed beside it, and a main that runs the benchmarks under an offscreen
// QApplication.
#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdio>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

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

// The most a figure may be: the counter `figure` of every run whose name
// starts with `benchmark`.
struct Goal {
    std::string benchmark;
    std::string figure;
    double most;
};

// How far a time ratio wanders between runs of the same program on a
// shared machine. A figure over its goal by less is told as within the
// noise, to be judged by instructions (valgrind --tool=callgrind), not
// marked as slower.
inline constexpr double kBenchNoise = 0.10;

// The console's report, and under each run with a goal a line with the
// figure beside its goal; one over its goal by more than the noise is
// marked, so that a slowdown shows at once.
class GoalReporter : public benchmark::ConsoleReporter {
public:
    explicit GoalReporter(std::vector<Goal> goals = {}) : m_goals(std::move(goals)) {}

    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &r : runs)
            for (const Goal &g : m_goals) {
                const auto it = r.counters.find(g.figure);
                if (r.benchmark_name().rfind(g.benchmark, 0) == 0 && it != r.counters.end())
                    ReportFigure(r.benchmark_name() + " " + g.figure, it->second.value, g.most);
            }
    }

protected:
    void ReportFigure(const std::string &what, double value, double most)
    {
        char line[512];
        const char *mark = value > most * (1 + kBenchNoise) ? "  <-- SLOWER THAN ITS GOAL"
                           : value > most ? "  (over its goal within the noise: compare instructions)"
                                          : "";
        std::snprintf(line, sizeof line, "  %s: %.3g, goal at most %.3g%s\n", what.c_str(), value, most, mark);
        GetOutputStream() << line;
    }

private:
    std::vector<Goal> m_goals;
};

inline int RunQtBenchmarks(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
