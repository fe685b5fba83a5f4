// The main window: its class, its controls made from the edition table, and the
// thin message handlers that turn messages into calls of the portable handlers.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "keys/held_key_win32.h"
#include "other_windows/stay_on_top_win32.h"
#include "place/place_win32.h"
#include "place/scale_moves.h"
#include "place/scale_win32.h"
#include "seam/keypad.h"
#include "seam/window.h"
#include "target/target_line_win32.h"
#include "tray/tray_icon.h"
#include "tray/tray_menu_win32.h"
#include "tray/tray_toggle_win32.h"
#include "tray/tray_win32.h"

namespace keypad {

class MainWindow : public Window, private ScaledWindow {
 public:
  // `base` is the edition's table at 96 DPI; `edition` the same at the
  // window's DPI, which the handlers read and this window keeps current.
  MainWindow(const Edition& base, Edition& edition);

  // Creates the invisible owner, then the hidden, topmost main window with all
  // its controls. False if the window cannot be made.
  bool Create(HINSTANCE instance);
  void Attach(Keypad& keypad) { keypad_ = &keypad; }
  HWND handle() const { return hwnd_; }
  // Asked before keys go out: the target line's pin.
  KeyTarget& key_target() { return line_.key_target(); }

  // Window
  std::string Caption(const std::string& control) override;
  void SetCaption(const std::string& control, const std::string& text) override;
  std::string Tag(const std::string& control) override;
  void SetTag(const std::string& control, const std::string& text) override;
  bool Checked(const std::string& control) override;
  void SetChecked(const std::string& control, bool checked) override;
  void ShowControl(const std::string& control, bool show) override;
  void MoveControl(const std::string& control, int left, int top) override;
  Size OuterSize() override;
  void SetOuterWidth(int width) override;
  void SetOuterHeight(int height) override;
  int KeypadSize() override { return size_; }
  void SetKeypadSize(int percent) override;
  void SetWindowCaption(const std::string& text) override;
  void AddTrayIcon() override;
  void ShowTrayNotice(const std::string& title, const std::string& text) override;
  void PlaceForTheFirstTime(const Point* place) override;
  void ShowForTheFirstTime() override;

 private:
  // ScaledWindow
  Size SizeAt(int dpi) override;
  // The monitor's DPI the keypad was last laid out for (its own is that
  // times its size).
  int LaidOutDpi() override { return monitor_dpi_; }
  void LayOut(int dpi) override;
  Rect Bounds() override;
  void SetBounds(const Rect& bounds) override;

  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
  static LRESULT CALLBACK ControlProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
  LRESULT OnControlMessage(int index, HWND control, UINT msg, WPARAM wp, LPARAM lp);
  LRESULT OnMessage(UINT msg, WPARAM wp, LPARAM lp);
  void OnCommand(int id, int notification);
  void OnTray(LPARAM mouse_message);
  void NoticeForeground();
  void LookAtTheFront();
  void TellTrayTheFront();
  void OnCodeButtonRightReleased(int index);
  void OnDestroy();
  void CreateControls(HINSTANCE instance);
  HWND Control(const std::string& name) const;
  int Index(const std::string& name) const;
  void SetOuterSize(int width, int height);
  // The control's click handled, and the window's size it changed taken in
  // one move.
  void ClickControl(int index);
  // The user's arrangement kept at the scale just laid out (`before`: the
  // table at the old one).
  void KeepArrangement(const Edition& before);
  // The window at the size laid out, in one move of its own.
  void ApplyLaidOutSize();
  // `table`, an outer size of the table at the keypad's DPI on a monitor of
  // `monitor_dpi`, as the window's outer size there (place/window_frame.h).
  Size OuterSizeOn(Size table, int monitor_dpi);
  Size LargestOuterSize();

  const Edition& base_;
  Edition& edition_;
  Keypad* keypad_ = nullptr;
  HWND owner_ = nullptr;
  HWND hwnd_ = nullptr;
  std::vector<HWND> controls_;
  std::vector<std::string> tags_;
  std::vector<WNDPROC> control_procs_;  // each control's own procedure, by control index
  HeldKeyInput held_key_;
  ControlScale scale_;
  Win32NotificationArea notification_area_;  // the shell's, for the window once it is made
  TrayIcon tray_{notification_area_};
  TrayToggleWin32 tray_toggle_;
  TrayMenuWin32 tray_menu_{tray_toggle_, *this, base_.id};
  OnTopKeeper on_top_;
  TargetLineWin32 line_;
  PlaceKeeper place_{*this};
  UINT taskbar_created_ = 0;
  UINT startup_phase_ = 0;
  bool started_ = false;   // clicks no longer activate the window
  bool arranged_ = false;  // sized for the edition: a change of scale keeps its arrangement
  int size_ = 100;         // the keypad's size on top of the monitor's scale, percent
  int monitor_dpi_ = 96;   // the scale of the monitor it is laid out for
  // The arrangement's outer size as the table gives it at the keypad's DPI:
  // what the handlers set and read back (OuterSize), never the window's own
  // rectangle, which has the frame of the monitor's scale.
  Size laid_out_;
  bool recording_sizes_ = false;  // inside a layout or a handler: sizes are only recorded
};

}  // namespace keypad
