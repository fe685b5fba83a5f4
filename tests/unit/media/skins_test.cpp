/*
 * Tests how skin numbers step around a ring that skips 3, 5 and 22, how labels are built, and what
 * RestoreSkin and the skin arrow buttons do, in order. The Rig fakes record each settings read or
 * write, caption change and engine call in a journal. Each test compares that journal whole, so
 * both the order of the steps and any extra write are checked.
 */
#include "media/skins.h"

#include <gtest/gtest.h>

#include <climits>

#include "fakes/fakes.h"
#include "window/commands.h"

namespace keypad {
namespace {

using testing::Rig;

// Inside 1 to 33 a step skips 3, 5 and 22 and wraps between 33 and 1. Outside that range, next
// gives 1 for 0, 34, 40 and INT_MAX, but from + 1 for negatives. Previous gives 33 for 34 and for
// negatives, and from - 1 for larger numbers such as 40 and INT_MAX.
TEST(SkinStepping, FollowsTheRingAndBringsStrayNumbersBack) {
  struct Case {
    int from, next, previous;
  } cases[] = {
      {1, 2, 33},
      {2, 4, 1},
      {4, 6, 2},
      {6, 7, 4},
      {21, 23, 20},
      {23, 24, 21},
      {33, 1, 32},
      {3, 4, 2},
      {5, 6, 4},
      {22, 23, 21},
      {0, 1, 33},
      {40, 1, 39},
      {34, 1, 33},
      {-5, -4, 33},
      {-1, 0, 33},
      {INT_MAX, 1, INT_MAX - 1},
      {INT_MIN, INT_MIN + 1, 33},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NextSkinNumber(c.from), c.next) << c.from;
    EXPECT_EQ(PreviousSkinNumber(c.from), c.previous) << c.from;
  }
}

TEST(SkinStepping, TheRingHasThirtySkins) {
  int n = 1, steps = 0;
  do {
    n = NextSkinNumber(n);
    ++steps;
    // Walking forward from 1 returns to 1 after 30 steps, none of them landing on 3, 5 or 22.
    EXPECT_TRUE(n != 3 && n != 5 && n != 22);
  } while (n != 1);
  EXPECT_EQ(steps, 30);
}

TEST(SkinLabel, IsTheWordAndTheNumber) {
  EXPECT_EQ(SkinLabel(28), "皮肤28");
  EXPECT_EQ(SkinLabel(0), "皮肤0");
  EXPECT_EQ(SkinLabel(-4), "皮肤-4");
}

// The number is read from "card/pifu". A missing key gives 28 and "abc" gives 0. Numbers such as
// 40 and -5 are kept and shown, but the engine is told "attach none". The label is set before the
// engine is touched, and nothing is written back.
TEST(RestoreSkin, LabelFirstThenTheEngineAndNoWrite) {
  struct Case {
    const char* stored;  // nullptr: no key
    int number;
    std::string attach;
  } cases[] = {
      {nullptr, 28, "attach skin 28 (5)"}, {"3", 3, "attach skin 3 (5)"}, {"abc", 0, "attach none"},
      {"40", 40, "attach none"},           {"-5", -5, "attach none"},
  };
  for (const auto& c : cases) {
    Rig rig;
    if (c.stored) rig.settings.values["card/pifu"] = c.stored;
    RestoreSkin(rig.keypad);
    EXPECT_EQ(rig.values.skin_number, c.number);
    EXPECT_EQ(rig.journal, (testing::Journal{"read card/pifu", "caption 标签1=" + SkinLabel(c.number),
                                             "ensure engine", c.attach}));
  }
}

// 按钮25 steps forward (21 to 23, past 22) and 按钮28 steps back (40 to 39). Even with sound on, no
// click shows up in the journal.
TEST(SkinArrows, ApplyThenLabelThenOneWriteAndNoClick) {
  Rig rig;
  rig.values.sound_on = true;
  rig.values.skin_number = 21;
  OnControlClicked(rig.keypad, FindControl(StandardEdition(), "按钮25"));
  EXPECT_EQ(rig.journal, (testing::Journal{"ensure engine", "attach skin 23 (5)", "caption 标签1=皮肤23",
                                           "write card/pifu=23"}));
  rig.journal.clear();
  rig.values.skin_number = 40;
  OnControlClicked(rig.keypad, FindControl(StandardEdition(), "按钮28"));
  EXPECT_EQ(rig.journal,
            (testing::Journal{"ensure engine", "attach none", "caption 标签1=皮肤39", "write card/pifu=39"}));
}

}  // namespace
}  // namespace keypad
