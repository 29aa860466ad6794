/*
 * Tests downloadFile against CannedServer, a local HTTP server that answers from a map of path to
 * response and records each request head. Successful downloads check file contents, the User-Agent
 * line, progress reports and chunked bodies; failing ones check that error text is set, the target
 * keeps its old contents and no other file is left in the folder. Redirects within http, relative
 * ones included, are followed, and the online-state override is exercised last.
 */
#include "platform/Net.h"

#include "common/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QTcpServer>
#include <QTcpSocket>
#include <gtest/gtest.h>

using namespace plat;

namespace {

// A tiny HTTP server on 127.0.0.1 with canned answers by path. Each answer
// is sent as given and the connection closed afterwards, unless the path
// is "/silent", which never answers.
class CannedServer : public QObject {
public:
    CannedServer()
    {
        // Listening without a port picks a free one, which url() reads back.
        EXPECT_TRUE(server.listen(QHostAddress::LocalHost));
        connect(&server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *s = server.nextPendingConnection()) {
                // One readyRead may bring only part of a request, so serve collects bytes per
                // socket until the head is complete.
                connect(s, &QTcpSocket::readyRead, s, [this, s] { serve(s); });
                connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            }
        });
    }

    QString url(const QString &path) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(server.serverPort()).arg(path);
    }

    void add(const QString &path, const QByteArray &response) { answers[path] = response; }

    // Carries an exact Content-Length and Connection: close, so serve closes the socket after
    // writing it.
    static QByteArray ok(const QByteArray &body)
    {
        return "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nContent-Length: "
               + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
    }
    static QByteArray status(int code, const QByteArray &reason, const QByteArray &body)
    {
        return "HTTP/1.1 " + QByteArray::number(code) + " " + reason
               + "\r\nContent-Type: text/html\r\nContent-Length: "
               + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
    }
    // No Connection: close here, so serve leaves the socket open after the redirect.
    static QByteArray redirect(const QString &to)
    {
        return "HTTP/1.1 302 Found\r\nLocation: " + to.toUtf8()
               + "\r\nContent-Length: 5\r\n\r\nmoved";
    }

    QList<QByteArray> requests; // request heads as received

private:
    void serve(QTcpSocket *s)
    {
        QByteArray &buf = pending[s];
        buf += s->readAll();
        // The head ends at the first blank line; until it arrives the bytes wait in pending and
        // nothing is answered.
        const qsizetype end = buf.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        const QByteArray head = buf.left(end);
        pending.remove(s);
        requests.append(head);
        // For "GET /big HTTP/1.1" the second word is /big; a request line with fewer than two
        // words gives an empty path, which gets the 404.
        const QList<QByteArray> words = head.left(head.indexOf("\r\n")).split(' ');
        const QString path = words.size() > 1 ? QString::fromLatin1(words[1]) : QString();
        if (path == QLatin1String("/silent"))
            return;
        const QByteArray answer = answers.value(path, status(404, "Not Found", "<html>nothing</html>"));
        s->write(answer);
        // Answers without "Connection: close" keep the connection open.
        if (answer.contains("Connection: close"))
            s->disconnectFromHost();
    }

    QTcpServer server;
    QMap<QString, QByteArray> answers;
    QMap<QTcpSocket *, QByteArray> pending;
};

QByteArray readAll(const QString &path)
{
    QFile f(path);
    // An unreadable file reads as <missing>, so a missing file cannot pass for an empty one.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

QByteArray sampleBody()
{
    QByteArray body;
    // 200000 bytes cycling through a..z, so dropped or misplaced bytes change the content.
    for (int i = 0; i < 200000; ++i)
        body.append(char('a' + i % 26));
    return body;
}

} // namespace

TEST(Net, DownloadsTheBodyIntoTheFile)
{
    CannedServer srv;
    const QByteArray body = sampleBody();
    srv.add("/version.dat", CannedServer::ok("[Update]\r\nVersion=20240101\r\n"));
    srv.add("/big", CannedServer::ok(body));
    srv.add("/empty", CannedServer::ok(""));
    // Chunks of 5 and 6 bytes, then a zero-length chunk: the file must hold the decoded 11 bytes
    // without the framing.
    srv.add("/chunked", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nConnection: close"
                        "\r\n\r\n5\r\nhello\r\n6\r\n world\r\n0\r\n\r\n");
    const QString dir = testenv::makeTempDir();

    QString error;
    ASSERT_TRUE(downloadFile(srv.url("/version.dat"), dir + "/version.dat", &error))
        << error.toStdString();
    EXPECT_EQ(readAll(dir + "/version.dat"), "[Update]\r\nVersion=20240101\r\n");
    ASSERT_FALSE(srv.requests.isEmpty());
    EXPECT_TRUE(srv.requests.last().contains("User-Agent: My Agent\r\n"));
    EXPECT_TRUE(srv.requests.last().startsWith("GET /version.dat HTTP/1.1"));

    qint64 lastReceived = -1, lastTotal = -1;
    int calls = 0;
    DownloadOptions opt;
    // Received counts must never go down, and the last call must report the full size as both
    // received and total.
    opt.progress = [&](qint64 r, qint64 t) {
        EXPECT_GE(r, lastReceived);
        lastReceived = r;
        lastTotal = t;
        ++calls;
    };
    ASSERT_TRUE(downloadFile(srv.url("/big"), dir + "/big.bin", &error, opt));
    EXPECT_EQ(readAll(dir + "/big.bin"), body);
    EXPECT_GT(calls, 0);
    EXPECT_EQ(lastReceived, body.size());
    EXPECT_EQ(lastTotal, body.size());

    EXPECT_TRUE(downloadFile(srv.url("/empty"), dir + "/empty.txt"));
    EXPECT_EQ(readAll(dir + "/empty.txt"), "");
    EXPECT_TRUE(downloadFile(srv.url("/chunked"), dir + "/chunked.txt"));
    EXPECT_EQ(readAll(dir + "/chunked.txt"), "hello world");
}

TEST(Net, FailuresLeaveTheTargetAsItWas)
{
    CannedServer srv;
    srv.add("/gone", CannedServer::status(404, "Not Found", "<html>404</html>"));
    srv.add("/broken", CannedServer::status(500, "Internal Server Error", "<html>500</html>"));
    // Announces 1000 bytes but sends 15 and closes.
    srv.add("/short", "HTTP/1.1 200 OK\r\nContent-Length: 1000\r\nConnection: close\r\n\r\n"
                      "only part of it");
    srv.add("/to-https", CannedServer::redirect("https://127.0.0.1:1/version.dat"));
    srv.add("/to-ftp", CannedServer::redirect("ftp://127.0.0.1/version.dat"));
    // The redirect points back at itself, so the client has to notice the loop to fail.
    srv.add("/loop", CannedServer::redirect(srv.url("/loop")));

    const QString dir = testenv::makeTempDir();
    const QString target = dir + "/version.dat";
    {
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old contents");
    }
    DownloadOptions quick;
    // A 300 ms idle limit makes the /silent case end quickly.
    quick.idleTimeoutMs = 300;
    struct Case { QString url; const char *what; };
    const Case cases[] = {
        {srv.url("/gone"), "404"},
        {srv.url("/broken"), "500"},
        {srv.url("/short"), "connection closed mid-body"},
        {srv.url("/to-https"), "redirect to another scheme"},
        {srv.url("/to-ftp"), "redirect to ftp"},
        {srv.url("/loop"), "redirect loop"},
        {srv.url("/silent"), "no answer"},
        {QStringLiteral("http://127.0.0.1:1/none"), "connection refused"},
        {QStringLiteral("ftp://127.0.0.1/x"), "not HTTP"},
        {QStringLiteral("file:///etc/passwd"), "not HTTP"},
        {QStringLiteral("not a url"), "not an address"},
    };
    for (const auto &c : cases) {
        QString error;
        // Every case must fail, fill error and leave the old contents in place.
        EXPECT_FALSE(downloadFile(c.url, target, &error, quick)) << c.what;
        EXPECT_FALSE(error.isEmpty()) << c.what;
        EXPECT_EQ(readAll(target), "old contents") << c.what;
    }
    // No temporary files left behind.
    EXPECT_EQ(QDir(dir).entryList(QDir::Files | QDir::Hidden), QStringList{"version.dat"});

    // A missing target folder is an error too.
    QString error;
    srv.add("/fine", CannedServer::ok("x"));
    // The server would answer, so the failure comes from the missing folder alone.
    EXPECT_FALSE(downloadFile(srv.url("/fine"), dir + "/no/such/folder/x.dat", &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(Net, RedirectsWithinTheSchemeAreFollowed)
{
    CannedServer srv;
    srv.add("/final", CannedServer::ok("arrived"));
    srv.add("/step2", CannedServer::redirect(srv.url("/final")));
    // The relative Location must be resolved against the URL that gave it, here to /step2 on the
    // same server.
    srv.add("/step1", CannedServer::redirect("/step2")); // relative location
    const QString dir = testenv::makeTempDir();
    QString error;
    ASSERT_TRUE(downloadFile(srv.url("/step1"), dir + "/r.txt", &error)) << error.toStdString();
    EXPECT_EQ(readAll(dir + "/r.txt"), "arrived");
}

TEST(Net, OnlineStateCanBeFixedForTests)
{
    // The override decides the answer until nullopt hands it back to the system check.
    setInternetConnectedOverride(false);
    EXPECT_FALSE(isInternetConnected());
    setInternetConnectedOverride(true);
    EXPECT_TRUE(isInternetConnected());
    setInternetConnectedOverride(std::nullopt);
    (void)isInternetConnected(); // the system's answer, whatever it is
}
