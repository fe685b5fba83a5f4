#include "fakes/keyboard_layouts.h"

#include <string>

namespace keypad::testing {

namespace {

// The letters of a layout's three rows, each row's first key's scan code the
// same on every keyboard (the physical keys do not move; their letters do).
struct Rows {
  const char* top;     // from scan 0x10
  const char* middle;  // from scan 0x1E
  const char* bottom;  // from scan 0x2C
};

Rows LettersOf(LayoutId layout) {
  if (layout == kGerman) return {"QWERTZUIOP", "ASDFGHJKL", "YXCVBNM"};
  if (layout == kFrench) return {"AZERTYUIOP", "QSDFGHJKLM", "WXCVBN"};
  return {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
}

int ScanInRow(const char* row, int first_scan, int vk) {
  const std::string letters = row;
  const auto at = letters.find(static_cast<char>(vk));
  return at == std::string::npos ? 0 : first_scan + static_cast<int>(at);
}

}  // namespace

ThreadId FakeKeyboardLayouts::ThreadInFront() {
  ++in_front_asked;
  return window_in_front ? kTargetThread : 0;
}

LayoutId FakeKeyboardLayouts::LayoutOf(ThreadId thread) {
  if (thread == kTargetThread) return in_front;
  if (thread == kKeypadThread || thread == 0) return keypads;
  return 0;
}

int FakeKeyboardLayouts::ScanCode(int vk, LayoutId layout) {
  ++scan_codes_asked[layout];
  if (layout != kUs && layout != kGerman && layout != kFrench) return 0;
  if (vk == 0x11) return 0x1D;                         // Ctrl
  if (vk >= '1' && vk <= '9') return 0x02 + vk - '1';  // the row of digits, in all three
  if (vk == '0') return 0x0B;
  if (vk < 'A' || vk > 'Z') return 0;
  const Rows rows = LettersOf(layout);
  return ScanInRow(rows.top, 0x10, vk) + ScanInRow(rows.middle, 0x1E, vk) + ScanInRow(rows.bottom, 0x2C, vk);
}

}  // namespace keypad::testing
