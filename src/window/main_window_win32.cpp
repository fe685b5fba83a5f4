#include "window/main_window_win32.h"

#include <commctrl.h>
#include <windowsx.h>

#include "controls/label_win32.h"
#include "controls/touch.h"
#include "controls/touch_win32.h"
#include "editions/dpi_scaling.h"
#include "foundation/bind_by_name_win32.h"
#include "foundation/dpi_win32.h"
#include "foundation/startup_clock_win32.h"
#include "foundation/text_win32.h"
#include "foundation/window_messages.h"
#include "media/click_queue_win32.h"
#include "place/keypad_size.h"
#include "place/layout_modes.h"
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

DWORD ControlStyle(ControlKind kind) {
  const DWORD common = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;
  switch (kind) {
    case ControlKind::kButton:
      return common | WS_TABSTOP | BS_PUSHBUTTON | BS_CENTER | BS_VCENTER | BS_MULTILINE;
    case ControlKind::kCheckBox:
      return common | WS_TABSTOP | BS_AUTOCHECKBOX | BS_MULTILINE;
    case ControlKind::kLabel:
      return common;
  }
  return common;
}

void RegisterHelperClasses(HINSTANCE instance) {
  WNDCLASSEXW wc = {};
  wc.cbSize = sizeof(wc);
  wc.lpfnWndProc = DefWindowProcW;
  wc.hInstance = instance;
  wc.lpszClassName = kOwnerClass;
  RegisterClassExW(&wc);
  RegisterLabelClass(instance);
}

}  // namespace

MainWindow::MainWindow(const Edition& base, Edition& edition)
    : base_(base),
      edition_(edition),
      tags_(edition.controls.size()),
      control_procs_(edition.controls.size()) {}

bool MainWindow::Create(HINSTANCE instance) {
  // The buttons are common controls 6 ones, as the manifest asks.
  INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
  // Laid out for the primary monitor, where it first comes up.
  monitor_dpi_ = PrimaryMonitorDpi();
  edition_ = ScaleEdition(base_, KeypadDpi(monitor_dpi_, size_));
  laid_out_ = {edition_.design_width, edition_.design_height};
  scale_.LoadIcons(instance, edition_.dpi);
  RegisterHelperClasses(instance);

  WNDCLASSEXW wc = {};
  wc.cbSize = sizeof(wc);
  wc.lpfnWndProc = WindowProc;
  wc.hInstance = instance;
  // No class icons: the window's own (WM_SETICON) follow its scale, and the
  // ones they replace are destroyed; a class icon would outlive them.
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = kMainClass;
  RegisterClassExW(&wc);

  // Owned by an invisible tool window, the keypad gets no taskbar button.
  owner_ = CreateWindowExW(WS_EX_TOOLWINDOW, kOwnerClass, L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                           instance, nullptr);
  const Point place = DesignPlace(edition_, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
  hwnd_ = CreateWindowExW(0, kMainClass, L"", WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN, place.x, place.y,
                          edition_.design_width, edition_.design_height, owner_, nullptr, instance, this);
  if (!hwnd_) return false;
  notification_area_.SetOwner(hwnd_);
  held_key_.SetWindow(hwnd_);
  place_.SetWindow(hwnd_);
  scale_.Attach(hwnd_, &controls_);
  tray_toggle_.SetWindow(
      hwnd_, [this] { held_key_.Stop(); }, [this] { place_.SettleOnScreen(); });
  tray_menu_.SetWindows(hwnd_, owner_);
  tray_menu_.OnSizeChosen([this](int percent) {
    if (keypad_) ChangeKeypadSize(*keypad_, percent);
  });
  HoldGestureStatus(hwnd_, touch::BackgroundGestureStatus());
  SetWindowPos(hwnd_, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  scale_.SetIconsOf(hwnd_);
  CreateControls(instance);
  line_.Create(hwnd_, instance, edition_);
  // A window that came up on another monitor than the one measured is laid
  // out again for its own.
  place_.MoveItself(place.x, place.y);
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

void MainWindow::CreateControls(HINSTANCE instance) {
  for (size_t i = 0; i < edition_.controls.size(); ++i) {
    const ControlSpec& c = edition_.controls[i];
    const wchar_t* cls = c.kind == ControlKind::kLabel ? kLabelClass : L"BUTTON";
    HWND control = CreateWindowExW(
        0, cls, Widen(c.caption).c_str(), ControlStyle(c.kind), c.left, c.top, c.width, c.height, hwnd_,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(kFirstControlId + i)), instance, nullptr);
    // In front of the control's own procedure, which is kept here: comctl32's
    // subclass chain would look its data up as a window property on every
    // message, under Wine a round trip to the server each.
    control_procs_[i] = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ControlProc)));
    // The same answer for a touch as ControlProc gives.
    HoldGestureStatus(control, touch::GestureStatus(c));
    controls_.push_back(control);
    scale_.SetFont(i, edition_);
  }
}

LRESULT CALLBACK MainWindow::WindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_NCCREATE) {
    auto* self = static_cast<MainWindow*>(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams);
    self->hwnd_ = hwnd;
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<MainWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  return self ? self->OnMessage(msg, wp, lp) : DefWindowProcW(hwnd, msg, wp, lp);
}

LRESULT CALLBACK MainWindow::ControlProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  auto* self = reinterpret_cast<MainWindow*>(GetWindowLongPtrW(GetParent(hwnd), GWLP_USERDATA));
  const int index = GetDlgCtrlID(hwnd) - kFirstControlId;
  return self->OnControlMessage(index, hwnd, msg, wp, lp);
}

LRESULT MainWindow::OnControlMessage(int index, HWND control, UINT msg, WPARAM wp, LPARAM lp) {
  const WNDPROC own = control_procs_[index];
  switch (msg) {
    case touch::kQuerySystemGestureStatus:
      return touch::GestureStatus(edition_.controls[index]);
    case WM_RBUTTONUP:
      // Opened from the main window's queue rather than inside this button's
      // message, so a typing code button's wait runs the editor like any message.
      if (edition_.controls[index].action == Action::kCodeButton)
        PostMessageW(hwnd_, kEditCodeButton, index, 0);
      break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      // The button presses itself (and takes the pointer) first.
      const LRESULT result = CallWindowProcW(own, control, msg, wp, lp);
      if (started_ && keypad_) held_key_.Pressed(edition_, index, control);
      return result;
    }
    case WM_LBUTTONUP: {
      // The click the lift brings (if any) comes inside the button's own
      // handling, and finds out there whether the held key already went out.
      held_key_.Lifting();
      const LRESULT result = CallWindowProcW(own, control, msg, wp, lp);
      held_key_.Lifted();
      return result;
    }
    case WM_CAPTURECHANGED:
    case WM_SHOWWINDOW:
    case WM_DESTROY:
      // Only the held key's own loss of the pointer, hiding or end ends its
      // hold; such a message to any other control leaves it alone.
      held_key_.ControlLost(index);
      break;
  }
  return CallWindowProcW(own, control, msg, wp, lp);
}

LRESULT MainWindow::OnMessage(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_COMMAND:
      OnCommand(LOWORD(wp), HIWORD(wp));
      return 0;
    case touch::kQuerySystemGestureStatus:
      // Asked of the window about a point, which may lie over any control.
      return GestureStatusAtPoint(hwnd_, edition_, lp);
    case WM_MOUSEACTIVATE:
      // WS_EX_NOACTIVATE alone does not stop every real click (or hover) from
      // activating the keypad; the key must land in the terminal.
      if (started_) return MA_NOACTIVATE;
      break;
    case WM_LBUTTONDOWN: {
      // A press on the background moves the window as the title bar does,
      // from the press's own point on the screen.
      POINT at{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
      ClientToScreen(hwnd_, &at);
      PostMessageW(hwnd_, WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(at.x, at.y));
      break;
    }
    case WM_NCLBUTTONDOWN:
      // The system's own move loop activates the window it moves (Wine does so
      // even for a non-activating one), which would take the focus from the
      // terminal. Once started, the keypad follows the pointer itself.
      if (wp == HTCAPTION && started_) {
        place_.FollowPointer(POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)});
        return 0;
      }
      break;
    case WM_WINDOWPOSCHANGED:
      place_.PositionChanged(*reinterpret_cast<const WINDOWPOS*>(lp));
      break;  // on to DefWindowProc, which turns it into WM_MOVE and WM_SIZE
    case WM_SIZE:
      line_.Place();
      break;
    case WM_GETMINMAXINFO:
      AllowEveryOwnSize(*reinterpret_cast<MINMAXINFO*>(lp), LargestOuterSize());
      return 0;
    case WM_ENTERSIZEMOVE:
      place_.SystemMoveStarted();
      break;
    case WM_EXITSIZEMOVE:
      place_.SystemMoveEnded();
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
      place_.DisplaysChanged();
      break;
    case WM_SETTINGCHANGE:
      if (wp == SPI_SETWORKAREA) place_.DisplaysChanged();
      break;
    case kTrayMessage:
      OnTray(lp);
      return 0;
    case kEditCodeButton:
      OnCodeButtonRightReleased(static_cast<int>(wp));
      return 0;
    case kTargetLineLook:
      LookAtTheFront();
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
      if (wp == kOnTopTimer) {
        NoticeForeground();
        return 0;
      }
      if (wp == kHeldKeyTimer) {
        if (keypad_) held_key_.Tick(*keypad_);
        return 0;
      }
      if (wp == kPlaceTimer) {
        place_.Tick();
        return 0;
      }
      if (wp == kDisplaysTimer) {
        place_.DisplaysSettled();
        return 0;
      }
      if (wp == kTargetLineTimer) {
        // Wine's stand-in for the system's reports of a new window in front.
        LookAtTheFront();
        return 0;
      }
      if (wp == kTargetLineNoticeTimer) {
        line_.NoticeOver();
        return 0;
      }
      if (wp == kAutostartTimer) {
        tray_menu_.AnswerLate();
        return 0;
      }
      break;
    case kCheckOnTop:
      NoticeForeground();
      return 0;
    case WM_DESTROY:
      OnDestroy();
      return 0;
    case kDpiChangedMessage:
      place_.ScaleChanged(HIWORD(wp), *reinterpret_cast<const RECT*>(lp));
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

// Laid out for another scale (dragged onto a display of another one, or the
// scale of this one changed): every control gets its place, size and font
// from the table at the new DPI, and the arrangement and height mode stay as
// the user left them, at their size for the new scale (the height mode is
// read from the size laid out before). Nothing here activates, moves or
// sizes the window: the move that follows gives it its size there.
void MainWindow::LayOut(int dpi) {
  if (dpi <= 0) return;
  const Edition before = edition_;
  monitor_dpi_ = dpi;
  edition_ = ScaleEdition(base_, KeypadDpi(dpi, size_));
  // The skin engine paints the keypad's controls at the keypad's own scale.
  SetPropW(hwnd_, kScaleProperty, reinterpret_cast<HANDLE>(static_cast<INT_PTR>(edition_.dpi)));
  RedrawSuspended redraw(hwnd_);
  scale_.LayOut(edition_);
  line_.LayOut(edition_);
  if (arranged_ && keypad_) {
    KeepArrangement(before);
  } else {
    // Still coming up: at its design size until start-up gives it the normal one.
    laid_out_ = {edition_.design_width, edition_.design_height};
  }
}

Size MainWindow::SizeAt(int dpi) {
  const Edition at = ScaleEdition(base_, KeypadDpi(dpi, size_));
  if (!arranged_ || !keypad_) return OuterSizeOn({at.design_width, at.design_height}, dpi);
  const Arrangement now = CurrentArrangement(*keypad_);
  if (now.compact) return OuterSizeOn({at.compact_width, at.compact_height}, dpi);
  return OuterSizeOn({at.width, now.extended ? at.extended_height : at.normal_height}, dpi);
}

Rect MainWindow::Bounds() {
  RECT r{};
  GetWindowRect(hwnd_, &r);
  return {r.left, r.top, r.right, r.bottom};
}

void MainWindow::SetBounds(const Rect& bounds) {
  SetWindowPos(hwnd_, nullptr, bounds.left, bounds.top, bounds.width(), bounds.height(),
               SWP_NOZORDER | SWP_NOACTIVATE);
}

void MainWindow::OnCommand(int id, int notification) {
  const int index = id - kFirstControlId;
  if (notification != BN_CLICKED || index < 0 || index >= static_cast<int>(controls_.size())) return;
  // A key that went out while held sends nothing more at its lift.
  if (keypad_ && held_key_.ClickSends(index)) ClickControl(index);
}

void MainWindow::OnCodeButtonRightReleased(int index) {
  if (keypad_) OnControlRightReleased(*keypad_, index);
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

// The window in front is looked at whenever the system reports a change of
// it, and at the keypad's regular look (Wine reports none): for the tray's
// show, for whether a window covers the keypad, and for the target line.
void MainWindow::NoticeForeground() {
  on_top_.Check();
  LookAtTheFront();
}

// The line and the tray's show learn the window in front from one look, so
// that a show or the tray menu gives the foreground back to the very window
// the line showed. Two looks a moment apart can disagree: under Wine the
// foreground is no window for a moment while it passes to another program.
void MainWindow::LookAtTheFront() {
  line_.Look();
  TellTrayTheFront();
}

void MainWindow::TellTrayTheFront() {
  const WindowInFront& seen = line_.in_front();
  tray_toggle_.NoticeForeground(ForegroundWindow{seen.id, seen.class_name, seen.ours});
}

void MainWindow::OnDestroy() {
  held_key_.Stop();
  on_top_.Stop();
  line_.Stop();
  tray_.Remove();
  SetExtendedStyle(hwnd_, 0);
  ExitProcess(0);
}

// At the new size the arrangement stays, the top-left corner stays, and the
// keypad is kept on a screen. Still hidden before its first placing, it is
// laid out at the size the placing then gives it.
void MainWindow::SetKeypadSize(int percent) {
  if (percent == size_) return;
  size_ = percent;
  LayOut(monitor_dpi_);
  if (started_) place_.SettleOnScreen();
}

void MainWindow::AddTrayIcon() {
  tray_.Add();
}

void MainWindow::ShowTrayNotice(const std::string& title, const std::string& text) {
  tray_.ShowNotice(title, text);
}

// Sized and moved while hidden, in one move, so that nothing is painted at
// the design size or at another monitor's scale: at the normal size, at the
// scale of the monitor where the keypad at that size will lie.
void MainWindow::PlaceForTheFirstTime(const Point* place) {
  laid_out_ = {edition_.width, edition_.normal_height};
  arranged_ = true;
  const Rect now_at = Bounds();
  const Point at = place ? *place : Point{now_at.left, now_at.top};
  place_.MoveItself(at.x, at.y);
}

void MainWindow::ShowForTheFirstTime() {
  // In the arrangement it was given, at the scale of its monitor, wholly on
  // a work area.
  place_.SettleOnScreen();
  ShowTopmost(hwnd_, true);
  SetExtendedStyle(hwnd_, WS_EX_NOACTIVATE);
  started_ = true;
  on_top_.Start(hwnd_);
  tray_menu_.Start();
  line_.Start();
  TellTrayTheFront();
  if (keypad_) place_.Start(*keypad_);
}

}  // namespace keypad
