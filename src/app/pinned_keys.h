// Pinning the keys to the terminal. While the trader has pinned a window on
// the target line, a key pressed while another window is in front (a chat
// the trader touched, a program that put itself forward) first brings the
// pinned window back to the front, then goes out, so it lands there.
//
// Windows lets a process take the foreground only in some cases; the keypad's
// may, because it received the last input (the tap on its key). The keypad
// relies on that and nothing else: where the system refuses all the same,
// nothing is sent, since the key would land in the wrong window.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>

#include "app/target_line.h"
#include "keys/key_target.h"

namespace keypad {

// What a key may look at and do on the desktop before it goes out.
class KeyDesk {
 public:
  virtual ~KeyDesk() = default;
  virtual std::uintptr_t Foreground() = 0;
  // Whether the window is still there and shown.
  virtual bool IsWindowThere(std::uintptr_t window) = 0;
  // Whether `window` is `owner` or a window it owns (its dialog, its order
  // form): keys go to it as they would to the owner.
  virtual bool BelongsTo(std::uintptr_t window, std::uintptr_t owner) = 0;
  // Asks the system to bring `window` to the front, where it gets back the
  // control that had its focus; true when it is in front afterwards.
  virtual bool BringForward(std::uintptr_t window) = 0;
};

enum class KeyRoute {
  kSend,          // not pinned, or the pinned window (or one it owns) is in front
  kBringForward,  // another window is in front: the pinned one comes first
  kPinnedGone,    // the pinned window is closed: nothing goes out
};

KeyRoute RouteKey(std::uintptr_t pinned, bool pinned_there, std::uintptr_t in_front,
                  bool in_front_belongs_to_pinned);

class PinnedKeys : public KeyTarget {
 public:
  // `tell` shows a notice on the line (and redraws it).
  PinnedKeys(TargetLine& line, KeyDesk& desk, std::function<void(Notice)> tell)
      : line_(line), desk_(desk), tell_(std::move(tell)) {}

  bool MakeReady() override;
  void CodeStopped() override { tell_(Notice::kCodeStopped); }

 private:
  TargetLine& line_;
  KeyDesk& desk_;
  std::function<void(Notice)> tell_;
};

}  // namespace keypad
