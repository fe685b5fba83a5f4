#include "media/resources_win32.h"

#include <windows.h>

namespace keypad {

ResourceSpan FindResourceBytes(int id) {
  HMODULE module = GetModuleHandleW(nullptr);
  HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(10) /* RT_RCDATA */);
  if (!found) return {};
  const auto* data = static_cast<const std::uint8_t*>(LockResource(LoadResource(module, found)));
  if (!data) return {};
  return {data, SizeofResource(module, found)};
}

std::vector<std::uint8_t> ResourceBytes(int id) {
  const ResourceSpan span = FindResourceBytes(id);
  return std::vector<std::uint8_t>(span.data, span.data + span.size);
}

}  // namespace keypad
