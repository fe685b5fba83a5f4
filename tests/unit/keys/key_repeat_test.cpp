#include "keys/key_repeat.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "fakes/fakes.h"
#include "foundation/virtual_keys.h"
#include "window/commands.h"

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
    int delay_ms, interval_us;
  } cases[] = {
      {0, 31, 250, 33333},   // shortest delay, fastest rate: 30 a second
      {1, 31, 500, 33333},   // the system's defaults
      {3, 0, 1000, 400000},  // longest delay, slowest rate: 2.5 a second
      {2, 15, 750, 63267},   // in between: about 15.8 a second
      {-1, 99, 250, 33333},  // out of range: the nearest in range
      {7, -4, 1000, 400000},
  };
  for (const auto& c : cases) {
    const RepeatTiming t = KeyboardRepeatTiming(c.delay_setting, c.speed_setting);
    EXPECT_EQ(t.delay_ms, c.delay_ms) << c.delay_setting;
    EXPECT_EQ(t.interval_us, c.interval_us) << c.speed_setting;
  }
  // A faster setting is never a slower repeat.
  for (int speed = 1; speed <= 31; ++speed) {
    EXPECT_LE(KeyboardRepeatTiming(1, speed).interval_us, KeyboardRepeatTiming(1, speed - 1).interval_us)
        << speed;
  }
}

// Windows' timers as they are, not as Wine's: a timer set for `ms` fires on
// the first tick of the system clock (every 15.625 ms) at which at least `ms`
// (and at least USER_TIMER_MINIMUM, 10 ms) have passed since it was set.
class TickTimer : public RepeatTimer {
 public:
  static constexpr Microseconds kTick = 15625;
  void Arm(int ms) override {
    armed_ = true;
    fires_at_ = now + std::int64_t{std::max(ms, 10)} * 1000;
    ++arms;
  }
  void Disarm() override { armed_ = false; }
  // Advances the clock tick by tick to `until`, calling `fire` at each tick
  // the timer fires on.
  template <typename Fire>
  void RunUntil(Microseconds until, Fire fire) {
    while (now + kTick <= until) {
      now += kTick;
      if (armed_ && now >= fires_at_) {
        armed_ = false;  // set again by the holder, as the glue does each tick
        fire(now);
      }
    }
  }
  bool armed() const { return armed_; }
  Microseconds now = 0;
  int arms = 0;

 private:
  bool armed_ = false;
  Microseconds fires_at_ = 0;
};

// The clock the test runs on is as coarse as Windows': an interval timer of
// 33 ms there comes every 46.9 ms, which is what kept a held key at 21 a
// second when the fastest keyboard rate is 30.
TEST(HeldKeys, TheSimulatedTimerFiresOnlyOnTheSystemTick) {
  TickTimer timer;
  std::vector<Microseconds> fired;
  timer.Arm(33);
  timer.RunUntil(200000, [&](Microseconds at) {
    fired.push_back(at);
    timer.Arm(33);
  });
  ASSERT_GE(fired.size(), 3u);
  EXPECT_EQ(fired[1] - fired[0], 3 * TickTimer::kTick);
}

// A key held for 2 s past the delay on a 15.6 ms tick keeps the keyboard's
// rate on average, each gap a whole number of ticks around the interval, and
// never two keys on one tick.
TEST(HeldKeys, OnACoarseTickTheAverageRateIsTheKeyboards) {
  for (int speed : {0, 20, 31}) {
    Rig rig;
    TickTimer timer;
    HeldKey held(timer);
    const RepeatTiming timing = KeyboardRepeatTiming(0, speed);
    const int index = FindControl(rig.keypad.edition, "按钮3");  // ↓
    timer.now = 7000;                                            // the press falls between ticks
    ASSERT_TRUE(held.Press(rig.keypad.edition, index, timing, timer.now));
    const Microseconds pressed = timer.now;
    std::vector<Microseconds> sent;
    const Microseconds until = pressed + timing.delay_ms * 1000 + 2000000;
    timer.RunUntil(until, [&](Microseconds at) {
      const int before = held.Repeats();
      held.Tick(rig.keypad, at, true);
      if (held.Repeats() > before) sent.push_back(at);
      EXPECT_LE(held.Repeats() - before, 1) << speed;
    });
    ASSERT_GE(sent.size(), 5u) << speed;
    EXPECT_GE(sent.front() - pressed, timing.delay_ms * 1000) << "the first waits out the delay";
    const double rate = (sent.size() - 1) * 1e6 / static_cast<double>(sent.back() - sent.front());
    const double want = 1e6 / timing.interval_us;
    EXPECT_NEAR(rate, want, want * 0.03) << "speed " << speed;
    for (size_t i = 1; i < sent.size(); ++i) {
      EXPECT_LE(sent[i] - sent[i - 1], timing.interval_us + TickTimer::kTick) << speed;
      EXPECT_GE(sent[i] - sent[i - 1], timing.interval_us - TickTimer::kTick) << speed;
    }
    EXPECT_EQ(rig.keys.events.size(), 2 * sent.size()) << "each a whole press and release";
  }
}

TEST(HeldKeys, ALateTickSendsOneKeyAndTheRestKeepTheirPlaces) {
  RepeatSchedule schedule(0, {250, 40000});
  EXPECT_FALSE(schedule.TakeDue(249999));
  EXPECT_EQ(schedule.WaitMs(249999), 1);
  EXPECT_EQ(schedule.WaitMs(100000), 150);
  EXPECT_TRUE(schedule.TakeDue(250000));
  EXPECT_FALSE(schedule.TakeDue(250000)) << "one key per tick";
  EXPECT_EQ(schedule.WaitMs(250000), 40);
  // The thread was busy for a third of a second: one key, and the next one
  // is due where it always was, not a burst of the eight it missed.
  EXPECT_TRUE(schedule.TakeDue(600000));
  EXPECT_FALSE(schedule.TakeDue(600000));
  EXPECT_EQ(schedule.WaitMs(600000), 10);  // the key due at 610 ms
  EXPECT_FALSE(schedule.TakeDue(609999));
  EXPECT_TRUE(schedule.TakeDue(610000));
}

// The window's order of events for one press: Press at the pointer's down,
// Tick at each timer, the button's click (asking ClickSends) at the lift,
// then Lifted.
struct Hold {
  explicit Hold(Rig& r) : rig(r) {}
  Rig& rig;
  TickTimer timer;
  HeldKey held{timer};
  int index = -1;
  bool Press(const char* name) {
    index = FindControl(rig.keypad.edition, name);
    return held.Press(rig.keypad.edition, index, {250, 50000}, timer.now);
  }
  // Runs the timer for `ms`, the key still held.
  void HoldFor(int ms) {
    timer.RunUntil(timer.now + ms * 1000, [&](Microseconds at) { held.Tick(rig.keypad, at, true); });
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
    Hold hold(rig);
    ASSERT_TRUE(hold.Press("按钮3"));  // ↓
    EXPECT_TRUE(hold.held.Holding());
    hold.HoldFor(240);
    EXPECT_TRUE(rig.keys.events.empty());  // nothing before the delay runs out
    hold.HoldFor(130);                     // due at 250, 300 and 350 ms, each sent on the first tick after
    EXPECT_EQ(hold.held.Repeats(), 3);
    hold.Lift();
    EXPECT_FALSE(hold.timer.armed()) << "the lift ends the timer";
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
    Hold hold(rig);
    EXPECT_FALSE(hold.Press(name)) << name;
    EXPECT_FALSE(hold.held.Holding()) << name;
    EXPECT_FALSE(hold.timer.armed()) << name;
    hold.HoldFor(1500);
    EXPECT_TRUE(rig.keys.events.empty()) << name;
    hold.Lift();
    const size_t one_key = std::string(name) == "按钮31" ? 4 : 2;  // Ctrl+Z: two keys down and up
    EXPECT_EQ(rig.keys.events.size(), one_key) << name;
  }
}

// The hold is its control's: another control's loss of the pointer, its
// hiding or its end leave it running; its own end it, as does the keypad
// going away (hidden from the tray, closed), and a tick that finds the key
// no longer held (the pointer slid off it).
TEST(HeldKeys, OnlyItsOwnControlOrTheKeypadEndsAHold) {
  const struct {
    const char* what;
    const char* stopped_by;  // a control's name, or "" for the keypad itself
    bool stops;
  } cases[] = {
      {"another control lost the pointer or was hidden", "按钮2", false},
      {"a code button's message", "自定义1", false},
      {"the held key lost the pointer (a modal box opened)", "按钮3", true},
      {"the keypad hidden from the tray", "", true},
  };
  for (const auto& c : cases) {
    Rig rig;
    Hold hold(rig);
    ASSERT_TRUE(hold.Press("按钮3"));  // ↓
    hold.HoldFor(300);
    const int before = hold.held.Repeats();
    ASSERT_GT(before, 0) << c.what;
    if (*c.stopped_by) {
      hold.held.StopIfHeldBy(FindControl(rig.keypad.edition, c.stopped_by));
    } else {
      hold.held.Stop();
    }
    EXPECT_EQ(hold.held.Holding(), !c.stops) << c.what;
    EXPECT_EQ(hold.timer.armed(), !c.stops) << c.what;
    hold.HoldFor(300);
    EXPECT_EQ(hold.held.Repeats() > before, !c.stops) << c.what;
    hold.Lift();
    EXPECT_EQ(rig.keys.events.size() % 2, 0u) << c.what << ": no key left down";
  }
}

TEST(HeldKeys, ARepeatStoppedOnLeavingTheKeySendsNothingMore) {
  Rig rig;
  Hold hold(rig);
  ASSERT_TRUE(hold.Press("按钮21"));  // ←回撤
  hold.HoldFor(260);
  EXPECT_EQ(hold.held.Repeats(), 1);
  // The pointer slid off the key: the next tick finds it no longer held.
  hold.timer.RunUntil(hold.timer.now + 100000,
                      [&](Microseconds at) { hold.held.Tick(rig.keypad, at, false); });
  EXPECT_FALSE(hold.held.Holding());
  EXPECT_FALSE(hold.timer.armed());
  hold.HoldFor(500);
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

// Another window came to the front during the hold (a dialog opened, the
// trader touched another program): no repeat goes to it, and the lift sends
// nothing more either.
TEST(HeldKeys, AHoldStopsWhenAnotherWindowComesToTheFront) {
  for (const int change_at_ms : {260, 400}) {
    Rig rig;
    Hold hold(rig);
    ASSERT_TRUE(hold.Press("按钮3"));  // ↓
    hold.HoldFor(change_at_ms);
    const int before = hold.held.Repeats();
    ASSERT_GT(before, 0);
    rig.keys.in_front = 2;
    hold.HoldFor(500);
    EXPECT_EQ(hold.held.Repeats(), before) << "changed at " << change_at_ms << " ms";
    EXPECT_FALSE(hold.held.Holding());
    EXPECT_FALSE(hold.timer.armed());
    hold.Lift();
    EXPECT_EQ(rig.keys.events.size(), 2u * static_cast<size_t>(before)) << "nothing at the lift";
  }
  // The window in front before the first repeat is the one they all go to.
  Rig rig;
  Hold hold(rig);
  ASSERT_TRUE(hold.Press("按钮3"));
  hold.HoldFor(100);
  rig.keys.in_front = 3;
  hold.HoldFor(400);
  EXPECT_GT(hold.held.Repeats(), 2) << "changed before the first repeat: the new one takes them all";
}

// A held key asks where it may go once, at its first key; where it may not
// (the pinned window closed, or could not be had), the hold ends with
// nothing sent, and the lift sends nothing either.
TEST(HeldKeys, AHoldThatMayNotGoOutSendsNothingAtAll) {
  Rig rig;
  Hold hold(rig);
  rig.target.ready = false;
  ASSERT_TRUE(hold.Press("按钮3"));  // ↓
  hold.HoldFor(600);
  EXPECT_EQ(rig.target.asked, 1);
  EXPECT_FALSE(hold.held.Holding());
  hold.Lift();
  EXPECT_TRUE(rig.keys.events.empty());
  EXPECT_EQ(rig.target.asked, 1) << "the lift asks no more";

  Rig ready;
  Hold go(ready);
  ASSERT_TRUE(go.Press("按钮3"));
  go.HoldFor(600);
  EXPECT_GT(go.held.Repeats(), 3);
  EXPECT_EQ(ready.target.asked, 1) << "asked at the first key only";
}

// The first key of a hold may wait for the pinned window while the keypad's
// own messages go on: its own timer's tick meanwhile sends nothing twice, and
// a hide from the tray meanwhile ends the hold with nothing sent.
TEST(HeldKeys, WhatHappensWhileTheFirstKeyWaitsIsTheHoldsOwn) {
  Rig rig;
  Hold hold(rig);
  rig.target.during = [&] { hold.held.Tick(rig.keypad, hold.timer.now + 60000, true); };
  ASSERT_TRUE(hold.Press("按钮3"));  // ↓
  hold.HoldFor(260);
  EXPECT_EQ(rig.keys.events, (std::vector<std::string>{"d40", "u40"}));
  EXPECT_TRUE(hold.timer.armed()) << "the hold goes on";

  Rig hidden;
  Hold gone(hidden);
  hidden.target.during = [&] { gone.held.Stop(); };
  ASSERT_TRUE(gone.Press("按钮3"));
  gone.HoldFor(600);
  EXPECT_TRUE(hidden.keys.events.empty());
  EXPECT_FALSE(gone.held.Holding());
  EXPECT_EQ(hidden.target.asked, 1);
}

}  // namespace
}  // namespace keypad
