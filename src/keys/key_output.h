// The one way the keypad puts keystrokes into the system's input stream.
#pragma once

namespace keypad {

class KeyOutput {
 public:
  virtual ~KeyOutput() = default;
  // One keyboard event: virtual-key code, scan code 0, no extended flag.
  virtual void KeyEvent(int vk, bool release) = 0;
};

}  // namespace keypad
