// The skin engine: the hook that sees windows being made, the engine's
// procedure in front of each dressed window, attaching and detaching.
#include <windows.h>
// After windows.h, which it needs.
#include <dwmapi.h>

#include <cstdlib>

#include "engine_win32.h"
#include "foundation/shared_names.h"

namespace skin_engine {

Engine g;

namespace {

// Caption colour attributes of DWM on Windows 11; older systems refuse them, which is fine.
constexpr DWORD kDwmBorderColour = 34;
constexpr DWORD kDwmCaptionColour = 35;
constexpr DWORD kDwmTextColour = 36;
constexpr COLORREF kDwmDefaultColour = 0xFFFFFFFF;

using keypad::kLabelClass;
using keypad::kTargetLineClass;

LRESULT CALLBACK EngineProc(HWND, UINT, WPARAM, LPARAM);

// ---- finding the windows ---------------------------------------------------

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
  } else if (cls.Is(kLabelClass) || cls.Is(kTargetLineClass)) {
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

}  // namespace

// The record of a window the skin dresses now, or null.
WindowState* StateOf(HWND hwnd) {
  WindowState* state = g.windows.Find(Key(hwnd));
  return state != nullptr && state->dressed ? state : nullptr;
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

namespace {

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

}  // namespace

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

}  // namespace skin_engine
