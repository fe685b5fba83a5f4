#include "target/key_desk_win32.h"

#include "foundation/text_win32.h"
#include "keys/wait_win32.h"
#include "other_windows/window_in_front_win32.h"

namespace keypad {

namespace {

HWND Handle(std::uintptr_t window) {
  return reinterpret_cast<HWND>(window);
}

}  // namespace

namespace {

// What a key needs to know of the window in front: which it is, not its title.
WindowInFront DescribeKind(HWND window, HWND keypad) {
  WindowInFront d;
  const ForegroundWindow seen = DescribeWindow(window);
  d.id = seen.id;
  d.class_name = seen.class_name;
  d.ours = seen.ours;
  d.keypad = window != nullptr && window == keypad;
  return d;
}

}  // namespace

WindowInFront DescribeWindowInFront(HWND window, HWND keypad) {
  WindowInFront d = DescribeKind(window, keypad);
  if (window == nullptr) return d;
  wchar_t title[256] = {};
  const int length = InternalGetWindowText(window, title, 256);
  d.title = Narrow(std::wstring(title, length > 0 ? length : 0));
  return d;
}

void Win32KeyDesk::Seen(HWND window, const WindowInFront& described) {
  described_ = window;
  kind_ = described;
}

WindowInFront Win32KeyDesk::InFront() {
  const HWND front = GetForegroundWindow();
  if (front == nullptr || front != described_) Seen(front, DescribeKind(front, keypad_));
  return kind_;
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

// ShowWindow on another program's window waits for that program's thread;
// the asynchronous form only posts the request, so a hung terminal stays
// minimised and the key is refused rather than the keypad hung.
void Win32KeyDesk::AskForward(std::uintptr_t window) {
  const HWND w = Handle(window);
  if (IsIconic(w)) ShowWindowAsync(w, SW_RESTORE);
  SetForegroundWindow(w);
}

PinnedWindowState Win32KeyDesk::StateOf(std::uintptr_t window) {
  const HWND w = Handle(window);
  PinnedWindowState state;
  const HWND front = GetForegroundWindow();
  state.front_belongs = front != nullptr && BelongsTo(reinterpret_cast<std::uintptr_t>(front), window);
  state.minimised = IsIconic(w) != FALSE;
  state.hung = IsHungAppWindow(w) != FALSE;
  GUITHREADINFO info = {};
  info.cbSize = sizeof info;
  if (!GetGUIThreadInfo(GetWindowThreadProcessId(w, nullptr), &info)) {
    // Nothing known of its focus: the window in front takes the key.
    state.focus_belongs = true;
  } else if (info.hwndFocus != nullptr) {
    // In the window, or in a window it owns (an order form, a confirmation).
    const HWND root = GetAncestor(info.hwndFocus, GA_ROOT);
    state.focus_belongs = BelongsTo(reinterpret_cast<std::uintptr_t>(root), window);
  }
  return state;
}

void Win32KeyDesk::Pause(int ms) {
  PumpMessagesFor(ms, Pumped::kAllButInput);
}

}  // namespace keypad
