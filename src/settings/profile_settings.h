// ReadSetting and WriteSetting over SN.ini. Every call goes to the file: nothing is
// cached, so a file edited or deleted by hand is seen at the next call.
#pragma once

#include "settings/settings.h"
#include "settings/settings_file.h"

namespace keypad {

class ProfileSettings : public Settings {
 public:
  explicit ProfileSettings(SettingsFile& file) : file_(file) {}

  // The stored value (cut as IniLookup cuts it); `fallback` when the file, the
  // section or the key is absent, and also when the file cannot be read.
  std::string ReadSetting(const std::string& section, const std::string& key,
                          const std::string& fallback) override;

  // Loads the file, changes the one key and replaces the file. False, with the file
  // untouched, when it exists but cannot be read (writing then would throw away all
  // the other settings), when a name cannot be stored, or when the replacement fails.
  bool WriteSetting(const std::string& section, const std::string& key, const std::string& value) override;

 private:
  SettingsFile& file_;
};

}  // namespace keypad
