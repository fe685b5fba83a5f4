#include "keys/fixed_keys.h"

#include "keys/send_keys.h"
#include "media/click_sound.h"

namespace keypad {

void PressFixedKey(Keypad& k, const ControlSpec& control) {
  if (control.action == Action::kChord) {
    SendChord(k.keys, control.param & 0xFF, control.param >> 8);
  } else {
    SendKey(k.keys, control.param, 0);
  }
  PlayClick(k);
}

}  // namespace keypad
