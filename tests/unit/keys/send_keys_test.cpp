/*
 * Checks how SendKey and SendChord turn key codes into down and up events, which RecordingKeys
 * records as "d" or "u" followed by the decimal code. A chord presses its keys from the last
 * argument to the first, skips zero codes, and releases them in the order they were pressed.
 */
#include "keys/send_keys.h"

#include <gtest/gtest.h>

#include "fakes/fakes.h"

namespace keypad {
namespace {

using testing::Journal;
using testing::RecordingKeys;
using Events = std::vector<std::string>;

TEST(SendKey, ModesGiveTheirEvents) {
  struct Case {
    int mode;
    Events events;
  } cases[] = {
      {0, {"d55", "u55"}},  // press, then release: the key is not left held down
      {1, {"d55"}},         {2, {"u55"}}, {7, {"d55", "u55"}},  // unknown modes act like 0
      {-1, {"d55", "u55"}},
  };
  for (const auto& c : cases) {
    // A fresh recorder for each case keeps events from earlier modes out of the comparison.
    Journal j;
    RecordingKeys keys(j);
    SendKey(keys, 55, c.mode);
    EXPECT_EQ(keys.events, c.events) << "mode " << c.mode;
  }
}

TEST(SendChord, ReleasesInPressOrder) {
  Journal j;
  RecordingKeys keys(j);
  SendChord(keys, 0x5A, 0x11);
  EXPECT_EQ(keys.events, (Events{"d17", "d90", "u17", "u90"}));

  keys.events.clear();
  SendChord(keys, 1, 2, 3, 4);
  EXPECT_EQ(keys.events, (Events{"d4", "d3", "d2", "d1", "u4", "u3", "u2", "u1"}));

  keys.events.clear();
  SendChord(keys, 1, 2, 0, 4);
  EXPECT_EQ(keys.events, (Events{"d4", "d2", "d1", "u4", "u2", "u1"}));
}

}  // namespace
}  // namespace keypad
