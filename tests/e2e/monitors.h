// The runner's two-monitor display (--two-monitors right|left: Xorg with the
// dummy video driver, a 1280x1024 primary and a 1024x768 monitor beside it,
// Wine without its virtual desktop) as the scenarios see it: where the
// monitors lie, what Wine shows of them now, the second one taken away and
// brought back, and the keypad dragged by the real pointer.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "driver.h"

namespace e2e {

struct Layout {
  RECT primary;
  RECT second;
  // +1 where the second monitor lies right of the primary, -1 left of it.
  int side;
};

// What the runner's configurations give (tests/e2e/xorg/*.conf).
Layout LayoutOf(const Run& run);
// Whether the runner gave the scenario its two-monitor display (a failed
// check where not); by hand:
// tests/e2e/run-scenario standard monitors-left --two-monitors left.
bool OnTwoMonitors(Run& run);

struct Monitor {
  HMONITOR handle;
  RECT rect;
  RECT work;
  bool primary;
};

// The monitors Wine shows every program now.
std::vector<Monitor> Monitors();
std::string MonitorsText(const std::vector<Monitor>& list);
// The monitor Wine has at exactly `rect`, if any.
const Monitor* MonitorAt(const std::vector<Monitor>& list, const RECT& rect);
// The monitor whose work area holds `window` wholly, if any.
const Monitor* MonitorHolding(const std::vector<Monitor>& list, const RECT& window);
// A monitor's work area as Wine has it now; empty without that monitor.
RECT WorkAreaAt(const RECT& monitor);

// Takes the second monitor away (on = false) or brings it back, and waits
// until Wine shows every program the change (it follows X's within a second
// or two).
bool SetSecondMonitor(Run& run, bool on);

// "(x, y)"
std::string PointText(POINT p);
// Whether the runner's reply says it did what was asked.
bool Ok(const std::string& reply);
// A request to the runner at a point: "press 10 20".
std::string Request(const char* request, POINT p);

// The thread that owns the keypad's window has the pointer's capture there:
// its own move loop is following the pointer.
bool Following(const Run& run);
// A drag with the real pointer as a hand makes it: the button pressed, held
// there until the keypad follows the pointer, then moved in two steps and
// released. (Pressed and moved at once, the press may reach the keypad only
// after the pointer has moved on: without a window manager, Wine hands a
// freshly shown window's X events over a few hundred milliseconds late.)
void DragInSteps(Run& run, POINT from, POINT to, const std::string& what);

}  // namespace e2e
