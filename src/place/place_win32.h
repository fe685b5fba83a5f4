// The keypad's place on the screens: restored at start, kept once the trader
// moves it, and brought back onto a monitor, at that monitor's scale, when
// the monitors change. The rules are portable (placement.h, monitor_scale.h,
// scale_moves.h, trader_moves.h); this is the system's side: the monitors,
// their work areas and scales, the window's moves, and who made them.
#pragma once

#include <windows.h>

#include <vector>

#include "place/placement.h"
#include "place/scale_moves.h"
#include "place/trader_moves.h"
#include "seam/keypad.h"

namespace keypad {

// The monitors as the system has them now, with their work areas and scales.
std::vector<Monitor> CurrentMonitors();

class PlaceKeeper {
 public:
  explicit PlaceKeeper(ScaledWindow& scaled) : scale_moves_(scaled) {}
  PlaceKeeper(const PlaceKeeper&) = delete;
  PlaceKeeper& operator=(const PlaceKeeper&) = delete;

  void SetWindow(HWND window) { window_ = window; }
  // From the end of start-up on, the trader's moves are kept.
  void Start(Keypad& keypad);

  // A move the keypad makes by itself, never kept: to `left`, `top`, at the
  // scale of the monitor it comes onto.
  void MoveItself(int left, int top);
  // Where the window does not lie wholly on one monitor's work area, it moves
  // (by itself) as little as it can to do so. Deferred while the trader drags.
  void KeepOnScreen();
  // Before a show: at the scale of the monitor where it lies, wholly on a
  // monitor's work area.
  void SettleOnScreen();

  // The trader pressed on the title bar or the background at `pressed_at`
  // (on the screen): the window follows the pointer until the button is up,
  // and the place it ends at is kept.
  void FollowPointer(POINT pressed_at);
  // WM_DPICHANGED: the system gives the window `dpi` and suggests `suggested`.
  void ScaleChanged(int dpi, const RECT& suggested);
  // WM_WINDOWPOSCHANGED.
  void PositionChanged(const WINDOWPOS& position);
  // WM_ENTERSIZEMOVE and WM_EXITSIZEMOVE: the system's own move loop.
  void SystemMoveStarted();
  void SystemMoveEnded();
  // One of the keypad's timers fired: true where it was one of the place's
  // (kPlaceTimer, kDisplaysTimer).
  bool OnTimer(UINT_PTR timer);
  // WM_DISPLAYCHANGE, or the work area changed: monitors came, went or
  // changed their size. Acted on once no change has come for a moment (at
  // the keypad's kDisplaysTimer): one change of the screen brings several
  // messages, and the work area between them may be a passing one.
  void DisplaysChanged();

 private:
  // Who moves the window for as long as one lives: the one mark of every
  // move the keypad makes and of the drags it runs.
  class Hand {
   public:
    Hand(PlaceKeeper& keeper, MoveHand hand) : keeper_(keeper), before_(keeper.hand_) { keeper.hand_ = hand; }
    ~Hand() { keeper_.hand_ = before_; }
    Hand(const Hand&) = delete;
    Hand& operator=(const Hand&) = delete;

   private:
    PlaceKeeper& keeper_;
    MoveHand before_;
  };

  // kPlaceTimer: a move by another hand may have come to rest.
  void Tick();
  // kDisplaysTimer: the displays have settled.
  void DisplaysSettled();

  Point TopLeft() const;
  bool MinimizedOrMaximized() const;
  void KeepPlace();

  HWND window_ = nullptr;
  Keypad* keypad_ = nullptr;
  ScaleMoves scale_moves_;
  TraderMoves trader_;
  MoveHand hand_ = MoveHand::kNone;
  bool displays_changed_ = false;  // while the trader dragged
  Point last_;                     // where the window was at its last move
};

}  // namespace keypad
