// The skin engine's library beside the exe and its one entry point.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace keypad {

// Anything named SkinH_EL.dll in the run directory (a file of any content, a
// folder) counts as present and is left alone; otherwise the embedded library
// is written there, hidden.
void EnsureSkinEngineFile(const std::wstring& run_directory);

// SkinH_AttachRes(data, length, "", 0, 0, 0), bound by name at the first call.
void AttachSkinResource(const std::wstring& run_directory, const std::uint8_t* data, std::size_t length);

}  // namespace keypad
