#include "target/pinned_keys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "fakes/fakes.h"
#include "keys/code_buttons.h"
#include "keys/fixed_keys.h"

namespace keypad {
namespace {

constexpr std::uintptr_t kTerminal = 1, kChat = 2, kOrderForm = 3, kDesktop = 4, kTaskbar = 5, kKeypad = 6,
                         kEditor = 7;

// The desktop as Windows keeps it and as Microsoft documents it:
// - SetForegroundWindow is granted only to the process that received the
//   last input event (or where no window is in front); otherwise the window
//   in front stays.
// - The foreground moves at once, but the focus comes back into the window
//   only once its own thread handles the activation, `answer_ms` later; a
//   thread that does not answer never puts it back.
// - Activated, a window whose own modal dialog is open (an order
//   confirmation) hands the activation to that dialog, with the focus.
// - ShowWindowAsync(SW_RESTORE) only posts the request: the window is
//   restored when its thread gets to it.
class WindowsDesk : public KeyDesk {
 public:
  WindowsDesk() {
    windows[kTerminal] = {"交易终端", "TerminalFrame", false};
    windows[kChat] = {"聊天", "ChatWindow", false};
    windows[kOrderForm] = {"下单", "#32770", false};
    windows[kDesktop] = {"", "Progman", false};
    windows[kTaskbar] = {"", "Shell_TrayWnd", false};
    windows[kKeypad] = {"虚拟功能键", "MirevakKeypad", true};
    windows[kEditor] = {"编辑", "#32770", true};
    owners[kOrderForm] = kTerminal;
  }

  WindowInFront InFront() override {
    ++looks;
    WindowInFront d;
    d.id = front;
    if (front == 0) return d;
    d.title = windows[front].title;
    d.class_name = windows[front].class_name;
    d.ours = windows[front].ours;
    d.keypad = front == kKeypad;
    return d;
  }
  bool IsWindowThere(std::uintptr_t window) override { return closed.count(window) == 0; }
  bool BelongsTo(std::uintptr_t window, std::uintptr_t owner) override {
    for (std::uintptr_t w = window; w != 0; w = owners.count(w) ? owners[w] : 0) {
      if (w == owner) return true;
    }
    return false;
  }
  void AskForward(std::uintptr_t window) override {
    asked.push_back(window);
    if (minimised.count(window)) restore_due = elapsed + answer_ms;
    if (!keypad_had_last_input && front != 0) return;
    front = modal.count(window) ? modal[window] : window;
    focus = 0;
    focus_due = elapsed + answer_ms;
  }
  PinnedWindowState StateOf(std::uintptr_t window) override {
    PinnedWindowState s;
    s.front_belongs = front != 0 && BelongsTo(front, window);
    s.minimised = minimised.count(window) > 0;
    s.focus_belongs = focus != 0 && BelongsTo(focus, window);
    s.hung = hung;
    return s;
  }
  void Pause(int ms) override {
    elapsed += ms;
    if (during) during();
    if (answers() && restore_due >= 0 && elapsed >= restore_due) minimised.clear();
    if (answers() && focus_due >= 0 && elapsed >= focus_due) focus = front;
  }

  struct Described {
    std::string title, class_name;
    bool ours;
  };
  std::map<std::uintptr_t, Described> windows;
  std::map<std::uintptr_t, std::uintptr_t> owners;  // window -> its owner
  std::map<std::uintptr_t, std::uintptr_t> modal;   // window -> the dialog it activates instead
  std::set<std::uintptr_t> closed, minimised;
  std::uintptr_t front = 0, focus = 0;
  bool keypad_had_last_input = true;
  bool hung = false;      // stopped answering long ago: the system calls it hung
  bool answering = true;  // false: stuck, not (yet) called hung
  int answer_ms = 20;     // how long its thread takes to handle a request
  int elapsed = 0, restore_due = -1, focus_due = -1;
  int looks = 0;
  std::vector<std::uintptr_t> asked;
  std::function<void()> during;  // the keypad's own messages meanwhile

 private:
  bool answers() const { return answering && !hung; }
};

struct Pinned {
  explicit Pinned(bool pin = true) {
    if (!pin) return;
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

TEST(ForwardingState, ReadyOnceInFrontRestoredWithItsFocus) {
  const struct {
    const char* what;
    PinnedWindowState state;
    int waited;
    Forwarding want;
  } cases[] = {
      {"in front with its focus", {true, false, true, false}, 0, Forwarding::kReady},
      {"in front, the focus not back yet", {true, false, false, false}, 100, Forwarding::kWaiting},
      {"in front, no focus seen by the end", {true, false, false, false}, kForwardWaitMs, Forwarding::kReady},
      {"in front but still minimised", {true, true, true, false}, 100, Forwarding::kWaiting},
      {"still minimised at the end", {true, true, true, false}, kForwardWaitMs, Forwarding::kRefused},
      {"another window in front at the end",
       {false, false, true, false},
       kForwardWaitMs,
       Forwarding::kRefused},
      {"its program hangs", {true, false, true, true}, 0, Forwarding::kRefused},
  };
  for (const auto& c : cases) EXPECT_EQ(ForwardingState(c.state, c.waited), c.want) << c.what;
}

TEST(RouteKey, DecidesFromThePinAndTheWindowInFront) {
  const auto window = [](std::uintptr_t id, const char* class_name, bool ours = false, bool keypad = false) {
    WindowInFront w;
    w.id = id;
    w.class_name = class_name;
    w.ours = ours;
    w.keypad = keypad;
    return w;
  };
  const struct {
    const char* what;
    std::uintptr_t pinned;
    bool there;
    WindowInFront front;
    bool belongs;
    KeyRoute want;
  } cases[] = {
      {"not pinned, a chat in front", 0, false, window(kChat, "ChatWindow"), false, KeyRoute::kSend},
      {"not pinned, the keypad's editor", 0, false, window(kEditor, "#32770", true), false, KeyRoute::kSend},
      {"not pinned, the desktop", 0, false, window(kDesktop, "Progman"), false, KeyRoute::kNowhere},
      {"not pinned, the desktop's icons", 0, false, window(kDesktop, "WorkerW"), false, KeyRoute::kNowhere},
      {"not pinned, the taskbar", 0, false, window(kTaskbar, "Shell_TrayWnd"), false, KeyRoute::kNowhere},
      {"not pinned, the second taskbar", 0, false, window(kTaskbar, "Shell_SecondaryTrayWnd"), false,
       KeyRoute::kNowhere},
      {"not pinned, no window", 0, false, window(0, ""), false, KeyRoute::kNowhere},
      {"not pinned, the keypad itself", 0, false, window(kKeypad, "MirevakKeypad", true, true), false,
       KeyRoute::kNowhere},
      {"the pinned window in front", kTerminal, true, window(kTerminal, "T"), false, KeyRoute::kSend},
      {"a window it owns in front", kTerminal, true, window(kOrderForm, "#32770"), true, KeyRoute::kSend},
      {"another window in front", kTerminal, true, window(kChat, "C"), false, KeyRoute::kBringForward},
      {"the desktop in front", kTerminal, true, window(kDesktop, "Progman"), false, KeyRoute::kBringForward},
      {"no window in front", kTerminal, true, window(0, ""), false, KeyRoute::kBringForward},
      {"the pinned window closed", kTerminal, false, window(kChat, "C"), false, KeyRoute::kPinnedGone},
  };
  for (const auto& c : cases) EXPECT_EQ(RouteKey(c.pinned, c.there, c.front, c.belongs), c.want) << c.what;
}

// Unpinned, a key looks at the window in front once, and nothing more: where
// keys would land nowhere a trader types, nothing goes out and the line says
// why; the keypad's own editor and boxes take keys.
TEST(PinnedKeys, UnpinnedAKeyGoesWhereATraderTypes) {
  const struct {
    std::uintptr_t front;
    bool ready;
  } cases[] = {{kChat, true},     {kTerminal, true}, {kEditor, true}, {kDesktop, false},
               {kTaskbar, false}, {0, false},        {kKeypad, false}};
  for (const auto& c : cases) {
    Pinned p(false);
    p.desk.front = c.front;
    EXPECT_EQ(p.keys.MakeReady(), c.ready) << c.front;
    EXPECT_EQ(p.desk.looks, 1) << c.front;
    EXPECT_TRUE(p.desk.asked.empty()) << c.front;
    EXPECT_EQ(p.told, c.ready ? std::vector<Notice>{} : std::vector<Notice>{Notice::kNowhere}) << c.front;
  }
}

TEST(PinnedKeys, BringsThePinnedWindowForwardWhereWindowsLetsIt) {
  const struct {
    const char* what;
    std::uintptr_t front;
    bool last_input_ours;
    bool minimised;
    bool modal_open;
    bool answering;
    bool hung;
    bool ready;
    int at_most_ms;  // how long the key waited at most
    std::vector<Notice> told;
  } cases[] = {
      {"the pinned window in front: sent as it is", kTerminal, true, false, false, true, false, true, 0, {}},
      {"its order form in front: sent there", kOrderForm, true, false, false, true, false, true, 0, {}},
      {"a chat in front, after the tap on the key", kChat, true, false, false, true, false, true, 20, {}},
      {"the desktop in front", kDesktop, true, false, false, true, false, true, 20, {}},
      {"nothing in front", 0, false, false, false, true, false, true, 20, {}},
      // Its confirmation takes the activation and the focus: as good as
      // the pinned window's own, no need to wait out the time.
      {"its modal dialog takes the focus", kChat, true, false, true, true, false, true, 20, {}},
      {"minimised, restored by its own thread", kChat, true, true, false, true, false, true, 20, {}},
      // Windows refuses where the keypad did not get the last input: the key
      // would land in the chat, so it is not sent at all.
      {"refused", kChat, false, false, false, true, false, false, kForwardWaitMs, {Notice::kPinRefused}},
      // A stuck terminal never restores: nothing is sent, and nothing waits
      // on it longer than the time set.
      {"minimised and stuck",
       kChat,
       true,
       true,
       false,
       false,
       false,
       false,
       kForwardWaitMs,
       {Notice::kPinRefused}},
      {"minimised and hung", kChat, true, true, false, false, true, false, 0, {Notice::kPinRefused}},
  };
  for (const auto& c : cases) {
    Pinned p;
    p.desk.front = c.front;
    p.desk.keypad_had_last_input = c.last_input_ours;
    p.desk.answering = c.answering;
    p.desk.hung = c.hung;
    if (c.minimised) p.desk.minimised = {kTerminal};
    if (c.modal_open) {
      p.desk.windows[kOrderForm].title = "确认";
      p.desk.modal[kTerminal] = kOrderForm;
    }
    EXPECT_EQ(p.keys.MakeReady(), c.ready) << c.what;
    EXPECT_LE(p.desk.elapsed, c.at_most_ms) << c.what;
    EXPECT_EQ(p.told, c.told) << c.what;
    EXPECT_EQ(p.line.pinned(), kTerminal) << c.what << ": the pin stays";
    const bool in_front_before = c.front == kTerminal || c.front == kOrderForm;
    EXPECT_EQ(p.desk.asked,
              in_front_before ? std::vector<std::uintptr_t>{} : std::vector<std::uintptr_t>{kTerminal})
        << c.what << ": asked once, or not at all";
  }
}

// While the key waits, the keypad's own window goes on: what it does
// meanwhile (its timers, the tray icon) happens at once, not after the wait.
TEST(PinnedKeys, TheKeypadGoesOnWhileAKeyWaits) {
  Pinned p;
  p.desk.front = kChat;
  p.desk.answering = false;
  p.desk.minimised = {kTerminal};
  std::vector<int> handled_at;
  p.desk.during = [&] { handled_at.push_back(p.desk.elapsed); };
  EXPECT_FALSE(p.keys.MakeReady());
  ASSERT_FALSE(handled_at.empty());
  EXPECT_EQ(handled_at.front(), kForwardLookMs) << "the first pause already lets messages through";
  EXPECT_GE(static_cast<int>(handled_at.size()), kForwardWaitMs / kForwardLookMs);
}

TEST(PinnedKeys, APinnedWindowClosedSendsNothingAndDropsThePin) {
  Pinned p;
  p.desk.closed.insert(kTerminal);
  p.desk.front = kChat;
  EXPECT_FALSE(p.keys.MakeReady());
  EXPECT_TRUE(p.desk.asked.empty());
  EXPECT_EQ(p.told, std::vector<Notice>{Notice::kPinnedGone});
  EXPECT_EQ(p.line.pinned(), 0u);
  // Told once: the next key goes where keys go unpinned.
  EXPECT_TRUE(p.keys.MakeReady());
}

// What each kind of key does where it may not go out: nothing sent, and no
// click, since the click means a key went out.
TEST(KeyTarget, AKeyThatMayNotGoOutSendsNothingAndIsNotHeard) {
  testing::Rig fixed;
  fixed.values.sound_on = true;
  fixed.target.ready = false;
  const Edition& e = fixed.keypad.edition;
  PressFixedKey(fixed.keypad, e.controls.at(FindControl(e, "按钮9")));
  EXPECT_TRUE(fixed.keys.events.empty());
  EXPECT_EQ(fixed.journal, (testing::Journal{"not ready"}));

  testing::Rig code;
  code.values.sound_on = true;
  code.window.At("自定义1").tag = "600519";
  code.target.ready = false;
  TypeCode(code.keypad, "自定义1");
  EXPECT_TRUE(code.keys.events.empty());
  EXPECT_EQ(code.journal, (testing::Journal{"not ready"}));
  EXPECT_EQ(code.target.asked, 1);

  // A key that goes out is heard after it.
  testing::Rig sent;
  sent.values.sound_on = true;
  PressFixedKey(sent.keypad, e.controls.at(FindControl(e, "按钮9")));
  EXPECT_EQ(sent.journal, (testing::Journal{"key d55", "key u55", "click"}));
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
