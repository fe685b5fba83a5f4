#pragma once

namespace keypad {

// Waits more than `ms` milliseconds, dispatching every message as it arrives
// (clicks on the keypad are handled meanwhile), without spinning a core. A
// quit message is left queued for the main loop.
void PumpMessagesFor(int ms);

}  // namespace keypad
