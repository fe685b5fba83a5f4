// Everything a handler works with: the edition, the small interfaces of the
// seam, each named for the one thing it does, and the process-wide values.
#pragma once

#include <string>

#include "editions/edition.h"
#include "foundation/startup_phases.h"
#include "seam/button_editor.h"
#include "seam/click_device.h"
#include "seam/key_output.h"
#include "seam/key_target.h"
#include "seam/message_boxes.h"
#include "seam/shell.h"
#include "seam/skin_engine.h"
#include "seam/wait.h"
#include "seam/window.h"
#include "settings/settings.h"
#include "settings/user_settings.h"

namespace keypad {

// The code button the editor works on: the last one right-clicked.
struct EditedButton {
  std::string control;
  std::string slot_key;
};

struct ProcessValues {
  std::string run_directory;
  bool sound_on = false;
  int skin_number = 0;
  EditedButton edited;
  Size saved_size;  // kept while the compact arrangement is shown
};

struct Keypad {
  const Edition& edition;
  Window& window;
  KeyOutput& keys;
  KeyTarget& target;            // asked before keys go out: the pin, and a code that stopped
  UserSettings& user_settings;  // read at start-up, each change saved at once; failures told
  ClickDevice& click;
  MessageBoxes& boxes;
  MessageWait& wait;
  ButtonEditor& editor;
  Shell& shell;
  SkinEngine& skin_engine;
  StartupMarks& startup;
  ProcessValues& values;
};

}  // namespace keypad
