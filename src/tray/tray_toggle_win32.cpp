#include "tray/tray_toggle_win32.h"

#include "other_windows/window_in_front_win32.h"

namespace keypad {

namespace {

HWND AsWindow(std::uintptr_t id) {
  return reinterpret_cast<HWND>(id);
}

}  // namespace

void TrayToggleWin32::NoticeForeground() {
  toggle_.ForegroundSeen(DescribeForeground());
}

void TrayToggleWin32::Clicked() {
  // Where the system reported no change since (Wine reports none), the
  // window in front before the click is still in front.
  NoticeForeground();
  toggle_.Clicked(*this);
}

// Minimised (show desktop), it is not on the screen: a click brings it back.
bool TrayToggleWin32::KeypadShown() {
  return IsWindowVisible(keypad_) && !IsIconic(keypad_);
}

void TrayToggleWin32::HideKeypad() {
  if (before_hide_) before_hide_();
  // A key still pressed as the keypad hides lets go of the pointer, as when
  // a box opens: hidden, it would keep the capture and take the first
  // press after the keypad is shown again.
  HWND capture = GetCapture();
  if (capture && (capture == keypad_ || IsChild(keypad_, capture)))
    SendMessageW(capture, WM_CANCELMODE, 0, 0);
  SetWindowPos(keypad_, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  ShowWindow(keypad_, SW_HIDE);
}

void TrayToggleWin32::ShowKeypad() {
  // Its monitor may have gone, or changed its scale, while it was hidden.
  if (settle_on_screen_) settle_on_screen_();
  ShowTopmost(keypad_, false);
}

std::uintptr_t TrayToggleWin32::Foreground() {
  return reinterpret_cast<std::uintptr_t>(GetForegroundWindow());
}

bool TrayToggleWin32::IsWindowThere(std::uintptr_t window) {
  return IsWindowShown(window);
}

// Granted on Windows because the shell lets the icon's owner take the
// foreground at its click; nothing else is tried where it is refused.
bool TrayToggleWin32::BringForward(std::uintptr_t window) {
  return SetForegroundWindow(AsWindow(window)) != FALSE;
}

}  // namespace keypad
