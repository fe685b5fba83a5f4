/*
 * Tracks the pointer while its primary button is held, in a modal loop under mouse capture that
 * moves the window at each step and dispatches other messages.
 */
#include "place/move_loop_win32.h"

namespace keypad {

bool PointerButtonDown() {
  const int button = GetSystemMetrics(SM_SWAPBUTTON) ? VK_RBUTTON : VK_LBUTTON;
  return (GetAsyncKeyState(button) & 0x8000) != 0;
}

bool FollowPointerWhileHeld(HWND window, POINT pressed_at, const std::function<void(POINT)>& move_to) {
  bool moved = false;
  const auto step = [&] {
    POINT now;
    GetCursorPos(&now);
    // While the pointer still sits at pressed_at, steps are skipped only until the first move;
    // after that, every step calls move_to.
    if (now.x == pressed_at.x && now.y == pressed_at.y && !moved) return;
    moved = true;
    move_to(now);
  };
  // Released before we got here: the drag is over, and went this far.
  if (!PointerButtonDown()) {
    step();
    return moved;
  }
  SetCapture(window);
  step();
  MSG msg;
  while (GetCapture() == window) {
    if (GetMessageW(&msg, nullptr, 0, 0) <= 0) {
      ReleaseCapture();
      PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    if (msg.message == WM_MOUSEMOVE || msg.message == WM_LBUTTONUP) {
      step();
      // Capture ends on the button's release or on a move reported without MK_LBUTTON, and that
      // ends the loop.
      if (msg.message == WM_LBUTTONUP || !(msg.wParam & MK_LBUTTON)) ReleaseCapture();
      continue;
    }
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return moved;
}

}  // namespace keypad
