// The main window: its class, the rooms that do its work (its controls, its
// layout and place, the tray, the target line, staying on top), and the
// procedure that hands each message to the one it is for.
#pragma once

#include <windows.h>

#include <string>

#include "controls/keypad_controls_win32.h"
#include "foundation/window_messages.h"
#include "keys/held_key_win32.h"
#include "other_windows/stay_on_top_win32.h"
#include "place/keypad_layout_win32.h"
#include "seam/keypad.h"
#include "seam/window.h"
#include "target/target_line_win32.h"
#include "tray/tray_icon.h"
#include "tray/tray_menu_win32.h"
#include "tray/tray_toggle_win32.h"
#include "tray/tray_win32.h"
#include "window/front_watch_win32.h"

namespace keypad {

class MainWindow : public Window {
 public:
  // `base` is the edition's table at 96 DPI; `edition` the same at the
  // window's DPI, which the handlers read and this window keeps current.
  MainWindow(const Edition& base, Edition& edition);

  // Creates the invisible owner, then the hidden, topmost main window with all
  // its controls. False if the window cannot be made.
  bool Create(HINSTANCE instance);
  void Attach(Keypad& keypad);
  HWND handle() const { return hwnd_; }
  // Asked before keys go out: the target line's pin.
  KeyTarget& key_target() { return line_.key_target(); }

  // Window
  std::string Caption(const std::string& control) override { return controls_.Caption(control); }
  void SetCaption(const std::string& control, const std::string& text) override {
    controls_.SetCaption(control, text);
  }
  std::string Tag(const std::string& control) override { return controls_.Tag(control); }
  void SetTag(const std::string& control, const std::string& text) override {
    controls_.SetTag(control, text);
  }
  bool Checked(const std::string& control) override { return controls_.Checked(control); }
  void SetChecked(const std::string& control, bool checked) override {
    controls_.SetChecked(control, checked);
  }
  void ShowControl(const std::string& control, bool show) override { controls_.Show(control, show); }
  void MoveControl(const std::string& control, int left, int top) override {
    controls_.Move(control, left, top);
  }
  Size OuterSize() override { return layout_.OuterSize(); }
  void SetOuterWidth(int width) override { layout_.SetOuterSize(width, OuterSize().height); }
  void SetOuterHeight(int height) override { layout_.SetOuterSize(OuterSize().width, height); }
  int KeypadSize() override { return layout_.KeypadSize(); }
  void SetKeypadSize(int percent) override { layout_.SetKeypadSize(percent); }
  void SetWindowCaption(const std::string& text) override;
  void AddTrayIcon() override { tray_.Add(); }
  void ShowTrayNotice(const std::string& title, const std::string& text) override {
    tray_.ShowNotice(title, text);
  }
  void PlaceForTheFirstTime(const Point* place) override { layout_.PlaceForTheFirstTime(place); }
  void ShowForTheFirstTime() override;

 private:
  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
  static LRESULT CALLBACK ControlProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
  LRESULT OnMessage(UINT msg, WPARAM wp, LPARAM lp);
  bool OnTimer(UINT_PTR timer);
  void OnCommand(int id, int notification);
  // The control at `index` was clicked, by the mouse or a touch contact.
  void ControlClicked(int index);
  void OnTray(LPARAM mouse_message);
  void OnDestroy();

  Keypad* keypad_ = nullptr;
  HWND owner_ = nullptr;
  HWND hwnd_ = nullptr;
  HeldKeyInput held_key_{kHeldKeyTimer};  // held with the mouse or the pen
  KeypadLayout layout_;
  KeypadControls controls_;
  Win32NotificationArea notification_area_;  // the shell's, for the window once it is made
  TrayIcon tray_{notification_area_};
  TrayToggleWin32 tray_toggle_;
  TrayMenuWin32 tray_menu_;
  OnTopKeeper on_top_;
  TargetLineWin32 line_;
  FrontWatch front_{on_top_, line_, tray_toggle_};
  UINT taskbar_created_ = 0;
  UINT startup_phase_ = 0;
  bool started_ = false;  // clicks no longer activate the window
};

}  // namespace keypad
