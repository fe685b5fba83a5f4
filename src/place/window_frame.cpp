/*
 * Converts a table's outer size to the window's outer size on a monitor: the frame comes off
 * scaled to the keypad's DPI and goes back on at the monitor's, so only the client area follows
 * the keypad's scale.
 */
#include "place/window_frame.h"

#include "foundation/dpi_rule.h"

namespace keypad {

Size LaidOutClientSize(Size outer, int keypad_dpi, const FrameThickness& frame, int monitor_dpi) {
  return {outer.width - ScaleBetweenDpis(frame.width(), monitor_dpi, keypad_dpi),
          outer.height - ScaleBetweenDpis(frame.height(), monitor_dpi, keypad_dpi)};
}

Size OuterSizeAround(Size client, const FrameThickness& frame) {
  return {client.width + frame.width(), client.height + frame.height()};
}

Size OuterSizeOnMonitor(Size outer, int keypad_dpi, const FrameThickness& frame, int monitor_dpi) {
  return OuterSizeAround(LaidOutClientSize(outer, keypad_dpi, frame, monitor_dpi), frame);
}

}  // namespace keypad
