// The only access to SN.ini. Texts are GBK bytes.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace keypad {

// Why a save did not reach the file; each one the user can do something about
// has its own words in the notice (app/save_notice).
enum class SaveError {
  kNone,      // saved
  kInUse,     // another program holds the file, or another keypad kept it too long
  kReadOnly,  // the file is marked read-only
  kDenied,    // no right to write the file or its folder
  kDiskFull,  // no room left on the disk
  kBadName,   // a section or key name that cannot be stored (a program error)
  kFailed,    // anything else
};

// Keys and their values, in the order a new key is added to its section.
using SettingValues = std::vector<std::pair<std::string, std::string>>;

class Settings {
 public:
  virtual ~Settings() = default;
  // The stored value, also when it is empty; `fallback` only for an absent key.
  virtual std::string ReadSetting(const std::string& section, const std::string& key,
                                  const std::string& fallback) = 0;
  // Several keys of one section, each with its fallback: the values, in the
  // order asked, each as ReadSetting gives it. A store that can, answers all
  // of them from one look at the file.
  virtual std::vector<std::string> ReadSettings(const std::string& section, const SettingValues& keys) {
    std::vector<std::string> values;
    values.reserve(keys.size());
    for (const auto& [key, fallback] : keys) values.push_back(ReadSetting(section, key, fallback));
    return values;
  }
  // Stores every value of one section in one change of the file: all of them or
  // none, so that a button's name can never be stored without its code.
  virtual SaveError WriteSettings(const std::string& section, const SettingValues& values) = 0;
  // One key; true when it is stored.
  bool WriteSetting(const std::string& section, const std::string& key, const std::string& value) {
    return WriteSettings(section, {{key, value}}) == SaveError::kNone;
  }
};

}  // namespace keypad
