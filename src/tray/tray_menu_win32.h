// The tray icon's menu on the system's side: the popup menu made from the
// portable items, shown at the pointer from the keypad's invisible owner
// window, and what its commands do to the keypad.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "other_windows/window_in_front_win32.h"
#include "seam/window.h"
#include "tray/autostart_task.h"
#include "tray/autostart_task_win32.h"
#include "tray/tray_menu.h"
#include "tray/tray_toggle_win32.h"

namespace keypad {

class TrayMenuWin32 : public TrayMenuDesk {
 public:
  // `window` tells a failure from the tray icon; `edition_id` names the task.
  TrayMenuWin32(TrayToggleWin32& toggle, Window& window, std::string edition_id)
      : toggle_(toggle), window_(window), worker_(std::move(edition_id)), autostart_(worker_, window) {}
  TrayMenuWin32(const TrayMenuWin32&) = delete;
  TrayMenuWin32& operator=(const TrayMenuWin32&) = delete;

  // The keypad's window, and the invisible one the menu belongs to.
  void SetWindows(HWND keypad, HWND owner) {
    keypad_ = keypad;
    owner_ = owner;
    worker_.SetWindow(keypad);
  }
  // Asks whether the task is set, away from the keypad's thread: the menu
  // shows the answer once it is there.
  void Start() { autostart_.Start(); }
  // kAutostartAnswered's wParam.
  void Answered(std::uintptr_t packed);
  // One of the keypad's timers fired: true where it was kAutostartTimer (a
  // change is still unanswered).
  bool OnTimer(UINT_PTR timer);
  // What a chosen size does (laid out and kept).
  void OnSizeChosen(std::function<void(int)> change_size) { change_size_ = std::move(change_size); }
  // The icon's right-button release (also the menu key on the focused icon).
  void Open();
  bool open() const { return menu_.open(); }

  // TrayMenuDesk
  bool KeypadShown() override { return toggle_.KeypadShown(); }
  bool StartsWithWindows() override { return autostart_.checked(); }
  bool CanStartWithWindows() override { return autostart_.available(); }
  TrayCommand ShowMenu(const std::vector<MenuItem>& items) override;
  ForegroundWindow Foreground() override { return DescribeForeground(); }
  bool IsWindowThere(std::uintptr_t window) override { return toggle_.IsWindowThere(window); }
  bool BringForward(std::uintptr_t window) override;
  void ShowOrHide() override { toggle_.Clicked(); }
  void SetStartWithWindows(bool on) override;
  int KeypadSize() override { return window_.KeypadSize(); }
  void ChangeKeypadSize(int percent) override {
    if (change_size_) change_size_(percent);
  }
  void Close() override;

 private:
  TrayToggleWin32& toggle_;
  Window& window_;
  HWND keypad_ = nullptr;
  HWND owner_ = nullptr;
  TrayMenu menu_;
  Win32AutostartWorker worker_;
  AutostartChoice autostart_;
  std::function<void(int)> change_size_;
};

}  // namespace keypad
