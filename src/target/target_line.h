// The target line along the keypad's bottom edge: where the next key will
// land. The keypad types into whatever window is in front, and a trader who
// last touched a chat window sends a stock code and Enter into it; the line
// shows that window's title before the key goes, and a tap on it pins the
// keys to that window (see key_target.h).
//
// This file decides what the line says; the glue follows the window in front
// and draws it. Texts are GBK (other programs' titles GB18030, which holds
// every character a title can have and is GBK wherever GBK can say it).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace keypad {

// The window in front, described.
struct WindowInFront {
  std::uintptr_t id = 0;  // 0: no window is in front
  std::string title;      // GB18030
  std::string class_name;
  bool ours = false;    // one of the keypad's own process (its editor, its boxes)
  bool keypad = false;  // the keypad's main window itself
};

// Whether keys sent now would reach a window a trader types into: not with no
// window in front, the desktop, the taskbar or the keypad itself.
bool KeysLandIn(const WindowInFront& window);

// A few seconds' word on what just happened to a key.
enum class Notice {
  kNone,
  kCodeStopped,  // another window came to the front while a code was typed
  kPinnedGone,   // a key found the pinned window closed: nothing was sent
  kPinRefused,   // the system kept the pinned window from the front: nothing was sent
  kNowhere,      // no window a trader types into is in front: nothing was sent
};

// What the line shows.
struct LineLook {
  std::string text;  // GBK; exactly the line's window text
  bool pinned = false;

  bool operator==(const LineLook& other) const { return text == other.text && pinned == other.pinned; }
};

// Width in pixels of a GBK/GB18030 text in the line's font.
using MeasureText = std::function<int(const std::string&)>;

// `prefix` and as much of `title` as fits in `width`, with "…" where the
// title was cut; never a character cut in two. The prefix alone is given
// where not even "…" fits after it.
std::string FitToWidth(const std::string& prefix, const std::string& title, int width,
                       const MeasureText& measure);

// Title changes come from every top-level window on the desktop, some in
// bursts (a clock or a progress in a title). Only the window in front's and
// the pinned one's show on the line, and one look answers a whole burst:
// true where a look is to be asked for now.
bool TitleChangeNeedsLook(std::uintptr_t window, std::uintptr_t in_front, std::uintptr_t pinned,
                          bool look_asked);

class TargetLine {
 public:
  // The window in front now (at each change the system reports, and each
  // change of its title).
  void InFront(const WindowInFront& window);
  // The pinned window as it is now; `there` false once it is closed.
  void PinnedSeen(const WindowInFront& window, bool there);

  // A tap on the line: pins the window it shows, or unpins. False where
  // nothing changed (nothing to pin: the keys land nowhere).
  bool Tap();
  void Unpin();
  // 0 while not pinned.
  std::uintptr_t pinned() const { return pinned_.id; }

  // Told for a few seconds, until NoticeOver.
  void Tell(Notice notice) { notice_ = notice; }
  void NoticeOver() { notice_ = Notice::kNone; }

  LineLook Look(int width, const MeasureText& measure) const;

 private:
  WindowInFront front_;
  WindowInFront pinned_;  // id 0: not pinned
  bool pinned_there_ = false;
  Notice notice_ = Notice::kNone;
};

}  // namespace keypad
