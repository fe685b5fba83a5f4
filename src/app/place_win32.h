// The keypad's place on the screens: restored at start, kept once the user
// moves it, and brought back onto a monitor when the monitors change. The
// rule is placement.h's; this is the system's side: the monitors and their
// work areas, the window's moves, and which of them are the user's.
#pragma once

#include <windows.h>

#include <vector>

#include "app/keypad.h"
#include "app/placement.h"

namespace keypad {

// The monitors as the system has them now, with their work areas.
std::vector<Monitor> CurrentMonitors();

class PlaceKeeper {
 public:
  PlaceKeeper() = default;
  PlaceKeeper(const PlaceKeeper&) = delete;
  PlaceKeeper& operator=(const PlaceKeeper&) = delete;

  void SetWindow(HWND window) { window_ = window; }
  // From the end of start-up on, a move by the user's hand is kept.
  void Start(Keypad& keypad);

  // A move the keypad makes by itself: not the user's choice, never kept.
  void MoveItself(int left, int top);
  // Where the window does not lie wholly on one monitor's work area, it moves
  // (by itself) as little as it can to do so. Deferred while the user drags.
  void KeepOnScreen();

  // The user pressed on the title bar or the background at `pressed_at` (on
  // the screen): the window follows the pointer until the button is up, and
  // the place it ends at is kept.
  void FollowPointer(POINT pressed_at);
  // WM_WINDOWPOSCHANGED: a move nobody in this program made is the user's
  // (a window manager's drag of its title bar, which this program sees only
  // as moves: the pointer's button is the manager's meanwhile), kept once
  // the moves have rested and the button is up. One that comes with a
  // change of the displays is the system's, and not kept.
  void PositionChanged(const WINDOWPOS& position);
  // WM_EXITSIZEMOVE: the system's own move loop, run at the user's hand, ended.
  void SystemMoveEnded();
  // The keypad's kPlaceTimer fired.
  void Tick();
  // WM_DISPLAYCHANGE, or the work area changed: monitors came, went or
  // changed their size. Acted on once no change has come for a moment (at
  // the keypad's kDisplaysTimer): one change of the screen brings several
  // messages, and the work area between them may be a passing one.
  void DisplaysChanged();
  void DisplaysSettled();

 private:
  Point TopLeft() const;
  void KeepPlace();

  HWND window_ = nullptr;
  Keypad* keypad_ = nullptr;
  int moving_itself_ = 0;          // depth of the keypad's own moves under way
  bool following_ = false;         // the user drags it in its own move loop
  bool displays_changed_ = false;  // while the user dragged
  DWORD displays_changed_at_ = 0;  // tick of the last change of the displays
  Point last_;                     // where the window was at its last move
};

}  // namespace keypad
