#include "seam/wait.h"

#include <gtest/gtest.h>

namespace keypad {
namespace {

TEST(MillisecondsLeft, EndsOnlyAfterMoreThanTheWait) {
  struct Case {
    std::uint32_t start, now;
    int ms;
    std::uint32_t left;
  } cases[] = {
      {1000, 1000, 60, 61},
      {1000, 1059, 60, 2},
      {1000, 1060, 60, 1},
      {1000, 1061, 60, 0},
      {1000, 5000, 60, 0},
      {1000, 1000, 0, 0},
      {1000, 1000, -5, 0},
      // Across the wrap of the 32-bit tick count the wait still ends on time.
      {0xFFFFFFF0u, 0xFFFFFFF0u, 60, 61},
      {0xFFFFFFF0u, 0x00000010u, 60, 29},
      {0xFFFFFFF0u, 0x0000002Du, 60, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MillisecondsLeft(c.start, c.now, c.ms), c.left) << c.start << " " << c.now << " " << c.ms;
  }
}

}  // namespace
}  // namespace keypad
