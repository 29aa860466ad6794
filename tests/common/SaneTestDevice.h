#pragma once
// Points SANE at its own "test" backend for the life of the object: a
// dll.conf naming only "test", through SANE_CONFIG_DIR, and the scan helper
// beside the test's program folder (make it after testenv::ProgramEnv).
// SANE runs in the helper, which reads the variable at each start, so a
// device may bring a test.conf of its own (the test backend's settings).
#include "platform/Paths.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

namespace sanetest {

class TestDevice {
public:
    // The product name of the first test source, as the scanner lists it.
    static QString firstSource() { return QStringLiteral("Noname frontend-tester (test:0)"); }

    // testConf: lines of the test backend's test.conf; empty for its defaults.
    explicit TestDevice(const QByteArray &testConf = {}) : m_old(qgetenv("SANE_CONFIG_DIR"))
    {
        static QTemporaryDir shared;
        QString dir = shared.path();
        if (!testConf.isEmpty()) {
            m_own = std::make_unique<QTemporaryDir>();
            dir = m_own->path();
            write(dir + QStringLiteral("/test.conf"), testConf);
        }
        write(dir + QStringLiteral("/dll.conf"), "test\n");
        qputenv("SANE_CONFIG_DIR", dir.toLocal8Bit());
#ifdef VL_SCAN_HELPER
        const QString helper = QDir(plat::programFolder()).filePath(QStringLiteral("ScanHelper"));
        if (!QFile::exists(helper))
            QFile::link(QStringLiteral(VL_SCAN_HELPER), helper);
#endif
    }
    ~TestDevice()
    {
        if (m_old.isNull())
            qunsetenv("SANE_CONFIG_DIR");
        else
            qputenv("SANE_CONFIG_DIR", m_old);
    }

private:
    static void write(const QString &path, const QByteArray &bytes)
    {
        QFile f(path);
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(bytes);
    }

    QByteArray m_old;
    std::unique_ptr<QTemporaryDir> m_own;
};

} // namespace sanetest
