#include "place/placement.h"

#include <algorithm>
#include <cstdint>

namespace keypad {

Point DesignPlace(const Edition& edition, int screen_width, int screen_height) {
  return {(screen_width - edition.design_width) / 2, (screen_height - edition.design_height) / 2};
}

namespace {

bool Within(const Rect& inner, const Rect& outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

std::int64_t Overlap(const Rect& a, const Rect& b) {
  const std::int64_t w = std::min<std::int64_t>(a.right, b.right) - std::max<std::int64_t>(a.left, b.left);
  const std::int64_t h = std::min<std::int64_t>(a.bottom, b.bottom) - std::max<std::int64_t>(a.top, b.top);
  return w > 0 && h > 0 ? w * h : 0;
}

// The square of the gap between two rectangles that do not overlap.
std::int64_t GapSquared(const Rect& a, const Rect& b) {
  const std::int64_t dx =
      std::max<std::int64_t>({0, std::int64_t{b.left} - a.right, std::int64_t{a.left} - b.right});
  const std::int64_t dy =
      std::max<std::int64_t>({0, std::int64_t{b.top} - a.bottom, std::int64_t{a.top} - b.bottom});
  return dx * dx + dy * dy;
}

}  // namespace

// On a tie the first: the system lists the primary first.
const Monitor& HomeMonitor(const Rect& window, const std::vector<Monitor>& monitors) {
  const Monitor* best = &monitors.front();
  std::int64_t most = -1;
  for (const Monitor& m : monitors) {
    const std::int64_t overlap = Overlap(window, m.area);
    if (overlap > most) {
      most = overlap;
      best = &m;
    }
  }
  if (most > 0) return *best;
  std::int64_t nearest = -1;
  for (const Monitor& m : monitors) {
    const std::int64_t gap = GapSquared(window, m.area);
    if (nearest < 0 || gap < nearest) {
      nearest = gap;
      best = &m;
    }
  }
  return *best;
}

namespace {

// The least move along one axis that puts [start, start + length) inside
// [low, high); where it cannot fit, its start goes to `low`.
int Clamp(int start, int length, int low, int high) {
  if (length >= high - low) return low;
  return std::clamp(start, low, high - length);
}

}  // namespace

Point KeepOnScreen(const Rect& window, const std::vector<Monitor>& monitors) {
  const Point here{window.left, window.top};
  if (monitors.empty()) return here;
  for (const Monitor& m : monitors) {
    if (Within(window, m.work)) return here;
  }
  const Rect& work = HomeMonitor(window, monitors).work;
  return {Clamp(window.left, window.width(), work.left, work.right),
          Clamp(window.top, window.height(), work.top, work.bottom)};
}

}  // namespace keypad
