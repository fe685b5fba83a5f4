// Keyboard layouts as Windows has them, without their being installed: the US,
// German (QWERTZ) and French (AZERTY) layouts' scan codes of the letters, the
// digits and Ctrl, and which one the window in front has.
#pragma once

#include <map>

#include "keys/layout_scan_codes.h"

namespace keypad::testing {

// The layouts' names (HKL) as Windows gives them.
constexpr LayoutId kUs = 0x04090409;
constexpr LayoutId kGerman = 0x04070407;
constexpr LayoutId kFrench = 0x040C040C;

class FakeKeyboardLayouts : public KeyboardLayouts {
 public:
  LayoutId InFront() override;
  // Counted per layout; 0 for a key the layout does not have, and for every
  // key of a layout other than the three.
  int ScanCode(int vk, LayoutId layout) override;

  LayoutId in_front = kUs;
  int in_front_asked = 0;
  std::map<LayoutId, int> scan_codes_asked;
};

}  // namespace keypad::testing
