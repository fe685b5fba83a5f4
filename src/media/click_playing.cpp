#include "media/click_playing.h"

#include <algorithm>
#include <limits>

namespace keypad {

namespace {

// Adds without wrapping: a sound so long that its deadline would pass the
// tick's range simply never stalls within it.
std::uint32_t SaturatingAdd(std::uint32_t a, std::uint32_t b) {
  return a > std::numeric_limits<std::uint32_t>::max() - b ? std::numeric_limits<std::uint32_t>::max()
                                                           : a + b;
}

// Waits for a block until `limit_ms` have passed since `since`; false once
// they have. Never sleeps past the limit, so the limits hold to the tick.
bool WaitWithin(PlayingDevice& device, std::uint32_t since, std::uint32_t limit_ms) {
  const std::uint32_t elapsed = device.NowMs() - since;  // unsigned: right across the tick's wrap
  if (elapsed >= limit_ms) return false;
  device.WaitForBlock(std::min(kPollMs, limit_ms - elapsed));
  return true;
}

}  // namespace

PlayingEnd FinishPlaying(PlayingDevice& device, std::size_t written, std::uint32_t length_ms) {
  const std::uint32_t stall_ms = SaturatingAdd(length_ms, kStallMarginMs);
  const std::uint32_t start = device.NowMs();
  bool reset = false;
  while (device.BlocksDone() < written) {
    if (WaitWithin(device, start, stall_ms)) continue;
    // A stalled device: a reset hands every block back as done on a device
    // that still works.
    device.Reset();
    reset = true;
    const std::uint32_t reset_at = device.NowMs();
    while (device.BlocksDone() < written) {
      // Still holding them: closing would be refused or wait on the blocks,
      // and freeing them could let the device write into freed memory.
      if (!WaitWithin(device, reset_at, kResetGraceMs)) return PlayingEnd::kAbandoned;
    }
  }
  if (!device.ReleaseAndClose()) {
    // Every block was handed back, yet the device says it still plays one:
    // stop it, and give up on it if it still will not close.
    device.Reset();
    reset = true;
    if (!device.ReleaseAndClose()) return PlayingEnd::kAbandoned;
  }
  return reset ? PlayingEnd::kReset : PlayingEnd::kPlayed;
}

bool PlayingLimit::TryStart() {
  // A playing that abandoned its device counts twice until it has gone: once
  // as alive, once for what it left. That errs only on the side of silence.
  int alive = alive_.load();
  while (alive + abandoned_.load() < most_) {
    if (alive_.compare_exchange_weak(alive, alive + 1)) return true;
  }
  refused_.fetch_add(1);
  return false;
}

void PlayingLimit::Ended() {
  alive_.fetch_sub(1);
}

void PlayingLimit::Abandoned() {
  abandoned_.fetch_add(1);
}

}  // namespace keypad
