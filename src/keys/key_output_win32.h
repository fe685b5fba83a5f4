#pragma once

#include "keys/layout_scan_codes.h"
#include "seam/key_output.h"

namespace keypad {

// The thread of the window in front, threads' layouts and their scan codes,
// from user32.
class Win32KeyboardLayouts : public KeyboardLayouts {
 public:
  ThreadId ThreadInFront() override;
  LayoutId LayoutOf(ThreadId thread) override;
  int ScanCode(int vk, LayoutId layout) override;
};

// keybd_event of user32, bound by name at the first keystroke of the run, with
// the scan code of the key in the layout of the window in front.
class KeybdEventOutput : public KeyOutput {
 public:
  void KeyEvent(int vk, bool release) override;
  std::uintptr_t WindowInFront() override;

 private:
  Win32KeyboardLayouts layouts_;
  LayoutScanCodes scans_{layouts_};
};

}  // namespace keypad
