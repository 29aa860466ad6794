#pragma once
// Online state and HTTP downloads.
#include <QString>
#include <QStringList>
#include <QVector>
#include <QtGlobal>
#include <functional>
#include <optional>

namespace plat {

// True when the system reports a network connection of any kind (the
// system's network information when it knows, else: some interface that is
// up, running, not loopback and has an address).
bool isInternetConnected();

// Tests fix the answer of isInternetConnected; std::nullopt restores the
// system's answer.
void setInternetConnectedOverride(std::optional<bool> connected);

struct DownloadOptions {
    // The download fails when no data moved for this long.
    int idleTimeoutMs = 30000;
    int maxRedirects = 5;
    // Called as data arrives: bytes so far, total (-1 when unknown).
    std::function<void(qint64 received, qint64 total)> progress;
    // Asked as data arrives: true stops the transfer (the download fails).
    std::function<bool()> stopRequested;
    // Let user input through while waiting (a cancel button stays usable).
    bool allowUserInput = false;
    // The size the file must have, when known beforehand (-1: not known). A
    // chunked answer cut short is not always reported as an error.
    qint64 expectedSize = -1;
    // The most bytes the file may have (-1: no limit): a longer answer, or
    // one that announces more, fails as soon as that is known.
    qint64 maxSize = -1;
    // The whole download, redirects included, fails after this long even
    // while data keeps trickling in (0: no limit).
    int totalTimeoutMs = 0;
};

// Why the last failed download of this thread failed, as a kind.
enum class DownloadFailure { None, NotHttp, CannotWrite, Network, HttpStatus, Incomplete, TimedOut, Stopped, TooLarge };
DownloadFailure lastDownloadFailure();
// Why a download failed, as a Korean sentence for the user.
QString downloadFailureText(DownloadFailure failure);

// HTTP(S) GET of url into filePath (user agent "My Agent", no cache, the
// system's proxy settings except for the local host). The answer must be
// 2xx and arrive whole (as long as its Content-Length says, when given);
// redirects are followed within the same scheme. The body is written to a
// temporary file in the target folder and takes the target's name only
// when all is well: a failure leaves an existing file as it was. Runs to
// completion in a local event loop (user input is held back meanwhile).
// Returns false with a reason in *error.
bool downloadFile(const QString &url, const QString &filePath, QString *error = nullptr,
                  const DownloadOptions &options = {});

// The size the server announces for url (a HEAD request, redirects followed
// like downloadFile); -1 when it answers no size, an error or nothing within
// the timeout.
qint64 queryContentLength(const QString &url, int timeoutMs = 30000);
// The same for many addresses, asked side by side: the whole set takes at
// most timeoutMs, whatever the number of addresses that never answer.
QVector<qint64> queryContentLengths(const QStringList &urls, int timeoutMs = 30000);

} // namespace plat
