#include "platform/db/JetWriter.h"

namespace plat::db::jet {

static void notYet()
{
    throw DbError(DbError::Kind::NotSupported, QStringLiteral("Access 파일을 쓸 수 없습니다."));
}

void createDatabase(const QString &) { notYet(); }
void createTable(const QString &, const QString &, const QVector<Column> &) { notYet(); }
void appendRows(const QString &, const QString &, const QVector<QVector<QVariant>> &) { notYet(); }

} // namespace plat::db::jet
