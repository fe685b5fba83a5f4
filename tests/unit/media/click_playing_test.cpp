#include "media/click_playing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace keypad {
namespace {

// A device on a simulated clock: blocks come back at the given times (or at
// the reset, if it hands them back then), nothing ever really sleeps. A wait
// that would run for a simulated hour fails the test instead of hanging it.
class FakeDevice : public PlayingDevice {
 public:
  struct Script {
    std::vector<std::uint32_t> back_at;  // ms after the start; kNever for a block kept
    bool reset_gives_back = true;        // a reset hands every block back at once
    int refused_closes = 0;              // closes refused before one succeeds
    std::uint32_t start = 1000;          // the tick at the start
  };
  static constexpr std::uint32_t kNever = 0xFFFFFFFFu;

  explicit FakeDevice(const Script& script) : script_(script), now_(script.start) {}

  std::size_t BlocksDone() override {
    std::size_t done = 0;
    for (std::uint32_t at : script_.back_at) {
      if (given_back_ || (at != kNever && Elapsed() >= at)) ++done;
    }
    return done;
  }
  void WaitForBlock(std::uint32_t ms) override {
    // A wait of nothing would spin the worker (and, on this clock, never end).
    if (ms == 0) throw std::string("waited 0 ms");
    if (ms > longest_wait) longest_wait = ms;
    // Wakes early when a block comes back within the wait.
    std::uint32_t until = Elapsed() + ms;
    for (std::uint32_t at : script_.back_at) {
      if (at != kNever && at > Elapsed() && at < until) until = at;
    }
    now_ = script_.start + until;
    if (Elapsed() > kHourMs) throw std::string("waited for an hour");
  }
  std::uint32_t NowMs() override { return now_; }
  void Reset() override {
    journal.push_back("reset at " + std::to_string(Elapsed()));
    if (script_.reset_gives_back) given_back_ = true;
  }
  bool ReleaseAndClose() override {
    const bool refused = closes_tried_ < script_.refused_closes || BlocksDone() < script_.back_at.size();
    ++closes_tried_;
    journal.push_back(refused ? "close refused" : "closed");
    return !refused;
  }

  std::uint32_t Elapsed() const { return now_ - script_.start; }

  std::vector<std::string> journal;
  std::uint32_t longest_wait = 0;

 private:
  static constexpr std::uint32_t kHourMs = 3600 * 1000;
  Script script_;
  std::uint32_t now_;
  bool given_back_ = false;
  int closes_tried_ = 0;
};

constexpr std::uint32_t kClickMs = 115;
constexpr std::uint32_t kNever = FakeDevice::kNever;
// When a stalled click's device is reset, and when it is given up on.
constexpr std::uint32_t kResetAt = kClickMs + kStallMarginMs;
constexpr std::uint32_t kGiveUpAt = kResetAt + kResetGraceMs;

struct Case {
  const char* what;
  FakeDevice::Script script;
  std::size_t written;
  PlayingEnd end;
  std::uint32_t ends_at;  // simulated ms after the start
  std::vector<std::string> journal;
};

TEST(FinishPlaying, EndsEveryPlayingInBoundedTime) {
  const std::string reset = "reset at " + std::to_string(kResetAt);
  const Case cases[] = {
      {"a working device hands the click back after its length",
       {{kClickMs}},
       1,
       PlayingEnd::kPlayed,
       kClickMs,
       {"closed"}},
      {"nothing written: closed at once", {{}}, 0, PlayingEnd::kPlayed, 0, {"closed"}},
      {"several blocks, each handed back in turn",
       {{100, 200, 300}},
       3,
       PlayingEnd::kPlayed,
       300,
       {"closed"}},
      {"a slow device just inside the margin is not reset",
       {{kResetAt - 1}},
       1,
       PlayingEnd::kPlayed,
       kResetAt - 1,
       {"closed"}},
      {"a stalled device that gives its blocks back when reset",
       {{kNever}},
       1,
       PlayingEnd::kReset,
       kResetAt,
       {reset, "closed"}},
      {"a stalled device that gives them back within the grace",
       {{kResetAt + 300}, false},
       1,
       PlayingEnd::kReset,
       kResetAt + 300,
       {reset, "closed"}},
      {"a device that never gives its blocks back, reset or not",
       {{kNever}, false},
       1,
       PlayingEnd::kAbandoned,
       kGiveUpAt,
       {reset}},
      {"one block kept of three", {{50, kNever, 60}, false}, 3, PlayingEnd::kAbandoned, kGiveUpAt, {reset}},
      {"the same across the wrap of the tick",
       {{kNever}, false, 0, 0xFFFFFF00u},
       1,
       PlayingEnd::kAbandoned,
       kGiveUpAt,
       {reset}},
      {"a close refused once is retried after a reset",
       {{kClickMs}, true, 1},
       1,
       PlayingEnd::kReset,
       kClickMs,
       {"close refused", "reset at 115", "closed"}},
      {"a close refused for good gives the device up",
       {{kClickMs}, true, 2},
       1,
       PlayingEnd::kAbandoned,
       kClickMs,
       {"close refused", "reset at 115", "close refused"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakeDevice device(c.script);
    PlayingEnd end = PlayingEnd::kPlayed;
    try {
      end = FinishPlaying(device, c.written, kClickMs);
    } catch (const std::string& failure) {
      ADD_FAILURE() << failure;
      continue;
    }
    EXPECT_EQ(end, c.end);
    EXPECT_EQ(device.Elapsed(), c.ends_at);
    EXPECT_EQ(device.journal, c.journal);
    // Short waits only, so that a block handed back is noticed at once even
    // where the device's wake-up is lost.
    EXPECT_LE(device.longest_wait, kPollMs);
  }
}

TEST(FinishPlaying, ALongSoundIsNotTakenForAStalledOne) {
  // A sound near the tick's range must not wrap its deadline into the past:
  // ten seconds in, it is still playing, not stalled.
  FakeDevice device({{10000}});
  EXPECT_EQ(FinishPlaying(device, 1, 0xFFFFFF00u), PlayingEnd::kPlayed);
  EXPECT_EQ(device.journal, std::vector<std::string>{"closed"});
}

TEST(PlayingLimit, KeepsAtMostTheLimitAliveAndAbandonedPlacesForGood) {
  // Every playing that starts ends; one that abandoned its device says so first.
  PlayingLimit limit(3);
  EXPECT_TRUE(limit.TryStart());
  EXPECT_TRUE(limit.TryStart());
  EXPECT_TRUE(limit.TryStart());
  EXPECT_FALSE(limit.TryStart()) << "a fourth playing beyond the limit";
  EXPECT_EQ(limit.refused(), 1);

  limit.Ended();
  EXPECT_TRUE(limit.TryStart()) << "a place freed by a playing that ended";
  EXPECT_FALSE(limit.TryStart());

  // Two of the three abandon their devices, and all three end: one place is
  // left, and once that one's playing abandons its device too the sound
  // stays silent.
  limit.Abandoned();
  limit.Ended();
  limit.Abandoned();
  limit.Ended();
  limit.Ended();
  EXPECT_EQ(limit.alive(), 0);
  EXPECT_TRUE(limit.TryStart());
  EXPECT_FALSE(limit.TryStart());
  limit.Abandoned();
  limit.Ended();
  EXPECT_EQ(limit.abandoned(), 3);
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(limit.TryStart());
  EXPECT_EQ(limit.refused(), 3 + 5);
}

TEST(PlayingLimit, AnAbandoningPlayingHoldsBothPlacesUntilItHasGone) {
  PlayingLimit limit(3);
  EXPECT_TRUE(limit.TryStart());
  EXPECT_TRUE(limit.TryStart());
  limit.Abandoned();  // the first gives up its device but has not gone yet
  EXPECT_FALSE(limit.TryStart());
  limit.Ended();
  EXPECT_TRUE(limit.TryStart());
  EXPECT_FALSE(limit.TryStart());
}

}  // namespace
}  // namespace keypad
