// Message boxes that hand the foreground back to whoever had it.
#pragma once

#include "seam/message_boxes.h"

namespace keypad {

class Win32MessageBoxes : public MessageBoxes {
 public:
  void ShowMessage(const std::string& text, const std::string& title, bool topmost) override;
};

}  // namespace keypad
