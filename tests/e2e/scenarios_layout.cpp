// The layout modes end to end: the compact arrangement (按钮24) and the
// extended height (扩展功能按钮) on the real window, read back as the window's
// rectangle and every control's place, with a screenshot of each arrangement.
// Sizes and places come from the edition table the keypad is built from.
#include <windows.h>

#include <string>
#include <vector>

#include "editions/dpi_scaling.h"
#include "helpers.h"
#include "probe_hook.h"

namespace e2e {
namespace {

// What the compact arrangement keeps within reach: the code buttons 1, 3, 11,
// 12 and 13, ESC, the arrows, Page Up and Down, Enter, Backspace, F3 to F6,
// and the toggle that leads back.
const char* const kReachable[] = {
    "自定义1", "自定义3", "自定义11", "自定义12", "自定义13", "自定义10", "按钮2", "按钮3", "按钮4",  "按钮5",
    "按钮22",  "按钮23",  "按钮20",   "按钮21",   "按钮6",    "按钮7",    "按钮1", "按钮8", "按钮24",
};

bool IsNamed(const ControlSpec& spec, const char* const* names, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    if (Gbk(names[i]) == spec.name) return true;
  }
  return false;
}

std::string List(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& n : names) text += (text.empty() ? "" : "; ") + n;
  return text.empty() ? "none" : text;
}

// The window's rectangle: at `corner`, width x height.
void ExpectWindow(Run& run, POINT corner, int width, int height, const std::string& when) {
  RECT r = probe::WindowRect(run.main);
  RECT want{corner.x, corner.y, corner.x + width, corner.y + height};
  run.checks.Expect(EqualRect(&r, &want), when + ": the window is " + RectText(want), RectText(r));
}

void ExpectCaption(Run& run, const char* control, const char* caption, const std::string& when) {
  std::wstring seen = probe::TextOf(run.Control(control));
  run.checks.Expect(seen == Wide(caption), when + ": " + control + " reads \"" + caption + "\"", Utf8(seen));
}

// Every control shown at its place of the normal layout (of `e`: the table at
// the window's DPI).
void ExpectNormalPlaces(Run& run, const Edition& e, const std::string& when) {
  const std::vector<std::string> misplaced = MisplacedControls(run, e, false);
  run.checks.Expect(misplaced.empty(), when + ": every control is shown at its table place", List(misplaced));
}

void ExpectNormalPlaces(Run& run, const std::string& when) {
  ExpectNormalPlaces(run, run.edition, when);
}

// At the extended height every control lies inside the client area, at any
// scale: the frame the system draws around it leaves room for them all.
void ExpectAllInsideClientArea(Run& run, const std::string& when) {
  RECT client{};
  GetClientRect(run.main, &client);
  std::vector<std::string> outside;
  for (size_t i = 0; i < run.edition.controls.size(); ++i) {
    RECT seen = probe::ClientRectInParent(run.Control(i)), both{};
    UnionRect(&both, &client, &seen);
    if (!EqualRect(&both, &client)) outside.push_back(Name(run.edition.controls[i]) + " " + RectText(seen));
  }
  run.checks.Expect(outside.empty(), when + ": every control inside the client area " + RectText(client),
                    List(outside));
}

// The compact arrangement: its size, its grid, and what lies within reach.
void ExpectCompact(Run& run, const Edition& e, POINT corner, const std::string& when) {
  auto& c = run.checks;
  ExpectWindow(run, corner, e.compact_width, e.compact_height, when);
  ExpectCaption(run, "按钮24", "常规▼", when);

  RECT client{};
  GetClientRect(run.main, &client);
  const std::vector<std::string> misplaced = MisplacedControls(run, e, true);
  std::vector<std::string> out_of_reach, within_reach;
  std::vector<RECT> reachable;
  for (size_t i = 0; i < e.controls.size(); ++i) {
    const ControlSpec& spec = e.controls[i];
    HWND control = run.Control(i);
    RECT seen = probe::ClientRectInParent(control);
    RECT inside{};
    const bool visible = IsWindowVisible(control) != FALSE;
    if (IsNamed(spec, kReachable, sizeof kReachable / sizeof *kReachable)) {
      UnionRect(&inside, &client, &seen);
      if (!visible || !EqualRect(&inside, &client)) out_of_reach.push_back(Name(spec) + " " + RectText(seen));
      for (const RECT& other : reachable) {
        if (IntersectRect(&inside, &other, &seen))
          out_of_reach.push_back(Name(spec) + " overlaps another key");
      }
      reachable.push_back(seen);
    } else if (visible && IntersectRect(&inside, &client, &seen)) {
      within_reach.push_back(Name(spec) + " " + RectText(seen));
    }
  }
  c.Expect(misplaced.empty(), when + ": hidden, moved and kept controls as the table says", List(misplaced));
  c.Expect(reachable.size() == sizeof kReachable / sizeof *kReachable && out_of_reach.empty(),
           when + ": the " + std::to_string(sizeof kReachable / sizeof *kReachable) +
               " reachable controls lie inside the client area " + RectText(client) + ", side by side",
           List(out_of_reach));
  c.Expect(within_reach.empty(), when + ": every other control is hidden or outside the client area",
           List(within_reach));
}

void ExpectCompact(Run& run, POINT corner, const std::string& when) {
  ExpectCompact(run, run.edition, corner, when);
}

void Screenshot(Run& run, const char* arrangement) {
  probe::Settle(run.main);
  Sleep(300);  // let the last paint reach the screen
  RECT r = probe::WindowRect(run.main);
  const std::string request = "screenshot " + std::string(run.edition.id) + "-layout-" + arrangement +
                              DpiSuffix(run) + " " + std::to_string(r.left) + " " + std::to_string(r.top) +
                              " " + std::to_string(r.right - r.left) + " " + std::to_string(r.bottom - r.top);
  std::string reply = probe::AskHost(request);
  run.checks.Expect(reply.rfind("ok", 0) == 0,
                    std::string("a screenshot of the ") + arrangement + " arrangement", reply);
  run.checks.Note(reply);
}

POINT Corner(HWND window) {
  RECT r = probe::WindowRect(window);
  return POINT{r.left, r.top};
}

// The toggles type nothing and leave the focus where it was.
void ExpectQuiet(Run& run, probe::KeyRecorder& recorder) {
  probe::Settle(run.main);
  run.checks.Expect(recorder.Events().empty(), "the toggles send no key", probe::Describe(recorder.Events()));
  run.checks.Expect(GetForegroundWindow() == run.target_window, "the target stays the foreground window");
}

bool Begin(Run& run, probe::KeyRecorder& recorder) {
  if (!run.checks.Expect(recorder.Start(), "a low-level keyboard hook is installed")) return false;
  if (!StartTarget(run) || !StartKeypad(run) || !FocusTarget(run)) return false;
  recorder.Clear();
  return true;
}

// Normal -> compact -> normal, the way back by a real pointer click.
void ScenarioLayoutCompact(Run& run) {
  probe::KeyRecorder recorder;
  if (!Begin(run, recorder)) return;
  const Edition& e = run.edition;
  const POINT corner = Corner(run.main);
  ExpectWindow(run, corner, e.width, e.normal_height, "at the start");
  ExpectCaption(run, "按钮24", "精简▲", "at the start");
  ExpectNormalPlaces(run, "at the start");
  Screenshot(run, "normal");

  Click(run.Control("按钮24"));
  ExpectCompact(run, corner, "compact");
  Screenshot(run, "compact");

  std::string reply = probe::AskHost("click " + Point(run.Control("按钮24")));
  run.checks.Expect(reply.rfind("ok", 0) == 0, "the runner clicks 按钮24 with the pointer", reply);
  probe::WaitUntil([&] { return probe::TextOf(run.Control("按钮24")) == Wide("精简▲"); }, 3000);
  ExpectWindow(run, corner, e.width, e.normal_height, "back to normal");
  ExpectCaption(run, "按钮24", "精简▲", "back to normal");
  ExpectCaption(run, "扩展功能按钮", "扩展▼", "back to normal");
  ExpectNormalPlaces(run, "back to normal");
  ExpectQuiet(run, recorder);
  recorder.Stop();
}

// Extended -> compact -> normal keeps the extended height; the height toggle
// goes both ways and moves no control.
void ScenarioLayoutExtended(Run& run) {
  probe::KeyRecorder recorder;
  if (!Begin(run, recorder)) return;
  const Edition& e = run.edition;
  const POINT corner = Corner(run.main);

  Click(run.Control("扩展功能按钮"));
  ExpectWindow(run, corner, e.width, e.extended_height, "extended");
  ExpectCaption(run, "扩展功能按钮", "扩展▲", "extended");
  ExpectNormalPlaces(run, "extended");
  ExpectAllInsideClientArea(run, "extended");
  Screenshot(run, "extended");

  Click(run.Control("按钮24"));
  ExpectCompact(run, corner, "compact from extended");
  Click(run.Control("按钮24"));
  ExpectWindow(run, corner, e.width, e.extended_height, "back from compact");
  ExpectCaption(run, "扩展功能按钮", "扩展▲", "back from compact");
  ExpectCaption(run, "按钮24", "精简▲", "back from compact");
  ExpectNormalPlaces(run, "back from compact");

  Click(run.Control("扩展功能按钮"));
  ExpectWindow(run, corner, e.width, e.normal_height, "extended again toggled");
  ExpectCaption(run, "扩展功能按钮", "扩展▼", "extended again toggled");
  ExpectNormalPlaces(run, "extended again toggled");
  ExpectQuiet(run, recorder);
  recorder.Stop();
}

// Every control's font as the table at `e.dpi` gives it (read inside the
// keypad); the stock GUI font, made by the system for the screen's DPI, is
// remade at any other.
void ExpectFonts(Run& run, const Edition& e, const probe_hook::Report& report, const std::string& when) {
  HDC screen = GetDC(nullptr);
  const int screen_dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  LOGFONTW stock{};
  GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof stock, &stock);
  std::vector<std::string> wrong;
  for (size_t i = 0; i < e.controls.size(); ++i) {
    const ControlSpec& spec = e.controls[i];
    const probe_hook::ControlFont* seen = nullptr;
    for (int k = 0; k < report.count; ++k) {
      if (report.controls[k].id == kFirstControlId + static_cast<int>(i)) seen = &report.controls[k];
    }
    const bool stock_serves = spec.font.stock && e.dpi == screen_dpi;
    const int height =
        spec.font.stock ? keypad::ScaleBetweenDpis(stock.lfHeight, screen_dpi, e.dpi) : spec.font.height;
    if (!seen || !seen->readable || (seen->is_stock_gui_font != 0) != stock_serves ||
        seen->font.lfHeight != height) {
      wrong.push_back(Name(spec) + (seen ? " height " + std::to_string(seen->font.lfHeight) : " unread"));
    }
  }
  run.checks.Expect(wrong.empty(),
                    when + ": every control's font is the table's at " + std::to_string(e.dpi) + " DPI",
                    List(wrong));
}

// Dragged to a display of another scale (WM_DPICHANGED, sent inside the
// keypad as the system sends it): the window takes the suggested place, every
// control its place, size and font at the new scale, the arrangement and the
// height mode stay, and the target keeps the focus. Then back; and grown in
// the corner of the screen, it comes back wholly onto it.
void ScenarioDpiChange(Run& run) {
  probe::KeyRecorder recorder;
  if (!Begin(run, recorder)) return;
  auto& c = run.checks;
  const Edition& base = BaseEdition(run);
  const Edition at120 = keypad::ScaleEdition(base, 120), at96 = keypad::ScaleEdition(base, 96);
  static probe_hook::Report report;

  // Extended, then compact, at the starting scale; then to 120 DPI (a larger
  // scale would make the extended window taller than this 1024-pixel screen,
  // which the system does not allow).
  Click(run.Control("扩展功能按钮"));
  Click(run.Control("按钮24"));
  RECT suggested{100, 50, 100 + at120.compact_width + 7, 50 + at120.compact_height + 5};
  if (!c.Expect(probe::ChangeDpiInside(run.main, 120, suggested, &report), "the keypad is told of 120 DPI")) {
    return;
  }
  ExpectCompact(run, at120, POINT{100, 50}, "compact, moved to 120 DPI");
  ExpectFonts(run, at120, report, "at 120 DPI");
  c.Expect(GetForegroundWindow() == run.target_window,
           "at 120 DPI: the target is still the foreground window");

  // Out of the compact arrangement: the extended height, at the new scale.
  Click(run.Control("按钮24"));
  ExpectWindow(run, POINT{100, 50}, at120.width, at120.extended_height, "back from compact at 120 DPI");
  ExpectCaption(run, "扩展功能按钮", "扩展▲", "back from compact at 120 DPI");
  ExpectNormalPlaces(run, at120, "back from compact at 120 DPI");

  // To 96 DPI in the extended normal layout, then the height toggle.
  suggested = RECT{30, 20, 30 + at96.width, 20 + at96.extended_height};
  if (!c.Expect(probe::ChangeDpiInside(run.main, 96, suggested, &report), "the keypad is told of 96 DPI")) {
    return;
  }
  ExpectWindow(run, POINT{30, 20}, at96.width, at96.extended_height, "extended, moved to 96 DPI");
  ExpectNormalPlaces(run, at96, "extended, moved to 96 DPI");
  ExpectFonts(run, at96, report, "at 96 DPI");
  Click(run.Control("扩展功能按钮"));
  ExpectWindow(run, POINT{30, 20}, at96.width, at96.normal_height, "height toggled at 96 DPI");
  ExpectCaption(run, "扩展功能按钮", "扩展▼", "height toggled at 96 DPI");

  // Flush with the screen's bottom right corner, it grows at 120 DPI: the
  // system suggests only its place, and the keypad brings itself back
  // wholly onto the screen, moved as little as possible.
  const int right = GetSystemMetrics(SM_CXSCREEN), bottom = GetSystemMetrics(SM_CYSCREEN);
  RECT work{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  suggested = RECT{work.right - at96.width, work.bottom - at96.normal_height, work.right, work.bottom};
  if (!c.Expect(probe::ChangeDpiInside(run.main, 120, suggested, &report), "the keypad is told of 120 DPI")) {
    return;
  }
  ExpectWindow(run, POINT{work.right - at120.width, work.bottom - at120.normal_height}, at120.width,
               at120.normal_height,
               "grown at 120 DPI in the corner of the work area of " + std::to_string(right) + " x " +
                   std::to_string(bottom));
  ExpectNormalPlaces(run, at120, "grown at 120 DPI in the corner");
  ExpectQuiet(run, recorder);
  recorder.Stop();
}

// A scale change while the keypad is hidden from the tray: it is laid out for
// the new scale but stays hidden, and the next click on the icon shows it.
void ScenarioDpiChangeHidden(Run& run) {
  auto& c = run.checks;
  if (!StartKeypad(run)) return;
  const Edition& base = BaseEdition(run);
  const Edition at120 = keypad::ScaleEdition(base, 120);
  PostMessageW(run.main, kTrayMessage, kTrayId, WM_LBUTTONUP);
  probe::Settle(run.main);
  if (!c.Expect(!IsWindowVisible(run.main), "the icon hides the keypad")) return;

  static probe_hook::Report report;
  const RECT suggested{100, 50, 100 + at120.width, 50 + at120.normal_height};
  if (!c.Expect(probe::ChangeDpiInside(run.main, 120, suggested, &report), "the keypad is told of 120 DPI")) {
    return;
  }
  probe::Settle(run.main);
  c.Expect(!IsWindowVisible(run.main), "after the change of scale it is still hidden");
  c.Expect((GetWindowLongW(run.main, GWL_STYLE) & WS_VISIBLE) == 0, "its WS_VISIBLE is not set");

  PostMessageW(run.main, kTrayMessage, kTrayId, WM_LBUTTONUP);
  probe::Settle(run.main);
  c.Expect(IsWindowVisible(run.main), "one click on the icon shows it");
  ExpectWindow(run, POINT{100, 50}, at120.width, at120.normal_height, "shown at 120 DPI");
  ExpectNormalPlaces(run, at120, "shown at 120 DPI");
  ExpectFonts(run, at120, report, "shown at 120 DPI");
}

[[maybe_unused]] const bool kAdded = AddScenarios({
    {"layout-compact", ScenarioLayoutCompact, "normal, compact and back: sizes, places, what is in reach"},
    {"layout-extended", ScenarioLayoutExtended, "extended height kept across the compact layout"},
    {"layout-compact-144dpi", ScenarioLayoutCompact, "the same at 144 DPI", Runs::kEachEdition,
     "--dpi 144 --desktop 1280x1024"},
    {"layout-extended-144dpi", ScenarioLayoutExtended, "the same at 144 DPI", Runs::kEachEdition,
     "--dpi 144 --desktop 1280x1024"},
    {"dpi-change", ScenarioDpiChange, "from 144 to 120 and 96 DPI: place, sizes, fonts, arrangement kept",
     Runs::kEachEdition, "--dpi 144 --desktop 1280x1024"},
    {"dpi-change-hidden", ScenarioDpiChangeHidden,
     "a change of scale while hidden from the tray: still hidden, one click shows it at the new scale",
     Runs::kEachEdition, "--dpi 144 --desktop 1280x1024"},
});

}  // namespace
}  // namespace e2e
