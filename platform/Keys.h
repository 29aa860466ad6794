#pragma once
// Virtual key codes as key events carry them, and the code of a Qt key.
#include <cstdint>

class QKeyEvent;

namespace plat {

constexpr uint16_t VK_BACK = 8, VK_TAB = 9, VK_RETURN = 13, VK_SHIFT = 16, VK_CONTROL = 17,
                   VK_MENU = 18, VK_PAUSE = 19, VK_CAPITAL = 20, VK_ESCAPE = 27, VK_SPACE = 32,
                   VK_PRIOR = 33, VK_NEXT = 34, VK_END = 35, VK_HOME = 36, VK_LEFT = 37,
                   VK_UP = 38, VK_RIGHT = 39, VK_DOWN = 40, VK_INSERT = 45, VK_DELETE = 46,
                   VK_NUMPAD0 = 96, VK_MULTIPLY = 106, VK_ADD = 107, VK_SUBTRACT = 109,
                   VK_DECIMAL = 110, VK_DIVIDE = 111, VK_F1 = 112, VK_F24 = 135;
// Digits and letters are their upper-case ASCII codes ('0'..'9', 'A'..'Z').

// The virtual key of a Qt key (Qt::Key); 0 when it has none. Keypad
// digits give VK_NUMPAD0..9 when keypad is set.
uint16_t virtualKeyOf(int qtKey, bool keypad = false);
uint16_t virtualKeyOf(const QKeyEvent &e);

} // namespace plat
