#include "app/pinned_keys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <vector>

#include "fakes/fakes.h"
#include "keys/code_buttons.h"
#include "keys/fixed_keys.h"

namespace keypad {
namespace {

// The desktop as Windows keeps it: a process may bring a window to the front
// only where it received the last input event (or no window is in front);
// otherwise the request is refused and the window in front stays.
class WindowsDesk : public KeyDesk {
 public:
  std::uintptr_t Foreground() override {
    ++looks;
    return front;
  }
  bool IsWindowThere(std::uintptr_t window) override {
    ++looks;
    return there.count(window) > 0;
  }
  bool BelongsTo(std::uintptr_t window, std::uintptr_t owner) override {
    ++looks;
    for (std::uintptr_t w = window; w != 0; w = owners.count(w) ? owners[w] : 0) {
      if (w == owner) return true;
    }
    return false;
  }
  bool BringForward(std::uintptr_t window) override {
    brought.push_back(window);
    if (keypad_had_last_input || front == 0) front = window;
    return front == window;
  }

  std::uintptr_t front = 0;
  std::set<std::uintptr_t> there;
  std::map<std::uintptr_t, std::uintptr_t> owners;  // window -> its owner
  bool keypad_had_last_input = true;
  int looks = 0;
  std::vector<std::uintptr_t> brought;
};

constexpr std::uintptr_t kTerminal = 1, kChat = 2, kOrderForm = 3;

struct Pinned {
  Pinned() {
    desk.there = {kTerminal, kChat, kOrderForm};
    desk.owners[kOrderForm] = kTerminal;
    WindowInFront terminal;
    terminal.id = kTerminal;
    terminal.title = "交易终端";
    line.InFront(terminal);
    line.Tap();
  }
  TargetLine line;
  WindowsDesk desk;
  std::vector<Notice> told;
  PinnedKeys keys{line, desk, [this](Notice n) { told.push_back(n); }};
};

TEST(RouteKey, DecidesFromThePinAndTheWindowInFront) {
  const struct {
    const char* what;
    std::uintptr_t pinned;
    bool there;
    std::uintptr_t front;
    bool belongs;
    KeyRoute want;
  } cases[] = {
      {"not pinned", 0, false, kChat, false, KeyRoute::kSend},
      {"the pinned window in front", kTerminal, true, kTerminal, false, KeyRoute::kSend},
      {"a window it owns in front", kTerminal, true, kOrderForm, true, KeyRoute::kSend},
      {"another window in front", kTerminal, true, kChat, false, KeyRoute::kBringForward},
      {"no window in front", kTerminal, true, 0, false, KeyRoute::kBringForward},
      {"the pinned window closed", kTerminal, false, kChat, false, KeyRoute::kPinnedGone},
  };
  for (const auto& c : cases) EXPECT_EQ(RouteKey(c.pinned, c.there, c.front, c.belongs), c.want) << c.what;
}

// Unpinned, a key's path costs nothing: not one look at the desktop.
TEST(PinnedKeys, UnpinnedAKeyLooksAtNothing) {
  Pinned p;
  p.line.Unpin();
  p.desk.front = kChat;
  EXPECT_TRUE(p.keys.MakeReady());
  EXPECT_EQ(p.desk.looks, 0);
  EXPECT_TRUE(p.desk.brought.empty());
}

TEST(PinnedKeys, BringsThePinnedWindowForwardWhereWindowsLetsIt) {
  const struct {
    const char* what;
    std::uintptr_t front;
    bool last_input_ours;
    bool ready;
    std::vector<std::uintptr_t> brought;
    std::vector<Notice> told;
    std::uintptr_t front_after;
  } cases[] = {
      {"the pinned window in front: sent as it is", kTerminal, true, true, {}, {}, kTerminal},
      {"its order form in front: sent there", kOrderForm, true, true, {}, {}, kOrderForm},
      {"a chat in front, after the tap on the key", kChat, true, true, {kTerminal}, {}, kTerminal},
      {"nothing in front", 0, false, true, {kTerminal}, {}, kTerminal},
      // Windows refuses where the keypad did not get the last input: the key
      // would land in the chat, so it is not sent at all.
      {"refused", kChat, false, false, {kTerminal}, {Notice::kPinRefused}, kChat},
  };
  for (const auto& c : cases) {
    Pinned p;
    p.desk.front = c.front;
    p.desk.keypad_had_last_input = c.last_input_ours;
    EXPECT_EQ(p.keys.MakeReady(), c.ready) << c.what;
    EXPECT_EQ(p.desk.brought, c.brought) << c.what;
    EXPECT_EQ(p.told, c.told) << c.what;
    EXPECT_EQ(p.desk.front, c.front_after) << c.what;
    EXPECT_EQ(p.line.pinned(), kTerminal) << c.what << ": the pin stays";
  }
}

TEST(PinnedKeys, APinnedWindowClosedSendsNothingAndDropsThePin) {
  Pinned p;
  p.desk.there.erase(kTerminal);
  p.desk.front = kChat;
  EXPECT_FALSE(p.keys.MakeReady());
  EXPECT_TRUE(p.desk.brought.empty());
  EXPECT_EQ(p.told, std::vector<Notice>{Notice::kPinnedGone});
  EXPECT_EQ(p.line.pinned(), 0u);
  // Told once: the next key goes where keys go unpinned.
  EXPECT_TRUE(p.keys.MakeReady());
}

// What each kind of key does where it may not go out.
TEST(KeyTarget, AKeyThatMayNotGoOutSendsNothing) {
  testing::Rig fixed;
  fixed.values.sound_on = true;
  fixed.target.ready = false;
  const Edition& e = fixed.keypad.edition;
  PressFixedKey(fixed.keypad, e.controls.at(FindControl(e, "按钮9")));
  EXPECT_TRUE(fixed.keys.events.empty());
  EXPECT_EQ(fixed.journal, (testing::Journal{"not ready", "click"})) << "the press is still heard";

  testing::Rig code;
  code.window.At("自定义1").tag = "600519";
  code.target.ready = false;
  TypeCode(code.keypad, "自定义1");
  EXPECT_TRUE(code.keys.events.empty());
  EXPECT_EQ(code.target.asked, 1);
}

// Asked once per code, before its first digit: the digits after it go to the
// window in front then, or stop.
TEST(KeyTarget, ACodeAsksOnceAndTellsWhenItStops) {
  testing::Rig rig;
  rig.window.At("自定义1").tag = "601";
  rig.wait.during = [&](int n) {
    if (n == 1) rig.keys.in_front = 7;
  };
  TypeCode(rig.keypad, "自定义1");
  EXPECT_EQ(rig.target.asked, 1);
  EXPECT_EQ(rig.keys.events, (std::vector<std::string>{"d54", "u54", "d48", "u48"}));
  EXPECT_EQ(std::count(rig.journal.begin(), rig.journal.end(), "code stopped"), 1);
}

}  // namespace
}  // namespace keypad
