#pragma once
// Downloads the sample label documents of one product code from the sample
// server into the user's sample folder. A list file on the server names the
// files per language; files already present are not fetched again.
#include "platform/Net.h"

#include <QDialog>
#include <QStringList>

class QLabel;
class QProgressBar;
class QPushButton;

class TSampleDownFrm : public QDialog {
    Q_OBJECT
public:
    explicit TSampleDownFrm(QWidget *parent = nullptr);

    QLabel *lbl_FileName;
    QLabel *lbl_FileSize;
    QLabel *lbl_FileCnt;
    QProgressBar *ProgressBar1;
    QPushButton *DownBtn;
    QPushButton *CancelBtn;

    // Set before PrepareDownload: the product code (kept in upper case).
    void SetProductCode(const QString &code);
    QString ProductCode() const { return m_code; }
    // Fetches the list file and finds what is to be fetched; false (with its
    // message shown) when there is nothing to fetch or the list is missing.
    bool PrepareDownload();
    bool Ready() const { return m_ready; }

    void DownBtnClick();
    void CancelBtnClick();

    QString BaseURL() const { return m_baseUrl; }
    QString TargetFolder() const { return m_target; }
    QStringList FileList() const { return m_files; }
    // Names of the list that are not plain file names.
    QStringList RefusedNames() const { return m_refused; }
    // Names of the list left unread once the cap was reached.
    int LeftOutCount() const { return m_leftOut; }
    qint64 TotalSize() const { return m_totalSize; }
    QString UnitText() const { return m_unit; }
    bool Transferring() const { return m_transfer; }

    // "( 0 / 1 KB )" for a position in bytes.
    QString ProgressText(qint64 position) const;
    void ShowProgress(qint64 position);

    // Fetch of one address into a file, with progress; false on any failure
    // or when stopped.
    // expectedSize: the size the server announced for the file (-1 unknown);
    // the file may not grow beyond it nor beyond maxSize. A failed or
    // stopped transfer leaves no file.
    bool DownloadWithProgress(const QString &url, const QString &file, qint64 expectedSize = -1,
                              qint64 maxSize = kMaxSampleFileBytes);

    // Most names taken from the list (the rest are not read), most bytes of
    // the list file and of one sample (a sample is a few megabytes at most,
    // whatever size the server announces).
    static constexpr int kMaxSampleFiles = 1000;
    static constexpr qint64 kMaxSampleListBytes = 1024 * 1024;
    static constexpr qint64 kMaxSampleFileBytes = 4 * 1024 * 1024;

    // A name from the list may only name a file in the target folder: no
    // folder parts, no "..", no drive or absolute path.
    static bool IsSafeFileName(const QString &name);
    // A product code may name a folder: letters, digits, "-" and "_".
    static bool IsSafeProductCode(const QString &code);
    // Time without data after which a transfer gives up.
    int IdleTimeoutMs = 15000;

private:
    QString m_code;
    QString m_baseUrl;
    QString m_target;
    QString m_labelDat;
    QStringList m_files;
    QVector<qint64> m_sizes; // of each file as the server announced it; -1 unknown
    QStringList m_refused;
    int m_leftOut = 0;
    qint64 m_totalSize = 0;
    qint64 m_position = 0;
    qint64 m_fileBase = 0;
    QString m_unit = QStringLiteral("BYTE");
    double m_divisor = 1;
    double m_totalUnits = 0;
    bool m_ready = false;
    bool m_transfer = false;
    plat::DownloadFailure m_lastFailure = plat::DownloadFailure::None;
    bool m_lastCapped = false; // the last transfer was held to the cap, not to an announced size
};
