#include "app/move_loop_win32.h"

namespace keypad {

bool FollowPointerWhileHeld(HWND window) {
  const int button = GetSystemMetrics(SM_SWAPBUTTON) ? VK_RBUTTON : VK_LBUTTON;
  if (!(GetAsyncKeyState(button) & 0x8000)) return false;  // released before we got here
  POINT start;
  GetCursorPos(&start);
  RECT origin;
  GetWindowRect(window, &origin);
  SetCapture(window);
  bool moved = false;
  MSG msg;
  while (GetCapture() == window) {
    if (GetMessageW(&msg, nullptr, 0, 0) <= 0) {
      ReleaseCapture();
      PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    if (msg.message == WM_MOUSEMOVE || msg.message == WM_LBUTTONUP) {
      POINT now;
      GetCursorPos(&now);
      if (now.x != start.x || now.y != start.y) moved = true;
      SetWindowPos(window, nullptr, origin.left + now.x - start.x, origin.top + now.y - start.y, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      if (msg.message == WM_LBUTTONUP || !(msg.wParam & MK_LBUTTON)) ReleaseCapture();
      continue;
    }
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return moved;
}

}  // namespace keypad
