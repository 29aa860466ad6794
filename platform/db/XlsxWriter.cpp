// New .xlsx workbooks through libxlsxwriter, written to a temporary file
// beside the target and renamed when whole.
#include "platform/db/BiffWriter.h"
#include "platform/db/DataSet.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <xlsxwriter.h>

#include <cstdio>

namespace plat::db::biff {

void writeXlsxWorkbook(const QString &path, const QVector<Sheet> &sheets)
{
    workbookBytes(sheets); // the same limits on names and sizes (the bytes are dropped)
    const QFileInfo fi(path);
    QTemporaryFile tmp(fi.absolutePath() + QStringLiteral("/.") + fi.fileName() + QStringLiteral(".XXXXXX"));
    if (!tmp.open())
        throw DbError(DbError::Kind::ReadOnly, QStringLiteral("폴더에 쓸 수 없습니다: %1").arg(fi.absolutePath()));
    tmp.close();
    const QByteArray tmpName = QFile::encodeName(tmp.fileName());
    lxw_workbook *wb = workbook_new(tmpName.constData());
    if (!wb)
        throw DbError(DbError::Kind::Io, QStringLiteral("파일을 만들 수 없습니다: %1").arg(path));
    for (const Sheet &sh : sheets) {
        lxw_worksheet *ws = workbook_add_worksheet(wb, sh.name.toUtf8().constData());
        for (int r = 0; r < sh.rows.size(); ++r)
            for (int c = 0; c < sh.rows[r].size(); ++c) {
                const QVariant &v = sh.rows[r][c];
                if (!v.isValid())
                    continue;
                const int id = v.typeId();
                if (id == QMetaType::Int || id == QMetaType::LongLong || id == QMetaType::Double || id == QMetaType::UInt
                    || id == QMetaType::ULongLong || id == QMetaType::Float || id == QMetaType::Short || id == QMetaType::UShort)
                    worksheet_write_number(ws, lxw_row_t(r), lxw_col_t(c), v.toDouble(), nullptr);
                else if (!v.toString().isEmpty())
                    worksheet_write_string(ws, lxw_row_t(r), lxw_col_t(c), v.toString().toUtf8().constData(), nullptr);
            }
    }
    if (workbook_close(wb) != LXW_NO_ERROR)
        throw DbError(DbError::Kind::Io, QStringLiteral("파일을 저장할 수 없습니다: %1").arg(path));
    QFile::setPermissions(tmp.fileName(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    if (std::rename(tmpName.constData(), QFile::encodeName(path).constData()) != 0)
        throw DbError(DbError::Kind::ReadOnly, QStringLiteral("파일을 바꿀 수 없습니다: %1").arg(path));
    tmp.setAutoRemove(false);
}

} // namespace plat::db::biff
