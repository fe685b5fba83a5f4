// The tray icon's menu, opened by a right click on the icon (or the menu key
// on the focused icon): what it holds, what each item does, and where the
// foreground goes when it closes.
//
// A menu that closes at a click elsewhere needs its owner in the foreground
// while it is open, so opening it takes the foreground from whatever had it
// (on Windows the taskbar already took it at the click). When it closes
// without the trader clicking into another program, the foreground goes back
// to the window the trader typed into before the click (the terminal, the
// same window a show from the left click gives it back to), so the next key
// lands there. A program clicked to close the menu keeps the foreground.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tray/tray_toggle.h"

namespace keypad {

enum class TrayCommand {
  kNone,  // closed without a choice
  kShowOrHide,
  kSize100,
  kSize125,
  kSize150,
  kSize175,
  kSize200,
  kStartWithWindows,
  kExit,
};

struct MenuItem {
  enum class Kind { kCommand, kSeparator, kSubmenu };
  Kind kind = Kind::kCommand;
  std::string text;  // GBK
  TrayCommand command = TrayCommand::kNone;
  bool checked = false;
  bool enabled = true;
  std::vector<MenuItem> submenu;
};

// What the menu shows as it opens.
struct TrayMenuState {
  bool keypad_shown = true;
  bool starts_with_windows = false;
  int keypad_size = 100;  // percent, one of kKeypadSizes
  // The signed-in user can have the task (an administrator); if not, the
  // item says why, greyed.
  bool start_with_windows_available = true;
};

// The size a 键盘大小 command chooses, in percent; 0 for any other command.
int SizeChosen(TrayCommand command);

std::vector<MenuItem> TrayMenuItems(const TrayMenuState& state);

// What the menu may do.
class TrayMenuDesk {
 public:
  virtual ~TrayMenuDesk() = default;
  virtual bool KeypadShown() = 0;
  // Whether a task starts this very exe at sign-in, as last known: the
  // scheduler is never asked while the menu waits.
  virtual bool StartsWithWindows() = 0;
  // Whether the signed-in user can have the task at all, as last known.
  virtual bool CanStartWithWindows() = 0;
  // Gives the menu's owner the foreground, shows the menu at the pointer
  // and returns when it closes: the command chosen, or kNone.
  virtual TrayCommand ShowMenu(const std::vector<MenuItem>& items) = 0;
  virtual ForegroundWindow Foreground() = 0;
  virtual bool IsWindowThere(std::uintptr_t window) = 0;
  // Asks for `window` to be the foreground window; the system may refuse.
  virtual bool BringForward(std::uintptr_t window) = 0;
  // What a left click on the icon does.
  virtual void ShowOrHide() = 0;
  virtual void SetStartWithWindows(bool on) = 0;
  // The keypad's size on top of the monitor's scale, in percent.
  virtual int KeypadSize() = 0;
  virtual void ChangeKeypadSize(int percent) = 0;
  // Ends the keypad as its close button does.
  virtual void Close() = 0;
};

class TrayMenu {
 public:
  // Opens the menu, runs what is chosen, and gives the foreground back to
  // `typing_into` (0: none) where the menu's owner still holds it. Nothing
  // while the menu is open already.
  void Open(TrayMenuDesk& desk, std::uintptr_t typing_into);
  bool open() const { return open_; }

 private:
  bool open_ = false;
};

}  // namespace keypad
