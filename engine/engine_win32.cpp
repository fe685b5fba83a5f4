// SkinH_EL.dll: restyles every window of the calling thread with a skin handed
// over as bytes (the .SHE format of skin_format.h).
//
// How it reaches the windows: a thread-level CBT hook sees each window being
// created, and the windows that exist already are found by enumeration. Each
// window of interest gets a chained subclass (SetWindowSubclass), so whatever
// subclassing the program does itself keeps working. The subclass only paints:
// every other message, mouse and keyboard included, goes on to the window
// unchanged, and nothing here activates a window or moves the focus.
//
//   containers (top-level windows, dialogs)  background, WM_CTLCOLOR* colours, caption colour,
//                                            NM_CUSTOMDRAW of their push buttons and check boxes
//   "Button" (push, check, radio)             painted whole from the skin in WM_PAINT
//   "MirevakLabel" (the keypad's own label)   painted whole from the skin in WM_PAINT
//   "Edit"                                    border and caret; text and fill come via WM_CTLCOLOREDIT
//
// Everything lives on the thread that called SkinH_AttachRes, the program's
// user-interface thread; nothing is locked.
#include <windows.h>
// After windows.h, which they need.
#include <commctrl.h>
#include <dwmapi.h>

#include <algorithm>
#include <map>
#include <new>
#include <string>
#include <vector>

#include "skin_format.h"
#include "skin_paint.h"

namespace skin_engine {
namespace {

// What SkinH_AttachRes returns.
enum Status {
  kOk = 0,
  kBadArguments = 1,   // a null pointer with a length, or a negative length
  kNotASkin = 2,       // bytes that are not a valid skin: nothing changed
  kSystemRefused = 3,  // the hook or a brush could not be had: nothing changed
  kInternalError = 4,  // out of memory or the like: nothing changed
};

// Caption colour attributes of DWM on Windows 11; older systems refuse them, which is fine.
constexpr DWORD kDwmBorderColour = 34;
constexpr DWORD kDwmCaptionColour = 35;
constexpr DWORD kDwmTextColour = 36;
constexpr COLORREF kDwmDefaultColour = 0xFFFFFFFF;

constexpr UINT_PTR kSubclassId = 0x5348454C;  // "SHEL"
const wchar_t kLabelClass[] = L"MirevakLabel";

enum class Kind { kContainer, kButton, kLabel, kEdit };

struct WindowState {
  Kind kind;
  bool hot = false;  // the pointer is over it (buttons and check boxes)
};

struct Engine {
  bool active = false;
  Skin skin;
  HHOOK hook = nullptr;
  DWORD thread = 0;
  HBRUSH background = nullptr;           // window background: erasing, dialogs, static controls
  HBRUSH field = nullptr;                // edit boxes
  std::map<HWND, WindowState*> windows;  // every window that carries our subclass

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

LRESULT CALLBACK SubclassProc(HWND, UINT, WPARAM, LPARAM, UINT_PTR, DWORD_PTR);

// ---- finding the windows ---------------------------------------------------

std::wstring ClassOf(HWND hwnd) {
  wchar_t name[128] = {0};
  int n = GetClassNameW(hwnd, name, 128);
  std::wstring s(name, n > 0 ? n : 0);
  // Side-by-side classes may carry a version prefix ("6.0.x!Button").
  std::size_t bang = s.rfind(L'!');
  return bang == std::wstring::npos ? s : s.substr(bang + 1);
}

bool Is(const std::wstring& cls, const wchar_t* name) {
  return lstrcmpiW(cls.c_str(), name) == 0;
}

// System windows that live in our thread but are not ours to dress.
bool IsSystemPopup(const std::wstring& cls) {
  static const wchar_t* const kSkip[] = {
      L"IME",    L"MSCTFIME UI", L"tooltips_class32", L"#32768",    L"#32769",
      L"#32771", L"#32772",      L"SysShadow",        L"ComboLBox", L"Auto-Suggest Dropdown"};
  for (const wchar_t* s : kSkip) {
    if (Is(cls, s)) return true;
  }
  return false;
}

bool Classify(HWND hwnd, LONG style, HWND parent, Kind& kind) {
  if (parent == HWND_MESSAGE) return false;
  std::wstring cls = ClassOf(hwnd);
  if (Is(cls, L"Button")) {
    kind = Kind::kButton;
  } else if (Is(cls, L"Edit")) {
    kind = Kind::kEdit;
  } else if (Is(cls, kLabelClass)) {
    kind = Kind::kLabel;
  } else if (Is(cls, L"#32770")) {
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

WindowState* StateOf(HWND hwnd) {
  auto it = g.windows.find(hwnd);
  return it == g.windows.end() ? nullptr : it->second;
}

// DWM's DwmSetWindowAttribute from the system folder's dwmapi.dll, taken at
// the first use rather than imported: dwmapi is no "known DLL", so an import
// would be looked for beside the exe first, and the keypad runs elevated.
// Null where the system has none (the caption keeps the system's colours).
decltype(&::DwmSetWindowAttribute) DwmSetAttribute() {
  static const auto set_attribute = []() -> decltype(&::DwmSetWindowAttribute) {
    wchar_t path[MAX_PATH];
    const UINT n = GetSystemDirectoryW(path, MAX_PATH);
    const wchar_t kFile[] = L"\\dwmapi.dll";
    if (n == 0 || n + sizeof kFile / sizeof kFile[0] > MAX_PATH) return nullptr;
    lstrcpyW(path + n, kFile);
    // The search flags exist where AddDllDirectory does (Windows 8; Windows 7 with KB2533623).
    HMODULE kernel32 = GetModuleHandleW(L"kernel32.dll");
    const bool restricted = kernel32 && GetProcAddress(kernel32, "AddDllDirectory");
    HMODULE dwm = LoadLibraryExW(path, nullptr,
                                 restricted ? LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32
                                            : LOAD_WITH_ALTERED_SEARCH_PATH);
    if (!dwm) return nullptr;
    return reinterpret_cast<decltype(&::DwmSetWindowAttribute)>(
        reinterpret_cast<void*>(GetProcAddress(dwm, "DwmSetWindowAttribute")));
  }();
  return set_attribute;
}

void SetCaptionColours(HWND hwnd, bool skinned) {
  COLORREF caption = skinned ? Ref(g.skin.window.caption) : kDwmDefaultColour;
  COLORREF text = skinned ? Ref(g.skin.window.caption_text) : kDwmDefaultColour;
  COLORREF frame = skinned ? Ref(g.skin.window.frame) : kDwmDefaultColour;
  const auto set_attribute = DwmSetAttribute();
  if (!set_attribute) return;
  set_attribute(hwnd, kDwmCaptionColour, &caption, sizeof caption);
  set_attribute(hwnd, kDwmTextColour, &text, sizeof text);
  set_attribute(hwnd, kDwmBorderColour, &frame, sizeof frame);
}

bool IsTopLevel(HWND hwnd) {
  return !(GetWindowLongW(hwnd, GWL_STYLE) & WS_CHILD);
}

void Adopt(HWND hwnd, LONG style, HWND parent) {
  if (StateOf(hwnd) != nullptr) return;
  Kind kind;
  if (!Classify(hwnd, style, parent, kind)) return;
  auto* state = new (std::nothrow) WindowState{kind};
  if (state == nullptr) return;
  if (!SetWindowSubclass(hwnd, SubclassProc, kSubclassId, reinterpret_cast<DWORD_PTR>(state))) {
    delete state;
    return;
  }
  g.windows[hwnd] = state;
}

void Release(HWND hwnd) {
  auto it = g.windows.find(hwnd);
  if (it == g.windows.end()) return;
  RemoveWindowSubclass(hwnd, SubclassProc, kSubclassId);
  delete it->second;
  g.windows.erase(it);
  if (g.caret_owner == hwnd) g.caret_owner = nullptr;
}

BOOL CALLBACK AdoptChild(HWND hwnd, LPARAM) {
  Adopt(hwnd, GetWindowLongW(hwnd, GWL_STYLE), GetParent(hwnd));
  return TRUE;
}

BOOL CALLBACK CollectTopLevel(HWND hwnd, LPARAM list) {
  reinterpret_cast<std::vector<HWND>*>(list)->push_back(hwnd);
  return TRUE;
}

std::vector<HWND> ThreadTopLevels() {
  std::vector<HWND> list;
  EnumThreadWindows(GetCurrentThreadId(), CollectTopLevel, reinterpret_cast<LPARAM>(&list));
  return list;
}

void RepaintAll(const std::vector<HWND>& tops) {
  for (HWND top : tops) {
    if (IsWindow(top))
      RedrawWindow(top, nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN);
  }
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

std::wstring TextOf(HWND hwnd) {
  int n = GetWindowTextLengthW(hwnd);
  if (n <= 0) return std::wstring();
  std::wstring text(static_cast<std::size_t>(n) + 1, L'\0');
  n = GetWindowTextW(hwnd, &text[0], n + 1);
  text.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
  return text;
}

enum class Vertical { kTop, kCentre, kBottom };

// Draws `text` inside `area`, wrapped when `wrap`, placed vertically as asked.
void DrawCaption(HDC dc, const std::wstring& text, Rect area, Colour colour, UINT horizontal,
                 Vertical vertical, bool wrap, UINT prefix) {
  if (text.empty() || area.Width() <= 0) return;
  UINT flags = horizontal | prefix | (wrap ? DT_WORDBREAK : DT_SINGLELINE);
  RECT box = {area.left, area.top, area.right, area.bottom};
  RECT measure = box;
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &measure, flags | DT_CALCRECT);
  int height = measure.bottom - measure.top;
  if (vertical == Vertical::kCentre) {
    box.top += (area.Height() - height) / 2;
  } else if (vertical == Vertical::kBottom) {
    box.top = area.bottom - height;
  }
  box.bottom = box.top + height;
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, Ref(colour));
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &box, flags);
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
  const std::wstring text = TextOf(hwnd);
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
  DrawCaption(off.dc(), TextOf(hwnd), area, colour, DT_CENTER, Vertical::kCentre, true, DT_NOPREFIX);
  off.CopyTo(target);
}

// Asks for a repaint at the next quiet moment rather than painting inside the
// message: a press (WM_LBUTTONDOWN, BM_SETSTATE) comes before the button's
// click notification, and painting there would hold up the keystroke the click
// sends. The press still shows at once, since the queue is empty right after.
void RepaintSoon(HWND hwnd) {
  if (IsWindow(hwnd) && IsWindowVisible(hwnd)) {
    RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_NOCHILDREN);
  }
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

LRESULT ButtonMessage(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam, WindowState* state) {
  if (KindOfButton(hwnd) == ButtonKind::kNone) return DefSubclassProc(hwnd, msg, wparam, lparam);
  switch (msg) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      if (dc != nullptr) PaintButtonTo(hwnd, dc);
      EndPaint(hwnd, &ps);
      return 0;
    }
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
        LRESULT r = DefSubclassProc(hwnd, msg, wparam, lparam);
        RepaintSoon(hwnd);
        return r;
      }
      break;
    case WM_MOUSELEAVE: {
      state->hot = false;
      LRESULT r = DefSubclassProc(hwnd, msg, wparam, lparam);
      RepaintSoon(hwnd);
      return r;
    }
  }
  LRESULT r = DefSubclassProc(hwnd, msg, wparam, lparam);
  // The button may be gone now (a click can close its window): RepaintSoon checks.
  if (ButtonRedrawsAfter(msg)) RepaintSoon(hwnd);
  return r;
}

LRESULT LabelMessage(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  switch (msg) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      if (dc != nullptr) PaintLabelTo(hwnd, dc);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_PRINTCLIENT:
      PaintLabelTo(hwnd, reinterpret_cast<HDC>(wparam));
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_SETTEXT:
    case WM_SETFONT:
    case WM_ENABLE: {
      LRESULT r = DefSubclassProc(hwnd, msg, wparam, lparam);
      if (IsWindow(hwnd)) InvalidateRect(hwnd, nullptr, FALSE);
      return r;
    }
  }
  return DefSubclassProc(hwnd, msg, wparam, lparam);
}

LRESULT EditMessage(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  LRESULT r = DefSubclassProc(hwnd, msg, wparam, lparam);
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
  return Is(ClassOf(hwnd), L"#32770") && GetDlgItem(hwnd, 0xFFFF) != nullptr;
}

LRESULT ContainerMessage(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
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
      if (msg == WM_CTLCOLORSTATIC && Is(ClassOf(child), L"Edit")) {  // read-only or disabled edit box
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
      // Common-controls buttons announce every drawing of theirs, also those
      // outside WM_PAINT (a press, the focus): we draw and skip theirs.
      const auto* nm = reinterpret_cast<const NMHDR*>(lparam);
      if (nm != nullptr && nm->code == NM_CUSTOMDRAW) {
        const auto* cd = reinterpret_cast<const NMCUSTOMDRAW*>(lparam);
        const WindowState* child = StateOf(nm->hwndFrom);
        if (child != nullptr && child->kind == Kind::kButton &&
            KindOfButton(nm->hwndFrom) != ButtonKind::kNone) {
          if (cd->dwDrawStage == CDDS_PREPAINT) PaintButtonTo(nm->hwndFrom, cd->hdc);
          return CDRF_SKIPDEFAULT;
        }
      }
      break;
    }
    case WM_CREATE: {
      LRESULT r = DefSubclassProc(hwnd, msg, wparam, lparam);
      if (r != -1 && IsWindow(hwnd) && IsTopLevel(hwnd)) SetCaptionColours(hwnd, true);
      return r;
    }
  }
  return DefSubclassProc(hwnd, msg, wparam, lparam);
}

LRESULT CALLBACK SubclassProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam, UINT_PTR, DWORD_PTR data) {
  auto* state = reinterpret_cast<WindowState*>(data);
  if (msg == WM_NCDESTROY) {
    Release(hwnd);
    return DefSubclassProc(hwnd, msg, wparam, lparam);
  }
  if (!g.active) return DefSubclassProc(hwnd, msg, wparam, lparam);
  switch (state->kind) {
    case Kind::kContainer:
      return ContainerMessage(hwnd, msg, wparam, lparam);
    case Kind::kButton:
      return ButtonMessage(hwnd, msg, wparam, lparam, state);
    case Kind::kLabel:
      return LabelMessage(hwnd, msg, wparam, lparam);
    case Kind::kEdit:
      return EditMessage(hwnd, msg, wparam, lparam);
  }
  return DefSubclassProc(hwnd, msg, wparam, lparam);
}

// ---- attaching and detaching ------------------------------------------------

void Detach() {
  if (g.hook != nullptr) UnhookWindowsHookEx(g.hook);
  g.hook = nullptr;
  g.thread = 0;
  HWND caret_owner = g.caret_owner;
  bool was_active = g.active;
  g.active = false;

  std::vector<HWND> tops = ThreadTopLevels();
  std::vector<HWND> ours;
  for (const auto& w : g.windows) ours.push_back(w.first);
  for (HWND hwnd : ours) {
    if (was_active && IsWindow(hwnd) && IsTopLevel(hwnd) && StateOf(hwnd)->kind == Kind::kContainer) {
      SetCaptionColours(hwnd, false);
    }
    Release(hwnd);
  }
  if (caret_owner != nullptr && IsWindow(caret_owner)) RecolourCaret(caret_owner, false);
  RepaintAll(tops);

  if (g.caret != nullptr) DeleteObject(g.caret);
  if (g.background != nullptr) DeleteObject(g.background);
  if (g.field != nullptr) DeleteObject(g.field);
  g.caret = nullptr;
  g.caret_size = SIZE{0, 0};
  g.caret_owner = nullptr;
  g.background = g.field = nullptr;
}

// The library must outlive every subclass and hook that points into it.
void PinLibrary() {
  static bool pinned = false;
  if (pinned) return;
  HMODULE self;
  pinned = GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_PIN,
                              reinterpret_cast<LPCWSTR>(&PinLibrary), &self) != 0;
}

Status Attach(const Skin& skin) {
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
    // their subclasses, which stay harmless while the library is pinned.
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

  std::vector<HWND> tops = ThreadTopLevels();
  for (HWND top : tops) {
    AdoptChild(top, 0);
    EnumChildWindows(top, AdoptChild, 0);
    if (StateOf(top) != nullptr) SetCaptionColours(top, true);
  }
  HWND focus = GetFocus();
  const WindowState* focused = StateOf(focus);
  if (focused != nullptr && focused->kind == Kind::kEdit) RecolourCaret(focus, true);
  RepaintAll(tops);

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
  Skin skin;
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
  try {
    return skin_engine::AttachBytes(data, length);
  } catch (...) {
    return skin_engine::kInternalError;
  }
}
