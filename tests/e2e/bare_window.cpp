// The baseline for the keypad's start-up time: the least a Win32 program does
// to show a window (register a class, create the window, show it, run the
// message loop), built with the same toolchain and link options as the
// keypad. scripts/bench compares the keypad's start with this one's under the
// same Wine.
//
//   bare_window.exe [--button]
//
// With --button it is also the floor for a click: one standard button
// (control id kBareButtonId) whose click handler sends the key 1, pressed and
// released, through keybd_event as the keypad sends its keys, and nothing else.
#include <windows.h>

#include <cwchar>

#include "foundation/startup_phases.h"

namespace {

UINT g_phase_message = 0;
DWORD g_entered_us = 0, g_shown_us = 0;

// The performance counter in microseconds, low 32 bits, as the keypad gives it.
DWORD NowUs() {
  LARGE_INTEGER now, frequency;
  QueryPerformanceCounter(&now);
  QueryPerformanceFrequency(&frequency);
  const ULONGLONG ticks = now.QuadPart, per_second = frequency.QuadPart;
  return static_cast<DWORD>(ticks / per_second * 1000000 + ticks % per_second * 1000000 / per_second);
}

constexpr int kBareButtonId = 1;

void SendKeyOne() {
  const BYTE scan = static_cast<BYTE>(MapVirtualKeyW('1', MAPVK_VK_TO_VSC));
  keybd_event('1', scan, 0, 0);
  keybd_event('1', scan, KEYEVENTF_KEYUP, 0);
}

LRESULT CALLBACK BareProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_COMMAND && LOWORD(wparam) == kBareButtonId && HIWORD(wparam) == BN_CLICKED) {
    SendKeyOne();
    return 0;
  }
  if (message == WM_DESTROY) {
    PostQuitMessage(0);
    return 0;
  }
  // The bench asks when the program's own code began and when it had shown
  // its window, as it asks the keypad.
  if (message == g_phase_message && g_phase_message != 0) {
    if (wparam == static_cast<WPARAM>(keypad::StartupPhase::kEntered)) return g_entered_us;
    if (wparam == static_cast<WPARAM>(keypad::StartupPhase::kShown)) return g_shown_us;
    return 0;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR command_line, int) {
  g_entered_us = NowUs();
  g_phase_message = RegisterWindowMessageW(keypad::kStartupPhaseMessage);
  WNDCLASSW wc{};
  wc.lpfnWndProc = BareProc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  wc.lpszClassName = L"KeypadBenchBare";
  if (!RegisterClassW(&wc)) return 1;
  HWND window = CreateWindowExW(0, wc.lpszClassName, L"Bare window", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                                CW_USEDEFAULT, 317, 434, nullptr, nullptr, instance, nullptr);
  if (!window) return 1;
  if (command_line && std::wcsstr(command_line, L"--button")) {
    CreateWindowExW(0, L"Button", L"1", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 10, 10, 60, 60, window,
                    reinterpret_cast<HMENU>(static_cast<INT_PTR>(kBareButtonId)), instance, nullptr);
  }
  ShowWindow(window, SW_SHOW);  // as the keypad shows itself, whatever the caller asked
  UpdateWindow(window);
  g_shown_us = NowUs();
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return static_cast<int>(msg.wParam);
}
