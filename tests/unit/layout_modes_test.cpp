/*
 * Drives the keypad's two window toggles through a Rig of fakes, then checks window size,
 * captions, control places, visibility and the order of operations in the rig's journal. The
 * extended-height toggle switches the height between 434 and 590 and flips its caption. The layout
 * toggle on 按钮24 hides ten controls, moves fifteen and shrinks the window to 390 by 216, then
 * reverses all of it. With sound on, the height toggle journals its click after its changes, but
 * the layout toggle journals it before them.
 */
#include "app/layout_modes.h"

#include <gtest/gtest.h>

#include "app/commands.h"
#include "fakes/fakes.h"

namespace keypad {
namespace {

using testing::Rig;

// Finds the control by name in the edition and goes through OnControlClicked, so dispatch from a
// control to its toggle is covered too.
void Click(Rig& rig, const char* name) {
  OnControlClicked(rig.keypad, FindControl(rig.keypad.edition, name));
}

// Compares each control's shown place with the one stored in the edition, so a control left moved
// or hidden after a round trip fails under its own name.
void ExpectEveryControlAtItsPlace(Rig& rig) {
  for (const auto& c : rig.keypad.edition.controls) {
    const auto& shown = rig.window.At(c.name);
    EXPECT_EQ(shown.left, c.left) << c.name;
    EXPECT_EQ(shown.top, c.top) << c.name;
    EXPECT_TRUE(shown.visible) << c.name;
  }
}

TEST(ExtendedHeight, TogglesBetweenNormalAndExtendedThenClicks) {
  Rig rig;
  rig.values.sound_on = true;
  Click(rig, "扩展功能按钮");
  EXPECT_EQ(rig.window.size.height, 590);
  EXPECT_EQ(rig.window.size.width, 317);
  EXPECT_EQ(rig.window.At("扩展功能按钮").caption, "扩展▲");
  EXPECT_EQ(rig.journal.back(), "click");
  Click(rig, "扩展功能按钮");
  EXPECT_EQ(rig.window.size.height, 434);
  EXPECT_EQ(rig.window.At("扩展功能按钮").caption, "扩展▼");
  EXPECT_EQ(rig.journal, (testing::Journal{"height 590", "caption 扩展功能按钮=扩展▲", "click", "height 434",
                                           "caption 扩展功能按钮=扩展▼", "click"}));
}

TEST(ExtendedHeight, AnyHeightOtherThanNormalCountsAsExtended) {
  // 433 and 435 show that only exactly 434 counts as normal; any other height, even 0 or the
  // compact 216, switches to 434.
  for (int height : {433, 435, 590, 216, 0}) {
    Rig rig;
    rig.window.size.height = height;
    ToggleExtendedHeight(rig.keypad);
    EXPECT_EQ(rig.window.size.height, 434) << height;
    EXPECT_EQ(rig.window.At("扩展功能按钮").caption, "扩展▼");
  }
}

TEST(Layout, CompactAndBackRestoresEveryPlaceAndTheSize) {
  Rig rig;
  Click(rig, "按钮24");
  EXPECT_EQ(rig.window.size.width, 390);
  EXPECT_EQ(rig.window.size.height, 216);
  EXPECT_EQ(rig.window.At("按钮24").caption, "常规▼");
  EXPECT_EQ(rig.window.At("自定义3").left, 232);
  EXPECT_EQ(rig.window.At("自定义3").top, 4);
  EXPECT_EQ(rig.window.At("按钮20").left, 308);
  EXPECT_EQ(rig.window.At("按钮20").top, 92);
  EXPECT_FALSE(rig.window.At("按钮9").visible);
  EXPECT_FALSE(rig.window.At("自定义2").visible);
  Click(rig, "按钮24");
  EXPECT_EQ(rig.window.size.width, 317);
  EXPECT_EQ(rig.window.size.height, 434);
  EXPECT_EQ(rig.window.At("按钮24").caption, "精简▲");
  ExpectEveryControlAtItsPlace(rig);
}

TEST(Layout, ExtendedSurvivesTheCompactLayout) {
  Rig rig;
  Click(rig, "扩展功能按钮");
  Click(rig, "按钮24");
  Click(rig, "按钮24");
  EXPECT_EQ(rig.window.size.width, 317);
  // 590 comes back, so leaving the compact layout restores the size saved on entry, not a fixed
  // normal size.
  EXPECT_EQ(rig.window.size.height, 590);
  EXPECT_EQ(rig.window.At("扩展功能按钮").caption, "扩展▲");
  ExpectEveryControlAtItsPlace(rig);
}

TEST(Layout, ClicksFirstThenHidesMovesAndResizesInOrder) {
  Rig rig;
  rig.values.sound_on = true;
  Click(rig, "按钮24");
  const testing::Journal expected = {
      "click",
      "hide 自定义2",
      "hide 按钮9",
      "hide 按钮10",
      "hide 按钮11",
      "hide 按钮13",
      "hide 按钮14",
      "hide 按钮15",
      "hide 按钮12",
      "hide 按钮19",
      "hide 按钮16",
      "move 自定义3 232,4",
      "move 按钮8 156,92",
      "move 自定义13 80,48",
      "move 按钮6 156,48",
      "move 按钮7 232,48",
      "move 按钮1 308,48",
      "move 按钮24 4,92",
      "move 按钮4 80,92",
      "move 按钮21 308,4",
      "move 按钮22 232,92",
      "move 按钮20 308,92",
      "move 按钮2 4,136",
      "move 按钮3 80,136",
      "move 按钮5 156,136",
      "move 按钮23 232,136",
      "width 390",
      "height 216",
      "caption 按钮24=常规▼",
  };
  EXPECT_EQ(rig.journal, expected);

  rig.journal.clear();
  Click(rig, "按钮24");
  // One click, 10 shows, 15 moves, then width, height and caption make 29 entries, so index 11 is
  // the first move and 25 the last.
  ASSERT_EQ(rig.journal.size(), 1u + 10 + 15 + 2 + 1);
  EXPECT_EQ(rig.journal[0], "click");
  EXPECT_EQ(rig.journal[1], "show 自定义2");
  EXPECT_EQ(rig.journal[11], "move 自定义3 156,48");
  EXPECT_EQ(rig.journal[25], "move 按钮23 235,225");
  EXPECT_EQ(rig.journal[26], "width 317");
  EXPECT_EQ(rig.journal[27], "height 434");
  EXPECT_EQ(rig.journal[28], "caption 按钮24=精简▲");
}

TEST(Layout, AnyOtherCaptionLeavesTheCompactLayout) {
  Rig rig;
  rig.window.At("按钮24").caption = "something";
  // The caption is neither of the two the toggle writes, yet it counts as compact: the toggle
  // leaves the layout and restores saved_size.
  rig.values.saved_size = {300, 500};
  ToggleLayout(rig.keypad);
  EXPECT_EQ(rig.window.size.width, 300);
  EXPECT_EQ(rig.window.size.height, 500);
  EXPECT_EQ(rig.window.At("按钮24").caption, "精简▲");
}

}  // namespace
}  // namespace keypad
