/*
 * Decides, before a key goes out, whether it may go. RouteKey picks send, bring forward or gone
 * from plain values. MakeReady gathers those values from the desk, unpins and tells the line when
 * the pinned window is gone, and asks once for the pinned window to come forward.
 */
#include "app/pinned_keys.h"

namespace keypad {

KeyRoute RouteKey(std::uintptr_t pinned, bool pinned_there, std::uintptr_t in_front,
                  bool in_front_belongs_to_pinned) {
  if (pinned == 0) return KeyRoute::kSend;
  if (!pinned_there) return KeyRoute::kPinnedGone;
  if (in_front == pinned || in_front_belongs_to_pinned) return KeyRoute::kSend;
  return KeyRoute::kBringForward;
}

bool PinnedKeys::MakeReady() {
  const std::uintptr_t pinned = line_.pinned();
  // Unpinned, a key costs nothing here: no look at the desktop at all.
  if (pinned == 0) return true;
  const std::uintptr_t front = desk_.Foreground();
  // BelongsTo is asked only about another, real window. front == pinned skips it, since RouteKey
  // sends in that case anyway.
  const bool belongs = front != 0 && front != pinned && desk_.BelongsTo(front, pinned);
  switch (RouteKey(pinned, desk_.IsWindowThere(pinned), front, belongs)) {
    case KeyRoute::kSend:
      return true;
    case KeyRoute::kPinnedGone:
      line_.Unpin();
      tell_(Notice::kPinnedGone);
      return false;
    case KeyRoute::kBringForward:
      break;
  }
  if (desk_.BringForward(pinned)) return true;
  // The system left another window in front, so the key is held back and the line says why.
  tell_(Notice::kPinRefused);
  return false;
}

}  // namespace keypad
