#pragma once
// The short warning sound of the system. Every beep of the programs goes
// through Beep(), so tests can count them or silence them.
#include <functional>

namespace plat {

// Sounds the beep (QApplication::beep) or calls the installed hook instead.
void Beep();

// Number of beeps since the start.
int beepCount();

// Replaces the sound by hook (an empty hook restores the sound); returns the
// hook in place before.
using BeepHook = std::function<void()>;
BeepHook setBeepHook(BeepHook hook);

// Silences and counts beeps for its lifetime.
class BeepRecorder {
public:
    BeepRecorder();
    ~BeepRecorder();
    BeepRecorder(const BeepRecorder &) = delete;
    BeepRecorder &operator=(const BeepRecorder &) = delete;
    int count() const { return beepCount() - m_start; }

private:
    BeepHook m_previous;
    int m_start;
};

} // namespace plat
