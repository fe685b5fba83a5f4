// The application icon as the window and the tray show it.
#pragma once

#include <windows.h>

namespace keypad {

// The application icon from the program's resources at `size` pixels, the
// system picking from its five images; the caller destroys it.
HICON LoadAppIcon(HINSTANCE instance, int size);

}  // namespace keypad
