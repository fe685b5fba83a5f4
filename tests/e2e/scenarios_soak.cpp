// The keypad through a trader's day: thousands of fixed-key clicks and
// code-button typings, keys held down with the real pointer, hiding and
// showing from the tray, a restarted taskbar, changes of the display's scale
// and (on the two-monitor display) a monitor switched off and on, mixed with
// layout toggles, height toggles and skin changes. Every key event is counted
// by a low-level hook against what the operations must give, every operation
// is checked for its effect, and the keypad's handles, GDI and USER objects,
// threads and memory are sampled along the way: flat from the first tenth of
// the clicks to the end. `soak-short` and `soak-short-monitors` run in the
// test suite; `soak` is the full run of scripts/soak (its size from the
// KEYPAD_SOAK_* variables), which turns the figures this writes
// (soak-figures.txt in the run folder) into docs/reliability.md.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "controls/touch.h"
#include "editions/dpi_scaling.h"
#include "helpers.h"
#include "keys/key_repeat.h"
#include "monitors.h"
#include "probe_hook.h"

namespace e2e {
namespace {

// ---- what is flat enough ------------------------------------------------------

// Samples are taken with the keypad idle (no playing of the click in flight),
// so handles, windows and threads come back to what they were; the slack
// covers a playing's worker that has not quite ended, and the handles Wine's
// audio driver keeps between playings, which depend on how the last clicks
// were played (between 64 and 75 with the null ALSA device; flat at 58
// through every operation with no audio device). Memory moves with the
// heap's and Wine's own caches, so it gets room for that, well below what a
// leak of a few hundred bytes per operation would add over the run.
constexpr int kHandleSlack = 8;
constexpr int kGdiSlack = 2;
constexpr int kUserSlack = 0;
constexpr int kThreadSlack = 2;
constexpr unsigned long long kWorkingSetSlack = 4ull << 20;
constexpr unsigned long long kPrivateSlack = 2ull << 20;

// ---- held keys -----------------------------------------------------------------

// The keyboard settings of the run: delay 0 is 250 ms, speed 31 about 30
// repeats a second (the keyboard's scale runs from about 2.5 a second at 0).
constexpr UINT kDelaySetting = 0;
constexpr UINT kSpeedSetting = 31;
// The lift reaches the keypad through the X server and Wine a little later or
// sooner than the press did: a hold may last this much longer there.
constexpr int kLiftSlackMs = 25;
// How much longer than the shortest some holds last.
constexpr int kHoldSpreadMs = 400;

// The delay and rate the keypad takes from those settings: the program's own
// rule (keys/key_repeat.h, checked by its unit tests), not a copy of it.
keypad::RepeatTiming RunTiming() {
  return keypad::KeyboardRepeatTiming(static_cast<int>(kDelaySetting), static_cast<int>(kSpeedSetting));
}

double IntervalMs() {
  return RunTiming().interval_us / 1000.0;
}

// Each hold lasts from past the delay and three repeats to about half a
// second more, so that every hold must repeat.
int ShortestHoldMs() {
  const keypad::RepeatTiming timing = RunTiming();
  return timing.delay_ms + (3 * timing.interval_us + 999) / 1000 + 10;
}

// The most keys a hold of `ms` may send at the keyboard's rate: the first
// when the delay has run out, one each interval after it.
int MostRepeats(int ms) {
  const keypad::RepeatTiming timing = RunTiming();
  if (ms < timing.delay_ms) return 0;
  return static_cast<int>((ms + kLiftSlackMs - timing.delay_ms) * 1000LL / timing.interval_us) + 1;
}

// Each event injected, as SendInput's are.
bool AllInjected(const std::vector<probe::KeyEvent>& events) {
  return std::all_of(events.begin(), events.end(),
                     [](const probe::KeyEvent& e) { return (e.flags & LLKHF_INJECTED) != 0; });
}

// ---- the size of a run ----------------------------------------------------------

struct Size {
  int clicks;
  int typings;
  int holds;
  int tray_cycles;
  int taskbar_restarts;
  int scale_changes;
  int monitor_changes;  // each one monitor off or on; only on the two-monitor display
};

int FromEnvironment(const wchar_t* name, int fallback) {
  wchar_t text[32];
  const DWORD n = GetEnvironmentVariableW(name, text, 32);
  if (n == 0 || n >= 32) return fallback;
  const int value = _wtoi(text);
  return value >= 0 ? value : fallback;
}

// ---- the keypad's state ------------------------------------------------------------

// Code buttons with codes of different lengths, all digits (a non-digit would
// open a box), set up before the start. Names are ASCII: what matters here is
// the typing.
struct CodeButton {
  const char* button;
  const char* slot;
  const char* code;
};
const CodeButton kCodes[] = {
    {"自定义1", "bt1", "600036"}, {"自定义2", "bt2", "000001"},   {"自定义3", "bt3", "1"},
    {"自定义4", "bt4", "300750"}, {"自定义5", "bt5", "88"},       {"自定义6", "bt6", "159915"},
    {"自定义7", "bt7", "0"},      {"自定义8", "bt8", "510300"},   {"自定义9", "bt9", "12345678"},
    {"自定义11", "bt11", "2"},    {"自定义12", "bt12", "601318"}, {"自定义13", "bt13", "999999"},
};

std::string SoakSettings() {
  std::string ini = "[card]\r\nling=1\r\n[BT]\r\n";
  for (const CodeButton& c : kCodes) {
    ini += std::string(c.slot) + "0=" + c.slot + "\r\n" + c.slot + "1=" + c.code + "\r\n";
  }
  return ini;
}

// A control a user could click now: shown, and inside the window as it is.
bool Reachable(const Run& run, HWND control) {
  if (!control || !IsWindowVisible(control)) return false;
  RECT client, r = probe::ClientRectInParent(control);
  GetClientRect(run.main, &client);
  return Inside(r, client);
}

bool Compact(const Run& run) {
  return probe::TextOf(run.Control("按钮24")) == Wide("常规▼");
}

bool Extended(const Run& run) {
  return probe::TextOf(run.Control("扩展功能按钮")) == Wide("扩展▲");
}

// A point of the keypad's background (no control shown under it) on the
// screen, to drag it by: the first found on a grid over its client area.
bool BackgroundPoint(const Run& run, POINT* at) {
  std::vector<RECT> shown;
  for (size_t i = 0; i < run.edition.controls.size(); ++i) {
    if (IsWindowVisible(run.Control(i))) shown.push_back(probe::ClientRectInParent(run.Control(i)));
  }
  RECT client{};
  GetClientRect(run.main, &client);
  for (int y = 4; y < client.bottom - 4; y += 3) {
    for (int x = 4; x < client.right - 4; x += 3) {
      const POINT p{x, y};
      if (std::any_of(shown.begin(), shown.end(), [&](const RECT& r) { return PtInRect(&r, p) != FALSE; })) {
        continue;
      }
      *at = p;
      ClientToScreen(run.main, at);
      return true;
    }
  }
  return false;
}

// ---- samples ---------------------------------------------------------------------------

struct Sample {
  int clicks = 0;
  int typings = 0;
  int holds = 0;
  int others = 0;  // tray cycles, taskbar restarts, scale and monitor changes
  bool ok = false;
  int handles = -1, gdi = -1, user = -1, threads = -1;
  bool user_from_windows = false;
  unsigned long long working_set = 0, private_bytes = 0;
};

Sample TakeSample(Run& run) {
  // Idle first: the last click's playing has ended and its worker is gone.
  probe::Settle(run.main);
  Sleep(400);
  probe::Settle(run.main);
  static probe_hook::Report report;
  Sample s;
  s.ok = probe::ReadInside(run.main, &report);
  if (s.ok) {
    s.handles = report.handles;
    s.gdi = report.gdi_objects;
    s.user = report.user_objects;
    s.user_from_windows = report.user_from_windows != 0;
    s.threads = report.threads;
    s.working_set = report.working_set;
    s.private_bytes = report.private_bytes;
  }
  return s;
}

std::string SampleLine(const Sample& s) {
  char line[320];
  std::snprintf(line, sizeof line,
                "sample clicks=%d typings=%d holds=%d others=%d handles=%d gdi=%d user=%d threads=%d "
                "working_set=%llu private_bytes=%llu",
                s.clicks, s.typings, s.holds, s.others, s.handles, s.gdi, s.user, s.threads, s.working_set,
                s.private_bytes);
  return line;
}

// ---- the key events --------------------------------------------------------------------

std::string EventText(DWORD vk, bool up) {
  return probe::Hex(vk) + (up ? " up" : " down");
}

// Compares what the hook saw with what the clicks must have given, in order.
// Returns the index of the first difference, or -1.
long FirstDifference(const std::vector<probe::KeyEvent>& seen, const std::vector<Expected>& want) {
  const size_t n = seen.size() < want.size() ? seen.size() : want.size();
  for (size_t i = 0; i < n; ++i) {
    const probe::KeyEvent& e = seen[i];
    if (e.vk != want[i].vk || e.up() != want[i].up || !AsAKeyboardSendsIt(e) || !(e.flags & LLKHF_INJECTED)) {
      return static_cast<long>(i);
    }
  }
  return seen.size() == want.size() ? -1 : static_cast<long>(n);
}

// ---- the operations -------------------------------------------------------------------

// One kind of operation of the day: how many the run is to do, spread evenly
// over the clicks, and whether each had its effect.
struct Operations {
  Operations(const char* name, const char* what) : name(name), what(what) {}

  const char* name;  // "holds", for the figures
  const char* what;  // "keys held with the pointer", for the report
  int wanted = 0;
  int done = 0;
  int faults = 0;
  std::string first_fault;
  DWORD ms = 0;  // the time they took

  // The k-th (from 0) is due once k + 1/2 of its share of the clicks have
  // passed: the first ones come within the warm-up before the first sample.
  bool Due(int clicks, int all_clicks) const {
    return done < wanted && 2LL * clicks * wanted >= (2LL * done + 1) * all_clicks;
  }
  void Fault(const std::string& what_went_wrong) {
    if (++faults == 1) first_fault = "#" + std::to_string(done + 1) + ": " + what_went_wrong;
  }
};

// ---- the run ---------------------------------------------------------------------------

class Soak {
 public:
  Soak(Run& run, Size size) : run_(run), size_(size), dpi_(run.edition.dpi) {
    holds_.wanted = size.holds;
    tray_.wanted = size.tray_cycles;
    taskbar_.wanted = size.taskbar_restarts;
    scale_.wanted = size.scale_changes;
    monitors_.wanted = size.monitor_changes;
  }

  void Go();

 private:
  // What one operation must send, added to the running expectation.
  void Expect(const std::vector<Expected>& events) {
    pending_.insert(pending_.end(), events.begin(), events.end());
  }
  void ClickFixedKey();
  void TypeCode();
  void WindowAction();
  std::string TouchAnswersWrong(HWND key);
  void HoldKey();
  void TrayCycle();
  void RestartTaskbar();
  void ChangeScale();
  void ChangeMonitors();
  // Whichever of the other operations are due after `clicks_` clicks.
  void DueOperations();
  // Waits for the events of the operations since the last check and compares
  // them; false once the stream has gone wrong (the rest would only repeat it).
  bool CheckEvents();
  // The keypad's window lies wholly on a monitor's work area; if not, why.
  std::string WhereItIsWrong();
  bool WaitOnAMonitor(DWORD ms);
  void Sampled();
  int Others() const { return tray_.done + taskbar_.done + scale_.done + monitors_.done; }
  void Report(const Sample& first, const Sample& last, double seconds);

  Run& run_;
  Size size_;
  probe::KeyRecorder recorder_;
  unsigned random_ = 12345;  // a fixed seed: every run clicks the same way
  std::vector<size_t> fixed_keys_, repeating_keys_;
  std::vector<Expected> pending_;
  long long events_expected_ = 0, events_seen_ = 0;
  std::string first_wrong_;
  int clicks_ = 0, typings_ = 0, layout_toggles_ = 0, height_toggles_ = 0, skin_changes_ = 0;
  int actions_not_taken_ = 0, focus_lost_ = 0, shell_took_focus_ = 0, action_phase_ = 0;
  std::string first_focus_loss_, last_operation_ = "none";
  bool stream_ok_ = true;
  Operations holds_{"holds",
                    "keys held with the pointer (each asked first which gestures a touch may start)"};
  Operations tray_{"tray_cycles", "hidden and shown from the tray"};
  Operations taskbar_{"taskbar_restarts", "taskbar restarts (\"TaskbarCreated\")"};
  Operations scale_{"scale_changes", "changes of the scale (WM_DPICHANGED)"};
  Operations monitors_{"monitor_changes", "the second monitor switched off or on"};
  // The held keys' account: keys seen, the most the rate allows for the time
  // held, and the time held in all.
  long long repeats_seen_ = 0, repeats_allowed_ = 0, held_ms_ = 0;
  int dpi_;  // the scale the keypad was last told of
  bool second_on_ = true;
  UINT taskbar_created_ = 0;
  DWORD click_ms_ = 0, typing_ms_ = 0, action_ms_ = 0, check_ms_ = 0;  // where the time went
  std::vector<Sample> samples_;
  Sample first_;

  unsigned Next() {
    random_ = random_ * 1103515245u + 12345u;
    return random_ >> 16;
  }
};

void Soak::ClickFixedKey() {
  // A key that can be reached in the arrangement shown.
  for (int attempt = 0; attempt < 64; ++attempt) {
    const size_t index = fixed_keys_[Next() % fixed_keys_.size()];
    HWND key = run_.Control(index);
    if (!Reachable(run_, key)) continue;
    Expect(ExpectedEvents(run_.edition.controls[index]));
    Click(key);
    ++clicks_;
    return;
  }
  ++actions_not_taken_;
}

void Soak::TypeCode() {
  for (int attempt = 0; attempt < 64; ++attempt) {
    const CodeButton& code = kCodes[Next() % (sizeof kCodes / sizeof kCodes[0])];
    HWND button = run_.Control(code.button);
    if (!Reachable(run_, button)) continue;
    std::vector<Expected> events;
    for (const char* digit = code.code; *digit; ++digit) {
      events.push_back({static_cast<DWORD>(*digit), false});
      events.push_back({static_cast<DWORD>(*digit), true});
    }
    events.push_back({VK_RETURN, false});
    events.push_back({VK_RETURN, true});
    Expect(events);
    // Posted, as a pointer click comes: the typing runs inside the click and
    // paces itself; its events are waited for before the next operation.
    PostMessageW(button, BM_CLICK, 0, 0);
    if (!CheckEvents()) stream_ok_ = false;
    ++typings_;
    return;
  }
  ++actions_not_taken_;
}

// One step of a cycle that visits every window change the keypad has: the
// extended height (which brings the skin arrows into the window), two skin
// changes, the height back, the compact arrangement and back.
void Soak::WindowAction() {
  HWND height = run_.Control("扩展功能按钮");
  HWND layout = run_.Control("按钮24");
  HWND next = run_.Control("按钮25"), previous = run_.Control("按钮28");
  const int phase = action_phase_++ % 6;
  switch (phase) {
    case 0:
    case 3: {
      const LONG before = probe::WindowRect(run_.main).bottom;
      Click(height);
      ++height_toggles_;
      if (probe::WindowRect(run_.main).bottom == before) ++actions_not_taken_;
      break;
    }
    case 1:
    case 2: {
      // Mostly down the ring, now and then back up it.
      HWND arrow = phase == 2 && (action_phase_ / 6) % 3 == 2 ? previous : next;
      const std::wstring before = probe::TextOf(run_.Control("标签1"));
      if (!Reachable(run_, arrow)) {
        ++actions_not_taken_;
        break;
      }
      Click(arrow);
      ++skin_changes_;
      if (probe::TextOf(run_.Control("标签1")) == before) ++actions_not_taken_;
      break;
    }
    case 4:
    case 5: {
      const std::wstring before = probe::TextOf(layout);
      Click(layout);
      ++layout_toggles_;
      if (probe::TextOf(layout) == before) ++actions_not_taken_;
      break;
    }
  }
}

// Before a finger comes down on a key, the system asks the window under it
// which gestures the touch may start: a fixed key answers with press-and-hold
// and flicks off (the touch presses at once, as the pointer's press does),
// whichever window is asked about its centre. Empty when both answer so.
std::string Soak::TouchAnswersWrong(HWND key) {
  const POINT centre = Centre(key);
  const DWORD want = keypad::touch::kDisablePressAndHold | keypad::touch::kDisableFlicks;
  for (HWND asked : {run_.main, key}) {
    DWORD_PTR answer = 0xFFFFFFFF;
    if (!SendMessageTimeoutW(asked, keypad::touch::kQuerySystemGestureStatus, 0,
                             MAKELPARAM(centre.x, centre.y), SMTO_ABORTIFHUNG, 2000, &answer) ||
        answer != want) {
      return std::string(asked == key ? "the key" : "the keypad's window") +
             " answered a touch at the key with " + probe::Hex(static_cast<DWORD>(answer)) + ", not " +
             probe::Hex(want);
    }
  }
  return "";
}

// A repeating key pressed with the real pointer, held past the keyboard
// delay and released: its keys go out at the keyboard's rate, each a whole
// press and release, and none after the lift.
void Soak::HoldKey() {
  // What came before is exact and checked; a hold's own keys are counted
  // against the rate.
  if (!CheckEvents()) stream_ok_ = false;
  for (int attempt = 0; attempt < 64; ++attempt) {
    const size_t index = repeating_keys_[Next() % repeating_keys_.size()];
    HWND key = run_.Control(index);
    if (!Reachable(run_, key)) continue;
    const DWORD vk = static_cast<DWORD>(run_.edition.controls[index].param);
    const std::string touch = TouchAnswersWrong(key);
    const int ms = ShortestHoldMs() + static_cast<int>(Next() % kHoldSpreadMs);
    const std::string reply = probe::AskHost("hold " + Point(key) + " " + std::to_string(ms), ms + 15000);
    const DWORD lifted = GetTickCount();  // the reply comes after the lift
    probe::Settle(run_.main);
    Sleep(2 * static_cast<DWORD>(IntervalMs()));  // a key after the lift would show
    const std::vector<probe::KeyEvent> events = recorder_.Take();
    size_t after_lift = 0;
    for (const probe::KeyEvent& e : events) {
      if (!e.up() && static_cast<LONG>(e.time - lifted) > 0) ++after_lift;
    }
    const int keys = static_cast<int>(events.size() / 2), most = MostRepeats(ms);
    repeats_seen_ += keys;
    repeats_allowed_ += most;
    held_ms_ += ms;
    const std::string held =
        Utf8(probe::FromGbk(run_.edition.controls[index].name)) + " held " + std::to_string(ms) + " ms: ";
    if (!touch.empty()) {
      holds_.Fault(held + touch);
    } else if (!Ok(reply)) {
      holds_.Fault(held + "the runner: " + reply);
    } else if (!WholeKeysOf(events, vk) || !AllInjected(events)) {
      holds_.Fault(held + "not whole presses and releases of " + probe::Hex(vk) + ": " +
                   probe::Describe(events));
    } else if (after_lift > 0) {
      holds_.Fault(held + std::to_string(after_lift) + " keys pressed after the lift");
    } else if (keys < 1 || keys > most) {
      holds_.Fault(held + std::to_string(keys) + " keys, where the rate allows 1 to " + std::to_string(most));
    }
    ++holds_.done;
    return;
  }
  holds_.Fault("no repeating key within reach");
  ++holds_.done;
}

// Hidden and shown again from the tray icon: shown, it is visible, topmost
// and wholly on a monitor. Where the desktop has a taskbar, it takes the
// foreground before the show, as Windows' does at a click on its icons, and
// the show gives the foreground back to the target.
void Soak::TrayCycle() {
  PostMessageW(run_.main, kTrayMessage, kTrayId, WM_LBUTTONUP);
  const bool hidden = probe::WaitUntil([&] { return !IsWindowVisible(run_.main); }, 3000);
  HWND taskbar = FindWindowW(L"Shell_TrayWnd", nullptr);
  const bool taskbar_in_front = hidden && taskbar && probe::MakeForeground(taskbar, 1000);
  PostMessageW(run_.main, kTrayMessage, kTrayId, WM_LBUTTONUP);
  const bool shown = probe::WaitUntil([&] { return IsWindowVisible(run_.main) != FALSE; }, 3000);
  probe::Settle(run_.main);
  std::string wrong = !hidden  ? "the first click on the icon did not hide it"
                      : !shown ? "the second click did not show it"
                               : "";
  if (wrong.empty() && taskbar_in_front &&
      !probe::WaitUntil([&] { return GetForegroundWindow() == run_.target_window; }, 2000)) {
    HWND front = GetForegroundWindow();
    // Wine's stand-alone tray activates itself when an icon comes back:
    // the shell's doing, counted apart as in the focus check.
    if (probe::ClassOf(front) == L"__winex11_standalone_tray") {
      ++shell_took_focus_;
      probe::MakeForeground(run_.target_window, 2000);
    } else {
      wrong = "shown after the taskbar took the foreground, the target did not get it back (in front: " +
              Utf8(probe::ClassOf(front)) + ")";
    }
  }
  if (wrong.empty() && !IsTopmost(run_.main)) wrong = "shown, it is not topmost";
  if (wrong.empty()) wrong = WhereItIsWrong();
  if (!wrong.empty()) tray_.Fault(wrong);
  ++tray_.done;
}

// The shell restarted: it has forgotten the icon and announces
// "TaskbarCreated"; the icon is back, once. Every other time the
// announcement comes twice, as it does with a change of the scale.
void Soak::RestartTaskbar() {
  std::string wrong;
  // One removal takes the icon away: there was one, not two.
  if (!probe::DeleteTrayIcon(run_.main, kTrayId)) wrong = "there was no icon to remove";
  if (wrong.empty() && probe::TrayIconExists(run_.main, kTrayId))
    wrong = "an icon was left after one removal";
  const int announcements = taskbar_.done % 2 == 0 ? 1 : 2;
  for (int i = 0; i < announcements; ++i) PostMessageW(run_.main, taskbar_created_, 0, 0);
  probe::Settle(run_.main);
  if (wrong.empty() && !probe::WaitUntil([&] { return probe::TrayIconExists(run_.main, kTrayId); }, 3000)) {
    wrong = "the icon did not come back";
  }
  if (!wrong.empty()) taskbar_.Fault(wrong);
  ++taskbar_.done;
}

// The scale of the keypad's monitor changed, from the run's (96 DPI) to
// 120 and back, so that an even number of changes ends where it began: told
// with WM_DPICHANGED from inside its own thread as the system tells it, it
// keeps its place, takes its size for the arrangement shown at the new scale,
// and every control its place there.
void Soak::ChangeScale() {
  const int start = run_.edition.dpi, to = dpi_ != start ? start : start == 120 ? 96 : 120;
  const Edition scaled = keypad::ScaleEdition(BaseEdition(run_), to);
  const bool compact = Compact(run_), extended = Extended(run_);
  const int width = compact ? scaled.compact_width : scaled.width;
  const int height = compact    ? scaled.compact_height
                     : extended ? scaled.extended_height
                                : scaled.normal_height;
  const RECT before = probe::WindowRect(run_.main);
  const RECT suggested{before.left, before.top, before.left + width, before.top + height};
  static probe_hook::Report report;
  std::string wrong;
  if (!probe::ChangeDpiInside(run_.main, to, suggested, &report)) {
    wrong = "the keypad could not be told of " + std::to_string(to) + " DPI";
  } else {
    dpi_ = to;
    probe::Settle(run_.main);
    const RECT seen = probe::WindowRect(run_.main);
    const std::vector<std::string> misplaced = MisplacedControls(run_, scaled, compact);
    // At the suggested place, unless that reaches past the monitor's edge.
    const bool suggestion_fits = MonitorHolding(Monitors(), suggested) != nullptr;
    if (seen.right - seen.left != width || seen.bottom - seen.top != height ||
        (suggestion_fits && !EqualRect(&seen, &suggested))) {
      wrong = "at " + std::to_string(to) + " DPI the window is " + RectText(seen) + ", not " +
              RectText(suggested);
    } else if (!misplaced.empty()) {
      wrong = "at " + std::to_string(to) + " DPI " + std::to_string(misplaced.size()) +
              " controls are not at their places, such as " + misplaced.front();
    } else {
      wrong = WhereItIsWrong();
    }
  }
  if (!wrong.empty()) scale_.Fault(wrong);
  ++scale_.done;
}

// The second monitor switched off or on in X. Wine shows programs the new
// monitors but sends no WM_DISPLAYCHANGE after a change made in X, so the
// driver sends it as Windows would. Once the displays rest the keypad lies
// wholly on a monitor that is there. A quarter of the time the keypad is on
// the second monitor: dragged there by its background after every other
// return of it, and brought back by the next switch-off.
void Soak::ChangeMonitors() {
  const bool on = !second_on_;
  std::string wrong;
  if (!SetSecondMonitor(run_, on)) {
    wrong = std::string("Wine did not show the second monitor ") + (on ? "back" : "gone");
  } else {
    second_on_ = on;
    DWORD_PTR answer = 0;
    SendMessageTimeoutW(run_.main, WM_DISPLAYCHANGE, 32, MAKELPARAM(1280, 1024), SMTO_ABORTIFHUNG, 5000,
                        &answer);
    if (!WaitOnAMonitor(5000)) wrong = "after the change " + WhereItIsWrong();
  }
  if (wrong.empty() && on && monitors_.done % 4 == 1) {
    const Layout layout = LayoutOf(run_);
    const RECT window = probe::WindowRect(run_.main);
    POINT from{};
    // Wholly on it, as a trader puts it.
    const LONG room = (layout.second.bottom - layout.second.top) - (window.bottom - window.top);
    const POINT corner{
        layout.second.left + 100 + static_cast<LONG>(Next() % 200),
        layout.second.top + (room > 0 ? static_cast<LONG>(Next() % std::min<LONG>(room, 100)) : 0)};
    if (!BackgroundPoint(run_, &from)) {
      wrong = "no background to drag it by";
    } else {
      const POINT to{from.x + corner.x - window.left, from.y + corner.y - window.top};
      DragInSteps(run_, from, to, "the keypad onto the second monitor");
      probe::Settle(run_.main);
      const RECT seen = probe::WindowRect(run_.main);
      const std::vector<Monitor> list = Monitors();
      const Monitor* holding = MonitorHolding(list, seen);
      if (!holding || !EqualRect(&holding->rect, &layout.second)) {
        wrong = "dragged, it is at " + RectText(seen) + ", not wholly on the second monitor";
      }
    }
  }
  if (!wrong.empty()) monitors_.Fault(wrong);
  ++monitors_.done;
}

std::string Soak::WhereItIsWrong() {
  const RECT r = probe::WindowRect(run_.main);
  const std::vector<Monitor> list = Monitors();
  if (!IsWindowVisible(run_.main)) return "it is hidden";
  if (!MonitorHolding(list, r)) return "it lies at " + RectText(r) + ", not wholly on " + MonitorsText(list);
  return "";
}

bool Soak::WaitOnAMonitor(DWORD ms) {
  return probe::WaitUntil([&] { return WhereItIsWrong().empty(); }, ms);
}

void Soak::DueOperations() {
  const struct {
    Operations* kind;
    void (Soak::*operation)();
  } all[] = {{&holds_, &Soak::HoldKey},
             {&tray_, &Soak::TrayCycle},
             {&taskbar_, &Soak::RestartTaskbar},
             {&scale_, &Soak::ChangeScale},
             {&monitors_, &Soak::ChangeMonitors}};
  for (const auto& o : all) {
    if (!o.kind->Due(clicks_, size_.clicks)) continue;
    const DWORD t = GetTickCount();
    (this->*o.operation)();
    o.kind->ms += GetTickCount() - t;
    last_operation_ = o.kind->name;
  }
}

bool Soak::CheckEvents() {
  const size_t want = pending_.size();
  probe::WaitUntil([&] { return recorder_.Count() >= want; }, 10000);
  Sleep(20);  // a duplicate arriving late would show
  std::vector<probe::KeyEvent> seen = recorder_.Take();
  events_expected_ += static_cast<long long>(want);
  events_seen_ += static_cast<long long>(seen.size());
  const long wrong = FirstDifference(seen, pending_);
  if (wrong >= 0 && first_wrong_.empty()) {
    const size_t i = static_cast<size_t>(wrong);
    first_wrong_ = "after " + std::to_string(clicks_) + " clicks and " + std::to_string(typings_) +
                   " typings, event " + std::to_string(i) + " of a batch of " + std::to_string(want) +
                   ": expected " + (i < want ? EventText(pending_[i].vk, pending_[i].up) : "nothing") +
                   ", seen " + (i < seen.size() ? EventText(seen[i].vk, seen[i].up()) : "nothing") +
                   " (batch: " + std::to_string(seen.size()) + " seen)";
  }
  pending_.clear();
  HWND front = GetForegroundWindow();
  if (front != run_.target_window) {
    // Wine's stand-alone tray (a desktop without a taskbar) activates itself
    // when the icon comes back after a restart of the shell; that is the
    // shell's doing, counted apart.
    if (probe::ClassOf(front) == L"__winex11_standalone_tray") {
      ++shell_took_focus_;
    } else if (++focus_lost_ == 1) {
      first_focus_loss_ = "to " + (front ? Utf8(probe::ClassOf(front)) : std::string("no window")) +
                          " after " + std::to_string(clicks_) + " clicks, the last other operation " +
                          last_operation_;
    }
    probe::MakeForeground(run_.target_window, 2000);
  }
  return wrong < 0;
}

void Soak::Sampled() {
  if (!CheckEvents()) stream_ok_ = false;
  Sample s = TakeSample(run_);
  s.clicks = clicks_;
  s.typings = typings_;
  s.holds = holds_.done;
  s.others = Others();
  samples_.push_back(s);
  if (samples_.size() == 1) first_ = s;
  run_.checks.Note(SampleLine(s));
}

void Soak::Go() {
  auto& c = run_.checks;
  KeyboardSettings keyboard(kDelaySetting, kSpeedSetting);
  if (!c.Expect(keyboard.set(), "the keyboard delay and rate are set for the run")) return;
  if (!c.Expect(recorder_.Start(), "a low-level keyboard hook is installed")) return;
  if (!c.Expect(WriteBytes(kSettings, SoakSettings()), "SN.ini with twelve code buttons and the sound on")) {
    return;
  }
  if (size_.monitor_changes > 0 && !OnTwoMonitors(run_)) return;
  if (!StartTarget(run_) || !StartKeypad(run_) || !FocusTarget(run_)) return;
  taskbar_created_ = RegisterWindowMessageW(L"TaskbarCreated");
  for (size_t i = 0; i < run_.edition.controls.size(); ++i) {
    const ControlSpec& spec = run_.edition.controls[i];
    if (spec.action == Action::kKey || spec.action == Action::kChord) fixed_keys_.push_back(i);
    if (keypad::RepeatsWhenHeld(spec)) repeating_keys_.push_back(i);
  }
  if (!c.Expect(!fixed_keys_.empty() && !repeating_keys_.empty(),
                "the edition has fixed and repeating keys")) {
    return;
  }

  // A typing every `per_typing` clicks, a window change every `per_action`,
  // events checked after every `per_check`, a sample every tenth of the run;
  // the other operations spread evenly over the clicks.
  const int per_typing = size_.typings > 0 ? std::max(1, size_.clicks / size_.typings) : size_.clicks + 1;
  const int per_action = std::max(25, size_.clicks / 200);
  const int per_check = 10;
  const int per_sample = std::max(1, size_.clicks / 10);
  c.Note(std::to_string(size_.clicks) + " fixed-key clicks, " + std::to_string(size_.typings) +
         " typings (one every " + std::to_string(per_typing) + " clicks), a window change every " +
         std::to_string(per_action) + " clicks; " + std::to_string(size_.holds) + " holds, " +
         std::to_string(size_.tray_cycles) + " tray cycles, " + std::to_string(size_.taskbar_restarts) +
         " taskbar restarts, " + std::to_string(size_.scale_changes) + " scale changes, " +
         std::to_string(size_.monitor_changes) + " monitor changes among them");

  int next_sample = per_sample;
  const DWORD started = GetTickCount();
  // One round of the skin ring first, as the first thousand clicks are for
  // the rest: what the first use of each skin leaves behind is no leak.
  Click(run_.Control("扩展功能按钮"));
  for (int i = 0; i < 30; ++i) Click(run_.Control("按钮25"));
  Click(run_.Control("扩展功能按钮"));
  skin_changes_ += 30;
  height_toggles_ += 2;

  while (clicks_ < size_.clicks) {
    const int before = clicks_;
    DWORD t = GetTickCount();
    ClickFixedKey();
    click_ms_ += GetTickCount() - t;
    if (clicks_ == before) break;  // no key to be reached: counted, reported below
    t = GetTickCount();
    if (clicks_ % per_typing == 0 && typings_ < size_.typings) TypeCode();
    typing_ms_ += GetTickCount() - t;
    t = GetTickCount();
    if (clicks_ % per_check == 0 && !CheckEvents()) stream_ok_ = false;
    check_ms_ += GetTickCount() - t;
    t = GetTickCount();
    if (clicks_ % per_action == 0) WindowAction();
    action_ms_ += GetTickCount() - t;
    DueOperations();
    // Taken at the scale the run started at (at most one scale change
    // away): a font made for another scale is no leak.
    if (clicks_ >= next_sample && dpi_ == run_.edition.dpi) {
      next_sample = clicks_ + per_sample;
      Sampled();
    }
    if (!stream_ok_ && clicks_ % per_sample == 0) break;  // reported below; no use going on
  }
  while (typings_ < size_.typings && stream_ok_) {
    const int before = typings_;
    TypeCode();
    if (typings_ == before) break;  // no code button to be reached: counted, reported below
  }
  // Whatever a stream gone wrong left undone, so that the counts add up.
  while (stream_ok_ &&
         (holds_.done < holds_.wanted || tray_.done < tray_.wanted || taskbar_.done < taskbar_.wanted ||
          scale_.done < scale_.wanted || monitors_.done < monitors_.wanted)) {
    const int done = holds_.done + Others();
    DueOperations();
    if (holds_.done + Others() == done) break;
  }
  if (!CheckEvents()) stream_ok_ = false;
  const double seconds = static_cast<double>(GetTickCount() - started) / 1000.0;
  const bool sampled_last = !samples_.empty() && samples_.back().clicks == clicks_ &&
                            samples_.back().holds == holds_.done && samples_.back().others == Others();
  if (!sampled_last) Sampled();
  Report(first_, samples_.back(), seconds);
}

void Soak::Report(const Sample& first, const Sample& last, double seconds) {
  auto& c = run_.checks;
  // Every vk a key event can carry: none may be left down.
  std::string down;
  for (int vk = 1; vk < 255; ++vk) {
    if (GetAsyncKeyState(vk) & 0x8000) down += (down.empty() ? "" : " ") + probe::Hex(static_cast<DWORD>(vk));
  }

  struct Check {
    std::string name;
    bool pass;
    std::string figures;
  };
  auto counted = [](int a, int b, int slack) {
    return std::to_string(a) + " -> " + std::to_string(b) + " (allowed +" + std::to_string(slack) + ")";
  };
  auto mib = [](unsigned long long a, unsigned long long b, unsigned long long slack) {
    char text[160];
    std::snprintf(text, sizeof text, "%.1f -> %.1f MiB (%+.2f; allowed +%.0f)", a / 1048576.0, b / 1048576.0,
                  (static_cast<double>(b) - static_cast<double>(a)) / 1048576.0, slack / 1048576.0);
    return std::string(text);
  };
  auto percent = [](long long part, long long whole) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f %%", whole > 0 ? 100.0 * static_cast<double>(part) / whole : 0.0);
    return std::string(text);
  };
  const bool sampled = first.ok && last.ok;
  const bool ran = clicks_ == size_.clicks && typings_ == size_.typings;
  std::vector<Check> checks = {
      {"every click and typing ran", ran && actions_not_taken_ == 0,
       std::to_string(clicks_) + " of " + std::to_string(size_.clicks) + " clicks, " +
           std::to_string(typings_) + " of " + std::to_string(size_.typings) + " typings, " +
           std::to_string(actions_not_taken_) + " window changes without effect"},
      {"key events: none lost, duplicated or reordered",
       events_seen_ == events_expected_ && first_wrong_.empty(),
       std::to_string(events_seen_) + " seen of " + std::to_string(events_expected_) + " expected" +
           (first_wrong_.empty() ? "" : "; first difference " + first_wrong_)},
  };
  for (const Operations* o : {&holds_, &tray_, &taskbar_, &scale_, &monitors_}) {
    if (o->wanted == 0) continue;
    checks.push_back(
        {std::string("every one had its effect: ") + o->what, o->done == o->wanted && o->faults == 0,
         std::to_string(o->done) + " of " + std::to_string(o->wanted) + ", " + std::to_string(o->faults) +
             " without" + (o->first_fault.empty() ? "" : "; first " + o->first_fault)});
  }
  if (holds_.wanted > 0) {
    // The keypad's timer paces itself on the clock: over the run the held
    // keys come at least at half the rate (the press reaches the keypad a
    // little after the pointer's, on a busy machine more), never above it.
    checks.push_back({"held keys: repeats within the keyboard's rate",
                      repeats_seen_ <= repeats_allowed_ && 2 * repeats_seen_ >= repeats_allowed_,
                      std::to_string(repeats_seen_) + " seen, the rate allows at most " +
                          std::to_string(repeats_allowed_) + " in " + std::to_string(held_ms_) +
                          " ms held (" + percent(repeats_seen_, repeats_allowed_) + ")"});
  }
  const std::vector<Check> flat = {
      {"no key left down at the end", down.empty(), down.empty() ? "none of vk 1-254" : "down: " + down},
      {"the target kept the focus", focus_lost_ == 0,
       std::to_string(focus_lost_) + " checks found it lost" +
           (first_focus_loss_.empty() ? "" : ", first " + first_focus_loss_) +
           (shell_took_focus_ == 0
                ? ""
                : "; " + std::to_string(shell_took_focus_) +
                      " found it with Wine's stand-alone tray, which activates itself when "
                      "the icon comes back")},
      {"handles flat", sampled && first.handles >= 0 && last.handles <= first.handles + kHandleSlack,
       counted(first.handles, last.handles, kHandleSlack)},
      {"GDI objects flat", sampled && first.gdi > 0 && last.gdi <= first.gdi + kGdiSlack,
       counted(first.gdi, last.gdi, kGdiSlack)},
      {"USER objects flat", sampled && first.user > 0 && last.user <= first.user + kUserSlack,
       counted(first.user, last.user, kUserSlack)},
      {"threads flat", sampled && first.threads > 0 && last.threads <= first.threads + kThreadSlack,
       counted(first.threads, last.threads, kThreadSlack)},
      {"working set flat", sampled && last.working_set <= first.working_set + kWorkingSetSlack,
       mib(first.working_set, last.working_set, kWorkingSetSlack)},
      {"private bytes flat", sampled && last.private_bytes <= first.private_bytes + kPrivateSlack,
       mib(first.private_bytes, last.private_bytes, kPrivateSlack)},
  };
  checks.insert(checks.end(), flat.begin(), flat.end());
  for (const Check& check : checks) c.Expect(check.pass, check.name + ": " + check.figures);
  std::string others;
  for (const Operations* o : {&holds_, &tray_, &taskbar_, &scale_, &monitors_}) {
    others += std::string(", ") + o->name + " " + std::to_string(o->ms) + " ms";
  }
  c.Note("time: clicks " + std::to_string(click_ms_) + " ms, typings " + std::to_string(typing_ms_) +
         " ms, event checks " + std::to_string(check_ms_) + " ms, window changes " +
         std::to_string(action_ms_) + " ms" + others + ", " + std::to_string(static_cast<int>(seconds)) +
         " s in all");
  c.Note("the keypad's USER objects are " +
         std::string(last.user_from_windows ? "its windows (GetGuiResources answers 0 under Wine)"
                                            : "GetGuiResources(GR_USEROBJECTS)"));

  // For scripts/soak: one key=value per line.
  FILE* out = _wfopen(L"soak-figures.txt", L"wb");
  if (!out) return;
  std::fprintf(out,
               "edition=%s\nclicks=%d\ntypings=%d\nlayout_toggles=%d\nheight_toggles=%d\nskin_changes=%d\n",
               run_.edition.id, clicks_, typings_, layout_toggles_, height_toggles_, skin_changes_);
  for (const Operations* o : {&holds_, &tray_, &taskbar_, &scale_, &monitors_}) {
    std::fprintf(out, "%s=%d\n", o->name, o->done);
  }
  std::fprintf(out, "repeats_seen=%lld\nrepeats_allowed=%lld\nheld_ms=%lld\n", repeats_seen_,
               repeats_allowed_, held_ms_);
  std::fprintf(out, "repeat_interval_ms=%.1f\nrepeat_delay_ms=%d\n", IntervalMs(), RunTiming().delay_ms);
  std::fprintf(out, "two_monitors=%s\n", run_.two_monitors.empty() ? "none" : run_.two_monitors.c_str());
  std::fprintf(out, "events_expected=%lld\nevents_seen=%lld\nseconds=%.1f\n", events_expected_, events_seen_,
               seconds);
  std::fprintf(out, "click_ms=%lu\ntyping_ms=%lu\ncheck_ms=%lu\naction_ms=%lu\n", click_ms_, typing_ms_,
               check_ms_, action_ms_);
  for (const Operations* o : {&holds_, &tray_, &taskbar_, &scale_, &monitors_}) {
    std::fprintf(out, "%s_ms=%lu\n", o->name, o->ms);
  }
  std::fprintf(out, "user_objects_are=%s\n", last.user_from_windows ? "windows" : "GetGuiResources");
  for (const Sample& s : samples_) std::fprintf(out, "%s\n", SampleLine(s).c_str());
  for (const Check& check : checks) {
    std::fprintf(out, "check %s | %s | %s\n", check.pass ? "PASS" : "FAIL", check.name.c_str(),
                 check.figures.c_str());
  }
  std::fclose(out);
}

void ScenarioSoak(Run& run, Size size) {
  Soak(run, size).Go();
}

void ScenarioSoakShort(Run& run) {
  ScenarioSoak(run, {500, 20, 20, 20, 10, 10, 0});
}

void ScenarioSoakShortMonitors(Run& run) {
  ScenarioSoak(run, {200, 8, 8, 8, 4, 4, 8});
}

void ScenarioSoakFull(Run& run) {
  ScenarioSoak(run,
               {FromEnvironment(L"KEYPAD_SOAK_CLICKS", 10000), FromEnvironment(L"KEYPAD_SOAK_TYPINGS", 1000),
                FromEnvironment(L"KEYPAD_SOAK_HOLDS", 500), FromEnvironment(L"KEYPAD_SOAK_TRAY_CYCLES", 300),
                FromEnvironment(L"KEYPAD_SOAK_TASKBAR_RESTARTS", 100),
                FromEnvironment(L"KEYPAD_SOAK_SCALE_CHANGES", 100),
                run.two_monitors.empty() ? 0 : FromEnvironment(L"KEYPAD_SOAK_MONITOR_CHANGES", 50)});
}

[[maybe_unused]] const bool kAdded = AddScenarios({
    {"soak-short", ScenarioSoakShort,
     "500 clicks, 20 typings and holds, tray, taskbar and scale changes: every key event, no leak"},
    {"soak-short-monitors", ScenarioSoakShortMonitors,
     "a short soak on two monitors, the second switched off and on: always wholly on one, no leak",
     Runs::kEachEdition, "--two-monitors right --window-manager"},
    {"soak", ScenarioSoakFull,
     "the full soak of scripts/soak (KEYPAD_SOAK_CLICKS, _TYPINGS, _HOLDS, _TRAY_CYCLES, _TASKBAR_RESTARTS, "
     "_SCALE_CHANGES, _MONITOR_CHANGES)",
     Runs::kByHand},
});

}  // namespace
}  // namespace e2e
