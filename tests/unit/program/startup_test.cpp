#include "program/startup.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "fakes/fakes.h"
#include "media/click_sound.h"
#include "program/notifying_settings.h"
#include "window/commands.h"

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
        line == "read BT/bt10" || line == "read BT/bt131" || line == "tray" ||
        line == "read place.standard/x" || line == "placed at the design place" || line == "shown") {
      steps.push_back(line);
    }
  }
  EXPECT_EQ(steps, (std::vector<std::string>{"read card/pifu", "attach skin 28 (5)", "read card/ling",
                                             "write card/ling=1", "check on", "window caption Mirevak3.2",
                                             "read BT/bt10", "read BT/bt131", "tray", "read place.standard/x",
                                             "placed at the design place", "shown"}));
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

// SN.ini held open for a moment, sharing no reading, while the switch is read
// (a backup, a virus scanner, an editor saving it). What the read could not
// see must never be written over: the user's "0" outlives the start-up,
// whether the file comes free while the read is tried again or only later.
TEST(SoundSwitch, AFileThatCannotBeReadIsNeverWrittenOver) {
  struct Case {
    const char* what;
    const char* stored;    // nullptr: no key
    int unreadable_reads;  // -1: the whole start-up long
    bool on;
    bool writes;  // the first start's "1"
    bool told;
  } cases[] = {
      {"held for a moment, sound off", "0", 1, false, false, false},
      {"held a little longer, sound off", "0", 3, false, false, false},
      {"held for a moment, nothing stored", nullptr, 1, true, true, false},
      {"held throughout, sound off", "0", -1, true, false, true},
      {"held throughout, sound on", "1", -1, true, false, true},
      {"held throughout, nothing stored", nullptr, -1, true, false, true},
  };
  for (const auto& c : cases) {
    Rig rig;
    if (c.stored) rig.settings.values["card/ling"] = c.stored;
    rig.settings.unreadable_reads = c.unreadable_reads;
    RestoreSoundSwitch(rig.keypad);
    EXPECT_EQ(rig.values.sound_on, c.on) << c.what;
    EXPECT_EQ(rig.window.At("选择框1").checked, c.on) << c.what;
    const auto writes = std::count_if(rig.journal.begin(), rig.journal.end(),
                                      [](const std::string& line) { return line.rfind("write", 0) == 0; });
    EXPECT_EQ(writes, c.writes ? 1 : 0) << c.what;
    const std::map<std::string, std::string> file =
        c.writes   ? std::map<std::string, std::string>{{"card/ling", "1"}}
        : c.stored ? std::map<std::string, std::string>{{"card/ling", c.stored}}
                   : std::map<std::string, std::string>{};
    EXPECT_EQ(rig.settings.values, file) << c.what;
    EXPECT_EQ(rig.window.notices.size(), c.told ? 1u : 0u) << c.what;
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

// The whole start-up with SN.ini held open throughout: every setting is its
// default for this run, nothing at all is written, and the user is told once.
// Only the first read is tried again, so the start-up is held up once.
TEST(StartupReads, AFileHeldThroughoutIsToldOnceAndLeftAlone) {
  const std::map<std::string, std::string> file = {
      {"card/ling", "0"}, {"card/pifu", "12"}, {"BT/bt10", "A"}, {"BT/bt11", "600036"}};
  Rig rig;
  rig.settings.values = file;
  rig.settings.unreadable_reads = -1;
  RunStartupSequence(rig.keypad);
  EXPECT_EQ(rig.settings.values, file);
  EXPECT_EQ(rig.window.notices, std::vector<std::string>{std::string(kUnreadNoticeTitle) + "|" +
                                                         UnreadNoticeText(FileError::kInUse)});
  EXPECT_EQ(rig.values.skin_number, 28);
  EXPECT_TRUE(rig.values.sound_on);
  EXPECT_EQ(rig.window.At("自定义1").caption, "自定义");
  EXPECT_EQ(rig.window.At("自定义1").tag, "");
  int waited = 0;
  std::map<std::string, int> reads;
  for (const auto& line : rig.journal) {
    EXPECT_EQ(line.rfind("write", 0), std::string::npos) << line;
    if (line.rfind("wait ", 0) == 0) waited += std::stoi(line.substr(5));
    if (line.rfind("read failed ", 0) == 0) ++reads[line.substr(12)];
  }
  EXPECT_GT(reads["card/pifu"], 1) << "the first read is tried again";
  EXPECT_EQ(reads["card/ling"], 1);
  EXPECT_EQ(reads["BT/bt10"], 1);
  EXPECT_GT(waited, 0);
  EXPECT_LE(waited, 500) << "a start-up is not held up long";
}

// Held for a moment only: the tries again find the file, every setting comes
// from it, and there is nothing to tell.
TEST(StartupReads, AFileHeldForAMomentIsReadAfterAll) {
  Rig rig;
  rig.settings.values = {{"card/ling", "0"}, {"card/pifu", "12"}, {"BT/bt10", "A"}, {"BT/bt11", "600036"}};
  rig.settings.unreadable_reads = 2;
  RunStartupSequence(rig.keypad);
  EXPECT_TRUE(rig.window.notices.empty());
  EXPECT_EQ(rig.values.skin_number, 12);
  EXPECT_FALSE(rig.values.sound_on);
  EXPECT_EQ(rig.window.At("自定义1").caption, "A");
  EXPECT_EQ(rig.window.At("自定义1").tag, "600036");
  EXPECT_EQ(std::count(rig.journal.begin(), rig.journal.end(), "read failed card/pifu"), 2);
  EXPECT_EQ(std::count(rig.journal.begin(), rig.journal.end(), "read card/pifu"), 1);
}

TEST(StartupReads, TheNoticeSaysWhy) {
  struct Case {
    FileError why;
    const char* reason;
  } cases[] = {
      {FileError::kInUse, "文件正被其他程序占用。"},
      {FileError::kDenied, "没有读取这个文件的权限。"},
      {FileError::kFailed, "无法读取文件。"},
  };
  for (const auto& c : cases) {
    Rig rig;
    rig.settings.unreadable_reads = -1;
    rig.settings.read_failure = c.why;
    RunStartupSequence(rig.keypad);
    ASSERT_EQ(rig.window.notices.size(), 1u) << c.reason;
    EXPECT_EQ(rig.window.notices[0].rfind(std::string(kUnreadNoticeTitle) + "|" + c.reason, 0), 0u)
        << rig.window.notices[0];
  }
}

}  // namespace
}  // namespace keypad
