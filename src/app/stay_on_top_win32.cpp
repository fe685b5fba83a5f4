#include "app/stay_on_top_win32.h"

#include "app/shared_names.h"
#include "app/text_win32.h"

namespace keypad {

namespace {

// How often the keypad looks whether a window covers it. The foreground hook
// answers at once where the system reports foreground changes (Windows does,
// Wine 8 does not), but a terminal may also make itself topmost some time
// after its activation, or without one.
constexpr UINT kCheckMs = 250;

OnTopKeeper* g_keeper = nullptr;  // the one keeper, for the event hook

bool IsOwnProcess(HWND window) {
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  return process == GetCurrentProcessId();
}

bool IsKeypad(HWND window) {
  wchar_t cls[32] = L"";
  GetClassNameW(window, cls, 32);
  return lstrcmpW(cls, kMainClass) == 0;
}

WindowAbove Describe(HWND window) {
  WindowAbove above;
  wchar_t cls[256] = L"";
  GetClassNameW(window, cls, 256);
  above.class_name = Narrow(cls);
  const LONG style = GetWindowLongW(window, GWL_STYLE);
  const LONG ex_style = GetWindowLongW(window, GWL_EXSTYLE);
  above.has_caption = (style & WS_CAPTION) == WS_CAPTION;
  above.tool_window = (ex_style & WS_EX_TOOLWINDOW) != 0;
  above.no_activate = (ex_style & WS_EX_NOACTIVATE) != 0;
  above.click_through =
      (ex_style & (WS_EX_LAYERED | WS_EX_TRANSPARENT)) == (WS_EX_LAYERED | WS_EX_TRANSPARENT);
  const HWND owner = GetWindow(window, GW_OWNER);
  above.owned_by_visible = owner && IsWindowVisible(owner);
  above.foreground = GetForegroundWindow() == window;
  return above;
}

}  // namespace

void OnTopKeeper::Start(HWND keypad) {
  keypad_ = keypad;
  g_keeper = this;
  SetTimer(keypad_, kTimerId, kCheckMs, nullptr);
  // Out of context: the calls come to this thread's queue, so the hook loads
  // into no other process and runs between our own messages.
  foreground_hook_ =
      SetWinEventHook(EVENT_SYSTEM_FOREGROUND, EVENT_SYSTEM_FOREGROUND, nullptr, OnForegroundChanged, 0, 0,
                      WINEVENT_OUTOFCONTEXT | WINEVENT_SKIPOWNPROCESS);
}

void OnTopKeeper::Stop() {
  if (foreground_hook_) UnhookWinEvent(foreground_hook_);
  foreground_hook_ = nullptr;
  if (keypad_) KillTimer(keypad_, kTimerId);
  g_keeper = nullptr;
}

void CALLBACK OnTopKeeper::OnForegroundChanged(HWINEVENTHOOK, DWORD, HWND window, LONG, LONG, DWORD, DWORD) {
  // Our own boxes and editor sit above the keypad by right.
  if (g_keeper && window && !IsOwnProcess(window)) g_keeper->Check();
}

// Of the windows above the keypad that overlap it and are to be risen over,
// the one highest in the z-order; null when there is none. A second keypad
// is never one: two copies would only swap places.
HWND OnTopKeeper::HighestBuryingWindow() const {
  RECT mine;
  if (!GetWindowRect(keypad_, &mine)) return nullptr;
  HWND highest = nullptr;
  for (HWND above = GetWindow(keypad_, GW_HWNDPREV); above; above = GetWindow(above, GW_HWNDPREV)) {
    RECT theirs, common;
    if (IsOwnProcess(above) || !IsWindowVisible(above) || IsKeypad(above) || !GetWindowRect(above, &theirs) ||
        !IntersectRect(&common, &mine, &theirs)) {
      continue;
    }
    if (ShouldRiseAbove(Describe(above))) highest = above;
  }
  return highest;
}

// Just above the highest main window that buries the keypad, never activated:
// the focus stays in the window the user clicked into, where the keys are to
// go, and a menu or list that window opened stays above the keypad.
void OnTopKeeper::Check() {
  if (!keypad_ || !IsWindowVisible(keypad_)) return;
  const HWND burying = HighestBuryingWindow();
  if (!burying || !guard_.Allow(GetTickCount())) return;
  const HWND above_it = GetWindow(burying, GW_HWNDPREV);
  SetWindowPos(keypad_, above_it ? above_it : HWND_TOPMOST, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

}  // namespace keypad
