#pragma once
// Shared pieces of the start-up tests: a program folder, user folder and
// settings store of the test's own, files written into them, and a small
// HTTP server on 127.0.0.1.
#include "common/HttpServer.h"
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

// The local HTTP server of the download tests.
using LocalHttpServer = httptest::HttpServer;

} // namespace startuptest
