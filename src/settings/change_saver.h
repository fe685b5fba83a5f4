// What a handler hands the one change the user just made to: it is written
// to SN.ini at once, and whoever saves it also tells the user when it could
// not be.
#pragma once

#include <string>

#include "settings/settings.h"

namespace keypad {

class ChangeSaver {
 public:
  virtual ~ChangeSaver() = default;
  // Writes the values in one change of SN.ini. When that fails the change
  // stays in force for this run only. True when saved.
  virtual bool Save(const std::string& section, const SettingValues& values) = 0;
};

}  // namespace keypad
