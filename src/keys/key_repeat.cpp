#include "keys/key_repeat.h"

#include <algorithm>

#include "foundation/virtual_keys.h"
#include "keys/send_keys.h"
#include "media/click_sound.h"

namespace keypad {

bool RepeatsWhenHeld(const ControlSpec& control) {
  if (control.action != Action::kKey) return false;
  switch (control.param) {
    case vk::kUp:
    case vk::kDown:
    case vk::kLeft:
    case vk::kRight:
    case vk::kPrior:
    case vk::kNext:
    case vk::kBack:
    case vk::kDelete:
      return true;
    default:
      return false;
  }
}

RepeatTiming KeyboardRepeatTiming(int delay_setting, int speed_setting) {
  const int delay = std::clamp(delay_setting, 0, 3);
  const int speed = std::clamp(speed_setting, 0, 31);
  // 2.5 repeats a second at 0, 30 at 31, evenly between: in thousandths of a
  // repeat a second, 2,500 + speed * 27,500 / 31.
  const int millirate = 2500 + speed * 27500 / 31;
  return {250 * (delay + 1), (1000 * 1000 * 1000 + millirate / 2) / millirate};
}

RepeatSchedule::RepeatSchedule(Microseconds pressed, RepeatTiming timing)
    : first_(pressed + std::int64_t{timing.delay_ms} * 1000),
      interval_(std::max<std::int64_t>(timing.interval_us, 1)) {}

Microseconds RepeatSchedule::Due(std::int64_t n) const {
  return first_ + n * interval_;
}

bool RepeatSchedule::TakeDue(Microseconds now) {
  if (now < Due(next_)) return false;
  // The next key is the first due after now: those a late tick missed are
  // dropped rather than sent in a burst.
  next_ = (now - first_) / interval_ + 1;
  return true;
}

int RepeatSchedule::WaitMs(Microseconds now) const {
  const Microseconds left = Due(next_) - now;
  return static_cast<int>(std::max<Microseconds>((left + 999) / 1000, 1));
}

bool HeldKey::Press(const Edition& edition, int index, RepeatTiming timing, Microseconds now) {
  Stop();  // a hold whose lift never came
  sent_while_held_ = -1;
  repeats_ = 0;
  const bool repeats = index >= 0 && index < static_cast<int>(edition.controls.size()) &&
                       RepeatsWhenHeld(edition.controls[index]);
  held_ = repeats ? index : -1;
  if (!repeats) return false;
  schedule_ = RepeatSchedule(now, timing);
  timer_.Arm(schedule_.WaitMs(now));
  return true;
}

void HeldKey::Tick(Keypad& k, Microseconds now, bool still_held) {
  // A tick that comes while the first key waits for the pinned window (the
  // keypad's own messages go on meanwhile) is the same hold's: the one
  // waiting arms the timer again when it is done.
  if (ticking_) return;
  if (held_ < 0) {
    timer_.Disarm();  // a tick left over from a hold that ended
    return;
  }
  // Repeats go on into the window the first one went to, never into one
  // that came to the front meanwhile (a dialog, another program).
  if (!still_held || (repeats_ > 0 && k.keys.WindowInFront() != window_)) {
    Stop();
    return;
  }
  if (schedule_.TakeDue(now)) {
    if (repeats_ == 0) {
      // Where the keys may not go out (nowhere to type, the pinned window not
      // to be had), this press sends nothing, at the lift neither.
      ticking_ = true;
      const bool ready = k.target.MakeReady();
      ticking_ = false;
      if (!ready || held_ < 0) {
        // Or the hold ended while it waited (the keypad hidden from the tray).
        sent_while_held_ = held_ >= 0 ? held_ : sent_while_held_;
        Stop();
        return;
      }
      window_ = k.keys.WindowInFront();
    }
    SendKey(k.keys, k.edition.controls.at(held_).param, 0);
    if (repeats_++ == 0) PlayClick(k);
    sent_while_held_ = held_;
  }
  timer_.Arm(schedule_.WaitMs(now));
}

void HeldKey::StopIfHeldBy(int index) {
  if (index == held_) Stop();
}

void HeldKey::Stop() {
  if (held_ >= 0) timer_.Disarm();
  held_ = -1;
}

void HeldKey::Lifted() {
  Stop();
  sent_while_held_ = -1;
}

bool HeldKey::ClickSends(int index) const {
  return index != sent_while_held_;
}

}  // namespace keypad
