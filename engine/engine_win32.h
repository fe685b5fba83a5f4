// The skin engine's Win32 side, shared by its parts: the record of each
// dressed window and the engine's state (engine_attach_win32.cpp: the hook,
// the windows' procedures, attaching and detaching; engine_paint_win32.cpp:
// painting each kind of window; engine_win32.cpp: the export).
#pragma once

#include <windows.h>

#include <cstdint>

#include "skin_format.h"
#include "window_table.h"

namespace skin_engine {

// What SkinH_AttachRes returns.
enum Status {
  kOk = 0,
  kBadArguments = 1,   // a null pointer with a length, or a negative length
  kNotASkin = 2,       // bytes that are not a valid skin: nothing changed
  kSystemRefused = 3,  // the hook or a brush could not be had: nothing changed
};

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

inline std::uintptr_t Key(HWND hwnd) {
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
extern Engine g;

inline COLORREF Ref(Colour c) {
  return RGB(c.r, c.g, c.b);
}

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

// Hooking and attaching (engine_attach_win32.cpp).
WindowState* StateOf(HWND hwnd);
void SetCaptionColours(HWND hwnd, bool skinned);
bool IsTopLevel(HWND hwnd);
int AttachBytes(const unsigned char* data, int length);

// Painting, per kind of window (engine_paint_win32.cpp).
void RecolourCaret(HWND edit, bool colour);
LRESULT ContainerMessage(WNDPROC next, HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);
LRESULT ButtonMessage(WNDPROC next, HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam, WindowState* state);
LRESULT LabelMessage(WNDPROC next, HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);
LRESULT EditMessage(WNDPROC next, HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);

}  // namespace skin_engine
