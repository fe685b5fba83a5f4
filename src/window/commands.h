// Turns a click on a control into the handler the control is bound to.
#pragma once

#include "seam/keypad.h"

namespace keypad {

// The support contact the help button opens a chat with.
constexpr char kHelpLink[] = "tencent://Message/?menu=yes&exe=&uin=800083220";

// A left click (BN_CLICKED) on the control at `index` of the edition table.
void OnControlClicked(Keypad& k, int index);

// A right-button release over the control; only code buttons react.
void OnControlRightReleased(Keypad& k, int index);

}  // namespace keypad
