#include "place/trader_moves.h"

namespace keypad {

void TraderMoves::Moved(const SeenMove& move) {
  switch (move.hand) {
    case MoveHand::kItself:
      // Neither the trader's nor taking away what the trader did.
      return;
    case MoveHand::kOwnDrag:
    case MoveHand::kSystemLoop:
      pending_ = !move.minimized_or_maximized;
      return;
    case MoveHand::kNone:
      // A drag by another hand holds the button down over the window it
      // moves; a move without that is the system's, and the place it leaves
      // is not the trader's, whatever came before.
      pending_ =
          (move.button_down || move.button_hidden) && move.pointer_over && !move.minimized_or_maximized;
      return;
  }
}

bool TraderMoves::Rested(bool button_down, bool minimized_or_maximized) {
  if (button_down) return false;
  const bool keep = pending_ && !minimized_or_maximized;
  pending_ = false;
  return keep;
}

}  // namespace keypad
