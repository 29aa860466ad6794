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
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QWidget;

namespace plat {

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

    // Asks the helper for SANE's sources; false when there is no helper or
    // no SANE library answers.
    bool LoadLibrary();
    bool LibraryLoaded() const { return m_loaded; }
    // Closes the source and forgets the sources.
    void UnloadLibrary();
    // The sources in SANE's order, as LoadLibrary found them.
    QList<ScanSource> Sources() const { return m_sources; }
    // Opens the source with that product name (closing another) and reads
    // what it offers; false when it cannot be opened.
    bool LoadSource(const QString &productName);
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
    // (ScanProgress: false stops the scan as "취소" does).
    std::optional<QString> Acquire(QWidget *parent, QString *error = nullptr);
    // Asks for the settings; nullopt when cancelled. Default: ScanSettingsDialog.
    std::function<std::optional<ScanSettings>(QWidget *parent, Scanner &scanner)> SettingsWindow;
    std::function<bool(int percent)> ScanProgress;

    // The helper program beside the program; empty when it is not there.
    static QString helperPath();

private:
    bool m_loaded = false;
    QList<ScanSource> m_sources;
    QString m_device;
    QString m_sourceName;
    QStringList m_modes;
    QList<int> m_resolutions;
};

// The source's small settings window: mode and resolution, "스캔" and "취소".
std::optional<ScanSettings> ScanSettingsDialog(QWidget *parent, Scanner &scanner);

} // namespace plat
