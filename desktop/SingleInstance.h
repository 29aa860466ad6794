#pragma once
// Hand-over to a running instance: the first instance of a user listens on a
// local socket; a later start reaches it and asks it to bring its main window
// to the front, then starts on as an instance of its own.
#include <QObject>
#include <QString>
#include <functional>

class QLocalServer;
class QWidget;

class SingleInstance : public QObject {
    Q_OBJECT
public:
    // serverName: the socket name; defaultServerName() when empty.
    explicit SingleInstance(const QString &serverName = {}, QObject *parent = nullptr);
    ~SingleInstance() override;

    // Per user and per program ("Vellora-<user>-<hash of the user folder>").
    static QString defaultServerName();
    const QString &serverName() const { return m_name; }

    // When an instance answers on the socket, asks it to come to the front
    // and returns true. False when none is running.
    bool notifyRunning(int timeoutMs = 2000);

    // Listens for later starts; a socket left by an instance that is gone is
    // removed first. False when the name is taken by a running instance.
    bool listen();
    bool isListening() const;

    // Called when a later start asks this instance to come to the front.
    void setActivateHandler(std::function<void()> handler) { m_activate = std::move(handler); }

    // Shows, restores and raises a window (its visible stay-on-top tool
    // windows above it) and gives it the focus.
    static void bringToFront(QWidget *window);

private:
    void acceptConnections();

    QString m_name;
    QLocalServer *m_server = nullptr;
    std::function<void()> m_activate;
};

// [OPENHANDLE] "HANDLE" of the program's INI file beside it (Label.Dat,
// Sorvane.Dat): the number of the running instance's window (written to the
// user's copy). A value that is not a number reads as 0.
void WriteOpenHandle(qint64 handle, const QString &iniName = QStringLiteral("Label.Dat"));
qint64 ReadOpenHandle(const QString &iniName = QStringLiteral("Label.Dat"));
