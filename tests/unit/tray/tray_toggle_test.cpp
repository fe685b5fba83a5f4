/*
 * Tests TrayToggle, which watches the foreground windows it is told about through ForegroundSeen,
 * remembers the last one from another program outside the shell's tray, and on Clicked shows or
 * hides the keypad through a TrayDesk. LockedDesk fakes the desktop. Its Click puts the taskbar in
 * front and opens a grant that lasts only while Clicked runs. BringForward records every request
 * in `asked` but succeeds only inside that grant. The tests check that typing_into() follows the
 * windows seen, that a show asks once for the remembered window and a hide asks nothing, and that
 * nothing is asked when that window is gone, none was seen, or it is already in front.
 */
#include "tray/tray_toggle.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace keypad {
namespace {

// Window ids for the fakes; 0 stands for no window in front, which is also what typing_into()
// returns when nothing qualifies.
constexpr std::uintptr_t kTerminal = 10, kChat = 11, kTaskbar = 20, kOverflow = 21, kEditor = 30;

// The desktop as Windows keeps it: the click on the icon made the taskbar
// the foreground window, and the keypad may set the foreground only while
// the shell's grant for that click holds (during the click's handling).
class LockedDesk : public TrayDesk {
 public:
  bool KeypadShown() override { return shown; }
  void HideKeypad() override { shown = false; }
  void ShowKeypad() override { shown = true; }
  std::uintptr_t Foreground() override { return foreground; }
  bool IsWindowThere(std::uintptr_t window) override { return there.count(window) > 0; }
  // The request is recorded before the grant is checked, so `asked` counts refused attempts too.
  bool BringForward(std::uintptr_t window) override {
    asked.push_back(window);
    if (!granted) return false;
    foreground = window;
    return true;
  }

  // The shell's click: the taskbar takes the foreground and grants it to
  // the icon's owner for the click.
  void Click(TrayToggle& toggle) {
    foreground = kTaskbar;
    granted = true;
    toggle.Clicked(*this);
    // Clearing the grant once Clicked returns makes any later BringForward fail, as outside the
    // click's handling.
    granted = false;
  }

  // The keypad starts shown, so a first Click hides it.
  bool shown = true;
  bool granted = false;
  std::uintptr_t foreground = kTerminal;
  // kOverflow and kEditor are never listed here, so IsWindowThere is false for them.
  std::set<std::uintptr_t> there = {kTerminal, kChat, kTaskbar};
  std::vector<std::uintptr_t> asked;
};

// `ours` marks a window belonging to the keypad itself, which the toggle must not remember.
ForegroundWindow Seen(std::uintptr_t id, const char* class_name, bool ours = false) {
  return {id, class_name, ours};
}

TEST(TrayToggle, RemembersTheLastWindowOfAnotherProgramOutsideTheShellsTray) {
  const struct {
    const char* what;
    std::vector<ForegroundWindow> seen;
    std::uintptr_t want;
  } cases[] = {
      {"the terminal", {Seen(kTerminal, "TdxW_MainFrame_Class")}, kTerminal},
      {"the terminal, then the taskbar and the overflow",
       {Seen(kTerminal, "TdxW_MainFrame_Class"), Seen(kTaskbar, "Shell_TrayWnd"),
        Seen(kOverflow, "NotifyIconOverflowWindow"), Seen(kOverflow, "TopLevelWindowForOverflowXamlIsland"),
        Seen(kTaskbar, "Shell_SecondaryTrayWnd")},
       kTerminal},
      {"the terminal, then the keypad's own editor",
       {Seen(kTerminal, "T"), Seen(kEditor, "#32770", true)},
       kTerminal},
      {"the terminal, then no window in front", {Seen(kTerminal, "T"), Seen(0, "")}, kTerminal},
      {"the terminal, then a chat window", {Seen(kTerminal, "T"), Seen(kChat, "ChatWnd")}, kChat},
      {"only the shell", {Seen(kTaskbar, "Shell_TrayWnd")}, 0},
  };
  for (const auto& c : cases) {
    TrayToggle toggle;
    // Windows are fed in order, so the last qualifying one wins: the terminal and then chat gives
    // kChat, while the shell, the keypad's own editor and window 0 leave the terminal remembered.
    for (const ForegroundWindow& w : c.seen) toggle.ForegroundSeen(w);
    EXPECT_EQ(toggle.typing_into(), c.want) << c.what;
  }
}

TEST(TrayToggle, AShowGivesTheForegroundBackAtTheClickAHideDoesNot) {
  TrayToggle toggle;
  LockedDesk desk;
  toggle.ForegroundSeen(Seen(kTerminal, "T"));

  desk.Click(toggle);
  EXPECT_FALSE(desk.shown);
  EXPECT_TRUE(desk.asked.empty()) << "a hide gives nothing back";
  // After a hide the taskbar keeps the foreground the click gave it.
  EXPECT_EQ(desk.foreground, kTaskbar);

  // Seeing the taskbar does not replace the remembered terminal, so the next show returns to
  // kTerminal.
  toggle.ForegroundSeen(Seen(kTaskbar, "Shell_TrayWnd"));
  desk.Click(toggle);
  EXPECT_TRUE(desk.shown);
  EXPECT_EQ(desk.asked, std::vector<std::uintptr_t>{kTerminal}) << "asked once, within the shell's grant";
  EXPECT_EQ(desk.foreground, kTerminal) << "the next key lands in the terminal";
}

TEST(TrayToggle, NothingIsActivatedWhenTheWindowIsGoneOrAlreadyInFront) {
  {
    TrayToggle toggle;
    LockedDesk desk;
    desk.shown = false;
    toggle.ForegroundSeen(Seen(kTerminal, "T"));
    // The window closes after it was seen; the toggle must then forget it, so typing_into() drops
    // to 0.
    desk.there.erase(kTerminal);
    desk.Click(toggle);
    EXPECT_TRUE(desk.shown);
    EXPECT_TRUE(desk.asked.empty()) << "the terminal was closed: nothing else comes forward";
    EXPECT_EQ(toggle.typing_into(), 0u);
  }
  {
    TrayToggle toggle;
    LockedDesk desk;
    desk.shown = false;
    desk.Click(toggle);
    EXPECT_TRUE(desk.asked.empty()) << "no window was in front before";
  }
  {
    // A shell that leaves the foreground where it was (Wine's): nothing to
    // give back.
    TrayToggle toggle;
    LockedDesk desk;
    desk.shown = false;
    toggle.ForegroundSeen(Seen(kTerminal, "T"));
    // Clicked is called directly, without Click: no grant, and the terminal is still in front, so
    // no request is expected.
    toggle.Clicked(desk);
    EXPECT_TRUE(desk.shown);
    EXPECT_TRUE(desk.asked.empty());
  }
}

}  // namespace
}  // namespace keypad
