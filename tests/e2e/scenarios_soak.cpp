// The keypad under long use: thousands of fixed-key clicks and code-button
// typings mixed with layout toggles, height toggles and skin changes, every
// key event counted by a low-level hook against the exact sequence the
// clicks must give, and the keypad's handles, GDI and USER objects, threads
// and memory sampled along the way: flat from the first tenth of the clicks
// to the end. `soak-short` runs in the test suite; `soak` is the full run of
// scripts/soak (its size from KEYPAD_SOAK_CLICKS and KEYPAD_SOAK_TYPINGS),
// which turns the figures this writes (soak-figures.txt in the run folder)
// into docs/reliability.md.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "helpers.h"

namespace e2e {
namespace {

// ---- what is flat enough ------------------------------------------------------

// Samples are taken with the keypad idle (no playing of the click in flight),
// so handles, windows and threads come back to exactly what they were; the
// slack covers a playing's worker that has not quite ended. Memory moves with
// the heap's and Wine's own caches, so it gets room for that, well below what
// a leak of a few hundred bytes per operation would add over the run.
constexpr int kHandleSlack = 8;
constexpr int kGdiSlack = 2;
constexpr int kUserSlack = 0;
constexpr int kThreadSlack = 2;
constexpr unsigned long long kWorkingSetSlack = 4ull << 20;
constexpr unsigned long long kPrivateSlack = 2ull << 20;

// ---- the size of a run ----------------------------------------------------------

struct Size {
  int clicks;
  int typings;
};

int FromEnvironment(const wchar_t* name, int fallback) {
  wchar_t text[32];
  const DWORD n = GetEnvironmentVariableW(name, text, 32);
  if (n == 0 || n >= 32) return fallback;
  const int value = _wtoi(text);
  return value > 0 ? value : fallback;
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
  return r.left >= client.left && r.top >= client.top && r.right <= client.right && r.bottom <= client.bottom;
}

// ---- samples ---------------------------------------------------------------------------

struct Sample {
  int clicks = 0;
  int typings = 0;
  bool ok = false;
  int handles = -1, gdi = -1, user = -1, threads = -1;
  bool user_from_windows = false;
  unsigned long long working_set = 0, private_bytes = 0;
};

Sample TakeSample(Run& run, int clicks, int typings) {
  // Idle first: the last click's playing has ended and its worker is gone.
  probe::Settle(run.main);
  Sleep(400);
  probe::Settle(run.main);
  static probe_hook::Report report;
  Sample s;
  s.clicks = clicks;
  s.typings = typings;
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
  char line[256];
  std::snprintf(line, sizeof line,
                "sample clicks=%d typings=%d handles=%d gdi=%d user=%d threads=%d working_set=%llu "
                "private_bytes=%llu",
                s.clicks, s.typings, s.handles, s.gdi, s.user, s.threads, s.working_set, s.private_bytes);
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

// ---- the run ---------------------------------------------------------------------------

class Soak {
 public:
  Soak(Run& run, Size size) : run_(run), size_(size) {}

  void Go();

 private:
  // What one operation must send, added to the running expectation.
  void Expect(const std::vector<Expected>& events) {
    pending_.insert(pending_.end(), events.begin(), events.end());
  }
  void ClickFixedKey();
  void TypeCode();
  void WindowAction();
  // Waits for the events of the operations since the last check and compares
  // them; false once the stream has gone wrong (the rest would only repeat it).
  bool CheckEvents();
  void Report(const Sample& first, const Sample& last, double seconds);

  Run& run_;
  Size size_;
  probe::KeyRecorder recorder_;
  unsigned random_ = 12345;  // a fixed seed: every run clicks the same way
  std::vector<size_t> fixed_keys_;
  std::vector<Expected> pending_;
  long long events_expected_ = 0, events_seen_ = 0;
  std::string first_wrong_;
  int clicks_ = 0, typings_ = 0, layout_toggles_ = 0, height_toggles_ = 0, skin_changes_ = 0;
  int actions_not_taken_ = 0, focus_lost_ = 0, action_phase_ = 0;
  DWORD click_ms_ = 0, typing_ms_ = 0, action_ms_ = 0, check_ms_ = 0;  // where the time went
  std::vector<Sample> samples_;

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
    CheckEvents();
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
  if (GetForegroundWindow() != run_.target_window) {
    ++focus_lost_;
    probe::MakeForeground(run_.target_window, 2000);
  }
  return wrong < 0;
}

void Soak::Go() {
  auto& c = run_.checks;
  if (!c.Expect(recorder_.Start(), "a low-level keyboard hook is installed")) return;
  if (!c.Expect(WriteBytes(kSettings, SoakSettings()), "SN.ini with twelve code buttons and the sound on")) {
    return;
  }
  if (!StartTarget(run_) || !StartKeypad(run_) || !FocusTarget(run_)) return;
  for (size_t i = 0; i < run_.edition.controls.size(); ++i) {
    const Action a = run_.edition.controls[i].action;
    if (a == Action::kKey || a == Action::kChord) fixed_keys_.push_back(i);
  }
  if (!c.Expect(!fixed_keys_.empty(), "the edition has fixed keys")) return;

  // A typing every `per_typing` clicks, a window change every `per_action`,
  // events checked after every `per_check`, a sample every tenth of the run.
  const int per_typing = size_.typings > 0 ? std::max(1, size_.clicks / size_.typings) : size_.clicks + 1;
  const int per_action = std::max(25, size_.clicks / 200);
  const int per_check = 10;
  const int per_sample = std::max(1, size_.clicks / 10);
  c.Note(std::to_string(size_.clicks) + " fixed-key clicks, " + std::to_string(size_.typings) +
         " typings (one every " + std::to_string(per_typing) + " clicks), a window change every " +
         std::to_string(per_action) + " clicks");

  const DWORD started = GetTickCount();
  Sample first;
  bool stream_ok = true;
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
    if (clicks_ % per_check == 0 && !CheckEvents()) stream_ok = false;
    check_ms_ += GetTickCount() - t;
    t = GetTickCount();
    if (clicks_ % per_action == 0) WindowAction();
    action_ms_ += GetTickCount() - t;
    if (clicks_ % per_sample == 0) {
      if (!CheckEvents()) stream_ok = false;
      samples_.push_back(TakeSample(run_, clicks_, typings_));
      if (clicks_ == per_sample) first = samples_.back();
      c.Note(SampleLine(samples_.back()));
    }
    if (!stream_ok && clicks_ % per_sample == 0) break;  // reported below; no use going on
  }
  while (typings_ < size_.typings && stream_ok) {
    const int before = typings_;
    TypeCode();
    if (typings_ == before) break;  // no code button to be reached: counted, reported below
  }
  if (!CheckEvents()) stream_ok = false;
  const double seconds = static_cast<double>(GetTickCount() - started) / 1000.0;
  const Sample last = TakeSample(run_, clicks_, typings_);
  if (samples_.empty() || samples_.back().clicks != last.clicks || samples_.back().typings != last.typings) {
    samples_.push_back(last);
    c.Note(SampleLine(last));
  }
  Report(first, last, seconds);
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
  const bool sampled = first.ok && last.ok;
  const bool ran = clicks_ == size_.clicks && typings_ == size_.typings;
  const std::vector<Check> checks = {
      {"every operation ran", ran && actions_not_taken_ == 0,
       std::to_string(clicks_) + " of " + std::to_string(size_.clicks) + " clicks, " +
           std::to_string(typings_) + " of " + std::to_string(size_.typings) + " typings, " +
           std::to_string(actions_not_taken_) + " operations without effect"},
      {"key events: none lost, duplicated or reordered",
       events_seen_ == events_expected_ && first_wrong_.empty(),
       std::to_string(events_seen_) + " seen of " + std::to_string(events_expected_) + " expected" +
           (first_wrong_.empty() ? "" : "; first difference " + first_wrong_)},
      {"no key left down at the end", down.empty(), down.empty() ? "none of vk 1-254" : "down: " + down},
      {"the target kept the focus", focus_lost_ == 0, std::to_string(focus_lost_) + " checks found it lost"},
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
  for (const Check& check : checks) c.Expect(check.pass, check.name + ": " + check.figures);
  c.Note("time: clicks " + std::to_string(click_ms_) + " ms, typings " + std::to_string(typing_ms_) +
         " ms, event checks " + std::to_string(check_ms_) + " ms, window changes " +
         std::to_string(action_ms_) + " ms, " + std::to_string(static_cast<int>(seconds)) + " s in all");
  c.Note("the keypad's USER objects are " +
         std::string(last.user_from_windows ? "its windows (GetGuiResources answers 0 under Wine)"
                                            : "GetGuiResources(GR_USEROBJECTS)"));

  // For scripts/soak: one key=value per line.
  FILE* out = _wfopen(L"soak-figures.txt", L"wb");
  if (!out) return;
  std::fprintf(out,
               "edition=%s\nclicks=%d\ntypings=%d\nlayout_toggles=%d\nheight_toggles=%d\nskin_changes=%d\n",
               run_.edition.id, clicks_, typings_, layout_toggles_, height_toggles_, skin_changes_);
  std::fprintf(out, "events_expected=%lld\nevents_seen=%lld\nseconds=%.1f\n", events_expected_, events_seen_,
               seconds);
  std::fprintf(out, "click_ms=%lu\ntyping_ms=%lu\ncheck_ms=%lu\naction_ms=%lu\n", click_ms_, typing_ms_,
               check_ms_, action_ms_);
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
  ScenarioSoak(run, {500, 20});
}

void ScenarioSoakFull(Run& run) {
  ScenarioSoak(
      run, {FromEnvironment(L"KEYPAD_SOAK_CLICKS", 10000), FromEnvironment(L"KEYPAD_SOAK_TYPINGS", 1000)});
}

[[maybe_unused]] const bool kAdded = AddScenarios({
    {"soak-short", ScenarioSoakShort,
     "500 clicks and 20 typings with window changes: every key event, no leak"},
    {"soak", ScenarioSoakFull, "the full soak of scripts/soak (KEYPAD_SOAK_CLICKS, KEYPAD_SOAK_TYPINGS)",
     Runs::kByHand},
});

}  // namespace
}  // namespace e2e
