// The modal editor of a code button's name and stock code.
#pragma once

#include <windows.h>

#include "app/host.h"
#include "app/shared_names.h"

namespace keypad {

// Shows the editor owned by `owner` (disabled meanwhile) with `texts` in its
// boxes; true, with the boxes' texts, when closed with OK. Esc, the close
// button and Cancel give false.
bool RunButtonEditorWindow(HWND owner, EditorTexts& texts);

}  // namespace keypad
