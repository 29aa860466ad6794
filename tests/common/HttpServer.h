#pragma once
// A small HTTP/1.1 server on 127.0.0.1 for download tests: canned answers
// by path (GET and HEAD), any other path 404; an answer may also be cut in
// the middle of a chunked body, never sent, sent without end or a byte at a
// time. Records what was asked.
#include <QByteArray>
#include <QHostAddress>
#include <QMap>
#include <QObject>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>

namespace httptest {

class HttpServer : public QObject {
public:
    // Stall: no answer to GET; Silent: no answer at all (HEAD too);
    // Endless: a body without length that never ends; Trickle: the body's
    // length announced, then one byte every 100 ms.
    enum class Mode { Whole, NoLength, CutChunked, Stall, Silent, Endless, Trickle };
    struct Answer {
        int status = 200;
        QByteArray body;
        Mode mode = Mode::Whole;
    };

    HttpServer()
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
    void add(const QString &path, const QByteArray &body, Mode mode = Mode::Whole, int status = 200)
    {
        m_answers[path] = Answer{status, body, mode};
    }
    // "GET /x", "HEAD /x" in order.
    const QStringList &requests() const { return m_requests; }
    int count(const QString &methodAndPath) const { return int(m_requests.count(methodAndPath)); }

private:
    void serve(QTcpSocket *s)
    {
        QByteArray &buf = m_pending[s];
        buf += s->readAll();
        if (buf.indexOf("\r\n\r\n") < 0)
            return;
        const QList<QByteArray> words = buf.left(buf.indexOf("\r\n")).split(' ');
        m_pending.remove(s);
        const QByteArray method = words.value(0);
        const QString path = QString::fromUtf8(QByteArray::fromPercentEncoding(words.value(1)));
        m_requests << QString::fromLatin1(method) + QLatin1Char(' ') + path;
        const bool head = method == "HEAD";
        const Answer a = m_answers.value(path, Answer{404, "not found", Mode::Whole});
        if ((a.mode == Mode::Stall && !head) || a.mode == Mode::Silent)
            return; // keeps the connection open and sends nothing
        if ((a.mode == Mode::Endless || a.mode == Mode::Trickle) && !head) {
            const bool endless = a.mode == Mode::Endless;
            QByteArray start = "HTTP/1.1 200 OK\r\n";
            if (!endless)
                start += "Content-Length: " + QByteArray::number(a.body.size()) + "\r\n";
            s->write(start + "Connection: close\r\n\r\n");
            auto *timer = new QTimer(s);
            auto sent = std::make_shared<qsizetype>(0);
            connect(timer, &QTimer::timeout, s, [s, endless, sent, body = a.body] {
                if (endless)
                    s->write(QByteArray(64 * 1024, 'e'));
                else if (*sent < body.size())
                    s->write(body.mid((*sent)++, 1));
            });
            timer->start(endless ? 1 : 100);
            return;
        }
        QByteArray out = "HTTP/1.1 " + QByteArray::number(a.status) + (a.status == 200 ? " OK" : " Error") + "\r\n";
        if (a.mode == Mode::CutChunked && !head) {
            out += "Transfer-Encoding: chunked\r\nConnection: close\r\n\r\n";
            const QByteArray half = a.body.left(a.body.size() / 2);
            out += QByteArray::number(a.body.size(), 16) + "\r\n" + half;
            s->write(out);
            s->flush();
            s->disconnectFromHost();
            return;
        }
        if (a.mode != Mode::NoLength)
            out += "Content-Length: " + QByteArray::number(a.body.size()) + "\r\n";
        out += "Connection: close\r\n\r\n";
        if (!head)
            out += a.body;
        s->write(out);
        s->disconnectFromHost();
    }

    QTcpServer m_server;
    QMap<QString, Answer> m_answers;
    QMap<QTcpSocket *, QByteArray> m_pending;
    QStringList m_requests;
};

} // namespace httptest
