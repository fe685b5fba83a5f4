#include <gtest/gtest.h>

#include <set>

#include "editions/edition.h"
#include "fakes/fakes.h"
#include "place/layout_modes.h"
#include "place/placement.h"
#include "program/startup.h"
#include "window/commands.h"

namespace keypad {
namespace {

using testing::Rig;

// The target line below the keys adds its height to each of the window's.
constexpr int kLine = 18;

TEST(CompactEdition, SameControlsOtherGeometryAndFonts) {
  const Edition& c = CompactEdition();
  const Edition& s = StandardEdition();
  ASSERT_EQ(c.controls.size(), 47u);
  std::set<std::string> names, standard_names;
  for (const auto& x : s.controls) standard_names.insert(x.name);
  for (const auto& x : c.controls) {
    names.insert(x.name);
    const bool small =
        std::string(x.name) == "按钮28" || std::string(x.name) == "按钮25" || std::string(x.name) == "标签1";
    if (small) {
      EXPECT_FALSE(x.font.stock) << x.name;
      EXPECT_EQ(x.font.height, -12);
      EXPECT_EQ(x.font.weight, 400);
    } else {
      EXPECT_TRUE(x.font.stock) << x.name;  // the GUI font: nothing bold
    }
  }
  EXPECT_EQ(names.size(), 47u);
  // One renamed control: the help button.
  std::set<std::string> only_compact, only_standard;
  for (const auto& n : names) {
    if (!standard_names.count(n)) only_compact.insert(n);
  }
  for (const auto& n : standard_names) {
    if (!names.count(n)) only_standard.insert(n);
  }
  EXPECT_EQ(only_compact, (std::set<std::string>{"帮助"}));
  EXPECT_EQ(only_standard, (std::set<std::string>{"扩展功能按钮1"}));
  EXPECT_EQ(DesignPlace(c, 1024, 768).x, 272);
  EXPECT_EQ(DesignPlace(c, 1024, 768).y, 77);
  EXPECT_EQ(DesignPlace(c, 800, 600).x, 160);
  EXPECT_EQ(DesignPlace(c, 800, 600).y, -6);
}

TEST(CompactEdition, RenamedControlsDoWhatTheirCaptionsSay) {
  struct Case {
    const char* name;
    const char* caption;
    std::vector<std::string> events;
    std::string journal_front;
  } cases[] = {
      {"按钮31", "INSERT", {"d45", "u45"}, "key d45"},
      {"按钮26", "Ctrl+Z", {"d17", "d90", "u17", "u90"}, "key d17"},
      {"帮助", "QQ帮助", {}, "link tencent://Message/?menu=yes&exe=&uin="},
  };
  for (const auto& c : cases) {
    Rig rig(CompactEdition());
    const int index = FindControl(CompactEdition(), c.name);
    ASSERT_GE(index, 0);
    EXPECT_STREQ(CompactEdition().controls[index].caption, c.caption);
    OnControlClicked(rig.keypad, index);
    EXPECT_EQ(rig.keys.events, c.events) << c.name;
    EXPECT_EQ(rig.journal.at(0).substr(0, c.journal_front.size()), c.journal_front);
  }
}

TEST(CompactEdition, LayoutToggleMovesItsOwnControlsAndSizes) {
  Rig rig(CompactEdition());
  rig.window.size = {253, 360 + kLine};
  ToggleLayout(rig.keypad);
  EXPECT_EQ(rig.window.At("自定义1").left, 1);
  EXPECT_EQ(rig.window.At("自定义1").top, 38);
  EXPECT_EQ(rig.window.At("自定义10").left, 1);
  EXPECT_EQ(rig.window.At("按钮20").left, 241);
  EXPECT_EQ(rig.window.size.width, 304);
  EXPECT_EQ(rig.window.size.height, 180 + kLine);
  EXPECT_EQ(rig.window.At("自定义2").left, 64);
  EXPECT_EQ(rig.window.At("自定义2").top, 40);
  EXPECT_FALSE(rig.window.At("自定义2").visible);
  ToggleLayout(rig.keypad);
  EXPECT_EQ(rig.window.size.width, 253);
  EXPECT_EQ(rig.window.size.height, 360 + kLine);
  for (const auto& c : CompactEdition().controls) {
    EXPECT_EQ(rig.window.At(c.name).left, c.left) << c.name;
    EXPECT_EQ(rig.window.At(c.name).top, c.top) << c.name;
    EXPECT_TRUE(rig.window.At(c.name).visible) << c.name;
  }
  // Moved back in the compact build's own order.
  std::vector<std::string> moves;
  for (const auto& line : rig.journal) {
    if (line.rfind("move ", 0) == 0) moves.push_back(line);
  }
  ASSERT_EQ(moves.size(), 38u);
  EXPECT_EQ(moves[19], "move 自定义10 3,3");
  EXPECT_EQ(moves[24], "move 自定义3 125,40");
  EXPECT_EQ(moves[37], "move 按钮5 125,262");
}

TEST(CompactEdition, HeightToggleUsesItsOwnHeights) {
  Rig rig(CompactEdition());
  rig.window.size = {253, 360 + kLine};
  ToggleExtendedHeight(rig.keypad);
  EXPECT_EQ(rig.window.size.height, 486 + kLine);
  EXPECT_EQ(rig.window.At("扩展功能按钮").caption, "扩展▲");
  ToggleExtendedHeight(rig.keypad);
  EXPECT_EQ(rig.window.size.height, 360 + kLine);
  EXPECT_EQ(rig.window.At("扩展功能按钮").caption, "扩展▼");
}

}  // namespace
}  // namespace keypad
