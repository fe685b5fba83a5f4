// The keypad under a finger: what each control answers when the system asks
// which gestures a touch on it may start, and keys held down with the real
// pointer -- the keys whose repetition is the point repeat at the system's
// keyboard delay and rate, every other key sends one key at the lift.
#include <windows.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "controls/pointer_messages.h"
#include "controls/touch.h"
#include "helpers.h"
#include "keys/key_repeat.h"
#include "probe_hook.h"

namespace e2e {
namespace {

// ---- what a touch may start ---------------------------------------------------------

constexpr DWORD kNoPressAndHold = keypad::touch::kDisablePressAndHold;
constexpr DWORD kNoFlicks = keypad::touch::kDisableFlicks;

// The window's answer to the system's question for a touch at `at`, and its
// property, as "answer 0x10001, property 0x10001".
std::string GestureAnswers(HWND window, POINT at, DWORD* answer, DWORD* property) {
  DWORD_PTR result = 0xFFFFFFFF;
  if (!SendMessageTimeoutW(window, keypad::touch::kQuerySystemGestureStatus, 0, MAKELPARAM(at.x, at.y),
                           SMTO_ABORTIFHUNG, 2000, &result)) {
    result = 0xFFFFFFFF;
  }
  *answer = static_cast<DWORD>(result);
  *property =
      static_cast<DWORD>(reinterpret_cast<ULONG_PTR>(GetPropW(window, keypad::touch::kGestureProperty)));
  return "answer " + probe::Hex(*answer) + ", property " + probe::Hex(*property);
}

// The window the system asks about a touch at each control's centre is the
// control itself, in each arrangement, so each control answers for itself
// (each is asked, on the screen or not):
// every one but the code buttons turns press-and-hold off (a touch presses at
// once, a slow tap is a click), the code buttons keep it (a long touch is the
// right click that opens their editor), and none allows flicks. The
// background, where a press moves the window, answers as the fixed keys do.
void ExpectEachControlAnswers(Run& run, const std::string& arrangement) {
  auto& c = run.checks;
  RECT client{};
  GetClientRect(run.main, &client);
  MapWindowPoints(run.main, nullptr, reinterpret_cast<POINT*>(&client), 2);
  // The target line lies over the lower edge of the rows the height leaves
  // half shown: what it covers is not there to be touched.
  const RECT line = probe::WindowRect(TargetLine(run));
  int on_screen = 0;
  for (size_t i = 0; i < run.edition.controls.size(); ++i) {
    const ControlSpec& spec = run.edition.controls[i];
    HWND control = run.Control(i);
    const POINT centre = Centre(control);
    // A control the arrangement leaves beyond the window's edge (the compact
    // one shrinks the window) is not there to be touched, but answers all the same.
    const DWORD want = spec.action == Action::kCodeButton ? kNoFlicks : kNoPressAndHold | kNoFlicks;
    if (IsWindowVisible(control) && PtInRect(&client, centre) && !PtInRect(&line, centre)) {
      ++on_screen;
      c.Expect(WindowFromPoint(centre) == control,
               arrangement + ": " + Name(spec) + " is the window under a touch at its centre");
      // Whichever window the system asks about the point, the answer is the
      // one of the control under the finger.
      DWORD from_main = 0, main_property = 0;
      const std::string seen = GestureAnswers(run.main, centre, &from_main, &main_property);
      c.Expect(from_main == want,
               arrangement + ": the window asked about " + Name(spec) + "'s centre answers as it does", seen);
    }
    DWORD answer = 0, property = 0;
    const std::string seen = GestureAnswers(control, centre, &answer, &property);
    c.Expect(
        answer == want && property == want,
        arrangement + ": " + Name(spec) + " answers " + probe::Hex(want) + " and holds it as its property",
        seen);
  }
  c.Expect(on_screen > 15, arrangement + ": the controls on the screen were touched",
           std::to_string(on_screen));

  // A point of the background: the first, row by row, where no control is.
  POINT gap{0, 0};
  bool found = false;
  for (LONG y = client.top + 2; y < client.bottom && !found; y += 3) {
    for (LONG x = client.left + 2; x < client.right && !found; x += 3) {
      gap = {x, y};
      found = WindowFromPoint(gap) == run.main;
    }
  }
  if (!c.Expect(found, arrangement + ": a touch on the background finds the window itself")) return;
  DWORD answer = 0, property = 0;
  const std::string seen = GestureAnswers(run.main, gap, &answer, &property);
  c.Expect(answer == (kNoPressAndHold | kNoFlicks) && property == answer,
           arrangement + ": the background answers " + probe::Hex(kNoPressAndHold | kNoFlicks) +
               " and holds it as the window's property",
           seen);
}

void ScenarioTouchAnswers(Run& run) {
  if (!StartKeypad(run)) return;
  ExpectEachControlAnswers(run, "normal");
  Click(run.Control("扩展功能按钮"));
  probe::Settle(run.main);
  ExpectEachControlAnswers(run, "extended height");
  Click(run.Control("按钮24"));
  probe::Settle(run.main);
  ExpectEachControlAnswers(run, "compact");
}

// ---- held keys -------------------------------------------------------------------------

// Not the system's defaults, so that a keypad that ignored them shows.
// Delay 0 is 250 ms; speed 20 is about 20.2 repeats a second, as the
// program's own rule reads the keyboard's settings.
constexpr UINT kDelaySetting = 0;
constexpr UINT kSpeedSetting = 20;
const keypad::RepeatTiming kTiming =
    keypad::KeyboardRepeatTiming(static_cast<int>(kDelaySetting), static_cast<int>(kSpeedSetting));
const int kDelayMs = kTiming.delay_ms;
const double kIntervalMs = kTiming.interval_us / 1000.0;

// The keyboard's delay and rate set for the run, every key event recorded, the
// target and the keypad started: false, with a failed check, if one is not.
bool StartRecordingKeys(Run& run, const KeyboardSettings& settings, probe::KeyRecorder& recorder) {
  auto& c = run.checks;
  if (!c.Expect(settings.set(), "the keyboard delay and rate are set for the run")) return false;
  if (!c.Expect(recorder.Start(), "a low-level keyboard hook is installed")) return false;
  return StartTarget(run) && StartKeypad(run);
}

struct Held {
  std::string reply;
  DWORD asked = 0;     // before the request: the press came later
  DWORD answered = 0;  // after the reply: the lift came earlier
  std::vector<probe::KeyEvent> events;
  // Keys pressed after the lift. (A key's release may come just after it: a
  // repeat under way when the lift came goes out whole.)
  std::vector<probe::KeyEvent> pressed_after_lift;
};

// Holds the pointer down on `control` for `ms`; with `to`, then slides it,
// still down, onto that window for `leave_ms` before the lift.
Held HoldDown(Run& run, probe::KeyRecorder& recorder, HWND control, int ms, HWND to = nullptr,
              int leave_ms = 0) {
  Held held;
  std::string request = "hold " + Point(control) + " " + std::to_string(ms);
  if (to) request += " " + Point(to) + " " + std::to_string(leave_ms);
  recorder.Clear();
  held.asked = GetTickCount();
  held.reply = probe::AskHost(request, static_cast<DWORD>(ms + leave_ms) + 15000);
  held.answered = GetTickCount();
  probe::Settle(run.main);
  Sleep(500);
  held.events = recorder.Take();
  for (const probe::KeyEvent& e : held.events) {
    if (!e.up() && static_cast<LONG>(e.time - held.answered) > 0) held.pressed_after_lift.push_back(e);
  }
  return held;
}

// Runs `action` on a thread of its own `after_ms` after it is made, while
// the scenario's thread holds a key down through the runner; the destructor
// waits for it.
class DuringHold {
 public:
  DuringHold(DWORD after_ms, std::function<void()> action) : after_ms_(after_ms), action_(std::move(action)) {
    thread_ = CreateThread(nullptr, 0, Run, this, 0, nullptr);
  }
  ~DuringHold() {
    if (thread_) WaitForSingleObject(thread_, 10000);
    if (thread_) CloseHandle(thread_);
  }
  DuringHold(const DuringHold&) = delete;
  DuringHold& operator=(const DuringHold&) = delete;
  bool started() const { return thread_ != nullptr; }
  DWORD ran_at() const { return ran_at_; }  // GetTickCount when the action began

 private:
  static DWORD WINAPI Run(void* self_) {
    auto* self = static_cast<DuringHold*>(self_);
    Sleep(self->after_ms_);
    self->ran_at_ = GetTickCount();
    self->action_();
    return 0;
  }
  DWORD after_ms_;
  std::function<void()> action_;
  volatile DWORD ran_at_ = 0;
  HANDLE thread_ = nullptr;
};

// The keys pressed after `at`, allowing `grace_ms` for a repeat already under way.
size_t PressesAfter(const std::vector<probe::KeyEvent>& events, DWORD at, DWORD grace_ms) {
  size_t n = 0;
  for (const probe::KeyEvent& e : events) {
    if (!e.up() && static_cast<LONG>(e.time - at) > static_cast<LONG>(grace_ms)) ++n;
  }
  return n;
}

void ScenarioHeldKeys(Run& run) {
  auto& c = run.checks;
  KeyboardSettings settings(kDelaySetting, kSpeedSetting);
  probe::KeyRecorder recorder;
  if (!StartRecordingKeys(run, settings, recorder) || !FocusTarget(run)) return;
  HWND down = run.Control("按钮3");  // ↓
  if (!c.Expect(down != nullptr, "the edition has ↓")) return;

  // Whatever the machine does first with a pointer press (the emulator
  // translates the code on its first run) is not held against the timing.
  HoldDown(run, recorder, down, 60);

  c.Note("↓ held 1.5 s: the key after the delay, then at the rate, until the lift");
  const int hold_ms = 1500;
  Held held = HoldDown(run, recorder, down, hold_ms);
  c.Expect(held.reply.rfind("ok", 0) == 0, "the runner holds ↓ down", held.reply);
  const size_t presses = held.events.size() / 2;
  // Repeats at the delay and every interval after it while held: the last one
  // falls half an interval before the lift.
  const size_t most = static_cast<size_t>((hold_ms - kDelayMs) / kIntervalMs) + 1;
  c.Expect(WholeKeysOf(held.events, VK_DOWN), "each repeat is a whole press and release of ↓",
           probe::Describe(held.events));
  c.Expect(presses >= most / 2 && presses <= most,
           "between " + std::to_string(most / 2) + " and " + std::to_string(most) + " repeats in 1.5 s",
           std::to_string(presses));
  if (!held.events.empty()) {
    const long first = static_cast<long>(held.events.front().time - held.asked);
    c.Expect(first >= kDelayMs - 20, "the first goes out no sooner than the delay after the press",
             std::to_string(first) + " ms after the request");
  }
  std::vector<DWORD> gaps = PressGaps(held.events);
  c.Note("gaps between repeats (ms): " + Join(gaps));
  if (c.Expect(gaps.size() >= 3, "at least three gaps to measure", std::to_string(gaps.size()))) {
    std::sort(gaps.begin(), gaps.end());
    const DWORD median = gaps[gaps.size() / 2];
    c.Expect(median >= kIntervalMs - 5 && median <= kIntervalMs * 1.5 + 16,
             "the repeats' median gap is the system's rate (" +
                 std::to_string(static_cast<int>(kIntervalMs)) + " ms)",
             std::to_string(median) + " ms");
  }
  c.Expect(held.pressed_after_lift.empty(), "no key pressed after the lift",
           probe::Describe(held.pressed_after_lift));
  c.Expect(!(GetAsyncKeyState(VK_DOWN) & 0x8000), "↓ is not left held down");

  // The finger slides onto the next key before it lifts: the repeats stop,
  // and the key it lifts on sends nothing either.
  c.Note("↓ held, then the pointer slides onto ← while still down");
  HWND left = run.Control("按钮2");  // ←
  if (c.Expect(left != nullptr, "the edition has ←")) {
    const int on_key_ms = 800;
    held = HoldDown(run, recorder, down, on_key_ms, left, 1000);
    c.Expect(held.reply.rfind("ok", 0) == 0, "the runner holds ↓ down and slides onto ←", held.reply);
    c.Expect(WholeKeysOf(held.events, VK_DOWN) && !held.events.empty(),
             "whole presses and releases of ↓ only", probe::Describe(held.events));
    if (!held.events.empty()) {
      const long span = static_cast<long>(held.events.back().time - held.events.front().time);
      c.Expect(
          span <= on_key_ms - kDelayMs + kIntervalMs + 100,
          "the repeats stop when the pointer leaves the key",
          "repeats for " + std::to_string(span) + " ms, " + std::to_string(held.events.size() / 2) + " keys");
    }
    c.Expect(held.pressed_after_lift.empty(), "no key pressed after the lift",
             probe::Describe(held.pressed_after_lift));
  }

  // The hold is ↓'s own: what another control is sent meanwhile -- a timer
  // message, as the system's button class may run timers on its windows, and
  // a show message -- does not end it.
  if (left) {
    c.Note("↓ held 1.5 s while ← is sent timer and show messages");
    DuringHold others(500, [&] {
      for (WPARAM id : {1, 2, 3}) SendMessageW(left, WM_TIMER, id, 0);
      SendMessageW(left, WM_SHOWWINDOW, TRUE, 0);
    });
    held = HoldDown(run, recorder, down, hold_ms);
    const DWORD sent_at = others.ran_at();
    c.Expect(WholeKeysOf(held.events, VK_DOWN), "whole presses and releases of ↓ only",
             probe::Describe(held.events));
    c.Expect(sent_at != 0 && PressesAfter(held.events, sent_at, 0) >= 5,
             "↓ goes on repeating after another control's messages",
             std::to_string(PressesAfter(held.events, sent_at, 0)) + " keys after them, " +
                 std::to_string(held.events.size() / 2) + " in all");
  }

  // Held 1.5 s, and after 700 ms ↓ loses what holds it: the repeats stop.
  const auto expect_hold_ends = [&](const std::string& when, const std::function<void()>& action) {
    c.Note("↓ held 1.5 s, " + when + " after 700 ms");
    DuringHold during(700, action);
    held = HoldDown(run, recorder, down, hold_ms);
    const DWORD at = during.ran_at();
    c.Expect(!held.events.empty() && WholeKeysOf(held.events, VK_DOWN), "↓ repeated before",
             probe::Describe(held.events));
    c.Expect(at != 0 && PressesAfter(held.events, at, 60) == 0, "no key after " + when,
             std::to_string(PressesAfter(held.events, at, 60)) + " keys after it");
  };
  // The key itself loses the pointer, as when a box opens (the system sends
  // the window that holds the pointer WM_CANCELMODE).
  expect_hold_ends("↓ losing the pointer's capture", [&] { SendMessageW(down, WM_CANCELMODE, 0, 0); });
  // Hidden from the tray; it comes back with a click on the icon.
  expect_hold_ends("the keypad hidden from the tray",
                   [&] { PostMessageW(run.main, kTrayMessage, kTrayId, WM_LBUTTONUP); });
  c.Expect(!IsWindowVisible(run.main), "the keypad is hidden");
  PostMessageW(run.main, kTrayMessage, kTrayId, WM_LBUTTONUP);
  probe::Settle(run.main);
  c.Expect(IsWindowVisible(run.main), "a click on the icon shows it again");
  FocusTarget(run);

  // Enter is the first press after the show: ↓, pressed as the keypad hid,
  // must have let go of the pointer.
  c.Note("Enter and 7 held 1.5 s: one key each, at the lift");
  for (const char* name : {"按钮20", "按钮9"}) {
    const int index = keypad::FindControl(run.edition, Gbk(name));
    if (!c.Expect(index >= 0, std::string("the edition has ") + name)) continue;
    const ControlSpec& spec = run.edition.controls[static_cast<size_t>(index)];
    held = HoldDown(run, recorder, run.Control(static_cast<size_t>(index)), hold_ms);
    const std::vector<probe::KeyEvent>& all = held.events;
    const bool one = all.size() == 2 && WholeKeysOf(all, static_cast<DWORD>(spec.param));
    c.Expect(one, Name(spec) + ": one press and release", probe::Describe(all));
    if (one) {
      const long at = static_cast<long>(all.front().time - held.asked);
      c.Expect(at >= hold_ms - 20, Name(spec) + ": it goes out at the lift",
               std::to_string(at) + " ms after the request");
    }
  }

  c.Note("a 60 ms tap on ↓: one key");
  held = HoldDown(run, recorder, down, 60);
  const std::vector<probe::KeyEvent>& all = held.events;
  c.Expect(all.size() == 2 && WholeKeysOf(all, VK_DOWN), "one press and release of ↓", probe::Describe(all));

  c.Expect(GetForegroundWindow() == run.target_window, "the target stayed the foreground window");

  // With the taskbar in front keys land nowhere a trader types: a held arrow
  // sends nothing, neither while held nor at the lift.
  HWND taskbar = FindWindowW(L"Shell_TrayWnd", nullptr);
  if (c.Expect(taskbar && probe::MakeForeground(taskbar, 3000), "the taskbar comes to the front")) {
    c.Note("↓ held 1.5 s with the taskbar in front");
    held = HoldDown(run, recorder, down, hold_ms);
    c.Expect(held.events.empty(), "nothing is sent", probe::Describe(held.events));
    FocusTarget(run);
  }
  recorder.Stop();
}

// Another window comes to the front while an arrow is held (a dialog opens,
// another program takes the foreground): no repeat goes to it, before or at
// the lift.
void ScenarioHeldKeyWindowChange(Run& run) {
  auto& c = run.checks;
  KeyboardSettings settings(kDelaySetting, kSpeedSetting);
  probe::KeyRecorder recorder;
  if (!StartRecordingKeys(run, settings, recorder)) return;
  OtherTarget other;
  if (!StartOtherTarget(run, other) || !FocusTargetToStay(run, 500)) return;
  HWND down = run.Control("按钮3");  // ↓
  if (!c.Expect(down != nullptr, "the edition has ↓")) return;

  bool switched = false;
  DWORD switched_at = 0;  // once the other program is in front
  Held held;
  {
    DuringHold change(700, [&] {
      switched = probe::MakeForeground(other.window, 2000);
      switched_at = GetTickCount();
    });
    held = HoldDown(run, recorder, down, 1500);
  }  // the change has run by now
  if (!c.Expect(held.reply.rfind("ok", 0) == 0, "the runner holds ↓ for 1.5 s", held.reply)) return;
  c.Expect(switched, "the other program came to the front 0.7 s into the hold");
  const DWORD at = switched_at;
  size_t before = 0;
  for (const probe::KeyEvent& e : held.events) {
    if (!e.up() && static_cast<LONG>(e.time - at) < 0) ++before;
  }
  c.Expect(before >= 3, "↓ repeated before it", probe::Describe(held.events));
  // A repeat may be under way as the foreground changes; none comes after.
  c.Expect(PressesAfter(held.events, at, 30) == 0, "no repeat after the other program came to the front",
           probe::Describe(held.events));
  c.Expect(held.pressed_after_lift.empty(), "and nothing at the lift",
           probe::Describe(held.pressed_after_lift));
  c.Expect(WholeKeysOf(held.events, VK_DOWN), "each key that went out is a whole press and release of ↓",
           probe::Describe(held.events));
  c.Expect(probe::TextOf(other.edit).empty(), "the other program's field got nothing",
           Utf8(probe::TextOf(other.edit)));
}

// ---- each finger a key -------------------------------------------------------------

// The flags of a touch contact's pointer messages as the system packs them in
// the high word of wParam (POINTER_MESSAGE_FLAG_*).
constexpr WORD kNew = 0x0001, kInRange = 0x0002, kInContact = 0x0004, kFirstButton = 0x0010,
               kPrimary = 0x2000, kCanceled = 0x8000;

// One finger on the touch screen, its pointer messages sent as the system
// sends them: posted to the window under the point where it lands, and every
// later one to that same window (a touch contact is captured by the window it
// pressed), its point in screen coordinates in lParam. Only the first finger
// down is the primary one.
class Finger {
 public:
  Finger(UINT32 id, bool primary) : id_(id), primary_(primary ? kPrimary : 0) {}
  void Down(HWND window) { Down(window, Centre(window)); }
  void Down(HWND window, POINT at) {
    window_ = window;
    Post(keypad::pointer::kEnter, kNew | kInRange, at);
    Post(keypad::pointer::kDown, kNew | kInRange | kInContact | kFirstButton, at);
  }
  void Move(POINT to) { Post(keypad::pointer::kUpdate, kInRange | kInContact | kFirstButton, to); }
  void Up(POINT at) { Lift(at, kInRange); }
  void Up() { Up(Centre(window_)); }
  // The system took the contact for a gesture, or lost it.
  void Cancel() { Lift(Centre(window_), kInRange | kCanceled); }

 private:
  void Lift(POINT at, WORD flags) {
    Post(keypad::pointer::kUp, flags, at);
    Post(keypad::pointer::kLeave, 0, at);
  }
  void Post(UINT msg, WORD flags, POINT at) {
    PostMessageW(window_, msg, MAKEWPARAM(id_, flags | primary_), MAKELPARAM(at.x, at.y));
  }
  UINT32 id_;
  WORD primary_;
  HWND window_ = nullptr;
};

// The keys pressed, releases left out, as "7 8".
std::string PressedKeys(const std::vector<probe::KeyEvent>& events) {
  std::string keys;
  for (const probe::KeyEvent& e : events) {
    if (e.up()) continue;
    if (!keys.empty()) keys += ' ';
    if (e.vk >= '0' && e.vk <= '9') {
      keys += static_cast<char>(e.vk);
    } else {
      keys += probe::Hex(e.vk);
    }
  }
  return keys;
}

// Every key of `events` a whole press and release, as a keyboard sends it.
bool WholeKeys(const std::vector<probe::KeyEvent>& events) {
  if (events.size() % 2 != 0) return false;
  for (size_t i = 0; i < events.size(); i += 2) {
    const probe::KeyEvent& down = events[i];
    const probe::KeyEvent& up = events[i + 1];
    if (down.up() || !up.up() || down.vk != up.vk || !AsAKeyboardSendsIt(down) || !AsAKeyboardSendsIt(up))
      return false;
  }
  return true;
}

// The keys that arrive in the target after `touch` has posted its fingers'
// messages and the keypad has handled them; `wait_ms` is as long as the keys
// take to go out (a code is typed at a pace).
std::vector<probe::KeyEvent> KeysOfTouch(Run& run, probe::KeyRecorder& recorder,
                                         const std::function<void()>& touch, DWORD wait_ms = 300) {
  recorder.Clear();
  touch();
  probe::Settle(run.main);
  Sleep(wait_ms);
  probe::Settle(run.main);
  return recorder.Take();
}

// Fingers on the keypad's controls, read one by one as Windows 8 and later
// report them. Wine has no touch screen: the hook library makes the keypad's
// process see one (GetPointerType answers PT_TOUCH for the fingers' ids) and
// the scenario sends the pointer messages the system would. A keypad that
// leaves them to the system gets no key from them here; on Windows it would get
// the primary finger's alone, as mouse input.
void ScenarioTouchContacts(Run& run) {
  auto& c = run.checks;
  KeyboardSettings settings(kDelaySetting, kSpeedSetting);
  probe::KeyRecorder recorder;
  if (!StartRecordingKeys(run, settings, recorder)) return;
  if (!c.Expect(probe::TouchScreenInside(run.main), "the keypad's process sees a touch screen")) return;
  const std::wstring name = L"浦发银行", code = L"600000";
  if (!SetCodeButton(run, "自定义1", name, code) || !FocusTarget(run)) return;
  HWND seven = run.Control("按钮9"), eight = run.Control("按钮10");
  HWND down = run.Control("按钮3"), left = run.Control("按钮2");
  HWND code_button = run.Control("自定义1"), sound = SoundSwitch(run);
  for (HWND control : {seven, eight, down, left, code_button}) {
    const HWND under = control ? WindowFromPoint(Centre(control)) : nullptr;
    if (!c.Expect(control && IsWindowVisible(control) && under == control,
                  "each control the fingers press is on the screen, under its centre",
                  Utf8(probe::TextOf(control)) + ": under its centre " + Utf8(probe::TextOf(under))))
      return;
  }
  const UINT32 first = probe_hook::kFirstTouchPointer;
  const POINT outside{Centre(seven).x, probe::WindowRect(run.main).bottom + 40};

  // What a keypad that took the pointer would answer as it is activated: not.
  DWORD_PTR activate = 0;
  SendMessageTimeoutW(seven, keypad::pointer::kActivate, 0, 0, SMTO_ABORTIFHUNG, 2000, &activate);
  c.Expect(activate == static_cast<DWORD_PTR>(keypad::pointer::kNoActivate),
           "a pointer on a key does not activate the keypad (PA_NOACTIVATE)", std::to_string(activate));

  const struct {
    const char* what;
    std::function<void()> touch;
    std::string want;
  } cases[] = {
      {"two fingers overlapping on 7 and 8, the second lifting first: both keys, in the order they lift",
       [&] {
         Finger a(first, true), b(first + 1, false);
         a.Down(seven);
         b.Down(eight);
         b.Up();
         a.Up();
       },
       "8 7"},
      {"a palm resting on the background and a finger tapping 7 beside it: 7",
       [&] {
         Finger palm(first + 2, true), finger(first + 3, false);
         RECT client{};
         GetClientRect(run.main, &client);
         POINT corner{client.right - 2, client.bottom - 2};
         ClientToScreen(run.main, &corner);
         palm.Down(run.main, corner);
         finger.Down(seven);
         finger.Up();
         palm.Up(corner);
       },
       "7"},
      {"a finger sliding from 7 onto 8 and lifting there: nothing",
       [&] {
         Finger a(first + 4, true);
         a.Down(seven);
         a.Move(Centre(eight));
         a.Up(Centre(eight));
       },
       ""},
      {"a finger sliding off the keypad and back onto 7: 7",
       [&] {
         Finger a(first + 5, true);
         a.Down(seven);
         a.Move(outside);
         a.Move(Centre(seven));
         a.Up();
       },
       "7"},
      {"a cancelled contact on 7: nothing",
       [&] {
         Finger a(first + 6, true);
         a.Down(seven);
         a.Cancel();
       },
       ""},
  };
  for (const auto& t : cases) {
    const std::vector<probe::KeyEvent> events = KeysOfTouch(run, recorder, t.touch);
    c.Expect(PressedKeys(events) == t.want && WholeKeys(events), t.what, probe::Describe(events));
    c.Expect(!(SendMessageW(seven, BM_GETSTATE, 0, 0) & BST_PUSHED) &&
                 !(SendMessageW(eight, BM_GETSTATE, 0, 0) & BST_PUSHED),
             std::string(t.what) + ": no key is left looking pressed");
  }

  // A finger on a key shows it pressed, as the mouse does.
  {
    Finger a(first + 7, true);
    a.Down(seven);
    probe::Settle(run.main);
    c.Expect((SendMessageW(seven, BM_GETSTATE, 0, 0) & BST_PUSHED) != 0, "a finger on 7 shows it pressed");
    recorder.Clear();
    a.Up();
    probe::Settle(run.main);
  }

  c.Note("a finger holds ↓ for 1 s; 0.6 s in, a second finger taps ←");
  {
    const std::vector<probe::KeyEvent> events = KeysOfTouch(run, recorder, [&] {
      Finger a(first + 8, true), b(first + 9, false);
      a.Down(down);
      Sleep(600);
      b.Down(left);
      b.Up();
      Sleep(400);
      a.Up();
    });
    // In the order the keys arrived: ← goes out at its lift, and its press
    // stopped ↓ before that.
    size_t downs_before = 0, downs_after = 0, lefts = 0;
    for (const probe::KeyEvent& e : events) {
      if (e.up()) continue;
      if (e.vk == VK_LEFT) ++lefts;
      if (e.vk == VK_DOWN) ++(lefts == 0 ? downs_before : downs_after);
    }
    c.Expect(downs_before >= 3, "↓ repeats while its finger holds it", probe::Describe(events));
    c.Expect(lefts == 1, "the second finger's ← goes out once", probe::Describe(events));
    c.Expect(downs_after == 0, "↓ stops once the other finger presses a key, and its lift sends none",
             probe::Describe(events));
    c.Expect(WholeKeys(events), "every key a whole press and release", probe::Describe(events));
  }

  c.Note("code button 自定义1: a short touch, then one held for 1.2 s");
  {
    const std::vector<probe::KeyEvent> events = KeysOfTouch(
        run, recorder,
        [&] {
          Finger a(first + 10, true);
          a.Down(code_button);
          Sleep(100);
          a.Up();
        },
        2000);
    c.Expect(PressedKeys(events) == "6 0 0 0 0 0 " + probe::Hex(VK_RETURN) && WholeKeys(events),
             "a short touch types the code and Enter", probe::Describe(events));
  }
  {
    const std::vector<probe::KeyEvent> events = KeysOfTouch(run, recorder, [&] {
      Finger a(first + 11, true);
      a.Down(code_button);
      Sleep(1200);
      a.Up();
    });
    c.Expect(events.empty(), "a touch held on it types nothing", probe::Describe(events));
    HWND editor = probe::FindTopLevel(run.keypad.id, kEditorClass, 3000);
    if (c.Expect(editor != nullptr, "and opens its editor")) {
      PostMessageW(editor, WM_CLOSE, 0, 0);
      probe::WaitUntil([&] { return !IsWindow(editor); }, 3000);
      c.Expect(!IsWindow(editor), "the editor closes");
      FocusTarget(run);
    }
  }

  // The check box shows at the extended height.
  Click(run.Control("扩展功能按钮"));
  probe::Settle(run.main);
  if (c.Expect(sound && WindowFromPoint(Centre(sound)) == sound,
               "选择框1 is on the screen at the extended height")) {
    const bool was = Checked(sound);
    Finger a(first + 12, true);
    a.Down(sound);
    a.Up();
    probe::Settle(run.main);
    Sleep(200);
    c.Expect(Checked(sound) != was, "a touch on 选择框1 toggles it");
    Finger b(first + 13, true);
    b.Down(sound);
    b.Up();
    probe::Settle(run.main);
    Sleep(200);
    c.Expect(Checked(sound) == was, "and a second one toggles it back");
  }
  Click(run.Control("扩展功能按钮"));
  probe::Settle(run.main);
  FocusTarget(run);

  // The mouse keeps its path: a real press and lift through the display.
  const Held clicked = HoldDown(run, recorder, seven, 60);
  c.Expect(PressedKeys(clicked.events) == "7", "a mouse click on 7 still types 7",
           clicked.reply + ": " + probe::Describe(clicked.events));
  c.Expect(GetForegroundWindow() == run.target_window, "the target stayed the foreground window");
  recorder.Stop();
}

[[maybe_unused]] const bool kAdded = AddScenarios({
    {"touch-answers", ScenarioTouchAnswers,
     "each control's answer to which gestures a touch on it may start"},
    {"touch-contacts", ScenarioTouchContacts,
     "fingers on the keys read one by one: overlapping ones, a resting palm, a slide off, a hold"},
    {"held-keys", ScenarioHeldKeys, "keys held with the real pointer: which repeat, at what rate, and when"},
    {"held-key-window-change", ScenarioHeldKeyWindowChange,
     "an arrow held while another program comes to the front stops repeating"},
});

}  // namespace
}  // namespace e2e
