#pragma once

#include <cstdint>
#include <vector>

namespace keypad {

// A copy of the bytes of RCDATA resource `id` of the exe; empty if absent.
std::vector<std::uint8_t> ResourceBytes(int id);

}  // namespace keypad
