/*
 * Reports whether the machine is online and fetches HTTP(S) resources with Qt networking.
 * isInternetConnected uses a test override first, then the system's reachability, and finally a
 * scan of the network interfaces. downloadFile runs one GET per redirect hop, each in its own
 * local event loop. Lambdas connected to the reply share that hop's local flags, the byte count
 * and the failure text, and each reply is deleted before its hop is judged. The thread-local
 * g_lastFailure records the kind of step being tried, so every return leaves lastDownloadFailure
 * matching it. queryContentLengths sends HEAD requests side by side under one shared deadline.
 */
#include "platform/Net.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkInformation>
#include <QNetworkInterface>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QTimer>
#include <QUrl>

#include <algorithm>

namespace plat {

namespace {

// When this holds a value, isInternetConnected returns it and asks the system nothing; only
// setInternetConnectedOverride changes it.
std::optional<bool> g_connectedOverride;

// An interface counts only when it is up, running, not loopback and has at least one address, so a
// machine with only loopback gives false.
bool anyInterfaceUp()
{
    const auto all = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface &i : all) {
        const auto f = i.flags();
        if ((f & QNetworkInterface::IsUp) && (f & QNetworkInterface::IsRunning)
            && !(f & QNetworkInterface::IsLoopBack) && !i.addressEntries().isEmpty())
            return true;
    }
    return false;
}

bool isLocalHost(const QString &host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress a(host);
    return !a.isNull() && a.isLoopback();
}

// The system's proxies, but never for the local host.
class ProxyFactory : public QNetworkProxyFactory {
public:
    // The manager takes ownership of this factory through setProxyFactory, so each call site hands
    // it a fresh one.
    QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery &query) override
    {
        if (isLocalHost(query.peerHostName()))
            return {QNetworkProxy(QNetworkProxy::NoProxy)};
        return systemProxyForQuery(query);
    }
};

// Each thread keeps its own value, so lastDownloadFailure reports the last download run on the
// calling thread.
thread_local DownloadFailure g_lastFailure = DownloadFailure::None;

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

bool isHttpUrl(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty()
           && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

// The transfer timeout makes Qt cancel the reply after timeoutMs without data, which downloadFile
// then reads as OperationCanceledError.
QNetworkRequest makeRequest(const QUrl &url, int timeoutMs)
{
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("My Agent"));
    // Asked for plainly, so that Content-Length counts the bytes we keep.
    request.setRawHeader("Accept-Encoding", "identity");
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    // Redirects are followed by the callers, where their scheme is checked.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setTransferTimeout(timeoutMs);
    return request;
}

} // namespace

bool isInternetConnected()
{
    if (g_connectedOverride)
        return *g_connectedOverride;
    // Static, so the backend is loaded only on the first call; Unknown reachability, or no
    // backend, falls through to the interface scan.
    static const bool haveInfo = QNetworkInformation::loadDefaultBackend();
    if (haveInfo) {
        if (auto *info = QNetworkInformation::instance()) {
            switch (info->reachability()) {
            case QNetworkInformation::Reachability::Online:
            case QNetworkInformation::Reachability::Site:
            case QNetworkInformation::Reachability::Local:
                return true;
            case QNetworkInformation::Reachability::Disconnected:
                return false;
            case QNetworkInformation::Reachability::Unknown:
                break;
            }
        }
    }
    return anyInterfaceUp();
}

void setInternetConnectedOverride(std::optional<bool> connected)
{
    g_connectedOverride = connected;
}

bool downloadFile(const QString &urlText, const QString &filePath, QString *error,
                  const DownloadOptions &options)
{
    const QUrl url(urlText);
    const QString scheme = url.scheme().toLower();
    // g_lastFailure is set to the kind of the step about to run, so an early return leaves the
    // matching kind without further bookkeeping.
    g_lastFailure = DownloadFailure::NotHttp;
    if (!isHttpUrl(url)) {
        setError(error, QCoreApplication::translate("plat", "Not an HTTP address: %1")
                            .arg(urlText));
        return false;
    }

    g_lastFailure = DownloadFailure::CannotWrite;
    // QSaveFile writes into a temporary file; only commit puts it in place of filePath, so any
    // failure leaves an existing file untouched.
    QSaveFile file(filePath);
    if (!file.open(QIODevice::WriteOnly)) {
        setError(error, QCoreApplication::translate("plat", "Cannot write %1: %2")
                            .arg(filePath, file.errorString()));
        return false;
    }

    QNetworkAccessManager manager;
    manager.setProxyFactory(new ProxyFactory);

    QString failure;
    DownloadFailure kind = DownloadFailure::None;
    bool stopped = false;
    bool writeFailed = false;
    bool overTime = false;
    qint64 written = 0;
    QElapsedTimer clock;
    clock.start();
    // The scheme is fixed from the first address, so every redirect must keep it; an http-to-https
    // hop is refused too.
    QUrl current = url;
    for (int hop = 0;; ++hop) {
        QNetworkReply *reply = manager.get(makeRequest(current, options.idleTimeoutMs));
        // The status is read at each call because it exists only once headers have arrived; before
        // that it is 0, which counts as not ok.
        auto statusOk = [reply] {
            const int status =
                reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            return status >= 200 && status < 300;
        };
        // Trips only once: writeFailed then blocks later calls. Example: maxSize 1000, 900 bytes
        // written, a 200-byte chunk makes 1100, so the reply is aborted as TooLarge.
        const auto tooLarge = [&](qint64 size) {
            if (writeFailed || options.maxSize < 0 || size <= options.maxSize)
                return false;
            writeFailed = true;
            kind = DownloadFailure::TooLarge;
            failure = QCoreApplication::translate("plat", "The answer is larger than %1 bytes")
                          .arg(options.maxSize);
            reply->abort();
            return true;
        };
        // Appends a chunk and counts it in written; the first write error records CannotWrite and
        // aborts, and every later chunk is dropped.
        auto keep = [&](const QByteArray &chunk) {
            if (writeFailed || chunk.isEmpty() || tooLarge(written + chunk.size()))
                return;
            if (file.write(chunk) != chunk.size()) {
                writeFailed = true;
                kind = DownloadFailure::CannotWrite;
                failure = QCoreApplication::translate("plat", "Cannot write %1: %2")
                              .arg(filePath, file.errorString());
                reply->abort();
                return;
            }
            written += chunk.size();
        };
        // An announced size beyond the limit ends the transfer before its body.
        QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [&, reply] {
            const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
            if (statusOk() && length.isValid())
                tooLarge(length.toLongLong());
        });
        // The reply is always drained, so unwanted bodies do not pile up in its buffer; only 2xx
        // bytes reach the file.
        QObject::connect(reply, &QNetworkReply::readyRead, reply, [&, reply] {
            const QByteArray chunk = reply->readAll();
            if (statusOk())
                keep(chunk); // error pages and redirect bodies are not kept
        });
        if (options.progress) {
            QObject::connect(reply, &QNetworkReply::downloadProgress, reply,
                             [&](qint64 received, qint64 total) {
                                 if (statusOk())
                                     options.progress(received, total);
                             });
        }

        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        // A stop is noticed also while the server sends nothing.
        QTimer stopPoll;
        // The stopped flag makes the reply abort once, even if stopRequested keeps returning true
        // on later ticks.
        if (options.stopRequested) {
            stopPoll.setInterval(50);
            QObject::connect(&stopPoll, &QTimer::timeout, reply, [&, reply] {
                if (!stopped && options.stopRequested()) {
                    stopped = true;
                    reply->abort();
                }
            });
            stopPoll.start();
        }
        QTimer deadline;
        // The deadline is what remains of the whole download across hops: totalTimeoutMs 10000
        // with 7000 ms gone gives 3000 ms, and 0 once it is spent.
        if (options.totalTimeoutMs > 0) {
            deadline.setSingleShot(true);
            QObject::connect(&deadline, &QTimer::timeout, reply, [&, reply] {
                overTime = true;
                reply->abort();
            });
            deadline.start(int(std::max<qint64>(0, options.totalTimeoutMs - clock.elapsed())));
        }
        // A reply that has already finished would never emit finished again, so waiting on it
        // would block forever.
        if (!reply->isFinished())
            loop.exec(options.allowUserInput ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
        stopPoll.stop();
        deadline.stop();
        // Bytes buffered after the last readyRead are kept here, before the reply is gone.
        if (statusOk())
            keep(reply->readAll());

        // Everything needed is copied out because the reply is deleted next, which also cuts the
        // lambdas that capture this hop's locals.
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        const QUrl location =
            reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
        const QNetworkReply::NetworkError netError = reply->error();
        const QString netErrorText = reply->errorString();
        const QString reason =
            reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
        delete reply;

        // These three causes abort the reply, which would otherwise show up as
        // OperationCanceledError and be taken for the idle timeout, so they are checked first.
        if (!failure.isEmpty())
            break;
        if (stopped) {
            kind = DownloadFailure::Stopped;
            failure = QCoreApplication::translate("plat", "Stopped");
            break;
        }
        if (overTime) {
            kind = DownloadFailure::TimedOut;
            failure = QCoreApplication::translate("plat", "Not done within %1 seconds")
                          .arg(options.totalTimeoutMs / 1000.0);
            break;
        }
        if (status >= 300 && status < 400 && location.isValid()) {
            const QUrl next = current.resolved(location);
            // Both refusals below report as Network. With maxRedirects 5, hops 0 to 4 follow their
            // redirect and the sixth redirect is refused.
            kind = DownloadFailure::Network;
            if (next.scheme().toLower() != scheme) {
                failure = QCoreApplication::translate("plat", "Redirect to another kind of "
                                                              "address refused: %1")
                              .arg(next.toString());
            } else if (hop >= options.maxRedirects) {
                failure = QCoreApplication::translate("plat", "Too many redirects");
            } else {
                current = next;
                continue;
            }
            break;
        }
        if (netError == QNetworkReply::OperationCanceledError) {
            // Only the idle timeout cancels a reply here.
            kind = DownloadFailure::TimedOut;
            failure = QCoreApplication::translate("plat", "No data for %1 seconds")
                          .arg(options.idleTimeoutMs / 1000.0);
        } else if (netError != QNetworkReply::NoError && !(status >= 400)) {
            kind = DownloadFailure::Network;
            failure = netErrorText;
        } else if (status < 200 || status >= 300) {
            kind = DownloadFailure::HttpStatus;
            failure = QCoreApplication::translate("plat", "The server answered %1 %2")
                          .arg(status)
                          .arg(reason);
        } else if (const qint64 want = length.isValid() ? length.toLongLong() : options.expectedSize;
                   want >= 0 && want != written) {
            // The size checked is Content-Length when sent, else expectedSize, and -1 skips the
            // check. Example: Content-Length 5000 with 4096 bytes written gives "4096 of 5000".
            kind = DownloadFailure::Incomplete;
            failure = QCoreApplication::translate("plat", "Incomplete transfer: %1 of %2 bytes")
                          .arg(written)
                          .arg(want);
        }
        break;
    }

    // Any failure text means failure; a failure recorded without its own kind is reported as
    // Network.
    if (!failure.isEmpty()) {
        file.cancelWriting();
        g_lastFailure = kind == DownloadFailure::None ? DownloadFailure::Network : kind;
        setError(error, failure);
        return false;
    }
    // commit puts the temporary file in place of the target; if that fails, the CannotWrite set
    // here stays.
    g_lastFailure = DownloadFailure::CannotWrite;
    if (!file.commit()) {
        setError(error, QCoreApplication::translate("plat", "Cannot write %1: %2")
                            .arg(filePath, file.errorString()));
        return false;
    }
    g_lastFailure = DownloadFailure::None;
    return true;
}

DownloadFailure lastDownloadFailure()
{
    return g_lastFailure;
}

// None maps to an empty string; every other kind has its own sentence.
QString downloadFailureText(DownloadFailure failure)
{
    switch (failure) {
    case DownloadFailure::None:
        return QString();
    case DownloadFailure::NotHttp:
        return QStringLiteral("주소가 올바른 인터넷 주소가 아닙니다.");
    case DownloadFailure::CannotWrite:
        return QStringLiteral("받은 파일을 저장할 수 없습니다.");
    case DownloadFailure::Network:
        return QStringLiteral("서버에 연결할 수 없습니다.");
    case DownloadFailure::HttpStatus:
        return QStringLiteral("서버가 오류로 응답했습니다.");
    case DownloadFailure::Incomplete:
        return QStringLiteral("파일을 끝까지 받지 못했습니다.");
    case DownloadFailure::TimedOut:
        return QStringLiteral("서버가 제시간에 응답하지 않았습니다.");
    case DownloadFailure::Stopped:
        return QStringLiteral("전송을 멈췄습니다.");
    case DownloadFailure::TooLarge:
        return QStringLiteral("서버가 보낸 파일이 허용된 크기보다 큽니다.");
    }
    return QString();
}

qint64 queryContentLength(const QString &url, int timeoutMs)
{
    // The list has exactly one entry, so index 0 always exists; the -1 default is never used.
    return queryContentLengths({url}, timeoutMs).value(0, -1);
}

QVector<qint64> queryContentLengths(const QStringList &urls, int timeoutMs)
{
    // Every size starts at -1; only a 2xx answer without error and with a valid, non-negative
    // Content-Length replaces it.
    QVector<qint64> sizes(urls.size(), -1);
    QNetworkAccessManager manager;
    manager.setProxyFactory(new ProxyFactory);
    QEventLoop loop;
    // The finished handler lowers running before it may start a redirect hop, which raises it
    // again, so the loop quits only when no request is left.
    int running = 0;
    // Each answer either gives the size, follows a redirect or ends the ask.
    std::function<void(int, QUrl, int)> ask = [&](int index, const QUrl &current, int hop) {
        QNetworkReply *reply = manager.head(makeRequest(current, timeoutMs));
        ++running;
        QObject::connect(reply, &QNetworkReply::finished, &loop, [&, reply, index, current, hop] {
            // deleteLater, because the reply is still emitting finished while this runs.
            reply->deleteLater();
            --running;
            const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
            const QUrl location = reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
            const bool failed = reply->error() != QNetworkReply::NoError;
            if (status >= 300 && status < 400 && location.isValid()) {
                const QUrl next = current.resolved(location);
                // Redirects are followed only within the same scheme and for at most 5 extra hops;
                // otherwise the size stays -1.
                if (next.scheme().toLower() == current.scheme().toLower() && hop < 5)
                    ask(index, next, hop + 1);
            } else if (!failed && status >= 200 && status < 300 && length.isValid()) {
                bool ok = false;
                const qint64 n = length.toLongLong(&ok);
                sizes[index] = ok && n >= 0 ? n : -1;
            }
            if (running == 0)
                loop.quit();
        });
    };
    // Addresses that are invalid or not HTTP(S) are never asked and keep -1.
    for (int i = 0; i < urls.size(); ++i)
        if (const QUrl url(urls[i]); isHttpUrl(url))
            ask(i, url, 0);
    // One deadline covers the whole set; when nothing was started, the loop is skipped.
    if (running > 0) {
        QTimer deadline;
        deadline.setSingleShot(true);
        QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
        deadline.start(timeoutMs);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    // Replies still running are aborted with the manager; their sizes stay -1.
    const QList<QNetworkReply *> left = manager.findChildren<QNetworkReply *>();
    for (QNetworkReply *r : left) {
        // Disconnecting from the loop stops the finished handlers, which touch this function's
        // locals, from running when abort emits finished.
        r->disconnect(&loop);
        r->abort();
    }
    return sizes;
}

} // namespace plat
