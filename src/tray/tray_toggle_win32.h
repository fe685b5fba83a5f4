// The tray icon's left click on the system's side: hiding and showing the
// keypad's window, and the window in front before the click, which a show
// gives the foreground back to (tray_toggle.h).
#pragma once

#include <windows.h>

#include <functional>

#include "other_windows/window_in_front.h"
#include "tray/tray_toggle.h"

namespace keypad {

class TrayToggleWin32 final : public TrayDesk {
 public:
  TrayToggleWin32() = default;
  TrayToggleWin32(const TrayToggleWin32&) = delete;
  TrayToggleWin32& operator=(const TrayToggleWin32&) = delete;

  // `before_hide` lets go of what the keypad holds (a held key);
  // `settle_on_screen` brings it onto a screen that is there, at the scale
  // of its monitor, before it is shown.
  void SetWindow(HWND keypad, std::function<void()> before_hide, std::function<void()> settle_on_screen) {
    keypad_ = keypad;
    before_hide_ = std::move(before_hide);
    settle_on_screen_ = std::move(settle_on_screen);
  }

  // Looks which window is in front now (at each foreground change the system
  // reports, at the keypad's regular look, and at a tray message).
  void NoticeForeground();
  void NoticeForeground(const ForegroundWindow& seen) { toggle_.ForegroundSeen(seen); }
  // The icon's left-button release.
  void Clicked();
  // The window a show gives the foreground back to (0: none), which the
  // tray menu gives it back to as well.
  std::uintptr_t typing_into() const { return toggle_.typing_into(); }

  // TrayDesk
  bool KeypadShown() override;
  void HideKeypad() override;
  void ShowKeypad() override;
  std::uintptr_t Foreground() override;
  bool IsWindowThere(std::uintptr_t window) override;
  bool BringForward(std::uintptr_t window) override;

 private:
  HWND keypad_ = nullptr;
  std::function<void()> before_hide_;
  std::function<void()> settle_on_screen_;
  TrayToggle toggle_;
};

}  // namespace keypad
