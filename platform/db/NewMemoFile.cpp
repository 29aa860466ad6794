#include "platform/db/NewMemoFile.h"

#include "platform/PathInMessage.h"
#include "platform/db/DataSet.h"

#include <QFileInfo>

namespace plat::db {

NewMemoFile::NewMemoFile(const QString &memoPath) : path_(memoPath), file_(memoPath)
{
    if (!file_.open(QIODevice::ReadWrite))
        fail();
}

void NewMemoFile::commit()
{
    if (!file_.commit())
        throw DbError(DbError::Kind::ReadOnly, QStringLiteral("메모 파일을 바꿀 수 없습니다: %1 (%2)")
                                                   .arg(plat::pathInMessage(path_), file_.errorString()));
}

void NewMemoFile::fail() const
{
    throw DbError(DbError::Kind::Io,
                  QStringLiteral("메모 파일을 쓸 수 없습니다: %1 (%2)").arg(plat::pathInMessage(path_), file_.errorString()));
}

void replaceTable(ReplaceFile &table, const QString &path, const QString &memoPath, NewMemoFile *memo)
{
    if (memo)
        memo->commit();
    if (!table.commit())
        throw DbError(DbError::Kind::ReadOnly,
                      QStringLiteral("파일을 바꿀 수 없습니다: %1 (%2)").arg(plat::pathInMessage(path), table.errorString()));
    if (!memo && QFileInfo(memoPath).isFile())
        QFile::remove(memoPath);
}

} // namespace plat::db
