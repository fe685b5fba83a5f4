#include "app/window_frame.h"

namespace keypad {

Size LaidOutClientSize(Size outer, const FrameThickness& frame_at_keypad_dpi) {
  return {outer.width - frame_at_keypad_dpi.width(), outer.height - frame_at_keypad_dpi.height()};
}

Size OuterSizeAround(Size client, const FrameThickness& frame) {
  return {client.width + frame.width(), client.height + frame.height()};
}

Size OuterSizeOnMonitor(Size outer, const FrameThickness& frame_at_keypad_dpi,
                        const FrameThickness& frame_at_monitor_dpi) {
  return OuterSizeAround(LaidOutClientSize(outer, frame_at_keypad_dpi), frame_at_monitor_dpi);
}

}  // namespace keypad
