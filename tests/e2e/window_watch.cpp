// What scripts/run shows where Wine draws nowhere (the emulated 32-bit Wine
// with the null graphics driver): waits for the keypad's main window, prints
// its caption, place and size and how many controls it holds, then closes it
// with WM_CLOSE and waits for the program's end, so that scripts/run reports
// the exit code.
//
//   window_watch.exe [seconds, default 300]
//
// It looks for the window by its class: the prefix runs one keypad.
//
// Exit code: 0 when the window appeared and the program ended, 1 otherwise.
#include <windows.h>

#include <cstdio>
#include <cwchar>

#include "foundation/shared_names.h"

namespace {

BOOL CALLBACK TakeMainWindow(HWND window, LPARAM found) {
  wchar_t cls[64] = L"";
  GetClassNameW(window, cls, 64);
  if (wcscmp(cls, keypad::kMainClass) != 0 || !IsWindowVisible(window)) return TRUE;
  *reinterpret_cast<HWND*>(found) = window;
  return FALSE;
}

BOOL CALLBACK CountOne(HWND, LPARAM count) {
  ++*reinterpret_cast<int*>(count);
  return TRUE;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  setvbuf(stdout, nullptr, _IONBF, 0);
  const DWORD limit_ms = (argc > 1 ? static_cast<DWORD>(_wtoi(argv[1])) : 300) * 1000;
  HWND found = nullptr;
  const DWORD start = GetTickCount();
  while (!found && GetTickCount() - start < limit_ms) {
    EnumWindows(TakeMainWindow, reinterpret_cast<LPARAM>(&found));
    if (!found) Sleep(50);
  }
  if (!found) {
    std::printf("window_watch: the keypad's window did not appear\n");
    return 1;
  }
  DWORD process_id = 0;
  GetWindowThreadProcessId(found, &process_id);
  HANDLE process = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, process_id);
  wchar_t caption[64] = L"";
  GetWindowTextW(found, caption, 64);
  RECT r{};
  GetWindowRect(found, &r);
  int controls = 0;
  EnumChildWindows(found, CountOne, reinterpret_cast<LPARAM>(&controls));
  std::printf("window_watch: window \"%ls\" at (%ld, %ld), %ld x %ld, %d controls, after %lu ms\n", caption,
              r.left, r.top, r.right - r.left, r.bottom - r.top, controls, GetTickCount() - start);
  PostMessageW(found, WM_CLOSE, 0, 0);
  const bool ended = process && WaitForSingleObject(process, 60000) == WAIT_OBJECT_0;
  DWORD code = 0;
  if (process) {
    GetExitCodeProcess(process, &code);
    CloseHandle(process);
  }
  if (!ended) {
    std::printf("window_watch: the keypad did not end after WM_CLOSE\n");
    return 1;
  }
  std::printf("window_watch: closed with WM_CLOSE, exit code %lu\n", code);
  return 0;
}
