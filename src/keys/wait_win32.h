// The message-pumping wait over the system's message queue.
#pragma once

#include "keys/wait.h"

namespace keypad {

// Waits more than `ms` milliseconds, dispatching every message as it arrives
// (clicks on the keypad are handled meanwhile), without spinning a core. A
// quit message is left queued for the main loop.
void PumpMessagesFor(int ms);

class Win32MessageWait : public MessageWait {
 public:
  void WaitWithMessages(int ms) override { PumpMessagesFor(ms); }
};

}  // namespace keypad
