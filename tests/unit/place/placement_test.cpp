/*
 * Tests KeepOnScreen, which takes a window's rectangle and the monitors, each with a full area and
 * a work area without its taskbar, and returns the top-left corner the window should get. The
 * cases cover windows wholly inside a monitor, straddling two, partly off an edge, over a taskbar,
 * beyond every monitor and larger than the work area. A second test checks the centred design
 * place on three screen sizes and the empty monitor list.
 */
#include "place/placement.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace keypad {
namespace {

// A monitor with a taskbar of 40 pixels along its bottom.
Monitor WithTaskbar(int left, int top, int width, int height) {
  // The first rectangle is the full area; the second is the work area, 40 pixels shorter at the
  // bottom.
  return {{left, top, left + width, top + height}, {left, top, left + width, top + height - 40}};
}

// The default 317 by 434 is the keypad's normal arrangement without the target line.
Rect Window(int left, int top, int width = 317, int height = 434) {
  return {left, top, left + width, top + height};
}

// Example: Window(1100, 200) reaches 1417, past 1280, so x becomes 1280 − 317 = 963 and y stays;
// Window(1200, 100) has 80 pixels on the primary and 237 on the right-hand monitor, so it moves
// onto that one at 1280.
TEST(KeepOnScreen, MovesAsLittleAsItCanOntoTheMonitorItBelongsTo) {
  const Monitor primary = WithTaskbar(0, 0, 1280, 1024);  // work area 0,0 - 1280,984
  const std::vector<Monitor> one = {primary};
  const std::vector<Monitor> right = {primary, WithTaskbar(1280, 0, 1024, 768)};
  const std::vector<Monitor> left = {primary, WithTaskbar(-1024, 0, 1024, 768)};
  const std::vector<Monitor> above = {primary, WithTaskbar(128, -768, 1024, 768)};
  // A small monitor with its taskbar on the left (work area 1280+60 .. 2080).
  const std::vector<Monitor> taskbar_left = {primary, {{1280, 0, 2080, 600}, {1340, 0, 2080, 600}}};
  // A window larger than this 640 by 360 work area gets the work area's top-left corner, 0,0.
  const std::vector<Monitor> small_screen = {WithTaskbar(0, 0, 640, 400)};  // work area 640 x 360

  const struct {
    const char* what;
    std::vector<Monitor> monitors;
    Rect window;
    Point want;
  } cases[] = {
      {"wholly inside the primary: exactly where it was", one, Window(243, 91), {243, 91}},
      {"against the work area's corner", one, Window(963, 550), {963, 550}},
      {"wholly on the right-hand monitor", right, Window(1500, 100), {1500, 100}},
      {"wholly on a monitor left of the primary (negative x)", left, Window(-900, 50), {-900, 50}},
      {"wholly on a monitor above the primary (negative y)", above, Window(300, -600), {300, -600}},
      {"over the taskbar: up onto the work area", one, Window(100, 700), {100, 984 - 434}},
      {"partly off the right edge", one, Window(1100, 200), {1280 - 317, 200}},
      {"partly above the top: the title bar comes down", one, Window(100, -50), {100, 0}},
      {"straddling, mostly on the primary", right, Window(1100, 100), {1280 - 317, 100}},
      {"straddling, mostly on the right-hand one", right, Window(1200, 100), {1280, 100}},
      {"straddling, mostly on the left-hand one", left, Window(-200, 100), {-317, 100}},
      {"partly below the right-hand one, where no screen is", right, Window(1400, 500), {1400, 728 - 434}},
      {"beyond the right-hand monitor's taskbar side", taskbar_left, Window(1300, 50), {1340, 50}},
      {"its monitor gone: wholly off, onto the nearest", one, Window(1500, 100), {1280 - 317, 100}},
      {"far right of every monitor: the nearest", right, Window(30000, 100), {2304 - 317, 100}},
      {"far below every monitor: the nearest, the primary here",
       right,
       Window(1900, 9000),
       {1280 - 317, 984 - 434}},
      {"far left of every monitor", left, Window(-30000, 300), {-1024, 728 - 434}},
      {"larger than the work area: the top-left corner inside",
       small_screen,
       Window(-20, -53, 317, 434),
       {0, 0}},
      {"wider and taller than the work area, off to the right",
       small_screen,
       Window(500, 100, 700, 500),
       {0, 0}},
  };
  for (const auto& c : cases) {
    const Point got = KeepOnScreen(c.window, c.monitors);
    EXPECT_EQ(got.x, c.want.x) << c.what;
    EXPECT_EQ(got.y, c.want.y) << c.what;
  }
}

// The design place (the window centred on the primary screen) stays as it
// is on every screen of 800 x 600 and more; on a lower one its title bar
// would lie above the screen, and the rule brings it down.
TEST(KeepOnScreen, TheDesignPlaceStaysWhereItFitsAndComesOntoASmallScreen) {
  // At 640 by 480 the design place has y = −53, so the title bar is brought down to 0 while x = 51
  // stays.
  const struct {
    int width, height;
    Point design, want;
  } cases[] = {
      {1024, 768, {243, 91}, {243, 91}},
      {800, 600, {131, 7}, {131, 7}},
      {640, 480, {51, -53}, {51, 0}},
  };
  for (const auto& c : cases) {
    const std::vector<Monitor> monitors = {WithTaskbar(0, 0, c.width, c.height)};
    const Point got = KeepOnScreen(Window(c.design.x, c.design.y), monitors);
    EXPECT_EQ(got.x, c.want.x) << c.width << "x" << c.height;
    EXPECT_EQ(got.y, c.want.y) << c.width << "x" << c.height;
  }
  // With an empty monitor list the window keeps its own corner.
  EXPECT_EQ(KeepOnScreen(Window(5000, 5000), {}).x, 5000) << "without monitors it stays";
}

}  // namespace
}  // namespace keypad
