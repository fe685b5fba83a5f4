#include "app/startup.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "app/commands.h"
#include "fakes/fakes.h"
#include "media/click_sound.h"

namespace keypad {
namespace {

using testing::Rig;

TEST(Startup, RunsItsStepsInOrder) {
  Rig rig;
  RunStartupSequence(rig.keypad);
  std::vector<std::string> steps;
  for (const auto& line : rig.journal) {
    if (line == "read card/pifu" || line == "attach skin 28 (5)" || line == "read card/ling" ||
        line == "write card/ling=1" || line == "check on" || line == "window caption Mirevak3.2" ||
        line == "read BT/bt10" || line == "read BT/bt131" || line == "tray" || line == "shown") {
      steps.push_back(line);
    }
  }
  EXPECT_EQ(steps, (std::vector<std::string>{"read card/pifu", "attach skin 28 (5)", "read card/ling",
                                             "write card/ling=1", "check on", "window caption Mirevak3.2",
                                             "read BT/bt10", "read BT/bt131", "tray", "shown"}));
  EXPECT_TRUE(rig.values.sound_on);
  // A first start writes nothing but the sound switch.
  EXPECT_EQ(rig.settings.values, (std::map<std::string, std::string>{{"card/ling", "1"}}));
}

TEST(SoundSwitch, StoredValueSetsFlagAndCheckMark) {
  struct Case {
    const char* stored;  // nullptr: no key
    bool on;
    bool rewritten;
  } cases[] = {
      {nullptr, true, true}, {"2", true, true},     {"1", true, false},   {"0", false, false},
      {"", false, false},    {"yes", false, false}, {" 1", false, false},
  };
  for (const auto& c : cases) {
    Rig rig;
    if (c.stored) rig.settings.values["card/ling"] = c.stored;
    RestoreSoundSwitch(rig.keypad);
    EXPECT_EQ(rig.values.sound_on, c.on) << (c.stored ? c.stored : "(none)");
    EXPECT_EQ(rig.window.At("选择框1").checked, c.on);
    const bool wrote =
        std::find(rig.journal.begin(), rig.journal.end(), "write card/ling=1") != rig.journal.end();
    EXPECT_EQ(wrote, c.rewritten) << (c.stored ? c.stored : "(none)");
  }
}

TEST(SoundSwitch, CheckBoxStoresItsStateAndSilencesClicks) {
  Rig rig;
  rig.values.sound_on = true;
  const int box = FindControl(StandardEdition(), "选择框1");
  rig.window.At("选择框1").checked = false;  // the box has toggled itself
  OnControlClicked(rig.keypad, box);
  EXPECT_FALSE(rig.values.sound_on);
  EXPECT_EQ(rig.settings.values["card/ling"], "0");
  OnControlClicked(rig.keypad, FindControl(StandardEdition(), "按钮9"));
  rig.window.At("选择框1").checked = true;
  OnControlClicked(rig.keypad, box);
  EXPECT_EQ(rig.settings.values["card/ling"], "1");
  OnControlClicked(rig.keypad, FindControl(StandardEdition(), "按钮9"));
  // The check box itself never clicks; only the second key does.
  EXPECT_EQ(std::count(rig.journal.begin(), rig.journal.end(), "click"), 1);
  EXPECT_EQ(rig.journal.back(), "click");
}

}  // namespace
}  // namespace keypad
