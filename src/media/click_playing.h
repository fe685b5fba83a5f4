// The life of one playing of the click after its blocks went to the device,
// and how many playings may be alive at once. The decisions live here, away
// from the waveform-audio calls, because the device they guard against is the
// one that misbehaves: a device that never hands its blocks back would
// otherwise hold a worker thread, its stack and its buffer for ever, one more
// with every click.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace keypad {

// How long a device may sit on its blocks past the sound's own length before
// it is taken as stalled and reset. Generous: a real device waking up from
// power saving can take a second before it plays anything.
inline constexpr std::uint32_t kStallMarginMs = 2000;
// After the reset a working device hands every block back at once; one that
// has not done so within this is given up on.
inline constexpr std::uint32_t kResetGraceMs = 500;
// How often the worker looks at the block count when no block wakes it.
inline constexpr std::uint32_t kPollMs = 20;
// Playings alive at once. The click lasts 115 ms, so even a fast hand keeps
// two or three going on a working device; more only pile up on a stalled one.
inline constexpr int kMostPlayingsAtOnce = 8;

// One playing's open device, as its worker thread sees it.
class PlayingDevice {
 public:
  virtual ~PlayingDevice() = default;
  // Blocks the device has handed back as played so far.
  virtual std::size_t BlocksDone() = 0;
  // Returns when a block is handed back, or after `ms` at the latest.
  virtual void WaitForBlock(std::uint32_t ms) = 0;
  // A millisecond tick; it may wrap.
  virtual std::uint32_t NowMs() = 0;
  // Stops the device and asks for every block back.
  virtual void Reset() = 0;
  // Releases the blocks (they are all back) and closes the device; false if
  // the device refused because it still holds some.
  virtual bool ReleaseAndClose() = 0;
};

enum class PlayingEnd {
  kPlayed,     // every block came back in time; the device is closed
  kReset,      // the device stalled, gave its blocks back when reset; closed
  kAbandoned,  // the device kept its blocks even after the reset: it is left
               // open, and the blocks and what the device may still write to
               // must stay allocated for the rest of the process
};

// Waits for the `written` blocks of one playing of a sound `length_ms` long,
// then closes the device. Never waits much longer than length_ms +
// kStallMarginMs + kResetGraceMs: a device that has not handed its blocks back
// by then is reset, given the grace, and abandoned if it still holds them
// (closing it would either be refused or wait on the blocks).
PlayingEnd FinishPlaying(PlayingDevice& device, std::size_t written, std::uint32_t length_ms);

// The playings alive at once, shared by every click of the process. A playing
// counts from the click that starts it until its worker thread has gone. One
// that abandoned its device also takes a place for good: what it left behind
// stays allocated, so a device that swallows every playing ends up silenced
// after kMostPlayingsAtOnce of them instead of costing memory with each click.
class PlayingLimit {
 public:
  explicit PlayingLimit(int most) : most_(most) {}
  // Takes a place for a new playing; false at the limit (that click is silent).
  bool TryStart();
  // A playing that started has gone: its own place is free again.
  void Ended();
  // A playing abandoned its device: one place fewer for good. It still ends.
  void Abandoned();

  int alive() const { return alive_.load(); }
  int abandoned() const { return abandoned_.load(); }
  int refused() const { return refused_.load(); }

 private:
  const int most_;
  std::atomic<int> alive_{0};
  std::atomic<int> abandoned_{0};
  std::atomic<int> refused_{0};
};

}  // namespace keypad
