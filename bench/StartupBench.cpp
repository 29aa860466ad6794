// Start-up work of the two programs up to the shown main window (splash,
// forms in their order, the window shown and painted once), without the
// splash's wait. The label designer's start is the baseline of the same run;
// the counter "ratio" is Sorvane's time over Vellora's.
#include "cdlabel/SorvaneProgram.h"
#include "desktop/ObjectRecord.h"
#include "desktop/SplashForm.h"
#include "designer/VelloraProgram.h"
#include "platform/Paths.h"
#include "platform/ResourceBundle.h"
#include "sheet/QV_Commlib.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>

#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;
// Mean seconds of one Vellora start, set by BM_VelloraStartup and read by BM_SorvaneStartup for
// its ratio. It stays 0, and no ratio is reported, unless the Vellora benchmark ran earlier in the
// same process.
double g_velloraSeconds = 0;

// A program folder with the shipped data files and the pictures.
struct ProgramFolder {
    // The folder and everything copied into it are removed when the object is destroyed, at the
    // end of each benchmark function.
    QTemporaryDir dir;
    ProgramFolder()
    {
        QDir(dir.path()).mkpath(QStringLiteral("img"));
        QDir(dir.path()).mkpath(QStringLiteral("user"));
        for (const char *name : {"Label.dat", "Sorvane.Dat", "formlang.dat", "TableField.dat"})
            QFile::copy(QStringLiteral(VL_SOURCE_DIR "/data/") + QLatin1String(name),
                        dir.filePath(QLatin1String(name)));
        QFile::copy(QStringLiteral(VL_RESOURCE_DLL), dir.filePath(QStringLiteral("RESOURCE.DLL")));
        QFile::copy(QStringLiteral(VL_INTRO_JPG), dir.filePath(QStringLiteral("img/intro.jpg")));
        // Points the program folder and the per-user folder at the temporary copy, so neither
        // program reads or writes a real install.
        plat::setProgramFolder(dir.path());
        qputenv("VELLORA_USER_DIR", dir.filePath(QStringLiteral("user")).toUtf8());
    }
};

// One start: resource check, splash, the forms, the main window shown.
template <class Register>
double startOnce(const QString &iniName, const QStringList &order, Register registerForms)
{
    const auto t0 = Clock::now();
    // Closes any resource bundle left open by the previous iteration, so each timed start opens it
    // again as a fresh start would.
    plat::ResourceBundle::close();
    SetProgramFiles(iniName);
    // -1 marks a missing resource file; the callers turn it into a skipped benchmark.
    if (!CheckResourceFile())
        return -1;
    auto splash = std::make_unique<TSplashForm>();
    splash->show();
    splash->repaint();
    StartupFormRegistry registry;
    registerForms(registry);
    auto forms = registry.createInOrder(order);
    // The splash is destroyed as soon as the forms exist, without the wait a real start would
    // have.
    splash.reset();
    for (auto &[name, object] : forms)
        if (name == QLatin1String("TMainForm"))
            if (auto *w = qobject_cast<QWidget *>(object.get())) {
                w->show();
                w->repaint();
            }
    // Runs the pending events of the shown window before the clock stops, so its first paint is
    // part of the measured time.
    QCoreApplication::processEvents();
    const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
    // Forms are destroyed last-created first, after the time is taken, so tear-down is never
    // timed.
    while (!forms.empty())
        forms.pop_back();
    return seconds;
}

void BM_VelloraStartup(benchmark::State &state)
{
    ProgramFolder folder;
    QApplication::setApplicationName(QStringLiteral("Vellora"));
    double total = 0;
    for (auto _ : state) {
        const double s = startOnce(QStringLiteral("Label.Dat"), VelloraCreationOrder(), RegisterVelloraForms);
        if (s < 0) {
            state.SkipWithError("RESOURCE.DLL missing");
            break;
        }
        // With UseManualTime, this per-start time replaces the benchmark's own wall-clock
        // measurement.
        state.SetIterationTime(s);
        total += s;
    }
    g_velloraSeconds = total / double(state.iterations());
}

void BM_SorvaneStartup(benchmark::State &state)
{
    ProgramFolder folder;
    QApplication::setApplicationName(QStringLiteral("Sorvane"));
    double total = 0;
    for (auto _ : state) {
        const double s = startOnce(QStringLiteral("Sorvane.Dat"), sorvane::SorvaneCreationOrder(),
                                   sorvane::RegisterSorvaneForms);
        if (s < 0) {
            state.SkipWithError("RESOURCE.DLL missing");
            break;
        }
        state.SetIterationTime(s);
        total += s;
    }
    // Ratio is Sorvane's mean over Vellora's, e.g. 0.30 s / 0.20 s gives 1.5.
    if (g_velloraSeconds > 0)
        state.counters["ratio"] = total / double(state.iterations()) / g_velloraSeconds;
}

} // namespace

// Both run a fixed 10 starts, reported in milliseconds, and Vellora is registered first so its
// mean exists when Sorvane runs.
BENCHMARK(BM_VelloraStartup)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_SorvaneStartup)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

int main(int argc, char **argv)
{
    // Set before QApplication is constructed, so windows can be shown and painted without a
    // display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Done once, before any benchmark creates forms.
    RegisterStreamClasses();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
