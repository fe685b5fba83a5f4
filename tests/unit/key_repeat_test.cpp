#include "keys/key_repeat.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/commands.h"
#include "fakes/fakes.h"
#include "keys/virtual_keys.h"

namespace keypad {
namespace {

using testing::Journal;
using testing::Rig;

// By caption, in both builds: only the keys whose repetition is the point
// repeat, and exactly the arrows, INSERT, DEL and the page keys go out as
// extended keys. Enter, ESC, the digits, the F-keys, Ctrl+Z and every
// control that is no key do neither.
TEST(HeldKeys, WhichKeysRepeatAndWhichAreExtended) {
  const std::set<std::string> repeating = {"↑", "↓", "←", "→", "↑上翻", "↓下翻", "←回撤", "DEL"};
  const std::set<std::string> extended = {"↑", "↓", "←", "→", "↑上翻", "↓下翻", "INSERT", "DEL"};
  for (const Edition* edition : {&StandardEdition(), &CompactEdition()}) {
    std::set<std::string> seen_repeating, seen_extended;
    for (const ControlSpec& c : edition->controls) {
      if (RepeatsWhenHeld(c)) seen_repeating.insert(c.caption);
      if (c.action == Action::kKey && vk::IsExtended(c.param)) seen_extended.insert(c.caption);
      if (c.action == Action::kChord) {
        EXPECT_FALSE(vk::IsExtended(c.param & 0xFF) || vk::IsExtended(c.param >> 8)) << c.caption;
      }
    }
    EXPECT_EQ(seen_repeating, repeating) << edition->id;
    EXPECT_EQ(seen_extended, extended) << edition->id;
  }
}

TEST(HeldKeys, TimingFollowsTheKeyboardSettings) {
  const struct {
    int delay_setting, speed_setting;
    int delay_ms, interval_ms;
  } cases[] = {
      {0, 31, 250, 33},   // shortest delay, fastest rate: 30 a second
      {1, 31, 500, 33},   // the system's defaults
      {3, 0, 1000, 400},  // longest delay, slowest rate: 2.5 a second
      {2, 15, 750, 63},   // in between: about 15.8 a second
      {-1, 99, 250, 33},  // out of range: the nearest in range
      {7, -4, 1000, 400},
  };
  for (const auto& c : cases) {
    const RepeatTiming t = KeyboardRepeatTiming(c.delay_setting, c.speed_setting);
    EXPECT_EQ(t.delay_ms, c.delay_ms) << c.delay_setting;
    EXPECT_EQ(t.interval_ms, c.interval_ms) << c.speed_setting;
  }
  // A faster setting is never a slower repeat.
  for (int speed = 1; speed <= 31; ++speed) {
    EXPECT_LE(KeyboardRepeatTiming(1, speed).interval_ms, KeyboardRepeatTiming(1, speed - 1).interval_ms)
        << speed;
  }
}

// The window's order of events for one press: Press at the pointer's down,
// Repeat at each timer, the button's click (asking ClickSends) at the lift,
// then Lifted.
struct Hold {
  Rig& rig;
  HeldKey held;
  int index;
  bool Press(const char* name) {
    index = FindControl(rig.keypad.edition, name);
    return held.Press(rig.keypad.edition, index);
  }
  void Lift(bool on_the_key = true) {
    if (on_the_key && held.ClickSends(index)) OnControlClicked(rig.keypad, index);
    held.Lifted();
  }
};

TEST(HeldKeys, AHeldKeyRepeatsWholeKeysWithOneClickAndNothingAtTheLift) {
  for (bool sound : {true, false}) {
    Rig rig;
    rig.values.sound_on = sound;
    Hold hold{rig, {}, -1};
    ASSERT_TRUE(hold.Press("按钮3"));  // ↓
    EXPECT_TRUE(hold.held.Holding());
    EXPECT_TRUE(rig.keys.events.empty());  // nothing before the delay runs out
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(hold.held.Repeat(rig.keypad));
    hold.Lift();
    EXPECT_EQ(rig.keys.events, (std::vector<std::string>{"d40", "u40", "d40", "u40", "d40", "u40"}));
    Journal want = {"key d40", "key u40", "click", "key d40", "key u40", "key d40", "key u40"};
    if (!sound) want.erase(want.begin() + 2);
    EXPECT_EQ(rig.journal, want) << sound;

    // The next short click on it is one key again.
    rig.keys.events.clear();
    ASSERT_TRUE(hold.Press("按钮3"));
    hold.Lift();
    EXPECT_EQ(rig.keys.events, (std::vector<std::string>{"d40", "u40"}));
  }
}

TEST(HeldKeys, KeysThatDoNotRepeatSendOneKeyAtTheLift) {
  for (const char* name : {"按钮20", "按钮17", "按钮18", "自定义10", "按钮27", "按钮26", "按钮31"}) {
    Rig rig;
    Hold hold{rig, {}, -1};
    EXPECT_FALSE(hold.Press(name)) << name;
    EXPECT_FALSE(hold.held.Holding()) << name;
    EXPECT_FALSE(hold.held.Repeat(rig.keypad)) << name;
    EXPECT_TRUE(rig.keys.events.empty()) << name;
    hold.Lift();
    const size_t one_key = std::string(name) == "按钮31" ? 4 : 2;  // Ctrl+Z: two keys down and up
    EXPECT_EQ(rig.keys.events.size(), one_key) << name;
  }
}

TEST(HeldKeys, ARepeatStoppedOnLeavingTheKeySendsNothingMore) {
  Rig rig;
  Hold hold{rig, {}, -1};
  ASSERT_TRUE(hold.Press("按钮21"));  // ←回撤
  EXPECT_TRUE(hold.held.Repeat(rig.keypad));
  hold.held.Stop();  // the pointer left the key, or another window took it
  EXPECT_FALSE(hold.held.Holding());
  EXPECT_FALSE(hold.held.Repeat(rig.keypad));
  // Back on the key for the lift: the key already went out, so no click.
  hold.Lift();
  EXPECT_EQ(rig.keys.events, (std::vector<std::string>{"d8", "u8"}));

  // Stopped before the first repeat: the lift on the key is the one key.
  rig.keys.events.clear();
  ASSERT_TRUE(hold.Press("按钮21"));
  hold.held.Stop();
  hold.Lift();
  EXPECT_EQ(rig.keys.events, (std::vector<std::string>{"d8", "u8"}));
}

}  // namespace
}  // namespace keypad
