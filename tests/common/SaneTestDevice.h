#pragma once
// Points SANE at its own "test" backend for the life of the object: a
// dll.conf naming only "test", through SANE_CONFIG_DIR. SANE reads the
// variable once per process, so the folder is one for the whole test run.
#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

namespace sanetest {

class TestDevice {
public:
    // The product name of the first test source, as the scanner lists it.
    static QString firstSource() { return QStringLiteral("Noname frontend-tester (test:0)"); }

    TestDevice() : m_old(qgetenv("SANE_CONFIG_DIR"))
    {
        static QTemporaryDir dir;
        static const bool written = [] {
            QFile conf(dir.filePath(QStringLiteral("dll.conf")));
            return conf.open(QIODevice::WriteOnly) && conf.write("test\n") == 5;
        }();
        (void)written;
        qputenv("SANE_CONFIG_DIR", dir.path().toLocal8Bit());
    }
    ~TestDevice()
    {
        if (m_old.isNull())
            qunsetenv("SANE_CONFIG_DIR");
        else
            qputenv("SANE_CONFIG_DIR", m_old);
    }

private:
    QByteArray m_old;
};

} // namespace sanetest
