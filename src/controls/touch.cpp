#include "controls/touch.h"

namespace keypad::touch {

std::uint32_t GestureStatus(const ControlSpec& control) {
  if (control.action == Action::kCodeButton) return kDisableFlicks;
  return kDisablePressAndHold | kDisableFlicks;
}

std::uint32_t BackgroundGestureStatus() {
  return kDisablePressAndHold | kDisableFlicks;
}

std::uint32_t GestureStatusAt(const Edition& edition, int index) {
  if (index < 0 || index >= static_cast<int>(edition.controls.size())) return BackgroundGestureStatus();
  return GestureStatus(edition.controls[index]);
}

}  // namespace keypad::touch
