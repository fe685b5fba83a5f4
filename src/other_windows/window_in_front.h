// The window in front as the keypad tells it apart: another program's, one
// of its own, or one of the shell's that a click on the taskbar or the tray
// passes through.
#pragma once

#include <cstdint>
#include <string>

namespace keypad {

// A window in front, as the keypad sees it.
struct ForegroundWindow {
  std::uintptr_t id = 0;  // 0: no window is in front
  std::string class_name;
  bool ours = false;  // one of the keypad's own process
};

// The shell's windows a click on the tray icon passes through: the taskbar
// (on any monitor), its notification area, the overflow of hidden icons.
bool IsShellTrayWindow(const std::string& class_name);

}  // namespace keypad
