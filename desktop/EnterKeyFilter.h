#pragma once
// Enter in an editable combo box runs a command once.
#include <functional>

class QComboBox;

// Runs onEnter once for each Enter (Return or the keypad's Enter) typed into
// box, and nothing else then. A typed key reaches the box (its edit's focus
// proxy), which hands it to the edit by a direct call that no filter sees; a
// key sent to the edit itself goes up to the box when the edit passes it on.
// One filter on both takes the key where it arrives first, so that neither
// the edit's returnPressed nor the box's activated follows it, nor the
// activated the box gives when its edit, holding an item's text, loses the
// focus.
void RunOnEnter(QComboBox *box, std::function<void()> onEnter);
// A style bar's box: a choice from its list runs command at once, a typed
// value on Enter (RunOnEnter).
void RunOnChoiceOrEnter(QComboBox *box, std::function<void()> command);
