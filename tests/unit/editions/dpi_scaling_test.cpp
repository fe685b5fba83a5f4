#include "editions/dpi_scaling.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fakes/fakes.h"
#include "place/layout_modes.h"

namespace keypad {
namespace {

constexpr int kDpis[] = {96, 120, 144, 168, 192, 288};

TEST(ScaleToDpi, RoundsToNearestWithHalvesAwayFromZeroLikeMulDiv) {
  struct Case {
    int value, dpi, expected;
  } cases[] = {
      {317, 96, 317},   {317, 144, 476},                    // 475.5 rounds up
      {434, 120, 543},                                      // 542.5
      {235, 120, 294},                                      // 293.75
      {1, 120, 1},      {2, 120, 3},                        // 1.25 down, 2.5 up
      {0, 288, 0},      {-16, 120, -20},  {-14, 120, -18},  // -17.5 away from zero
      {-12, 144, -18},  {-11, 144, -17},  {3, 168, 5},      // 5.25
      {537, 192, 1074}, {586, 288, 1758},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ScaleToDpi(c.value, c.dpi), c.expected) << c.value << " at " << c.dpi;
  }
}

TEST(ScaleBetweenDpis, TheSameRuleFromAnyScale) {
  EXPECT_EQ(ScaleBetweenDpis(-18, 144, 96), -12);  // a system font made at 144, wanted at 96
  EXPECT_EQ(ScaleBetweenDpis(-11, 96, 144), ScaleToDpi(-11, 144));
  EXPECT_EQ(ScaleBetweenDpis(24, 144, 120), 20);
  EXPECT_EQ(ScaleBetweenDpis(5, 120, 144), 6);  // exactly 6
  EXPECT_EQ(ScaleBetweenDpis(7, 168, 96), 4);   // exactly 4
  EXPECT_EQ(ScaleBetweenDpis(5, 192, 96), 3);   // 2.5 away from zero
  EXPECT_EQ(ScaleBetweenDpis(-5, 192, 96), -3);
}

// Every pixel value an edition holds, in one fixed order: a value that the
// scaling forgets or scales twice shows up here.
std::vector<int> PixelValues(const Edition& e) {
  std::vector<int> v = {e.design_width,    e.design_height, e.width,         e.normal_height,
                        e.extended_height, e.compact_width, e.compact_height};
  for (const auto& c : e.controls) {
    v.insert(v.end(), {c.left, c.top, c.left + c.width, c.top + c.height});
    if (!c.font.stock) v.push_back(c.font.height);
  }
  for (const auto& m : e.compact_moves) v.insert(v.end(), {m.left, m.top});
  return v;
}

const Edition* const kEditions[] = {&StandardEdition(), &CompactEdition()};

TEST(ScaleEdition, At96NothingChangesByAPixel) {
  for (const Edition* base : kEditions) {
    const Edition e = ScaleEdition(*base, 96);
    EXPECT_EQ(e.dpi, 96);
    EXPECT_EQ(PixelValues(e), PixelValues(*base)) << base->id;
    for (size_t i = 0; i < e.controls.size(); ++i) {
      EXPECT_EQ(e.controls[i].width, base->controls[i].width);
      EXPECT_EQ(e.controls[i].height, base->controls[i].height);
    }
  }
}

TEST(ScaleEdition, EveryPixelValueScaledOnceByTheOneRule) {
  for (const Edition* base : kEditions) {
    for (int dpi : kDpis) {
      const Edition e = ScaleEdition(*base, dpi);
      EXPECT_EQ(e.dpi, dpi);
      const std::vector<int> was = PixelValues(*base), now = PixelValues(e);
      ASSERT_EQ(now.size(), was.size());
      for (size_t i = 0; i < was.size(); ++i) {
        EXPECT_EQ(now[i], ScaleToDpi(was[i], dpi)) << base->id << " at " << dpi << ", value " << i;
      }
      // 200 % and 300 % are whole multiples: exactly twice and three times.
      if (dpi % kBaseDpi == 0) {
        for (size_t i = 0; i < was.size(); ++i) EXPECT_EQ(now[i], was[i] * dpi / kBaseDpi);
      }
    }
  }
}

TEST(ScaleEdition, FontsKeepTheirLookAndStockFontsStayStock) {
  for (const Edition* base : kEditions) {
    const Edition e = ScaleEdition(*base, 144);
    for (size_t i = 0; i < e.controls.size(); ++i) {
      const FontSpec &was = base->controls[i].font, &now = e.controls[i].font;
      EXPECT_EQ(now.stock, was.stock);
      EXPECT_EQ(now.weight, was.weight);
      if (was.stock) {
        EXPECT_EQ(now.height, was.height) << "sized by the window layer, not twice";
      }
    }
  }
}

struct Rect {
  std::string name;
  int left, top, right, bottom;
};

bool Overlap(const Rect& a, const Rect& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// The visible controls' rectangles as a fake window shows them, in the normal
// arrangement or after a click on the layout toggle (the compact one).
std::vector<Rect> ShownRectangles(const Edition& e, bool compact) {
  testing::Rig rig(e);
  if (compact) ToggleLayout(rig.keypad);
  std::vector<Rect> rects;
  for (const auto& c : e.controls) {
    const auto& shown = rig.window.At(c.name);
    if (shown.visible)
      rects.push_back({c.name, shown.left, shown.top, shown.left + c.width, shown.top + c.height});
  }
  return rects;
}

TEST(ScaleEdition, ControlsStayInsideAndOverlapNoNewNeighbourAtEveryDpi) {
  for (const Edition* base : kEditions) {
    for (bool compact : {false, true}) {
      // Compact: the window's compact size; normal: the extended one, which shows all.
      const int base_w = compact ? base->compact_width : base->width;
      const int base_h = compact ? base->compact_height : base->extended_height;
      const std::vector<Rect> before = ShownRectangles(*base, compact);
      for (int dpi : kDpis) {
        const Edition e = ScaleEdition(*base, dpi);
        const std::vector<Rect> after = ShownRectangles(e, compact);
        ASSERT_EQ(after.size(), before.size());
        const int w = compact ? e.compact_width : e.width;
        const int h = compact ? e.compact_height : e.extended_height;
        for (size_t i = 0; i < after.size(); ++i) {
          const std::string where = std::string(base->id) + (compact ? " compact " : " normal ") +
                                    std::to_string(dpi) + " " + after[i].name;
          // What lay inside the window at 96 lies inside it, with the window's
          // own margins scaled: the right and bottom gaps grow with the scale.
          if (before[i].right <= base_w && before[i].bottom <= base_h) {
            EXPECT_GE(after[i].left, 0) << where;
            EXPECT_GE(after[i].top, 0) << where;
            EXPECT_LE(after[i].right, w) << where;
            EXPECT_LE(after[i].bottom, h) << where;
            EXPECT_GE(w - after[i].right, ScaleToDpi(base_w - before[i].right, dpi) - 1) << where;
            EXPECT_GE(h - after[i].bottom, ScaleToDpi(base_h - before[i].bottom, dpi) - 1) << where;
          }
          for (size_t j = i + 1; j < after.size(); ++j) {
            if (!Overlap(before[i], before[j])) {
              EXPECT_FALSE(Overlap(after[i], after[j])) << where << " / " << after[j].name;
            }
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace keypad
