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
#include "engine_win32.h"

// The engine's one entry point. `data`/`length`: one skin in the .SHE format,
// read during the call only; a null pointer with length 0 takes every skin off.
// The password and the three numbers are accepted and not used. Returns 0 on
// success; on any fault the skin in force stays as it was.
extern "C" int __stdcall SkinH_AttachRes(const unsigned char* data, int length, const char* password, int,
                                         int, int) {
  (void)password;
  return skin_engine::AttachBytes(data, length);
}
