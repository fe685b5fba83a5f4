// A fixed key: a button bound for good to one key or chord.
#pragma once

#include "seam/keypad.h"

namespace keypad {

// Sends the control's key (or chord), then the click sound; neither where
// the key may not go out.
void PressFixedKey(Keypad& k, const ControlSpec& control);

}  // namespace keypad
