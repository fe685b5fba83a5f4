// SkinH_EL.dll: restyles every window of the calling thread with a skin handed
// over as bytes (the .SHE format of skin_format.h).
//
// How it reaches the windows: a thread-level CBT hook sees each window being
// created, and the windows that exist already are found by enumeration. Each
// window of interest gets the engine's window procedure put in front of its
// own (SetWindowLongPtrW with GWLP_WNDPROC), the procedure it replaced kept
// in the engine's record of that window, so whatever subclassing the program
// does itself, before or after, keeps working. The engine's procedure only
// paints: every other message, mouse and keyboard included, goes on to the
// window unchanged, and nothing here activates a window or moves the focus.
//
//   containers (top-level windows, dialogs)  background, WM_CTLCOLOR* colours, caption colour,
//                                            NM_CUSTOMDRAW of their push buttons and check boxes
//   "Button" (push, check, radio)             painted whole from the skin in WM_PAINT
//   "MirevakLabel" (the keypad's own label)   painted whole from the skin in WM_PAINT
//   "Edit"                                    border and caret; text and fill come via WM_CTLCOLOREDIT
//
// A click is what the keypad is for, so a button's messages cost as little as
// they can: the record is found without a system call (comctl32's subclass
// chain asks the window manager for it on every message, which under Wine is a
// round trip to the server), and a press only asks for one repaint, done at
// the next quiet moment, after the click's keystroke has gone out.
//
// Everything lives on the thread that called SkinH_AttachRes, the program's
// user-interface thread; nothing is locked. The DLL is built without
// exceptions and without the C++ library's containers, which keeps it small.
#include <windows.h>
// After windows.h, which they need.
#include <commctrl.h>
#include <dwmapi.h>

#include <algorithm>
#include <cstdlib>

#include "skin_format.h"
#include "skin_paint.h"
#include "window_table.h"

namespace skin_engine {
namespace {

// What SkinH_AttachRes returns.
enum Status {
  kOk = 0,
  kBadArguments = 1,   // a null pointer with a length, or a negative length
  kNotASkin = 2,       // bytes that are not a valid skin: nothing changed
  kSystemRefused = 3,  // the hook or a brush could not be had: nothing changed
};

// Caption colour attributes of DWM on Windows 11; older systems refuse them, which is fine.
constexpr DWORD kDwmBorderColour = 34;
constexpr DWORD kDwmCaptionColour = 35;
constexpr DWORD kDwmTextColour = 36;
constexpr COLORREF kDwmDefaultColour = 0xFFFFFFFF;

const wchar_t kLabelClass[] = L"MirevakLabel";

enum class Kind { kContainer, kButton, kLabel, kEdit };

// The engine's record of one window whose procedure it has taken over.
struct WindowState {
  WNDPROC next;  // the procedure that was there before ours: every message goes on to it
  Kind kind;
  // False once the skin is off but our procedure could not leave the chain
  // (someone subclassed the window after us): it then only passes messages on.
  bool dressed;
  bool hot;  // the pointer is over it (buttons and check boxes)
  // The outermost message in which a repaint was asked for and not yet done
  // (0: none pending), so that the several state changes of one click cost
  // one invalidation.
  unsigned repaint_round;
};

LRESULT CALLBACK EngineProc(HWND, UINT, WPARAM, LPARAM);

std::uintptr_t Key(HWND hwnd) {
  return reinterpret_cast<std::uintptr_t>(hwnd);
}

struct Engine {
  bool active = false;
  SkinLooks skin;
  HHOOK hook = nullptr;
  DWORD thread = 0;
  HBRUSH background = nullptr;       // window background: erasing, dialogs, static controls
  HBRUSH field = nullptr;            // edit boxes
  WindowTable<WindowState> windows;  // every window whose procedure is ours

  // Nesting of the engine's procedure, and a count of the outermost
  // messages: a repaint asked for twice within one of them is asked once.
  unsigned depth = 0;
  unsigned round = 0;

  // The coloured caret of the focused edit box: the system XORs the caret's
  // bitmap onto the box, so the bitmap holds caret XOR background.
  HBITMAP caret = nullptr;
  SIZE caret_size = {0, 0};
  HWND caret_owner = nullptr;
};
Engine g;

COLORREF Ref(Colour c) {
  return RGB(c.r, c.g, c.b);
}

// ---- finding the windows ---------------------------------------------------

// A window's class name without a side-by-side version prefix ("6.0.x!Button").
class ClassName {
 public:
  explicit ClassName(HWND hwnd) {
    int n = GetClassNameW(hwnd, text_, kLength);
    text_[n > 0 && n < kLength ? n : 0] = L'\0';
    base_ = text_;
    for (const wchar_t* c = text_; *c; ++c) {
      if (*c == L'!') base_ = c + 1;
    }
  }
  bool Is(const wchar_t* name) const { return lstrcmpiW(base_, name) == 0; }

 private:
  static constexpr int kLength = 128;
  wchar_t text_[kLength];
  const wchar_t* base_;
};

// System windows that live in our thread but are not ours to dress.
bool IsSystemPopup(const ClassName& cls) {
  static const wchar_t* const kSkip[] = {
      L"IME",    L"MSCTFIME UI", L"tooltips_class32", L"#32768",    L"#32769",
      L"#32771", L"#32772",      L"SysShadow",        L"ComboLBox", L"Auto-Suggest Dropdown"};
  for (const wchar_t* s : kSkip) {
    if (cls.Is(s)) return true;
  }
  return false;
}

bool Classify(HWND hwnd, LONG style, HWND parent, Kind& kind) {
  if (parent == HWND_MESSAGE) return false;
  ClassName cls(hwnd);
  if (cls.Is(L"Button")) {
    kind = Kind::kButton;
  } else if (cls.Is(L"Edit")) {
    kind = Kind::kEdit;
  } else if (cls.Is(kLabelClass)) {
    kind = Kind::kLabel;
  } else if (cls.Is(L"#32770")) {
    kind = Kind::kContainer;
  } else if (!(style & WS_CHILD)) {
    if (IsSystemPopup(cls)) return false;
    kind = Kind::kContainer;
  } else {
    // A child window of the program's own making may hold controls too.
    HMODULE owner = reinterpret_cast<HMODULE>(GetClassLongPtrW(hwnd, GCLP_HMODULE));
    if (owner == nullptr || owner != GetModuleHandleW(nullptr)) return false;
    kind = Kind::kContainer;
  }
  return true;
}

// The record of a window the skin dresses now, or null.
WindowState* StateOf(HWND hwnd) {
  WindowState* state = g.windows.Find(Key(hwnd));
  return state != nullptr && state->dressed ? state : nullptr;
}

void SetCaptionColours(HWND hwnd, bool skinned) {
  COLORREF caption = skinned ? Ref(g.skin.window.caption) : kDwmDefaultColour;
  COLORREF text = skinned ? Ref(g.skin.window.caption_text) : kDwmDefaultColour;
  COLORREF frame = skinned ? Ref(g.skin.window.frame) : kDwmDefaultColour;
  DwmSetWindowAttribute(hwnd, kDwmCaptionColour, &caption, sizeof caption);
  DwmSetWindowAttribute(hwnd, kDwmTextColour, &text, sizeof text);
  DwmSetWindowAttribute(hwnd, kDwmBorderColour, &frame, sizeof frame);
}

bool IsTopLevel(HWND hwnd) {
  return !(GetWindowLongW(hwnd, GWL_STYLE) & WS_CHILD);
}

void Adopt(HWND hwnd, LONG style, HWND parent) {
  WindowState* known = g.windows.Find(Key(hwnd));
  if (known != nullptr && known->dressed) return;
  Kind kind;
  if (!Classify(hwnd, style, parent, kind)) return;
  if (known != nullptr) {  // still in the chain from an earlier skin: dress it again
    *known = WindowState{known->next, kind, true, false, 0};
    return;
  }
  auto* state = static_cast<WindowState*>(std::malloc(sizeof(WindowState)));
  if (state == nullptr) return;
  *state =
      WindowState{reinterpret_cast<WNDPROC>(GetWindowLongPtrW(hwnd, GWLP_WNDPROC)), kind, true, false, 0};
  // In the table before our procedure can see a message, which it looks up there.
  if (state->next == nullptr || !g.windows.Insert(Key(hwnd), state)) {
    std::free(state);
    return;
  }
  if (SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(EngineProc)) == 0) {
    g.windows.Remove(Key(hwnd));
    std::free(state);
  }
}

void Forget(HWND hwnd) {
  std::free(g.windows.Remove(Key(hwnd)));
  if (g.caret_owner == hwnd) g.caret_owner = nullptr;
}

// Gives the window its own procedure back. Where another procedure has been
// put in front of ours since, taking ours out would cut that one off: ours
// then stays in the chain, passing every message on, until the window goes.
void Release(HWND hwnd) {
  WindowState* state = g.windows.Find(Key(hwnd));
  if (state == nullptr) return;
  if (g.caret_owner == hwnd) g.caret_owner = nullptr;
  if (reinterpret_cast<WNDPROC>(GetWindowLongPtrW(hwnd, GWLP_WNDPROC)) == EngineProc &&
      SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(state->next)) != 0) {
    Forget(hwnd);
  } else {
    state->dressed = false;
    state->hot = false;
  }
}

BOOL CALLBACK AdoptChild(HWND hwnd, LPARAM) {
  Adopt(hwnd, GetWindowLongW(hwnd, GWL_STYLE), GetParent(hwnd));
  return TRUE;
}

// Dresses a top-level window of the thread and everything in it.
BOOL CALLBACK AdoptTopLevel(HWND top, LPARAM) {
  AdoptChild(top, 0);
  EnumChildWindows(top, AdoptChild, 0);
  if (StateOf(top) != nullptr) SetCaptionColours(top, true);
  return TRUE;
}

BOOL CALLBACK RepaintTopLevel(HWND top, LPARAM) {
  RedrawWindow(top, nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN);
  return TRUE;
}

void RepaintAll() {
  EnumThreadWindows(GetCurrentThreadId(), RepaintTopLevel, 0);
}

LRESULT CALLBACK CbtProc(int code, WPARAM wparam, LPARAM lparam) {
  if (code == HCBT_CREATEWND && g.active) {
    // The A and W forms of CREATESTRUCT agree on the fields read here.
    const auto* create = reinterpret_cast<CBT_CREATEWNDW*>(lparam);
    Adopt(reinterpret_cast<HWND>(wparam), create->lpcs->style, create->lpcs->hwndParent);
  }
  return CallNextHookEx(g.hook, code, wparam, lparam);
}

// ---- painting --------------------------------------------------------------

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
    paint.radio = kind == ButtonKind::kRadio;
    paint.mark = (st & BST_INDETERMINATE) ? CheckPaint::kMixed
                 : (st & BST_CHECKED)     ? CheckPaint::kChecked
                                          : CheckPaint::kEmpty;
    paint.hot = hot;
    paint.pressed = pushed;
    paint.disabled = disabled;
    paint.focused = FocusShown(hwnd);
    paint.box_on_right = (style & BS_LEFTTEXT) != 0;
    paint.box_size = std::clamp(static_cast<int>(tm.tmHeight) - 3, 12, 22);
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
  Rect area = PaintLabel(canvas, g.skin);
  Colour colour = IsWindowEnabled(hwnd) ? g.skin.label.text : g.skin.check.disabled_text;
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

LRESULT CALLBACK EngineProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  WindowState* state = g.windows.Find(Key(hwnd));
  // Not ours (cannot happen while a record lives as long as our procedure is
  // in the window's chain); the window's class still knows what to do.
  if (state == nullptr) return DefWindowProcW(hwnd, msg, wparam, lparam);
  const WNDPROC next = state->next;  // the record may be gone when the call below returns
  if (msg == WM_NCDESTROY) {
    Forget(hwnd);
    return CallWindowProcW(next, hwnd, msg, wparam, lparam);
  }
  if (!g.active || !state->dressed) return CallWindowProcW(next, hwnd, msg, wparam, lparam);
  if (g.depth++ == 0 && ++g.round == 0) g.round = 1;  // 0 stands for "no repaint pending"
  LRESULT result;
  switch (state->kind) {
    case Kind::kContainer:
      result = ContainerMessage(next, hwnd, msg, wparam, lparam);
      break;
    case Kind::kButton:
      result = ButtonMessage(next, hwnd, msg, wparam, lparam, state);
      break;
    case Kind::kLabel:
      result = LabelMessage(next, hwnd, msg, wparam, lparam);
      break;
    default:
      result = EditMessage(next, hwnd, msg, wparam, lparam);
      break;
  }
  --g.depth;
  return result;
}

// ---- attaching and detaching ------------------------------------------------

void Detach() {
  if (g.hook != nullptr) UnhookWindowsHookEx(g.hook);
  g.hook = nullptr;
  g.thread = 0;
  HWND caret_owner = g.caret_owner;
  bool was_active = g.active;
  g.active = false;

  // From the end: releasing a window takes out its entry or keeps it, and
  // either way the entries still to come are where they were.
  for (std::size_t i = g.windows.size(); i-- > 0;) {
    HWND hwnd = reinterpret_cast<HWND>(g.windows.KeyAt(i));
    const WindowState* state = StateOf(hwnd);
    if (was_active && state != nullptr && state->kind == Kind::kContainer && IsTopLevel(hwnd)) {
      SetCaptionColours(hwnd, false);
    }
    Release(hwnd);
  }
  if (caret_owner != nullptr && IsWindow(caret_owner)) RecolourCaret(caret_owner, false);
  RepaintAll();

  if (g.caret != nullptr) DeleteObject(g.caret);
  if (g.background != nullptr) DeleteObject(g.background);
  if (g.field != nullptr) DeleteObject(g.field);
  g.caret = nullptr;
  g.caret_size = SIZE{0, 0};
  g.caret_owner = nullptr;
  g.background = g.field = nullptr;
}

// The library must outlive every window procedure and hook that points into it.
void PinLibrary() {
  static bool pinned = false;
  if (pinned) return;
  HMODULE self;
  pinned = GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_PIN,
                              reinterpret_cast<LPCWSTR>(&PinLibrary), &self) != 0;
}

Status Attach(const SkinLooks& skin) {
  HBRUSH background = CreateSolidBrush(Ref(skin.window.background));
  HBRUSH field = CreateSolidBrush(Ref(skin.edit.background));
  if (background == nullptr || field == nullptr) {
    if (background != nullptr) DeleteObject(background);
    if (field != nullptr) DeleteObject(field);
    return kSystemRefused;
  }
  const DWORD thread = GetCurrentThreadId();
  if (g.hook == nullptr || g.thread != thread) {
    // A new caller thread takes the engine over; the old thread's windows keep
    // our procedure, which stays harmless while the library is pinned.
    HHOOK hook = SetWindowsHookExW(WH_CBT, CbtProc, nullptr, thread);
    if (hook == nullptr) {
      DeleteObject(background);
      DeleteObject(field);
      return kSystemRefused;
    }
    if (g.hook != nullptr) UnhookWindowsHookEx(g.hook);
    g.hook = hook;
    g.thread = thread;
  }
  PinLibrary();

  HBRUSH old_background = g.background, old_field = g.field;
  HBITMAP old_caret = g.caret;
  g.skin = skin;
  g.background = background;
  g.field = field;
  g.caret = nullptr;
  g.active = true;

  EnumThreadWindows(thread, AdoptTopLevel, 0);
  HWND focus = GetFocus();
  const WindowState* focused = StateOf(focus);
  if (focused != nullptr && focused->kind == Kind::kEdit) RecolourCaret(focus, true);
  RepaintAll();

  if (old_caret != nullptr) DeleteObject(old_caret);
  if (old_background != nullptr) DeleteObject(old_background);
  if (old_field != nullptr) DeleteObject(old_field);
  return kOk;
}

int AttachBytes(const unsigned char* data, int length) {
  if (data == nullptr) {
    if (length != 0) return kBadArguments;
    Detach();
    return kOk;
  }
  if (length <= 0) return kBadArguments;
  SkinLooks skin;
  if (!ParseSkin(data, static_cast<std::size_t>(length), skin)) return kNotASkin;
  return Attach(skin);
}

}  // namespace
}  // namespace skin_engine

// The engine's one entry point. `data`/`length`: one skin in the .SHE format,
// read during the call only; a null pointer with length 0 takes every skin off.
// The password and the three numbers are accepted and not used. Returns 0 on
// success; on any fault the skin in force stays as it was.
extern "C" int __stdcall SkinH_AttachRes(const unsigned char* data, int length, const char* password, int,
                                         int, int) {
  (void)password;
  return skin_engine::AttachBytes(data, length);
}
