// The two shape toggles. Neither state is kept in a variable: the height mode
// is read from the window's outer height, the layout from 按钮24's caption.
#pragma once

#include "app/keypad.h"

namespace keypad {

void ToggleExtendedHeight(Keypad& k);
void ToggleLayout(Keypad& k);

// The keypad went to a display of another scale: its edition is already the
// table at the new DPI and every control stands at its table place and size.
// This puts back what the user had under `before` (the table at the old DPI):
// the compact arrangement with the size it will return to, and the normal or
// extended height, each at the new scale. The top-left corner stays.
void KeepLayoutAcrossDpiChange(Keypad& k, const Edition& before);

}  // namespace keypad
