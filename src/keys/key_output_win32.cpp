#include "keys/key_output_win32.h"

#include "app/bind_by_name_win32.h"

namespace keypad {

namespace {
using KeybdEventFn = void(WINAPI*)(BYTE, BYTE, DWORD, ULONG_PTR);
}  // namespace

void KeybdEventOutput::KeyEvent(int vk, bool release) {
  // Bound by name once, from the system's user32 alone (BindSystemFunction),
  // never from the exe's folder first: the keypad runs elevated, and a
  // user32.dll that someone without administrator rights put beside it would
  // run with those rights.
  static const auto keybd_event_fn = reinterpret_cast<KeybdEventFn>(
      reinterpret_cast<void*>(BindSystemFunction("user32.dll", "keybd_event")));
  keybd_event_fn(static_cast<BYTE>(vk), 0, release ? KEYEVENTF_KEYUP : 0, 0);
}

}  // namespace keypad
