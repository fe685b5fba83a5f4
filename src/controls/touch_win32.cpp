#include "controls/touch_win32.h"

#include <windowsx.h>

#include "controls/touch.h"
#include "foundation/shared_names.h"

namespace keypad {

void HoldGestureStatus(HWND window, std::uint32_t status) {
  SetPropW(window, touch::kGestureProperty, reinterpret_cast<HANDLE>(static_cast<ULONG_PTR>(status)));
}

std::uint32_t GestureStatusAtPoint(HWND keypad, const Edition& edition, LPARAM point) {
  return touch::GestureStatusAt(edition,
                                ControlIndexAt(keypad, POINT{GET_X_LPARAM(point), GET_Y_LPARAM(point)}));
}

int ControlIndexAt(HWND keypad, POINT screen) {
  POINT at = screen;
  if (!ScreenToClient(keypad, &at)) return -1;
  // A control hidden by the arrangement is not under the finger.
  const HWND child = ChildWindowFromPointEx(keypad, at, CWP_SKIPINVISIBLE | CWP_SKIPTRANSPARENT);
  if (!child || child == keypad) return -1;
  const int id = GetDlgCtrlID(child);  // the target line has none
  return id < kFirstControlId ? -1 : id - kFirstControlId;
}

}  // namespace keypad
