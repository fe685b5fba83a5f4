// Feeds arbitrary bytes to the skin parser. Whatever it accepts must be
// canonical: written back it gives the same bytes, and those parse to the same skin.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "skin_format.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Copy into an exact-size buffer so that any read past the end is caught.
  std::vector<std::uint8_t> input(data, data + size);
  skin_engine::Skin skin;
  if (!skin_engine::ParseSkin(input.empty() ? nullptr : input.data(), input.size(), skin)) return 0;
  std::vector<std::uint8_t> again = skin_engine::SerializeSkin(skin);
  if (again != input) std::abort();
  skin_engine::Skin reread;
  if (!skin_engine::ParseSkin(again.data(), again.size(), reread) || reread != skin) std::abort();
  return 0;
}
