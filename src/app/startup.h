// What runs once on the created, still hidden main window before the message loop.
#pragma once

#include "app/keypad.h"

namespace keypad {

constexpr char kWindowCaption[] = "Mirevak3.2";

// The design size centred on the primary screen: a signed division that
// truncates toward zero, not clamped, so a small screen gives a negative top
// (the window is brought onto the screen when it is shown).
Point DesignPlace(const Edition& edition, int screen_width, int screen_height);

// Skin, sound switch, caption, code buttons, tray icon, then the window in
// the place and arrangement the trader left it in, and the first show. The
// run directory is fixed by the caller before this.
void RunStartupSequence(Keypad& k);

}  // namespace keypad
