/*
 * Tells the shell's tray windows apart by exact, case-sensitive class name.
 */
#include "other_windows/window_in_front.h"

namespace keypad {

bool IsShellTrayWindow(const std::string& class_name) {
  return class_name == "Shell_TrayWnd" || class_name == "Shell_SecondaryTrayWnd" ||
         class_name == "NotifyIconOverflowWindow" || class_name == "TopLevelWindowForOverflowXamlIsland";
}

}  // namespace keypad
