// The message-pumping wait over the system's message queue.
#pragma once

#include "seam/wait.h"

namespace keypad {

enum class Pumped {
  kEverything,   // clicks on the keypad are handled meanwhile
  kAllButInput,  // paint, timers, sent and posted messages; the pointer's and
                 // the keyboard's wait in the queue, in their order
};

// Waits more than `ms` milliseconds, dispatching messages as they arrive,
// without spinning a core. A quit message is left queued for the main loop.
void PumpMessagesFor(int ms, Pumped pumped = Pumped::kEverything);

class Win32MessageWait : public MessageWait {
 public:
  void WaitWithMessages(int ms) override { PumpMessagesFor(ms); }
};

}  // namespace keypad
