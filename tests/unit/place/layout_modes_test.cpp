/*
 * Drives the keypad on a fake rig through clicks and direct toggle calls, then checks the window's
 * size, captions, each control's place and visibility, and the ordered journal of effects. Two
 * toggles are covered: the extended height, which switches between a normal and an extended
 * height, and the compact layout, which hides ten controls, moves fifteen and shrinks the window,
 * then undoes all of it. The Moved helper then simulates a DPI change: it rebuilds the edition at
 * the new DPI, sets every control to that table's place, and calls KeepLayoutAcrossDpiChange with
 * the previous table, which must bring back the height mode and the compact arrangement at the new
 * scale.
 */
#include "place/layout_modes.h"

#include <gtest/gtest.h>

#include "editions/dpi_scaling.h"
#include "fakes/fakes.h"
#include "window/commands.h"

namespace keypad {
namespace {

using testing::Rig;

// The target line below the keys adds its height to each of the window's.
constexpr int kLine = 22;

// Goes through OnControlClicked with the control found by name, not through a toggle call, so the
// journal also records the click sound when sound_on is set.
void Click(Rig& rig, const char* name) {
  OnControlClicked(rig.keypad, FindControl(rig.keypad.edition, name));
}

// Passes only after a round trip has put every control back at its table place and shown every
// control the compact layout hid.
void ExpectEveryControlAtItsPlace(Rig& rig) {
  for (const auto& c : rig.keypad.edition.controls) {
    const auto& shown = rig.window.At(c.name);
    EXPECT_EQ(shown.left, c.left) << c.name;
    EXPECT_EQ(shown.top, c.top) << c.name;
    EXPECT_TRUE(shown.visible) << c.name;
  }
}

// The journal heights are 590 + 22 = 612 and 434 + 22 = 456; each toggle writes both the compact
// and the extended flag.
TEST(ExtendedHeight, TogglesBetweenNormalAndExtendedThenClicks) {
  Rig rig;
  rig.values.sound_on = true;
  Click(rig, "扩展功能按钮");
  EXPECT_EQ(rig.window.size.height, 590 + kLine);
  EXPECT_EQ(rig.window.size.width, 317);
  EXPECT_EQ(rig.window.At("扩展功能按钮").caption, "扩展▲");
  Click(rig, "扩展功能按钮");
  EXPECT_EQ(rig.window.size.height, 434 + kLine);
  EXPECT_EQ(rig.window.At("扩展功能按钮").caption, "扩展▼");
  // The sound after the change; then the state is kept for the next start.
  EXPECT_EQ(rig.journal, (testing::Journal{"height 612", "caption 扩展功能按钮=扩展▲", "click",
                                           "write place.standard/compact=0 place.standard/extended=1",
                                           "height 456", "caption 扩展功能按钮=扩展▼", "click",
                                           "write place.standard/compact=0 place.standard/extended=0"}));
}

// Only exactly 434 + 22 counts as normal, so each of these heights, including 434 alone and 0,
// toggles to normal.
TEST(ExtendedHeight, AnyHeightOtherThanNormalCountsAsExtended) {
  // The keys' height alone is not the normal height either.
  for (int height : {433 + kLine, 435 + kLine, 434, 590 + kLine, 216 + kLine, 0}) {
    Rig rig;
    rig.window.size.height = height;
    ToggleExtendedHeight(rig.keypad);
    EXPECT_EQ(rig.window.size.height, 434 + kLine) << height;
    EXPECT_EQ(rig.window.At("扩展功能按钮").caption, "扩展▼");
  }
}

// Compact is 390 wide and 216 + 22 = 238 high; going back gives 317 by 434 + 22.
TEST(Layout, CompactAndBackRestoresEveryPlaceAndTheSize) {
  Rig rig;
  Click(rig, "按钮24");
  EXPECT_EQ(rig.window.size.width, 390);
  EXPECT_EQ(rig.window.size.height, 216 + kLine);
  EXPECT_EQ(rig.window.At("按钮24").caption, "常规▼");
  EXPECT_EQ(rig.window.At("自定义3").left, 232);
  EXPECT_EQ(rig.window.At("自定义3").top, 4);
  EXPECT_EQ(rig.window.At("按钮20").left, 308);
  EXPECT_EQ(rig.window.At("按钮20").top, 92);
  EXPECT_FALSE(rig.window.At("按钮9").visible);
  EXPECT_FALSE(rig.window.At("自定义2").visible);
  Click(rig, "按钮24");
  EXPECT_EQ(rig.window.size.width, 317);
  EXPECT_EQ(rig.window.size.height, 434 + kLine);
  EXPECT_EQ(rig.window.At("按钮24").caption, "精简▲");
  ExpectEveryControlAtItsPlace(rig);
}

// Going into the compact layout and back returns to the extended height of 590 + 22, not the
// normal one, so the height mode is kept across the compact layout.
TEST(Layout, ExtendedSurvivesTheCompactLayout) {
  Rig rig;
  Click(rig, "扩展功能按钮");
  Click(rig, "按钮24");
  Click(rig, "按钮24");
  EXPECT_EQ(rig.window.size.width, 317);
  EXPECT_EQ(rig.window.size.height, 590 + kLine);
  EXPECT_EQ(rig.window.At("扩展功能按钮").caption, "扩展▲");
  ExpectEveryControlAtItsPlace(rig);
}

// The order is fixed: the click, ten hides, fifteen moves, width before height, the caption, then
// one write carrying both flags.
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
      "height 238",
      "caption 按钮24=常规▼",
      "write place.standard/compact=1 place.standard/extended=0",
  };
  EXPECT_EQ(rig.journal, expected);

  rig.journal.clear();
  Click(rig, "按钮24");
  // One click, ten shows, fifteen moves, width and height, the caption and the write make 30
  // entries, so index 11 is the first move and 25 the last.
  ASSERT_EQ(rig.journal.size(), 1u + 10 + 15 + 2 + 1 + 1);
  EXPECT_EQ(rig.journal[0], "click");
  EXPECT_EQ(rig.journal[1], "show 自定义2");
  EXPECT_EQ(rig.journal[11], "move 自定义3 156,48");
  // 按钮23 returns to its normal table place 235,225, not its compact 232,136.
  EXPECT_EQ(rig.journal[25], "move 按钮23 235,225");
  EXPECT_EQ(rig.journal[26], "width 317");
  EXPECT_EQ(rig.journal[27], "height 456");
  EXPECT_EQ(rig.journal[28], "caption 按钮24=精简▲");
  EXPECT_EQ(rig.journal[29], "write place.standard/compact=0 place.standard/extended=0");
}

// Only the caption 精简▲ enters the compact layout; any other caption is taken as compact and the
// toggle leaves it.
TEST(Layout, AnyOtherCaptionLeavesTheCompactLayout) {
  Rig rig;
  rig.window.At("按钮24").caption = "something";
  // Leaving restores the size held in rig.values, here 300 by 500, rather than the table's 317 by
  // 456.
  rig.values.saved_size = {300, 500};
  ToggleLayout(rig.keypad);
  EXPECT_EQ(rig.window.size.width, 300);
  EXPECT_EQ(rig.window.size.height, 500);
  EXPECT_EQ(rig.window.At("按钮24").caption, "精简▲");
}

}  // namespace
}  // namespace keypad

namespace keypad {
namespace {

// A keypad at 96 DPI, dragged to a display at `dpi` after `clicks`: what the
// window layer does first (the table at the new DPI, every control at its
// table place), then the handler that keeps the user's arrangement.
struct Moved {
  Edition edition = StandardEdition();
  testing::Rig rig{edition};

  void Click(const char* name) { OnControlClicked(rig.keypad, FindControl(edition, name)); }
  // The old table is copied before it is replaced because KeepLayoutAcrossDpiChange is given the
  // table the controls were placed from.
  void ToDpi(int dpi) {
    const Edition before = edition;
    // Each trip scales the 96-DPI table afresh rather than the last scaled one.
    edition = ScaleEdition(StandardEdition(), dpi);
    for (const auto& c : edition.controls) {
      rig.window.At(c.name).left = c.left;
      rig.window.At(c.name).top = c.top;
    }
    KeepLayoutAcrossDpiChange(rig.keypad, before);
  }
};

// At 144: 317 × 1.5 = 475.5 gives 476, (434 + 22) × 1.5 = 684 and (590 + 22) × 1.5 = 918; at 120:
// 317 × 1.25 gives 396 and 612 × 1.25 = 765.
TEST(DpiChange, KeepsTheHeightModeAtTheNewScale) {
  struct Case {
    bool extended;
    int dpi, width, height;
  } cases[] = {{false, 144, 476, 684}, {true, 144, 476, 918}, {true, 120, 396, 765}, {false, 96, 317, 456}};
  for (const auto& c : cases) {
    Moved m;
    if (c.extended) m.Click("扩展功能按钮");
    m.ToDpi(c.dpi);
    EXPECT_EQ(m.rig.window.size.width, c.width) << c.dpi;
    EXPECT_EQ(m.rig.window.size.height, c.height) << c.dpi;
    // Still the same mode to the toggle: the next click goes the other way.
    m.Click("扩展功能按钮");
    // The heights the toggle gives after the change are those of the scaled table in m.edition.
    EXPECT_EQ(m.rig.window.size.height, c.extended ? m.edition.normal_height : m.edition.extended_height);
  }
}

TEST(DpiChange, KeepsTheCompactArrangementAndTheSizeItReturnsTo) {
  for (bool extended : {false, true}) {
    Moved m;
    if (extended) m.Click("扩展功能按钮");
    m.Click("按钮24");
    m.ToDpi(144);
    EXPECT_EQ(m.rig.window.size.width, 585);   // 390 * 1.5
    EXPECT_EQ(m.rig.window.size.height, 357);  // (216 + 22) * 1.5
    // 按钮20's compact place 308,92 at 1.5 times is 462,138.
    EXPECT_EQ(m.rig.window.At("按钮20").left, 462);
    EXPECT_EQ(m.rig.window.At("按钮20").top, 138);
    EXPECT_FALSE(m.rig.window.At("按钮9").visible);
    EXPECT_EQ(m.rig.window.At("按钮24").caption, "常规▼");
    // Back to 96 and out of the compact arrangement: exactly as before the trip.
    m.ToDpi(96);
    m.Click("按钮24");
    EXPECT_EQ(m.rig.window.size.width, 317);
    EXPECT_EQ(m.rig.window.size.height, extended ? 590 + kLine : 434 + kLine);
    for (const auto& c : StandardEdition().controls) {
      EXPECT_EQ(m.rig.window.At(c.name).left, c.left) << c.name;
      EXPECT_EQ(m.rig.window.At(c.name).top, c.top) << c.name;
      EXPECT_TRUE(m.rig.window.At(c.name).visible) << c.name;
    }
  }
}

TEST(DpiChange, PlaysNoClickAndTypesNothing) {
  Moved m;
  m.rig.values.sound_on = true;
  // Cleared so only what ToDpi does is checked.
  m.rig.journal.clear();
  m.ToDpi(192);
  for (const auto& entry : m.rig.journal) {
    // Only width and height entries may appear: no click although sound_on is set, no caption and
    // no settings write.
    EXPECT_TRUE(entry.rfind("width", 0) == 0 || entry.rfind("height", 0) == 0) << entry;
  }
}

}  // namespace
}  // namespace keypad
