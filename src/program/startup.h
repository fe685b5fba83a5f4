// What runs once on the created, still hidden main window before the message loop.
#pragma once

#include "seam/keypad.h"

namespace keypad {

constexpr char kWindowCaption[] = "Mirevak3.2";

// Skin, sound switch, caption, code buttons, tray icon, then the window in
// the place and arrangement the trader left it in, and the first show. The
// run directory is fixed by the caller before this.
void RunStartupSequence(Keypad& k);

}  // namespace keypad
