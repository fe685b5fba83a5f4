// The display scale as the system reports it, on every Windows the keypad
// runs on: the per-monitor functions where they exist (Windows 8.1 and 10),
// else the one system DPI (Windows 7).
#pragma once

#include <windows.h>

#include "foundation/geometry.h"

namespace keypad {

// WM_DPICHANGED, named here so the program builds with any SDK version.
constexpr UINT kDpiChangedMessage = 0x02E0;

// The scale of a monitor: its effective DPI (Windows 8.1 and later), else the
// system's.
int MonitorDpi(HMONITOR monitor);
// The DPI of the primary monitor, where the keypad first comes up.
int PrimaryMonitorDpi();
// The DPI the window is drawn at now.
int WindowDpi(HWND window);
// The DPI the system itself made its stock objects and metrics for.
int SystemDpi();
// The frame (caption and border) the system draws around `window`'s client
// area at `dpi`, for the window's styles.
FrameThickness WindowFrameAt(HWND window, int dpi);
// A system metric (SM_CXICON, SM_CXSMICON ...) at `dpi`.
int SystemMetricForDpi(int index, int dpi);
// The system's GUI font (DEFAULT_GUI_FONT) as it is at `dpi`: null where the
// stock object itself serves (the system made it for that DPI), else a new
// font of the same description with the height scaled, for the caller to delete.
HFONT CreateGuiFontForDpi(int dpi);

}  // namespace keypad
