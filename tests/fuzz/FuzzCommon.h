#pragma once
// Shared set-up of the fuzz harnesses: one QApplication on the offscreen
// platform, the per-user folder and settings store in a folder of the run,
// the shipped fonts, and message boxes answered by a script (never shown).
#include "platform/Dialogs.h"
#include "platform/Fonts.h"

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QImageReader>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace vlfuzz {

inline QString sourcePath(const QString &relative)
{
#ifdef VL_SOURCE_DIR
    return QStringLiteral(VL_SOURCE_DIR) + QLatin1Char('/') + relative;
#else
    return relative;
#endif
}

struct Environment {
    QTemporaryDir root{QDir::tempPath() + QStringLiteral("/vellora-fuzz-XXXXXX")};
    QApplication *app = nullptr;
    plat::DialogScript *script = nullptr;

    Environment()
    {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        QDir().mkpath(root.path() + QStringLiteral("/user"));
        QDir().mkpath(root.path() + QStringLiteral("/registry"));
        qputenv("VELLORA_USER_DIR", (root.path() + QStringLiteral("/user")).toUtf8());
        qputenv("VELLORA_REGISTRY_DIR", (root.path() + QStringLiteral("/registry")).toUtf8());
        plat::setupFonts(sourcePath(QStringLiteral("data")));
        static int argc = 1;
        static char name[] = "fuzz";
        static char *argv[] = {name, nullptr};
        app = new QApplication(argc, argv);
        // A few bytes can claim a picture of up to Qt's 128 MB; copied and
        // written back under the sanitizers, one such input outlasts the
        // per-input timeout. Smaller pictures find the same faults.
        QImageReader::setAllocationLimit(32);
        script = new plat::DialogScript;
    }
    QString dir() const { return root.path(); }
};

// The environment, made on first use and kept for the whole run.
inline Environment &env()
{
    static Environment *e = new Environment;
    e->script->clear();
    return *e;
}

inline QByteArray bytes(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

// A broken promise of the code under test: reported and the run stopped, so
// that libFuzzer keeps the input.
[[noreturn]] inline void fail(const char *what, const QString &detail = {})
{
    std::fprintf(stderr, "fuzz check failed: %s %s\n", what, qPrintable(detail));
    std::abort();
}

inline void check(bool ok, const char *what, const QString &detail = {})
{
    if (!ok)
        fail(what, detail);
}

} // namespace vlfuzz
