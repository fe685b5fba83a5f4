#include "keys/key_output_win32.h"

#include "app/bind_by_name_win32.h"

namespace keypad {

namespace {
using KeybdEventFn = void(WINAPI*)(BYTE, BYTE, DWORD, ULONG_PTR);
}  // namespace

void KeybdEventOutput::KeyEvent(int vk, bool release) {
  static const auto keybd_event_fn = reinterpret_cast<KeybdEventFn>(
      reinterpret_cast<void*>(BindSystemFunction("user32.dll", "keybd_event")));
  keybd_event_fn(static_cast<BYTE>(vk), 0, release ? KEYEVENTF_KEYUP : 0, 0);
}

}  // namespace keypad
