// New .xlsx workbooks through libxlsxwriter, its rows written as they come
// (constant memory), to a temporary file beside the target renamed when
// whole.
#include "platform/db/BiffWriter.h"
#include "platform/db/DataSet.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <xlsxwriter.h>

#include <cstdio>

namespace plat::db::biff {

using namespace detail;

void writeXlsxWorkbook(const QString &path, const QVector<SheetRows> &sheets, const Progress &progress)
{
    Passes passes(progress, 2 * rowCount(sheets));
    checkXlsxSheets(sheets, passes);
    const QFileInfo fi(path);
    QTemporaryFile tmp(fi.absolutePath() + QStringLiteral("/.") + fi.fileName() + QStringLiteral(".XXXXXX"));
    if (!tmp.open())
        throw DbError(DbError::Kind::ReadOnly, QStringLiteral("폴더에 쓸 수 없습니다: %1").arg(fi.absolutePath()));
    tmp.close();
    const QByteArray tmpName = QFile::encodeName(tmp.fileName());
    lxw_workbook_options options = {};
    options.constant_memory = LXW_TRUE;
    lxw_workbook *wb = workbook_new_opt(tmpName.constData(), &options);
    if (!wb)
        throw DbError(DbError::Kind::Io, QStringLiteral("파일을 만들 수 없습니다: %1").arg(path));
    try {
        for (const SheetRows &sh : sheets) {
            lxw_worksheet *ws = workbook_add_worksheet(wb, sh.name.toUtf8().constData());
            if (!ws)
                throw DbError(DbError::Kind::Io, QStringLiteral("파일을 만들 수 없습니다: %1").arg(path));
            forEachCell(sh, passes, [&](qint64 r, int c, const QVariant &v) {
                if (isNumber(v))
                    worksheet_write_number(ws, lxw_row_t(r), lxw_col_t(c), v.toDouble(), nullptr);
                else if (const QString t = textOf(v); !t.isEmpty())
                    worksheet_write_string(ws, lxw_row_t(r), lxw_col_t(c), t.toUtf8().constData(), nullptr);
            });
        }
    } catch (...) {
        lxw_workbook_free(wb); // nothing more is written
        throw;
    }
    if (workbook_close(wb) != LXW_NO_ERROR)
        throw DbError(DbError::Kind::Io, QStringLiteral("파일을 저장할 수 없습니다: %1").arg(path));
    passes.end();
    QFile::setPermissions(tmp.fileName(), replacementPermissions(path));
    if (std::rename(tmpName.constData(), QFile::encodeName(path).constData()) != 0)
        throw DbError(DbError::Kind::ReadOnly, QStringLiteral("파일을 바꿀 수 없습니다: %1").arg(path));
    tmp.setAutoRemove(false);
}

} // namespace plat::db::biff
