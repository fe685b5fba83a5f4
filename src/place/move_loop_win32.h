// Moving the keypad with the pointer, by its title bar or its background.
// The system's own move loop activates the window it moves (Wine does so
// even for a non-activating one), which would take the focus from the
// terminal, so the keypad follows the pointer itself.
#pragma once

#include <windows.h>

#include <functional>

namespace keypad {

// Whether the pointer's primary button (the left one, unless swapped) is down.
bool PointerButtonDown();

// Follows the pointer with `window` until the button is released, calling
// `move_to` with the pointer's place on the screen at each step. The press
// reaches the loop through the message queue, a moment late on a busy
// system: a drag already under way by then is at its place at once, and one
// already ended moves the window there in one step. Other messages are
// dispatched meanwhile; a WM_QUIT is posted again for the main loop. True
// when the pointer moved from `pressed_at` (the screen point where the
// button went down).
bool FollowPointerWhileHeld(HWND window, POINT pressed_at, const std::function<void(POINT)>& move_to);

}  // namespace keypad
