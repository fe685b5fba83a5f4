/*
 * Tests the tray menu. TrayMenuItems builds the item list from a TrayMenuState, SizeChosen maps
 * the size commands to percents, and TrayMenu::Open shows the menu through a TrayMenuDesk, gives
 * the foreground back to the window typed into, and only then runs the chosen command. Row and
 * Rows flatten the items to strings so that whole menus compare in one assertion. WindowsDesk
 * fakes the foreground rules. A right click grants the foreground once, the menu owner takes it
 * when the menu shows, and afterwards BringForward works only while one of the keypad's own
 * windows is in front. Every call is recorded in a journal whose order the tests check.
 */
#include "app/tray_menu.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace keypad {
namespace {

using Kind = MenuItem::Kind;
// kOwner is the menu owner window that takes the foreground when ShowMenu runs under the click's
// grant.
constexpr std::uintptr_t kTerminal = 10, kChat = 11, kOwner = 30, kTaskbar = 20;

// A row of the menu as the trader sees it: "text", "text [x]" when checked,
// "(text)" when greyed, "-" for a separator, "text >" for a submenu.
std::string Row(const MenuItem& item) {
  // Separators are tested first, so their text and check state never show.
  if (item.kind == Kind::kSeparator) return "-";
  std::string row = item.text;
  if (item.checked) row += " [x]";
  if (item.kind == Kind::kSubmenu) row += " >";
  // The parentheses wrap the check mark and the arrow too: a greyed, checked submenu "x" gives "(x
  // [x] >)".
  return item.enabled ? row : "(" + row + ")";
}

std::vector<std::string> Rows(const std::vector<MenuItem>& items) {
  std::vector<std::string> rows;
  for (const MenuItem& item : items) rows.push_back(Row(item));
  return rows;
}

TEST(TrayMenu, HoldsTheItemsInOrderWithTheirChecks) {
  const struct {
    TrayMenuState state;
    std::vector<std::string> rows;
  } cases[] = {
      {{true, false}, {"隐藏键盘", "-", "键盘大小 >", "开机自动启动", "-", "退出"}},
      {{false, false}, {"显示键盘", "-", "键盘大小 >", "开机自动启动", "-", "退出"}},
      {{true, true}, {"隐藏键盘", "-", "键盘大小 >", "开机自动启动 [x]", "-", "退出"}},
      {{false, true}, {"显示键盘", "-", "键盘大小 >", "开机自动启动 [x]", "-", "退出"}},
  };
  for (const auto& c : cases) {
    // The two-field state leaves the keypad size at its default.
    const std::vector<MenuItem> items = TrayMenuItems(c.state);
    EXPECT_EQ(Rows(items), c.rows) << c.state.keypad_shown << c.state.starts_with_windows;
    // Only the sizes are a submenu; the others do without one.
    for (const MenuItem& item : items) {
      // A non-empty submenu goes with kSubmenu and only with it, in both directions.
      EXPECT_EQ(item.submenu.empty(), item.kind != Kind::kSubmenu) << item.text;
    }
  }
}

TEST(TrayMenu, EachItemCarriesItsCommand) {
  const std::vector<MenuItem> items = TrayMenuItems({true, false});
  // The separators and the sizes submenu (index 2) carry kNone; the submenu's choices carry the
  // size commands.
  const std::vector<TrayCommand> want = {TrayCommand::kShowOrHide, TrayCommand::kNone,
                                         TrayCommand::kNone,       TrayCommand::kStartWithWindows,
                                         TrayCommand::kNone,       TrayCommand::kExit};
  ASSERT_EQ(items.size(), want.size());
  for (size_t i = 0; i < items.size(); ++i) EXPECT_EQ(items[i].command, want[i]) << i;
}

// The sizes on top of the monitor's scale: every one can be chosen, the
// keypad's own is checked.
TEST(TrayMenu, TheSizesCheckTheKeypadsOwn) {
  const std::vector<TrayCommand> want = {TrayCommand::kSize100, TrayCommand::kSize125, TrayCommand::kSize150,
                                         TrayCommand::kSize175, TrayCommand::kSize200};
  const struct {
    int size;
    std::vector<std::string> rows;
  } cases[] = {
      {100, {"100% [x]", "125%", "150%", "175%", "200%"}},
      {150, {"100%", "125%", "150% [x]", "175%", "200%"}},
      {200, {"100%", "125%", "150%", "175%", "200% [x]"}},
  };
  for (const auto& c : cases) {
    // Index 2 is the sizes submenu, by the order checked above; the third state field is the
    // keypad size, and the item with the same percent is the one checked.
    const MenuItem sizes = TrayMenuItems({true, false, c.size})[2];
    EXPECT_EQ(Rows(sizes.submenu), c.rows) << c.size;
    ASSERT_EQ(sizes.submenu.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
      EXPECT_EQ(sizes.submenu[i].command, want[i]) << i;
      EXPECT_EQ(sizes.submenu[i].kind, Kind::kCommand) << i;
      EXPECT_EQ(SizeChosen(want[i]), std::vector<int>({100, 125, 150, 175, 200})[i]) << i;
    }
  }
  EXPECT_EQ(SizeChosen(TrayCommand::kExit), 0);
}

// The desktop as Windows keeps it: the shell's click made the taskbar the
// foreground window and lets the icon's owner take the foreground for that
// click; after it, only the process whose window is in front may bring
// another one forward (its own menu owner, then the terminal).
class WindowsDesk : public TrayMenuDesk {
 public:
  bool KeypadShown() override { return shown; }
  bool StartsWithWindows() override { return task_set; }
  TrayCommand ShowMenu(const std::vector<MenuItem>& items) override {
    // The journal records the first item's text and whether item 3, the start-with-Windows item,
    // is checked; this relies on the item order tested above.
    journal.push_back("menu " + items.front().text + (items[3].checked ? " set" : " unset"));
    // The owner takes the foreground under the shell's grant for the click.
    if (click_grant) foreground = {kOwner, "MirevakOwner", true};
    click_grant = false;
    // while_open stands for what happens during the menu's loop, before the choice is returned.
    if (while_open) while_open();
    return chosen;
  }
  ForegroundWindow Foreground() override { return foreground; }
  // Only the terminal can be gone; every other id counts as present.
  bool IsWindowThere(std::uintptr_t window) override { return window == kTerminal ? terminal_there : true; }
  bool BringForward(std::uintptr_t window) override {
    // Right after ShowMenu the owner (ours) is in front, so "forward 10" is allowed; if another
    // program took the foreground meanwhile, the request is refused.
    const bool allowed = click_grant || foreground.ours;
    journal.push_back(std::string(allowed ? "forward " : "refused ") + std::to_string(window));
    // The window brought forward is not ours, so a second request after it would be refused.
    if (allowed) foreground = {window, "T", false};
    return allowed;
  }
  // Only the direction is logged; `shown` is not flipped.
  void ShowOrHide() override { journal.push_back(shown ? "hide" : "show"); }
  void SetStartWithWindows(bool on) override { journal.push_back(on ? "task on" : "task off"); }
  int KeypadSize() override { return size; }
  void ChangeKeypadSize(int percent) override { journal.push_back("size " + std::to_string(percent)); }
  void Close() override { journal.push_back("close"); }

  // The right click on the icon, as the shell delivers it.
  void RightClick(TrayMenu& menu, std::uintptr_t typing_into) {
    // Each right click puts the taskbar in front and opens a fresh grant before Open runs.
    foreground = {kTaskbar, "Shell_TrayWnd", false};
    click_grant = true;
    menu.Open(*this, typing_into);
  }

  // `size` feeds KeypadSize, `chosen` is what ShowMenu returns, and `while_open`, if set, runs
  // inside ShowMenu.
  bool shown = true, task_set = false, terminal_there = true, click_grant = false;
  int size = 100;
  ForegroundWindow foreground;
  TrayCommand chosen = TrayCommand::kNone;
  std::function<void()> while_open;
  std::vector<std::string> journal;
};

TEST(TrayMenu, RunsTheChosenCommandAfterGivingTheForegroundBack) {
  const struct {
    const char* what;
    bool shown, task_set;
    TrayCommand chosen;
    std::vector<std::string> journal;
  } cases[] = {
      {"closed without a choice", true, false, TrayCommand::kNone, {"menu 隐藏键盘 unset", "forward 10"}},
      {"hide", true, false, TrayCommand::kShowOrHide, {"menu 隐藏键盘 unset", "forward 10", "hide"}},
      {"show", false, false, TrayCommand::kShowOrHide, {"menu 显示键盘 unset", "forward 10", "show"}},
      {"start with Windows on",
       true,
       false,
       TrayCommand::kStartWithWindows,
       {"menu 隐藏键盘 unset", "forward 10", "task on"}},
      {"start with Windows off",
       false,
       true,
       TrayCommand::kStartWithWindows,
       {"menu 显示键盘 set", "forward 10", "task off"}},
      {"exit", true, true, TrayCommand::kExit, {"menu 隐藏键盘 set", "forward 10", "close"}},
      {"a size", true, false, TrayCommand::kSize150, {"menu 隐藏键盘 unset", "forward 10", "size 150"}},
  };
  for (const auto& c : cases) {
    WindowsDesk desk;
    desk.shown = c.shown;
    desk.task_set = c.task_set;
    desk.chosen = c.chosen;
    TrayMenu menu;
    desk.RightClick(menu, kTerminal);
    // "forward 10" comes before the command's own entry in every case, so commands run only after
    // the terminal is back in front; kNone adds nothing after it.
    EXPECT_EQ(desk.journal, c.journal) << c.what;
    EXPECT_EQ(desk.foreground.id, kTerminal) << c.what;
    // Open returns only once the menu has closed, so open() is false again.
    EXPECT_FALSE(menu.open()) << c.what;
  }
}

TEST(TrayMenu, GivesTheForegroundBackOnlyWhereTheMenuLeftItWithTheKeypadOrTheShell) {
  const struct {
    const char* what;
    std::uintptr_t typing_into;
    bool terminal_there;
    std::function<void(WindowsDesk&)> closing;  // how the menu closes
    std::vector<std::string> journal;
    std::uintptr_t front;
  } cases[] = {
      {"Esc: the owner keeps it, and gives it back",
       kTerminal,
       true,
       [](WindowsDesk&) {},
       {"menu 隐藏键盘 unset", "forward 10"},
       kTerminal},
      {"a click into another program: it keeps the foreground",
       kTerminal,
       true,
       [](WindowsDesk& d) {
         // Another program takes the foreground: the expected journal has no forward attempt at
         // all, and chat stays in front.
         d.foreground = {kChat, "ChatWnd", false};
       },
       {"menu 隐藏键盘 unset"},
       kChat},
      {"a click on the taskbar: the terminal gets it back",
       kTerminal,
       true,
       [](WindowsDesk& d) {
         // The shell takes the foreground: the menu still asks for the terminal, but the desk
         // refuses because the taskbar is not ours, so the taskbar stays in front.
         d.foreground = {kTaskbar, "Shell_TrayWnd", false};
       },
       {"menu 隐藏键盘 unset", "refused 10"},
       kTaskbar},
      {"the terminal was closed meanwhile: nothing else is brought forward",
       kTerminal,
       false,
       [](WindowsDesk&) {},
       {"menu 隐藏键盘 unset"},
       kOwner},
      {"no window typed into before", 0, true, [](WindowsDesk&) {}, {"menu 隐藏键盘 unset"}, kOwner},
  };
  for (const auto& c : cases) {
    WindowsDesk desk;
    desk.terminal_there = c.terminal_there;
    // The lambda captures this loop's desk and case by reference; both outlive the RightClick that
    // calls it.
    desk.while_open = [&] { c.closing(desk); };
    TrayMenu menu;
    desk.RightClick(menu, c.typing_into);
    EXPECT_EQ(desk.journal, c.journal) << c.what;
    EXPECT_EQ(desk.foreground.id, c.front) << c.what;
  }
}

// A second right click while the menu is open (the shell reports it to the
// menu's loop) opens no second menu inside the first.
TEST(TrayMenu, OpensNoSecondMenuWhileOneIsOpen) {
  WindowsDesk desk;
  TrayMenu menu;
  bool open_inside = false;
  desk.while_open = [&] {
    // open() is already true inside the menu's loop; the nested Open must show no second menu, so
    // the journal holds a single "menu" line.
    open_inside = menu.open();
    menu.Open(desk, kTerminal);
  };
  desk.chosen = TrayCommand::kExit;
  desk.RightClick(menu, kTerminal);
  EXPECT_TRUE(open_inside);
  // The nested call adds nothing; the outer menu's exit choice gives the forward and then the
  // close.
  EXPECT_EQ(desk.journal, (std::vector<std::string>{"menu 隐藏键盘 unset", "forward 10", "close"}));
  EXPECT_FALSE(menu.open());
}

}  // namespace
}  // namespace keypad
