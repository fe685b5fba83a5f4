// What the hook library inside the keypad reports to the driver. Another
// process cannot read a font handle, and under Wine it does not see the
// topmost bit of a window leave when the window leaves the topmost band, nor
// count the process's GDI objects (GetGuiResources answers 0 there), nor
// compare a message box's icon with the system's (icon handles are the
// process's own). It also reads the counts a leak would make grow: handles,
// GDI and USER objects, threads and memory.
#pragma once

#include <windows.h>

namespace probe_hook {

constexpr wchar_t kReportMessage[] = L"KeypadE2EProbeReport";
constexpr wchar_t kMappingName[] = L"KeypadE2EProbeFonts";
constexpr int kMaxControls = 128;

enum SystemIcon { kNoSystemIcon = 0, kErrorIcon = 1, kOtherSystemIcon = 2 };

struct ControlFont {
  int id;
  UINT_PTR handle;
  int readable;
  int is_stock_gui_font;
  LOGFONTW font;
};

// What a request asks the hook to read: everything else below, the loaded
// modules alone, one painted pixel alone, or the thread's keyboard layout
// alone (the latter three are quicker); or to stand in for a touch screen.
enum Ask { kEverything = 0, kModules = 1, kPaint = 2, kLayout = 3, kTouchScreen = 4 };

// kTouchScreen: from then on, for as long as the process lives, the system's
// GetPointerType answers within it as Windows does for the contacts of a
// touch screen: PT_TOUCH for the pointer ids from kFirstTouchPointer to
// kLastTouchPointer, which the driver then uses in the pointer messages it
// sends, and PT_MOUSE for every other (Wine 8's answer for any pointer).
constexpr unsigned kFirstTouchPointer = 100;
constexpr unsigned kLastTouchPointer = 199;
constexpr int kMaxModules = 256;

struct Report {
  int ask;  // an Ask
  // Asked of the hook before it reports: when not 0, the keypad is first sent
  // WM_DPICHANGED for this DPI with `suggested` (a move to a display of
  // another scale, which a test cannot make under Wine otherwise).
  int change_dpi;
  RECT suggested;
  // kPaint: the colour the window the message went to paints at `paint_at`
  // (its client coordinates) into a bitmap, background first, as a paint of
  // it puts on the screen; CLR_INVALID if it cannot be had. Where nothing
  // reaches a screen (Wine's null graphics driver) this is its look.
  POINT paint_at;
  COLORREF painted;
  // kLayout: the keyboard layout the window's thread has, as that thread
  // itself sees it (GetKeyboardLayout(0) there: another process is told its
  // own thread's layout under Wine), and the scan code of each virtual key in
  // it: what a keypad that took its own thread's layout would send.
  UINT_PTR layout;
  BYTE layout_scans[256];
  // kTouchScreen: 1 once GetPointerType answers for the touch screen.
  int touch_screen;
  // kModules: the full paths of the modules the process has loaded.
  int module_count;
  wchar_t modules[kMaxModules][MAX_PATH];
  int done;
  LONG ex_style;    // of the window the message went to, as its own process sees it
  int gdi_objects;  // GDI objects the process holds; -1 if they cannot be counted
  int system_icon;  // the icon a message box shows (its SS_ICON child): a SystemIcon
  // The width in pixels of the window's own big and small icons (WM_GETICON); 0 if none.
  int big_icon, small_icon;
  // What a leak would make grow; -1 where the count cannot be had.
  int handles;       // kernel handles (GetProcessHandleCount; under Wine the system's handle list)
  int user_objects;  // GetGuiResources(GR_USEROBJECTS); under Wine, which answers 0, the process's windows
  int user_from_windows;  // 1 when user_objects counts windows
  int threads;
  unsigned long long working_set;    // bytes
  unsigned long long private_bytes;  // bytes
  int count;
  ControlFont controls[kMaxControls];
};

// What a second hook of the same library counts for as long as the driver
// keeps it in the keypad's thread: the moves in the z-order that the keypad's
// window is sent (WM_WINDOWPOSCHANGING without SWP_NOZORDER), which the
// keypad's own raises are, whatever becomes of the windows around it.
constexpr wchar_t kZOrderMappingName[] = L"KeypadE2EProbeZOrder";
struct ZOrderMoves {
  HWND window;  // the keypad's main window
  LONG moves;
};

}  // namespace probe_hook
