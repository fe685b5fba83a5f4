/*
 * Remembers the last outside window in front and, at a click, hides the keypad or shows it and
 * gives that window the foreground back.
 */
#include "tray/tray_toggle.h"

namespace keypad {

void TrayToggle::ForegroundSeen(const ForegroundWindow& window) {
  // None, ours or the taskbar's: the window remembered before stays remembered.
  if (window.id == 0 || window.ours || IsShellTrayWindow(window.class_name)) return;
  typing_into_ = window.id;
}

void TrayToggle::Clicked(TrayDesk& desk) {
  if (desk.KeypadShown()) {
    desk.HideKeypad();
    return;
  }
  desk.ShowKeypad();
  if (typing_into_ == 0) return;
  if (!desk.IsWindowThere(typing_into_)) {
    // Closed meanwhile: nothing else is activated in its place.
    typing_into_ = 0;
    return;
  }
  if (desk.Foreground() != typing_into_) desk.BringForward(typing_into_);
}

}  // namespace keypad
