// A stand-in for the shell's taskbar, for a Wine that has none (the null
// graphics driver, where the desktop's own taskbar does not run). It answers
// what Wine's Shell_NotifyIcon sends the taskbar window ("Shell_TrayWnd", a
// WM_COPYDATA per call) as the shell's notification area does: an icon is
// added once, changed and removed only while it is there, and an icon whose
// window has gone stays until it is removed. A mouse button at an icon's place
// (the icons sit at the bar's right end, the first at the very end) goes to
// the icon's window as its callback message, as the shell sends it, and the
// stand-in takes the foreground at the press, as Windows' taskbar does. A
// balloon is kept as text for the driver to read (see Balloons).
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace tray_stand_in {

// A balloon an icon shows: its text, from when (GetTickCount). Each goes
// after 10 s, as in Wine's taskbar, or when its icon goes or an empty text
// takes it away.
struct Balloon {
  HWND window;
  UINT id;
  std::wstring text;
  DWORD since;
};

// Runs the stand-in on a thread of its own for the rest of the process,
// unless a taskbar exists already. True if one runs (this one or the
// desktop's).
bool StartIfNoTaskbar();
// Whether this process runs the stand-in.
bool Running();
// The balloons the stand-in shows now.
std::vector<Balloon> Balloons();

}  // namespace tray_stand_in
