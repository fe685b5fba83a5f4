// The keypad's outer size on a monitor. The edition tables give outer sizes:
// the keys' area and the frame (caption and border) around it. At 键盘大小
// 100 % the window has the table's outer size at the monitor's scale, as it
// always had; at a larger size its client area is that one times the size,
// while the system still draws the frame at the monitor's scale, not at the
// keypad's. A frame scaled with the table would leave the client area taller
// than laid out, showing more of the row below the target line (live keys a
// finger can touch by mistake) than at 100 %.
#pragma once

#include "foundation/geometry.h"

namespace keypad {

// The client area laid out for the table's outer size `outer` at the
// keypad's DPI, on a monitor of `monitor_dpi` whose frame is `frame`: the
// table's size less that frame scaled to the keypad's DPI, which is the
// client area the keypad has there at 100 %, times its size.
Size LaidOutClientSize(Size outer, int keypad_dpi, const FrameThickness& frame, int monitor_dpi);

// The outer size of a window whose client area is `client` inside `frame`.
Size OuterSizeAround(Size client, const FrameThickness& frame);

// The window's outer size for the table's `outer` at the keypad's DPI on a
// monitor of `monitor_dpi` whose frame is `frame`: the client area laid out,
// in the frame the system draws there. Where the two DPIs are one (键盘大小
// 100 %) it is `outer` itself.
Size OuterSizeOnMonitor(Size outer, int keypad_dpi, const FrameThickness& frame, int monitor_dpi);

}  // namespace keypad
