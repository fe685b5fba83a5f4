#include "settings/lock_wait.h"

namespace keypad {

namespace {

// A keypad holding the lock this long is hung, and a click must not hang with it.
constexpr unsigned long kFullWaitMs = 5000;
// Ample for another keypad's load or replace, even on a busy disk; not felt in a click.
constexpr unsigned long kAfterTimeOutMs = 50;

}  // namespace

unsigned long LockWaits::NextWaitMs() const {
  return holder_hung_ ? kAfterTimeOutMs : kFullWaitMs;
}

void LockWaits::Record(bool had) {
  holder_hung_ = !had;
}

}  // namespace keypad
