#include "window/message_boxes_win32.h"

#include <windows.h>

#include "foundation/text_win32.h"

namespace keypad {

void Win32MessageBoxes::ShowMessage(const std::string& text, const std::string& title, bool topmost) {
  // A message box takes the foreground; give it back to the terminal afterwards
  // so that the rest of a code still goes there.
  HWND previous = GetForegroundWindow();
  MessageBoxW(nullptr, Widen(text).c_str(), Widen(title).c_str(),
              MB_OK | MB_TASKMODAL | (topmost ? MB_TOPMOST : 0));
  if (previous && IsWindow(previous) && GetForegroundWindow() != previous) SetForegroundWindow(previous);
}

}  // namespace keypad
