#include "keys/key_output_win32.h"

#include <array>

#include "app/bind_by_name_win32.h"
#include "keys/virtual_keys.h"

namespace keypad {

namespace {

using KeybdEventFn = void(WINAPI*)(BYTE, BYTE, DWORD, ULONG_PTR);

// The scan code of every virtual key in the keyboard layout of the moment the
// keypad sends its first key: looked up once, not on each key.
std::array<BYTE, 256> LayoutScanCodes() {
  std::array<BYTE, 256> scans{};
  for (UINT key = 0; key < scans.size(); ++key) {
    scans[key] = static_cast<BYTE>(MapVirtualKeyW(key, MAPVK_VK_TO_VSC));
  }
  return scans;
}

}  // namespace

void KeybdEventOutput::KeyEvent(int vk, bool release) {
  // Bound by name once, at the first key of the run, and used for every key
  // after it: a binding that fails ends in the program's one failure box, and
  // every key goes through this one entry point. Taken from the system folder
  // alone (BindSystemFunction); user32 is a known DLL, so no other copy could
  // be loaded anyway.
  static const auto keybd_event_fn = reinterpret_cast<KeybdEventFn>(
      reinterpret_cast<void*>(BindSystemFunction("user32.dll", "keybd_event")));
  static const std::array<BYTE, 256> scans = LayoutScanCodes();
  const BYTE key = static_cast<BYTE>(vk);
  DWORD flags = release ? KEYEVENTF_KEYUP : 0;
  if (vk::IsExtended(key)) flags |= KEYEVENTF_EXTENDEDKEY;
  keybd_event_fn(key, scans[key], flags, 0);
}

}  // namespace keypad
