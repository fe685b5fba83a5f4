// Which moves of the keypad are the trader's, and so kept for the next
// start. The trader moves it by dragging: in the keypad's own move loop, in
// the system's (between WM_ENTERSIZEMOVE and WM_EXITSIZEMOVE), or by another
// hand that follows the pointer: a tool that drags windows while the button
// is held, or a window manager's title bar under Wine, which the keypad sees
// only as moves that leave the pointer over it (the manager holds the button
// out of Wine's sight for its drag). Everything else is not the trader's
// choice, however late it comes: the keypad's own moves (onto a screen, to
// another scale), the system's (Windows puts windows back some seconds after
// a monitor returns, with the button up), a minimised window's place far off
// the screen, a maximised one's.
#pragma once

namespace keypad {

enum class MoveHand {
  kNone,        // none of the keypad's own: a window manager's drag, or the system
  kItself,      // the keypad moves itself
  kOwnDrag,     // the trader drags it in the keypad's own move loop
  kSystemLoop,  // the system's move loop runs
};

struct SeenMove {
  MoveHand hand = MoveHand::kNone;
  bool button_down = false;   // the pointer's primary button
  bool pointer_over = false;  // the pointer over the keypad's window
  bool minimized_or_maximized = false;
  // A window manager may drag the window by a frame of its own, and the
  // button it holds meanwhile is never seen down (Wine under X).
  bool button_hidden = false;
};

class TraderMoves {
 public:
  // The window moved.
  void Moved(const SeenMove& move);
  // The displays or the work area changed: the moves so far are not kept.
  void DisplaysChanged() { pending_ = false; }
  // The moves have come to rest: a drag ended, the system's loop ended, or
  // the moves by another hand stopped for a while. True when the place they
  // left is the trader's to keep; not before the button is up.
  bool Rested(bool button_down, bool minimized_or_maximized);
  // Whether the trader's moves await their rest.
  bool pending() const { return pending_; }

 private:
  bool pending_ = false;
};

}  // namespace keypad
