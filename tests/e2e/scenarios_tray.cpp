// The tray icon and the end: the icon's left-button release hides and shows
// the keypad, a restarted taskbar gets the icon back, and closing ends the
// process with exit code 0, removes the icon and writes nothing.
#include <windows.h>

#include <string>

#include "helpers.h"

namespace e2e {
namespace {

// ---- tray -----------------------------------------------------------------------

void PostTray(Run& run, UINT mouse_message) {
  PostMessageW(run.main, kTrayMessage, kTrayId, mouse_message);
  probe::Settle(run.main);
}

void ScenarioTray(Run& run) {
  auto& c = run.checks;
  if (!StartTarget(run) || !StartKeypad(run) || !FocusTarget(run)) return;
  RECT before = probe::WindowRect(run.main);
  c.Expect(probe::TrayIconExists(run.main, kTrayId), "the tray icon is there");

  const UINT ignored[] = {WM_LBUTTONDOWN,   WM_LBUTTONDBLCLK, WM_RBUTTONDOWN, WM_RBUTTONUP,
                          WM_RBUTTONDBLCLK, WM_MBUTTONUP,     WM_MOUSEMOVE,   WM_CONTEXTMENU};
  for (UINT m : ignored) PostTray(run, m);
  c.Expect(IsWindowVisible(run.main) && IsTopmost(run.main),
           "other mouse messages leave the shown keypad alone");

  PostTray(run, WM_LBUTTONUP);
  c.Expect(!IsWindowVisible(run.main), "a left-button release hides the keypad");
  // Whether it left the topmost band cannot be seen here: this Wine turns
  // HWND_NOTOPMOST on an owned window into a plain z-order move, so the
  // window stays topmost whatever the program does.

  for (UINT m : ignored) PostTray(run, m);
  c.Expect(!IsWindowVisible(run.main), "other mouse messages leave the hidden keypad hidden");
  c.Expect(probe::MessageBoxes(run.keypad.id).empty(), "and open nothing (no tray menu)");

  PostTray(run, WM_LBUTTONUP);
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

  // A double click brings two releases: shown stays shown.
  PostTray(run, WM_LBUTTONDOWN);
  PostTray(run, WM_LBUTTONUP);
  PostTray(run, WM_LBUTTONDBLCLK);
  PostTray(run, WM_LBUTTONUP);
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
  }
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
    {"tray", ScenarioTray, "the tray callback hides and shows"},
    {"taskbar-created", ScenarioTaskbarCreated, "a restarted taskbar gets the icon back"},
    {"close", ScenarioClose, "WM_CLOSE ends with exit code 0 and removes the icon"},
});

}  // namespace
}  // namespace e2e
