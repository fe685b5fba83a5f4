#include "place/monitor_scale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "place/keypad_size.h"
#include "place/scale_moves.h"

namespace keypad {
namespace {

// The keypad's normal arrangement at a scale.
Size KeypadAt(int dpi) {
  return {ScaleToDpi(317, dpi), ScaleToDpi(434, dpi)};
}

Monitor Screen(int left, int top, int width, int height, int dpi) {
  const Rect area{left, top, left + width, top + height};
  return {area, area, dpi};
}

const Monitor kPrimary = Screen(0, 0, 1920, 1080, 96);

// The primary at 96 DPI and a second monitor of `dpi` beside it.
std::vector<Monitor> TwoMonitors(const std::string& side, int dpi) {
  if (side == "right") return {kPrimary, Screen(1920, 0, 1920, 1080, dpi)};
  if (side == "left") return {kPrimary, Screen(-1920, 0, 1920, 1080, dpi)};
  if (side == "above") return {kPrimary, Screen(0, -1080, 1920, 1080, dpi)};
  return {kPrimary, Screen(0, 1080, 1920, 1080, dpi)};  // below
}

bool Inside(Point p, const Rect& r) {
  return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

std::string Text(const Rect& r) {
  return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ") " + std::to_string(r.width()) +
         " x " + std::to_string(r.height());
}

// The keypad's window on a simulated Windows: it has the scale the system
// gives where it lies (the monitor it overlaps most), and a SetWindowPos that
// changes that scale sends the change (WM_DPICHANGED) from inside the call,
// with a suggested rectangle, as Windows does. The suggestion keeps the old
// top-left corner and scales the size, the way that, followed, makes a
// window flip at the border. A layout places the controls and keeps the
// size it would give the window for the move that follows; the window's
// rectangle changes only at a SetWindowPos.
class SimulatedWindow : public ScaledWindow {
 public:
  SimulatedWindow(std::vector<Monitor> monitors, Rect bounds)
      : monitors_(std::move(monitors)), bounds_(bounds), system_dpi_(SystemDpiAt(bounds, monitors_)) {
    laid_out_dpi_ = system_dpi_;
  }
  void Attach(ScaleMoves* moves) { moves_ = moves; }

  // At the keypad's size on top of the monitor's scale (键盘大小).
  Size SizeAt(int dpi) override { return KeypadAt(KeypadDpi(dpi, size_percent_)); }
  int LaidOutDpi() override { return laid_out_dpi_; }
  void LayOut(int dpi) override {
    ++layouts_;
    if (laying_out_) ++nested_layouts_;
    laying_out_ = true;
    laid_out_dpi_ = dpi;
    laying_out_ = false;
  }
  Rect Bounds() override { return bounds_; }
  void SetBounds(const Rect& bounds) override {
    ++set_window_pos_;
    if (in_set_window_pos_) ++nested_set_window_pos_;
    const bool was_in = in_set_window_pos_;
    in_set_window_pos_ = true;
    bounds_ = bounds;
    const int dpi = SystemDpiAt(bounds_, monitors_);
    if (dpi != system_dpi_ && moves_) {
      ++changes_told_;
      const int old = system_dpi_;
      system_dpi_ = dpi;
      const Rect suggested{bounds_.left, bounds_.top,
                           bounds_.left + ScaleBetweenDpis(bounds_.width(), old, dpi),
                           bounds_.top + ScaleBetweenDpis(bounds_.height(), old, dpi)};
      moves_->OnScaleChanged(dpi, suggested, monitors_);
    }
    in_set_window_pos_ = was_in;
  }

  std::vector<Monitor> monitors_;
  Rect bounds_;
  int system_dpi_;
  int laid_out_dpi_ = 96;
  int size_percent_ = 100;
  int layouts_ = 0;
  int nested_layouts_ = 0;
  int changes_told_ = 0;
  int set_window_pos_ = 0;         // every SetWindowPos of the keypad's window
  int nested_set_window_pos_ = 0;  // one made from inside another (from the change it sent)
  ScaleMoves* moves_ = nullptr;

 private:
  bool laying_out_ = false;
  bool in_set_window_pos_ = false;
};

TEST(ScaleForCorner, TakesTheScaleWhereTheKeypadWillLieMostly) {
  const SizeAtDpi size = KeypadAt;
  const std::vector<Monitor> right144 = TwoMonitors("right", 144);
  const std::vector<Monitor> left192 = TwoMonitors("left", 192);
  const struct {
    const char* what;
    std::vector<Monitor> monitors;
    Point corner;
    int want;
  } cases[] = {
      {"on the primary", right144, {300, 200}, 96},
      {"wholly on the second monitor", right144, {2400, 100}, 144},
      {"the corner on the second, mostly there at its scale", right144, {1930, 100}, 144},
      // At 96 it would lie mostly on the primary, at 144 too: the primary's.
      {"the corner on the primary near the border", right144, {1700, 100}, 96},
      // At 192 it would lie mostly on the primary; at 96 too: the primary's.
      {"the corner on the left monitor, mostly on the primary", left192, {-100, 100}, 96},
      {"the corner far on the left monitor", left192, {-1500, 100}, 192},
      {"beyond every monitor: the nearest one's", right144, {9000, 100}, 144},
      {"without monitors: none", {}, {0, 0}, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(ScaleForCorner(c.corner, size, c.monitors), c.want) << c.what;
}

TEST(GrabOffsetAt, KeepsTheGrabbedPointInProportionAndInside) {
  const Grab grab{{100, 30}, {317, 434}};
  EXPECT_EQ(GrabOffsetAt(grab, {317, 434}).x, 100) << "exactly the offset at the size it was taken at";
  EXPECT_EQ(GrabOffsetAt(grab, {634, 868}).x, 200);
  EXPECT_EQ(GrabOffsetAt(grab, {634, 868}).y, 60);
  const Grab edge{{316, 433}, {317, 434}};
  const Point shrunk = GrabOffsetAt(edge, {211, 289});
  EXPECT_TRUE(shrunk.x < 211 && shrunk.y < 289) << "the last pixel stays inside at a smaller size";
}

// Dragged in the keypad's own move loop from the primary's middle onto the
// second monitor's middle and back, slowly: the scale changes once per
// crossing of the pointer, the system never has to change it back, and the
// pointer is over the keypad after every step.
// Also with the keypad made larger than its monitors' scale (键盘大小): the
// scale it follows is still the monitor's, and its size that times its own.
TEST(PlaceWhileDragged, OneScaleChangePerCrossingWithThePointerInside) {
  for (const int size : {100, 200})
    for (const int dpi : {144, 192}) {
      for (const char* side : {"left", "right", "above", "below"}) {
        for (const int step : {1, 3, 8}) {
          for (const Point grabbed : {Point{10, 10}, Point{158, 217}, Point{300, 420}}) {
            const std::vector<Monitor> monitors = TwoMonitors(side, dpi);
            const std::string what = std::string(side) + " at " + std::to_string(dpi) + " dpi, steps of " +
                                     std::to_string(step) + ", grabbed at " + std::to_string(grabbed.x) +
                                     "," + std::to_string(grabbed.y) + ", keypad at " + std::to_string(size) +
                                     " %";
            const Point start{960, 540};
            const Rect second = monitors[1].area;
            const Point far{(second.left + second.right) / 2, (second.top + second.bottom) / 2};
            const Size home_size = KeypadAt(KeypadDpi(96, size));
            SimulatedWindow window(monitors, RectAt({start.x - grabbed.x, start.y - grabbed.y}, home_size));
            window.size_percent_ = size;
            ScaleMoves moves(window);
            window.Attach(&moves);
            const Grab grab{grabbed, home_size};

            int crossings = 0;
            bool on_second = false;
            bool failed = false;
            const auto walk = [&](Point from, Point to) {
              const int length = std::max(std::abs(to.x - from.x), std::abs(to.y - from.y));
              for (int done = step; !failed; done += step) {
                const int d = std::min(done, length);
                const Point p{from.x + (to.x - from.x) * d / length, from.y + (to.y - from.y) * d / length};
                const int moves_before = window.set_window_pos_;
                const int layouts_before = window.layouts_;
                moves.DragTo(p, grab, monitors);
                if (window.set_window_pos_ - moves_before != 1 || window.nested_set_window_pos_ != 0 ||
                    window.layouts_ - layouts_before > 1 || window.nested_layouts_ != 0) {
                  ADD_FAILURE() << what << ": at " << p.x << "," << p.y << " the step took "
                                << window.set_window_pos_ - moves_before << " SetWindowPos ("
                                << window.nested_set_window_pos_ << " from inside another) and "
                                << window.layouts_ - layouts_before << " layouts, where one move and at "
                                << "most one layout do";
                  failed = true;
                }
                const bool now_second = Inside(p, second);
                if (now_second != on_second) ++crossings;
                on_second = now_second;
                if (!Inside(p, window.bounds_)) {
                  ADD_FAILURE() << what << ": the pointer at " << p.x << "," << p.y << " is outside "
                                << Text(window.bounds_);
                  failed = true;
                }
                if (window.system_dpi_ != window.laid_out_dpi_) {
                  ADD_FAILURE() << what << ": laid out for " << window.laid_out_dpi_
                                << " where the system gives " << window.system_dpi_ << " at "
                                << Text(window.bounds_);
                  failed = true;
                }
                if (d == length) break;
              }
            };
            walk(start, far);
            EXPECT_EQ(window.laid_out_dpi_, dpi) << what << ": at the second monitor's scale there";
            EXPECT_EQ(SystemDpiAt(window.bounds_, monitors), dpi) << what << ": and mostly on it";
            walk(far, start);
            EXPECT_EQ(window.laid_out_dpi_, 96) << what << ": back at the primary's scale";
            EXPECT_EQ(crossings, 2) << what;
            EXPECT_LE(window.layouts_, crossings) << what << ": at most one change of scale per crossing";
            const Point offset = GrabOffsetAt(grab, home_size);
            EXPECT_EQ(window.bounds_.left, start.x - offset.x) << what << ": back home, grabbed where it was";
            EXPECT_EQ(window.bounds_.top, start.y - offset.y) << what;
            if (failed) return;
          }
        }
      }
    }
}

TEST(PlaceWhileDragged, OnOneScaleTheGrabbedPointStaysUnderThePointer) {
  const std::vector<Monitor> monitors = TwoMonitors("right", 96);
  const Grab grab{{40, 12}, KeypadAt(96)};
  for (const Point p : {Point{500, 500}, Point{1919, 300}, Point{1925, 300}, Point{3000, 1000}}) {
    const DragPlace to = PlaceWhileDragged(p, grab, 96, KeypadAt, monitors);
    EXPECT_EQ(to.rect.left, p.x - 40);
    EXPECT_EQ(to.rect.top, p.y - 12);
    EXPECT_EQ(to.dpi, 96);
  }
}

// Restored at start, shown from the tray, kept on a screen: the keypad's own
// moves onto a monitor of another scale.
TEST(ScaleMoves, OwnMoveEndsExactlyWhereAskedAtTheScaleThere) {
  const struct {
    const char* what;
    std::vector<Monitor> monitors;
    Point to;
    int want_dpi;
  } cases[] = {
      {"onto a monitor of 150 % on the right", TwoMonitors("right", 144), {2300, 120}, 144},
      {"onto one of 200 % on the left", TwoMonitors("left", 192), {-1500, 40}, 192},
      {"onto one of 150 % above", TwoMonitors("above", 144), {200, -900}, 144},
      {"back within the primary", TwoMonitors("right", 144), {100, 100}, 96},
  };
  for (const auto& c : cases) {
    SimulatedWindow window(c.monitors, RectAt({800, 300}, KeypadAt(96)));
    ScaleMoves moves(window);
    window.Attach(&moves);
    moves.MoveTo(c.to, c.monitors);
    EXPECT_EQ(window.bounds_.left, c.to.x) << c.what << ": the corner asked for wins over the suggestion";
    EXPECT_EQ(window.bounds_.top, c.to.y) << c.what;
    EXPECT_EQ(window.laid_out_dpi_, c.want_dpi) << c.what;
    EXPECT_EQ(window.system_dpi_, c.want_dpi) << c.what << ": the system agrees";
    EXPECT_EQ(window.bounds_.width(), KeypadAt(c.want_dpi).width) << c.what;
    EXPECT_LE(window.layouts_, 1) << c.what << ": laid out once, before it arrives";
    EXPECT_EQ(window.set_window_pos_, 1) << c.what << ": moved and sized in one SetWindowPos";
    EXPECT_EQ(window.nested_set_window_pos_, 0) << c.what << ": none from inside the change it sent";
  }
}

// The system gives the monitor another scale than the keypad was told of
// (its list of monitors is older than the system's change): the change comes
// from inside the move, and the keypad takes that scale at the corner it
// asked for, in a move of its own once the first has returned, never from
// inside it.
TEST(ScaleMoves, AScaleTheSystemToldDuringAnOwnMoveIsTakenOnceItHasReturned) {
  const std::vector<Monitor> told = TwoMonitors("right", 144);
  SimulatedWindow window(TwoMonitors("right", 192), RectAt({800, 300}, KeypadAt(96)));
  ScaleMoves moves(window);
  window.Attach(&moves);
  moves.MoveTo({2300, 120}, told);
  EXPECT_EQ(window.laid_out_dpi_, 192);
  EXPECT_EQ(window.bounds_.left, 2300);
  EXPECT_EQ(window.bounds_.top, 120);
  EXPECT_EQ(window.bounds_.width(), KeypadAt(192).width);
  EXPECT_EQ(window.bounds_.height(), KeypadAt(192).height);
  EXPECT_EQ(window.set_window_pos_, 2) << "the move, then its size at the scale told";
  EXPECT_EQ(window.nested_set_window_pos_, 0) << "none from inside the change the system sent";
  EXPECT_EQ(window.nested_layouts_, 0);
}

TEST(ScaleMoves, TheSystemsOwnChangeTakesItsSuggestion) {
  std::vector<Monitor> monitors = {kPrimary};
  SimulatedWindow window(monitors, RectAt({100, 100}, KeypadAt(96)));
  ScaleMoves moves(window);
  window.Attach(&moves);
  // The trader set the monitor to 125 %: the system tells the window.
  moves.OnScaleChanged(120, {90, 80, 90 + 396, 80 + 542}, monitors);
  EXPECT_EQ(window.laid_out_dpi_, 120);
  EXPECT_EQ(window.bounds_.left, 90);
  EXPECT_EQ(window.bounds_.top, 80);
  EXPECT_EQ(window.bounds_.width(), KeypadAt(120).width);
}

TEST(ScaleMoves, AMonitorWhoseScaleChangedWhileHiddenIsTakenAtTheNextMove) {
  std::vector<Monitor> monitors = {kPrimary};
  SimulatedWindow window(monitors, RectAt({100, 100}, KeypadAt(96)));
  ScaleMoves moves(window);
  window.moves_ = nullptr;  // hidden: the system tells it nothing
  moves.MoveTo({100, 100}, monitors);
  EXPECT_EQ(window.laid_out_dpi_, 96);
  monitors[0].dpi = 144;
  moves.MoveTo({100, 100}, monitors);
  EXPECT_EQ(window.laid_out_dpi_, 144) << "shown again, at the monitor's new scale";
  EXPECT_EQ(window.bounds_.width(), KeypadAt(144).width);
}

TEST(ScaleMoves, AScaleTheSystemToldIsKeptWhileTheMonitorReportsNoChange) {
  // A system that tells the window a scale its monitor does not (yet)
  // report: moves on that monitor keep what the window was told.
  const std::vector<Monitor> monitors = {kPrimary};
  SimulatedWindow window(monitors, RectAt({100, 100}, KeypadAt(96)));
  ScaleMoves moves(window);
  moves.OnScaleChanged(120, RectAt({100, 100}, KeypadAt(120)), monitors);
  moves.MoveTo({200, 150}, monitors);
  EXPECT_EQ(window.laid_out_dpi_, 120);
  EXPECT_EQ(window.bounds_.left, 200);
  EXPECT_EQ(window.bounds_.width(), KeypadAt(120).width);
}

}  // namespace
}  // namespace keypad
