#include "datalist/WorkProgress.h"

#include "platform/db/ListDataSet.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProgressDialog>

#include <algorithm>
#include <memory>

void RunWithProgress(QWidget *parent, const QString &title, const QString &text, qint64 total,
                     const std::function<void(const plat::db::Progress &)> &work)
{
    // Made when the work first tells its progress: a choice the work asks
    // for before (the sheet of a workbook) is not timed with it.
    std::unique_ptr<QProgressDialog> progress;
    // The window is moved and events are taken at most every kEvery ms (and
    // at the end): a stop is only ever pressed while events are taken.
    constexpr qint64 kEvery = 30;
    QElapsedTimer since;
    work([&](qint64 done, qint64 all) {
        if (progress && done < all && !since.hasExpired(kEvery))
            return !progress->wasCanceled();
        since.start();
        if (!progress) {
            progress = std::make_unique<QProgressDialog>(text, QStringLiteral("중지"), 0, int(std::max<qint64>(total, 1)), parent);
            progress->setWindowTitle(title);
            progress->setWindowModality(Qt::WindowModal);
            progress->setMinimumDuration(500);
        }
        progress->setMaximum(int(std::max<qint64>(all, 1)));
        progress->setValue(int(done));
        QApplication::processEvents();
        return !progress->wasCanceled();
    });
    if (progress)
        progress->reset();
}

void OpenWithProgress(QWidget *parent, plat::db::ListDataSet &set, const std::function<void()> &open)
{
    RunWithProgress(parent, QStringLiteral("목록 열기"), QStringLiteral("목록 파일을 읽고 있습니다."), 0,
                    [&](const plat::db::Progress &progress) {
                        set.setOpenProgress(progress);
                        struct Forget {
                            plat::db::ListDataSet &set;
                            ~Forget() { set.setOpenProgress({}); }
                        } forget{set};
                        open();
                    });
}
