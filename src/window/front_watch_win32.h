// The window in front, looked at whenever the system reports a change of it
// and at the keypad's regular looks (Wine reports none): for whether a window
// covers the keypad, for the target line, and for the tray's show, which gives
// the foreground back to it.
#pragma once

#include <windows.h>

#include "other_windows/stay_on_top_win32.h"
#include "target/target_line_win32.h"
#include "tray/tray_toggle_win32.h"

namespace keypad {

class FrontWatch {
 public:
  FrontWatch(OnTopKeeper& on_top, TargetLineWin32& line, TrayToggleWin32& tray)
      : on_top_(on_top), line_(line), tray_(tray) {}
  FrontWatch(const FrontWatch&) = delete;
  FrontWatch& operator=(const FrontWatch&) = delete;

  // The foreground moved to another program (kCheckOnTop, kOnTopTimer).
  void Notice();
  // The line looks again (kTargetLineLook, kTargetLineTimer).
  void Look();
  // The tray learns what the line saw last.
  void TellTray();
  // One of the keypad's timers fired: true where it was one of the looks'.
  bool OnTimer(UINT_PTR timer);

 private:
  OnTopKeeper& on_top_;
  TargetLineWin32& line_;
  TrayToggleWin32& tray_;
};

}  // namespace keypad
