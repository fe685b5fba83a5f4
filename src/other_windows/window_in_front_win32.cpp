#include "other_windows/window_in_front_win32.h"

#include "foundation/text_win32.h"
#include "other_windows/stay_on_top_win32.h"

namespace keypad {

namespace {

HWND AsWindow(std::uintptr_t id) {
  return reinterpret_cast<HWND>(id);
}

}  // namespace

void ShowTopmost(HWND window, bool activate) {
  SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  // SW_SHOW, and SW_RESTORE out of a minimised or maximised state, would
  // activate it whatever its non-activating style says, and take the focus
  // from the terminal. SW_SHOWNOACTIVATE restores without that.
  if (IsIconic(window) || IsZoomed(window)) ShowWindow(window, activate ? SW_RESTORE : SW_SHOWNOACTIVATE);
  ShowWindow(window, activate ? SW_SHOW : SW_SHOWNA);
}

ForegroundWindow DescribeWindow(HWND window) {
  ForegroundWindow seen;
  seen.id = reinterpret_cast<std::uintptr_t>(window);
  if (window) {
    wchar_t cls[256] = L"";
    GetClassNameW(window, cls, 256);
    seen.class_name = Narrow(cls);
    seen.ours = IsOwnProcess(window);
  }
  return seen;
}

ForegroundWindow DescribeForeground() {
  return DescribeWindow(GetForegroundWindow());
}

bool IsWindowShown(std::uintptr_t window) {
  return IsWindow(AsWindow(window)) && IsWindowVisible(AsWindow(window));
}

}  // namespace keypad
