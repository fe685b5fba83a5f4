// When the keypad puts itself back on top of a window that has pushed into
// the top of the topmost band (a terminal that makes itself topmost when it
// is clicked into), and when it stops doing so.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace keypad {

// The bits of a window's style words that tell what kind of window it is, as
// the system defines them (the glue checks them against <windows.h>).
namespace window_style {
constexpr std::uint32_t kPopup = 0x80000000u;        // WS_POPUP
constexpr std::uint32_t kCaption = 0x00C00000u;      // WS_CAPTION (border and title bar)
constexpr std::uint32_t kMinimizeBox = 0x00020000u;  // WS_MINIMIZEBOX
}  // namespace window_style
namespace window_ex_style {
constexpr std::uint32_t kDialogFrame = 0x00000001u;  // WS_EX_DLGMODALFRAME
constexpr std::uint32_t kTopmost = 0x00000008u;      // WS_EX_TOPMOST
constexpr std::uint32_t kTransparent = 0x00000020u;  // WS_EX_TRANSPARENT
constexpr std::uint32_t kToolWindow = 0x00000080u;   // WS_EX_TOOLWINDOW
constexpr std::uint32_t kAppWindow = 0x00040000u;    // WS_EX_APPWINDOW
constexpr std::uint32_t kLayered = 0x00080000u;      // WS_EX_LAYERED
constexpr std::uint32_t kNoActivate = 0x08000000u;   // WS_EX_NOACTIVATE
}  // namespace window_ex_style

// What the keypad can tell of another program's window that lies above it in
// the z-order and overlaps it: what the system says of it, undigested.
struct WindowAbove {
  std::string class_name;      // as the system registered it (ASCII for every class that matters)
  std::uint32_t style = 0;     // GWL_STYLE
  std::uint32_t ex_style = 0;  // GWL_EXSTYLE
  // Owned by a window that is on the screen: shown and of some size. An owner
  // that is shown but empty (the 0 x 0 application window of older Delphi
  // programs, which owns their main form) makes nothing a pop-up.
  bool owner_on_screen = false;
  bool foreground = false;  // the window the user is working in
};

// Whether the keypad is to rise above `window`. Only a program's own main
// window, one the user clicked into, may not bury the keypad: a terminal that
// pushes itself to the top of the topmost band when activated. Everything
// else that sits above the keypad is there for a moment and by right --
// menus, drop-down lists, tooltips, the input method's candidate and
// composition windows, a program's owned pop-ups, alerts and dialogs,
// notifications, the taskbar and the shell's own surfaces -- and rising over
// it would hide the very thing the user is looking at.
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
  // wrapping): true if the keypad may raise itself now.
  bool MayRaise(std::uint32_t now);
  // The keypad did rise at `now`. Only raises that took place count towards
  // a burst: one that failed (the window it was to go above closed in the
  // meantime) fought nobody.
  void Raised(std::uint32_t now);

 private:
  void ForgetRaisesBefore(std::uint32_t now);

  std::uint32_t raises_[kBurst] = {};  // ticks of the raises still inside the burst window
  int count_ = 0;
  bool standing_down_ = false;
  std::uint32_t last_request_ = 0;  // while standing down
};

// A window above the keypad in the z-order, as one look at it found it.
struct WindowOverKeypad {
  std::uintptr_t id = 0;  // the system's handle
  bool overlaps = false;  // lies over the keypad
  // The keypad's own process (its boxes and editor) or another keypad: never
  // risen over.
  bool ours = false;
  WindowAbove window;
};

// The z-order as far as the keypad may move in it.
class ZOrder {
 public:
  virtual ~ZOrder() = default;
  // The shown windows above the keypad, the highest first.
  virtual std::vector<WindowOverKeypad> WindowsAbove() = 0;
  // Puts the keypad just below the window `id`: false when the move did not
  // take place (that window closed since the look).
  virtual bool MoveJustBelow(std::uintptr_t id) = 0;
  // Puts the keypad at the top of the topmost band.
  virtual bool MoveToTop() = 0;
};

// Rises just above the highest main window that buries the keypad: right
// below the window above that one, so that whatever must stay above the
// keypad stays there; to the very top only where nothing is above that
// window. Windows close at any moment: where the move finds the window it
// was to go below gone, the keypad looks again rather than falling back to
// the top, where it could cover an alert. The guard rations the raises
// (`now`: its tick). True when the keypad moved.
bool RiseAboveBuryingWindow(ZOrder& z_order, TopmostGuard& guard, std::uint32_t now);

}  // namespace keypad
