#pragma once
// Long list work run under a progress window that can stop it.
#include "platform/db/DataSet.h"

#include <functional>

class QString;
class QWidget;

// Runs work with a window-modal progress window over parent (title, text and
// a "중지" button), shown when the work lasts over half a second. The
// Progress work is given moves the window and says stop once the button is
// pressed. What work throws goes on to the caller.
void RunWithProgress(QWidget *parent, const QString &title, const QString &text, qint64 total,
                     const std::function<void(const plat::db::Progress &)> &work);
