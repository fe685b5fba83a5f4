// The skin label: a child window that paints its own caption. A left press on
// it moves the main window and goes no further.
#pragma once

#include <windows.h>

namespace keypad {

constexpr wchar_t kLabelClass[] = L"MirevakLabel";

void RegisterLabelClass(HINSTANCE instance);

}  // namespace keypad
