/*
 * Moves a window with the pointer by offsetting its top-left at the start by how far the cursor
 * has gone from the press point. It runs its own capture loop until the button comes up.
 * PointerButtonDown reads the button's current state, so a release that came before the loop began
 * is seen at once.
 */
#include "app/move_loop_win32.h"

namespace keypad {

namespace {

// With origin 100,100, a press at 10,10 and the cursor now at 30,15, the window goes to 120,105
// and this returns true.
bool MoveBy(HWND window, const RECT& origin, POINT start, POINT now) {
  SetWindowPos(window, nullptr, origin.left + now.x - start.x, origin.top + now.y - start.y, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  return now.x != start.x || now.y != start.y;
}

}  // namespace

bool PointerButtonDown() {
  // With buttons swapped the primary is the physical right button, which GetAsyncKeyState knows as
  // VK_RBUTTON.
  const int button = GetSystemMetrics(SM_SWAPBUTTON) ? VK_RBUTTON : VK_LBUTTON;
  return (GetAsyncKeyState(button) & 0x8000) != 0;
}

bool FollowPointerWhileHeld(HWND window, POINT pressed_at) {
  const POINT start = pressed_at;
  RECT origin;
  GetWindowRect(window, &origin);
  POINT now;
  GetCursorPos(&now);
  // Released before we got here: the drag is over, and went this far.
  if (!PointerButtonDown()) return MoveBy(window, origin, start, now);
  SetCapture(window);
  bool moved = MoveBy(window, origin, start, now);
  MSG msg;
  while (GetCapture() == window) {
    // GetMessageW gives 0 for WM_QUIT and -1 on error. Either ends the drag, and the quit code is
    // posted again.
    if (GetMessageW(&msg, nullptr, 0, 0) <= 0) {
      ReleaseCapture();
      PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    if (msg.message == WM_MOUSEMOVE || msg.message == WM_LBUTTONUP) {
      GetCursorPos(&now);
      moved = MoveBy(window, origin, start, now) || moved;
      // A move that reports the left button up means the release was missed, so capture ends there
      // too.
      if (msg.message == WM_LBUTTONUP || !(msg.wParam & MK_LBUTTON)) ReleaseCapture();
      continue;
    }
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return moved;
}

}  // namespace keypad
