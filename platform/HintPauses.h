#pragma once
// The application's hint timing: a control's hint shows pauseMs after the
// pointer comes to rest on it and stays hidePauseMs (until the pointer
// leaves). The default timing of the style holds until this is called.

namespace plat {

void setHintPauses(int hidePauseMs, int pauseMs);
// The hide pause; -1 while the style's own timing holds.
int hintHidePause();

} // namespace plat
