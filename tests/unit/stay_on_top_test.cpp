#include "app/stay_on_top.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace keypad {
namespace {

struct Request {
  std::uint32_t at;
  bool raise;
};

void ExpectDecisions(const char* what, const std::vector<Request>& requests) {
  TopmostGuard guard;
  for (size_t i = 0; i < requests.size(); ++i) {
    EXPECT_EQ(guard.Allow(requests[i].at), requests[i].raise)
        << what << ": request " << i << " at tick " << requests[i].at;
  }
}

TEST(TopmostGuard, AnswersAUsersClicksEveryTime) {
  ExpectDecisions("one cover", {{1000, true}});
  // A click into the terminal every 600 ms for a while: never more than
  // four inside any two seconds.
  std::vector<Request> steady;
  for (std::uint32_t t = 0; t < 20000; t += 600) steady.push_back({t, true});
  ExpectDecisions("a click every 600 ms", steady);
  ExpectDecisions("four quick covers, then one after the burst window",
                  {{0, true}, {10, true}, {20, true}, {30, true}, {2000, true}});
}

TEST(TopmostGuard, StandsDownInAFightUntilItIsQuiet) {
  const struct {
    const char* what;
    std::vector<Request> requests;
  } cases[] = {
      {"the fifth raise inside two seconds is refused",
       {{0, true}, {100, true}, {200, true}, {300, true}, {400, false}}},
      {"the burst window slides: four in the last two seconds refuse the next",
       {{0, true}, {1500, true}, {1600, true}, {1700, true}, {1999, false}}},
      {"a fight that goes on keeps the keypad down",
       {{0, true},
        {1, true},
        {2, true},
        {3, true},
        {4, false},
        {5000, false},
        {14000, false},
        {23999, false}}},
      {"ten quiet seconds after the last request, it raises again",
       {{0, true},
        {1, true},
        {2, true},
        {3, true},
        {4, false},
        {10003, false},
        {20003, true},
        {20004, true}}},
      {"after standing down the burst starts afresh",
       {{0, true},
        {1, true},
        {2, true},
        {3, true},
        {4, false},
        {10004, true},
        {10005, true},
        {10006, true},
        {10007, true},
        {10008, false}}},
  };
  for (const auto& c : cases) ExpectDecisions(c.what, c.requests);
}

TEST(TopmostGuard, CountsAcrossTheWrapOfTheTickCount) {
  const std::uint32_t end = 0xFFFFFFFFu;
  ExpectDecisions("a burst across the wrap",
                  {{end - 30, true}, {end - 20, true}, {end - 10, true}, {5, true}, {15, false}});
  ExpectDecisions("the window slides across the wrap",
                  {{end - 2500, true}, {end - 2400, true}, {end - 10, true}, {end, true}, {10, true}});
  ExpectDecisions(
      "standing down ends across the wrap",
      {{end - 3, true}, {end - 2, true}, {end - 1, true}, {end, true}, {0, false}, {10000, true}});
}

}  // namespace
}  // namespace keypad
