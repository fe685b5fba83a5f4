#include "keys/key_output_win32.h"

#include "app/bind_by_name_win32.h"

namespace keypad {

namespace {
using KeybdEventFn = void(WINAPI*)(BYTE, BYTE, DWORD, ULONG_PTR);
}  // namespace

void KeybdEventOutput::KeyEvent(int vk, bool release) {
  // Bound by name once, at the first key of the run, and used for every key
  // after it: a binding that fails ends in the program's one failure box, and
  // every key goes through this one entry point. Taken from the system folder
  // alone (BindSystemFunction); user32 is a known DLL, so no other copy could
  // be loaded anyway.
  static const auto keybd_event_fn = reinterpret_cast<KeybdEventFn>(
      reinterpret_cast<void*>(BindSystemFunction("user32.dll", "keybd_event")));
  keybd_event_fn(static_cast<BYTE>(vk), 0, release ? KEYEVENTF_KEYUP : 0, 0);
}

}  // namespace keypad
