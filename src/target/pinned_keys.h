// Where a key may go before it goes out.
//
// Unpinned, a key goes to the window in front, unless that is no window a
// trader types into: on the desktop an Enter opens the selected icon and a
// digit selects another, on the taskbar an Enter starts a program. There the
// key is not sent, and the line says why.
//
// Pinning the keys to the terminal: while the trader has pinned a window on
// the target line, a key pressed while another window is in front (a chat
// the trader touched, a program that put itself forward) first brings the
// pinned window back to the front, then goes out, so it lands there.
//
// Windows lets a process take the foreground only in some cases; the keypad's
// may, because it received the last input (the tap on its key). The keypad
// relies on that and nothing else: where the system refuses all the same,
// nothing is sent, since the key would land in the wrong window. Nothing here
// waits on the pinned window's program: a terminal that hangs gets no key and
// never holds up the keypad.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>

#include "seam/key_target.h"
#include "target/target_line.h"

namespace keypad {

// The pinned window as a key waiting for it sees it.
struct PinnedWindowState {
  bool front_belongs = false;  // it, or a window it owns, is in front
  bool minimised = false;
  bool focus_belongs = false;  // its thread's focus is in it or in a window it owns
  bool hung = false;           // its program has stopped answering
};

// How long a window brought forward may take to be in front, restored, with
// its focused control: its own thread takes the activation when it gets to it.
constexpr int kForwardWaitMs = 300;
// How often the keypad looks meanwhile.
constexpr int kForwardLookMs = 10;

enum class Forwarding {
  kReady,    // the key may go out
  kWaiting,  // look again after a moment
  kRefused,  // nothing may go out
};

// Whether a key waiting `waited_ms` for the pinned window may go out. In front
// and restored with its focus back: at once. In front and restored without
// the focus seen there once the wait is over: the key goes too (the window
// itself takes it), as it would had the trader clicked the window. Still
// minimised, or another window in front, at the end: refused. A program that
// hangs would take the key only when it wakes, into whatever it shows then:
// refused at once.
Forwarding ForwardingState(const PinnedWindowState& state, int waited_ms);

// What a key may look at and do on the desktop before it goes out. Nothing
// here may wait on another program.
class KeyDesk {
 public:
  virtual ~KeyDesk() = default;
  // The window in front, described.
  virtual WindowInFront InFront() = 0;
  // Whether the window is still there and shown.
  virtual bool IsWindowThere(std::uintptr_t window) = 0;
  // Whether `window` is `owner` or a window it owns (its dialog, its order
  // form): keys go to it as they would to the owner.
  virtual bool BelongsTo(std::uintptr_t window, std::uintptr_t owner) = 0;
  // Asks the system to bring `window` to the front (restored, where it is
  // minimised), and returns at once.
  virtual void AskForward(std::uintptr_t window) = 0;
  virtual PinnedWindowState StateOf(std::uintptr_t window) = 0;
  // Lets `ms` pass while the keypad's own window goes on answering (paint,
  // its timers, the tray icon); the trader's next tap waits its turn, so
  // keys go out in the order they were tapped.
  virtual void Pause(int ms) = 0;
};

enum class KeyRoute {
  kSend,          // the pinned window (or one it owns) is in front, or unpinned keys land there
  kBringForward,  // another window is in front: the pinned one comes first
  kPinnedGone,    // the pinned window is closed: nothing goes out
  kNowhere,       // unpinned, and no window a trader types into is in front: nothing goes out
};

KeyRoute RouteKey(std::uintptr_t pinned, bool pinned_there, const WindowInFront& in_front,
                  bool in_front_belongs_to_pinned);

class PinnedKeys : public KeyTarget {
 public:
  // `tell` shows a notice on the line (and redraws it).
  PinnedKeys(TargetLine& line, KeyDesk& desk, std::function<void(Notice)> tell)
      : line_(line), desk_(desk), tell_(std::move(tell)) {}

  bool MakeReady() override;
  void CodeStopped() override { tell_(Notice::kCodeStopped); }

 private:
  bool AwaitPinnedInFront(std::uintptr_t pinned);

  TargetLine& line_;
  KeyDesk& desk_;
  std::function<void(Notice)> tell_;
};

}  // namespace keypad
