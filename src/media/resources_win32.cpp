#include "media/resources_win32.h"

#include <windows.h>

namespace keypad {

std::vector<std::uint8_t> ResourceBytes(int id) {
  HMODULE module = GetModuleHandleW(nullptr);
  HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(10) /* RT_RCDATA */);
  if (!found) return {};
  HGLOBAL loaded = LoadResource(module, found);
  const auto* data = static_cast<const std::uint8_t*>(LockResource(loaded));
  if (!data) return {};
  return std::vector<std::uint8_t>(data, data + SizeofResource(module, found));
}

}  // namespace keypad
