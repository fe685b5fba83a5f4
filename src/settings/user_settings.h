// The settings as the handlers keep them: read once at start-up, and each
// change the user makes written to SN.ini at once. Whoever keeps them also
// tells the user when the file fails them.
#pragma once

#include <string>

#include "settings/settings.h"

namespace keypad {

class UserSettings {
 public:
  virtual ~UserSettings() = default;
  // One read of the start-up. When the file cannot be read the result says
  // so and holds the fallbacks, which are in force for this run.
  virtual StoredValues ReadAtStartup(const std::string& section, const SettingValues& keys) = 0;
  // Writes the values in one change of SN.ini. When that fails the change
  // stays in force for this run only. True when saved.
  virtual bool Save(const std::string& section, const SettingValues& values) = 0;
  // Writes a value the program chose itself (a default made explicit), in
  // one change of SN.ini. A failure is not told: nothing the user chose is
  // lost, and the next start comes to the same value. True when saved.
  virtual bool StoreDefault(const std::string& section, const SettingValues& values) = 0;
};

}  // namespace keypad
