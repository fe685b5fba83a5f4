#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace keypad {

// The bytes of RCDATA resource `id` of the exe, where they lie in the loaded
// image (valid for the life of the process); null and 0 if absent.
struct ResourceSpan {
  const std::uint8_t* data = nullptr;
  std::size_t size = 0;
};
ResourceSpan FindResourceBytes(int id);

// A copy of the same bytes; empty if absent.
std::vector<std::uint8_t> ResourceBytes(int id);

}  // namespace keypad
