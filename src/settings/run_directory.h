// Where SN.ini lives: beside the running executable, whatever the current directory.
#pragma once

#include <string>

namespace keypad {

// The folder part of the executable's full path: everything before its last
// backslash, without that backslash. "C:\keypad.exe" gives "C:"; a path without any
// backslash gives the empty text. Wide text, so no byte of a double-byte character
// can be taken for a backslash.
std::wstring DirectoryOf(const std::wstring& exe_path);

// The settings file in a run directory: "C:" gives "C:\SN.ini".
std::wstring SettingsPath(const std::wstring& run_directory);

}  // namespace keypad
