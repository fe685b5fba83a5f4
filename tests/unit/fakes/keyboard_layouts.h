// Keyboard layouts as Windows has them, without their being installed: the US,
// German (QWERTZ) and French (AZERTY) layouts' scan codes of the letters, the
// digits and Ctrl, and a layout for each thread, as Windows keeps one per
// thread: the keypad's own and that of the target program's thread, whose
// window is in front.
#pragma once

#include <map>

#include "keys/layout_scan_codes.h"

namespace keypad::testing {

// The layouts' names (HKL) as Windows gives them.
constexpr LayoutId kUs = 0x04090409;
constexpr LayoutId kGerman = 0x04070407;
constexpr LayoutId kFrench = 0x040C040C;

// The threads as the system numbers them.
constexpr ThreadId kKeypadThread = 0x0A14;
constexpr ThreadId kTargetThread = 0x0B28;

class FakeKeyboardLayouts : public KeyboardLayouts {
 public:
  // kTargetThread while its window is in front, else 0. Counted.
  ThreadId ThreadInFront() override;
  // `in_front` for kTargetThread; `keypads` for the keypad's thread, by its
  // number or as thread 0; 0 (no layout) for any other thread.
  LayoutId LayoutOf(ThreadId thread) override;
  // Counted per layout; 0 for a key the layout does not have, and for every
  // key of a layout other than the three.
  int ScanCode(int vk, LayoutId layout) override;

  // The layout of the target's thread, whose window is in front.
  LayoutId in_front = kUs;
  // The layout of the keypad's own thread.
  LayoutId keypads = kUs;
  // False while no window is in front.
  bool window_in_front = true;
  int in_front_asked = 0;
  std::map<LayoutId, int> scan_codes_asked;
};

}  // namespace keypad::testing
