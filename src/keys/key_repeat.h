// A fixed key held down with the pointer or a finger: only the keys whose
// repetition is the point (the arrows, Page Up and Down, Backspace, DEL) go
// out again and again while held, at the system's keyboard delay and rate.
// Everything else -- Enter, which confirms an order, the digits of a
// quantity, ESC, the F-keys, the code buttons -- sends one key however long
// a finger rests on it.
//
// Unlike a keyboard, which sends its first key at the press, a key of the
// keypad goes out at the lift: a finger that lands on the wrong key can still
// slide off it and send nothing. So a held key sends its first key once the
// keyboard delay has run out, and from then on at the keyboard rate; lifted
// before the delay, it is an ordinary click and sends its one key at the lift.
#pragma once

#include <cstdint>

#include "editions/edition.h"
#include "seam/keypad.h"

namespace keypad {

// Whether the control repeats while held.
bool RepeatsWhenHeld(const ControlSpec& control);

struct RepeatTiming {
  int delay_ms;     // from the press to the first key sent while held
  int interval_us;  // between keys after that, in microseconds
};

// The system's keyboard settings as the keyboard itself uses them: the delay
// setting 0..3 is 250..1,000 ms, the speed setting 0..31 about 2.5 to 30
// repeats a second. Settings out of range are taken as the nearest in range.
RepeatTiming KeyboardRepeatTiming(int delay_setting, int speed_setting);

// A point on a steady clock, in microseconds; only differences count.
using Microseconds = std::int64_t;

// When the keys of one hold are due: the n-th (from 0) at the press + the
// delay + n intervals, against the clock rather than one interval after the
// key before. A timer fires on the system's tick (15.6 ms on Windows by
// default, however short the time it was set for), so a wait of one whole
// interval after each key would stretch every gap to the next tick -- a rate
// of 30 a second would come out at 21. Waiting only for the time left until
// the next key is due lets the gaps alternate around the interval, and the
// keys keep the keyboard's rate on average.
class RepeatSchedule {
 public:
  RepeatSchedule() = default;
  RepeatSchedule(Microseconds pressed, RepeatTiming timing);

  // Whether a key is due at `now`; if so it counts as sent, and the next one
  // is the first still to come after `now`: a tick that came late (a busy
  // thread) sends one key, never a burst to catch up.
  bool TakeDue(Microseconds now);
  // How long to wait from `now` for the next key: whole milliseconds, at
  // least 1, rounded up so that the wait never ends before the key is due.
  int WaitMs(Microseconds now) const;

 private:
  Microseconds Due(std::int64_t n) const;

  Microseconds first_ = 0;  // when the first key is due
  std::int64_t interval_ = 1;
  std::int64_t next_ = 0;  // the number of the next key due
};

// The one timer that paces a held key. Armed again before each key, for the
// time left until it is due.
class RepeatTimer {
 public:
  virtual ~RepeatTimer() = default;
  virtual void Arm(int ms) = 0;
  virtual void Disarm() = 0;
};

// One held key, from the press to the lift. It belongs to its control: only
// that control's loss of the pointer, the control or the keypad going away,
// or a tick that finds the key no longer held stops it. Each key goes out as
// a whole press and release, so no key is ever left down between them,
// whatever becomes of the keypad meanwhile.
class HeldKey {
 public:
  explicit HeldKey(RepeatTimer& timer) : timer_(timer) {}

  // The pointer went down on the control at `index` at `now`: true when the
  // key repeats, and then the timer is armed for the delay.
  bool Press(const Edition& edition, int index, RepeatTiming timing, Microseconds now);
  // The timer fired at `now`. `still_held`: the control is still pushed, holds
  // the pointer, has the pointer over it and is on the screen. Sends the key
  // if one is due (with the click sound the first time only) and arms the
  // timer for the next; stops when the key is no longer held, or when another
  // window than the one its first key went to has come to the front.
  void Tick(Keypad& k, Microseconds now, bool still_held);
  // The control at `index` lost the pointer, was hidden or destroyed: the
  // hold ends if it is that control's. A message of any other control leaves
  // it alone.
  void StopIfHeldBy(int index);
  // No more keys, whichever control holds: the keypad is hidden or closing.
  void Stop();
  // The pointer lifted; whatever click the lift brought has been handled.
  void Lifted();
  // The button's click at the lift: false when its key went out while held,
  // so the lift sends nothing more.
  bool ClickSends(int index) const;

  // The control that holds a repeating key, -1 when none.
  int HeldIndex() const { return held_; }
  bool Holding() const { return held_ >= 0; }
  // How often the key held now went out while held.
  int Repeats() const { return repeats_; }

 private:
  RepeatTimer& timer_;
  RepeatSchedule schedule_;
  int held_ = -1;             // the key that repeats, -1 when none
  int sent_while_held_ = -1;  // the key that went out during this press
  int repeats_ = 0;
  std::uintptr_t window_ = 0;  // in front when the hold's first key went out
  bool ticking_ = false;       // the first key is waiting to be let out
};

}  // namespace keypad
