// A fixed key held down on the keypad: the system's side of HeldKey. The
// pace comes from one timer on the keypad's own window and a steady clock;
// whether the key is still held is asked of the control itself, or for a touch
// contact of the contacts. The mouse's hold and the touch contacts' are two,
// each with its own timer: a lift of the one does not end the other's.
#pragma once

#include <windows.h>

#include <functional>

#include "keys/key_repeat.h"
#include "seam/keypad.h"

namespace keypad {

class HeldKeyInput : private RepeatTimer {
 public:
  // `timer`: the number of its timer on the keypad's window.
  explicit HeldKeyInput(UINT_PTR timer) : timer_(timer) {}
  HeldKeyInput(const HeldKeyInput&) = delete;
  HeldKeyInput& operator=(const HeldKeyInput&) = delete;

  // The keypad's window, which carries the timer.
  void SetWindow(HWND keypad) { window_ = keypad; }
  // The pointer went down on `control`, the control at `index`, and the
  // button has pressed itself and taken the pointer.
  void Pressed(const Edition& edition, int index, HWND control);
  // A touch contact pressed the key at `index`, which no mouse capture
  // follows: `on_key` tells whether a contact is still on it.
  void Touched(const Edition& edition, int index, std::function<bool()> on_key);
  // One of the keypad's timers fired: true where it was this one's, the
  // held key's pace (which sends nothing before the keypad is attached).
  bool OnTimer(UINT_PTR timer, Keypad* k);
  // The control at `index` lost the pointer, was hidden or destroyed.
  void ControlLost(int index) { held_.StopIfHeldBy(index); }
  // The pointer lifts: no key after this one.
  void Lifting() { held_.Stop(); }
  // The lift and the click it brought (if any) are handled.
  void Lifted() { held_.Lifted(); }
  // The keypad is hidden or closing.
  void Stop() { held_.Stop(); }
  // The button's click at the lift: false when its key went out while held.
  bool ClickSends(int index) const { return held_.ClickSends(index); }

 private:
  void Arm(int ms) override;
  void Disarm() override;
  bool StillHeld() const;

  const UINT_PTR timer_;
  HWND window_ = nullptr;
  HWND control_ = nullptr;        // the control that holds the key, while one does
  std::function<bool()> on_key_;  // instead, while a touch contact holds it
  HeldKey held_{*this};
};

}  // namespace keypad
