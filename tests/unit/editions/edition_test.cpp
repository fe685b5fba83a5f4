#include "editions/edition.h"

#include <gtest/gtest.h>

#include <set>

#include "place/placement.h"
#include "program/startup.h"

namespace keypad {
namespace {

TEST(StandardEdition, HoldsTheFortySevenControls) {
  const Edition& e = StandardEdition();
  ASSERT_EQ(e.controls.size(), 47u);
  std::set<std::string> names;
  int buttons = 0, labels = 0, checks = 0, code_buttons = 0;
  std::set<int> slots;
  for (const auto& c : e.controls) {
    names.insert(c.name);
    buttons += c.kind == ControlKind::kButton;
    labels += c.kind == ControlKind::kLabel;
    checks += c.kind == ControlKind::kCheckBox;
    if (c.action == Action::kCodeButton) {
      ++code_buttons;
      slots.insert(c.param);
      EXPECT_EQ(std::string(c.name), "自定义" + std::to_string(c.param));
    }
    // Bold, 16 or 14 pixels, a font of its own.
    EXPECT_FALSE(c.font.stock);
    EXPECT_EQ(c.font.weight, 700);
    EXPECT_TRUE(c.font.height == -16 || c.font.height == -14) << c.name;
  }
  EXPECT_EQ(names.size(), 47u);
  EXPECT_EQ(buttons, 45);
  EXPECT_EQ(labels, 1);
  EXPECT_EQ(checks, 1);
  EXPECT_EQ(code_buttons, 12);
  EXPECT_EQ(slots, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13}));
  EXPECT_EQ(FindControl(e, "自定义10"), 0);
  EXPECT_EQ(e.controls[0].action, Action::kKey);
}

TEST(StandardEdition, EveryControlFitsTheExtendedWindow) {
  const Edition& e = StandardEdition();
  int lowest = 0;
  for (const auto& c : e.controls) {
    EXPECT_LE(c.left + c.width, e.width) << c.name;
    lowest = std::max(lowest, c.top + c.height);
  }
  // The lowest edges are those of 自定义6 and 自定义9, well inside 590.
  EXPECT_EQ(lowest, 548);
  EXPECT_LT(lowest, e.extended_height);
}

TEST(Editions, CompactMovesNameRealControls) {
  for (const Edition* e : {&StandardEdition(), &CompactEdition()}) {
    for (const char* name : e->compact_hidden) EXPECT_GE(FindControl(*e, name), 0) << name;
    for (const auto& m : e->compact_moves) EXPECT_GE(FindControl(*e, m.name), 0) << m.name;
    for (const char* name : e->normal_moves) EXPECT_GE(FindControl(*e, name), 0) << name;
  }
}

TEST(DesignPlace, CentresByTheDesignSizeTruncatingTowardZero) {
  struct Case {
    int w, h, x, y;
  } cases[] = {
      {1024, 768, 243, 91},   {800, 600, 131, 7}, {640, 480, 51, -53},
      {1920, 1080, 691, 247}, {537, 585, 0, 0},  // -1 / 2 truncates to 0, not -1
  };
  for (const auto& c : cases) {
    const Point p = DesignPlace(StandardEdition(), c.w, c.h);
    EXPECT_EQ(p.x, c.x) << c.w << "x" << c.h;
    EXPECT_EQ(p.y, c.y) << c.w << "x" << c.h;
  }
}

}  // namespace
}  // namespace keypad
