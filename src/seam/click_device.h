// The device side of the click: what PlayClick starts when the sound is on.
#pragma once

namespace keypad {

class ClickDevice {
 public:
  virtual ~ClickDevice() = default;
  // Starts one playing of the click and returns at once.
  virtual void StartClick() = 0;
};

}  // namespace keypad
