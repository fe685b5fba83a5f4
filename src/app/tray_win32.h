// The keypad's icon in the notification area: the way back to a hidden
// keypad, and where a notice that must not take the focus appears.
#pragma once

#include <windows.h>

#include <string>

namespace keypad {

class TrayIcon {
 public:
  explicit TrayIcon(HWND owner) : owner_(owner) {}
  ~TrayIcon();
  TrayIcon(const TrayIcon&) = delete;
  TrayIcon& operator=(const TrayIcon&) = delete;

  // Adds the icon (again, after the taskbar restarted), with a notice that
  // waited for it.
  void Add();
  void Remove();
  // A balloon from the icon, now or as soon as the icon is there.
  void ShowNotice(const std::string& title, const std::string& text);

 private:
  void ShowPendingNotice();

  HWND owner_;
  HICON icon_ = nullptr;
  int icon_size_ = 0;
  bool added_ = false;
  bool notice_pending_ = false;
  std::string notice_title_, notice_text_;
};

// The application icon from the program's resources at `size` pixels.
HICON LoadAppIcon(HINSTANCE instance, int size);

}  // namespace keypad
