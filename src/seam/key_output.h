// The one way the keypad puts keystrokes into the system's input stream.
#pragma once

#include <cstdint>

namespace keypad {

class KeyOutput {
 public:
  virtual ~KeyOutput() = default;
  // One keyboard event of virtual-key code `vk`, as a keyboard sends it: with
  // the scan code of the key `vk` is on in the keyboard layout of the window
  // in front at this event, which receives it (the keypad's own layout when no
  // window is in front), and the extended flag where the key is an extended
  // one (vk::IsExtended).
  virtual void KeyEvent(int vk, bool release) = 0;
  // The window that receives keys now, the one in front: the same id for as
  // long as that window is in front, 0 while none is.
  virtual std::uintptr_t WindowInFront() = 0;
};

}  // namespace keypad
