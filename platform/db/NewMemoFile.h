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
    // Puts the finished file in place of the memo file.
    void commit();

protected:
    [[noreturn]] void fail() const;
    QString path_;
    ReplaceFile file_;
};

// Puts a new table (table, replacing path) in place, and before it its new
// memo file (none when the table has no memo field: an old memo file at
// memoPath the new table does not need goes). Throws DbError(ReadOnly).
void replaceTable(ReplaceFile &table, const QString &path, const QString &memoPath, NewMemoFile *memo);

} // namespace plat::db
