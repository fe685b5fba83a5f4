// The system's side of telling the window in front apart, and the keypad's
// own show above the others.
#pragma once

#include <windows.h>

#include <cstdint>

#include "other_windows/window_in_front.h"

namespace keypad {

// Topmost, in the normal show state (also out of a minimised one), shown;
// activated only where `activate` says so.
void ShowTopmost(HWND window, bool activate);

// The window in front now, described.
ForegroundWindow DescribeForeground();
// The same of any window (null: none).
ForegroundWindow DescribeWindow(HWND window);
// Whether the window is still there and shown.
bool IsWindowShown(std::uintptr_t window);

}  // namespace keypad
