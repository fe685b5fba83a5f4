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

bool PointerButtonDown() {
  const int button = GetSystemMetrics(SM_SWAPBUTTON) ? VK_RBUTTON : VK_LBUTTON;
  return (GetAsyncKeyState(button) & 0x8000) != 0;
}

// How often a move by the system's hand is looked at until the button is up.
constexpr UINT kSettleMs = 250;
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

void PlaceKeeper::PositionChanged(const WINDOWPOS& position) {
  if ((position.flags & SWP_NOMOVE) || moving_itself_ > 0 || following_ || !keypad_) return;
  if (PointerButtonDown()) SetTimer(window_, kPlaceTimer, kSettleMs, nullptr);
}

void PlaceKeeper::SystemMoveEnded() {
  KillTimer(window_, kPlaceTimer);
  KeepPlace();
}

void PlaceKeeper::Tick() {
  if (PointerButtonDown()) return;  // still dragging: kept once it ends
  KillTimer(window_, kPlaceTimer);
  KeepPlace();
}

void PlaceKeeper::DisplaysChanged() {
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
