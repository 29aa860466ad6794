#include "platform/Net.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkInformation>
#include <QNetworkInterface>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QUrl>

namespace plat {

namespace {

std::optional<bool> g_connectedOverride;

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
    QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery &query) override
    {
        if (isLocalHost(query.peerHostName()))
            return {QNetworkProxy(QNetworkProxy::NoProxy)};
        return systemProxyForQuery(query);
    }
};

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

} // namespace

bool isInternetConnected()
{
    if (g_connectedOverride)
        return *g_connectedOverride;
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
    if (!url.isValid() || url.host().isEmpty()
        || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        setError(error, QCoreApplication::translate("plat", "Not an HTTP address: %1")
                            .arg(urlText));
        return false;
    }

    QSaveFile file(filePath);
    if (!file.open(QIODevice::WriteOnly)) {
        setError(error, QCoreApplication::translate("plat", "Cannot write %1: %2")
                            .arg(filePath, file.errorString()));
        return false;
    }

    QNetworkAccessManager manager;
    manager.setProxyFactory(new ProxyFactory);

    QString failure;
    bool writeFailed = false;
    qint64 written = 0;
    QUrl current = url;
    for (int hop = 0;; ++hop) {
        QNetworkRequest request(current);
        request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("My Agent"));
        // Asked for plainly, so that Content-Length counts the bytes we keep.
        request.setRawHeader("Accept-Encoding", "identity");
        request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                             QNetworkRequest::AlwaysNetwork);
        request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
        // Redirects are followed below, where their scheme is checked.
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                             QNetworkRequest::ManualRedirectPolicy);
        request.setTransferTimeout(options.idleTimeoutMs);

        QNetworkReply *reply = manager.get(request);
        auto statusOk = [reply] {
            const int status =
                reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            return status >= 200 && status < 300;
        };
        auto keep = [&](const QByteArray &chunk) {
            if (writeFailed || chunk.isEmpty())
                return;
            if (file.write(chunk) != chunk.size()) {
                writeFailed = true;
                failure = QCoreApplication::translate("plat", "Cannot write %1: %2")
                              .arg(filePath, file.errorString());
                reply->abort();
                return;
            }
            written += chunk.size();
        };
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
        if (!reply->isFinished())
            loop.exec(QEventLoop::ExcludeUserInputEvents);
        if (statusOk())
            keep(reply->readAll());

        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        const QUrl location =
            reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
        const QNetworkReply::NetworkError netError = reply->error();
        const QString netErrorText = reply->errorString();
        const QString reason =
            reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
        delete reply;

        if (!failure.isEmpty())
            break;
        if (status >= 300 && status < 400 && location.isValid()) {
            const QUrl next = current.resolved(location);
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
        if (netError != QNetworkReply::NoError && !(status >= 400))
            failure = netErrorText;
        else if (status < 200 || status >= 300)
            failure = QCoreApplication::translate("plat", "The server answered %1 %2")
                          .arg(status)
                          .arg(reason);
        else if (length.isValid() && length.toLongLong() != written)
            failure = QCoreApplication::translate("plat", "Incomplete transfer: %1 of %2 bytes")
                          .arg(written)
                          .arg(length.toLongLong());
        break;
    }

    if (!failure.isEmpty()) {
        file.cancelWriting();
        setError(error, failure);
        return false;
    }
    if (!file.commit()) {
        setError(error, QCoreApplication::translate("plat", "Cannot write %1: %2")
                            .arg(filePath, file.errorString()));
        return false;
    }
    return true;
}

} // namespace plat
