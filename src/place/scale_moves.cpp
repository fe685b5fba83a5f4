#include "place/scale_moves.h"

namespace keypad {

namespace {

bool SameRect(const Rect& a, const Rect& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

}  // namespace

// The monitor the keypad is laid out on counts at the keypad's scale for as
// long as the system reports it unchanged: the keypad may have been told of
// a scale the monitor does not (yet) report, and it never undoes what the
// system told it.
std::vector<Monitor> ScaleMoves::AsLaidOut(const std::vector<Monitor>& monitors) {
  std::vector<Monitor> seen = monitors;
  if (!has_home_) return seen;
  for (Monitor& m : seen) {
    if (SameRect(m.area, home_area_) && m.dpi == home_dpi_) m.dpi = window_.LaidOutDpi();
  }
  return seen;
}

void ScaleMoves::MoveTo(Point corner, const std::vector<Monitor>& monitors) {
  const std::vector<Monitor> seen = AsLaidOut(monitors);
  const SizeAtDpi size_at = [this](int dpi) { return window_.SizeAt(dpi); };
  int dpi = ScaleForCorner(corner, size_at, seen);
  if (dpi <= 0) dpi = window_.LaidOutDpi();
  Place(RectAt(corner, window_.SizeAt(dpi)), dpi, monitors);
}

void ScaleMoves::DragTo(Point pointer, const Grab& grab, const std::vector<Monitor>& monitors) {
  const SizeAtDpi size_at = [this](int dpi) { return window_.SizeAt(dpi); };
  const DragPlace to = PlaceWhileDragged(pointer, grab, window_.LaidOutDpi(), size_at, AsLaidOut(monitors));
  Place(to.rect, to.dpi, monitors);
}

void ScaleMoves::Place(const Rect& bounds, int dpi, const std::vector<Monitor>& monitors) {
  const bool was_moving = moving_;
  const Point was_requested = requested_;
  moving_ = true;
  requested_ = {bounds.left, bounds.top};
  // Laid out before the move, which then sizes and moves it in one call: it
  // arrives at its size for the scale there, and the system finds it mostly
  // on that monitor and agrees.
  if (dpi != window_.LaidOutDpi()) window_.LayOut(dpi);
  window_.SetBounds(bounds);
  // The system told another scale during the move (OnScaleChanged laid it
  // out for that one): its size at that scale, where it asked to be, once.
  if (window_.LaidOutDpi() != dpi) SizeForTheToldScale(requested_);
  moving_ = was_moving;
  requested_ = was_requested;
  Remember(monitors);
}

void ScaleMoves::OnScaleChanged(int dpi, const Rect& suggested, const std::vector<Monitor>& monitors) {
  if (dpi <= 0) return;
  if (dpi != window_.LaidOutDpi()) window_.LayOut(dpi);
  // Told from inside a move of the keypad's own, or of the one below: that
  // move is still setting the window's rectangle, and one made from inside
  // it would be undone when it returns. Laid out only; the move that is
  // under way sizes it for this scale once it returns.
  if (!moving_ && !changing_) SizeForTheToldScale({suggested.left, suggested.top});
  Remember(monitors);
}

// A change the system tells while answering this move only lays out: moving
// again could be answered again, without end.
void ScaleMoves::SizeForTheToldScale(Point corner) {
  changing_ = true;
  window_.SetBounds(RectAt(corner, window_.SizeAt(window_.LaidOutDpi())));
  changing_ = false;
}

void ScaleMoves::Remember(const std::vector<Monitor>& monitors) {
  if (monitors.empty()) return;
  const Monitor& home = HomeMonitor(window_.Bounds(), monitors);
  has_home_ = true;
  home_area_ = home.area;
  home_dpi_ = home.dpi;
}

}  // namespace keypad
