#include "keys/fixed_keys.h"

#include "keys/send_keys.h"
#include "media/click_sound.h"

namespace keypad {

void PressFixedKey(Keypad& k, const ControlSpec& control) {
  // The press is heard either way; where the keys' pinned window cannot be
  // had, the key is not sent (the line says why).
  if (!k.target.MakeReady()) return PlayClick(k);
  if (control.action == Action::kChord) {
    SendChord(k.keys, control.param & 0xFF, control.param >> 8);
  } else {
    SendKey(k.keys, control.param, 0);
  }
  PlayClick(k);
}

}  // namespace keypad
