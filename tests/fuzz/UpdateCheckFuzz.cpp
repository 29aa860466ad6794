// Downloads and the update check's version file: the input is what a server
// answers (status line, headers, body) to the download of the version file,
// served from 127.0.0.1 (as DownloadVersionFile fetches it); then the same
// bytes are read as the version file itself. The offered version is read and
// compared as the update checks of both programs do; Sorvane's also reads the
// bytes as its CDRUpdateType.dat.
#include "FuzzCommon.h"

#include "cdlabel/CDUpdateCheck.h"
#include "desktop/UpdateCheck.h"
#include "sheet/QV_Commlib.h"
#include "platform/Net.h"
#include "platform/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTcpServer>
#include <QTcpSocket>

namespace {

// Answers every request with the given bytes and closes the connection.
class CannedServer {
public:
    CannedServer()
    {
        server.listen(QHostAddress::LocalHost);
        QObject::connect(&server, &QTcpServer::newConnection, &server, [this] {
            while (QTcpSocket *s = server.nextPendingConnection()) {
                QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
                QObject::connect(s, &QTcpSocket::readyRead, s, [this, s] {
                    if (!s->readAll().contains("\r\n\r\n") || s->property("answered").toBool())
                        return;
                    s->setProperty("answered", true);
                    s->write(answer);
                    s->disconnectFromHost();
                });
            }
        });
    }
    QString url() const
    {
        return QStringLiteral("http://127.0.0.1:%1/version.dat").arg(server.serverPort());
    }
    QTcpServer server;
    QByteArray answer;
};

void checkVersion()
{
    const QString offered = OfferedVersion();
    VersionSortsBefore(offered, QStringLiteral("20100723"));
    VersionSortsBefore(QStringLiteral("20080423"), offered);
    sorvane::CDUpdateFacts facts;
    facts.hasPrgUpdate = true;
    facts.cdrVersion = ReadIniString(plat::writePath(QStringLiteral("version.dat")), QStringLiteral("Update"),
                                     QStringLiteral("Version"));
    facts.offeredVersion = offered;
    const sorvane::CDUpdateDecision d = sorvane::DecideCDUpdate(facts);
    vlfuzz::check(d.settingsFile == QLatin1String("CDRUpdateType.dat"), "updater path without its settings");
    vlfuzz::check(d.offer == VersionSortsBefore(d.installedVersion, offered), "offer against the comparison");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    auto &env = vlfuzz::env();
    static CannedServer *server = [&env] {
        const QString program = env.dir() + QStringLiteral("/program");
        QDir().mkpath(program);
        plat::setProgramFolder(program);
        return new CannedServer;
    }();
    const QByteArray bytes = vlfuzz::bytes(data, size);
    const QString versionFile = plat::writePath(QStringLiteral("version.dat"));
    QFile::remove(versionFile);

    server->answer = bytes;
    // Through DownloadVersionFile (its size cap), with a shorter time bound:
    // Qt waits that long on some broken answers (a chunked body cut off by a
    // close).
    if (DownloadVersionFile(server->url(), 1500)) {
        vlfuzz::check(QFileInfo(versionFile).size() <= kVersionFileMaxBytes, "version file beyond its cap");
        checkVersion();
    }

    QFile f(versionFile);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        f.write(bytes);
        f.close();
        checkVersion();
    }
    return 0;
}
