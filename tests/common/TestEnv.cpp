#include "common/TestEnv.h"

#include <QDir>
#include <QTemporaryDir>
#include <QUuid>

namespace testenv {
namespace {
QTemporaryDir &root()
{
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

} // namespace testenv
