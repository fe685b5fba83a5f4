// The skin engine as the skin handlers see it: its library beside the exe, the
// embedded skins and the one call that hands a skin over.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace keypad {

class SkinEngine {
 public:
  virtual ~SkinEngine() = default;
  // Writes the engine file beside the exe when missing.
  virtual void EnsureSkinEngine() = 0;
  // The embedded bytes of skin `number` (1..33).
  virtual std::vector<std::uint8_t> SkinData(int number) = 0;
  // Hands a skin (or nothing: null, 0) to the engine's SkinH_AttachRes.
  virtual void AttachSkin(const std::uint8_t* data, std::size_t length) = 0;
};

}  // namespace keypad
