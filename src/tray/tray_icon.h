// The keypad's icon in the notification area: the way back to a hidden
// keypad, and where a notice that must not take the focus appears. What is
// asked of the shell when; the shell's calls themselves are behind
// NotificationArea (tray_win32).
#pragma once

#include <string>

namespace keypad {

// The shell's notification area, for the keypad's one icon.
class NotificationArea {
 public:
  virtual ~NotificationArea() = default;
  // NIM_ADD; false when the shell refuses it, also because the icon is there.
  virtual bool AddIcon() = 0;
  // NIM_MODIFY of the icon, its tip and message: true only when it is there.
  virtual bool ModifyIcon() = 0;
  virtual void DeleteIcon() = 0;
  // A balloon from the icon; false when the shell has no icon to show it from.
  virtual bool ShowBalloon(const std::string& title, const std::string& text) = 0;
};

class TrayIcon {
 public:
  explicit TrayIcon(NotificationArea& area) : area_(area) {}

  // The start-up's add: from now on the keypad has an icon.
  void Add();
  // A taskbar (re)started, or the scale changed: the icon anew, if the
  // keypad has one by now. Before the start-up's own add the announcement
  // (which can come while the start-up waits for a held settings file) adds
  // nothing: the start-up adds the icon once it is ready for its clicks.
  void OnTaskbarCreated();
  // At the end: the icon goes, and nothing brings it back.
  void Remove();
  // A balloon from the icon, now or as soon as the icon is there.
  void ShowNotice(const std::string& title, const std::string& text);

  // Whether the shell has the icon, as far as the keypad knows.
  bool shown() const { return added_; }

 private:
  void Put();
  void ShowPendingNotice();

  NotificationArea& area_;
  bool wanted_ = false;  // between the start-up's add and the end
  bool added_ = false;
  bool notice_pending_ = false;
  std::string notice_title_, notice_text_;
};

}  // namespace keypad
