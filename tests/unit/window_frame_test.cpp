#include "app/window_frame.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "app/keypad_size.h"
#include "editions/dpi_scaling.h"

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
// editions: the client area the system shows inside the outer size is the
// one the keypad has on a monitor of its own scale, whatever frame the
// system draws where it is; that is the client area at 100 % scaled, and at
// 100 % the outer size is the table's itself.
TEST(OuterSizeOnMonitor, TheClientAreaIsTheOneLaidOutOnEveryMonitorAtEverySize) {
  const struct {
    const char* name;
    FrameAt frame;
    bool scales;
  } systems[] = {{"frame at the monitor's scale", ScaledFrame, true},
                 {"frame at the system's", FixedFrame, false}};
  for (const auto& system : systems) {
    for (const Edition* base : {&StandardEdition(), &CompactEdition()}) {
      for (const int monitor : {96, 120, 144, 192}) {
        for (const int size : kKeypadSizes) {
          const int keypad_dpi = KeypadDpi(monitor, size);
          const Edition at = ScaleEdition(*base, keypad_dpi);
          for (const Shape& shape : kShapes) {
            const std::string what = std::string(system.name) + ", " + base->id + " " + shape.name + " at " +
                                     std::to_string(size) + " % on " + std::to_string(monitor) + " dpi";
            const Size table = shape.of(at);
            const Size outer = OuterSizeOnMonitor(table, system.frame(keypad_dpi), system.frame(monitor));
            const FrameThickness drawn = system.frame(monitor);
            const Size client{outer.width - drawn.width(), outer.height - drawn.height()};
            // The same keypad at 100 % on a monitor of the keypad's scale.
            const Size own = OuterSizeOnMonitor(table, system.frame(keypad_dpi), system.frame(keypad_dpi));
            EXPECT_EQ(own.width, table.width) << what << ": at 100 % the table's own size";
            EXPECT_EQ(own.height, table.height) << what;
            const FrameThickness own_frame = system.frame(keypad_dpi);
            EXPECT_EQ(client.width, own.width - own_frame.width())
                << what << ": as on a monitor of its scale";
            EXPECT_EQ(client.height, own.height - own_frame.height()) << what;
            // Where the frame scales, the client area at 100 % on a 96-DPI
            // monitor times the scale (the caption and the border are each
            // rounded: within 2 pixels).
            const FrameThickness base_frame = system.frame(96);
            const Size at96 = shape.of(*base);
            if (system.scales) {
              EXPECT_LE(std::abs(client.height - ScaleToDpi(at96.height - base_frame.height(), keypad_dpi)),
                        2)
                  << what << ": " << client.height;
              EXPECT_LE(std::abs(client.width - ScaleToDpi(at96.width - base_frame.width(), keypad_dpi)), 2)
                  << what << ": " << client.width;
            }
            if (monitor == keypad_dpi) {
              EXPECT_EQ(outer.width, table.width) << what;
              EXPECT_EQ(outer.height, table.height) << what;
            }
          }
        }
      }
    }
  }
}

// Measured under Wine on a 100 % screen, whose frame is 25 pixels high at 96
// DPI and scales with the DPI (its height alone counts here): the standard
// keypad's client area was 431, 659 and 887 pixels high at 100, 150 and
// 200 % with the frame scaled with the table, where 431, 646 and 862 are
// laid out.
TEST(OuterSizeOnMonitor, TheStandardKeypadAtItsSizesOnAHundredPercentScreen) {
  const auto wine = [](int dpi) { return FrameThickness{0, ScaleToDpi(25, dpi), 0, 0}; };
  const struct {
    int size, outer_height, client_height;
  } cases[] = {{100, 456, 431}, {150, 671, 646}, {200, 887, 862}};
  for (const auto& c : cases) {
    const int keypad_dpi = KeypadDpi(96, c.size);
    const Edition at = ScaleEdition(StandardEdition(), keypad_dpi);
    const Size outer = OuterSizeOnMonitor({at.width, at.normal_height}, wine(keypad_dpi), wine(96));
    EXPECT_EQ(outer.height, c.outer_height) << c.size;
    EXPECT_EQ(LaidOutClientSize({at.width, at.normal_height}, wine(keypad_dpi)).height, c.client_height)
        << c.size;
    EXPECT_EQ(outer.height - wine(96).height(), c.client_height) << c.size << ": the client area drawn";
  }
}

TEST(OuterSizeAround, IsTheClientAreaWithTheFrameOnEachSide) {
  const Size outer = OuterSizeAround({300, 400}, {4, 30, 5, 6});
  EXPECT_EQ(outer.width, 309);
  EXPECT_EQ(outer.height, 436);
}

}  // namespace
}  // namespace keypad
