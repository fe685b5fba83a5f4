#include "controls/touch_win32.h"

#include <windowsx.h>

#include "controls/touch.h"
#include "foundation/shared_names.h"

namespace keypad {

void HoldGestureStatus(HWND window, std::uint32_t status) {
  SetPropW(window, touch::kGestureProperty, reinterpret_cast<HANDLE>(static_cast<ULONG_PTR>(status)));
}

std::uint32_t GestureStatusAtPoint(HWND keypad, const Edition& edition, LPARAM point) {
  POINT at{GET_X_LPARAM(point), GET_Y_LPARAM(point)};
  int index = -1;
  if (ScreenToClient(keypad, &at)) {
    // A control hidden by the arrangement is not under the finger.
    const HWND child = ChildWindowFromPointEx(keypad, at, CWP_SKIPINVISIBLE | CWP_SKIPTRANSPARENT);
    if (child && child != keypad) index = GetDlgCtrlID(child) - kFirstControlId;
  }
  return touch::GestureStatusAt(edition, index);
}

}  // namespace keypad
