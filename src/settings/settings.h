// The only access to SN.ini. Texts are GBK bytes.
#pragma once

#include <string>

namespace keypad {

class Settings {
 public:
  virtual ~Settings() = default;
  // The stored value, also when it is empty; `fallback` only for an absent key.
  virtual std::string ReadSetting(const std::string& section, const std::string& key,
                                  const std::string& fallback) = 0;
  // Stores the value at once; false when the file could not be written.
  virtual bool WriteSetting(const std::string& section, const std::string& key, const std::string& value) = 0;
};

}  // namespace keypad
