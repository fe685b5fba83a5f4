#include "other_windows/stay_on_top_win32.h"

#include "foundation/shared_names.h"
#include "foundation/text_win32.h"
#include "foundation/window_messages.h"

namespace keypad {

static_assert(window_style::kPopup == WS_POPUP && window_style::kCaption == WS_CAPTION &&
                  window_style::kMinimizeBox == WS_MINIMIZEBOX,
              "the portable rule reads the system's style bits");
static_assert(window_ex_style::kDialogFrame == WS_EX_DLGMODALFRAME &&
                  window_ex_style::kTopmost == WS_EX_TOPMOST &&
                  window_ex_style::kTransparent == WS_EX_TRANSPARENT &&
                  window_ex_style::kToolWindow == WS_EX_TOOLWINDOW &&
                  window_ex_style::kAppWindow == WS_EX_APPWINDOW &&
                  window_ex_style::kLayered == WS_EX_LAYERED &&
                  window_ex_style::kNoActivate == WS_EX_NOACTIVATE,
              "the portable rule reads the system's extended style bits");

namespace {

// How often the keypad looks whether a window covers it. The foreground hook
// answers at once where the system reports foreground changes (Windows does,
// Wine 8 does not), but a terminal may also make itself topmost some time
// after its activation, or without one.
constexpr UINT kCheckMs = 250;

bool IsKeypad(HWND window) {
  wchar_t cls[32] = L"";
  GetClassNameW(window, cls, 32);
  return lstrcmpW(cls, kMainClass) == 0;
}

// Whether `window` is owned by a window that is really on the screen: shown,
// and of some size. Older Delphi programs own every form, the main one too,
// by a shown application window of 0 x 0 pixels; that one makes nothing a
// pop-up, but the main form it owns makes the forms that form owns pop-ups.
bool OwnerOnScreen(HWND window) {
  for (HWND owner = GetWindow(window, GW_OWNER); owner; owner = GetWindow(owner, GW_OWNER)) {
    RECT r;
    if (IsWindowVisible(owner) && GetWindowRect(owner, &r) && r.right > r.left && r.bottom > r.top)
      return true;
  }
  return false;
}

WindowAbove Describe(HWND window) {
  WindowAbove above;
  wchar_t cls[256] = L"";
  GetClassNameW(window, cls, 256);
  above.class_name = Narrow(cls);
  above.style = static_cast<std::uint32_t>(GetWindowLongW(window, GWL_STYLE));
  above.ex_style = static_cast<std::uint32_t>(GetWindowLongW(window, GWL_EXSTYLE));
  above.owner_on_screen = OwnerOnScreen(window);
  above.foreground = GetForegroundWindow() == window;
  return above;
}

// The foreground moved to a window of another program: the keypad of this
// thread takes a look at once. An out-of-context hook runs on the thread
// that set it, between its messages, and carries no data of ours: the
// keypad's window is found among this thread's own.
BOOL CALLBACK SendCheckToKeypad(HWND window, LPARAM) {
  if (!IsKeypad(window)) return TRUE;
  SendMessageW(window, kCheckOnTop, 0, 0);
  return FALSE;
}

void CALLBACK OnForegroundChanged(HWINEVENTHOOK, DWORD, HWND window, LONG, LONG, DWORD, DWORD) {
  // Our own boxes and editor sit above the keypad by right.
  if (window && !IsOwnProcess(window)) EnumThreadWindows(GetCurrentThreadId(), SendCheckToKeypad, 0);
}

}  // namespace

bool IsOwnProcess(HWND window) {
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  return process == GetCurrentProcessId();
}

void OnTopKeeper::Start(HWND keypad) {
  Stop();
  keypad_ = keypad;
  SetTimer(keypad_, kOnTopTimer, kCheckMs, nullptr);
  // Out of context: the calls come to this thread's queue, so the hook loads
  // into no other process and runs between our own messages.
  foreground_hook_ =
      SetWinEventHook(EVENT_SYSTEM_FOREGROUND, EVENT_SYSTEM_FOREGROUND, nullptr, OnForegroundChanged, 0, 0,
                      WINEVENT_OUTOFCONTEXT | WINEVENT_SKIPOWNPROCESS);
}

void OnTopKeeper::Stop() {
  if (foreground_hook_) UnhookWinEvent(foreground_hook_);
  foreground_hook_ = nullptr;
  if (keypad_) KillTimer(keypad_, kOnTopTimer);
  keypad_ = nullptr;
}

namespace {

// The system's z-order seen from the keypad.
class KeypadZOrder : public ZOrder {
 public:
  explicit KeypadZOrder(HWND keypad) : keypad_(keypad) {}

  std::vector<WindowOverKeypad> WindowsAbove() override {
    std::vector<WindowOverKeypad> above;
    RECT mine;
    if (!GetWindowRect(keypad_, &mine)) return above;
    // Walked upwards from the keypad; handed back from the top down.
    for (HWND w = GetWindow(keypad_, GW_HWNDPREV); w; w = GetWindow(w, GW_HWNDPREV)) {
      if (!IsWindowVisible(w)) continue;
      WindowOverKeypad entry;
      entry.id = reinterpret_cast<std::uintptr_t>(w);
      RECT theirs, common;
      entry.overlaps = GetWindowRect(w, &theirs) && IntersectRect(&common, &mine, &theirs);
      // A second keypad is never risen over: two copies would only swap places.
      entry.ours = IsOwnProcess(w) || IsKeypad(w);
      if (entry.overlaps && !entry.ours) entry.window = Describe(w);
      above.insert(above.begin(), entry);
    }
    return above;
  }
  bool MoveJustBelow(std::uintptr_t id) override {
    const HWND window = reinterpret_cast<HWND>(id);
    return IsWindow(window) && SetWindowPos(keypad_, window, 0, 0, 0, 0, kFlags);
  }
  bool MoveToTop() override { return SetWindowPos(keypad_, HWND_TOPMOST, 0, 0, 0, 0, kFlags); }

 private:
  static constexpr UINT kFlags = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;
  HWND keypad_;
};

}  // namespace

// Just above the highest main window that buries the keypad, never activated:
// the focus stays in the window the user clicked into, where the keys are to
// go, and a menu, list or alert above that window stays above the keypad.
void OnTopKeeper::Check() {
  if (!keypad_ || !IsWindowVisible(keypad_)) return;
  KeypadZOrder z_order(keypad_);
  RiseAboveBuryingWindow(z_order, guard_, GetTickCount());
}

}  // namespace keypad
