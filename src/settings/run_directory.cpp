/*
 * Cuts the executable's path at its last backslash and adds SN.ini to the folder that is left.
 */
#include "settings/run_directory.h"

namespace keypad {

std::wstring DirectoryOf(const std::wstring& exe_path) {
  const std::size_t last = exe_path.rfind(L'\\');
  return last == std::wstring::npos ? std::wstring() : exe_path.substr(0, last);
}

std::wstring SettingsPath(const std::wstring& run_directory) {
  // An empty run directory yields "\SN.ini", which names the root of the current drive.
  return run_directory + L"\\SN.ini";
}

}  // namespace keypad
