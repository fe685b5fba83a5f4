#include "settings/profile_settings.h"

#include <optional>
#include <utility>

#include "settings/ini.h"

namespace keypad {

std::string ProfileSettings::ReadSetting(const std::string& section, const std::string& key,
                                         const std::string& fallback) {
  const SettingsFile::Contents file = file_.Load();
  if (file.state != SettingsFile::State::kPresent) return fallback;
  std::optional<std::string> value = IniLookup(file.bytes, section, key);
  return value ? *std::move(value) : fallback;
}

bool ProfileSettings::WriteSetting(const std::string& section, const std::string& key,
                                   const std::string& value) {
  const SettingsFile::Contents file = file_.Load();
  if (file.state == SettingsFile::State::kUnreadable) return false;
  const std::optional<std::string> updated = IniUpdate(file.bytes, section, key, value);
  return updated && file_.Replace(*updated);
}

}  // namespace keypad
