#include "window/main_window_win32.h"

#include <commctrl.h>
#include <windowsx.h>

#include "controls/pointer_messages.h"
#include "controls/touch.h"
#include "controls/touch_win32.h"
#include "foundation/bind_by_name_win32.h"
#include "foundation/dpi_win32.h"
#include "foundation/startup_clock_win32.h"
#include "foundation/text_win32.h"
#include "foundation/window_messages.h"
#include "media/click_queue_win32.h"
#include "other_windows/window_in_front_win32.h"
#include "place/keypad_size.h"
#include "place/placement.h"
#include "window/commands.h"

namespace keypad {

namespace {

using SetWindowLongFn = LONG(WINAPI*)(HWND, int, LONG);

// The extended style is set through SetWindowLongW bound by name, once, like
// every other entry point the keypad binds: a binding that fails ends in the
// program's one failure box rather than a loader error before the first line.
// It is taken from the system folder alone (BindSystemFunction); user32 is a
// known DLL, so no other copy could be loaded anyway.
void SetExtendedStyle(HWND hwnd, LONG style) {
  static const auto set_window_long = reinterpret_cast<SetWindowLongFn>(
      reinterpret_cast<void*>(BindSystemFunction("user32", "SetWindowLongW")));
  set_window_long(hwnd, GWL_EXSTYLE, style);
}

void RegisterClasses(HINSTANCE instance, WNDPROC window_proc) {
  WNDCLASSEXW wc = {};
  wc.cbSize = sizeof(wc);
  wc.lpfnWndProc = DefWindowProcW;
  wc.hInstance = instance;
  wc.lpszClassName = kOwnerClass;
  RegisterClassExW(&wc);

  wc.lpfnWndProc = window_proc;
  // No class icons: the window's own (WM_SETICON) follow its scale, and the
  // ones they replace are destroyed; a class icon would outlive them.
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = kMainClass;
  RegisterClassExW(&wc);
}

// A press on the background moves the window as the title bar does, from
// the press's own point on the screen.
void MoveAsByTheTitleBar(HWND hwnd, LPARAM client_point) {
  POINT at{GET_X_LPARAM(client_point), GET_Y_LPARAM(client_point)};
  ClientToScreen(hwnd, &at);
  PostMessageW(hwnd, WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(at.x, at.y));
}

}  // namespace

MainWindow::MainWindow(const Edition& base, Edition& edition)
    : layout_(base, edition), controls_(edition, held_key_), tray_menu_(tray_toggle_, *this, base.id) {
  layout_.AlsoLayOut([this](const Edition& at) { line_.LayOut(at); });
}

void MainWindow::Attach(Keypad& keypad) {
  keypad_ = &keypad;
  layout_.Attach(keypad);
}

bool MainWindow::Create(HINSTANCE instance) {
  // The buttons are common controls 6 ones, as the manifest asks.
  INITCOMMONCONTROLSEX common = {sizeof common, ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&common);
  layout_.LayOutForPrimaryMonitor(instance);
  RegisterClasses(instance, WindowProc);

  // Owned by an invisible tool window, the keypad gets no taskbar button.
  owner_ = CreateWindowExW(WS_EX_TOOLWINDOW, kOwnerClass, L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                           instance, nullptr);
  const Edition& at = layout_.edition();
  const Point place = DesignPlace(at, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
  hwnd_ = CreateWindowExW(0, kMainClass, L"", WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN, place.x, place.y,
                          at.design_width, at.design_height, owner_, nullptr, instance, this);
  if (!hwnd_) return false;
  notification_area_.SetOwner(hwnd_);
  held_key_.SetWindow(hwnd_);
  tray_toggle_.SetWindow(
      hwnd_,
      [this] {
        held_key_.Stop();
        controls_.Stop();
      },
      [this] { layout_.place().SettleOnScreen(); });
  tray_menu_.SetWindows(hwnd_, owner_);
  tray_menu_.OnSizeChosen([this](int percent) {
    if (keypad_) ChangeKeypadSize(*keypad_, percent);
  });
  HoldGestureStatus(hwnd_, touch::BackgroundGestureStatus());
  SetWindowPos(hwnd_, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  layout_.scale().SetIconsOf(hwnd_);
  controls_.Create(hwnd_, instance, ControlProc, layout_.scale());
  line_.Create(hwnd_, instance, layout_.edition());
  // A window that came up on another monitor than the one measured is laid
  // out again for its own.
  layout_.place().MoveItself(place.x, place.y);
  taskbar_created_ = RegisterWindowMessageW(L"TaskbarCreated");
  startup_phase_ = RegisterWindowMessageW(kStartupPhaseMessage);
  // Elevated, the keypad would not hear the shell (which runs unelevated)
  // announce a restarted taskbar or report clicks on the icon, nor a
  // benchmark ask about its start-up.
  ChangeWindowMessageFilterEx(hwnd_, taskbar_created_, MSGFLT_ALLOW, nullptr);
  ChangeWindowMessageFilterEx(hwnd_, kTrayMessage, MSGFLT_ALLOW, nullptr);
  ChangeWindowMessageFilterEx(hwnd_, startup_phase_, MSGFLT_ALLOW, nullptr);
  MarkStartupPhase(StartupPhase::kWindowCreated);
  return true;
}

LRESULT CALLBACK MainWindow::WindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_NCCREATE) {
    auto* self = static_cast<MainWindow*>(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams);
    self->hwnd_ = hwnd;
    self->layout_.SetWindow(hwnd, &self->controls_.handles());
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<MainWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  return self ? self->OnMessage(msg, wp, lp) : DefWindowProcW(hwnd, msg, wp, lp);
}

LRESULT CALLBACK MainWindow::ControlProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  auto* self = reinterpret_cast<MainWindow*>(GetWindowLongPtrW(GetParent(hwnd), GWLP_USERDATA));
  return self->controls_.OnMessage(GetDlgCtrlID(hwnd) - kFirstControlId, hwnd, msg, wp, lp);
}

LRESULT MainWindow::OnMessage(UINT msg, WPARAM wp, LPARAM lp) {
  PlaceKeeper& place = layout_.place();
  switch (msg) {
    case WM_COMMAND:
      OnCommand(LOWORD(wp), HIWORD(wp));
      return 0;
    case touch::kQuerySystemGestureStatus:
      // Asked of the window about a point, which may lie over any control.
      return GestureStatusAtPoint(hwnd_, layout_.edition(), lp);
    case WM_MOUSEACTIVATE:
      // WS_EX_NOACTIVATE alone does not stop every real click (or hover) from
      // activating the keypad; the key must land in the terminal.
      if (started_) return MA_NOACTIVATE;
      break;
    case pointer::kActivate:
      // The same for a touch, a pen or the mouse read as a pointer.
      if (started_) return pointer::kNoActivate;
      break;
    case WM_LBUTTONDOWN:
      MoveAsByTheTitleBar(hwnd_, lp);
      break;
    case WM_NCLBUTTONDOWN:
      // The system's own move loop activates the window it moves (Wine does so
      // even for a non-activating one), which would take the focus from the
      // terminal. Once started, the keypad follows the pointer itself.
      if (wp == HTCAPTION && started_) {
        place.FollowPointer(POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)});
        return 0;
      }
      break;
    case WM_WINDOWPOSCHANGED:
      place.PositionChanged(*reinterpret_cast<const WINDOWPOS*>(lp));
      break;  // on to DefWindowProc, which turns it into WM_MOVE and WM_SIZE
    case WM_SIZE:
      line_.Place();
      break;
    case WM_GETMINMAXINFO:
      AllowEveryOwnSize(*reinterpret_cast<MINMAXINFO*>(lp), layout_.LargestOuterSize());
      return 0;
    case WM_ENTERSIZEMOVE:
      place.SystemMoveStarted();
      break;
    case WM_EXITSIZEMOVE:
      place.SystemMoveEnded();
      break;
    case WM_SYSCOMMAND:
      // Restored from a minimised state (show desktop and back), it must not
      // take the focus from the terminal: the default restore activates.
      if ((wp & 0xFFF0) == SC_RESTORE && started_ && IsIconic(hwnd_)) {
        ShowWindow(hwnd_, SW_SHOWNOACTIVATE);
        return 0;
      }
      break;
    case WM_DISPLAYCHANGE:
      place.DisplaysChanged();
      break;
    case WM_SETTINGCHANGE:
      if (wp == SPI_SETWORKAREA) place.DisplaysChanged();
      break;
    case kDpiChangedMessage:
      place.ScaleChanged(HIWORD(wp), *reinterpret_cast<const RECT*>(lp));
      return 0;
    case kTrayMessage:
      OnTray(lp);
      return 0;
    case kEditCodeButton:
      if (keypad_) OnControlRightReleased(*keypad_, static_cast<int>(wp));
      return 0;
    case kContactClicked:
      ControlClicked(static_cast<int>(wp));
      return 0;
    case kCheckOnTop:
      front_.Notice();
      return 0;
    case kTargetLineLook:
      front_.Look();
      return 0;
    case kTargetLineTapped:
      line_.Tapped();
      return 0;
    case kAutostartAnswered:
      tray_menu_.Answered(static_cast<std::uintptr_t>(wp));
      return 0;
    case kPlayQueuedClicks:
      PlayQueuedClicks();
      return 0;
    case WM_TIMER:
      if (OnTimer(wp)) return 0;
      break;
    case WM_DESTROY:
      OnDestroy();
      return 0;
    default:
      if (msg == startup_phase_ && startup_phase_ != 0) return StartupPhaseTime(wp);
      if (msg == taskbar_created_ && taskbar_created_ != 0) {
        // A restarted shell forgets our icon; without it a hidden keypad could
        // never come back.
        tray_.OnTaskbarCreated();
        return 0;
      }
  }
  return DefWindowProcW(hwnd_, msg, wp, lp);
}

// Every timer runs on this window; each room knows its own.
bool MainWindow::OnTimer(UINT_PTR timer) {
  return front_.OnTimer(timer) || held_key_.OnTimer(timer, keypad_) || controls_.OnTimer(timer, keypad_) ||
         layout_.place().OnTimer(timer) || line_.OnTimer(timer) || tray_menu_.OnTimer(timer);
}

void MainWindow::OnCommand(int id, int notification) {
  const int index = id - kFirstControlId;
  if (notification != BN_CLICKED || index < 0 || index >= controls_.count()) return;
  // A key that went out while held sends nothing more at its lift.
  if (held_key_.ClickSends(index)) ControlClicked(index);
}

// The window takes a size the click changed in one move.
void MainWindow::ControlClicked(int index) {
  if (keypad_ && index >= 0 && index < controls_.count())
    layout_.SizedOnce([&] { OnControlClicked(*keypad_, index); });
}

void MainWindow::OnTray(LPARAM mouse_message) {
  // Not before the start-up has shown the keypad and made it non-activating:
  // a keypad shown earlier would take the focus from the terminal. Nor while
  // the menu is open: its loop passes the icon's messages on.
  if (!started_ || tray_menu_.open()) return;
  // The icon speaks the shell's first version (no NIM_SETVERSION): a right
  // click, and the menu key on the focused icon, both come as WM_RBUTTONUP.
  if (mouse_message == WM_LBUTTONUP) tray_toggle_.Clicked();
  if (mouse_message == WM_RBUTTONUP) tray_menu_.Open();
}

void MainWindow::OnDestroy() {
  held_key_.Stop();
  controls_.Stop();
  on_top_.Stop();
  line_.Stop();
  tray_.Remove();
  SetExtendedStyle(hwnd_, 0);
  ExitProcess(0);
}

void MainWindow::SetWindowCaption(const std::string& text) {
  SetWindowTextW(hwnd_, Widen(text).c_str());
}

void MainWindow::ShowForTheFirstTime() {
  // In the arrangement it was given, at the scale of its monitor, wholly on
  // a work area.
  layout_.place().SettleOnScreen();
  ShowTopmost(hwnd_, true);
  SetExtendedStyle(hwnd_, WS_EX_NOACTIVATE);
  started_ = true;
  if (keypad_) controls_.Start();
  on_top_.Start(hwnd_);
  tray_menu_.Start();
  line_.Start();
  front_.TellTray();
  layout_.Start();
}

}  // namespace keypad
