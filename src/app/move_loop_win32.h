// Moving the keypad with the pointer, by its title bar or its background.
// The system's own move loop activates the window it moves (Wine does so
// even for a non-activating one), which would take the focus from the
// terminal, so the keypad follows the pointer itself.
#pragma once

#include <windows.h>

namespace keypad {

// Follows the pointer with `window` until the button that went down on it is
// released; returns at once when it already was. Other messages are
// dispatched meanwhile; a WM_QUIT is posted again for the main loop. True
// when the window moved.
bool FollowPointerWhileHeld(HWND window);

}  // namespace keypad
