// The message-pumping wait: the seam the code typing waits through, and its
// arithmetic, apart from the clock.
#pragma once

#include <cstdint>

namespace keypad {

class MessageWait {
 public:
  virtual ~MessageWait() = default;
  // Returns after more than `ms` milliseconds, having dispatched every message
  // meanwhile (so clicks on the keypad are handled during a typing).
  virtual void WaitWithMessages(int ms) = 0;
};

// Milliseconds still to wait, at tick `now`, for a wait of `ms` begun at tick
// `start`; 0 once more than `ms` have passed. Differences of the 32-bit tick
// count are taken modulo 2^32, so a wait across its wrap ends on time.
std::uint32_t MillisecondsLeft(std::uint32_t start, std::uint32_t now, int ms);

}  // namespace keypad
