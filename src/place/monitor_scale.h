// Which scale the keypad takes where monitors differ in scale (a notebook at
// 150 % beside a monitor at 100 %). The system gives a window the scale of
// the monitor it overlaps most (HomeMonitor) and tells it when that changes;
// the keypad then has the size of its arrangement at that scale. These rules
// choose places at which the keypad and the system agree on the scale, so
// that a change of scale never undoes itself: a keypad grown at a larger
// scale that comes to lie mostly on the monitor it came from would be shrunk
// back, and flip at the border for as long as the trader drags.
#pragma once

#include <functional>
#include <vector>

#include "place/placement.h"
#include "seam/window.h"

namespace keypad {

// The keypad's outer size at a DPI, in the arrangement it shows.
using SizeAtDpi = std::function<Size(int dpi)>;

Rect RectAt(Point corner, Size size);

// The scale the system gives a window at `window`: its home monitor's. 0
// without monitors.
int SystemDpiAt(const Rect& window, const std::vector<Monitor>& monitors);

// The scale for the keypad with its top-left corner at `corner`: that of the
// monitor holding the corner, where the keypad at that scale lies mostly on
// a monitor of that scale (so the system agrees once it is there); else that
// of another monitor where this holds; else the corner's (or the nearest)
// monitor's. 0 without monitors.
int ScaleForCorner(Point corner, const SizeAtDpi& size_at, const std::vector<Monitor>& monitors);

// Where the pointer took hold of the keypad: its offset from the window's
// top-left corner, and the window's size at that moment.
struct Grab {
  Point offset;
  Size size;
};

// The grabbed point at another size of the window, in proportion; exactly the
// offset at the size it was taken at.
Point GrabOffsetAt(const Grab& grab, Size size);

struct DragPlace {
  Rect rect;
  int dpi = 0;
};

// Where the keypad goes while the trader drags it and the pointer is at
// `pointer`: at the scale of the monitor under the pointer (the one it is
// being dragged to; `current_dpi` where the pointer is on none), with the
// grabbed point under the pointer in proportion to the size at that scale.
// Where most of it would then lie on a monitor of another scale, so that the
// system would change the scale back, it slides toward having the pointer at
// its centre just as far as it must. The pointer is always inside it, and its
// scale changes only when the pointer crosses onto a monitor of another one.
DragPlace PlaceWhileDragged(Point pointer, const Grab& grab, int current_dpi, const SizeAtDpi& size_at,
                            const std::vector<Monitor>& monitors);

}  // namespace keypad
