#include "app/touch.h"

namespace keypad::touch {

std::uint32_t GestureStatus(const ControlSpec& control) {
  if (control.action == Action::kCodeButton) return kDisableFlicks;
  return kDisablePressAndHold | kDisableFlicks;
}

std::uint32_t BackgroundGestureStatus() {
  return kDisablePressAndHold | kDisableFlicks;
}

}  // namespace keypad::touch
