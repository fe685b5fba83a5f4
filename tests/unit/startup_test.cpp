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

// The benchmark splits the start-up at these marks: each must come right
// after the last step of its phase, before the next phase's first step.
TEST(Startup, MarksEachPhaseBetweenItsStepsAndTheNext) {
  Rig rig;
  RunStartupSequence(rig.keypad);
  auto at = [&](const std::string& line) {
    auto it = std::find(rig.journal.begin(), rig.journal.end(), line);
    EXPECT_NE(it, rig.journal.end()) << line;
    return it - rig.journal.begin();
  };
  auto phase = [](StartupPhase p) { return "phase " + std::to_string(static_cast<int>(p)); };
  const struct {
    StartupPhase phase;
    const char* last_step;
    const char* next_step;  // nullptr: nothing after it
  } cases[] = {
      {StartupPhase::kSkinApplied, "attach skin 28 (5)", "read card/ling"},
      // The code buttons are read in one go, then set: the last caption ends the phase.
      {StartupPhase::kCodeButtonsRestored, "caption 自定义13=自定义", "tray"},
      {StartupPhase::kTrayAdded, "tray", "shown"},
      {StartupPhase::kShown, "shown", nullptr},
  };
  for (const auto& c : cases) {
    const auto mark = at(phase(c.phase));
    EXPECT_EQ(mark, at(c.last_step) + 1) << phase(c.phase);
    if (c.next_step) {
      EXPECT_LT(mark, at(c.next_step)) << phase(c.phase);
    } else {
      EXPECT_EQ(mark + 1, static_cast<long>(rig.journal.size())) << phase(c.phase);
    }
  }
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
