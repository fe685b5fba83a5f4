// What the end-to-end driver observes the keypad with: processes, windows,
// key events seen by a low-level hook, the tray, and the runner on the Linux
// side (pointer clicks, screenshots) reached through files in the run folder.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "probe_hook.h"

namespace probe {

// ---- results -------------------------------------------------------------

// Counts the checks of one scenario and prints one PASS or FAIL line each.
class Checks {
 public:
  bool Expect(bool ok, const std::string& what);
  // A check with the value seen, printed only when it fails.
  bool Expect(bool ok, const std::string& what, const std::string& seen);
  void Note(const std::string& text);
  // This run cannot show what the scenario is there to show, for the reason
  // given: a scenario whose checks all pass then reports as skipped, not as
  // passed (a failed check still fails it).
  void Skip(const std::string& why);
  int failures() const { return failures_; }
  int passes() const { return passes_; }
  bool skipped() const { return !skip_reason_.empty(); }
  const std::string& skip_reason() const { return skip_reason_; }

 private:
  int failures_ = 0;
  int passes_ = 0;
  std::string skip_reason_;
};

// ---- texts ----------------------------------------------------------------

std::wstring FromGbk(const std::string& gbk);
std::string Utf8(const std::wstring& text);
std::string Hex(unsigned long value);
std::wstring Lower(std::wstring text);

// ---- files ----------------------------------------------------------------

// Writes the whole file anew; false if it cannot be written completely.
bool WriteBytes(const std::wstring& path, const std::string& bytes);

// ---- processes ------------------------------------------------------------

struct Process {
  HANDLE handle = nullptr;
  DWORD id = 0;
  HANDLE thread = nullptr;  // only while started suspended
};

// Starts `exe` (relative to the current folder or absolute) with that folder as
// its working folder, the arguments after it and CreateProcess `flags`
// (CREATE_SUSPENDED: `thread` is then the handle to resume). Returns a null
// handle on failure.
Process Start(const std::wstring& exe, const std::wstring& arguments = L"", DWORD flags = 0);
// Waits for the end of the process; false on time-out. `code` gets the exit code.
bool WaitForExit(const Process& process, DWORD ms, DWORD* code);
bool IsRunning(const Process& process);
void Kill(Process& process);
std::wstring FolderOfThisExe();

int ThreadCount(DWORD process_id);

// ---- the Linux side, under Wine ----------------------------------------------

bool UnderWine();
// The whole of a small file; /proc files report no size, so it reads to the end.
bool ReadWholeFile(const std::wstring& path, std::string* bytes);
// The Linux process id of the one process named `exe_name` ("keypad.exe") that
// runs in this driver's Wine prefix, found through Z:\proc (the wineserver
// opens files for us, so /proc is readable there). Empty, and `why`, if there
// is not exactly one.
std::wstring LinuxPidOf(const std::string& exe_name, std::string* why);
// The full paths of the modules a process has loaded, and their file names
// in lower case; empty if they cannot be read.
std::vector<std::wstring> ModulePaths(DWORD process_id);
std::vector<std::wstring> ModuleNames(DWORD process_id);
// Where the process has the module `name` (any case, e.g. L"skinh_el.dll")
// loaded from; empty if it has none.
std::wstring ModulePath(DWORD process_id, const std::wstring& name);

// ---- windows --------------------------------------------------------------

std::wstring ClassOf(HWND window);
std::wstring TextOf(HWND window);
// The first visible or hidden top-level window of `process_id` with class
// `cls`, skipping message boxes; waits up to `ms`.
HWND FindTopLevel(DWORD process_id, const std::wstring& cls, DWORD ms);
// Open message boxes (#32770) of a process.
std::vector<HWND> MessageBoxes(DWORD process_id);
std::wstring MessageBoxText(HWND box);
RECT WindowRect(HWND window);
// The window rectangle of a child in its parent's client coordinates.
RECT ClientRectInParent(HWND child);
// Brings `window` to the foreground and waits until it is there.
bool MakeForeground(HWND window, DWORD ms);
// How much longer than on a plain machine a wait for a condition (or for an
// answer to a sent message) may take:
// KEYPAD_E2E_WAIT_SCALE (a whole number, 1 when unset), which the runner sets
// for an emulated Wine, where every program runs several times slower.
DWORD WaitScale();
// Whether the programs run under the user-mode emulator (KEYPAD_E2E_EMULATED,
// which the runner sets for the emulated 32-bit Wine).
bool Emulated();
// Whether the runner left this Wine without an X display (the null graphics
// driver, KEYPAD_E2E_NO_DISPLAY): nothing is drawn on a screen, and there is
// no pointer or taskbar of the desktop's own.
bool WithoutDisplay();
// Polls `condition` every 5 ms for up to `ms` (times WaitScale()).
template <typename Condition>
bool WaitUntil(Condition condition, DWORD ms) {
  DWORD start = GetTickCount();
  const DWORD limit = ms * WaitScale();
  for (;;) {
    if (condition()) return true;
    if (GetTickCount() - start >= limit) return condition();
    Sleep(5);
  }
}
// Lets the other processes handle what was posted to them: a round trip
// through the window's thread (a sent message returns after the posted ones
// before it have been taken from the queue, not necessarily handled), then a
// short pause.
void Settle(HWND window);

// What the hook library beside the driver reads inside the keypad's process:
// the fonts of the children of `main` and its extended style. False if the
// hook could not report.
bool ReadInside(HWND main, probe_hook::Report* report);
// The same after sending the keypad WM_DPICHANGED for `dpi` and `suggested`
// from inside its own thread, as the system does when it moves to a display
// of another scale.
bool ChangeDpiInside(HWND main, int dpi, const RECT& suggested, probe_hook::Report* report);

// The colour `window` paints at the screen point `screen`, read inside its
// process (see probe_hook::Report::painted); CLR_INVALID if it cannot be.
COLORREF PaintedPixel(HWND window, POINT screen);

// Counts, from inside the keypad, the moves in the z-order its main window is
// sent while this object lives (see probe_hook::ZOrderMoves).
class ZOrderWatch {
 public:
  explicit ZOrderWatch(HWND main);
  ~ZOrderWatch();
  ZOrderWatch(const ZOrderWatch&) = delete;
  ZOrderWatch& operator=(const ZOrderWatch&) = delete;
  bool watching() const { return hook_ != nullptr; }
  LONG Moves() const;

 private:
  HANDLE mapping_ = nullptr;
  probe_hook::ZOrderMoves* block_ = nullptr;
  HMODULE library_ = nullptr;
  HHOOK hook_ = nullptr;
};
// The extended style as the window's own process sees it; 0 if unreadable.
LONG ExStyleInside(HWND main);
// The keyboard layout of the thread of `window` as that thread has it, and
// the scan code of each virtual key in it there (see
// probe_hook::Report::layout); false if the hook could not report.
bool LayoutInside(HWND window, UINT_PTR* layout, BYTE (*scans)[256]);

// Makes the process of `window` see a touch screen (probe_hook::kTouchScreen):
// false if the hook could not stand in.
bool TouchScreenInside(HWND window);

// ---- key events -----------------------------------------------------------

struct KeyEvent {
  DWORD vk;
  DWORD scan;
  DWORD flags;  // LLKHF_*
  ULONG_PTR extra;
  WPARAM message;  // WM_KEYDOWN, WM_KEYUP, WM_SYSKEYDOWN, WM_SYSKEYUP
  DWORD time;
  bool up() const { return (flags & LLKHF_UP) != 0; }
};

// Records every keyboard event of the session with WH_KEYBOARD_LL, on a
// thread of its own that pumps messages as the hook needs.
class KeyRecorder {
 public:
  bool Start();
  void Stop();
  void Clear();
  std::vector<KeyEvent> Events();
  // The events seen so far, taken out in one step: none is lost between
  // reading and clearing.
  std::vector<KeyEvent> Take();
  size_t Count();
  // Waits until at least `count` events have been seen, then `quiet_ms` more
  // so that any extra event shows too.
  std::vector<KeyEvent> WaitFor(size_t count, DWORD ms, DWORD quiet_ms);
};

std::string Describe(const std::vector<KeyEvent>& events);

// ---- tray -----------------------------------------------------------------

// Whether the shell knows an icon (`window`, `id`): a modification that
// changes nothing succeeds only for an icon that exists.
bool TrayIconExists(HWND window, UINT id);
bool DeleteTrayIcon(HWND window, UINT id);

// ---- the runner on the Linux side -------------------------------------------

// Sends one request line to the runner script and returns its reply ("ok ..."
// or "error ..."). The runner watches the current folder for the request file.
// Without an X display (WithoutDisplay) the driver answers "click X Y" and
// "drag X1 Y1 X2 Y2" itself, through Wine's input queue.
std::string AskHost(const std::string& request, DWORD ms = 15000);

}  // namespace probe
