#include "media/pending_clicks.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

namespace keypad {
namespace {

// A script of what happens on the interface thread: 'c' a click asks for its
// sound, 'r' the reminder arrives (or could not be posted) and the sounds are
// started. Checked: which clicks post a reminder, how many sounds each
// reminder starts, and that every click is played exactly once.
struct Case {
  const char* name;
  std::string script;
  std::string posts;        // per 'c': 'P' posts a reminder, '-' rides on one on its way
  std::vector<int> played;  // per 'r': sounds started
};

const Case kCases[] = {
    {"one click", "cr", "P", {1}},
    {"clicks one after the other", "crcrcr", "PPP", {1, 1, 1}},
    {"three clicks before the keypad is free", "cccr", "P--", {3}},
    {"a reminder with nothing left", "crr", "P", {1, 0}},
    {"a click after a batch asks again", "ccrcr", "P-P", {2, 1}},
    {"reminder first", "rc", "P", {0}},
};

class PendingClicksTest : public ::testing::TestWithParam<Case> {};

TEST_P(PendingClicksTest, EveryClickIsPlayedOnceWithOneReminderAtATime) {
  const Case& c = GetParam();
  PendingClicks pending;
  std::string posts;
  std::vector<int> played;
  int clicks = 0, total = 0;
  for (char step : c.script) {
    if (step == 'c') {
      ++clicks;
      posts += pending.Add() ? 'P' : '-';
    } else {
      const int n = pending.TakeAll();
      played.push_back(n);
      total += n;
    }
  }
  EXPECT_EQ(posts, c.posts);
  EXPECT_EQ(played, c.played);
  EXPECT_EQ(total + pending.pending(), clicks);
}

INSTANTIATE_TEST_SUITE_P(Scripts, PendingClicksTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           std::string name;
                           for (const char* p = info.param.name; *p; ++p) name += isalnum(*p) ? *p : '_';
                           return name;
                         });

}  // namespace
}  // namespace keypad
