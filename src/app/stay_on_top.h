// When the keypad puts itself back on top of a window that has pushed into
// the top of the topmost band (a terminal that makes itself topmost when it
// is clicked into), and when it stops doing so.
#pragma once

#include <cstdint>

namespace keypad {

// Rations the keypad's returns to the top. Another program with the same
// habit (raise itself whenever something covers it) would otherwise answer
// each of our raises with one of its own, for ever: after a burst of raises
// the keypad stands down and stays down for as long as the requests go on,
// so such a fight ends after a few rounds with the other program on top. A
// user's clicks into other windows come far slower than a burst and are
// answered every time.
class TopmostGuard {
 public:
  static constexpr int kBurst = 4;                 // raises allowed ...
  static constexpr std::uint32_t kBurstMs = 2000;  // ... within this many milliseconds
  // Standing down lasts until no request has come for this long.
  static constexpr std::uint32_t kStandDownMs = 10000;

  // Another window covers the keypad at tick `now` (milliseconds, 32 bits,
  // wrapping): true if the keypad is to raise itself now (counted as a raise).
  bool Allow(std::uint32_t now);

 private:
  std::uint32_t raises_[kBurst] = {};  // ticks of the raises still inside the burst window
  int count_ = 0;
  bool standing_down_ = false;
  std::uint32_t last_request_ = 0;  // while standing down
};

}  // namespace keypad
