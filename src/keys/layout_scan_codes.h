// The scan code a key goes out with: the one of the physical key that the
// keyboard layout of the receiving thread puts the virtual key on.
#pragma once

#include <array>
#include <cstdint>
#include <map>

namespace keypad {

// A keyboard layout as the system names it (its HKL, as a number).
using LayoutId = std::uintptr_t;
// A thread as the system numbers it; 0 names no thread in particular.
using ThreadId = std::uint32_t;

// What the keypad asks the system about keyboard layouts. Which thread's
// layout a key takes is decided here, not behind this: each thread has a
// layout of its own on Windows, and the keypad's thread is never the one
// that receives the key.
class KeyboardLayouts {
 public:
  virtual ~KeyboardLayouts() = default;
  // The thread of the window in front now, which gets the next key; 0 when
  // no window is in front (while the desktop switches).
  virtual ThreadId ThreadInFront() = 0;
  // The layout `thread` has now; 0 asks for the keypad's own thread's.
  virtual LayoutId LayoutOf(ThreadId thread) = 0;
  // The scan code of virtual key `vk` (0-255) in `layout`; 0 where the layout
  // puts it on no key.
  virtual int ScanCode(int vk, LayoutId layout) = 0;
};

// The scan code of each key in the layout in front at that key. A scan code
// names a physical key, and layouts put keys in different places ('Z' is where
// a US keyboard has its 'Y' on a German one and its 'W' on a French one), so
// one looked up in the keypad's own layout would tell a program that reads the
// physical key (a shortcut by key position, raw input) another key than the
// one sent. Each layout's table of 256 keys is asked of the system once, the
// first time the layout is in front; a machine has a handful of layouts, so
// the tables are kept for the run.
class LayoutScanCodes {
 public:
  explicit LayoutScanCodes(KeyboardLayouts& layouts) : layouts_(layouts) {}
  // The scan code `vk` goes out with now (only its low byte names a key).
  std::uint8_t ScanCodeInFront(int vk);

 private:
  using Table = std::array<std::uint8_t, 256>;
  LayoutId LayoutInFront();
  const Table& TableOf(LayoutId layout);
  Table AskedOfTheSystem(LayoutId layout);

  KeyboardLayouts& layouts_;
  std::map<LayoutId, Table> tables_;
};

}  // namespace keypad
