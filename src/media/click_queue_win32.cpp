#include "media/click_queue_win32.h"

#include "media/click_sound_win32.h"
#include "media/pending_clicks.h"

namespace keypad {

namespace {
PendingClicks g_pending;  // the interface thread's alone
}  // namespace

void QueueClick(HWND window) {
  if (!g_pending.Add()) return;  // a reminder is on its way and takes this one too
  // A full queue or a window gone: better the sound now than never.
  if (!PostMessageW(window, kPlayQueuedClicks, 0, 0)) PlayQueuedClicks();
}

void Win32ClickDevice::StartClick() {
  QueueClick(main_window_);
}

void PlayQueuedClicks() {
  for (int n = g_pending.TakeAll(); n > 0; --n) PlayClickResource();
}

}  // namespace keypad
