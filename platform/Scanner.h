#pragma once
// Scanning through SANE, in place of a TWAIN source manager. SANE runs only
// in our helper program beside the programs (ScanHelper), one run per step:
// listing the sources, opening one, scanning. A backend's threads therefore
// never live in the program itself, and a helper that does not finish is
// ended. The picture comes back over the helper's output (ScanTransfer.h)
// and is handed over as a BMP file of our own in the instance's temporary
// folder ("file transfer"), never under a fixed name.
//
// SANE_CONFIG_DIR chooses the backends (tests point it at a dll.conf that
// names "test"); the helper takes it from the program's environment.
#include "platform/ScanTransfer.h"

#include <QImage>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace plat {

class ScanHelperRun;

// SANE's sources, listed by the helper at most once a run: network backends
// may take seconds to answer, so the listing runs in the background and its
// result is kept. A listing belongs to one helper and one SANE_CONFIG_DIR;
// with another (tests) the sources are listed again. A cancelled listing
// lists nothing, and the next Start lists again.
class ScanSourceList : public QObject {
    Q_OBJECT
public:
    static ScanSourceList &shared();
    ~ScanSourceList() override;

    // Starts listing unless a listing is under way or done.
    void Start();
    bool Listing() const { return m_state == State::Listing; }
    // The listing ended: Ok() with Sources(), or not with Error().
    bool Listed() const { return m_state == State::Listed; }
    bool Ok() const { return m_ok; }
    QList<ScanSource> Sources() const { return m_sources; }
    QString Error() const { return m_error; }
    // Starts the listing when needed and waits for its end. progress (when
    // given) is told 0 every 100 ms with user input handled meanwhile, and
    // false from it cancels the listing; without it user input waits.
    void Wait(const std::function<bool(int percent)> &progress = {});

signals:
    // A listing ended, listed or cancelled.
    void Finished();

private:
    ScanSourceList();
    void drop();
    enum class State { Idle, Listing, Listed };
    State m_state = State::Idle;
    QString m_key;
    std::unique_ptr<ScanHelperRun> m_run;
    bool m_ok = false;
    QList<ScanSource> m_sources;
    QString m_error;
};

struct ScanSettings {
    QString mode = QStringLiteral("Color"); // SANE scan mode: "Color", "Gray", "Lineart"
    int resolution = 100;                   // dots per inch
};

class Scanner {
public:
    Scanner() = default;
    ~Scanner();
    Scanner(const Scanner &) = delete;
    Scanner &operator=(const Scanner &) = delete;

    // Takes SANE's sources from the run's listing (ScanSourceList), waiting
    // for it when it is under way: with a parent, under a progress window
    // whose "취소" cancels it. False when there is no helper, no SANE library
    // answers, or the wait was cancelled (Cancelled()).
    bool LoadLibrary(QWidget *parent = nullptr);
    bool LibraryLoaded() const { return m_loaded; }
    // Closes the source and forgets the sources.
    void UnloadLibrary();
    // The sources in SANE's order, as LoadLibrary found them.
    QList<ScanSource> Sources() const { return m_sources; }
    // Opens the source with that product name (closing another) and reads
    // what it offers; false when it cannot be opened. With a parent, under a
    // progress window whose "취소" stops it.
    bool LoadSource(const QString &productName, QWidget *parent = nullptr);
    bool SourceOpen() const { return !m_device.isEmpty(); }
    QString SourceName() const { return m_sourceName; }
    void UnloadSource();

    // Modes and resolutions the open source offers (empty when it says none).
    QStringList Modes() const { return m_modes; }
    QList<int> Resolutions() const { return m_resolutions; }

    // Scans with the settings into a BMP file of our own in the instance
    // temporary folder; the file's path, or nullopt with a message in error.
    // progress hears the percentage done, also while the source is silent;
    // false from it stops the scan.
    std::optional<QString> AcquireToFile(const ScanSettings &settings, QString *error = nullptr,
                                         const std::function<bool(int percent)> &progress = {});

    // The source's settings window, then the scan under a progress window
    // with "취소": the file's path, nullopt when cancelled or failed. Tests
    // replace the settings window (SettingsWindow) and follow the progress
    // (ScanProgress: false stops the scan as "취소" does; it follows the
    // windows of LoadLibrary and LoadSource too).
    std::optional<QString> Acquire(QWidget *parent, QString *error = nullptr);
    // The last LoadLibrary, LoadSource or scan was cancelled by the user.
    bool Cancelled() const { return m_cancelled; }
    // Asks for the settings; nullopt when cancelled. Default: ScanSettingsDialog.
    std::function<std::optional<ScanSettings>(QWidget *parent, Scanner &scanner)> SettingsWindow;
    std::function<bool(int percent)> ScanProgress;

    // The helper program beside the program; empty when it is not there.
    static QString helperPath();

private:
    bool m_loaded = false;
    bool m_cancelled = false;
    QList<ScanSource> m_sources;
    QString m_device;
    QString m_sourceName;
    QStringList m_modes;
    QList<int> m_resolutions;
};

// The source's small settings window: mode and resolution, "스캔" and "취소".
std::optional<ScanSettings> ScanSettingsDialog(QWidget *parent, Scanner &scanner);

} // namespace plat
