#include "controls/label_win32.h"

#include <string>

namespace keypad {

namespace {

void Paint(HWND hwnd, HDC dc) {
  DrawOwnText(hwnd, dc, GetSysColor(COLOR_BTNTEXT));
}

LRESULT CALLBACK LabelProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  LRESULT result = 0;
  if (OwnTextMessage(hwnd, msg, wp, lp, Paint, &result)) return result;
  if (msg == WM_LBUTTONDOWN) {
    PostMessageW(GetParent(hwnd), WM_NCLBUTTONDOWN, HTCAPTION, 0);
    return 0;
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
}

}  // namespace

bool OwnTextMessage(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, OwnTextPainter paint, LRESULT* result) {
  switch (msg) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      paint(hwnd, dc);
      EndPaint(hwnd, &ps);
      *result = 0;
      return true;
    }
    case WM_SETFONT:
      SetWindowLongPtrW(hwnd, GWLP_USERDATA, static_cast<LONG_PTR>(wp));
      if (LOWORD(lp)) InvalidateRect(hwnd, nullptr, TRUE);
      *result = 0;
      return true;
    case WM_GETFONT:
      *result = GetWindowLongPtrW(hwnd, GWLP_USERDATA);
      return true;
    case WM_SETTEXT:
      *result = DefWindowProcW(hwnd, msg, wp, lp);
      InvalidateRect(hwnd, nullptr, TRUE);
      return true;
  }
  return false;
}

void DrawOwnText(HWND hwnd, HDC dc, COLORREF colour) {
  RECT rc;
  GetClientRect(hwnd, &rc);
  wchar_t text[256] = {};
  GetWindowTextW(hwnd, text, 256);
  HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(GetWindowLongPtrW(hwnd, GWLP_USERDATA)));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, colour);
  DrawTextW(dc, text, -1, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  SelectObject(dc, old);
}

void RegisterOwnTextClass(HINSTANCE instance, const wchar_t* name, WNDPROC procedure, const wchar_t* cursor) {
  WNDCLASSEXW wc = {};
  wc.cbSize = sizeof(wc);
  wc.lpfnWndProc = procedure;
  wc.hInstance = instance;
  wc.hCursor = LoadCursorW(nullptr, cursor);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = name;
  RegisterClassExW(&wc);
}

void RegisterLabelClass(HINSTANCE instance) {
  RegisterOwnTextClass(instance, kLabelClass, LabelProc, IDC_ARROW);
}

}  // namespace keypad
