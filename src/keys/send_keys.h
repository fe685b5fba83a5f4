// The two key primitives every key-sending button goes through.
#pragma once

#include "seam/key_output.h"

namespace keypad {

// Mode 0: press then release, so the key is not left held down.
// Mode 1: press only. Mode 2: release only. Any other mode acts as mode 0.
void SendKey(KeyOutput& out, int key, int mode = 0);

// Presses key4, key3 (when not 0), key2, key1; then releases them in the
// same order. Ctrl+Z is SendChord(out, 'Z', VK_CONTROL).
void SendChord(KeyOutput& out, int key1, int key2, int key3 = 0, int key4 = 0);

}  // namespace keypad
