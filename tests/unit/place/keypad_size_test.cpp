#include "place/keypad_size.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "fakes/fakes.h"
#include "place/saved_place.h"
#include "program/startup.h"

namespace keypad {
namespace {

using testing::Rig;

TEST(KeypadSize, OnlyTheMenusSizesAreTakenFromTheFile) {
  const struct {
    const char* stored;
    int size;
  } cases[] = {
      {"100", 100}, {"125", 125},  {"150", 150},  {"175", 175},  {"200", 200},  {"", 100},
      {"120", 100}, {"0150", 100}, {" 150", 100}, {"150%", 100}, {"-150", 100}, {"1500", 100},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseKeypadSize(c.stored), c.size) << c.stored;
  EXPECT_EQ(ParseSavedPlace("10", "20", "", "", "175").size, 175);
  EXPECT_EQ(ParseSavedPlace("", "", "", "", "175").size, 175) << "a size without a place";
}

// The keypad at a size looks as it does on a monitor of that scale.
TEST(KeypadSize, IsTheMonitorsScaleTimesTheSize) {
  const struct {
    int monitor, size, dpi;
  } cases[] = {{96, 100, 96},  {96, 125, 120},  {96, 150, 144},  {96, 175, 168},
               {96, 200, 192}, {144, 150, 216}, {120, 125, 150}, {144, 175, 252}};
  for (const auto& c : cases) EXPECT_EQ(KeypadDpi(c.monitor, c.size), c.dpi) << c.monitor << " " << c.size;
}

// Taken before the first placing, so the keypad comes up at its size in
// one step; a chosen size is laid out and kept, and choosing the size it has
// changes nothing.
TEST(KeypadSize, ComesBackAtTheStartAndIsKeptWhenChosen) {
  Rig rig;
  rig.settings.values = {
      {"place.standard/x", "100"}, {"place.standard/y", "50"}, {"place.standard/size", "150"}};
  RunStartupSequence(rig.keypad);
  const auto at = [&](const std::string& line) {
    return std::find(rig.journal.begin(), rig.journal.end(), line) - rig.journal.begin();
  };
  ASSERT_LT(at("size 150"), rig.journal.size());
  EXPECT_LT(at("size 150"), at("placed 100,50"));
  EXPECT_EQ(rig.settings.values.at("place.standard/size"), "150") << "a start writes nothing";

  rig.journal.clear();
  ChangeKeypadSize(rig.keypad, 200);
  EXPECT_EQ(rig.journal, (testing::Journal{"size 200", "write place.standard/size=200"}));
  rig.journal.clear();
  ChangeKeypadSize(rig.keypad, 200);
  EXPECT_TRUE(rig.journal.empty());
}

}  // namespace
}  // namespace keypad
