#include "app/stay_on_top.h"

namespace keypad {

bool TopmostGuard::Allow(std::uint32_t now) {
  if (standing_down_) {
    // Differences of the tick count are taken modulo 2^32, across its wrap.
    const bool still_fighting = now - last_request_ < kStandDownMs;
    last_request_ = now;
    if (still_fighting) return false;
    standing_down_ = false;
    count_ = 0;
  }
  int kept = 0;
  for (int i = 0; i < count_; ++i) {
    if (now - raises_[i] < kBurstMs) raises_[kept++] = raises_[i];
  }
  count_ = kept;
  if (count_ == kBurst) {
    standing_down_ = true;
    last_request_ = now;
    return false;
  }
  raises_[count_++] = now;
  return true;
}

}  // namespace keypad
