// The two shape toggles. Neither state is kept in a variable of its own: the
// height mode is read from the outer height the keypad laid the window out at
// (Window::OuterSize, never the system's rectangle), the layout from 按钮24's
// caption.
#pragma once

#include "seam/keypad.h"

namespace keypad {

// Each toggle also keeps the arrangement it leaves in SN.ini, for the next start.
void ToggleExtendedHeight(Keypad& k);
void ToggleLayout(Keypad& k);

struct Arrangement {
  bool compact = false;   // the compact layout of 按钮24
  bool extended = false;  // the extended height of 扩展功能按钮 (in the compact
                          // layout: the height it returns to)
};
// The arrangement shown now, as the toggles read it back from the window.
Arrangement CurrentArrangement(Keypad& k);
// Puts `wanted` on a window in the normal arrangement at the normal size, as
// clicking the toggles does (the height first, then the layout), without
// their sound and without keeping it: it is what was kept.
void RestoreArrangement(Keypad& k, Arrangement wanted);

// The keypad went to a display of another scale: its edition is already the
// table at the new DPI and every control stands at its table place and size.
// This puts back what the user had under `before` (the table at the old DPI):
// the compact arrangement with the size it will return to, and the normal or
// extended height, each at the new scale. The top-left corner stays.
void KeepLayoutAcrossDpiChange(Keypad& k, const Edition& before);

}  // namespace keypad
