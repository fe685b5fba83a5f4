// The system's side of the keypad's answers to a touch: which window the
// system asks about a point, and the property it may read instead of asking.
#pragma once

#include <windows.h>

#include <cstdint>

#include "editions/edition.h"

namespace keypad {

// Holds `status` as the window's MicrosoftTabletPenServiceProperty, for any
// path of the system's that reads the property instead of asking.
void HoldGestureStatus(HWND window, std::uint32_t status);
// The keypad's answer to WM_TABLET_QUERYSYSTEMGESTURESTATUS, whose lParam is
// the touch's point on the screen: the answer of the control shown there, or
// of the background.
std::uint32_t GestureStatusAtPoint(HWND keypad, const Edition& edition, LPARAM point);
// The index of the control shown at `screen` on the keypad, -1 where none
// is (the background, the target line, a control the arrangement hides).
int ControlIndexAt(HWND keypad, POINT screen);

}  // namespace keypad
