#pragma once

#include "keys/key_output.h"

namespace keypad {

// keybd_event of user32, bound by name at the first keystroke of the run.
class KeybdEventOutput : public KeyOutput {
 public:
  void KeyEvent(int vk, bool release) override;
};

}  // namespace keypad
