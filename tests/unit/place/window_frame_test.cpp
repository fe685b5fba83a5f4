#include "place/window_frame.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "editions/dpi_scaling.h"
#include "place/keypad_size.h"

namespace keypad {
namespace {

using FrameAt = std::function<FrameThickness(int dpi)>;

// A frame as Windows 10 draws one for a per-monitor aware window: a caption
// and a border, each scaled to the DPI on its own (so the whole is not the
// frame at 96 scaled).
FrameThickness ScaledFrame(int dpi) {
  const int border = ScaleToDpi(3, dpi);
  return {border, ScaleToDpi(23, dpi) + border, border, border};
}

// One that stays at the system's DPI on every monitor (Windows 8.1 scales
// no frame).
FrameThickness FixedFrame(int) {
  return {3, 26, 3, 3};
}

// The three arrangements' outer sizes in the table, at its DPI.
struct Shape {
  const char* name;
  Size (*of)(const Edition&);
};
const Shape kShapes[] = {
    {"normal",
     [](const Edition& e) {
       return Size{e.width, e.normal_height};
     }},
    {"extended",
     [](const Edition& e) {
       return Size{e.width, e.extended_height};
     }},
    {"compact",
     [](const Edition& e) {
       return Size{e.compact_width, e.compact_height};
     }},
};

// On every monitor scale, at every 键盘大小, in every arrangement of both
// editions, whatever frame the system draws: at 100 % the window has the
// table's outer size at the monitor's scale; at a larger size the client
// area the system shows inside the frame it draws is the one at 100 % on
// that monitor times the size (within a pixel of the unrounded one).
TEST(OuterSizeOnMonitor, TheClientAreaIsTheOneAtHundredPercentTimesTheSize) {
  const struct {
    const char* name;
    FrameAt frame;
  } systems[] = {{"frame at the monitor's scale", ScaledFrame}, {"frame at the system's", FixedFrame}};
  for (const auto& system : systems) {
    for (const Edition* base : {&StandardEdition(), &CompactEdition()}) {
      for (const int monitor : {96, 120, 144, 192}) {
        const FrameThickness drawn = system.frame(monitor);
        const Edition at_hundred = ScaleEdition(*base, monitor);
        for (const int size : kKeypadSizes) {
          const int keypad_dpi = KeypadDpi(monitor, size);
          const Edition at = ScaleEdition(*base, keypad_dpi);
          for (const Shape& shape : kShapes) {
            const std::string what = std::string(system.name) + ", " + base->id + " " + shape.name + " at " +
                                     std::to_string(size) + " % on " + std::to_string(monitor) + " dpi";
            const Size outer = OuterSizeOnMonitor(shape.of(at), keypad_dpi, drawn, monitor);
            const Size client{outer.width - drawn.width(), outer.height - drawn.height()};
            const Size hundred = shape.of(at_hundred);
            if (size == 100) {
              EXPECT_EQ(outer.width, hundred.width) << what << ": the table's own size";
              EXPECT_EQ(outer.height, hundred.height) << what;
            }
            // Unrounded: the table's size at the monitor's scale less the
            // frame, times the size.
            const double times = static_cast<double>(keypad_dpi) / monitor;
            const Size design = shape.of(*base);
            const double want_width = (design.width * monitor / 96.0 - drawn.width()) * times;
            const double want_height = (design.height * monitor / 96.0 - drawn.height()) * times;
            EXPECT_LE(std::abs(client.width - want_width), 1.0) << what << ": " << client.width;
            EXPECT_LE(std::abs(client.height - want_height), 1.0) << what << ": " << client.height;
            const Size laid_out = LaidOutClientSize(shape.of(at), keypad_dpi, drawn, monitor);
            EXPECT_EQ(laid_out.width, client.width) << what << ": the client area shown is the one laid out";
            EXPECT_EQ(laid_out.height, client.height) << what;
          }
        }
      }
    }
  }
}

// Measured under Wine on a 100 % screen, whose frame is 25 pixels high: the
// standard keypad's client area was 431, 659 and 887 pixels high at 100, 150
// and 200 % with the frame scaled with the table, where 431, 646 and 862 are
// laid out (its height alone counts here).
TEST(OuterSizeOnMonitor, TheStandardKeypadAtItsSizesOnAHundredPercentScreen) {
  const FrameThickness wine{0, 25, 0, 0};
  const struct {
    int size, outer_height, client_height;
  } cases[] = {{100, 456, 431}, {150, 671, 646}, {200, 887, 862}};
  for (const auto& c : cases) {
    const int keypad_dpi = KeypadDpi(96, c.size);
    const Edition at = ScaleEdition(StandardEdition(), keypad_dpi);
    const Size table{at.width, at.normal_height};
    EXPECT_EQ(OuterSizeOnMonitor(table, keypad_dpi, wine, 96).height, c.outer_height) << c.size;
    EXPECT_EQ(LaidOutClientSize(table, keypad_dpi, wine, 96).height, c.client_height) << c.size;
  }
}

TEST(OuterSizeAround, IsTheClientAreaWithTheFrameOnEachSide) {
  const Size outer = OuterSizeAround({300, 400}, {4, 30, 5, 6});
  EXPECT_EQ(outer.width, 309);
  EXPECT_EQ(outer.height, 436);
}

}  // namespace
}  // namespace keypad
