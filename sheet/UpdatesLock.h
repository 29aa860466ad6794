#pragma once
// Holds a window's repainting off while it lives (the window-update lock
// around commands that change many objects), restoring what it was.
#include <QWidget>

class UpdatesLock {
public:
    explicit UpdatesLock(QWidget *w) : m_w(w), m_was(w->updatesEnabled()) { m_w->setUpdatesEnabled(false); }
    ~UpdatesLock() { m_w->setUpdatesEnabled(m_was); }
    UpdatesLock(const UpdatesLock &) = delete;
    UpdatesLock &operator=(const UpdatesLock &) = delete;

private:
    QWidget *m_w;
    bool m_was;
};
