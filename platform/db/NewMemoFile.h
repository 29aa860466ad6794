#pragma once
// The memo file a table writer makes beside its new table (.dbt of dBase,
// .mb of Paradox), and the table and memo file put in place together.
#include "platform/db/ReplaceFile.h"

#include <QString>

namespace plat::db {

// A new memo file written into a ReplaceFile of memoPath (gone unless
// committed): a new one gets 0666 less the umask, a replaced one keeps its
// mode, links are written through. Throws DbError(Io) when it cannot be made
// or written.
class NewMemoFile {
public:
    explicit NewMemoFile(const QString &memoPath);
    const QString &path() const { return path_; }
    // ReplaceFile::prepare of the new file.
    bool prepare();
    // Puts the finished file in place of the memo file.
    void commit();
    // Drops the new file.
    void cancel() { file_.cancelWriting(); }
    // Throws why the file cannot be made or written.
    [[noreturn]] void fail() const;

protected:
    QString path_;
    ReplaceFile file_;
};

// Puts a new table (table, replacing path) in place, and before it its new
// memo file (none when the table has no memo field: an old memo file at
// memoPath the new table does not need goes). Both are written whole and
// their room reserved before either takes its place: a failure then leaves
// both as they were. Throws DbError.
void replaceTable(ReplaceFile &table, const QString &path, const QString &memoPath, NewMemoFile *memo);

} // namespace plat::db
