// The skin engine: painting each kind of window it dresses, and what each
// kind does with its messages.
#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

#include <algorithm>
#include <cstdlib>

#include "engine_win32.h"
#include "foundation/dpi_rule.h"
#include "foundation/shared_names.h"
#include "skin_paint.h"

namespace skin_engine {
namespace {

// ---- painting --------------------------------------------------------------

using GetDpiForWindowFn = UINT(WINAPI*)(HWND);

// The DPI the window is drawn at, which the skin's sizes are scaled to. Taken
// from the user32 the process already has: Windows 7 lacks the function, and
// there the one system DPI of the window's screen serves.
int DpiOf(HWND hwnd) {
  // The keypad may be laid out larger than its monitor's scale: its windows
  // are painted at the scale they are laid out at.
  if (HANDLE own = GetPropW(GetAncestor(hwnd, GA_ROOT), keypad::kScaleProperty)) {
    return static_cast<int>(reinterpret_cast<INT_PTR>(own));
  }
  static const auto get_dpi = reinterpret_cast<GetDpiForWindowFn>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
  UINT dpi = get_dpi != nullptr ? get_dpi(hwnd) : 0;
  if (dpi == 0) {
    HDC dc = GetDC(hwnd);
    dpi = dc != nullptr ? static_cast<UINT>(GetDeviceCaps(dc, LOGPIXELSY)) : 96;
    if (dc != nullptr) ReleaseDC(hwnd, dc);
  }
  return dpi > 0 ? static_cast<int>(dpi) : 96;
}

// A 32-bit DIB to paint a control into before one copy to the screen, which
// keeps the control from flickering between the system look and ours.
class Offscreen {
 public:
  Offscreen(HDC target, int width, int height) : width_(width), height_(height) {
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top-down rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    dib_ = CreateDIBSection(target, &info, DIB_RGB_COLORS, &bits_, nullptr, 0);
    dc_ = CreateCompatibleDC(target);
    if (dib_ != nullptr && dc_ != nullptr) old_bitmap_ = SelectObject(dc_, dib_);
  }
  ~Offscreen() {
    if (dc_ != nullptr) {
      if (old_font_ != nullptr) SelectObject(dc_, old_font_);
      if (old_bitmap_ != nullptr) SelectObject(dc_, old_bitmap_);
      DeleteDC(dc_);
    }
    if (dib_ != nullptr) DeleteObject(dib_);
  }
  Offscreen(const Offscreen&) = delete;
  Offscreen& operator=(const Offscreen&) = delete;

  bool ok() const { return old_bitmap_ != nullptr && bits_ != nullptr; }
  HDC dc() const { return dc_; }
  Canvas canvas() { return Canvas{static_cast<std::uint32_t*>(bits_), width_, height_}; }
  void UseFont(HFONT font) {
    HGDIOBJ old = SelectObject(dc_, font);
    if (old_font_ == nullptr) old_font_ = old;
  }
  void CopyTo(HDC target) {
    GdiFlush();
    BitBlt(target, 0, 0, width_, height_, dc_, 0, 0, SRCCOPY);
  }

 private:
  int width_, height_;
  HBITMAP dib_ = nullptr;
  HDC dc_ = nullptr;
  void* bits_ = nullptr;
  HGDIOBJ old_bitmap_ = nullptr;
  HGDIOBJ old_font_ = nullptr;
};

HFONT FontOf(HWND hwnd) {
  HFONT font = reinterpret_cast<HFONT>(SendMessageW(hwnd, WM_GETFONT, 0, 0));
  return font != nullptr ? font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

// A window's text; on the stack unless it is long.
class WindowText {
 public:
  explicit WindowText(HWND hwnd) {
    int n = GetWindowTextLengthW(hwnd);
    if (n <= 0) return;
    if (n >= kInline) {
      heap_ = static_cast<wchar_t*>(std::malloc((static_cast<std::size_t>(n) + 1) * sizeof(wchar_t)));
      if (heap_ == nullptr) return;
      text_ = heap_;
    }
    n = GetWindowTextW(hwnd, text_, n + 1);
    length_ = n > 0 ? n : 0;
  }
  ~WindowText() { std::free(heap_); }
  WindowText(const WindowText&) = delete;
  WindowText& operator=(const WindowText&) = delete;

  const wchar_t* text() const { return text_; }
  int length() const { return length_; }

 private:
  static constexpr int kInline = 128;
  wchar_t inline_[kInline] = {};
  wchar_t* heap_ = nullptr;
  wchar_t* text_ = inline_;
  int length_ = 0;
};

enum class Vertical { kTop, kCentre, kBottom };

// Draws `text` inside `area`, wrapped when `wrap`, placed vertically as asked.
void DrawCaption(HDC dc, const WindowText& text, Rect area, Colour colour, UINT horizontal, Vertical vertical,
                 bool wrap, UINT prefix) {
  if (text.length() == 0 || area.Width() <= 0) return;
  UINT flags = horizontal | prefix | (wrap ? DT_WORDBREAK : DT_SINGLELINE);
  RECT box = {area.left, area.top, area.right, area.bottom};
  RECT measure = box;
  DrawTextW(dc, text.text(), text.length(), &measure, flags | DT_CALCRECT);
  int height = measure.bottom - measure.top;
  if (vertical == Vertical::kCentre) {
    box.top += (area.Height() - height) / 2;
  } else if (vertical == Vertical::kBottom) {
    box.top = area.bottom - height;
  }
  box.bottom = box.top + height;
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, Ref(colour));
  DrawTextW(dc, text.text(), text.length(), &box, flags);
}

UINT PrefixFlags(HWND hwnd) {
  LRESULT ui = SendMessageW(hwnd, WM_QUERYUISTATE, 0, 0);
  return (ui & UISF_HIDEACCEL) ? DT_HIDEPREFIX : 0;
}

bool FocusShown(HWND hwnd) {
  return GetFocus() == hwnd && !(SendMessageW(hwnd, WM_QUERYUISTATE, 0, 0) & UISF_HIDEFOCUS);
}

// The kinds of "Button" we draw; group boxes, owner-drawn and picture buttons keep the system's.
enum class ButtonKind { kNone, kPush, kCheck, kRadio };

ButtonKind KindOfButton(HWND hwnd) {
  LONG style = GetWindowLongW(hwnd, GWL_STYLE);
  if (style & (BS_ICON | BS_BITMAP)) return ButtonKind::kNone;
  switch (style & BS_TYPEMASK) {
    case BS_PUSHBUTTON:
    case BS_DEFPUSHBUTTON:
      return ButtonKind::kPush;
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_3STATE:
    case BS_AUTO3STATE:
      return (style & BS_PUSHLIKE) ? ButtonKind::kPush : ButtonKind::kCheck;
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
      return (style & BS_PUSHLIKE) ? ButtonKind::kPush : ButtonKind::kRadio;
    default:
      return ButtonKind::kNone;
  }
}

void PaintButtonTo(HWND hwnd, HDC target) {
  RECT client;
  GetClientRect(hwnd, &client);
  int width = client.right, height = client.bottom;
  ButtonKind kind = KindOfButton(hwnd);
  if (width <= 0 || height <= 0 || kind == ButtonKind::kNone) return;
  Offscreen off(target, width, height);
  if (!off.ok()) return;
  off.UseFont(FontOf(hwnd));

  const LONG style = GetWindowLongW(hwnd, GWL_STYLE);
  const LRESULT st = SendMessageW(hwnd, BM_GETSTATE, 0, 0);
  const bool disabled = !IsWindowEnabled(hwnd);
  const bool pushed = (st & BST_PUSHED) != 0;
  const WindowState* state = StateOf(hwnd);
  const bool hot = (state != nullptr && state->hot) || (st & BST_HOT);
  const bool wrap = (style & BS_MULTILINE) != 0;
  const WindowText text(hwnd);
  Canvas canvas = off.canvas();
  GdiFlush();

  UINT horizontal = DT_CENTER;
  Vertical vertical = Vertical::kCentre;
  Rect area;
  Colour colour;
  if (kind == ButtonKind::kPush) {
    ButtonPaint paint;
    paint.dpi = DpiOf(hwnd);
    const bool latched = (st & (BST_CHECKED | BST_INDETERMINATE)) != 0;  // a push-like check box
    paint.state = disabled ? kDisabled : (pushed || latched) ? kPressed : hot ? kHot : kNormal;
    paint.focused = FocusShown(hwnd);
    paint.default_button = (style & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
    area = PaintButton(canvas, g.skin, paint);
    colour = g.skin.button.looks[paint.state].text;
  } else {
    TEXTMETRICW tm = {};
    GetTextMetricsW(off.dc(), &tm);
    CheckPaint paint;
    paint.dpi = DpiOf(hwnd);
    paint.radio = kind == ButtonKind::kRadio;
    paint.mark = (st & BST_INDETERMINATE) ? CheckPaint::kMixed
                 : (st & BST_CHECKED)     ? CheckPaint::kChecked
                                          : CheckPaint::kEmpty;
    paint.hot = hot;
    paint.pressed = pushed;
    paint.disabled = disabled;
    paint.focused = FocusShown(hwnd);
    paint.box_on_right = (style & BS_LEFTTEXT) != 0;
    paint.box_size = std::clamp(static_cast<int>(tm.tmHeight) - keypad::ScaleToDpi(3, paint.dpi),
                                keypad::ScaleToDpi(12, paint.dpi), keypad::ScaleToDpi(22, paint.dpi));
    area = PaintCheck(canvas, g.skin, paint);
    colour = CheckTextColour(g.skin, disabled);
    horizontal = DT_LEFT;
  }
  // The button's own alignment styles win over the defaults above.
  switch (style & BS_CENTER) {
    case BS_LEFT:
      horizontal = DT_LEFT;
      break;
    case BS_RIGHT:
      horizontal = DT_RIGHT;
      break;
    case BS_CENTER:
      horizontal = DT_CENTER;
      break;
  }
  switch (style & BS_VCENTER) {
    case BS_TOP:
      vertical = Vertical::kTop;
      break;
    case BS_BOTTOM:
      vertical = Vertical::kBottom;
      break;
  }
  DrawCaption(off.dc(), text, area, colour, horizontal, vertical, wrap, PrefixFlags(hwnd));
  off.CopyTo(target);
}

void PaintLabelTo(HWND hwnd, HDC target) {
  RECT client;
  GetClientRect(hwnd, &client);
  if (client.right <= 0 || client.bottom <= 0) return;
  Offscreen off(target, client.right, client.bottom);
  if (!off.ok()) return;
  off.UseFont(FontOf(hwnd));
  Canvas canvas = off.canvas();
  GdiFlush();
  const bool marked = GetPropW(hwnd, keypad::kPinnedProperty) != nullptr;
  Rect area = PaintLabel(canvas, g.skin, DpiOf(hwnd), marked);
  Colour colour = IsWindowEnabled(hwnd) ? LabelTextColour(g.skin, marked) : g.skin.check.disabled_text;
  DrawCaption(off.dc(), WindowText(hwnd), area, colour, DT_CENTER, Vertical::kCentre, true, DT_NOPREFIX);
  off.CopyTo(target);
}

// Asks for a repaint at the next quiet moment rather than painting inside the
// message: a press (WM_LBUTTONDOWN, BM_SETSTATE, the focus moving) comes
// before the button's click notification, and painting there would hold up
// the keystroke the click sends. The press still shows at once, since the
// queue is empty right after. One click changes a button's state several
// times within one outermost message; the first change asks, and the others
// find the repaint already pending. A window that is gone (a click can close
// its window) has no record any more and is left alone.
void RepaintSoon(HWND hwnd) {
  WindowState* state = StateOf(hwnd);
  if (state == nullptr || state->repaint_round == g.round || !IsWindowVisible(hwnd)) return;
  state->repaint_round = g.round;
  RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_NOCHILDREN);
}

// WM_PAINT of a window we paint whole: the pending repaint is being done.
void PaintWhole(HWND hwnd, void (*paint)(HWND, HDC)) {
  if (WindowState* state = StateOf(hwnd)) state->repaint_round = 0;
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  if (dc != nullptr) paint(hwnd, dc);
  EndPaint(hwnd, &ps);
}

// The frame of an edit box with a border: one line in the border colour (the
// accent while it has the focus), the rest of the edge in its fill colour.
void PaintEditFrame(HWND hwnd) {
  LONG style = GetWindowLongW(hwnd, GWL_STYLE);
  LONG ex = GetWindowLongW(hwnd, GWL_EXSTYLE);
  int edge = (ex & WS_EX_CLIENTEDGE) ? GetSystemMetrics(SM_CXEDGE) : (style & WS_BORDER) ? 1 : 0;
  if (edge <= 0) return;
  HDC dc = GetWindowDC(hwnd);
  if (dc == nullptr) return;
  RECT r;
  GetWindowRect(hwnd, &r);
  OffsetRect(&r, -r.left, -r.top);
  HGDIOBJ brush = GetStockObject(DC_BRUSH);
  Colour line = GetFocus() == hwnd ? g.skin.check.hot_border : g.skin.edit.border;
  Colour fill = IsWindowEnabled(hwnd) ? g.skin.edit.background
                                      : Mix(g.skin.edit.background, g.skin.window.background, 0.5);
  for (int i = 0; i < edge; ++i) {
    SetDCBrushColor(dc, Ref(i == 0 ? line : fill));
    FrameRect(dc, &r, static_cast<HBRUSH>(brush));
    InflateRect(&r, -1, -1);
  }
  ReleaseDC(hwnd, dc);
}

// ---- the coloured caret ----------------------------------------------------

HBITMAP MakeCaretBitmap(SIZE size) {
  HDC screen = GetDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, size.cx, size.cy);
  HDC dc = CreateCompatibleDC(screen);
  if (bitmap != nullptr && dc != nullptr) {
    HGDIOBJ old = SelectObject(dc, bitmap);
    Colour c = g.skin.edit.caret, b = g.skin.edit.background;
    SetDCBrushColor(dc, RGB(c.r ^ b.r, c.g ^ b.g, c.b ^ b.b));
    RECT r = {0, 0, size.cx, size.cy};
    FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
    SelectObject(dc, old);
  }
  if (dc != nullptr) DeleteDC(dc);
  ReleaseDC(nullptr, screen);
  return bitmap;
}

SIZE CaretSizeFor(HWND edit) {
  HDC dc = GetDC(edit);
  HGDIOBJ old = SelectObject(dc, FontOf(edit));
  TEXTMETRICW tm = {};
  GetTextMetricsW(dc, &tm);
  SelectObject(dc, old);
  ReleaseDC(edit, dc);
  DWORD width = 1;
  SystemParametersInfoW(SPI_GETCARETWIDTH, 0, &width, 0);
  // Two pixels at least: a one-pixel caret is easy to lose on a touch screen.
  return SIZE{std::max<LONG>(2, static_cast<LONG>(width)), std::max<LONG>(1, tm.tmHeight)};
}

}  // namespace

// Replaces the caret the focused edit box has just made with one in the skin's
// colour, at the same place. `colour` false puts back a plain system caret.
void RecolourCaret(HWND edit, bool colour) {
  if (GetFocus() != edit) return;
  POINT at;
  if (!GetCaretPos(&at)) return;
  SIZE size = CaretSizeFor(edit);
  HBITMAP old = nullptr;
  if (colour && (g.caret == nullptr || size.cx != g.caret_size.cx || size.cy != g.caret_size.cy)) {
    HBITMAP bitmap = MakeCaretBitmap(size);
    if (bitmap == nullptr) return;
    old = g.caret;
    g.caret = bitmap;
    g.caret_size = size;
  }
  if (!CreateCaret(edit, colour ? g.caret : nullptr, size.cx, size.cy)) {
    g.caret_owner = nullptr;
    if (old != nullptr) DeleteObject(old);
    return;
  }
  SetCaretPos(at.x, at.y);
  ShowCaret(edit);
  g.caret_owner = colour ? edit : nullptr;
  if (old != nullptr) DeleteObject(old);  // no caret uses it any more
}

namespace {

// ---- the subclass ----------------------------------------------------------

// Messages after which a button may have drawn itself the system's way.
bool ButtonRedrawsAfter(UINT msg) {
  switch (msg) {
    case BM_SETSTATE:
    case BM_SETCHECK:
    case BM_SETSTYLE:
    case WM_SETTEXT:
    case WM_SETFONT:
    case WM_ENABLE:
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_UPDATEUISTATE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED:
    case WM_KEYDOWN:
    case WM_KEYUP:
      return true;
    default:
      return false;
  }
}

}  // namespace

LRESULT ButtonMessage(WNDPROC next, HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam, WindowState* state) {
  if (KindOfButton(hwnd) == ButtonKind::kNone) return CallWindowProcW(next, hwnd, msg, wparam, lparam);
  switch (msg) {
    case WM_PAINT:
      PaintWhole(hwnd, PaintButtonTo);
      return 0;
    case WM_PRINTCLIENT:
      PaintButtonTo(hwnd, reinterpret_cast<HDC>(wparam));
      return 0;
    case WM_ERASEBKGND:
      return 1;  // WM_PAINT covers every pixel
    case WM_MOUSEMOVE:
      if (!state->hot) {
        state->hot = true;
        TRACKMOUSEEVENT track = {sizeof track, TME_LEAVE, hwnd, 0};
        TrackMouseEvent(&track);
        LRESULT r = CallWindowProcW(next, hwnd, msg, wparam, lparam);
        RepaintSoon(hwnd);
        return r;
      }
      break;
    case WM_MOUSELEAVE: {
      state->hot = false;
      LRESULT r = CallWindowProcW(next, hwnd, msg, wparam, lparam);
      RepaintSoon(hwnd);
      return r;
    }
  }
  LRESULT r = CallWindowProcW(next, hwnd, msg, wparam, lparam);
  // The button may be gone now (a click can close its window): RepaintSoon checks.
  if (ButtonRedrawsAfter(msg)) RepaintSoon(hwnd);
  return r;
}

LRESULT LabelMessage(WNDPROC next, HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  switch (msg) {
    case WM_PAINT:
      PaintWhole(hwnd, PaintLabelTo);
      return 0;
    case WM_PRINTCLIENT:
      PaintLabelTo(hwnd, reinterpret_cast<HDC>(wparam));
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_SETTEXT:
    case WM_SETFONT:
    case WM_ENABLE: {
      LRESULT r = CallWindowProcW(next, hwnd, msg, wparam, lparam);
      if (IsWindow(hwnd)) InvalidateRect(hwnd, nullptr, FALSE);
      return r;
    }
  }
  return CallWindowProcW(next, hwnd, msg, wparam, lparam);
}

LRESULT EditMessage(WNDPROC next, HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  LRESULT r = CallWindowProcW(next, hwnd, msg, wparam, lparam);
  if (!IsWindow(hwnd)) return r;
  switch (msg) {
    case WM_NCPAINT:
      PaintEditFrame(hwnd);
      break;
    case WM_SETFOCUS:
      RecolourCaret(hwnd, true);
      RedrawWindow(hwnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_NOCHILDREN);
      break;
    case WM_KILLFOCUS:
      if (g.caret_owner == hwnd) g.caret_owner = nullptr;
      RedrawWindow(hwnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_NOCHILDREN);
      break;
    case WM_ENABLE:
      RedrawWindow(hwnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_NOCHILDREN);
      break;
  }
  return r;
}

bool IsMessageBox(HWND hwnd) {
  return ClassName(hwnd).Is(L"#32770") && GetDlgItem(hwnd, 0xFFFF) != nullptr;
}

LRESULT ContainerMessage(WNDPROC next, HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  switch (msg) {
    case WM_ERASEBKGND: {
      RECT r;
      GetClientRect(hwnd, &r);
      FillRect(reinterpret_cast<HDC>(wparam), &r, g.background);
      return 1;
    }
    case WM_PAINT:
      // A message box paints bands of its own over the background; the text
      // and the icon are child controls, so filling is all it needs.
      if (IsMessageBox(hwnd)) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        if (dc != nullptr) FillRect(dc, &ps.rcPaint, g.background);
        EndPaint(hwnd, &ps);
        return 0;
      }
      break;
    case WM_CTLCOLORDLG:
      SetBkColor(reinterpret_cast<HDC>(wparam), Ref(g.skin.window.background));
      return reinterpret_cast<LRESULT>(g.background);
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX: {
      HDC dc = reinterpret_cast<HDC>(wparam);
      SetTextColor(dc, Ref(g.skin.edit.text));
      SetBkColor(dc, Ref(g.skin.edit.background));
      return reinterpret_cast<LRESULT>(g.field);
    }
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN: {
      HDC dc = reinterpret_cast<HDC>(wparam);
      HWND child = reinterpret_cast<HWND>(lparam);
      if (msg == WM_CTLCOLORSTATIC && ClassName(child).Is(L"Edit")) {  // read-only or disabled edit box
        SetTextColor(dc, Ref(g.skin.edit.text));
        SetBkColor(dc, Ref(g.skin.edit.background));
        return reinterpret_cast<LRESULT>(g.field);
      }
      Colour text = msg == WM_CTLCOLORSTATIC ? g.skin.label.text : g.skin.check.text;
      if (!IsWindowEnabled(child)) text = g.skin.check.disabled_text;
      SetTextColor(dc, Ref(text));
      SetBkColor(dc, Ref(g.skin.window.background));
      return reinterpret_cast<LRESULT>(g.background);
    }
    case WM_NOTIFY: {
      // Common-controls buttons announce every drawing of theirs. Their
      // WM_PAINT and WM_PRINTCLIENT never get to the system (we paint those),
      // so what is announced here is a drawing straight onto the screen in
      // the middle of a state change: a press, a release, the focus. We skip
      // it and repaint at the next quiet moment instead, so that a click's
      // keystroke never waits for a drawing.
      const auto* nm = reinterpret_cast<const NMHDR*>(lparam);
      if (nm != nullptr && nm->code == NM_CUSTOMDRAW) {
        const WindowState* child = StateOf(nm->hwndFrom);
        if (child != nullptr && child->kind == Kind::kButton &&
            KindOfButton(nm->hwndFrom) != ButtonKind::kNone) {
          RepaintSoon(nm->hwndFrom);
          return CDRF_SKIPDEFAULT;
        }
      }
      break;
    }
    case WM_CREATE: {
      LRESULT r = CallWindowProcW(next, hwnd, msg, wparam, lparam);
      if (r != -1 && IsWindow(hwnd) && IsTopLevel(hwnd)) SetCaptionColours(hwnd, true);
      return r;
    }
  }
  return CallWindowProcW(next, hwnd, msg, wparam, lparam);
}

}  // namespace skin_engine
