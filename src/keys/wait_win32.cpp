#include "keys/wait_win32.h"

#include <windows.h>

#include "keys/wait.h"

namespace keypad {

void PumpMessagesFor(int ms) {
  const DWORD start = GetTickCount();
  for (;;) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) {
        PostQuitMessage(static_cast<int>(msg.wParam));
        return;
      }
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    const DWORD left = MillisecondsLeft(start, GetTickCount(), ms);
    if (left == 0) return;
    MsgWaitForMultipleObjectsEx(0, nullptr, left, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
  }
}

}  // namespace keypad
