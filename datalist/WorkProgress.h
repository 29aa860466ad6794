#pragma once
// Long list work run under a progress window that can stop it.
#include "platform/db/DataSet.h"

#include <functional>

class QString;
class QWidget;

namespace plat::db {
class ListDataSet;
}

// Runs work with a window-modal progress window over parent (title, text and
// a "중지" button), shown when the work lasts over half a second from when
// it first tells its progress. The
// Progress work is given moves the window and says stop once the button is
// pressed. What work throws goes on to the caller.
void RunWithProgress(QWidget *parent, const QString &title, const QString &text, qint64 total,
                     const std::function<void(const plat::db::Progress &)> &work);

// Runs open, which opens set, under a progress window as RunWithProgress
// does: a workbook's long sheet (millions of shared texts) shows how far
// reading has come, and a stop throws DbError::stopped().
void OpenWithProgress(QWidget *parent, plat::db::ListDataSet &set, const std::function<void()> &open);
