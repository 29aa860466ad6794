/*
 * Every folder the tests make lives under one temporary root, made on first use and removed when
 * the run ends. ProgramEnv points the user-folder and registry variables and the program folder at
 * fresh folders below it, and puts the old values back when destroyed.
 */
#include "common/TestEnv.h"

#include "platform/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <QTemporaryDir>
#include <QUuid>

namespace testenv {
namespace {
QTemporaryDir &root()
{
    // A function-local static, so the root is created on the first call; QTemporaryDir fills in
    // the XXXXXX with a unique part.
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/vellora-tests-XXXXXX"));
    return dir;
}
} // namespace

QString rootDir()
{
    return root().path();
}

QString makeTempDir(const QString &prefix)
{
    // Twelve hex digits of a new UUID keep two folders with the same prefix apart, e.g.
    // "prog-1a2b3c4d5e6f".
    const QString path = rootDir() + QLatin1Char('/') + prefix + QLatin1Char('-')
        + QUuid::createUuid().toString(QUuid::Id128).left(12);
    QDir().mkpath(path);
    return path;
}

QString sourcePath(const QString &relative)
{
#ifdef VL_SOURCE_DIR
    return QStringLiteral(VL_SOURCE_DIR) + QLatin1Char('/') + relative;
#else
    return relative;
#endif
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    // ASSERT_TRUE returns only from this function, so the caller carries on after the failure is
    // recorded.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
}

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

ProgramEnv::ProgramEnv()
    : program(makeTempDir(QStringLiteral("prog"))), user(makeTempDir(QStringLiteral("user"))),
      m_oldUser(qgetenv("VELLORA_USER_DIR")), m_oldRegistry(qgetenv("VELLORA_REGISTRY_DIR"))
{
    qputenv("VELLORA_USER_DIR", user.toUtf8());
    // The registry folder's path is not kept; the destructor only restores the variable.
    qputenv("VELLORA_REGISTRY_DIR", makeTempDir(QStringLiteral("reg")).toUtf8());
    plat::setProgramFolder(program);
}

ProgramEnv::~ProgramEnv()
{
    plat::setProgramFolder(QString());
    qputenv("VELLORA_USER_DIR", m_oldUser);
    qputenv("VELLORA_REGISTRY_DIR", m_oldRegistry);
}

} // namespace testenv
