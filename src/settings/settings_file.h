// The one place where SN.ini meets the disk: load its bytes, or replace them whole.
#pragma once

#include <string>

namespace keypad {

class SettingsFile {
 public:
  enum class State {
    kPresent,     // `bytes` holds the whole file
    kAbsent,      // there is no file (nor, maybe, its folder): every read gets its default
    kUnreadable,  // it exists but cannot be read now (locked, no access, a folder)
  };
  struct Contents {
    State state = State::kAbsent;
    std::string bytes;
  };

  virtual ~SettingsFile() = default;
  virtual Contents Load() = 0;
  // Puts `content` in place of the file, all or nothing: on false the old file (or
  // its absence) is left exactly as it was.
  virtual bool Replace(const std::string& content) = 0;
};

}  // namespace keypad
