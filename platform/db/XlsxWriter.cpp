// New .xlsx workbooks through libxlsxwriter, its rows written as they come
// (constant memory), to a temporary file beside the target renamed when
// whole.
#include "platform/db/BiffWriter.h"
#include "platform/db/DataSet.h"
#include "platform/db/SheetValues.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <xlsxwriter.h>

#include <cstdio>

namespace plat::db::biff {

using namespace detail;

void writeXlsxWorkbook(const QString &path, const QVector<SheetRows> &sheets, const Progress &progress)
{
    // One pass over the rows when the sheets tell their timed columns, else
    // a first one finds them.
    const bool onePass = timedKnown(sheets);
    Passes passes(progress, (onePass ? 1 : 2) * rowCount(sheets));
    const TimedColumns timed = onePass ? checkXlsxSheetHeads(sheets) : checkXlsxSheets(sheets, passes);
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
        lxw_format *dates[3];
        for (int k = 0; k < 3; ++k) {
            dates[k] = workbook_add_format(wb);
            format_set_num_format(dates[k], dateFormat(k == 0 ? sheetvalue::Date : k == 1 ? sheetvalue::Time : sheetvalue::DateTime));
        }
        for (int k = 0; k < sheets.size(); ++k) {
            const SheetRows &sh = sheets[k];
            lxw_worksheet *ws = workbook_add_worksheet(wb, sh.name.toUtf8().constData());
            if (!ws)
                throw DbError(DbError::Kind::Io, QStringLiteral("파일을 만들 수 없습니다: %1").arg(path));
            forEachCell(sh, passes, [&](qint64 r, int c, const QVariant &v) {
                const lxw_row_t row = lxw_row_t(r);
                const lxw_col_t col = lxw_col_t(c);
                lxw_error e = LXW_NO_ERROR;
                if (isNumber(v))
                    e = worksheet_write_number(ws, row, col, v.toDouble(), nullptr);
                else if (v.typeId() == QMetaType::Bool)
                    e = worksheet_write_boolean(ws, row, col, v.toBool(), nullptr);
                else if (const int kind = columnDateKind(v, timed, k, c))
                    e = worksheet_write_number(ws, row, col, sheetvalue::serialOfDate(v, false),
                                               dates[kind == sheetvalue::Date ? 0 : kind == sheetvalue::Time ? 1 : 2]);
                else if (const QString t = textOf(v); !t.isEmpty())
                    e = worksheet_write_string(ws, row, col, sheetvalue::xlsxEscaped(t).toUtf8().constData(), nullptr);
                if (e != LXW_NO_ERROR)
                    throw DbError(DbError::Kind::Io, QStringLiteral("파일을 저장할 수 없습니다 ('%1' 시트 %2행 %3열: %4): %5")
                                                         .arg(sh.name)
                                                         .arg(r + 1)
                                                         .arg(c + 1)
                                                         .arg(QString::fromUtf8(lxw_strerror(e)), path));
            }, onePass ? [&sh](const QVector<QVariant> &row) { checkXlsxRow(sh, row); } : std::function<void(const QVector<QVariant> &)>());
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
