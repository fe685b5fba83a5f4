// The only access to SN.ini. Texts are GBK bytes.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace keypad {

// Why the file could not be read or written; each reason the user can do
// something about has its own words in the notice (program/notifying_settings).
enum class FileError {
  kNone,      // read or saved
  kInUse,     // another program holds the file, or another keypad kept it too long
  kReadOnly,  // the file is marked read-only
  kDenied,    // no right to write the file or its folder
  kDiskFull,  // no room left on the disk
  kBadName,   // a section or key name that cannot be stored (a program error)
  kFailed,    // anything else
};

// Keys and their values, in the order a new key is added to its section.
using SettingValues = std::vector<std::pair<std::string, std::string>>;

// What a read of several keys found.
struct StoredValues {
  // In the order asked: each stored value (also when it is empty), or its
  // fallback for an absent key.
  std::vector<std::string> values;
  // kNone when the file was read, or there is none. Otherwise it is there but
  // could not be read now (held open by another program that shares no
  // reading, no right to read it), for this reason: every value is then its
  // fallback and tells nothing of what is stored, so it must not be written
  // back as if it had been read.
  FileError unreadable = FileError::kNone;
};

class Settings {
 public:
  virtual ~Settings() = default;
  // Several keys of one section, each with its fallback. A store that can,
  // answers all of them from one look at the file.
  virtual StoredValues ReadStored(const std::string& section, const SettingValues& keys) = 0;
  // The values alone, where a file that cannot be read may count as one
  // without the keys.
  std::vector<std::string> ReadSettings(const std::string& section, const SettingValues& keys) {
    return ReadStored(section, keys).values;
  }
  // The stored value, also when it is empty; `fallback` for an absent key.
  std::string ReadSetting(const std::string& section, const std::string& key, const std::string& fallback) {
    return ReadSettings(section, {{key, fallback}}).front();
  }
  // Stores every value of one section in one change of the file: all of them or
  // none, so that a button's name can never be stored without its code.
  virtual FileError WriteSettings(const std::string& section, const SettingValues& values) = 0;
};

}  // namespace keypad
