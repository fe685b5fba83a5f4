#include "keys/held_key_win32.h"

#include "foundation/window_messages.h"

namespace keypad {

namespace {

// A steady clock in microseconds. The tick count would do for the timer's
// own granularity, but not for a schedule that is to keep the keyboard's
// rate on average across ticks.
Microseconds Now() {
  static const LONGLONG frequency = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return f.QuadPart > 0 ? f.QuadPart : 1;
  }();
  LARGE_INTEGER count;
  QueryPerformanceCounter(&count);
  // In two parts, so that a counter that has run for days does not overflow.
  return count.QuadPart / frequency * 1000000 + count.QuadPart % frequency * 1000000 / frequency;
}

// The keyboard delay and repeat rate the user set, read at each press so that
// a change in the control panel counts from the next held key.
RepeatTiming SystemRepeatTiming() {
  UINT delay = 1, speed = 31;  // the system's own defaults: 500 ms, 30 a second
  SystemParametersInfoW(SPI_GETKEYBOARDDELAY, 0, &delay, 0);
  SystemParametersInfoW(SPI_GETKEYBOARDSPEED, 0, &speed, 0);
  return KeyboardRepeatTiming(static_cast<int>(delay), static_cast<int>(speed));
}

// Whether the pointer (a finger moves it too) is over the control. Asked
// besides the button's pushed state, which follows the pointer only while
// the pointer's messages reach the button: a system that routes them by the
// foreground window's capture (Wine does, and the keypad is never in the
// foreground) leaves a button pushed when the pointer slides off it.
bool PointerOver(HWND control) {
  POINT pointer{};
  RECT area{};
  return GetCursorPos(&pointer) && GetWindowRect(control, &area) && PtInRect(&area, pointer);
}

}  // namespace

void HeldKeyInput::Pressed(const Edition& edition, int index, HWND control) {
  on_key_ = nullptr;
  if (held_.Press(edition, index, SystemRepeatTiming(), Now())) control_ = control;
}

void HeldKeyInput::Touched(const Edition& edition, int index, std::function<bool()> on_key) {
  control_ = nullptr;
  if (held_.Press(edition, index, SystemRepeatTiming(), Now())) on_key_ = std::move(on_key);
}

bool HeldKeyInput::OnTimer(UINT_PTR timer, Keypad* k) {
  if (timer != timer_) return false;
  if (k) held_.Tick(*k, Now(), held_.Holding() && StillHeld());
  return true;
}

// Still held: the button is pushed in, holds the pointer (a finger or the
// mouse still down on it), the pointer is over it and the keypad is on the
// screen; for a touch contact, a contact is still on it and the keypad is on
// the screen. Otherwise the repeat stops at once; each key went out whole, so
// nothing is left down.
bool HeldKeyInput::StillHeld() const {
  if (on_key_) return on_key_() && IsWindowVisible(window_);
  return GetCapture() == control_ && (SendMessageW(control_, BM_GETSTATE, 0, 0) & BST_PUSHED) &&
         PointerOver(control_) && IsWindowVisible(window_);
}

// The same timer set again replaces the one running: it fires once, after
// the time left until the next key, and is set again then.
void HeldKeyInput::Arm(int ms) {
  SetTimer(window_, timer_, static_cast<UINT>(ms), nullptr);
}

void HeldKeyInput::Disarm() {
  KillTimer(window_, timer_);
  control_ = nullptr;
  on_key_ = nullptr;
}

}  // namespace keypad
