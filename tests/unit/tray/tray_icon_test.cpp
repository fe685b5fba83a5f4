#include "tray/tray_icon.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace keypad {
namespace {

// A shell that keeps one icon as Windows does: an add of an icon it has
// fails, a modify or a balloon of one it lacks fails. `running` false is a
// shell that is not there (yet).
class FakeShell : public NotificationArea {
 public:
  bool AddIcon() override {
    calls.push_back("add");
    if (!running || has_icon) return false;
    return has_icon = true;
  }
  bool ModifyIcon() override {
    calls.push_back("modify");
    return running && has_icon;
  }
  void DeleteIcon() override {
    calls.push_back("delete");
    has_icon = false;
  }
  bool ShowBalloon(const std::string& title, const std::string&) override {
    calls.push_back("balloon");
    if (!running || !has_icon) return false;
    balloons.push_back(title);
    return true;
  }
  // A restarted shell: up again, with no icon.
  void Restart() {
    running = true;
    has_icon = false;
  }

  bool running = true;
  bool has_icon = false;
  std::vector<std::string> calls;
  std::vector<std::string> balloons;
};

TEST(TrayIcon, AnAnnouncementBeforeTheStartUpsAddAddsNothing) {
  // While the start-up waits for a held settings file it pumps messages, and
  // a taskbar may announce itself then: the keypad is not ready for a click
  // on its icon, which would show it before it is made non-activating.
  FakeShell shell;
  TrayIcon tray(shell);
  tray.OnTaskbarCreated();
  EXPECT_TRUE(shell.calls.empty());
  EXPECT_FALSE(shell.has_icon);
  tray.Add();
  EXPECT_TRUE(shell.has_icon);
  EXPECT_TRUE(tray.shown());
}

TEST(TrayIcon, AnIconTheShellHasAlreadyCountsAsShownAndNoticesStillCome) {
  // The shell took an add the keypad did not see succeed (or one of an
  // earlier announcement): the next add fails, and the icon is there all the
  // same. A notice must still reach the user.
  FakeShell shell;
  shell.has_icon = true;
  TrayIcon tray(shell);
  tray.Add();
  EXPECT_TRUE(tray.shown());
  tray.ShowNotice("未能保存", "文件正被其他程序占用。");
  EXPECT_EQ(shell.balloons, std::vector<std::string>{"未能保存"});
}

TEST(TrayIcon, ANoticeWaitsForTheShellAndComesOnce) {
  FakeShell shell;
  shell.running = false;
  TrayIcon tray(shell);
  tray.Add();
  EXPECT_FALSE(tray.shown());
  tray.ShowNotice("first", "");
  tray.ShowNotice("second", "");  // the newer notice replaces the waiting one
  EXPECT_TRUE(shell.balloons.empty());
  shell.Restart();
  tray.OnTaskbarCreated();
  EXPECT_TRUE(tray.shown());
  EXPECT_EQ(shell.balloons, std::vector<std::string>{"second"});
  // A later announcement (a change of scale) remakes the icon, without the
  // notice again.
  tray.OnTaskbarCreated();
  EXPECT_TRUE(shell.has_icon);
  EXPECT_EQ(shell.balloons.size(), 1u);
}

TEST(TrayIcon, ARemovedIconStaysGone) {
  FakeShell shell;
  TrayIcon tray(shell);
  tray.Add();
  tray.Remove();
  EXPECT_FALSE(shell.has_icon);
  EXPECT_FALSE(tray.shown());
  // Neither a notice nor a restarted taskbar brings it back at the end.
  tray.ShowNotice("late", "");
  shell.Restart();
  tray.OnTaskbarCreated();
  EXPECT_FALSE(shell.has_icon);
  EXPECT_TRUE(shell.balloons.empty());
}

}  // namespace
}  // namespace keypad
