// When the keypad puts itself back on top of a window that has pushed into
// the top of the topmost band (a terminal that makes itself topmost when it
// is clicked into), and when it stops doing so.
#pragma once

#include <cstdint>
#include <string>

namespace keypad {

// What the keypad can tell of another program's window that lies above it in
// the z-order and overlaps it.
struct WindowAbove {
  std::string class_name;         // as the system registered it (ASCII for every class that matters)
  bool has_caption = false;       // a title bar (WS_CAPTION)
  bool tool_window = false;       // WS_EX_TOOLWINDOW: palettes, pop-up lists, tooltips
  bool owned_by_visible = false;  // owned by a window that is shown: a program's own pop-up
  bool no_activate = false;       // WS_EX_NOACTIVATE: never takes the focus, as the keypad
  bool click_through = false;     // layered and WS_EX_TRANSPARENT: clicks fall through it
  bool foreground = false;        // the window the user is working in
};

// Whether the keypad is to rise above `window`. Only a program's own main
// window, one the user clicked into, may not bury the keypad: a terminal that
// pushes itself to the top of the topmost band when activated. Everything
// else that sits above the keypad is there for a moment and by right --
// menus, drop-down lists, tooltips, the input method's candidate and
// composition windows, a program's owned pop-ups and dialogs, notifications,
// the taskbar and the shell's own surfaces -- and rising over it would hide
// the very thing the user is looking at.
bool ShouldRiseAbove(const WindowAbove& window);

// Rations the keypad's returns to the top. Another program with the same
// habit (raise itself whenever something covers it) would otherwise answer
// each of our raises with one of its own, for ever: after a burst of raises
// the keypad stands down and stays down for as long as the requests go on,
// so such a fight ends after a few rounds with the other program on top. A
// user's clicks into other windows come far slower than a burst and are
// answered every time.
class TopmostGuard {
 public:
  static constexpr int kBurst = 4;                 // raises allowed ...
  static constexpr std::uint32_t kBurstMs = 2000;  // ... within this many milliseconds
  // Standing down lasts until no request has come for this long.
  static constexpr std::uint32_t kStandDownMs = 10000;

  // Another window covers the keypad at tick `now` (milliseconds, 32 bits,
  // wrapping): true if the keypad is to raise itself now (counted as a raise).
  bool Allow(std::uint32_t now);

 private:
  std::uint32_t raises_[kBurst] = {};  // ticks of the raises still inside the burst window
  int count_ = 0;
  bool standing_down_ = false;
  std::uint32_t last_request_ = 0;  // while standing down
};

}  // namespace keypad
