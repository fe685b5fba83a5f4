#include "seam/wait.h"

namespace keypad {

std::uint32_t MillisecondsLeft(std::uint32_t start, std::uint32_t now, int ms) {
  if (ms <= 0) return 0;
  const std::uint32_t elapsed = now - start;
  const std::uint32_t wanted = static_cast<std::uint32_t>(ms);
  if (elapsed > wanted) return 0;
  return wanted - elapsed + 1;  // "more than ms": one past the deadline
}

}  // namespace keypad
