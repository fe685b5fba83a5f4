#include "place/place_win32.h"

#include "foundation/dpi_win32.h"
#include "foundation/window_messages.h"
#include "foundation/wine_win32.h"
#include "place/move_loop_win32.h"
#include "place/saved_place.h"

namespace keypad {

namespace {

Rect FromRect(const RECT& r) {
  return {r.left, r.top, r.right, r.bottom};
}

BOOL CALLBACK AddMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM list) {
  MONITORINFO info{};
  info.cbSize = sizeof info;
  if (GetMonitorInfoW(monitor, &info)) {
    auto* monitors = reinterpret_cast<std::vector<Monitor>*>(list);
    const Monitor m{FromRect(info.rcMonitor), FromRect(info.rcWork), MonitorDpi(monitor)};
    // The primary first: it wins a tie.
    if (info.dwFlags & MONITORINFOF_PRIMARY) {
      monitors->insert(monitors->begin(), m);
    } else {
      monitors->push_back(m);
    }
  }
  return TRUE;
}

// How long moves by another hand must rest before they count as ended.
constexpr UINT kSettleMs = 250;
// How long the displays must rest before the keypad is brought onto them.
constexpr UINT kDisplaysRestMs = 500;

// Under Wine on X a window manager may drag the keypad by a frame of its
// own, holding the pointer's button where Wine never sees it (measured with
// openbox: the move comes with the button up). On Windows no such hand
// exists, and the button is always seen.
bool ButtonHiddenByWindowManager() {
  return RunningUnderWine();
}

bool PointerOver(HWND window) {
  POINT at;
  RECT r;
  return GetCursorPos(&at) && GetWindowRect(window, &r) && PtInRect(&r, at);
}

}  // namespace

std::vector<Monitor> CurrentMonitors() {
  std::vector<Monitor> monitors;
  EnumDisplayMonitors(nullptr, nullptr, AddMonitor, reinterpret_cast<LPARAM>(&monitors));
  return monitors;
}

Point PlaceKeeper::TopLeft() const {
  RECT r{};
  GetWindowRect(window_, &r);
  return {r.left, r.top};
}

bool PlaceKeeper::MinimizedOrMaximized() const {
  return IsIconic(window_) || IsZoomed(window_);
}

void PlaceKeeper::MoveItself(int left, int top) {
  Hand hand(*this, MoveHand::kItself);
  scale_moves_.MoveTo({left, top}, CurrentMonitors());
}

void PlaceKeeper::KeepOnScreen() {
  // The trader's drag is the trader's: a place partly off the screen stays
  // until the drag ends.
  if (hand_ == MoveHand::kOwnDrag) {
    displays_changed_ = true;
    return;
  }
  // Brought onto a monitor of another scale, it has another size there,
  // which may reach past that work area's edge: once more then.
  for (int pass = 0; pass < 2; ++pass) {
    RECT r{};
    if (!GetWindowRect(window_, &r)) return;
    const Point to = keypad::KeepOnScreen(FromRect(r), CurrentMonitors());
    if (to.x == r.left && to.y == r.top) return;
    MoveItself(to.x, to.y);
  }
}

void PlaceKeeper::SettleOnScreen() {
  const Point here = TopLeft();
  MoveItself(here.x, here.y);
  KeepOnScreen();
}

void PlaceKeeper::FollowPointer(POINT pressed_at) {
  displays_changed_ = false;
  bool moved = false;
  {
    Hand hand(*this, MoveHand::kOwnDrag);
    RECT r{};
    GetWindowRect(window_, &r);
    const Grab grab{{pressed_at.x - r.left, pressed_at.y - r.top}, {r.right - r.left, r.bottom - r.top}};
    const std::vector<Monitor> monitors = CurrentMonitors();
    // Each step's move reaches PositionChanged under this hand, which marks
    // it the trader's.
    moved = FollowPointerWhileHeld(window_, pressed_at, [&](POINT now) {
      scale_moves_.DragTo({now.x, now.y}, grab, monitors);
    });
  }
  if (moved && trader_.Rested(false, MinimizedOrMaximized())) KeepPlace();
  // The displays changed during the drag: onto a screen now that it is over.
  if (displays_changed_) KeepOnScreen();
}

void PlaceKeeper::ScaleChanged(int dpi, const RECT& suggested) {
  {
    Hand hand(*this, hand_ == MoveHand::kOwnDrag ? MoveHand::kOwnDrag : MoveHand::kItself);
    scale_moves_.OnScaleChanged(dpi, FromRect(suggested), CurrentMonitors());
  }
  // Grown at a larger scale, it may reach past the edge of its monitor: once
  // shown, it is brought back wholly onto the screen, except during the
  // trader's drag or a move of its own, which ends on a screen by itself.
  if (keypad_ && !scale_moves_.moving()) KeepOnScreen();
}

void PlaceKeeper::Start(Keypad& keypad) {
  keypad_ = &keypad;
  last_ = TopLeft();
}

void PlaceKeeper::PositionChanged(const WINDOWPOS& position) {
  if (position.flags & SWP_NOMOVE) return;
  const bool moved = position.x != last_.x || position.y != last_.y;
  last_ = {position.x, position.y};
  if (!moved || !keypad_) return;
  trader_.Moved({hand_, PointerButtonDown(), PointerOver(window_), MinimizedOrMaximized(),
                 ButtonHiddenByWindowManager()});
  // Moves by another hand are kept once they rest: each sets the timer again.
  if (hand_ == MoveHand::kNone && trader_.pending()) {
    SetTimer(window_, kPlaceTimer, kSettleMs, nullptr);
  } else if (hand_ == MoveHand::kNone) {
    KillTimer(window_, kPlaceTimer);
  }
}

void PlaceKeeper::SystemMoveStarted() {
  hand_ = MoveHand::kSystemLoop;
}

void PlaceKeeper::SystemMoveEnded() {
  if (hand_ == MoveHand::kSystemLoop) hand_ = MoveHand::kNone;
  KillTimer(window_, kPlaceTimer);
  if (trader_.Rested(false, MinimizedOrMaximized())) KeepPlace();
}

bool PlaceKeeper::OnTimer(UINT_PTR timer) {
  if (timer == kPlaceTimer) {
    Tick();
    return true;
  }
  if (timer == kDisplaysTimer) {
    DisplaysSettled();
    return true;
  }
  return false;
}

void PlaceKeeper::Tick() {
  if (PointerButtonDown()) return;  // still dragging: kept once it ends
  KillTimer(window_, kPlaceTimer);
  if (trader_.Rested(false, MinimizedOrMaximized())) KeepPlace();
}

void PlaceKeeper::DisplaysChanged() {
  trader_.DisplaysChanged();
  KillTimer(window_, kPlaceTimer);
  SetTimer(window_, kDisplaysTimer, kDisplaysRestMs, nullptr);
}

void PlaceKeeper::DisplaysSettled() {
  KillTimer(window_, kDisplaysTimer);
  KeepOnScreen();
}

void PlaceKeeper::KeepPlace() {
  if (keypad_) SavePlace(*keypad_, TopLeft());
}

}  // namespace keypad
