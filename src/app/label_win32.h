// The skin label: a child window that paints its own caption. A left press on
// it moves the main window and goes no further.
#pragma once

#include <windows.h>

#include "app/shared_names.h"

namespace keypad {

void RegisterLabelClass(HINSTANCE instance);

}  // namespace keypad
