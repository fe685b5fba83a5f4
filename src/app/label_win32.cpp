/*
 * Implements the skin label as a window class. Its procedure draws the window text itself, centred
 * on one line, with the font that WM_SETFONT stored in the window's user data. That same stored
 * font is what WM_GETFONT returns. New text triggers a repaint, and a left press becomes a
 * title-bar press posted to the parent.
 */
#include "app/label_win32.h"

#include <string>

namespace keypad {

namespace {

void Paint(HWND hwnd) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  RECT rc;
  GetClientRect(hwnd, &rc);
  // Captions longer than 63 characters are cut off when drawn.
  wchar_t text[64] = {};
  GetWindowTextW(hwnd, text, 64);
  HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(GetWindowLongPtrW(hwnd, GWLP_USERDATA)));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
  DrawTextW(dc, text, -1, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  SelectObject(dc, old);
  EndPaint(hwnd, &ps);
}

LRESULT CALLBACK LabelProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_PAINT:
      Paint(hwnd);
      return 0;
    case WM_SETFONT:
      SetWindowLongPtrW(hwnd, GWLP_USERDATA, static_cast<LONG_PTR>(wp));
      // LOWORD(lp) is WM_SETFONT's redraw flag; without it the new font shows at the next paint.
      if (LOWORD(lp)) InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_GETFONT:
      return GetWindowLongPtrW(hwnd, GWLP_USERDATA);
    case WM_SETTEXT: {
      // Default processing stores the text first, so the repaint asked for after it draws the new
      // caption.
      LRESULT r = DefWindowProcW(hwnd, msg, wp, lp);
      InvalidateRect(hwnd, nullptr, TRUE);
      return r;
    }
    case WM_LBUTTONDOWN:
      // Posted rather than sent, so the parent handles it after this press returns. HTCAPTION
      // makes it act as a press on the parent's title bar.
      PostMessageW(GetParent(hwnd), WM_NCLBUTTONDOWN, HTCAPTION, 0);
      return 0;
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
}

}  // namespace

void RegisterLabelClass(HINSTANCE instance) {
  WNDCLASSEXW wc = {};
  wc.cbSize = sizeof(wc);
  wc.lpfnWndProc = LabelProc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = kLabelClass;
  RegisterClassExW(&wc);
}

}  // namespace keypad
