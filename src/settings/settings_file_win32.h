// SN.ini on a Windows disk, written crash-safe: a new file is built beside the old
// one and swapped in, so a crash or a power cut leaves the old file or the new one,
// never a torn one.
#pragma once

#include <string>

#include "settings/settings_file.h"

namespace keypad {

class Win32SettingsFile : public SettingsFile {
 public:
  explicit Win32SettingsFile(std::wstring path) : path_(std::move(path)) {}
  Contents Load() override;
  bool Replace(const std::string& content) override;

 private:
  std::wstring path_;
};

// The folder of the running executable, without a trailing backslash (DirectoryOf of
// its full path, however long). Empty if the system cannot tell the path.
std::wstring ExeRunDirectory();

}  // namespace keypad
