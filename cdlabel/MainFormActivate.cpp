// Activation of the main window and the auto-save timer it pauses.
#include "cdlabel/MainForm.h"

#include "sheet/UpdatesLock.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>

namespace sorvane {

void TMainForm::FormActivate()
{
    if (Options.AutoSaveFlag)
        AutoSaveTimer->start();
}

void TMainForm::FormDeactivate()
{
    AutoSaveTimer->stop();
}

void TMainForm::AutoSaveTimerTimer()
{
    if (!Options.AutoSaveFlag) {
        AutoSaveTimer->stop();
        return;
    }
    // No tick while a text is edited or another window of the program (a
    // dialog) is in front.
    if (TextEditActive || QApplication::activeModalWidget() || QApplication::activePopupWidget() ||
        (QApplication::activeWindow() && QApplication::activeWindow() != this))
        return;
    if (AutoSaveBusy)
        return;
    UpdatesLock lock(this);
    const QString target = AutoSaveTarget();
    AutoSaveBusy = true;
    AutoSaveTimer->stop();
    // A failed write is told once in the status bar; the timer goes on.
    SaveCdDesign(target, true);
    AutoSaveBusy = false;
    AutoSaveTimer->start();
}

bool TMainForm::eventFilter(QObject *watched, QEvent *e)
{
    // Activation moves between the program's windows: every window's
    // change counts, since another window may become active while this one
    // had already lost the focus to another program.
    if (e->type() == QEvent::WindowActivate || e->type() == QEvent::WindowDeactivate)
        followActivation();
    return QMainWindow::eventFilter(watched, e);
}

void TMainForm::followActivation()
{
    const QWidget *active = QApplication::activeWindow();
    // Another program in front: the program's active window stays this one.
    if (!active)
        return;
    const bool mine = active == this;
    if (mine == m_formActive)
        return;
    m_formActive = mine;
    if (mine)
        FormActivate();
    else
        FormDeactivate();
}

} // namespace sorvane
