#pragma once
// Shared pieces of the start-up tests: a program folder, user folder and
// settings store of the test's own, files written into them, and a small
// HTTP server on 127.0.0.1.
#include "common/TestEnv.h"
#include "platform/Paths.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QTcpServer>
#include <QTcpSocket>
#include <gtest/gtest.h>

namespace startuptest {

// Gives each test an empty program folder, user folder and registry.
class StartupFixture : public ::testing::Test {
protected:
    // Writes a file below the program folder (creating its folders).
    void put(const QString &relative, const QByteArray &content = {}) const
    {
        testenv::writeFile(program + QLatin1Char('/') + relative, content);
    }

    testenv::ProgramEnv env;
    const QString &program = env.program;
    const QString &user = env.user;
};

// Runs the event loop until done() holds or a generous bound passes.
template <class F>
bool waitUntil(F done)
{
    QDeadlineTimer deadline(10000);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

// A tiny HTTP server on 127.0.0.1 with canned answers by path; any other
// path answers 404. Records the paths asked for.
class LocalHttpServer : public QObject {
public:
    LocalHttpServer()
    {
        EXPECT_TRUE(m_server.listen(QHostAddress::LocalHost));
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *s = m_server.nextPendingConnection()) {
                connect(s, &QTcpSocket::readyRead, s, [this, s] { serve(s); });
                connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            }
        });
    }

    QString url(const QString &path = {}) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path);
    }
    void addFile(const QString &path, const QByteArray &body) { m_bodies[path] = body; }
    const QStringList &requests() const { return m_requests; }

private:
    void serve(QTcpSocket *s)
    {
        QByteArray &buf = m_pending[s];
        buf += s->readAll();
        const qsizetype end = buf.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        const QByteArray line = buf.left(buf.indexOf("\r\n"));
        m_pending.remove(s);
        const QList<QByteArray> words = line.split(' ');
        const QString path = words.size() > 1 ? QString::fromLatin1(words[1]) : QString();
        m_requests << path;
        QByteArray answer;
        if (m_bodies.contains(path)) {
            const QByteArray body = m_bodies[path];
            answer = "HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(body.size())
                     + "\r\nConnection: close\r\n\r\n" + body;
        } else {
            answer = "HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\nConnection: close\r\n\r\nnot found";
        }
        s->write(answer);
        s->disconnectFromHost();
    }

    QTcpServer m_server;
    QMap<QString, QByteArray> m_bodies;
    QMap<QTcpSocket *, QByteArray> m_pending;
    QStringList m_requests;
};

} // namespace startuptest
