#pragma once
// Scanning through SANE, in place of a TWAIN source manager: the library is
// loaded (sane_init), its sources listed by product name, one source opened,
// and a picture acquired with the source's own small settings window (mode
// and resolution). The acquired picture is handed over as a BMP file of our
// own in the instance's temporary folder ("file transfer"), never under a
// fixed name.
//
// SANE_CONFIG_DIR chooses the backends (tests point it at a dll.conf that
// names "test").
#include <QImage>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QWidget;

namespace plat {

struct ScanSource {
    QString device;      // SANE device name ("test:0")
    QString productName; // "vendor model (device)"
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

    // Starts SANE (once per run); false when no SANE library answers.
    bool LoadLibrary();
    bool LibraryLoaded() const { return m_loaded; }
    // Closes the source; SANE itself stays started.
    void UnloadLibrary();
    // The sources in SANE's order (the library must be loaded).
    QList<ScanSource> Sources();
    // Opens the source with that product name (closing another); false when
    // it cannot be opened.
    bool LoadSource(const QString &productName);
    bool SourceOpen() const { return m_handle != nullptr; }
    QString SourceName() const { return m_sourceName; }
    void UnloadSource();

    // Modes and resolutions the open source offers (empty when it says none).
    QStringList Modes() const;
    QList<int> Resolutions() const;

    // Scans with the settings into a BMP file of our own in the instance
    // temporary folder; the file's path, or nullopt with a message in error.
    std::optional<QString> AcquireToFile(const ScanSettings &settings, QString *error = nullptr);

    // The source's settings window, then the scan: the file's path, nullopt
    // when cancelled or failed. Tests replace the window (see SettingsWindow).
    std::optional<QString> Acquire(QWidget *parent, QString *error = nullptr);
    // Asks for the settings; nullopt when cancelled. Default: ScanSettingsDialog.
    std::function<std::optional<ScanSettings>(QWidget *parent, Scanner &scanner)> SettingsWindow;

private:
    bool m_loaded = false;
    void *m_handle = nullptr; // SANE_Handle
    QString m_sourceName;
};

// The source's small settings window: mode and resolution, "스캔" and "취소".
std::optional<ScanSettings> ScanSettingsDialog(QWidget *parent, Scanner &scanner);

} // namespace plat
