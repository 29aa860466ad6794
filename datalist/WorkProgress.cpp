#include "datalist/WorkProgress.h"

#include <QApplication>
#include <QProgressDialog>

#include <algorithm>

void RunWithProgress(QWidget *parent, const QString &title, const QString &text, qint64 total,
                     const std::function<void(const plat::db::Progress &)> &work)
{
    QProgressDialog progress(text, QStringLiteral("중지"), 0, int(std::max<qint64>(total, 1)), parent);
    progress.setWindowTitle(title);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(500);
    work([&progress](qint64 done, qint64 all) {
        progress.setMaximum(int(std::max<qint64>(all, 1)));
        progress.setValue(int(done));
        QApplication::processEvents();
        return !progress.wasCanceled();
    });
    progress.reset();
}
