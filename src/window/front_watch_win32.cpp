#include "window/front_watch_win32.h"

#include "foundation/window_messages.h"

namespace keypad {

void FrontWatch::Notice() {
  on_top_.Check();
  Look();
}

// The line and the tray's show learn the window in front from one look, so
// that a show or the tray menu gives the foreground back to the very window
// the line showed. Two looks a moment apart can disagree: under Wine the
// foreground is no window for a moment while it passes to another program.
void FrontWatch::Look() {
  line_.Look();
  TellTray();
}

void FrontWatch::TellTray() {
  const WindowInFront& seen = line_.in_front();
  tray_.NoticeForeground(ForegroundWindow{seen.id, seen.class_name, seen.ours});
}

bool FrontWatch::OnTimer(UINT_PTR timer) {
  if (timer == kOnTopTimer) {
    on_top_.Check();
  } else if (timer != kTargetLineTimer) {
    return false;
  }
  // kTargetLineTimer is Wine's stand-in for the system's reports of a new
  // window in front.
  Look();
  return true;
}

}  // namespace keypad
