// The desktop as a key sees it: the window in front, whether the pinned one
// is still there, and bringing it forward without waiting on its program.
#pragma once

#include <windows.h>

#include "target/pinned_keys.h"

namespace keypad {

// The window described as the line and the keys tell windows apart. Its title
// is read from what the system keeps (InternalGetWindowText sends the window
// no message), so a program that hangs cannot hang the keypad.
WindowInFront DescribeWindowInFront(HWND window, HWND keypad);

class Win32KeyDesk : public KeyDesk {
 public:
  void Attach(HWND keypad) { keypad_ = keypad; }
  // The line's look at the window in front, kept for the keys: a key then
  // asks the system only which window is in front.
  void Seen(HWND window, const WindowInFront& described);

  WindowInFront InFront() override;
  bool IsWindowThere(std::uintptr_t window) override;
  bool BelongsTo(std::uintptr_t window, std::uintptr_t owner) override;
  void AskForward(std::uintptr_t window) override;
  PinnedWindowState StateOf(std::uintptr_t window) override;
  void Pause(int ms) override;

 private:
  HWND keypad_ = nullptr;
  // Telling another program's window apart takes several trips to the
  // system (under Wine most of a millisecond): done once per window in front.
  HWND described_ = nullptr;
  WindowInFront kind_;
};

}  // namespace keypad
