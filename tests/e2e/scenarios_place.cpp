// The keypad comes back where the trader left it, in the arrangement it was
// left in, and never lost off the screen: moved with the real pointer (by
// the title bar and by the background), closed and started again; both
// builds in one folder each keep their own place; a place near the corner
// of a larger screen comes back onto a smaller one; spoiled values start it
// at the design place and leave the rest of SN.ini alone.
#include <windows.h>

#include <string>

#include "helpers.h"

namespace e2e {
namespace {

std::string At(const RECT& r) {
  return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ")";
}

// The window's top-left corner where the design size centres it.
POINT DesignPlace(const Run& run, int width, int height) {
  return {(width - run.edition.design_width) / 2, (height - run.edition.design_height) / 2};
}

// The primary monitor's work area as the keypad reads it (SPI_GETWORKAREA
// lags behind a change of the screen's size under Wine).
RECT WorkArea() {
  MONITORINFO info{};
  info.cbSize = sizeof info;
  GetMonitorInfoW(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &info);
  return info.rcWork;
}

// A real drag from `from` by (dx, dy), the button held on the way.
bool Drag(Run& run, POINT from, int dx, int dy) {
  const std::string reply =
      probe::AskHost("drag " + std::to_string(from.x) + " " + std::to_string(from.y) + " " +
                     std::to_string(from.x + dx) + " " + std::to_string(from.y + dy));
  probe::Settle(run.main);
  Sleep(300);
  return run.checks.Expect(reply.rfind("ok", 0) == 0, "the runner drags", reply);
}

POINT TitleBar(const Run& run) {
  const RECT window = probe::WindowRect(run.main);
  POINT client{0, 0};
  ClientToScreen(run.main, &client);
  return {window.left + 40, (window.top + client.y) / 2};
}

// The gap right of the first control of the top row.
POINT Background(const Run& run) {
  POINT client{0, 0};
  ClientToScreen(run.main, &client);
  const ControlSpec& first = run.edition.controls[0];
  return {client.x + first.left + first.width + 2, client.y + first.top + 10};
}

// Closes the keypad and starts it again in the same folder; the start shows
// it active (as every start does), so the target gets the focus back.
bool Restart(Run& run) {
  ExpectClosesCleanly(run);
  return StartKeypad(run) && (!run.target_window || FocusTarget(run));
}

void ScenarioPlaceKept(Run& run) {
  auto& c = run.checks;
  if (!StartTarget(run) || !StartKeypad(run) || !FocusTarget(run)) return;
  const POINT design = DesignPlace(run, run.desktop_width, run.desktop_height);
  RECT r = probe::WindowRect(run.main);
  c.Expect(r.left == design.x && r.top == design.y, "the first start: the design place", At(r));
  ExpectSettings(run, kSoundOn, "the first start keeps no place");

  const struct {
    const char* by;
    POINT (*where)(const Run&);
    int dx, dy;
  } drags[] = {{"the title bar", TitleBar, 120, 60}, {"the background", Background, -200, -40}};
  for (const auto& d : drags) {
    const RECT before = probe::WindowRect(run.main);
    if (!Drag(run, d.where(run), d.dx, d.dy)) return;
    r = probe::WindowRect(run.main);
    c.Expect(r.left == before.left + d.dx && r.top == before.top + d.dy,
             std::string("a drag by ") + d.by + " moves it", At(r));
    c.Expect(GetForegroundWindow() == run.target_window, "the target keeps the focus");
    const std::string kept = FileBytes(kSettings);
    c.Expect(kept.find(PlaceSection(run) + "\r\nx=" + std::to_string(r.left) +
                       "\r\ny=" + std::to_string(r.top)) != std::string::npos,
             "the place is kept the moment the drag ends", Quoted(kept));
    const RECT moved = r;
    if (!Restart(run)) return;
    r = probe::WindowRect(run.main);
    c.Expect(EqualRect(&r, &moved) != FALSE, "restarted, it is where it was left", At(r));
  }

  // Each toggle comes back, and both together, exactly as clicking gives them
  // (the place leaves room for the extended height).
  const struct {
    const char* what;
    const char* toggle;
    int width, height;
  } toggles[] = {
      {"the extended height", "扩展功能按钮", run.edition.width, run.edition.extended_height},
      {"the compact arrangement", "按钮24", run.edition.compact_width, run.edition.compact_height},
  };
  for (const auto& t : toggles) {
    Click(run.Control(t.toggle));
    const RECT left_at = probe::WindowRect(run.main);
    c.Expect(left_at.right - left_at.left == t.width && left_at.bottom - left_at.top == t.height,
             std::string(t.what) + " clicked", RectText(left_at));
    const std::wstring caption = probe::TextOf(run.Control(t.toggle));
    if (!Restart(run)) return;
    r = probe::WindowRect(run.main);
    c.Expect(EqualRect(&r, &left_at) != FALSE, std::string(t.what) + " comes back after a restart, in place",
             RectText(r));
    c.Expect(probe::TextOf(run.Control(t.toggle)) == caption, "with its caption",
             Utf8(probe::TextOf(run.Control(t.toggle))));
  }
  // Both on: the compact arrangement returns to the extended height.
  Click(run.Control("按钮24"));
  r = probe::WindowRect(run.main);
  c.Expect(r.bottom - r.top == run.edition.extended_height,
           "leaving the compact arrangement: the extended height", RectText(r));
  const int digits_hidden = IsWindowVisible(run.Control("按钮9")) ? 0 : 1;
  c.Expect(digits_hidden == 0, "the digits are shown again");
  Click(run.Control("扩展功能按钮"));
  if (!Restart(run)) return;
  r = probe::WindowRect(run.main);
  c.Expect(r.right - r.left == run.edition.width && r.bottom - r.top == run.edition.normal_height,
           "both toggles back: the normal arrangement after a restart", RectText(r));
  c.Expect(GetForegroundWindow() != run.main, "the keypad never took the foreground for good");
}

// The two builds in one folder share SN.ini and keep a place each.
void ScenarioPlaceTwoBuilds(Run& run) {
  auto& c = run.checks;
  const Edition* other = OtherEdition(run.edition);
  if (!c.Expect(other != nullptr && CopyExeIntoRun(*other), "both builds in one folder")) return;
  if (!StartKeypad(run)) return;
  if (!Drag(run, TitleBar(run), -150, -40)) return;
  const RECT mine = probe::WindowRect(run.main);
  ExpectClosesCleanly(run);

  Run second(*other, L"run\\" + ExeOf(*other), run.desktop_width, run.desktop_height);
  if (!c.Expect(StartKeypad(second), "the second build starts")) return;
  const POINT design = DesignPlace(second, run.desktop_width, run.desktop_height);
  RECT r = probe::WindowRect(second.main);
  c.Expect(r.left == design.x && r.top == design.y, "the second build starts at its own design place", At(r));
  if (!Drag(second, Background(second), 100, 50)) return;
  const RECT theirs = probe::WindowRect(second.main);
  ExpectClosesCleanly(second);

  if (!StartKeypad(run)) return;
  r = probe::WindowRect(run.main);
  c.Expect(EqualRect(&r, &mine) != FALSE,
           std::string("the ") + run.edition.id + " build comes back to its place", At(r));
  if (!c.Expect(StartKeypad(second), "the second build starts again")) return;
  r = probe::WindowRect(second.main);
  c.Expect(EqualRect(&r, &theirs) != FALSE, std::string("the ") + other->id + " build to its own", At(r));
  const std::string kept = FileBytes(kSettings);
  c.Expect(kept.find(PlaceSection(run)) != std::string::npos &&
               kept.find(PlaceSection(second)) != std::string::npos,
           "SN.ini holds a section for each", Quoted(kept));
  ExpectClosesCleanly(second);
  Finish(second);
  c.Expect(second.checks.failures() == 0, "the second build's own checks above pass",
           std::to_string(second.checks.failures()) + " failed");
}

bool SetScreen(int width, int height) {
  DEVMODEW mode{};
  mode.dmSize = sizeof mode;
  mode.dmPelsWidth = static_cast<DWORD>(width);
  mode.dmPelsHeight = static_cast<DWORD>(height);
  mode.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT;
  return ChangeDisplaySettingsW(&mode, 0) == DISP_CHANGE_SUCCESSFUL &&
         probe::WaitUntil([&] { return GetSystemMetrics(SM_CXSCREEN) == width; }, 5000);
}

// A place near the bottom right of a 1024 x 768 screen, then a screen of
// 800 x 600: it starts wholly on the work area, against its right and bottom
// edges. And a running keypad that the screen shrinks under comes along.
void ScenarioPlaceSmallerScreen(Run& run) {
  auto& c = run.checks;
  if (!StartKeypad(run)) return;
  const RECT work = WorkArea();
  RECT r = probe::WindowRect(run.main);
  const int width = r.right - r.left, height = r.bottom - r.top;
  // Against the work area's bottom-right corner, by a drag.
  if (!Drag(run, TitleBar(run), work.right - 10 - r.right, work.bottom - 10 - r.bottom)) return;
  r = probe::WindowRect(run.main);
  c.Expect(Inside(r, work), "dragged near the bottom right of the work area", At(r));
  ExpectClosesCleanly(run);

  if (!c.Expect(SetScreen(800, 600), "the screen is made 800 x 600")) return;
  Sleep(1500);  // the taskbar takes its place on the new screen
  const RECT small = WorkArea();
  if (StartKeypad(run)) {
    r = probe::WindowRect(run.main);
    c.Expect(Inside(r, small) && r.right == small.right && r.bottom == small.bottom,
             "it starts wholly on the work area, against its right and bottom edges",
             At(r) + " on " + RectText(small));
    c.Expect(r.right - r.left == width && r.bottom - r.top == height, "at its size", RectText(r));
    // While it runs, the screen grows again and shrinks again: it stays on it.
    c.Expect(SetScreen(1024, 768), "the screen is made 1024 x 768 again");
    Sleep(1500);
    probe::Settle(run.main);
    // Wine's work area lags one change behind the screen's size (measured:
    // 1024 x 580 on a 1024 x 768 screen just grown from 800 x 600), so the
    // keypad is held to the work area the system gives, as it must be.
    const RECT grown = probe::WindowRect(run.main), work = WorkArea();
    if (Inside(r, work)) {
      c.Expect(EqualRect(&grown, &r) != FALSE, "a larger screen leaves it where it is", At(grown));
    } else {
      c.Note("the work area the system gives after the change, " + RectText(work) + ", leaves out " + At(r));
      c.Expect(Inside(grown, work), "it lies wholly on the work area the system gives", At(grown));
    }
    if (Drag(run, TitleBar(run), 1024 - 30 - grown.right, 768 - 70 - grown.bottom)) {
      c.Expect(SetScreen(800, 600), "the screen is made 800 x 600 under the running keypad");
      Sleep(1500);
      probe::Settle(run.main);
      r = probe::WindowRect(run.main);
      c.Expect(Inside(r, WorkArea()), "the running keypad comes onto the smaller screen", At(r));
    }
  }
  SetScreen(run.desktop_width, run.desktop_height);
}

// Spoiled values of its own: the design place, the normal arrangement, and
// nothing of SN.ini touched, its own section included.
void ScenarioPlaceSpoiled(Run& run) {
  auto& c = run.checks;
  const std::string rest = "[card]\r\nling=0\r\npifu=12\r\n[BT]\r\nbt10=A\r\nbt11=600036\r\n";
  const POINT design = DesignPlace(run, run.desktop_width, run.desktop_height);
  const struct {
    const char* what;
    const char* values;
    bool design_place;  // else wholly on the work area, somewhere
  } cases[] = {
      {"not numbers", "x=left\r\ny=top\r\ncompact=yes\r\nextended=2\r\n", true},
      {"an x without a y", "x=100\r\ncompact=\r\n", true},
      {"beyond any screen", "x=99999999999\r\ny=-99999999999\r\n", true},
      {"far off every monitor", "x=30000\r\ny=-30000\r\ncompact=1\r\nextended=1\r\n", false},
  };
  for (const auto& s : cases) {
    const std::string file = rest + PlaceSection(run) + "\r\n" + s.values;
    if (!c.Expect(WriteBytes(kSettings, file), std::string("SN.ini with ") + s.what)) return;
    if (!StartKeypad(run)) return;
    const RECT r = probe::WindowRect(run.main);
    c.Expect(Inside(r, WorkArea()), std::string(s.what) + ": it starts wholly on the screen", At(r));
    if (s.design_place) {
      c.Expect(r.left == design.x && r.top == design.y && r.bottom - r.top == run.edition.normal_height,
               std::string(s.what) + ": at the design place, in the normal arrangement", RectText(r));
    }
    c.Expect(IsWindowVisible(run.Control("按钮9")) || std::string(s.what) == "far off every monitor",
             std::string(s.what) + ": the digits are shown");
    ExpectClosesCleanly(run);
    ExpectSettings(run, file, std::string(s.what) + ": nothing is written back");
  }
}

[[maybe_unused]] const bool kAdded = AddScenarios({
    {"place-kept", ScenarioPlaceKept,
     "moved by the title bar and the background, and with its toggles, it comes back so after a restart"},
    {"place-two-builds", ScenarioPlaceTwoBuilds, "both builds in one folder keep a place each"},
    {"place-smaller-screen", ScenarioPlaceSmallerScreen,
     "a place near the corner of 1024 x 768 comes onto an 800 x 600 screen, at the start and while running"},
    {"place-spoiled", ScenarioPlaceSpoiled, "spoiled values of its own: a fresh start, nothing written"},
});

}  // namespace
}  // namespace e2e
