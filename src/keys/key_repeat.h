// A fixed key held down with the pointer or a finger: only the keys whose
// repetition is the point (the arrows, Page Up and Down, Backspace, DEL) go
// out again and again, at the system's keyboard delay and rate, as on a
// keyboard. Everything else -- Enter, which confirms an order, the digits of
// a quantity, ESC, the F-keys, the code buttons -- sends one key however long
// a finger rests on it.
#pragma once

#include "app/keypad.h"
#include "editions/edition.h"

namespace keypad {

// Whether the control repeats while held.
bool RepeatsWhenHeld(const ControlSpec& control);

struct RepeatTiming {
  int delay_ms;     // from the press to the first repeat
  int interval_ms;  // between repeats
};

// The system's keyboard settings as the keyboard itself uses them: the delay
// setting 0..3 is 250..1,000 ms, the speed setting 0..31 about 2.5 to 30
// repeats a second. Settings out of range are taken as the nearest in range.
RepeatTiming KeyboardRepeatTiming(int delay_setting, int speed_setting);

// One held key, from the press to the lift. Each repeat is a whole press and
// release, so no key is ever left down between repeats, whatever becomes of
// the keypad meanwhile.
class HeldKey {
 public:
  // The pointer went down on the control at `index`: true when it repeats
  // (the caller then waits the delay before the first Repeat).
  bool Press(const Edition& edition, int index);
  // The wait ran out with the key still held: sends the key again, with the
  // click sound the first time only. False when nothing is held any more.
  bool Repeat(Keypad& k);
  // How often the key held now went out while held.
  int Repeats() const { return repeats_; }
  // Whether a key that repeats is held (between its Press and its Stop).
  bool Holding() const { return held_ >= 0; }
  // The pointer left the key, or the key lost the pointer: no more repeats.
  void Stop();
  // The pointer lifted; whatever click the lift brought has been handled.
  void Lifted();
  // The button's click at the lift: false when its key went out while held,
  // so the lift sends nothing more.
  bool ClickSends(int index) const;

 private:
  int held_ = -1;             // the key that repeats, -1 when none
  int sent_while_held_ = -1;  // the key that went out during this press
  int repeats_ = 0;
};

}  // namespace keypad
