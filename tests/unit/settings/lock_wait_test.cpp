#include "settings/lock_wait.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace keypad {
namespace {

// A wait long enough for another keypad's ordinary load or replace (a few
// milliseconds, more on a busy disk) and short enough not to hold up a click.
constexpr unsigned long kShortest = 20, kLongest = 100;
// A keypad holding the lock this long is hung; nothing shorter may be taken for it.
constexpr unsigned long kHang = 5000;

enum class Wait { kFull, kShort };

std::string Describe(Wait w) {
  return w == Wait::kFull ? "full" : "short";
}

void ExpectWait(unsigned long ms, Wait want, const std::string& where) {
  if (want == Wait::kFull) {
    EXPECT_GE(ms, kHang) << where;
  } else {
    EXPECT_GE(ms, kShortest) << where;
    EXPECT_LE(ms, kLongest) << where;
  }
}

TEST(LockWaits, ShortButRealWaitsAfterATimeOutUntilTheLockIsHadAgain) {
  struct Case {
    const char* what;
    std::vector<bool> had;    // what each wait came to, in turn
    std::vector<Wait> waits;  // the wait before each of them, and after the last
  } cases[] = {
      {"first lock", {}, {Wait::kFull}},
      {"locks had", {true, true}, {Wait::kFull, Wait::kFull, Wait::kFull}},
      {"a time-out", {false}, {Wait::kFull, Wait::kShort}},
      // The other keypad's next ordinary load must not count as a hang of its own.
      {"time-outs in a row stay short",
       {false, false, false},
       {Wait::kFull, Wait::kShort, Wait::kShort, Wait::kShort}},
      {"had again after a time-out",
       {false, false, true},
       {Wait::kFull, Wait::kShort, Wait::kShort, Wait::kFull}},
      {"a new hang after that", {false, true, false}, {Wait::kFull, Wait::kShort, Wait::kFull, Wait::kShort}},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(c.waits.size(), c.had.size() + 1) << c.what;
    LockWaits waits;
    for (size_t i = 0; i < c.waits.size(); ++i) {
      ExpectWait(waits.NextWaitMs(), c.waits[i],
                 std::string(c.what) + ", wait " + std::to_string(i) + " " + Describe(c.waits[i]));
      if (i < c.had.size()) waits.Record(c.had[i]);
    }
  }
}

}  // namespace
}  // namespace keypad
