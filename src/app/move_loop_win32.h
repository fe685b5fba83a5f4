// Moving the keypad with the pointer, by its title bar or its background.
// The system's own move loop activates the window it moves (Wine does so
// even for a non-activating one), which would take the focus from the
// terminal, so the keypad follows the pointer itself.
#pragma once

#include <windows.h>

namespace keypad {

// Whether the pointer's primary button (the left one, unless swapped) is down.
bool PointerButtonDown();

// Follows the pointer with `window` from `pressed_at` (the screen point where
// the button went down) until the button is released. The press reaches the
// loop through the message queue, a moment late on a busy system: a drag
// already under way by then counts from the press, and one already ended
// moves the window by the whole way. Other messages are dispatched
// meanwhile; a WM_QUIT is posted again for the main loop. True when the
// window moved.
bool FollowPointerWhileHeld(HWND window, POINT pressed_at);

}  // namespace keypad
