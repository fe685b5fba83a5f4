// A left click on the tray icon hides a shown keypad and shows a hidden one.
// On Windows the click itself makes the taskbar the foreground window: the
// terminal the trader typed into has lost the foreground before the keypad
// hears of the click, and a key tapped on the keypad just shown would go
// nowhere. So a show gives the foreground back to the window that had it
// before the click, which takes its focused control back as it does after
// Alt+Tab. The shell lets the icon's owner take the foreground at its click;
// the keypad relies on nothing else and asks at no other time. A hide gives
// nothing back: nothing is there to type into.
#pragma once

#include <cstdint>

#include "other_windows/window_in_front.h"

namespace keypad {

// What a click may do (below).
class TrayDesk;

class TrayToggle {
 public:
  // The keypad noticed the window in front (at each change the system
  // reports, and now and then besides).
  void ForegroundSeen(const ForegroundWindow& window);
  // The icon's left-button release.
  void Clicked(TrayDesk& desk);
  // The window a show would give the foreground back to; 0: none.
  std::uintptr_t typing_into() const { return typing_into_; }

 private:
  std::uintptr_t typing_into_ = 0;
};

// What a click on the tray icon may do.
class TrayDesk {
 public:
  virtual ~TrayDesk() = default;
  virtual bool KeypadShown() = 0;
  virtual void HideKeypad() = 0;
  // Shown without activation, on a screen that is there.
  virtual void ShowKeypad() = 0;
  virtual std::uintptr_t Foreground() = 0;
  // Whether the window is still there and shown.
  virtual bool IsWindowThere(std::uintptr_t window) = 0;
  // Asks for `window` to be the foreground window; the system may refuse.
  virtual bool BringForward(std::uintptr_t window) = 0;
};

}  // namespace keypad
