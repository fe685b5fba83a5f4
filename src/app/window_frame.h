// The keypad's outer size on a monitor. The edition tables give outer sizes:
// the keys' area and the frame (caption and border) the system draws around
// it. Scaled to the keypad's own DPI (its monitor's times 键盘大小) the keys'
// area is what a window of that scale shows, but the system draws the frame
// at the monitor's scale, not at the keypad's: at 150 % on a 100 % monitor a
// frame scaled with the table would be larger than the one drawn, and the
// client area taller than laid out, showing more of the row below the line.
// So the client area is the table's size less the frame at the keypad's DPI,
// exactly as on a monitor of that scale, and the outer size is that client
// area with the frame the system draws at the monitor's DPI.
#pragma once

#include "app/window.h"

namespace keypad {

// How far the system's frame reaches out from the client area on each side,
// in pixels at one DPI.
struct FrameThickness {
  int left = 0, top = 0, right = 0, bottom = 0;
  int width() const { return left + right; }
  int height() const { return top + bottom; }
};

// The client area of the table's outer size `outer` (at the keypad's DPI)
// inside the frame the system draws at that DPI.
Size LaidOutClientSize(Size outer, const FrameThickness& frame_at_keypad_dpi);

// The outer size of a window whose client area is `client` inside `frame`.
Size OuterSizeAround(Size client, const FrameThickness& frame);

// The table's outer size `outer` at the keypad's DPI as the window's outer
// size on a monitor whose frame is `frame_at_monitor_dpi`: the same client
// area, the monitor's frame around it. Where the two DPIs are one (键盘大小
// 100 %) it is `outer` itself.
Size OuterSizeOnMonitor(Size outer, const FrameThickness& frame_at_keypad_dpi,
                        const FrameThickness& frame_at_monitor_dpi);

}  // namespace keypad
