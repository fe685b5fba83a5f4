#include "controls/touch.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "fakes/fakes.h"
#include "window/commands.h"

namespace keypad {
namespace {

using testing::Rig;

// The twelve code buttons, the only controls whose long touch is meant: it
// is their right click, which opens the editor. 自定义10 is ESC, a fixed key.
const std::set<std::string> kCodeButtons = {"自定义1", "自定义2",  "自定义3",  "自定义4",
                                            "自定义5", "自定义6",  "自定义7",  "自定义8",
                                            "自定义9", "自定义11", "自定义12", "自定义13"};

// Every control the user can touch, in each arrangement of both builds: a
// touch presses at once, except on a code button; no flick anywhere.
TEST(Touch, OnlyTheCodeButtonsKeepPressAndHold) {
  for (const Edition* edition : {&StandardEdition(), &CompactEdition()}) {
    Rig rig(*edition);
    auto click = [&](const char* name) { OnControlClicked(rig.keypad, FindControl(*edition, name)); };
    const struct {
      const char* arrangement;
      const char* toggle;  // clicked to reach it from the one before
    } arrangements[] = {{"normal", nullptr}, {"extended height", "扩展功能按钮"}, {"compact", "按钮24"}};
    for (const auto& a : arrangements) {
      if (a.toggle) click(a.toggle);
      int touched = 0;
      for (const ControlSpec& control : edition->controls) {
        if (!rig.window.At(control.name).visible) continue;
        ++touched;
        const bool code_button = kCodeButtons.count(control.name) != 0;
        const std::uint32_t want =
            code_button ? touch::kDisableFlicks : touch::kDisablePressAndHold | touch::kDisableFlicks;
        EXPECT_EQ(touch::GestureStatus(control), want)
            << edition->id << ", " << a.arrangement << ": " << control.name;
      }
      EXPECT_GT(touched, 20) << edition->id << ", " << a.arrangement;
    }
  }
  // The background, where a press moves the window.
  EXPECT_EQ(touch::BackgroundGestureStatus(), touch::kDisablePressAndHold | touch::kDisableFlicks);
}

// Asked of the main window about a point, the answer is that of whatever lies
// under it: a code button keeps press-and-hold there too, a fixed key and the
// background do not.
TEST(Touch, TheMainWindowAnswersForTheControlUnderThePoint) {
  const Edition& edition = StandardEdition();
  const std::uint32_t press_at_once = touch::kDisablePressAndHold | touch::kDisableFlicks;
  const struct {
    int index;
    std::uint32_t want;
  } cases[] = {
      {FindControl(edition, "自定义1"), touch::kDisableFlicks},
      {FindControl(edition, "按钮3"), press_at_once},
      {-1, press_at_once},
      {static_cast<int>(edition.controls.size()), press_at_once},
  };
  for (const auto& c : cases) EXPECT_EQ(touch::GestureStatusAt(edition, c.index), c.want) << c.index;
}

}  // namespace
}  // namespace keypad
