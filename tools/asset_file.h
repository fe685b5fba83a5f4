// Writing one generated asset, shared by the generators.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

namespace keypad::tools {

// Writes `bytes` to `path`; on any failure says why, removes the partial file
// and returns 1, so that the build stops instead of embedding a torn asset.
inline int WriteAsset(const char* path, const std::vector<std::uint8_t>& bytes) {
  std::FILE* out = std::fopen(path, "wb");
  if (!out) {
    std::perror(path);
    return 1;
  }
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
  if (std::fclose(out) != 0 || !written) {
    std::perror(path);
    std::remove(path);
    return 1;
  }
  return 0;
}

}  // namespace keypad::tools
