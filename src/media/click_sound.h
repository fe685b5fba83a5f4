// The sound flag, the click and the check box that switches it.
#pragma once

#include "seam/keypad.h"

namespace keypad {

// Starts one click when the sound flag is on; does nothing at all otherwise.
void PlayClick(Keypad& k);

// Start-up: reads card/ling ("2" = nothing stored yet, stored as "1"), sets the
// flag and the check mark of the sound check box. A file that cannot be read
// gives the sound on for this run and is not written.
void RestoreSoundSwitch(Keypad& k);

// The check box has already toggled itself; take its new state and store it.
void OnSoundSwitchClicked(Keypad& k, const std::string& check_box);

}  // namespace keypad
