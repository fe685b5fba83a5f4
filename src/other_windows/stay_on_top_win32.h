// Keeps the keypad reachable: back at the top of the topmost band whenever a
// program's main window comes to lie over it, never activated, and never over
// the menus, lists, tooltips, alerts and pop-ups that pass above it.
#pragma once

#include <windows.h>

#include "other_windows/stay_on_top.h"

namespace keypad {

// Whether `window` belongs to the keypad's own process (its boxes, its editor).
bool IsOwnProcess(HWND window);

class OnTopKeeper {
 public:
  OnTopKeeper() = default;
  ~OnTopKeeper() { Stop(); }
  OnTopKeeper(const OnTopKeeper&) = delete;
  OnTopKeeper& operator=(const OnTopKeeper&) = delete;

  // Starts looking, once the keypad is shown and no longer activatable (again
  // after a Stop; a second Start replaces the first).
  void Start(HWND keypad);
  void Stop();
  // Rises above a main window that lies over the keypad, if there is one
  // (at the keypad's kOnTopTimer and at its kCheckOnTop).
  void Check();

 private:
  HWND keypad_ = nullptr;
  HWINEVENTHOOK foreground_hook_ = nullptr;
  TopmostGuard guard_;
};

}  // namespace keypad
