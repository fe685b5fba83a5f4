#include "app/place_win32.h"

#include "app/saved_place.h"
#include "app/move_loop_win32.h"
#include "app/window_messages.h"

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
    const Monitor m{FromRect(info.rcMonitor), FromRect(info.rcWork)};
    // The primary first: it wins a tie.
    if (info.dwFlags & MONITORINFOF_PRIMARY) {
      monitors->insert(monitors->begin(), m);
    } else {
      monitors->push_back(m);
    }
  }
  return TRUE;
}

// How long a move by another hand must rest before it counts as ended.
constexpr UINT kSettleMs = 250;
// A move that ends this soon after a change of the displays is the
// system's (Windows brings windows in from a monitor that went away).
constexpr DWORD kDisplaysMoveMs = 1000;
// How long the displays must rest before the keypad is brought onto them.
constexpr UINT kDisplaysRestMs = 500;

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

void PlaceKeeper::MoveItself(int left, int top) {
  ++moving_itself_;
  SetWindowPos(window_, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  --moving_itself_;
}

void PlaceKeeper::KeepOnScreen() {
  // The user's drag is the user's: a place partly off the screen stays
  // until the drag ends.
  if (following_) {
    displays_changed_ = true;
    return;
  }
  RECT r{};
  if (!GetWindowRect(window_, &r)) return;
  const Point to = keypad::KeepOnScreen(FromRect(r), CurrentMonitors());
  if (to.x != r.left || to.y != r.top) MoveItself(to.x, to.y);
}

void PlaceKeeper::FollowPointer(POINT pressed_at) {
  following_ = true;
  displays_changed_ = false;
  const bool moved = FollowPointerWhileHeld(window_, pressed_at);
  following_ = false;
  if (moved) KeepPlace();
  if (displays_changed_) KeepOnScreen();
}

void PlaceKeeper::Start(Keypad& keypad) {
  keypad_ = &keypad;
  last_ = TopLeft();
  displays_changed_at_ = GetTickCount() - kDisplaysMoveMs;
}

void PlaceKeeper::PositionChanged(const WINDOWPOS& position) {
  if (position.flags & SWP_NOMOVE) return;
  const bool moved = position.x != last_.x || position.y != last_.y;
  last_ = {position.x, position.y};
  if (!moved || moving_itself_ > 0 || following_ || !keypad_) return;
  // Each move of the drag sets the timer again.
  SetTimer(window_, kPlaceTimer, kSettleMs, nullptr);
}

void PlaceKeeper::SystemMoveEnded() {
  KillTimer(window_, kPlaceTimer);
  KeepPlace();
}

void PlaceKeeper::Tick() {
  if (PointerButtonDown()) return;  // still dragging: kept once it ends
  KillTimer(window_, kPlaceTimer);
  if (GetTickCount() - displays_changed_at_ < kDisplaysMoveMs) return;
  KeepPlace();
}

void PlaceKeeper::DisplaysChanged() {
  displays_changed_at_ = GetTickCount();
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
