// Keeps the keypad reachable: back at the top of the topmost band whenever a
// program's main window comes to lie over it, never activated, and never over
// the menus, lists, tooltips and pop-ups that pass above it.
#pragma once

#include <windows.h>

#include "app/stay_on_top.h"

namespace keypad {

class OnTopKeeper {
 public:
  // The timer message the keypad's window hands to Check().
  static constexpr UINT_PTR kTimerId = 1;

  // Starts looking, once the keypad is shown and no longer activatable.
  void Start(HWND keypad);
  void Stop();
  // Rises above a main window that lies over the keypad, if there is one.
  void Check();

 private:
  static void CALLBACK OnForegroundChanged(HWINEVENTHOOK hook, DWORD event, HWND window, LONG object,
                                           LONG child, DWORD thread, DWORD time);
  HWND HighestBuryingWindow() const;

  HWND keypad_ = nullptr;
  HWINEVENTHOOK foreground_hook_ = nullptr;
  TopmostGuard guard_;
};

}  // namespace keypad
