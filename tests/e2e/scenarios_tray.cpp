// The tray icon and the end: the icon's left-button release hides and shows
// the keypad, a restarted taskbar gets the icon back, and closing ends the
// process with exit code 0, removes the icon and writes nothing.
#include <windows.h>

#include <string>

#include "helpers.h"

namespace e2e {
namespace {

// ---- tray -----------------------------------------------------------------------

// The icon's message, handled before the scenario looks.
void PostTrayAndSettle(Run& run, UINT mouse_message) {
  PostTray(run, mouse_message);
  probe::Settle(run.main);
}

void ScenarioTray(Run& run) {
  auto& c = run.checks;
  if (!StartTarget(run) || !StartKeypad(run) || !FocusTarget(run)) return;
  RECT before = probe::WindowRect(run.main);
  c.Expect(probe::TrayIconExists(run.main, kTrayId), "the tray icon is there");

  // The right button's release opens the menu (scenarios_tray_menu.cpp).
  const UINT ignored[] = {WM_LBUTTONDOWN, WM_LBUTTONDBLCLK, WM_RBUTTONDOWN, WM_RBUTTONDBLCLK,
                          WM_MBUTTONUP,   WM_MOUSEMOVE,     WM_CONTEXTMENU};
  for (UINT m : ignored) PostTrayAndSettle(run, m);
  c.Expect(IsWindowVisible(run.main) && IsTopmost(run.main),
           "other mouse messages leave the shown keypad alone");

  PostTrayAndSettle(run, WM_LBUTTONUP);
  c.Expect(!IsWindowVisible(run.main), "a left-button release hides the keypad");
  // Whether it left the topmost band cannot be seen here: this Wine turns
  // HWND_NOTOPMOST on an owned window into a plain z-order move, so the
  // window stays topmost whatever the program does.

  for (UINT m : ignored) PostTrayAndSettle(run, m);
  c.Expect(!IsWindowVisible(run.main), "other mouse messages leave the hidden keypad hidden");
  c.Expect(probe::MessageBoxes(run.keypad.id).empty(), "and open no message box");

  PostTrayAndSettle(run, WM_LBUTTONUP);
  RECT after = probe::WindowRect(run.main);
  c.Expect(IsWindowVisible(run.main) && IsTopmost(run.main),
           "a second left-button release shows it again, topmost");
  c.Expect(EqualRect(&before, &after), "at the same place and size", RectText(after));
  // The terminal keeps the keys: a keypad that took the focus would type
  // into itself.
  c.Expect(GetForegroundWindow() == run.target_window, "the focused program keeps the focus",
           Utf8(probe::ClassOf(GetForegroundWindow())));
  c.Expect((GetWindowLongW(run.main, GWL_STYLE) & (WS_MINIMIZE | WS_MAXIMIZE)) == 0,
           "in the normal show state");

  // As on Windows: the click on the icon made the taskbar the foreground
  // window before the keypad was told. Shown, the keypad gives the
  // foreground back to the window in front before the click.
  PostTrayAndSettle(run, WM_LBUTTONUP);
  c.Expect(!IsWindowVisible(run.main), "hidden once more");
  if (TaskbarTakesForeground(run)) {
    PostTrayAndSettle(run, WM_LBUTTONUP);
    c.Expect(IsWindowVisible(run.main), "and shown again after a click that gave the taskbar the foreground");
    c.Expect(probe::WaitUntil([&] { return GetForegroundWindow() == run.target_window; }, 2000),
             "the window in front before the click has the foreground back",
             Utf8(probe::ClassOf(GetForegroundWindow())));
    ExpectKeyLands(run, "按钮12", L"1", "shown from the tray");  // 1
  }
  // A hide gives nothing back: the taskbar keeps the foreground.
  if (TaskbarTakesForeground(run)) {
    PostTrayAndSettle(run, WM_LBUTTONUP);
    c.Expect(!IsWindowVisible(run.main), "hidden from the taskbar in front");
    c.Expect(GetForegroundWindow() != run.target_window, "a hide brings no window forward");
    PostTrayAndSettle(run, WM_LBUTTONUP);
    c.Expect(probe::WaitUntil([&] { return GetForegroundWindow() == run.target_window; }, 2000),
             "the next show gives it back to the target again");
  }

  // A double click brings two releases: shown stays shown.
  PostTrayAndSettle(run, WM_LBUTTONDOWN);
  PostTrayAndSettle(run, WM_LBUTTONUP);
  PostTrayAndSettle(run, WM_LBUTTONDBLCLK);
  PostTrayAndSettle(run, WM_LBUTTONUP);
  c.Expect(IsWindowVisible(run.main), "a double click toggles twice and leaves it shown");

  // The real icon: Wine's taskbar draws the only icon at its right end.
  HWND tray = FindWindowW(L"Shell_TrayWnd", nullptr);
  if (c.Expect(tray != nullptr, "the desktop has a taskbar")) {
    RECT bar = probe::WindowRect(tray);
    std::string icon = std::to_string(bar.right - (GetSystemMetrics(SM_CXSMICON) + 4) / 2) + " " +
                       std::to_string((bar.top + bar.bottom) / 2);
    c.Expect(probe::AskHost("click " + icon).rfind("ok", 0) == 0, "the runner clicks the tray icon");
    bool hidden = probe::WaitUntil([&] { return !IsWindowVisible(run.main); }, 3000);
    c.Expect(hidden, "a pointer click on the tray icon hides the keypad");
    Sleep(600);  // not a double click
    c.Expect(probe::AskHost("click " + icon).rfind("ok", 0) == 0, "the runner clicks the tray icon");
    bool shown = probe::WaitUntil([&] { return IsWindowVisible(run.main) != FALSE; }, 3000);
    c.Expect(shown, "a second one shows it again");
    // The keypad shows before it hands the foreground back, so a key clicked
    // the moment it shows (no trader is that quick; a slow machine is) would
    // find the taskbar still in front.
    c.Expect(probe::WaitUntil([&] { return GetForegroundWindow() == run.target_window; }, 2000),
             "the window in front before the pointer's click has the foreground back",
             Utf8(probe::ClassOf(GetForegroundWindow())));
    ExpectKeyLands(run, "按钮19", L"12", "shown by the pointer's click on the icon");  // 2
  }
}

// The window in front before the click was closed while the keypad was
// hidden: the show activates nothing in its place.
void ScenarioTrayTargetGone(Run& run) {
  auto& c = run.checks;
  if (!StartTarget(run) || !StartKeypad(run) || !FocusTarget(run)) return;
  PostTrayAndSettle(run, WM_LBUTTONUP);
  c.Expect(!IsWindowVisible(run.main), "the icon hides the keypad");
  PostMessageW(run.target_window, WM_CLOSE, 0, 0);
  c.Expect(probe::WaitForExit(run.target, 5000, nullptr), "the target program is closed");
  if (!TaskbarTakesForeground(run)) return;
  PostTrayAndSettle(run, WM_LBUTTONUP);
  c.Expect(IsWindowVisible(run.main), "the icon shows the keypad");
  HWND front = GetForegroundWindow();
  DWORD process = 0;
  GetWindowThreadProcessId(front, &process);
  c.Expect(process != run.keypad.id, "the keypad did not take the foreground", Utf8(probe::ClassOf(front)));
  c.Expect(front == FindWindowW(L"Shell_TrayWnd", nullptr), "nothing else was brought forward",
           Utf8(probe::ClassOf(front)));
}

// Minimised (show desktop), the keypad comes back without taking the focus,
// from the system's restore and from the icon, and its place far off the
// screen is not kept.
void ScenarioMinimised(Run& run) {
  auto& c = run.checks;
  if (!StartTarget(run) || !StartKeypad(run) || !FocusTarget(run)) return;
  const RECT before = probe::WindowRect(run.main);
  const std::string settings = FileBytes(kSettings);
  for (const char* how : {"the system's restore", "a click on the icon"}) {
    ShowWindow(run.main, SW_MINIMIZE);
    c.Expect(probe::WaitUntil([&] { return IsIconic(run.main) != FALSE; }, 2000), "the keypad is minimised");
    probe::MakeForeground(run.target_window, 2000);
    Sleep(600);  // longer than a move by another hand must rest to be kept
    if (std::string(how) == "a click on the icon") {
      PostTrayAndSettle(run, WM_LBUTTONUP);
    } else {
      PostMessageW(run.main, WM_SYSCOMMAND, SC_RESTORE, 0);
      probe::Settle(run.main);
    }
    c.Expect(probe::WaitUntil([&] { return !IsIconic(run.main) && IsWindowVisible(run.main); }, 2000),
             std::string("restored by ") + how);
    const RECT after = probe::WindowRect(run.main);
    c.Expect(EqualRect(&before, &after), std::string("at its place, by ") + how, RectText(after));
    c.Expect(GetForegroundWindow() == run.target_window, std::string("the target keeps the focus, by ") + how,
             Utf8(probe::ClassOf(GetForegroundWindow())));
  }
  Sleep(600);
  c.Expect(FileBytes(kSettings) == settings, "neither the minimised place nor the restore is kept",
           Quoted(FileBytes(kSettings)));
  ExpectKeyLands(run, "按钮12", L"1", "restored");
}

void ScenarioTaskbarCreated(Run& run) {
  auto& c = run.checks;
  if (!StartKeypad(run)) return;
  c.Expect(probe::TrayIconExists(run.main, kTrayId), "the tray icon is there after start-up");
  c.Expect(probe::DeleteTrayIcon(run.main, kTrayId), "the icon is removed as a restarted shell would");
  c.Expect(!probe::TrayIconExists(run.main, kTrayId), "and is gone");
  const UINT taskbar_created = RegisterWindowMessageW(L"TaskbarCreated");
  PostMessageW(run.main, taskbar_created, 0, 0);
  bool back = probe::WaitUntil([&] { return probe::TrayIconExists(run.main, kTrayId); }, 3000);
  c.Expect(back, "\"TaskbarCreated\" adds the icon again");
  // The message also comes on DPI changes, with the icon still there.
  PostMessageW(run.main, taskbar_created, 0, 0);
  probe::Settle(run.main);
  c.Expect(probe::TrayIconExists(run.main, kTrayId), "and a second one keeps exactly one icon");
  c.Expect(probe::DeleteTrayIcon(run.main, kTrayId) && !probe::TrayIconExists(run.main, kTrayId),
           "which one removal takes away");
}

// ---- closing ----------------------------------------------------------------------

void ScenarioClose(Run& run) {
  auto& c = run.checks;
  if (!StartKeypad(run)) return;
  HWND main = run.main;
  c.Expect(probe::TrayIconExists(main, kTrayId), "the tray icon is there");
  const std::string settings = FileBytes(kSettings);
  PostMessageW(main, WM_CLOSE, 0, 0);
  DWORD code = 12345;
  bool ended = probe::WaitForExit(run.keypad, 5000, &code);
  c.Expect(ended, "WM_CLOSE ends the process without a question");
  c.Expect(ended && code == 0, "with exit code 0", std::to_string(code));
  c.Expect(!probe::TrayIconExists(main, kTrayId), "the tray icon is gone");
  c.Expect(FileBytes(kSettings) == settings, "nothing is written to SN.ini at exit",
           Quoted(FileBytes(kSettings)));
}

[[maybe_unused]] const bool kAdded = AddScenarios({
    {"tray", ScenarioTray, "the tray callback hides and shows; a show gives the foreground back"},
    {"tray-target-gone", ScenarioTrayTargetGone,
     "a show after the window in front was closed activates nothing"},
    {"minimised", ScenarioMinimised, "restored from minimised without the focus, the place not kept"},
    {"taskbar-created", ScenarioTaskbarCreated, "a restarted taskbar gets the icon back"},
    {"close", ScenarioClose, "WM_CLOSE ends with exit code 0 and removes the icon"},
});

}  // namespace
}  // namespace e2e
