// The skin label: a child window that paints its own caption. A left press on
// it moves the main window and goes no further.
#pragma once

#include <windows.h>

#include "foundation/shared_names.h"

namespace keypad {

void RegisterLabelClass(HINSTANCE instance);

// What the program's windows that draw their own text (the skin label, the
// target line) share: the font kept in GWLP_USERDATA, answered to
// WM_GETFONT, and a repaint when the text or the font changes. True where
// `msg` was one of those, with its result.
bool OwnTextMessage(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, LRESULT* result);
// The window's text centred on one line of its client area, in its font.
void DrawOwnText(HWND hwnd, HDC dc, COLORREF colour);

}  // namespace keypad
