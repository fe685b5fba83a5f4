#include "place/monitor_scale.h"

#include <algorithm>
#include <cstdlib>

namespace keypad {

namespace {

bool Contains(const Rect& r, Point p) {
  return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

// `value` of a length `from` in proportion at a length `to`, inside [0, to).
int InProportion(int value, int from, int to) {
  if (from == to || from <= 0) return std::clamp(value, 0, std::max(0, to - 1));
  return std::clamp(ScaleBetweenDpis(value, from, to), 0, std::max(0, to - 1));
}

Rect Offset(const Rect& r, int dx, int dy) {
  return {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

}  // namespace

Rect RectAt(Point corner, Size size) {
  return {corner.x, corner.y, corner.x + size.width, corner.y + size.height};
}

int SystemDpiAt(const Rect& window, const std::vector<Monitor>& monitors) {
  return monitors.empty() ? 0 : HomeMonitor(window, monitors).dpi;
}

int ScaleForCorner(Point corner, const SizeAtDpi& size_at, const std::vector<Monitor>& monitors) {
  if (monitors.empty()) return 0;
  const auto agrees = [&](const Monitor& m) {
    return SystemDpiAt(RectAt(corner, size_at(m.dpi)), monitors) == m.dpi;
  };
  const Monitor& at_corner = HomeMonitor(RectAt(corner, {1, 1}), monitors);
  if (agrees(at_corner)) return at_corner.dpi;
  for (const Monitor& m : monitors) {
    if (agrees(m)) return m.dpi;
  }
  return at_corner.dpi;
}

Point GrabOffsetAt(const Grab& grab, Size size) {
  return {InProportion(grab.offset.x, grab.size.width, size.width),
          InProportion(grab.offset.y, grab.size.height, size.height)};
}

DragPlace PlaceWhileDragged(Point pointer, const Grab& grab, int current_dpi, const SizeAtDpi& size_at,
                            const std::vector<Monitor>& monitors) {
  const Monitor* under = nullptr;
  for (const Monitor& m : monitors) {
    if (Contains(m.area, pointer)) {
      under = &m;
      break;
    }
  }
  const int dpi = under ? under->dpi : current_dpi;
  const Size size = size_at(dpi);
  const Point offset = GrabOffsetAt(grab, size);
  const Rect held = RectAt({pointer.x - offset.x, pointer.y - offset.y}, size);
  if (monitors.empty()) return {held, dpi};
  // Step by step from the grabbed point under the pointer toward the centre
  // under it: both hold the pointer, and so does every rectangle between.
  const Rect centred = RectAt({pointer.x - size.width / 2, pointer.y - size.height / 2}, size);
  const int dx = centred.left - held.left, dy = centred.top - held.top;
  const int steps = std::max(std::abs(dx), std::abs(dy));
  for (int k = 0; k <= steps; ++k) {
    const Rect r = steps == 0 ? held : Offset(held, dx * k / steps, dy * k / steps);
    if (SystemDpiAt(r, monitors) == dpi) return {r, dpi};
  }
  // Centred on a border it may still lie as much on the other side (the
  // system then keeps the first monitor): on, toward the middle of the
  // monitor under the pointer, for as long as the pointer stays inside.
  if (under) {
    const int vx = (under->area.left + under->area.right) / 2 - pointer.x;
    const int vy = (under->area.top + under->area.bottom) / 2 - pointer.y;
    const int length = std::max(std::abs(vx), std::abs(vy));
    for (int k = 1; length > 0; ++k) {
      const Rect r = Offset(centred, vx * k / length, vy * k / length);
      if (!Contains(r, pointer)) break;
      if (SystemDpiAt(r, monitors) == dpi) return {r, dpi};
    }
  }
  // Nowhere does the system agree (the pointer between monitors of other
  // scales): the grabbed point stays under the pointer.
  return {held, dpi};
}

}  // namespace keypad
