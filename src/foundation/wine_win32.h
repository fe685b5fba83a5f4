// Whether the keypad runs under Wine rather than Windows: found by the entry
// point only Wine's ntdll has. Asked only where Wine on X behaves otherwise
// than Windows and the keypad must make up for it.
#pragma once

namespace keypad {

bool RunningUnderWine();

}  // namespace keypad
