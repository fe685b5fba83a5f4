// The skin label: a child window that paints its own caption. A left press on
// it moves the main window and goes no further.
#pragma once

#include <windows.h>

#include "foundation/shared_names.h"

namespace keypad {

void RegisterLabelClass(HINSTANCE instance);
// A class of child windows that draw their own text, with `cursor` over them.
void RegisterOwnTextClass(HINSTANCE instance, const wchar_t* name, WNDPROC procedure, const wchar_t* cursor);

// Paints a window that draws its own text, between BeginPaint and EndPaint.
using OwnTextPainter = void (*)(HWND hwnd, HDC dc);

// What the program's windows that draw their own text (the skin label, the
// target line) share: the font kept in GWLP_USERDATA, answered to
// WM_GETFONT, a repaint when the text or the font changes, and WM_PAINT,
// painted by `paint`. True where `msg` was one of those, with its result.
bool OwnTextMessage(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, OwnTextPainter paint, LRESULT* result);
// The window's text centred on one line of its client area, in its font.
void DrawOwnText(HWND hwnd, HDC dc, COLORREF colour);

}  // namespace keypad
