// The shell's notification area for the keypad's icon: Shell_NotifyIcon with
// the icon's fixed id, callback message and tip.
#pragma once

#include <windows.h>

#include <string>

#include "tray/tray_icon.h"

namespace keypad {

class Win32NotificationArea : public NotificationArea {
 public:
  Win32NotificationArea() = default;
  ~Win32NotificationArea() override;
  Win32NotificationArea(const Win32NotificationArea&) = delete;
  Win32NotificationArea& operator=(const Win32NotificationArea&) = delete;

  // The window the icon belongs to and reports its clicks to; until it is
  // set, the shell is asked nothing.
  void SetOwner(HWND owner) { owner_ = owner; }

  bool AddIcon() override;
  bool ModifyIcon() override;
  void DeleteIcon() override;
  bool ShowBalloon(const std::string& title, const std::string& text) override;

 private:
  bool Notify(DWORD what);

  HWND owner_ = nullptr;
  HICON icon_ = nullptr;
  int icon_size_ = 0;
};

}  // namespace keypad
