/*
 * Each beep is counted, then passed to the installed hook or sounded by Qt; BeepRecorder installs
 * a silent hook and restores the previous one when destroyed.
 */
#include "platform/Beep.h"

#include <QApplication>

namespace plat {

namespace {
int g_count = 0;
BeepHook &hook()
{
    static BeepHook h;
    return h;
}
} // namespace

void Beep()
{
    ++g_count;
    if (hook())
        hook()();
    else
        QApplication::beep();
}

int beepCount() { return g_count; }

BeepHook setBeepHook(BeepHook h)
{
    BeepHook previous = std::move(hook());
    hook() = std::move(h);
    return previous;
}

// A do-nothing lambda rather than an empty hook, since an empty hook would bring the sound back.
BeepRecorder::BeepRecorder()
    : m_previous(setBeepHook([] {})), m_start(beepCount())
{
}

BeepRecorder::~BeepRecorder() { setBeepHook(std::move(m_previous)); }

} // namespace plat
