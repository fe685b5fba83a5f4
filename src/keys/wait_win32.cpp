#include "keys/wait_win32.h"

#include <windows.h>

#include "seam/wait.h"

namespace keypad {

void PumpMessagesFor(int ms, Pumped pumped) {
  const bool all = pumped == Pumped::kEverything;
  const UINT remove = all ? PM_REMOVE : PM_REMOVE | PM_QS_POSTMESSAGE | PM_QS_PAINT | PM_QS_SENDMESSAGE;
  // Without input among them, a wake on input already queued would spin.
  const DWORD wake = all ? QS_ALLINPUT : QS_POSTMESSAGE | QS_TIMER | QS_PAINT | QS_SENDMESSAGE;
  const DWORD flags = all ? MWMO_INPUTAVAILABLE : 0;
  const DWORD start = GetTickCount();
  for (;;) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, remove)) {
      if (msg.message == WM_QUIT) {
        PostQuitMessage(static_cast<int>(msg.wParam));
        return;
      }
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    const DWORD left = MillisecondsLeft(start, GetTickCount(), ms);
    if (left == 0) return;
    MsgWaitForMultipleObjectsEx(0, nullptr, left, wake, flags);
  }
}

}  // namespace keypad
