/*
 * Keeps one listener per user on a named local socket so that a later start can wake an earlier
 * one. A later start calls notifyRunning, which connects, sends the single activation line and
 * hangs up. listen refuses a name that another live instance answers on, and otherwise clears any
 * stale socket before listening. acceptConnections reads each incoming line and calls the
 * activation handler on an exact match. WriteOpenHandle and ReadOpenHandle keep a window number in
 * an INI file in the program folder.
 */
#include "desktop/SingleInstance.h"

#include "platform/Paths.h"
#include "sheet/QV_Commlib.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QWidget>

namespace {

// The whole message, newline included: the listener compares a full line against it, so both sides
// must send and expect exactly these bytes.
const QByteArray kActivate = QByteArrayLiteral("ACTIVATE\n");

QString programIni(const QString &iniName)
{
    return QDir(plat::programFolder()).filePath(iniName);
}

} // namespace

SingleInstance::SingleInstance(const QString &serverName, QObject *parent)
    : QObject(parent), m_name(serverName.isEmpty() ? defaultServerName() : serverName)
{
}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::defaultServerName()
{
    QString user = qEnvironmentVariable("USER");
    if (user.isEmpty())
        user = qEnvironmentVariable("USERNAME");
    // The name ends in the first 12 hex digits of a SHA-1 of the user folder, so two user folders
    // get different sockets even under the same user name.
    const QByteArray hash = QCryptographicHash::hash(plat::userFolder().toUtf8(), QCryptographicHash::Sha1).toHex();
    return plat::applicationKey() + QLatin1Char('-') + user + QLatin1Char('-') + QString::fromLatin1(hash.left(12));
}

bool SingleInstance::notifyRunning(int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(m_name);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    socket.write(kActivate);
    // The write's result is not checked, so true means only that a listener accepted the
    // connection.
    socket.waitForBytesWritten(timeoutMs);
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(timeoutMs);
    return true;
}

bool SingleInstance::listen()
{
    if (isListening())
        return true;
    // A name in use by a running instance stays its own (a listen with
    // access options would silently replace its socket).
    {
        QLocalSocket probe;
        probe.connectToServer(m_name);
        // Any answer within 500 ms means a live instance owns the name, and this instance must not
        // take it over.
        if (probe.waitForConnected(500)) {
            probe.disconnectFromServer();
            return false;
        }
    }
    // Drops a server left from an earlier failed attempt before making a new one.
    delete m_server;
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::acceptConnections);
    if (m_server->listen(m_name))
        return true;
    // A socket file left by an instance that is gone.
    QLocalServer::removeServer(m_name);
    // The second attempt, made after removing the leftover, gives the answer.
    return m_server->listen(m_name);
}

bool SingleInstance::isListening() const
{
    return m_server && m_server->isListening();
}

void SingleInstance::acceptConnections()
{
    // Drains every pending connection, and each socket deletes itself once it is disconnected.
    while (QLocalSocket *s = m_server->nextPendingConnection()) {
        connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
        auto handle = [this, s] {
            if (!s->canReadLine())
                return;
            // The read is capped, and a line that differs in any byte, a missing newline included,
            // is ignored; either way the client is then disconnected.
            const QByteArray line = s->readLine(64);
            if (line == kActivate && m_activate)
                m_activate();
            s->disconnectFromServer();
        };
        connect(s, &QLocalSocket::readyRead, s, handle);
        handle(); // the message may have arrived with the connection
    }
}

void SingleInstance::bringToFront(QWidget *window)
{
    if (!window)
        return;
    window->show();
    // Clears only the minimized bit, so a maximized or full-screen state survives.
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->raise();
    // Its stay-on-top tool windows come back above it (without a window
    // manager nothing else keeps them there).
    for (QWidget *child : window->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (child->isWindow() && child->isVisible() && child->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
            child->raise();
    window->activateWindow();
}

void WriteOpenHandle(qint64 handle, const QString &iniName)
{
    WriteIniString(programIni(iniName), QStringLiteral("OPENHANDLE"), QStringLiteral("HANDLE"), QString::number(handle));
}

qint64 ReadOpenHandle(const QString &iniName)
{
    bool ok = false;
    const qint64 h = ReadIniString(programIni(iniName), QStringLiteral("OPENHANDLE"), QStringLiteral("HANDLE")).toLongLong(&ok);
    // A missing or non-numeric entry gives 0, the same as a stored 0.
    return ok ? h : 0;
}
