// The twelve code buttons: typing their stock code, the editor, the restore at start.
#pragma once

#include <string>

#include "seam/keypad.h"

namespace keypad {

// "bt" and the button's number: "bt1" .. "bt9", "bt11" .. "bt13".
std::string SlotKey(int slot);

// "0".."9" give the main keyboard's digit keys; anything else shows
// the non-digit message and gives 0.
int DigitToKey(Keypad& k, const std::string& character);

// Left click: the click, then the code byte by byte, 60 ms apart, then Enter.
void TypeCode(Keypad& k, const std::string& button);

// Right release: opens the modal editor on the button; returns when it is closed.
void EditCodeButton(Keypad& k, const std::string& button, const std::string& slot_key);

// Start-up: every code button's caption and code from section BT.
void RestoreCodeButtons(Keypad& k);

}  // namespace keypad
