#include "window/help_link.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "fakes/fakes.h"

namespace keypad {
namespace {

using testing::Journal;
using testing::RecordingLinkOpener;

// The link's handler is whatever the user registered; it must never get the
// keypad's raised rights by being started from the keypad.
TEST(OpenLinkAsDesktopUser, AnElevatedProgramLeavesTheLinkToTheDesktopsShell) {
  const std::string url = "tencent://Message/?menu=yes&exe=&uin=1";
  struct Case {
    const char* what;
    bool elevated;
    Journal journal;
  } cases[] = {
      {"elevated: the shell opens it, whatever comes of that", true, {"desktop shell " + url}},
      {"not elevated: the program's own rights are the user's", false, {"here " + url}},
  };
  for (const auto& c : cases) {
    Journal journal;
    RecordingLinkOpener opener(journal);
    opener.elevated = c.elevated;
    OpenLinkAsDesktopUser(opener, url);
    EXPECT_EQ(journal, c.journal) << c.what;
  }
}

TEST(OneOpeningAtATime, RefusesASecondOpeningUntilTheFirstIsDone) {
  OneOpeningAtATime in_flight;
  EXPECT_TRUE(in_flight.TryBegin()) << "the first click opens";
  EXPECT_FALSE(in_flight.TryBegin()) << "a second click while the shell hangs does nothing";
  EXPECT_FALSE(in_flight.TryBegin()) << "nor does a third";
  in_flight.Done();
  EXPECT_TRUE(in_flight.TryBegin()) << "once the opening is over, the next click opens again";
}

// Clicks on the interface thread while workers finish on theirs: never two
// openings at once, however the two interleave.
TEST(OneOpeningAtATime, NeverTwoInFlightAcrossThreads) {
  OneOpeningAtATime in_flight;
  std::atomic<int> open{0}, most{0}, opened{0};
  auto clicker = [&] {
    for (int i = 0; i < 20000; ++i) {
      if (!in_flight.TryBegin()) continue;
      const int now = ++open;
      int seen = most.load();
      while (now > seen && !most.compare_exchange_weak(seen, now)) {
      }
      ++opened;
      --open;
      in_flight.Done();
    }
  };
  std::thread a(clicker), b(clicker);
  a.join();
  b.join();
  EXPECT_EQ(most.load(), 1);
  EXPECT_GT(opened.load(), 0);
}

}  // namespace
}  // namespace keypad
