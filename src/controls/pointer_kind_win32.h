// What kind of device a pointer message's contact comes from, asked of the
// system (GetPointerType, Windows 8 and later).
#pragma once

#include <cstdint>

#include "controls/pointer_messages.h"

namespace keypad {

// kOther where the system cannot tell, or has no pointer functions at all
// (Windows 7, which sends no pointer messages either).
pointer::Kind PointerKindOf(std::uint32_t pointer_id);

}  // namespace keypad
