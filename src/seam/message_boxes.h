// The message boxes a handler shows (an empty code, a code with a non-digit).
#pragma once

#include <string>

namespace keypad {

class MessageBoxes {
 public:
  virtual ~MessageBoxes() = default;
  // A task-modal message box with an OK button only and no icon; returns when
  // it is closed.
  virtual void ShowMessage(const std::string& text, const std::string& title, bool topmost) = 0;
};

}  // namespace keypad
