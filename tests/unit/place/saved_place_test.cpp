/*
 * Tests how the keypad keeps and restores its window's place and its two arrangement toggles, one
 * settings section per edition. ParseSavedPlace turns four stored strings into a SavedPlace.
 * RunStartupSequence applies that place and arrangement before the window is shown.
 * RestoreArrangement must leave the window exactly as clicking the toggles would. Clicks and
 * SavePlace write only under PlaceSection's prefix. Each test starts from a fresh Rig of fakes and
 * checks its journal, its window and its settings map.
 */
#include "place/saved_place.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "fakes/fakes.h"
#include "program/startup.h"
#include "window/commands.h"

namespace keypad {
namespace {

using testing::Rig;

// Whatever is not a sound value counts as absent, and so as a fresh start.
TEST(SavedPlace, ValuesThatAreNotSoundCountAsAbsent) {
  // The place and the toggles are judged apart. A failed place still expects an at of {}, so the
  // parse must also leave the coordinates at zero. Only a toggle stored as exactly "1" is on,
  // whatever the place.
  const struct {
    const char *x, *y, *compact, *extended;
    bool has_place;
    Point at;
    bool is_compact, is_extended;
  } cases[] = {
      {"1500", "120", "1", "0", true, {1500, 120}, true, false},
      {"-1024", "-8", "0", "1", true, {-1024, -8}, false, true},
      {"0", "0", "1", "1", true, {0, 0}, true, true},
      {"30000", "-30000", "", "", true, {30000, -30000}, false, false},  // far, but a place: brought onto a
                                                                         // screen
      {"", "", "", "", false, {}, false, false},                         // absent
      {"1500", "", "", "", false, {}, false, false},                     // an x without a y
      {"", "120", "", "", false, {}, false, false},
      {"abc", "120", "", "", false, {}, false, false},
      {"12x", "120", "", "", false, {}, false, false},
      {" 12", "120", "", "", false, {}, false, false},
      {"+12", "120", "", "", false, {}, false, false},
      {"-", "120", "", "", false, {}, false, false},
      {"1.5", "120", "", "", false, {}, false, false},
      {"40000", "120", "", "", false, {}, false, false},  // beyond any virtual screen
      {"99999999999999999999", "1", "", "", false, {}, false, false},
      {"100", "-40000", "", "", false, {}, false, false},
      {"\xA3\xB1\xA3\xB2", "120", "", "", false, {}, false, false},  // full-width digits
      {"10", "20", "2", "yes", true, {10, 20}, false, false},        // toggles other than 0 or 1
      {"10", "20", " 1", "01", true, {10, 20}, false, false},
  };
  for (const auto& c : cases) {
    const SavedPlace saved = ParseSavedPlace(c.x, c.y, c.compact, c.extended);
    // Labels every expectation with its inputs, for example "1500,120 1/0".
    const std::string what = std::string(c.x) + "," + c.y + " " + c.compact + "/" + c.extended;
    EXPECT_EQ(saved.has_place, c.has_place) << what;
    EXPECT_EQ(saved.at.x, c.at.x) << what;
    EXPECT_EQ(saved.at.y, c.at.y) << what;
    EXPECT_EQ(saved.arrangement.compact, c.is_compact) << what;
    EXPECT_EQ(saved.arrangement.extended, c.is_extended) << what;
  }
}

// What a start-up does with the stored values: the window placed there and
// arranged before it is shown, without a click sound, and nothing written.
TEST(SavedPlace, AStartPutsTheWindowWhereItWasLeftBeforeShowingIt) {
  // Sound is on, so the later count of zero clicks shows that the start itself stayed silent.
  Rig rig;
  rig.values.sound_on = true;
  rig.settings.values = {{"card/ling", "1"},
                         {"place.standard/x", "1400"},
                         {"place.standard/y", "-20"},
                         {"place.standard/compact", "1"},
                         {"place.standard/extended", "1"}};
  // A copy taken before the start, so that any write the start makes shows up as a difference.
  const std::map<std::string, std::string> before = rig.settings.values;
  RunStartupSequence(rig.keypad);
  // Gives the index of the first journal line equal to the text, or the journal's size if there is
  // none. The ASSERT_LT below therefore proves "height 612" is present before the order checks
  // rely on it.
  const auto at = [&](const std::string& line) {
    return std::find(rig.journal.begin(), rig.journal.end(), line) - rig.journal.begin();
  };
  ASSERT_LT(at("height 612"), rig.journal.size()) << "arranged at the extended height";
  EXPECT_LT(at("placed 1400,-20"), at("height 612")) << "scaled for its monitor before it is arranged";
  EXPECT_LT(at("caption 按钮24=常规▼"), at("shown"));
  EXPECT_EQ(std::count(rig.journal.begin(), rig.journal.end(), "click"), 0) << "no click sound";
  EXPECT_EQ(rig.settings.values, before) << "a start writes nothing of the place";
  EXPECT_EQ(CurrentArrangement(rig.keypad).compact, true);
  EXPECT_EQ(CurrentArrangement(rig.keypad).extended, true);
}

// The toggles restored at a start give exactly what clicking them gives:
// each alone and both together, in both builds.
TEST(SavedPlace, RestoredTogglesGiveWhatClickingThemGives) {
  // Runs the same check in both builds, each with its own control table.
  for (const Edition* edition : {&StandardEdition(), &CompactEdition()}) {
    // The two toggles as bits: 1 is compact alone, 2 is extended alone and 3 is both. 0 is left
    // out, since it needs no click.
    for (int toggles = 1; toggles < 4; ++toggles) {
      const bool compact = toggles & 1, extended = toggles & 2;
      Rig clicked(*edition), restored(*edition);
      auto click = [&](const char* name) { OnControlClicked(clicked.keypad, FindControl(*edition, name)); };
      // On the clicked side extended goes first and compact second, the order also used by the
      // section test below.
      if (extended) click("扩展功能按钮");
      if (compact) click("按钮24");
      RestoreArrangement(restored.keypad, {compact, extended});
      const std::string what = std::string(edition->id) + " " + std::to_string(toggles);
      EXPECT_EQ(restored.window.size.width, clicked.window.size.width) << what;
      EXPECT_EQ(restored.window.size.height, clicked.window.size.height) << what;
      // The saved height must match as well, not only the current size.
      EXPECT_EQ(restored.values.saved_size.height, clicked.values.saved_size.height) << what;
      for (const ControlSpec& c : edition->controls) {
        const auto& r = restored.window.At(c.name);
        const auto& k = clicked.window.At(c.name);
        // Every control of the edition must agree in caption, visibility and position.
        EXPECT_TRUE(r.caption == k.caption && r.visible == k.visible && r.left == k.left && r.top == k.top)
            << what << ": " << c.name;
      }
      // The restore only arranges the window, so the restored rig's settings must stay empty.
      EXPECT_TRUE(restored.settings.values.empty()) << what << ": a restore writes nothing";
    }
  }
}

// Each change the user makes is kept in the build's own section: a toggle
// its state, a move its place; the two builds never write each other's.
TEST(SavedPlace, TogglesAndMovesAreKeptInTheBuildsOwnSection) {
  for (const Edition* edition : {&StandardEdition(), &CompactEdition()}) {
    Rig rig(*edition);
    const std::string section = PlaceSection(*edition);
    // The section of the other build, whose keys must never appear in this one's writes.
    const std::string other = edition == &StandardEdition() ? "place.compact" : "place.standard";
    EXPECT_EQ(section, std::string("place.") + edition->id);
    auto click = [&](const char* name) { OnControlClicked(rig.keypad, FindControl(*edition, name)); };
    // Returns "<absent>" for a missing key, so a key never written is told apart from an empty
    // value.
    auto stored = [&](const char* key) {
      auto it = rig.settings.values.find(section + "/" + key);
      return it == rig.settings.values.end() ? std::string("<absent>") : it->second;
    };
    // Turning extended on stores both toggles, extended "1" and compact "0", and no x.
    click("扩展功能按钮");
    EXPECT_EQ(stored("extended"), "1") << edition->id;
    EXPECT_EQ(stored("compact"), "0") << edition->id;
    EXPECT_EQ(stored("x"), "<absent>") << edition->id << ": a toggle keeps no place";
    // Turning compact on leaves extended stored as "1".
    click("按钮24");
    EXPECT_EQ(stored("compact"), "1") << edition->id;
    EXPECT_EQ(stored("extended"), "1") << edition->id << ": the height the compact layout returns to";
    // Both are undone, compact first, which brings both stored values back to "0".
    click("按钮24");
    click("扩展功能按钮");
    EXPECT_EQ(stored("compact"), "0") << edition->id;
    EXPECT_EQ(stored("extended"), "0") << edition->id;
    // A move stores the point as decimal text, keeping the sign, as in "-700".
    SavePlace(rig.keypad, {-700, 33});
    EXPECT_EQ(stored("x"), "-700") << edition->id;
    EXPECT_EQ(stored("y"), "33") << edition->id;
    // rfind(prefix, 0) == 0 means the key starts with the prefix. No key may belong to the other
    // build, to card/ or to BT/.
    for (const auto& [key, value] : rig.settings.values) {
      EXPECT_NE(key.rfind(other, 0), 0u) << edition->id << " wrote " << key;
      EXPECT_NE(key.rfind("card/", 0), 0u) << edition->id << " wrote " << key;
      EXPECT_NE(key.rfind("BT/", 0), 0u) << edition->id << " wrote " << key;
    }
  }
}

// A save that fails is told once, like every other, and the keypad goes on.
TEST(SavedPlace, AFailedSaveIsToldOnce) {
  Rig rig;
  // Every write in this test fails as read-only.
  rig.settings.failure = FileError::kReadOnly;
  // Three saves fail here: two moves and the toggle between them. Only one notice may result.
  SavePlace(rig.keypad, {10, 10});
  OnControlClicked(rig.keypad, FindControl(rig.keypad.edition, "扩展功能按钮"));
  SavePlace(rig.keypad, {20, 20});
  EXPECT_EQ(rig.window.notices.size(), 1u);
  // The toggle still takes effect on the window even though its save failed.
  EXPECT_EQ(rig.window.size.height, rig.keypad.edition.extended_height);
}

}  // namespace
}  // namespace keypad
