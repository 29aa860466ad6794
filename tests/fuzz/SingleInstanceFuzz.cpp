// Single-instance messages: any bytes sent by a second program to the running
// one's socket. Only the activation message may activate it.
#include "FuzzCommon.h"

#include "desktop/SingleInstance.h"

#include <QElapsedTimer>
#include <QLocalSocket>

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    vlfuzz::env();
    static int activations = 0;
    // Both instances are made on the first input and kept for the whole run. The process id in
    // each name keeps two fuzzing processes off the same socket.
    static const std::vector<SingleInstance *> instances = [] {
        std::vector<SingleInstance *> all;
        for (const char *program : {"vellora", "sorvane"}) {
            auto *s = new SingleInstance(
                QStringLiteral("%1-fuzz-%2").arg(QLatin1String(program)).arg(QCoreApplication::applicationPid()));
            s->setActivateHandler([] { ++activations; });
            if (!s->listen())
                vlfuzz::fail("cannot listen");
            all.push_back(s);
        }
        return all;
    }();
    const QByteArray bytes = vlfuzz::bytes(data, size);
    for (SingleInstance *instance : instances) {
        // Reset for each instance, so the checks below count only what this input did to this one.
        activations = 0;
        QLocalSocket socket;
        socket.connectToServer(instance->serverName());
        if (!socket.waitForConnected(1000))
            vlfuzz::fail("cannot connect");
        socket.write(bytes);
        socket.waitForBytesWritten(1000);
        socket.disconnectFromServer();
        if (socket.state() != QLocalSocket::UnconnectedState)
            socket.waitForDisconnected(1000);
        // The running side reads what came and drops the connection.
        QElapsedTimer t;
        t.start();
        // Events are pumped and deferred deletions run until the instance has no socket child
        // left, for at most a second. A connection that is still there after that is reported.
        do {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        } while (!instance->findChildren<QLocalSocket *>().isEmpty() && t.elapsed() < 1000);
        vlfuzz::check(instance->findChildren<QLocalSocket *>().isEmpty(), "connection kept");
        // Bytes starting with the activation line may activate at most once, but they are not
        // required to. Any other bytes must not activate at all.
        const bool activating = bytes.startsWith("ACTIVATE\n");
        vlfuzz::check(activations <= 1, "activated more than once");
        if (!activating)
            vlfuzz::check(activations == 0, "activated by another message");
    }
    return 0;
}
