// The two shape toggles. Neither state is kept in a variable: the height mode
// is read from the window's outer height, the layout from 按钮24's caption.
#pragma once

#include "app/keypad.h"

namespace keypad {

void ToggleExtendedHeight(Keypad& k);
void ToggleLayout(Keypad& k);

}  // namespace keypad
