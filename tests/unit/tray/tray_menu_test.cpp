#include "tray/tray_menu.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "editions/edition.h"
#include "fakes/fakes.h"
#include "tray/autostart_task.h"

namespace keypad {
namespace {

using Kind = MenuItem::Kind;
constexpr std::uintptr_t kTerminal = 10, kChat = 11, kOwner = 30, kTaskbar = 20;

// A row of the menu as the trader sees it: "text", "text [x]" when checked,
// "(text)" when greyed, "-" for a separator, "text >" for a submenu.
std::string Row(const MenuItem& item) {
  if (item.kind == Kind::kSeparator) return "-";
  std::string row = item.text;
  if (item.checked) row += " [x]";
  if (item.kind == Kind::kSubmenu) row += " >";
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
      // A standard account: the item says why it cannot be had, greyed and
      // never checked.
      {{true, false, 100, false},
       {"隐藏键盘", "-", "键盘大小 >", "(开机自动启动（当前账户不是管理员，不能使用）)", "-", "退出"}},
      {{true, true, 100, false},
       {"隐藏键盘", "-", "键盘大小 >", "(开机自动启动（当前账户不是管理员，不能使用）)", "-", "退出"}},
  };
  for (const auto& c : cases) {
    const std::vector<MenuItem> items = TrayMenuItems(c.state);
    EXPECT_EQ(Rows(items), c.rows) << c.state.keypad_shown << c.state.starts_with_windows;
    // Only the sizes are a submenu; the others do without one.
    for (const MenuItem& item : items) {
      EXPECT_EQ(item.submenu.empty(), item.kind != Kind::kSubmenu) << item.text;
    }
  }
}

TEST(TrayMenu, EachItemCarriesItsCommand) {
  const std::vector<MenuItem> items = TrayMenuItems({true, false});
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
  bool CanStartWithWindows() override { return task_available; }
  TrayCommand ShowMenu(const std::vector<MenuItem>& items) override {
    journal.push_back("menu " + items.front().text + (items[3].checked ? " set" : " unset") +
                      (items[3].enabled ? "" : " greyed"));
    // The owner takes the foreground under the shell's grant for the click.
    if (click_grant) foreground = {kOwner, "MirevakOwner", true};
    click_grant = false;
    if (while_open) while_open();
    return chosen;
  }
  ForegroundWindow Foreground() override { return foreground; }
  bool IsWindowThere(std::uintptr_t window) override { return window == kTerminal ? terminal_there : true; }
  bool BringForward(std::uintptr_t window) override {
    const bool allowed = click_grant || foreground.ours;
    journal.push_back(std::string(allowed ? "forward " : "refused ") + std::to_string(window));
    if (allowed) foreground = {window, "T", false};
    return allowed;
  }
  void ShowOrHide() override { journal.push_back(shown ? "hide" : "show"); }
  void SetStartWithWindows(bool on) override { journal.push_back(on ? "task on" : "task off"); }
  int KeypadSize() override { return size; }
  void ChangeKeypadSize(int percent) override { journal.push_back("size " + std::to_string(percent)); }
  void Close() override { journal.push_back("close"); }

  // The right click on the icon, as the shell delivers it.
  void RightClick(TrayMenu& menu, std::uintptr_t typing_into) {
    foreground = {kTaskbar, "Shell_TrayWnd", false};
    click_grant = true;
    menu.Open(*this, typing_into);
  }

  bool shown = true, task_set = false, task_available = true, terminal_there = true, click_grant = false;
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
    bool task_available = true;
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
      {"a standard account",
       true,
       true,
       TrayCommand::kNone,
       {"menu 隐藏键盘 unset greyed", "forward 10"},
       false},
  };
  for (const auto& c : cases) {
    WindowsDesk desk;
    desk.shown = c.shown;
    desk.task_set = c.task_set;
    desk.task_available = c.task_available;
    desk.chosen = c.chosen;
    TrayMenu menu;
    desk.RightClick(menu, kTerminal);
    EXPECT_EQ(desk.journal, c.journal) << c.what;
    EXPECT_EQ(desk.foreground.id, kTerminal) << c.what;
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
         d.foreground = {kChat, "ChatWnd", false};
       },
       {"menu 隐藏键盘 unset"},
       kChat},
      {"a click on the taskbar: the terminal gets it back",
       kTerminal,
       true,
       [](WindowsDesk& d) {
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
    open_inside = menu.open();
    menu.Open(desk, kTerminal);
  };
  desk.chosen = TrayCommand::kExit;
  desk.RightClick(menu, kTerminal);
  EXPECT_TRUE(open_inside);
  EXPECT_EQ(desk.journal, (std::vector<std::string>{"menu 隐藏键盘 unset", "forward 10", "close"}));
  EXPECT_FALSE(menu.open());
}

// ---- a slow Task Scheduler ---------------------------------------------------------------

// The scheduler at sign-in, when its service takes seconds to answer: each
// call waits until the test lets it through (or, should the code wait for
// it on the menu's thread, until a generous time is up).
class HeldScheduler : public TaskScheduler {
 public:
  bool RegisteredXml(const std::string&, const std::string&, std::string* xml) override {
    Hold("asked");
    std::lock_guard<std::mutex> lock(m_);
    if (xml_.empty()) return false;
    *xml = xml_;
    return true;
  }
  TaskFailure Register(const std::string&, const std::string&, const std::string& xml) override {
    Hold("register");
    std::lock_guard<std::mutex> lock(m_);
    xml_ = xml;
    return TaskFailure::kNone;
  }
  TaskFailure Delete(const std::string&, const std::string&) override {
    Hold("delete");
    std::lock_guard<std::mutex> lock(m_);
    xml_.clear();
    return TaskFailure::kNone;
  }
  void SetXml(const std::string& xml) {
    std::lock_guard<std::mutex> lock(m_);
    xml_ = xml;
  }
  // Lets the calls held now, and the next ones, through.
  void Release() {
    std::lock_guard<std::mutex> lock(m_);
    released_ = true;
    cv_.notify_all();
  }
  void HoldAgain() {
    std::lock_guard<std::mutex> lock(m_);
    released_ = false;
  }
  // Whether a call is held now, on the worker's thread.
  bool Holding() {
    std::lock_guard<std::mutex> lock(m_);
    return holding_;
  }
  bool WaitUntilHolding() {
    std::unique_lock<std::mutex> lock(m_);
    return cv_.wait_for(lock, std::chrono::seconds(10), [&] { return holding_; });
  }
  std::vector<std::string> Calls() {
    std::lock_guard<std::mutex> lock(m_);
    return calls_;
  }
  std::thread::id last_caller() {
    std::lock_guard<std::mutex> lock(m_);
    return last_caller_;
  }

 private:
  void Hold(const std::string& call) {
    std::unique_lock<std::mutex> lock(m_);
    calls_.push_back(call);
    last_caller_ = std::this_thread::get_id();
    holding_ = true;
    cv_.notify_all();
    cv_.wait_for(lock, std::chrono::seconds(10), [&] { return released_; });
    holding_ = false;
  }

  std::mutex m_;
  std::condition_variable cv_;
  bool released_ = false, holding_ = false;
  std::string xml_;
  std::vector<std::string> calls_;
  std::thread::id last_caller_;
};

// A thread of its own answers the requests in order; each answer waits in
// the inbox (the window's queue) until the keypad's thread takes it.
class ThreadWorker : public AutostartWorker {
 public:
  ThreadWorker(TaskScheduler& scheduler, const TaskDefinition& task, const TaskUser& user)
      : thread_([this, &scheduler, &task, &user] {
          for (;;) {
            std::unique_lock<std::mutex> lock(m_);
            cv_.wait(lock, [&] { return stop_ || !requests_.empty(); });
            if (stop_) return;
            const AutostartRequest request = requests_.front();
            requests_.pop_front();
            lock.unlock();
            const AutostartAnswer answer = AnswerAutostart(scheduler, task, user, request);
            lock.lock();
            inbox_.push_back(answer);
            cv_.notify_all();
          }
        }) {}
  ~ThreadWorker() override {
    {
      std::lock_guard<std::mutex> lock(m_);
      stop_ = true;
      cv_.notify_all();
    }
    thread_.join();
  }
  void Ask(AutostartRequest request) override {
    std::lock_guard<std::mutex> lock(m_);
    requests_.push_back(request);
    cv_.notify_all();
  }
  // The keypad's thread takes the next answer, waiting for it.
  bool Deliver(AutostartChoice& choice) {
    std::unique_lock<std::mutex> lock(m_);
    if (!cv_.wait_for(lock, std::chrono::seconds(10), [&] { return !inbox_.empty(); })) return false;
    const AutostartAnswer answer = inbox_.front();
    inbox_.pop_front();
    lock.unlock();
    choice.Answered(answer);
    return true;
  }

 private:
  std::mutex m_;
  std::condition_variable cv_;
  std::deque<AutostartRequest> requests_;
  std::deque<AutostartAnswer> inbox_;
  bool stop_ = false;
  std::thread thread_;
};

// The desk's start-with-Windows as the keypad has it: the last answer known.
class DeskWithTask : public WindowsDesk {
 public:
  explicit DeskWithTask(AutostartChoice& choice, HeldScheduler& scheduler)
      : choice_(choice), scheduler_(scheduler) {}
  bool StartsWithWindows() override { return choice_.checked(); }
  bool CanStartWithWindows() override { return choice_.available(); }
  void SetStartWithWindows(bool on) override {
    WindowsDesk::SetStartWithWindows(on);
    choice_.Choose(on);
  }
  TrayCommand ShowMenu(const std::vector<MenuItem>& items) override {
    held_while_shown = scheduler_.Holding();
    return WindowsDesk::ShowMenu(items);
  }
  bool held_while_shown = false;

 private:
  AutostartChoice& choice_;
  HeldScheduler& scheduler_;
};

// The rig of the slow-scheduler tests: the trader's task, a scheduler that
// holds each call until the test lets it go, the worker that asks it on a
// thread of its own, and the menu over them.
struct SlowSchedulerRig {
  const TaskUser trader{"张三", "S-1-5-21-1004336348-1177238915-682003330-1001", "TRADE-PC"};
  const TaskDefinition task = StartWithWindowsTask("standard", "C:\\keypad\\keypad.exe", trader);
  testing::Journal journal;
  testing::FakeWindow window{StandardEdition(), journal};
  HeldScheduler scheduler;
  ThreadWorker worker{scheduler, task, trader};
  AutostartChoice choice{worker, window};
  DeskWithTask desk{choice, scheduler};
  TrayMenu menu;
};

TEST(TrayMenu, OpensAtOnceWhileTheTaskSchedulerTakesItsTime) {
  SlowSchedulerRig r;
  r.scheduler.SetXml(TaskXml(r.task));  // set at an earlier run

  // At the start the keypad asks; the scheduler holds the question.
  r.choice.Start();
  ASSERT_TRUE(r.scheduler.WaitUntilHolding());
  r.desk.RightClick(r.menu, kTerminal);
  EXPECT_TRUE(r.desk.held_while_shown) << "the menu waited for the scheduler";
  EXPECT_NE(r.scheduler.last_caller(), std::this_thread::get_id());
  // Shown as last known (nothing yet): unset.
  EXPECT_EQ(r.desk.journal, (std::vector<std::string>{"menu 隐藏键盘 unset", "forward 10"}));

  // The answer comes: the next menu shows the check mark.
  r.scheduler.Release();
  ASSERT_TRUE(r.worker.Deliver(r.choice));
  r.desk.journal.clear();
  r.desk.RightClick(r.menu, kTerminal);
  EXPECT_EQ(r.desk.journal, (std::vector<std::string>{"menu 隐藏键盘 set", "forward 10"}));

  // Taken off: the menu closes and the keypad goes on while the scheduler
  // holds the removal; the menu shows the choice meanwhile.
  r.scheduler.HoldAgain();
  r.desk.journal.clear();
  r.desk.chosen = TrayCommand::kStartWithWindows;
  r.desk.RightClick(r.menu, kTerminal);
  ASSERT_TRUE(r.scheduler.WaitUntilHolding());
  r.desk.chosen = TrayCommand::kNone;
  r.desk.RightClick(r.menu, kTerminal);
  EXPECT_TRUE(r.desk.held_while_shown);
  EXPECT_EQ(r.desk.journal, (std::vector<std::string>{"menu 隐藏键盘 set", "forward 10", "task off",
                                                      "menu 隐藏键盘 unset", "forward 10"}));
  r.scheduler.Release();
  ASSERT_TRUE(r.worker.Deliver(r.choice));
  r.desk.journal.clear();
  r.desk.RightClick(r.menu, kTerminal);
  EXPECT_EQ(r.desk.journal, (std::vector<std::string>{"menu 隐藏键盘 unset", "forward 10"}));
  EXPECT_EQ(r.scheduler.Calls(), (std::vector<std::string>{"asked", "delete", "asked"}));
  EXPECT_TRUE(r.window.notices.empty());
}

// The trader chooses before the look at the start is answered: that answer,
// given before the task was registered, does not take the check mark away.
TEST(TrayMenu, AnAnswerToAnEarlierQuestionDoesNotUndoTheChoice) {
  SlowSchedulerRig r;

  r.choice.Start();
  ASSERT_TRUE(r.scheduler.WaitUntilHolding());
  r.desk.chosen = TrayCommand::kStartWithWindows;
  r.desk.RightClick(r.menu, kTerminal);
  r.desk.chosen = TrayCommand::kNone;
  r.scheduler.Release();
  ASSERT_TRUE(r.worker.Deliver(r.choice));  // the look at the start: no task then
  r.desk.RightClick(r.menu, kTerminal);
  ASSERT_TRUE(r.worker.Deliver(r.choice));  // the task registered
  r.desk.RightClick(r.menu, kTerminal);
  EXPECT_EQ(r.desk.journal,
            (std::vector<std::string>{"menu 隐藏键盘 unset", "forward 10", "task on", "menu 隐藏键盘 set",
                                      "forward 10", "menu 隐藏键盘 set", "forward 10"}));
  EXPECT_EQ(r.scheduler.Calls(), (std::vector<std::string>{"asked", "register", "asked"}));
}

// A scheduler that does not answer a change at all (a hung Schedule service)
// is told after a while, and the item shows what was last answered; an
// answer that comes later still counts.
TEST(TrayMenu, AChangeLeftUnansweredIsTold) {
  SlowSchedulerRig r;

  r.choice.NoAnswer();  // nothing waits: nothing to tell
  EXPECT_TRUE(r.window.notices.empty());
  r.desk.chosen = TrayCommand::kStartWithWindows;
  r.desk.RightClick(r.menu, kTerminal);
  r.desk.chosen = TrayCommand::kNone;
  ASSERT_TRUE(r.scheduler.WaitUntilHolding());
  EXPECT_TRUE(r.choice.waiting());
  r.choice.NoAnswer();
  EXPECT_EQ(r.window.notices, (std::vector<std::string>{"未能设置开机自动启动|任务计划程序没有回应。"}));
  r.desk.RightClick(r.menu, kTerminal);
  r.scheduler.Release();
  ASSERT_TRUE(r.worker.Deliver(r.choice));
  EXPECT_FALSE(r.choice.waiting());
  r.desk.RightClick(r.menu, kTerminal);
  EXPECT_EQ(r.desk.journal,
            (std::vector<std::string>{"menu 隐藏键盘 unset", "forward 10", "task on", "menu 隐藏键盘 unset",
                                      "forward 10", "menu 隐藏键盘 set", "forward 10"}));
  EXPECT_EQ(r.window.notices.size(), 1u);
}

}  // namespace
}  // namespace keypad
