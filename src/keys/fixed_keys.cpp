#include "keys/fixed_keys.h"

#include "keys/send_keys.h"
#include "media/click_sound.h"

namespace keypad {

void PressFixedKey(Keypad& k, const ControlSpec& control) {
  // Where the key may not go out (nowhere to type, the pinned window not to
  // be had) nothing is sent and nothing heard: the click means a key went
  // out. The line says why.
  if (!k.target.MakeReady()) return;
  if (control.action == Action::kChord) {
    SendChord(k.keys, control.param & 0xFF, control.param >> 8);
  } else {
    SendKey(k.keys, control.param, 0);
  }
  PlayClick(k);
}

}  // namespace keypad
