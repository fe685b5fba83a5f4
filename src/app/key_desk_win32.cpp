#include "app/key_desk_win32.h"

#include <windows.h>

#include "app/tray_toggle_win32.h"

namespace keypad {

namespace {

HWND Handle(std::uintptr_t window) {
  return reinterpret_cast<HWND>(window);
}

// How long a window brought forward may take to be in front with its focused
// control: its own thread takes the activation when it gets to it.
constexpr DWORD kForwardWaitMs = 300;

// The window is in front and its thread has put the focus back into it.
bool InFrontWithFocus(HWND window) {
  if (GetForegroundWindow() != window) return false;
  GUITHREADINFO info = {};
  info.cbSize = sizeof info;
  if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info)) return true;
  return info.hwndFocus == window || (info.hwndFocus != nullptr && IsChild(window, info.hwndFocus));
}

}  // namespace

std::uintptr_t Win32KeyDesk::Foreground() {
  return reinterpret_cast<std::uintptr_t>(GetForegroundWindow());
}

bool Win32KeyDesk::IsWindowThere(std::uintptr_t window) {
  return IsWindowShown(window);
}

bool Win32KeyDesk::BelongsTo(std::uintptr_t window, std::uintptr_t owner) {
  for (HWND w = Handle(window); w != nullptr; w = GetWindow(w, GW_OWNER)) {
    if (w == Handle(owner)) return true;
  }
  return false;
}

// Asked once, right after the trader's tap on a key: the system lets the
// process that received the last input bring a window forward. Nothing else
// is tried (no attaching to the other thread's input, no simulated keys);
// where the system refuses, the caller sends nothing.
bool Win32KeyDesk::BringForward(std::uintptr_t window) {
  const HWND w = Handle(window);
  if (IsIconic(w)) ShowWindow(w, SW_RESTORE);
  SetForegroundWindow(w);
  const DWORD start = GetTickCount();
  while (!InFrontWithFocus(w) && GetTickCount() - start < kForwardWaitMs) Sleep(5);
  return GetForegroundWindow() == w;
}

}  // namespace keypad
