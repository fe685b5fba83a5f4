/*
 * Tests that clicking each fixed key of the standard edition sends its key events, followed by a
 * click sound only when sound is on. They also check that a right release on a fixed key does
 * nothing, and that the help button opens a link without making a sound.
 */
#include "keys/fixed_keys.h"

#include <gtest/gtest.h>

#include "fakes/fakes.h"
#include "window/commands.h"

namespace keypad {
namespace {

using testing::Journal;
using testing::Rig;

// Every fixed key of the standard build: name, caption, and the events a click gives.
TEST(FixedKeys, EveryKeySendsItsEventsThenClicks) {
  // Each case pairs a control's name with its caption and the key events a click sends; Ctrl+Z is
  // a chord, so both keys go down before both come up.
  struct Case {
    const char* name;
    const char* caption;
    std::vector<std::string> events;
  } cases[] = {
      {"按钮17", "0", {"d48", "u48"}},         {"按钮12", "1", {"d49", "u49"}},
      {"按钮19", "2", {"d50", "u50"}},         {"按钮16", "3", {"d51", "u51"}},
      {"按钮15", "4", {"d52", "u52"}},         {"按钮14", "5", {"d53", "u53"}},
      {"按钮13", "6", {"d54", "u54"}},         {"按钮9", "7", {"d55", "u55"}},
      {"按钮10", "8", {"d56", "u56"}},         {"按钮11", "9", {"d57", "u57"}},
      {"按钮18", "．", {"d110", "u110"}},      {"按钮20", "回车键", {"d13", "u13"}},
      {"按钮21", "←回撤", {"d8", "u8"}},       {"按钮22", "↑上翻", {"d33", "u33"}},
      {"按钮23", "↓下翻", {"d34", "u34"}},     {"按钮4", "↑", {"d38", "u38"}},
      {"按钮3", "↓", {"d40", "u40"}},          {"按钮2", "←", {"d37", "u37"}},
      {"按钮5", "→", {"d39", "u39"}},          {"按钮6", "F3上证", {"d114", "u114"}},
      {"按钮7", "F4深证", {"d115", "u115"}},   {"按钮1", "F5", {"d116", "u116"}},
      {"按钮8", "F6自选股", {"d117", "u117"}}, {"按钮27", "F12打开交易委托", {"d123", "u123"}},
      {"按钮26", "INSERT", {"d45", "u45"}},    {"按钮32", "DEL", {"d46", "u46"}},
      {"自定义10", "ESC", {"d27", "u27"}},     {"按钮31", "Ctrl+Z", {"d17", "d90", "u17", "u90"}},
  };
  // Counting the key and chord controls ties the table to the edition: if a fixed key is added or
  // removed without updating the cases, the two counts of 28 disagree.
  int fixed = 0;
  for (const auto& c : StandardEdition().controls) {
    fixed += c.action == Action::kKey || c.action == Action::kChord;
  }
  EXPECT_EQ(fixed, 28);
  EXPECT_EQ(std::size(cases), 28u);

  for (const auto& c : cases) {
    // With sound on, the journal holds the events plus one trailing "click"; for example, "按钮9"
    // gives three lines.
    for (bool sound : {true, false}) {
      Rig rig;
      rig.values.sound_on = sound;
      const int index = FindControl(StandardEdition(), c.name);
      ASSERT_GE(index, 0) << c.name;
      EXPECT_STREQ(StandardEdition().controls[index].caption, c.caption);
      OnControlClicked(rig.keypad, index);
      EXPECT_EQ(rig.keys.events, c.events) << c.name;
      // Key first, sound second; nothing else happens.
      ASSERT_EQ(rig.journal.size(), c.events.size() + (sound ? 1 : 0)) << c.name;
      if (sound) {
        EXPECT_EQ(rig.journal.back(), "click");
      }
    }
  }
}

// The custom-slot ESC key and the Ctrl+Z chord are included, so neither naming nor chord handling
// opens the editor.
TEST(FixedKeys, RightReleaseOnAFixedKeyDoesNothing) {
  Rig rig;
  for (const char* name : {"自定义10", "按钮9", "按钮31"}) {
    OnControlRightReleased(rig.keypad, FindControl(StandardEdition(), name));
  }
  EXPECT_TRUE(rig.journal.empty());
}

TEST(HelpButton, OpensTheLinkSilently) {
  Rig rig;
  rig.values.sound_on = true;
  // Sound is on, yet the single journal line is the link, so no click is made.
  OnControlClicked(rig.keypad, FindControl(StandardEdition(), "扩展功能按钮1"));
  ASSERT_EQ(rig.journal.size(), 1u);
  EXPECT_EQ(rig.journal[0].rfind("link tencent://Message/?menu=yes&exe=&uin=", 0), 0u);
  EXPECT_GT(rig.journal[0].size(), std::string("link tencent://Message/?menu=yes&exe=&uin=").size());
}

}  // namespace
}  // namespace keypad
