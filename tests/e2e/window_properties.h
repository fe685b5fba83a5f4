// The window properties a window carries, counted alike by the driver and by
// the skin engine's demo: the system looks one up by asking the window
// manager, which under Wine is a round trip to its server, so the keypad's
// buttons should carry none of the engine's or its own.
#pragma once

#include <windows.h>

namespace window_properties {

inline BOOL CALLBACK CountOne(HWND, LPWSTR, HANDLE, ULONG_PTR count) {
  ++*reinterpret_cast<int*>(count);
  return TRUE;
}

inline int Count(HWND window) {
  int count = 0;
  EnumPropsExW(window, CountOne, reinterpret_cast<LPARAM>(&count));
  return count;
}

}  // namespace window_properties
