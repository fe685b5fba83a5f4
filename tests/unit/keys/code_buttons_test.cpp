#include "keys/code_buttons.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "fakes/fakes.h"
#include "window/commands.h"

namespace keypad {
namespace {

using testing::Rig;
using Events = std::vector<std::string>;

const char kNotDigit[] = "错误|遇到非数字";

int Index(const char* name) {
  return FindControl(StandardEdition(), name);
}

void GiveCode(Rig& rig, const char* button, const std::string& code) {
  rig.window.At(button).tag = code;
}

TEST(TypeCode, TypesEachDigitPacedThenEnter) {
  Rig rig;
  rig.values.sound_on = true;
  GiveCode(rig, "自定义1", "600036");
  OnControlClicked(rig.keypad, Index("自定义1"));
  EXPECT_EQ(rig.journal,
            (testing::Journal{
                "click",   "key d54", "key u54", "wait 60", "key d48", "key u48", "wait 60", "key d48",
                "key u48", "wait 60", "key d48", "key u48", "wait 60", "key d51", "key u51", "wait 60",
                "key d54", "key u54", "wait 60", "wait 60", "key d13", "key u13",
            }));
  EXPECT_TRUE(rig.boxes.messages.empty());
}

TEST(TypeCode, EmptyCodeClicksThenAsksForSetUp) {
  Rig rig;
  rig.values.sound_on = true;
  OnControlClicked(rig.keypad, Index("自定义11"));
  EXPECT_EQ(rig.journal, (testing::Journal{"click", "message 提示 topmost"}));
  EXPECT_EQ(rig.boxes.messages, (std::vector<std::string>{"提示|请先右键点击按钮设置自定义股票代码信息！"}));
}

TEST(TypeCode, NonDigitsGiveTheMessageAndKeyZero) {
  struct Case {
    std::string code;
    Events keys;
    int messages;
  } cases[] = {
      {"60A1", {"d54", "u54", "d48", "u48", "d0", "u0", "d49", "u49", "d13", "u13"}, 1},
      // One double-byte character: both bytes are non-digits.
      {"中", {"d0", "u0", "d0", "u0", "d13", "u13"}, 2},
      {" 1", {"d0", "u0", "d49", "u49", "d13", "u13"}, 1},
  };
  for (const auto& c : cases) {
    Rig rig;
    GiveCode(rig, "自定义2", c.code);
    TypeCode(rig.keypad, "自定义2");
    EXPECT_EQ(rig.keys.events, c.keys) << c.code;
    EXPECT_EQ(rig.boxes.messages, std::vector<std::string>(c.messages, kNotDigit)) << c.code;
  }
}

TEST(TypeCode, MessageComesBeforeTheZeroKey) {
  Rig rig;
  GiveCode(rig, "自定义3", "A");
  TypeCode(rig.keypad, "自定义3");
  EXPECT_EQ(rig.journal[0], "message 错误");
  EXPECT_EQ(rig.journal[1], "key d0");
}

TEST(TypeCode, ReadsTheCurrentCodeForEachCharacter) {
  // The editor, opened during the typing, shortens the code: positions past
  // its new end each give the message and key 0, up to the first length.
  Rig rig;
  GiveCode(rig, "自定义1", "600036");
  rig.wait.during = [&](int n) {
    if (n == 1) rig.window.At("自定义1").tag = "12";
  };
  TypeCode(rig.keypad, "自定义1");
  EXPECT_EQ(rig.keys.events, (Events{"d54", "u54", "d48", "u48", "d0", "u0", "d0", "u0", "d0", "u0", "d0",
                                     "u0", "d13", "u13"}));
  EXPECT_EQ(rig.boxes.messages.size(), 4u);
}

TEST(TypeCode, NestedTypingRunsWholeInsideTheWait) {
  Rig rig;
  GiveCode(rig, "自定义1", "12");
  GiveCode(rig, "自定义2", "9");
  bool nested = false;
  rig.wait.during = [&](int) {
    if (nested) return;
    nested = true;
    OnControlClicked(rig.keypad, Index("自定义2"));  // another code button
    OnControlClicked(rig.keypad, Index("按钮9"));    // and a fixed key
  };
  TypeCode(rig.keypad, "自定义1");
  EXPECT_EQ(rig.keys.events,
            (Events{"d49", "u49", "d57", "u57", "d13", "u13", "d55", "u55", "d50", "u50", "d13", "u13"}));
}

// The window in front changes during the code's n-th wait (a dialog opens,
// the trader touches another program): the keys sent so far stay, the rest
// of the code and its Enter never go out, to that window or any other.
TEST(TypeCode, StopsWhenAnotherWindowComesToTheFront) {
  const struct {
    int changed_in_wait;  // -1: never
    Events want;
  } cases[] = {
      {-1, {"d54", "u54", "d48", "u48", "d49", "u49", "d13", "u13"}},
      {0, {"d54", "u54"}},
      {1, {"d54", "u54", "d48", "u48"}},
      {2, {"d54", "u54", "d48", "u48", "d49", "u49"}},
      {3, {"d54", "u54", "d48", "u48", "d49", "u49"}},  // the wait before Enter: no Enter
  };
  for (const auto& c : cases) {
    Rig rig;
    GiveCode(rig, "自定义1", "601");
    rig.wait.during = [&](int n) {
      if (n == c.changed_in_wait) rig.keys.in_front = 7;
    };
    TypeCode(rig.keypad, "自定义1");
    EXPECT_EQ(rig.keys.events, c.want) << "changed in wait " << c.changed_in_wait;
  }
}

// The code's own message box (a character that is no digit) has the front
// while it is open. Back in front as it closes, or a moment later (under Wine
// the system hands the front back in its own time), the code's window gets
// the rest; another window still in front after that waiting stops the code.
TEST(TypeCode, GoesOnWhereTheCodesWindowIsBackAfterItsOwnBox) {
  const struct {
    const char* what;
    int back_after_waits;  // -1: another window stays in front
    Events want;
  } cases[] = {
      {"back as the box closes", 0, {"d54", "u54", "d0", "u0", "d49", "u49", "d13", "u13"}},
      {"back a moment later", 3, {"d54", "u54", "d0", "u0", "d49", "u49", "d13", "u13"}},
      {"another window stays in front", -1, {"d54", "u54"}},
  };
  for (const auto& c : cases) {
    Rig rig;
    GiveCode(rig, "自定义1", "6A1");
    int box_closed_at = -1;
    rig.boxes.during = [&] {
      rig.keys.in_front = 9;  // the box, then whatever the system puts in front
      box_closed_at = rig.wait.waits;
      if (c.back_after_waits == 0) rig.keys.in_front = 1;
    };
    rig.wait.during = [&](int n) {
      if (c.back_after_waits > 0 && box_closed_at >= 0 && n + 1 - box_closed_at == c.back_after_waits)
        rig.keys.in_front = 1;
    };
    TypeCode(rig.keypad, "自定义1");
    EXPECT_EQ(rig.keys.events, c.want) << c.what;
    const int waited_after_box = rig.wait.waits - box_closed_at;
    if (c.back_after_waits < 0) {
      EXPECT_EQ(waited_after_box, 30) << c.what << ": 300 ms in steps of 10, then stopped";
      EXPECT_EQ(std::count(rig.journal.begin(), rig.journal.end(), "code stopped"), 1) << c.what;
    }
  }
}

TEST(DigitToKey, MapsOnlySingleAsciiDigits) {
  Rig rig;
  for (int d = 0; d <= 9; ++d) EXPECT_EQ(DigitToKey(rig.keypad, std::to_string(d)), 48 + d);
  EXPECT_TRUE(rig.boxes.messages.empty());
  for (const char* s : {"", "a", "12", "０", "."}) EXPECT_EQ(DigitToKey(rig.keypad, s), 0) << s;
  EXPECT_EQ(rig.boxes.messages.size(), 5u);
}

TEST(EditCodeButton, OkSetsCaptionCodeAndWritesBothKeys) {
  struct Case {
    const char* button;
    std::string name, code, caption, name_key, code_key;
  } cases[] = {
      {"自定义1", "茅台", "600036", "茅台", "BT/bt10", "BT/bt11"},
      {"自定义1", "", "600036", "600036", "BT/bt10", "BT/bt11"},  // empty name: the code shows
      {"自定义11", "平安", "", "平安", "BT/bt110", "BT/bt111"},
      {"自定义13", "", "", "", "BT/bt130", "BT/bt131"},
  };
  for (const auto& c : cases) {
    Rig rig;
    rig.values.sound_on = true;
    rig.editor.user = [&](EditorTexts& t) {
      t = {c.name, c.code};
      return true;
    };
    OnControlRightReleased(rig.keypad, Index(c.button));
    EXPECT_EQ(rig.window.At(c.button).caption, c.caption);
    EXPECT_EQ(rig.window.At(c.button).tag, c.code);
    EXPECT_EQ(rig.settings.values,
              (std::map<std::string, std::string>{{c.name_key, c.name}, {c.code_key, c.code}}));
    // Name key first, then code key, in one write; no click anywhere.
    EXPECT_EQ(rig.journal.back(), "write " + c.name_key + "=" + c.name + " " + c.code_key + "=" + c.code);
    EXPECT_EQ(std::count_if(rig.journal.begin(), rig.journal.end(),
                            [](const std::string& line) { return line.rfind("write", 0) == 0; }),
              1);
    for (const auto& line : rig.journal) EXPECT_NE(line, "click");
    EXPECT_EQ(rig.values.edited.control, c.button);
  }
}

TEST(EditCodeButton, OpensWithCaptionAndCodeAndCancelChangesNothing) {
  Rig rig;
  rig.window.At("自定义4").caption = "老名";
  rig.window.At("自定义4").tag = "000001";
  rig.editor.user = [](EditorTexts& t) {
    t = {"新名", "999999"};
    return false;
  };
  OnControlRightReleased(rig.keypad, Index("自定义4"));
  EXPECT_EQ(rig.editor.opened_with.name, "老名");
  EXPECT_EQ(rig.editor.opened_with.code, "000001");
  EXPECT_EQ(rig.window.At("自定义4").caption, "老名");
  EXPECT_EQ(rig.window.At("自定义4").tag, "000001");
  EXPECT_TRUE(rig.settings.values.empty());
  EXPECT_EQ(rig.values.edited.slot_key, "bt4");
}

TEST(RestoreCodeButtons, ReadsNameAndCodeOfEverySlot) {
  Rig rig;
  rig.settings.values = {
      {"BT/bt10", ""}, {"BT/bt11", "600036"}, {"BT/bt110", "平安"}, {"BT/bt111", "000001"}};
  RestoreCodeButtons(rig.keypad);
  // An empty stored name is a present key: the caption stays empty.
  EXPECT_EQ(rig.window.At("自定义1").caption, "");
  EXPECT_EQ(rig.window.At("自定义1").tag, "600036");
  EXPECT_EQ(rig.window.At("自定义11").caption, "平安");
  EXPECT_EQ(rig.window.At("自定义11").tag, "000001");
  EXPECT_EQ(rig.window.At("自定义2").caption, "自定义");
  EXPECT_EQ(rig.window.At("自定义2").tag, "");
  EXPECT_EQ(rig.window.At("自定义10").caption, "ESC");
  // Read in slot order 1..9, 11..13, name then code.
  std::vector<std::string> reads;
  for (const auto& line : rig.journal) {
    if (line.rfind("read ", 0) == 0) reads.push_back(line.substr(8));
  }
  ASSERT_EQ(reads.size(), 24u);
  EXPECT_EQ(reads[0], "bt10");
  EXPECT_EQ(reads[1], "bt11");
  EXPECT_EQ(reads[17], "bt91");
  EXPECT_EQ(reads[18], "bt110");
  EXPECT_EQ(reads[23], "bt131");
}

}  // namespace
}  // namespace keypad
