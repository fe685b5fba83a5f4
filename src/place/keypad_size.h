// The keypad's size on top of its monitor's scale. On a large touch monitor at
// 100 % its keys are small for a finger; at 150 % the keypad looks exactly as
// it does on a monitor of 150 % (every control, font, image and the target
// line), while its editor and message boxes keep the monitor's own scale.
#pragma once

#include <string>

#include "seam/keypad.h"

namespace keypad {

constexpr int kKeypadSizes[] = {100, 125, 150, 175, 200};
constexpr int kNormalKeypadSize = 100;

// A stored size: one of the sizes above as a plain number, anything else
// the normal size.
int ParseKeypadSize(const std::string& text);

// The scale the keypad is laid out at on a monitor of `monitor_dpi`.
int KeypadDpi(int monitor_dpi, int size_percent);

// The trader chose a size from the tray icon's menu: the keypad takes it at
// once, its top-left corner staying, and it is kept for the next start.
void ChangeKeypadSize(Keypad& k, int size_percent);

}  // namespace keypad
