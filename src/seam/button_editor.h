// The modal editor of a code button's name and stock code, as the handlers
// see it.
#pragma once

#include <string>

namespace keypad {

struct EditorTexts {
  std::string name;
  std::string code;
};

class ButtonEditor {
 public:
  virtual ~ButtonEditor() = default;
  // Shows the modal editor filled with `texts`; true, with the boxes' texts in
  // `texts`, when it is closed with OK.
  virtual bool RunButtonEditor(EditorTexts& texts) = 0;
};

}  // namespace keypad
