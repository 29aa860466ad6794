#include "platform/db/NewMemoFile.h"

#include "platform/PathInMessage.h"
#include "platform/db/DataSet.h"

#include <QFileInfo>

#include <sys/stat.h>

namespace plat::db {

NewMemoFile::NewMemoFile(const QString &memoPath) : path_(memoPath), file_(memoPath)
{
    if (!file_.open(QIODevice::ReadWrite))
        fail();
}

bool NewMemoFile::prepare() { return file_.prepare(); }

void NewMemoFile::commit()
{
    if (!file_.commit())
        throw DbError(DbError::Kind::ReadOnly, QStringLiteral("메모 파일을 바꿀 수 없습니다: %1 (%2)")
                                                   .arg(plat::pathInMessage(path_), file_.errorString()));
}

void NewMemoFile::fail() const
{
    if (file_.refused())
        file_.fail(path_);
    throw DbError(DbError::Kind::Io,
                  QStringLiteral("메모 파일을 쓸 수 없습니다: %1 (%2)").arg(plat::pathInMessage(path_), file_.errorString()));
}

void replaceTable(ReplaceFile &table, const QString &path, const QString &memoPath, NewMemoFile *memo)
{
    // A table of several names is written into under each only where its
    // memo file has those names too: elsewhere the others keep the old table
    // that their memo file belongs to.
    struct stat t, m;
    if (memo && ::stat(QFile::encodeName(table.target()).constData(), &t) == 0 && t.st_nlink > 1
        && (::stat(QFile::encodeName(memoPath).constData(), &m) != 0 || m.st_nlink != t.st_nlink))
        table.replaceNameOnly();
    // Both files are written and their room had before either changes.
    if (memo && !memo->prepare()) {
        table.cancelWriting();
        memo->fail();
    }
    if (!table.prepare()) {
        if (memo)
            memo->cancel();
        table.fail(path);
    }
    if (memo)
        memo->commit();
    if (!table.commit())
        throw DbError(DbError::Kind::ReadOnly,
                      QStringLiteral("파일을 바꿀 수 없습니다: %1 (%2)").arg(plat::pathInMessage(path), table.errorString()));
    if (!memo && QFileInfo(memoPath).isFile())
        QFile::remove(memoPath);
}

} // namespace plat::db
