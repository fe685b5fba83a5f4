// The click's sound started just after the click rather than inside it: the
// key goes out and the click's message returns first, then a reminder in the
// interface thread's own queue starts the sound. Starting it costs that
// thread a few milliseconds under Wine (a worker thread, an event), time a
// quick second click would otherwise wait for.
#pragma once

#include <windows.h>

#include "foundation/window_messages.h"

namespace keypad {

// Asks for one playing (a kPlayQueuedClicks reminder to the main window,
// which answers it with PlayQueuedClicks) of the click at the interface thread's next free
// moment; plays it at once when no reminder can be posted to `window`.
void QueueClick(HWND window);

// Starts every playing asked for so far.
void PlayQueuedClicks();

}  // namespace keypad
