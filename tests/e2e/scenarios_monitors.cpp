// The keypad on a desktop of two monitors: the runner's --two-monitors
// display (Xorg with the dummy video driver: a 1280x1024 primary and a
// 1024x768 monitor right or left of it, Wine without its virtual desktop and
// without a window manager, so the keypad is dragged by its background).
// First the display itself, as Wine shows it to every program; then where the
// keypad comes back: at the place the trader dragged it to, on either monitor,
// and never off the screen when a monitor has gone or a stored place lies
// across two. Places are stored in SN.ini's [place.<edition>] as the window's
// outer top-left corner in virtual-screen pixels.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "helpers.h"
#include "monitors.h"

namespace e2e {
namespace {

// `r` moved as little as possible to lie within `area` (which it fits).
RECT MovedInto(RECT r, const RECT& area) {
  int dx = 0, dy = 0;
  if (r.right > area.right) dx = area.right - r.right;
  if (r.left + dx < area.left) dx = area.left - r.left;
  if (r.bottom > area.bottom) dy = area.bottom - r.bottom;
  if (r.top + dy < area.top) dy = area.top - r.top;
  OffsetRect(&r, dx, dy);
  return r;
}

RECT At(POINT corner, int width, int height) {
  return RECT{corner.x, corner.y, corner.x + width, corner.y + height};
}

// ---- the keypad's place ---------------------------------------------------------------

// The lines of SN.ini's place section, "x=1480" and so on; empty without one.
std::vector<std::string> PlaceLines(const Run& run) {
  const std::string text = FileBytes(kSettings), header = PlaceSection(run);
  std::vector<std::string> lines;
  size_t at = text.find(header + "\r\n");
  if (at == std::string::npos) return lines;
  at += header.size() + 2;
  while (at < text.size() && text[at] != '[') {
    size_t end = text.find("\r\n", at);
    if (end == std::string::npos) end = text.size();
    if (end > at) lines.push_back(text.substr(at, end - at));
    at = end + 2;
  }
  return lines;
}

bool HasLine(const std::vector<std::string>& lines, const std::string& line) {
  for (const std::string& l : lines) {
    if (l == line) return true;
  }
  return false;
}

// SN.ini as a trader's earlier run leaves it with the keypad at `corner`.
std::string SettingsWithPlace(const Run& run, const std::string& x, const std::string& y,
                              bool extended = false) {
  return std::string(kSoundOn) + PlaceSection(run) + "\r\nx=" + x + "\r\ny=" + y +
         "\r\ncompact=0\r\nextended=" + (extended ? "1" : "0") + "\r\n";
}

std::string SettingsWithPlace(const Run& run, POINT corner) {
  return SettingsWithPlace(run, std::to_string(corner.x), std::to_string(corner.y));
}

void ExpectWindowAt(Run& run, const RECT& want, const std::string& when) {
  RECT seen{};
  probe::WaitUntil(
      [&] {
        seen = probe::WindowRect(run.main);
        return EqualRect(&seen, &want) != FALSE;
      },
      2000);
  run.checks.Expect(EqualRect(&seen, &want) != FALSE, when + ": the keypad is at " + RectText(want),
                    RectText(seen));
}

// The keypad's window wholly within the work area of the monitor at `monitor`.
void ExpectWhollyOn(Run& run, const RECT& monitor, const char* which, const std::string& when) {
  const RECT seen = probe::WindowRect(run.main), work = WorkAreaAt(monitor);
  run.checks.Expect(Inside(seen, work) && IsWindowVisible(run.main),
                    when + ": the keypad is shown wholly on the " + which + "'s work area " + RectText(work),
                    RectText(seen) + (IsWindowVisible(run.main) ? "" : ", hidden"));
}

// Writes SN.ini with the keypad's place at `corner` and starts it there,
// which must be on the second monitor.
bool StartOnSecond(Run& run, POINT corner) {
  const Layout layout = LayoutOf(run);
  const std::string settings = SettingsWithPlace(run, corner);
  if (!run.checks.Expect(WriteBytes(kSettings, settings), "SN.ini holds a place on the second monitor") ||
      !StartKeypad(run)) {
    return false;
  }
  const RECT want = At(corner, run.edition.width, run.edition.normal_height);
  ExpectWindowAt(run, want, "started with a place on the second monitor");
  return run.checks.Expect(Inside(want, WorkAreaAt(layout.second)), "that place lies on the second monitor");
}

// A place wholly on the second monitor, 200 pixels in from its left edge:
// onto the primary from there is a move of hundreds of pixels either way.
POINT OnSecond(const Run& run) {
  const Layout layout = LayoutOf(run);
  return POINT{layout.second.left + 200, 150};
}

// On the two-monitor display, the keypad started at OnSecond; false (with
// the reason) where it could not be.
bool StartedOnSecond(Run& run) {
  return OnTwoMonitors(run) && StartOnSecond(run, OnSecond(run));
}

// The keypad that was at OnSecond now lies on the primary's work area,
// moved as little as possible.
void ExpectMovedOntoPrimary(Run& run, const std::string& when) {
  const Layout layout = LayoutOf(run);
  const RECT want =
      MovedInto(At(OnSecond(run), run.edition.width, run.edition.normal_height), WorkAreaAt(layout.primary));
  ExpectWindowAt(run, want, when);
  ExpectWhollyOn(run, layout.primary, "primary", when);
}

// ---- the scenarios ----------------------------------------------------------------------

// The display itself: two monitors where the layout puts them, the pointer
// reaching both, one monitor after the second goes away and two again when it
// comes back; the keypad starts on the primary and stays there.
void ScenarioMonitors(Run& run) {
  if (!OnTwoMonitors(run)) return;
  auto& c = run.checks;
  const Layout layout = LayoutOf(run);
  std::vector<Monitor> list = Monitors();
  const Monitor* primary = MonitorAt(list, layout.primary);
  const Monitor* second = MonitorAt(list, layout.second);
  c.Expect(list.size() == 2 && primary && primary->primary && second && !second->primary,
           "Wine shows two monitors: the primary at " + RectText(layout.primary) + " and one at " +
               RectText(layout.second),
           MonitorsText(list));
  const RECT virtual_screen{GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN),
                            GetSystemMetrics(SM_XVIRTUALSCREEN) + GetSystemMetrics(SM_CXVIRTUALSCREEN),
                            GetSystemMetrics(SM_YVIRTUALSCREEN) + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
  RECT both{};
  UnionRect(&both, &layout.primary, &layout.second);
  c.Expect(EqualRect(&virtual_screen, &both) && GetSystemMetrics(SM_CMONITORS) == 2,
           "the virtual screen is " + RectText(both) + ", of two monitors",
           RectText(virtual_screen) + ", " + std::to_string(GetSystemMetrics(SM_CMONITORS)) + " monitors");
  c.Expect(GetSystemMetrics(SM_CXSCREEN) == 1280 && GetSystemMetrics(SM_CYSCREEN) == 1024,
           "the screen's size is the primary's");

  // The real pointer, moved by the runner in X, onto the middle of each.
  auto expect_pointer = [&](const RECT& monitor, const char* which, const std::string& when) {
    const POINT want{(monitor.left + monitor.right) / 2, (monitor.top + monitor.bottom) / 2};
    const std::string reply = probe::AskHost("move " + std::to_string(want.x) + " " + std::to_string(want.y));
    POINT seen{};
    probe::WaitUntil([&] { return GetCursorPos(&seen) && seen.x == want.x && seen.y == want.y; }, 3000);
    c.Expect(Ok(reply) && seen.x == want.x && seen.y == want.y,
             when + ": the pointer moved onto the middle of the " + which + ", " + PointText(want),
             reply + "; at " + PointText(seen));
    c.Expect(
        MonitorFromPoint(want, MONITOR_DEFAULTTONULL) == MonitorFromRect(&monitor, MONITOR_DEFAULTTONULL),
        when + ": that point is on the " + which);
  };
  expect_pointer(layout.primary, "primary", "two monitors");
  expect_pointer(layout.second, "second monitor", "two monitors");

  // The keypad starts where it always has: centred by its design size on
  // the primary.
  if (!StartKeypad(run)) return;
  const Edition& e = run.edition;
  const RECT design =
      At(POINT{(1280 - e.design_width) / 2, (1024 - e.design_height) / 2}, e.width, e.normal_height);
  ExpectWindowAt(run, design, "the first start");
  ExpectWhollyOn(run, layout.primary, "primary", "the first start");
  c.Expect(MonitorFromWindow(run.main, MONITOR_DEFAULTTONULL) == MonitorFromRect(&layout.primary, 0),
           "the first start: the system counts it on the primary");

  // Away: one monitor, the primary, where it was; the keypad stays put.
  if (!SetSecondMonitor(run, false)) return;
  list = Monitors();
  primary = MonitorAt(list, layout.primary);
  c.Expect(list.size() == 1 && primary && primary->primary && GetSystemMetrics(SM_CMONITORS) == 1,
           "one monitor left, the primary at " + RectText(layout.primary), MonitorsText(list));
  c.Expect(GetSystemMetrics(SM_XVIRTUALSCREEN) == 0 && GetSystemMetrics(SM_CXVIRTUALSCREEN) == 1280 &&
               GetSystemMetrics(SM_CYVIRTUALSCREEN) == 1024,
           "the virtual screen is the primary's alone");
  expect_pointer(layout.primary, "primary", "one monitor");
  ExpectWindowAt(run, design, "the second monitor gone");

  // And back, where it was.
  if (!SetSecondMonitor(run, true)) return;
  list = Monitors();
  c.Expect(list.size() == 2 && MonitorAt(list, layout.second),
           "the second monitor is back at " + RectText(layout.second), MonitorsText(list));
  expect_pointer(layout.second, "second monitor", "back");
  ExpectWindowAt(run, design, "the second monitor back");
  ExpectWhollyOn(run, layout.primary, "primary", "the second monitor back");
}

// Dragged onto the second monitor with the real pointer, by its background:
// the end of the move stores the place, and the next start comes back there.
void ScenarioMonitorsDragged(Run& run) {
  if (!OnTwoMonitors(run)) return;
  auto& c = run.checks;
  const Layout layout = LayoutOf(run);
  const Edition& e = run.edition;
  if (!StartKeypad(run)) return;
  ExpectSettings(run, kSoundOn, "the first start writes no place");

  // The background in the gap between the first two keys of the top row.
  RECT window = probe::WindowRect(run.main);
  POINT client{0, 0};
  ClientToScreen(run.main, &client);
  const ControlSpec& first = e.controls[0];
  const POINT from{client.x + first.left + first.width + 2, client.y + first.top + 10};
  const POINT corner = OnSecond(run);
  const POINT to{from.x + corner.x - window.left, from.y + corner.y - window.top};
  DragInSteps(run, from, to, "the keypad by its background to " + PointText(corner));
  probe::Settle(run.main);
  const RECT dragged = At(corner, e.width, e.normal_height);
  ExpectWindowAt(run, dragged, "dragged");
  ExpectWhollyOn(run, layout.second, "second monitor", "dragged");

  // The move's end stored the place (with the arrangement, if at all, as
  // it is: normal).
  const std::string x = "x=" + std::to_string(corner.x), y = "y=" + std::to_string(corner.y);
  std::vector<std::string> lines;
  probe::WaitUntil(
      [&] {
        lines = PlaceLines(run);
        return HasLine(lines, x) && HasLine(lines, y);
      },
      2000);
  std::vector<std::string> others;
  for (const std::string& line : lines) {
    if (line != x && line != y && line != "compact=0" && line != "extended=0") others.push_back(line);
  }
  c.Expect(HasLine(lines, x) && HasLine(lines, y) && others.empty(),
           "SN.ini's " + PlaceSection(run) + " holds " + x + " and " + y +
               ", nothing else but the normal arrangement",
           Quoted(FileBytes(kSettings)));

  ExpectClosesCleanly(run);
  const std::string stored = FileBytes(kSettings);
  if (!StartKeypad(run)) return;
  ExpectWindowAt(run, dragged, "restarted");
  ExpectWhollyOn(run, layout.second, "second monitor", "restarted");
  ExpectSettings(run, stored, "restarted where it was left");
}

// Left on the second monitor, then started while that monitor is switched
// off: it comes up wholly on the primary, moved as little as possible, and
// the place it was left at stays stored (no move of the trader's).
void ScenarioMonitorsGone(Run& run) {
  if (!StartedOnSecond(run)) return;
  auto& c = run.checks;
  ExpectClosesCleanly(run);
  const std::string stored = FileBytes(kSettings);

  if (!SetSecondMonitor(run, false) || !StartKeypad(run)) return;
  ExpectMovedOntoPrimary(run, "started without the second monitor");
  c.Expect(MonitorFromWindow(run.main, MONITOR_DEFAULTTONULL) != nullptr,
           "started without the second monitor: the system finds it on a monitor");
  ExpectSettings(run, stored, "started without the second monitor");
}

// Counts the WM_DISPLAYCHANGE messages the system sends a top-level window
// of the driver's, on a thread of its own that pumps messages.
class DisplayChangeWatch {
 public:
  DisplayChangeWatch() { thread_ = CreateThread(nullptr, 0, Run, this, 0, &thread_id_); }
  ~DisplayChangeWatch() {
    if (!thread_) return;
    PostThreadMessageW(thread_id_, WM_QUIT, 0, 0);
    WaitForSingleObject(thread_, 2000);
    CloseHandle(thread_);
  }
  DisplayChangeWatch(const DisplayChangeWatch&) = delete;
  DisplayChangeWatch& operator=(const DisplayChangeWatch&) = delete;
  bool Ready() const { return window_ != nullptr; }
  LONG Count() const { return count_; }

 private:
  static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wp, LPARAM lp) {
    if (message == WM_DISPLAYCHANGE) {
      auto* self = reinterpret_cast<DisplayChangeWatch*>(GetWindowLongPtrW(window, GWLP_USERDATA));
      if (self) InterlockedIncrement(&self->count_);
    }
    return DefWindowProcW(window, message, wp, lp);
  }
  static DWORD WINAPI Run(LPVOID self_pointer) {
    auto* self = static_cast<DisplayChangeWatch*>(self_pointer);
    WNDCLASSW wc{};
    wc.lpfnWndProc = Proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"e2e display change watch";
    RegisterClassW(&wc);
    HWND window = CreateWindowExW(WS_EX_TOOLWINDOW, wc.lpszClassName, L"", WS_POPUP, 0, 0, 1, 1, nullptr,
                                  nullptr, wc.hInstance, nullptr);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    self->window_ = window;
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
    DestroyWindow(window);
    return 0;
  }
  HANDLE thread_ = nullptr;
  DWORD thread_id_ = 0;
  HWND volatile window_ = nullptr;
  volatile LONG count_ = 0;
};

// Shown on the second monitor when that monitor goes away: it comes onto the
// primary by itself (once the displays rest), moved as little as possible.
// Windows tells every top-level window with WM_DISPLAYCHANGE; Wine 8 shows
// the new monitors at once but tells no window after a change made in X
// (measured: not one in 5 s), so where it has not, the driver sends the
// keypad the message as Windows would.
void ScenarioMonitorsDisplayChange(Run& run) {
  if (!StartedOnSecond(run)) return;
  auto& c = run.checks;
  const std::string stored = FileBytes(kSettings);
  DisplayChangeWatch watch;
  c.Expect(probe::WaitUntil([&] { return watch.Ready(); }, 3000),
           "a window of the driver's watches for WM_DISPLAYCHANGE");
  if (!SetSecondMonitor(run, false)) return;
  Sleep(1000);  // room for the system's own message
  if (watch.Count() == 0) {
    c.Note("Wine sent no WM_DISPLAYCHANGE after the change in X: the driver sends it to the keypad");
    DWORD_PTR answer = 0;
    c.Expect(SendMessageTimeoutW(run.main, WM_DISPLAYCHANGE, 32, MAKELPARAM(1280, 1024), SMTO_ABORTIFHUNG,
                                 5000, &answer) != 0,
             "the keypad takes WM_DISPLAYCHANGE");
  } else {
    c.Note("Wine sent WM_DISPLAYCHANGE to the driver's window " + std::to_string(watch.Count()) + " time(s)");
  }
  ExpectMovedOntoPrimary(run, "the second monitor gone while it is shown there");
  ExpectSettings(run, stored, "the second monitor gone while it is shown there");
}

// Hidden from the tray while on the second monitor; that monitor goes away;
// a click on the icon shows it wholly on the primary.
void ScenarioMonitorsTray(Run& run) {
  if (!StartedOnSecond(run)) return;
  auto& c = run.checks;
  PostMessageW(run.main, kTrayMessage, kTrayId, WM_LBUTTONUP);
  probe::Settle(run.main);
  if (!c.Expect(!IsWindowVisible(run.main), "the icon hides the keypad on the second monitor")) return;

  if (!SetSecondMonitor(run, false)) return;
  probe::Settle(run.main);
  Sleep(500);  // whatever the display change sets off inside the keypad
  c.Expect(!IsWindowVisible(run.main), "the second monitor gone: the keypad stays hidden");

  PostMessageW(run.main, kTrayMessage, kTrayId, WM_LBUTTONUP);
  probe::Settle(run.main);
  c.Expect(IsWindowVisible(run.main), "one click on the icon shows it");
  ExpectMovedOntoPrimary(run, "shown from the tray");
}

// A stored place that does not lie wholly on one monitor's work area: the
// keypad starts wholly on the monitor it overlaps most (the nearest where it
// overlaps none), moved as little as possible, and stores nothing for it. The
// rows are written for the second monitor on the right and mirrored for the
// left: `edge` is where the two monitors meet, and a place 60 pixels across
// it from one side lies mostly on the other.
void ScenarioMonitorsStraddling(Run& run) {
  if (!OnTwoMonitors(run)) return;
  auto& c = run.checks;
  const Layout layout = LayoutOf(run);
  const Edition& e = run.edition;
  const int s = layout.side, w = e.width;
  const int edge = s > 0 ? layout.primary.right : layout.primary.left;
  // The corner at which the window lies flush against the edge, on the
  // primary's side and on the second monitor's.
  const int on_primary = s > 0 ? edge - w : edge;
  const int on_second = s > 0 ? edge : edge - w;
  const int second_bottom = layout.second.bottom;
  const int design_x = (1280 - e.design_width) / 2, design_y = (1024 - e.design_height) / 2;
  const struct {
    const char* what;
    std::string x, y;
    bool extended;
    POINT want;
  } rows[] = {
      {"mostly on the primary, 60 pixels on the second monitor",
       std::to_string(on_primary + s * 60),
       "200",
       false,
       {on_primary, 200}},
      {"mostly on the second monitor, 60 pixels on the primary",
       std::to_string(on_second - s * 60),
       "100",
       false,
       {on_second, 100}},
      {"on the second monitor, 80 pixels below its bottom (no monitor there)",
       std::to_string(on_second + s * 100),
       std::to_string(second_bottom - e.normal_height + 80),
       false,
       {on_second + s * 100, second_bottom - e.normal_height}},
      {"extended, mostly on the second monitor and 50 pixels below its bottom",
       std::to_string(on_second - s * 60),
       std::to_string(second_bottom - e.extended_height + 50),
       true,
       {on_second, second_bottom - e.extended_height}},
      {"on no monitor, 32 pixels below the second one",
       std::to_string(on_second + s * 200),
       std::to_string(second_bottom + 32),
       false,
       {on_second + s * 200, second_bottom - e.normal_height}},
      {"on the primary, 40 pixels above its top", "200", "-40", false, {200, 0}},
      {"an x that is no number", "12a", "100", false, {design_x, design_y}},
  };
  for (const auto& row : rows) {
    const std::string settings = SettingsWithPlace(run, row.x, row.y, row.extended);
    if (!c.Expect(WriteBytes(kSettings, settings), std::string("SN.ini holds a place ") + row.what) ||
        !StartKeypad(run)) {
      return;
    }
    const std::string when = std::string("stored ") + row.what + " (" + row.x + ", " + row.y + ")";
    const RECT want = At(row.want, w, row.extended ? e.extended_height : e.normal_height);
    ExpectWindowAt(run, want, when);
    c.Expect(Inside(want, layout.primary) || Inside(want, layout.second),
             when + ": where it is expected lies on one monitor");
    ExpectSettings(run, settings, when + ": nothing stored at the start");
    ExpectClosesCleanly(run);
  }
}

[[maybe_unused]] const bool kAdded = AddScenarios({
    {"monitors-right", ScenarioMonitors,
     "two monitors as Wine shows them, the pointer on both, one after the second goes; the keypad on the "
     "primary",
     Runs::kEachEdition, "--two-monitors right"},
    {"monitors-left", ScenarioMonitors, "the same with the second monitor left of the primary",
     Runs::kEachEdition, "--two-monitors left"},
    {"monitors-dragged-right", ScenarioMonitorsDragged,
     "dragged by its background onto the second monitor: stored, and back there after a restart",
     Runs::kEachEdition, "--two-monitors right"},
    {"monitors-dragged-left", ScenarioMonitorsDragged, "the same with the second monitor left of the primary",
     Runs::kEachEdition, "--two-monitors left"},
    {"monitors-gone-right", ScenarioMonitorsGone,
     "left on the second monitor, restarted without it: wholly on the primary, nearest to where it was",
     Runs::kEachEdition, "--two-monitors right"},
    {"monitors-gone-left", ScenarioMonitorsGone, "the same with the second monitor left of the primary",
     Runs::kEachEdition, "--two-monitors left"},
    {"monitors-display-change-right", ScenarioMonitorsDisplayChange,
     "shown on the second monitor as it goes away: onto the primary by itself", Runs::kEachEdition,
     "--two-monitors right"},
    {"monitors-display-change-left", ScenarioMonitorsDisplayChange,
     "the same with the second monitor left of the primary", Runs::kEachEdition, "--two-monitors left"},
    {"monitors-tray-right", ScenarioMonitorsTray,
     "hidden on the second monitor, which goes away: the icon shows it wholly on the primary",
     Runs::kEachEdition, "--two-monitors right"},
    {"monitors-tray-left", ScenarioMonitorsTray, "the same with the second monitor left of the primary",
     Runs::kEachEdition, "--two-monitors left"},
    {"monitors-straddling-right", ScenarioMonitorsStraddling,
     "stored places across the two monitors, below one, on none, and not a number: where it starts",
     Runs::kEachEdition, "--two-monitors right"},
    {"monitors-straddling-left", ScenarioMonitorsStraddling,
     "the same with the second monitor left of the primary", Runs::kEachEdition, "--two-monitors left"},
});

}  // namespace
}  // namespace e2e
