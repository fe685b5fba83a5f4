#include "keys/key_repeat.h"

#include <algorithm>

#include "keys/send_keys.h"
#include "keys/virtual_keys.h"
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
  return {250 * (delay + 1), (1000 * 1000 + millirate / 2) / millirate};
}

bool HeldKey::Press(const Edition& edition, int index) {
  sent_while_held_ = -1;
  repeats_ = 0;
  const bool repeats = index >= 0 && index < static_cast<int>(edition.controls.size()) &&
                       RepeatsWhenHeld(edition.controls[index]);
  held_ = repeats ? index : -1;
  return repeats;
}

bool HeldKey::Repeat(Keypad& k) {
  if (held_ < 0) return false;
  SendKey(k.keys, k.edition.controls.at(held_).param, 0);
  if (repeats_++ == 0) PlayClick(k);
  sent_while_held_ = held_;
  return true;
}

void HeldKey::Stop() {
  held_ = -1;
}

void HeldKey::Lifted() {
  held_ = -1;
  sent_while_held_ = -1;
}

bool HeldKey::ClickSends(int index) const {
  return index != sent_while_held_;
}

}  // namespace keypad
