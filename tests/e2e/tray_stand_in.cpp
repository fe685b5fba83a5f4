#include "tray_stand_in.h"

#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

namespace tray_stand_in {
namespace {

// Set once, by the stand-in's thread before the driver's goes on.
bool g_running = false;

// The start of what Wine's shell32 sends with each call (COPYDATASTRUCT:
// dwData is the NIM_ message, lpData this and the icon's bits, cbData their
// size): the icon's window and number, which fields the call sets, the
// callback, the tip and state, and the balloon's text.
struct NotifyStart {
  LONG window;
  UINT id;
  UINT flags;
  UINT callback_message;
  WCHAR tip[128];
  DWORD state;
  DWORD state_mask;
  WCHAR info[256];  // the balloon's text (NIF_INFO)
};

// A balloon stays this long, as Wine's taskbar keeps one.
constexpr DWORD kBalloonMs = 10000;

// The balloons shown now, which the driver's thread reads while ours writes.
struct Shown {
  CRITICAL_SECTION lock;
  std::vector<Balloon> balloons;
  Shown() { InitializeCriticalSection(&lock); }
};

Shown& BalloonsShown() {
  static Shown shown;
  return shown;
}

void SetBalloon(HWND window, UINT id, const std::wstring& text) {
  Shown& shown = BalloonsShown();
  EnterCriticalSection(&shown.lock);
  auto& list = shown.balloons;
  list.erase(std::remove_if(list.begin(), list.end(),
                            [&](const Balloon& b) { return b.window == window && b.id == id; }),
             list.end());
  if (!text.empty()) list.push_back({window, id, text, GetTickCount()});
  LeaveCriticalSection(&shown.lock);
}

struct Icon {
  HWND window;
  UINT id;
  UINT callback_message;  // 0 until a call sets one
};

std::vector<Icon>& Icons() {
  static std::vector<Icon> icons;
  return icons;
}

Icon* Find(HWND window, UINT id) {
  for (Icon& icon : Icons()) {
    if (icon.window == window && icon.id == id) return &icon;
  }
  return nullptr;
}

LRESULT Notify(HWND window, const COPYDATASTRUCT& data) {
  NotifyStart call;
  if (!data.lpData || data.cbData < sizeof call) return FALSE;
  std::memcpy(&call, data.lpData, sizeof call);
  // Wine spells the window as 32 bits whatever the build.
  if (HandleToLong(window) != call.window) return FALSE;
  Icon* icon = Find(window, call.id);
  // An empty text takes a balloon away, as in the shell.
  const bool balloon = (call.flags & NIF_INFO) != 0;
  const std::wstring text = balloon ? std::wstring(call.info, wcsnlen(call.info, 256)) : std::wstring();
  switch (data.dwData) {
    case NIM_ADD:
      if (icon) return FALSE;
      Icons().push_back({window, call.id, (call.flags & NIF_MESSAGE) ? call.callback_message : 0});
      if (balloon) SetBalloon(window, call.id, text);
      return TRUE;
    case NIM_MODIFY:
      if (!icon) return FALSE;
      if (call.flags & NIF_MESSAGE) icon->callback_message = call.callback_message;
      if (balloon) SetBalloon(window, call.id, text);
      return TRUE;
    case NIM_DELETE:
      if (!icon) return FALSE;
      Icons().erase(Icons().begin() + (icon - Icons().data()));
      SetBalloon(window, call.id, L"");
      return TRUE;
    case NIM_SETFOCUS:
    case NIM_SETVERSION:
      return icon != nullptr;
    default:
      return FALSE;
  }
}

// The icon at a place in the bar: slots of a small icon's width and a margin,
// counted from the right end.
Icon* IconAt(HWND bar, int x) {
  RECT client;
  GetClientRect(bar, &client);
  const int slot = GetSystemMetrics(SM_CXSMICON) + 4;
  const int index = (client.right - 1 - x) / slot;
  if (x < 0 || index < 0 || index >= static_cast<int>(Icons().size())) return nullptr;
  return &Icons()[static_cast<size_t>(index)];
}

bool IsMouseButton(UINT message) {
  return (message >= WM_LBUTTONDOWN && message <= WM_MBUTTONDBLCLK) || message == WM_MOUSEMOVE;
}

LRESULT CALLBACK BarProc(HWND bar, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_COPYDATA) {
    return Notify(reinterpret_cast<HWND>(wparam), *reinterpret_cast<const COPYDATASTRUCT*>(lparam));
  }
  if (message == WM_MOUSEACTIVATE) return MA_NOACTIVATE;
  if (IsMouseButton(message)) {
    const Icon* icon = IconAt(bar, static_cast<short>(LOWORD(lparam)));
    // As Windows' taskbar, it becomes the foreground window at a press on
    // its notification area, before the icon's owner hears of the click.
    if (icon && message != WM_MOUSEMOVE) SetForegroundWindow(bar);
    if (icon && icon->callback_message) PostMessageW(icon->window, icon->callback_message, icon->id, message);
    return 0;
  }
  return DefWindowProcW(bar, message, wparam, lparam);
}

struct Start {
  HANDLE ready;
  bool ok;
};

DWORD WINAPI BarThread(void* parameter) {
  auto* start = static_cast<Start*>(parameter);
  WNDCLASSW bar_class{};
  bar_class.style = CS_DBLCLKS;
  bar_class.lpfnWndProc = BarProc;
  bar_class.hInstance = GetModuleHandleW(nullptr);
  bar_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  bar_class.lpszClassName = L"Shell_TrayWnd";
  // Along the bottom of the screen, where a taskbar is.
  constexpr int kHeight = 28;
  const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
  HWND bar = RegisterClassW(&bar_class)
                 ? CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, bar_class.lpszClassName, nullptr,
                                   WS_POPUP | WS_VISIBLE, 0, height - kHeight, width, kHeight, nullptr,
                                   nullptr, bar_class.hInstance, nullptr)
                 : nullptr;
  // Not activated as it appears, but activatable afterwards: it takes the
  // foreground at a press on an icon, as Windows' taskbar does.
  if (bar) SetWindowLongW(bar, GWL_EXSTYLE, WS_EX_TOOLWINDOW);
  start->ok = bar != nullptr;
  g_running = start->ok;
  SetEvent(start->ready);
  if (!bar) return 1;
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
  return 0;
}

}  // namespace

bool StartIfNoTaskbar() {
  if (FindWindowW(L"Shell_TrayWnd", nullptr)) return true;
  BalloonsShown();  // made before two threads can ask for it
  Start start{CreateEventW(nullptr, TRUE, FALSE, nullptr), false};
  HANDLE thread = start.ready ? CreateThread(nullptr, 0, BarThread, &start, 0, nullptr) : nullptr;
  if (thread) {
    WaitForSingleObject(start.ready, INFINITE);
    CloseHandle(thread);
  }
  if (start.ready) CloseHandle(start.ready);
  return start.ok;
}

std::vector<Balloon> Balloons() {
  Shown& shown = BalloonsShown();
  EnterCriticalSection(&shown.lock);
  auto& list = shown.balloons;
  const DWORD tick = GetTickCount();
  list.erase(std::remove_if(list.begin(), list.end(),
                            [&](const Balloon& b) { return tick - b.since >= kBalloonMs; }),
             list.end());
  std::vector<Balloon> now = list;
  LeaveCriticalSection(&shown.lock);
  return now;
}

bool Running() {
  return g_running;
}

}  // namespace tray_stand_in
