// The names of the kernel objects that every process using one SN.ini shares
// (the lock around its replacement, the count of its changes).
#pragma once

#include <cstddef>
#include <string>

namespace keypad {

// "Local\MirevakKeypad.<purpose>:" and the file's path, so that two processes
// meet on the same object exactly when they use the same file. The caller
// passes the path fully resolved; letters are compared without regard to case
// (ASCII folded here, the rest folded by the caller as the file system does),
// and the backslashes a name cannot hold become slashes. A path too long for
// an object name is shortened to a hash of the whole and its last part.
std::wstring SharedObjectName(const std::wstring& full_path, const std::wstring& purpose);

// The longest name the system takes for a mutex or a file mapping.
inline constexpr std::size_t kObjectNameLimit = 259;

}  // namespace keypad
