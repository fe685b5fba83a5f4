// Where the keypad may lie on the screens: wholly on one monitor's work area
// (the monitor less the taskbar and the like), so that the trader can always
// reach it, its title bar above all. Monitors come and go (a touch screen
// unplugged, a notebook undocked, a lower resolution), and a place that was
// right yesterday may lie off every screen today.
#pragma once

#include <vector>

#include "editions/edition.h"
#include "foundation/dpi_rule.h"
#include "foundation/geometry.h"

namespace keypad {

// The design size centred on the primary screen: a signed division that
// truncates toward zero, not clamped, so a small screen gives a negative top
// (the window is brought onto the screen when it is shown).
Point DesignPlace(const Edition& edition, int screen_width, int screen_height);

struct Monitor {
  Rect area;           // the whole monitor
  Rect work;           // what windows may cover: the monitor less the taskbar and docked bars
  int dpi = kBaseDpi;  // its scale, as the system gives it to a window that lies on it
};

// The monitor a window at `window` belongs to, as the system decides it (and
// with it the window's scale): the one it overlaps most, else the nearest;
// on a tie the first. `monitors` must not be empty.
const Monitor& HomeMonitor(const Rect& window, const std::vector<Monitor>& monitors);

// Where the window now at `window` goes. Wholly within one monitor's work
// area, it stays where it is. Otherwise it moves as little as it can to lie
// wholly within the work area of the monitor it overlaps most, or of the
// nearest one where it overlaps none; a window larger than that work area
// keeps its top-left corner (its title bar) inside it. Without monitors it
// stays.
Point KeepOnScreen(const Rect& window, const std::vector<Monitor>& monitors);

}  // namespace keypad
