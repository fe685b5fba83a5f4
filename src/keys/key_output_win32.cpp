#include "keys/key_output_win32.h"

#include <windows.h>

#include "foundation/bind_by_name_win32.h"
#include "foundation/virtual_keys.h"

namespace keypad {

namespace {

using KeybdEventFn = void(WINAPI*)(BYTE, BYTE, DWORD, ULONG_PTR);

}  // namespace

ThreadId Win32KeyboardLayouts::ThreadInFront() {
  // The key goes to the thread of the foreground window. None while the
  // desktop switches; GetWindowThreadProcessId gives 0 too for a window
  // that has just gone.
  const HWND front = GetForegroundWindow();
  return front ? GetWindowThreadProcessId(front, nullptr) : 0;
}

LayoutId Win32KeyboardLayouts::LayoutOf(ThreadId thread) {
  // Thread 0 is the calling thread's own, the keypad's.
  return reinterpret_cast<LayoutId>(GetKeyboardLayout(thread));
}

int Win32KeyboardLayouts::ScanCode(int vk, LayoutId layout) {
  return static_cast<int>(
      MapVirtualKeyExW(static_cast<UINT>(vk), MAPVK_VK_TO_VSC, reinterpret_cast<HKL>(layout)));
}

void KeybdEventOutput::KeyEvent(int vk, bool release) {
  // Bound by name once, at the first key of the run, and used for every key
  // after it: a binding that fails ends in the program's one failure box, and
  // every key goes through this one entry point. Taken from the system folder
  // alone (BindSystemFunction); user32 is a known DLL, so no other copy could
  // be loaded anyway.
  static const auto keybd_event_fn = reinterpret_cast<KeybdEventFn>(
      reinterpret_cast<void*>(BindSystemFunction("user32.dll", "keybd_event")));
  const BYTE key = static_cast<BYTE>(vk);
  DWORD flags = release ? KEYEVENTF_KEYUP : 0;
  if (vk::IsExtended(key)) flags |= KEYEVENTF_EXTENDEDKEY;
  keybd_event_fn(key, scans_.ScanCodeInFront(key), flags, 0);
}

std::uintptr_t KeybdEventOutput::WindowInFront() {
  return reinterpret_cast<std::uintptr_t>(GetForegroundWindow());
}

}  // namespace keypad
