// The modal editor of a code button's name and stock code.
#pragma once

#include <windows.h>

#include "foundation/shared_names.h"
#include "seam/button_editor.h"

namespace keypad {

// Shows the editor owned by `owner` (disabled meanwhile) with `texts` in its
// boxes; true, with the boxes' texts, when closed with OK. Esc, the close
// button and Cancel give false.
bool RunButtonEditorWindow(HWND owner, EditorTexts& texts);

class Win32ButtonEditor : public ButtonEditor {
 public:
  explicit Win32ButtonEditor(HWND owner) : owner_(owner) {}
  bool RunButtonEditor(EditorTexts& texts) override { return RunButtonEditorWindow(owner_, texts); }

 private:
  HWND owner_;
};

}  // namespace keypad
