#include "target/pinned_keys.h"

namespace keypad {

Forwarding ForwardingState(const PinnedWindowState& state, int waited_ms) {
  if (state.hung) return Forwarding::kRefused;
  const bool in_front = state.front_belongs && !state.minimised;
  if (in_front && state.focus_belongs) return Forwarding::kReady;
  if (waited_ms < kForwardWaitMs) return Forwarding::kWaiting;
  return in_front ? Forwarding::kReady : Forwarding::kRefused;
}

KeyRoute RouteKey(std::uintptr_t pinned, bool pinned_there, const WindowInFront& in_front,
                  bool in_front_belongs_to_pinned) {
  if (pinned == 0) return KeysLandIn(in_front) ? KeyRoute::kSend : KeyRoute::kNowhere;
  if (!pinned_there) return KeyRoute::kPinnedGone;
  if (in_front.id == pinned || in_front_belongs_to_pinned) return KeyRoute::kSend;
  return KeyRoute::kBringForward;
}

bool PinnedKeys::MakeReady() {
  const std::uintptr_t pinned = line_.pinned();
  const WindowInFront front = desk_.InFront();
  const bool belongs =
      pinned != 0 && front.id != 0 && front.id != pinned && desk_.BelongsTo(front.id, pinned);
  switch (RouteKey(pinned, pinned != 0 && desk_.IsWindowThere(pinned), front, belongs)) {
    case KeyRoute::kSend:
      return true;
    case KeyRoute::kNowhere:
      tell_(Notice::kNowhere);
      return false;
    case KeyRoute::kPinnedGone:
      line_.Unpin();
      tell_(Notice::kPinnedGone);
      return false;
    case KeyRoute::kBringForward:
      break;
  }
  if (AwaitPinnedInFront(pinned)) return true;
  tell_(Notice::kPinRefused);
  return false;
}

// Asked once, right after the trader's tap on a key: the system lets the
// process that received the last input bring a window forward. Nothing else
// is tried (no attaching to the other thread's input, no simulated keys).
bool PinnedKeys::AwaitPinnedInFront(std::uintptr_t pinned) {
  desk_.AskForward(pinned);
  for (int waited = 0;; waited += kForwardLookMs) {
    switch (ForwardingState(desk_.StateOf(pinned), waited)) {
      case Forwarding::kReady:
        return true;
      case Forwarding::kRefused:
        return false;
      case Forwarding::kWaiting:
        desk_.Pause(kForwardLookMs);
        break;
    }
  }
}

}  // namespace keypad
