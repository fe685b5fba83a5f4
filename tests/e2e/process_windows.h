// What the driver (of another process) and the probe hook (of its own) count
// and look through alike: a process's threads and its top-level windows.
// Header-only, as the hook is a library of its own.
#pragma once

#include <windows.h>
// After windows.h, which it needs.
#include <tlhelp32.h>

namespace process_windows {

// The threads of a process as Toolhelp lists them; -1 if it cannot.
inline int ThreadCount(DWORD process_id) {
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return -1;
  int count = 0;
  THREADENTRY32 entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry)) {
    if (entry.th32OwnerProcessID == process_id) ++count;
  }
  CloseHandle(snapshot);
  return count;
}

template <typename Visit>
struct TopWindowWalk {
  DWORD process_id;
  Visit* visit;
  // A named callback, not a lambda: the 32-bit build needs its stdcall.
  static BOOL CALLBACK Each(HWND window, LPARAM lparam) {
    auto* walk = reinterpret_cast<TopWindowWalk*>(lparam);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    return owner != walk->process_id || (*walk->visit)(window) ? TRUE : FALSE;
  }
};

// Calls visit(window) for each top-level window of a process, until it
// returns false.
template <typename Visit>
void ForEachTopWindow(DWORD process_id, Visit visit) {
  TopWindowWalk<Visit> walk{process_id, &visit};
  EnumWindows(TopWindowWalk<Visit>::Each, reinterpret_cast<LPARAM>(&walk));
}

}  // namespace process_windows
