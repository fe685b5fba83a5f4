#include "tray/autostart_task.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "editions/edition.h"
#include "fakes/fakes.h"

namespace keypad {
namespace {

const TaskUser kTrader{"张三", "S-1-5-21-1004336348-1177238915-682003330-1001", "TRADE-PC"};
// A folder with spaces and Chinese, as a trader may unpack it to.
const std::string kExe = "C:\\Program Files\\交易 工具\\keypad.exe";

TEST(AutostartTask, DefinesTheTaskFieldByField) {
  for (const char* edition : {"standard", "compact"}) {
    const TaskDefinition t = StartWithWindowsTask(edition, kExe, kTrader);
    SCOPED_TRACE(edition);
    EXPECT_EQ(t.folder, "\\Mirevak");
    EXPECT_EQ(t.name, std::string("虚拟功能键（") +
                          (std::string(edition) == "compact" ? "紧凑版" : "标准版") +
                          "）开机自动启动 - 张三（S-1-5-21-1004336348-1177238915-682003330-1001）");
    EXPECT_NE(t.description.find("TRADE-PC\\张三"), std::string::npos) << t.description;
    // At the sign-in of the user who set it, as that user, on their desktop,
    // elevated without a prompt.
    EXPECT_EQ(t.logon_user, kTrader.sid);
    EXPECT_EQ(t.principal_user, kTrader.sid);
    EXPECT_EQ(t.logon, TaskLogon::kInteractiveToken);
    EXPECT_EQ(t.run_level, TaskRunLevel::kHighest);
    // Nothing stops it or keeps it from starting.
    EXPECT_EQ(t.execution_time_limit, "PT0S");
    EXPECT_FALSE(t.disallow_start_on_batteries);
    EXPECT_FALSE(t.stop_on_batteries);
    EXPECT_EQ(t.instances, TaskInstances::kIgnoreNew);
    EXPECT_EQ(t.priority, 4);  // an interactive program's, not a background job's 7
    // This very exe, quoted because of its spaces; its folder unquoted.
    EXPECT_EQ(t.command, "\"C:\\Program Files\\交易 工具\\keypad.exe\"");
    EXPECT_EQ(t.working_directory, "C:\\Program Files\\交易 工具");
  }
}

TEST(AutostartTask, EachEditionAndEachUserHasATaskOfItsOwn) {
  const TaskUser other{"李四", "S-1-5-21-1004336348-1177238915-682003330-1002", "TRADE-PC"};
  // The same name, a domain's account.
  const TaskUser namesake{"张三", "S-1-5-21-3623811015-3361044348-30300820-1013", "EXCHANGE"};
  const std::string names[] = {StartWithWindowsTask("standard", kExe, kTrader).name,
                               StartWithWindowsTask("compact", kExe, kTrader).name,
                               StartWithWindowsTask("standard", kExe, other).name,
                               StartWithWindowsTask("compact", kExe, other).name,
                               StartWithWindowsTask("standard", kExe, namesake).name,
                               StartWithWindowsTask("compact", kExe, namesake).name};
  for (size_t i = 0; i < 6; ++i) {
    for (size_t j = i + 1; j < 6; ++j) EXPECT_NE(names[i], names[j]) << i << " " << j;
  }
  // Both of this computer's editions name themselves in it; where the SID
  // could not be read, the name alone.
  EXPECT_EQ(StartTaskName(StandardEdition().id, {"a", "S-1-5-21-1-2-3-1001", ""}),
            "虚拟功能键（标准版）开机自动启动 - a（S-1-5-21-1-2-3-1001）");
  EXPECT_EQ(StartTaskName(CompactEdition().id, {"a", "", ""}), "虚拟功能键（紧凑版）开机自动启动 - a");
  // Without a SID the scheduler is given the account's name.
  const TaskDefinition by_name = StartWithWindowsTask("standard", kExe, {"a", "", "PC"});
  EXPECT_EQ(by_name.logon_user, "PC\\a");
  EXPECT_EQ(by_name.principal_user, "PC\\a");
}

// The accounts as Windows tells them to an elevated keypad: the token is the
// account whose password was typed at the prompt, the session's user is who
// signed in to the desktop, and a standard account is in no Administrators.
class WindowsAccounts : public AccountDesk {
 public:
  struct Account {
    std::string domain, name, sid;
    Membership administrators;
  };
  TaskUser ProcessUser() override { return {runs_as.name, runs_as.sid, runs_as.domain}; }
  std::string SessionUserName() override { return session_readable ? signed_in.name : ""; }
  std::string SessionDomain() override { return session_readable ? signed_in.domain : ""; }
  std::string SidOf(const std::string& account) override {
    for (const Account* a : {&runs_as, &signed_in}) {
      if (account == a->domain + "\\" + a->name) return a->sid;
    }
    return "";
  }
  Membership InAdministrators(const std::string& account) override {
    for (const Account* a : {&runs_as, &signed_in}) {
      if (account == a->domain + "\\" + a->name) return a->administrators;
    }
    return Membership::kUnknown;
  }
  Account runs_as, signed_in;
  bool session_readable = true;
};

TEST(AutostartTask, IsForTheUserSignedInNotTheAccountTheKeypadRunsAs) {
  using M = AccountDesk::Membership;
  const WindowsAccounts::Account admin{"TRADE-PC", "管理员", "S-1-5-21-1004336348-1177238915-682003330-500",
                                       M::kMember};
  const WindowsAccounts::Account trader{"TRADE-PC", "张三", kTrader.sid, M::kNotMember};
  const WindowsAccounts::Account domain_admin{"EXCHANGE", "张三",
                                              "S-1-5-21-3623811015-3361044348-30300820-1013", M::kMember};
  const struct {
    const char* what;
    WindowsAccounts::Account runs_as, signed_in;
    bool session_readable;
    std::string name, domain, sid;
    bool administrator;
  } cases[] = {
      {"an administrator signed in: the keypad runs as them", admin, admin, true, admin.name, admin.domain,
       admin.sid, true},
      {"a standard account signed in, elevated with an administrator's password", admin, trader, true,
       trader.name, trader.domain, trader.sid, false},
      {"a domain's administrator signed in, elevated as the local one", admin, domain_admin, true,
       domain_admin.name, domain_admin.domain, domain_admin.sid, true},
      {"membership that cannot be told: the scheduler has its say",
       admin,
       {"TRADE-PC", "李四", "S-1-5-21-1004336348-1177238915-682003330-1002", M::kUnknown},
       true,
       "李四",
       "TRADE-PC",
       "S-1-5-21-1004336348-1177238915-682003330-1002",
       true},
      {"the session cannot be asked: the keypad's own account", admin, trader, false, admin.name,
       admin.domain, admin.sid, true},
  };
  for (const auto& c : cases) {
    WindowsAccounts windows;
    windows.runs_as = c.runs_as;
    windows.signed_in = c.signed_in;
    windows.session_readable = c.session_readable;
    const TaskUser user = SessionTaskUser(windows);
    EXPECT_EQ(user.name, c.name) << c.what;
    EXPECT_EQ(user.domain, c.domain) << c.what;
    EXPECT_EQ(user.sid, c.sid) << c.what;
    EXPECT_EQ(user.administrator, c.administrator) << c.what;
    // The task starts at that user's sign-in, as that user.
    const TaskDefinition task = StartWithWindowsTask("standard", kExe, user);
    EXPECT_EQ(task.logon_user, c.sid) << c.what;
    EXPECT_EQ(task.principal_user, c.sid) << c.what;
  }
}

TEST(AutostartTask, StartsInTheExesFolder) {
  const struct {
    std::string exe, folder;
  } cases[] = {
      {"C:\\keypad.exe", "C:\\"},
      {"D:\\tools\\keypad-compact.exe", "D:\\tools"},
      {"\\\\server\\share\\keypad.exe", "\\\\server\\share"},
      // The second byte of a GBK character may be 0x5C, a backslash's byte.
      {"C:\\\xD5\x5C\\keypad.exe", "C:\\\xD5\x5C"},
      {"C:\\\xD5\x5C"
       "keypad.exe",
       "C:\\"},  // no folder but the drive
  };
  for (const auto& c : cases) {
    EXPECT_EQ(StartWithWindowsTask("standard", c.exe, kTrader).working_directory, c.folder) << c.exe;
  }
}

TEST(AutostartTask, KnowsThisVeryExeInATasksCommand) {
  const struct {
    std::string command, exe;
    bool same;
  } cases[] = {
      {"\"C:\\Program Files\\交易 工具\\keypad.exe\"", kExe, true},
      {"C:\\Program Files\\交易 工具\\keypad.exe", kExe, true},
      {"\"c:\\program files\\交易 工具\\KEYPAD.EXE\"", kExe, true},
      {"\"C:\\Program Files\\交易 工具\\keypad-compact.exe\"", kExe, false},
      {"\"D:\\keypad\\keypad.exe\"", kExe, false},
      {"", kExe, false},
      {"", "", false},
      // Two characters that differ only in a second byte of 'A' and 'a'.
      {"C:\\\x81\x41\\keypad.exe", "C:\\\x81\x61\\keypad.exe", false},
      {"C:\\\x81\x41\\keypad.exe", "c:\\\x81\x41\\KEYPAD.exe", true},
  };
  for (const auto& c : cases) EXPECT_EQ(SameProgram(c.command, c.exe), c.same) << c.command << " | " << c.exe;
}

// A registered task's XML starting `command`, as the scheduler gives it back.
std::string XmlStarting(const std::string& command) {
  TaskDefinition t = StartWithWindowsTask("standard", kExe, kTrader);
  t.command = command;
  return TaskXml(t);
}

// The standard build's task description for `account` (as Windows names it)
// with `sid`, starting `exe`, as the XML holds it: written out, quotes as
// entities, so that a fault in the program's escaping shows. `exe` holds no
// other character XML escapes.
std::string DescriptionInXml(const std::string& account, const std::string& sid, const std::string& exe) {
  return "在用户 " + account + "（" + sid +
         "）登录 Windows 时以管理员权限启动虚拟功能键（标准版），不再询问：程序 &quot;" + exe +
         "&quot;。由小键盘托盘图标菜单中的“开机自动启动”设置。";
}

std::string DescriptionNaming(const std::string& exe) {
  return DescriptionInXml("TRADE-PC\\张三", kTrader.sid, exe);
}

// What Wine writes for a task registered from our XML (measured with Wine 8).
std::string WinesCopy(const std::string& exe) {
  return "<!-- Task definition created by Wine -->\n<Task version=\"1.2\">\n  <RegistrationInfo>\n"
         "    <Description>" +
         DescriptionNaming(exe) +
         "</Description>\n  </RegistrationInfo>\n  <Triggers/>\n  <Principals>\n    <Principal>\n"
         "    </Principal>\n  </Principals>\n  <Actions>\n    <Exec/>\n  </Actions>\n</Task>\n";
}

TEST(AutostartTask, TheDescriptionNamesTheProgram) {
  EXPECT_EQ(ProgramInDescription(TaskXml(StartWithWindowsTask("compact", kExe, kTrader))),
            "\"" + kExe + "\"");
  EXPECT_EQ(ProgramInDescription("<Task><RegistrationInfo><Description>someone else's</Description>"), "");
  EXPECT_EQ(ProgramInDescription("<Task/>"), "");
}

// The XML, element by element: what the scheduler is given is the whole
// definition (Wine, where the scenarios run, keeps only part of it).
TEST(AutostartTask, TheXmlHoldsEveryPartOfTheDefinition) {
  TaskDefinition t = StartWithWindowsTask("standard", "C:\\A & B <x>\\交易\\keypad.exe", kTrader);
  const std::string xml = TaskXml(t);
  const std::string sid = kTrader.sid;
  const std::vector<std::string> want = {
      "<Task version=\"1.2\" xmlns=\"http://schemas.microsoft.com/windows/2004/02/mit/task\">",
      "<Description>在用户 TRADE-PC\\张三（S-1-5-21-1004336348-1177238915-682003330-1001）登录 Windows "
      "时以管理员权限启动虚拟功能键（标准版），不再询问：程序 &quot;C:\\A &amp; B "
      "&lt;x&gt;\\交易\\keypad.exe&quot;。由小键盘托盘图标菜单中的“开机自动启动”设置。</Description>",
      "<LogonTrigger>\n      <Enabled>true</Enabled>\n      <UserId>" + sid +
          "</UserId>\n    </LogonTrigger>",
      "<Principal id=\"Author\">\n      <UserId>" + sid +
          "</UserId>\n      <LogonType>InteractiveToken</LogonType>\n      "
          "<RunLevel>HighestAvailable</RunLevel>",
      "<MultipleInstancesPolicy>IgnoreNew</MultipleInstancesPolicy>",
      "<DisallowStartIfOnBatteries>false</DisallowStartIfOnBatteries>",
      "<StopIfGoingOnBatteries>false</StopIfGoingOnBatteries>",
      "<ExecutionTimeLimit>PT0S</ExecutionTimeLimit>",
      "<Priority>4</Priority>",
      "<Actions Context=\"Author\">\n    <Exec>\n      <Command>&quot;C:\\A &amp; B "
      "&lt;x&gt;\\交易\\keypad.exe&quot;</Command>"
      "\n      <WorkingDirectory>C:\\A &amp; B &lt;x&gt;\\交易</WorkingDirectory>",
  };
  for (const std::string& part : want) EXPECT_NE(xml.find(part), std::string::npos) << part << "\n" << xml;
  // One trigger, one principal, one action.
  for (const char* once : {"<LogonTrigger>", "<Principal ", "<Exec>"}) {
    EXPECT_EQ(xml.find(once), xml.rfind(once)) << once;
  }
  EXPECT_EQ(CommandInTaskXml(xml), t.command);
}

TEST(AutostartTask, ReadsTheCommandBackFromARegisteredTasksXml) {
  const struct {
    std::string xml, command;
  } cases[] = {
      {XmlStarting("\"C:\\a b\\keypad.exe\""), "\"C:\\a b\\keypad.exe\""},
      // As Windows writes it back: quotes as they are, a declaration, other actions first.
      {"<?xml version=\"1.0\" encoding=\"UTF-16\"?><Task><Actions><ComHandler><ClassId>{1}</ClassId>"
       "</ComHandler><Exec><Command>\"C:\\x&amp;y\\keypad.exe\"</Command></Exec></Actions></Task>",
       "\"C:\\x&y\\keypad.exe\""},
      {"<Task><Actions><Exec><Command>&#34;C:\\k.exe&#x22;</Command></Exec></Actions></Task>",
       "\"C:\\k.exe\""},
      // Wine keeps an empty Exec.
      {"<Task><Actions><Exec/></Actions></Task>", ""},
      {"<Task><Actions><Exec></Exec><Exec2><Command>x</Command></Exec2></Actions></Task>", ""},
      {"<Task/>", ""},
      {"<Task><Actions><Exec><Command>unclosed", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(CommandInTaskXml(c.xml), c.command) << c.xml;
}

TEST(AutostartTask, TellsWhyTheSchedulerRefused) {
  const struct {
    std::uint32_t hresult;
    TaskFailure failure;
  } cases[] = {
      {0x00000000u, TaskFailure::kNone},
      {0x00000001u, TaskFailure::kNone},
      {0x80041315u, TaskFailure::kServiceNotRunning},
      {0x80070422u, TaskFailure::kServiceNotRunning},
      {0x80070426u, TaskFailure::kServiceNotRunning},
      {0x800706BAu, TaskFailure::kServiceNotRunning},
      {0x80070005u, TaskFailure::kDenied},
      {0x800704ECu, TaskFailure::kDenied},
      {0x80004005u, TaskFailure::kOther},
      {0x8004130Fu, TaskFailure::kOther},
  };
  for (const auto& c : cases) EXPECT_EQ(TaskFailureOf(c.hresult), c.failure) << std::hex << c.hresult;
}

// The scheduler in memory: tasks by "folder\name" with their XML.
class MemoryScheduler : public TaskScheduler {
 public:
  bool RegisteredXml(const std::string& folder, const std::string& name, std::string* xml) override {
    if (!reachable) return false;
    auto it = tasks.find(folder + "\\" + name);
    if (it == tasks.end()) return false;
    *xml = it->second;
    return true;
  }
  TaskFailure Register(const std::string& folder, const std::string& name, const std::string& xml) override {
    registered.push_back(folder + "\\" + name);
    if (failure != TaskFailure::kNone) return failure;
    tasks[folder + "\\" + name] = xml;
    return TaskFailure::kNone;
  }
  TaskFailure Delete(const std::string& folder, const std::string& name) override {
    deleted.push_back(folder + "\\" + name);
    if (failure != TaskFailure::kNone) return failure;
    tasks.erase(folder + "\\" + name);
    return TaskFailure::kNone;
  }
  std::map<std::string, std::string> tasks;
  bool reachable = true;
  TaskFailure failure = TaskFailure::kNone;
  std::vector<std::string> registered, deleted;
};

// Answers at once, on the test's thread, as if the worker's answer had
// already been posted.
class AtOnceWorker : public AutostartWorker {
 public:
  AtOnceWorker(TaskScheduler& scheduler, const TaskDefinition& task, const TaskUser& user)
      : scheduler_(scheduler), task_(task), user_(user) {}
  void Ask(AutostartRequest request) override {
    asked.push_back(request);
    if (choice) choice->Answered(AnswerAutostart(scheduler_, task_, user_, request));
  }
  AutostartChoice* choice = nullptr;
  std::vector<AutostartRequest> asked;

 private:
  TaskScheduler& scheduler_;
  const TaskDefinition& task_;
  const TaskUser& user_;
};

struct AutostartRig {
  explicit AutostartRig(TaskUser u = kTrader) : user(std::move(u)) { worker.choice = &choice; }
  TaskUser user;
  testing::Journal journal;
  testing::FakeWindow window{StandardEdition(), journal};
  MemoryScheduler scheduler;
  TaskDefinition task = StartWithWindowsTask("standard", kExe, user);
  AtOnceWorker worker{scheduler, task, user};
  AutostartChoice choice{worker, window};
  std::string key = task.folder + "\\" + task.name;

  bool IsSet() { return AnswerAutostart(scheduler, task, user, AutostartRequest::kAsk).set; }
};

// A registered task's XML with its logon trigger's UserId as Windows may
// give it back.
std::string XmlForSignInOf(const std::string& user_id) {
  TaskDefinition t = StartWithWindowsTask("standard", kExe, kTrader);
  t.logon_user = user_id;
  return TaskXml(t);
}

TEST(AutostartTask, IsSetOnlyWhileATaskStartsThisVeryExe) {
  const std::string this_exe = "\"C:\\Program Files\\交易 工具\\keypad.exe\"";
  const std::string trigger = "<LogonTrigger>\n      <Enabled>true</Enabled>\n";
  std::string disabled = XmlStarting(this_exe);
  disabled.replace(disabled.find(trigger), trigger.size(),
                   "<LogonTrigger>\n      <Enabled>false</Enabled>\n");
  std::string any_user = XmlStarting(this_exe);
  const size_t id = any_user.find("      <UserId>");
  any_user.erase(id, any_user.find('\n', id) + 1 - id);
  std::string no_trigger = XmlStarting(this_exe);
  no_trigger.erase(no_trigger.find("<LogonTrigger>"),
                   no_trigger.find("</LogonTrigger>") + 15 - no_trigger.find("<LogonTrigger>"));
  const struct {
    const char* what;
    std::map<std::string, std::string> tasks;  // by name relative to the rig's key: "" = the rig's
    bool reachable, set;
  } cases[] = {
      {"no task", {}, true, false},
      {"the task starts this exe", {{"", XmlStarting(this_exe)}}, true, true},
      {"the task starts a copy elsewhere", {{"", XmlStarting("\"D:\\old\\keypad.exe\"")}}, true, false},
      {"only another task of the folder", {{"x", XmlStarting(this_exe)}}, true, false},
      {"the task has no action", {{"", "<Task><Actions></Actions></Task>"}}, true, false},
      // As Wine keeps a task: its description, an empty Exec, no trigger.
      {"Wine's copy of this exe's task", {{"", WinesCopy(kExe)}}, true, true},
      {"Wine's copy of a task for another exe", {{"", WinesCopy("D:\\old\\keypad.exe")}}, true, false},
      {"a Command for another exe, whatever the description says",
       {{"", "<Task><RegistrationInfo><Description>" + DescriptionNaming(kExe) +
                 "</Description></RegistrationInfo><Actions><Exec><Command>D:\\k.exe</Command></Exec></"
                 "Actions></Task>"}},
       true,
       false},
      {"the scheduler cannot be asked", {{"", XmlStarting(this_exe)}}, false, false},
      // Whose sign-in: Windows gives the trigger's user back as a SID or as
      // DOMAIN\name, in any case.
      {"the trigger names the user as DOMAIN\\name", {{"", XmlForSignInOf("trade-pc\\张三")}}, true, true},
      {"the trigger names the user's SID", {{"", XmlForSignInOf(kTrader.sid)}}, true, true},
      {"the trigger is another user's sign-in (an administrator's)",
       {{"", XmlForSignInOf("S-1-5-21-1004336348-1177238915-682003330-500")}},
       true,
       false},
      {"the trigger is a namesake's in another domain",
       {{"", XmlForSignInOf("EXCHANGE\\张三")}},
       true,
       false},
      {"the trigger is anyone's sign-in", {{"", any_user}}, true, false},
      {"the trigger is disabled", {{"", disabled}}, true, false},
      {"the task has a Command but no trigger", {{"", no_trigger}}, true, false},
  };
  for (const auto& c : cases) {
    AutostartRig rig;
    for (const auto& [suffix, command] : c.tasks) rig.scheduler.tasks[rig.key + suffix] = command;
    rig.scheduler.reachable = c.reachable;
    EXPECT_EQ(rig.IsSet(), c.set) << c.what;
    rig.choice.Start();
    EXPECT_EQ(rig.choice.checked(), c.set) << c.what;
  }
}

// Wine's copy keeps the user only in the description: another user's
// description is not this user's task.
TEST(AutostartTask, WinesCopyOfAnotherUsersTaskIsNotSet) {
  const TaskUser admin{"管理员", "S-1-5-21-1004336348-1177238915-682003330-500", "TRADE-PC"};
  AutostartRig rig;
  const TaskDefinition admins = StartWithWindowsTask("standard", kExe, admin);
  rig.scheduler.tasks[rig.key] =
      "<Task><RegistrationInfo><Description>" + DescriptionInXml("TRADE-PC\\管理员", admin.sid, kExe) +
      "</Description></RegistrationInfo><Triggers/><Actions><Exec/></Actions></Task>";
  EXPECT_FALSE(rig.IsSet());
  EXPECT_EQ(UserInDescription(TaskXml(admins)), admin.sid);
  EXPECT_EQ(UserInDescription("<Task/>"), "");
}

TEST(AutostartTask, OnRegistersTheWholeDefinitionAndOffRemovesIt) {
  AutostartRig rig;
  rig.choice.Choose(true);
  EXPECT_EQ(rig.scheduler.registered, (std::vector<std::string>{rig.key}));
  EXPECT_EQ(rig.scheduler.tasks[rig.key], TaskXml(rig.task));
  EXPECT_TRUE(rig.IsSet());
  EXPECT_TRUE(rig.choice.checked());
  rig.choice.Choose(false);
  EXPECT_EQ(rig.scheduler.deleted, (std::vector<std::string>{rig.key}));
  EXPECT_FALSE(rig.IsSet());
  EXPECT_FALSE(rig.choice.checked());
  EXPECT_TRUE(rig.window.notices.empty());
}

TEST(AutostartTask, AFailureIsToldFromTheTrayAndChangesNothing) {
  const struct {
    bool was_set, on;
    TaskFailure failure;
    std::string notice;
  } cases[] = {
      {false, true, TaskFailure::kServiceNotRunning,
       "未能设置开机自动启动|Windows 的“任务计划程序”服务没有运行。"},
      {false, true, TaskFailure::kDenied, "未能设置开机自动启动|没有权限，或者系统策略不允许更改计划任务。"},
      {false, true, TaskFailure::kOther, "未能设置开机自动启动|任务计划程序拒绝了这项操作。"},
      {true, false, TaskFailure::kDenied, "未能取消开机自动启动|没有权限，或者系统策略不允许更改计划任务。"},
      {true, false, TaskFailure::kOther, "未能取消开机自动启动|任务计划程序拒绝了这项操作。"},
  };
  for (const auto& c : cases) {
    AutostartRig rig;
    if (c.was_set) rig.scheduler.tasks[rig.key] = TaskXml(rig.task);
    rig.choice.Start();
    rig.scheduler.failure = c.failure;
    rig.choice.Choose(c.on);
    EXPECT_EQ(rig.window.notices, (std::vector<std::string>{c.notice})) << c.notice;
    EXPECT_EQ(rig.IsSet(), c.was_set) << c.notice;
    EXPECT_EQ(rig.choice.checked(), c.was_set) << c.notice;
  }
}

// A standard account's task would start the keypad without the rights it
// needs: none is registered, and none is shown as set.
TEST(AutostartTask, AStandardAccountGetsNoTask) {
  TaskUser standard = kTrader;
  standard.administrator = false;
  AutostartRig rig(standard);
  rig.choice.Start();
  EXPECT_FALSE(rig.choice.available());
  EXPECT_FALSE(rig.choice.checked());
  rig.choice.Choose(true);
  EXPECT_TRUE(rig.scheduler.registered.empty());
  // Even a task registered for them some other way is not shown as set.
  rig.scheduler.tasks[rig.key] = TaskXml(rig.task);
  rig.choice.Start();
  EXPECT_FALSE(rig.choice.checked());
  EXPECT_TRUE(rig.window.notices.empty());
}

TEST(AutostartTask, AnAnswerGoesThroughOneNumberIntact) {
  for (AutostartRequest request : {AutostartRequest::kAsk, AutostartRequest::kOn, AutostartRequest::kOff}) {
    for (TaskFailure failure :
         {TaskFailure::kNone, TaskFailure::kServiceNotRunning, TaskFailure::kDenied, TaskFailure::kOther}) {
      for (int flags = 0; flags < 4; ++flags) {
        AutostartAnswer a;
        a.request = request;
        a.failure = failure;
        a.available = (flags & 1) != 0;
        a.set = (flags & 2) != 0;
        const AutostartAnswer b = UnpackedAnswer(PackedAnswer(a));
        EXPECT_EQ(b.request, a.request);
        EXPECT_EQ(b.failure, a.failure);
        EXPECT_EQ(b.available, a.available);
        EXPECT_EQ(b.set, a.set);
      }
    }
  }
}

}  // namespace
}  // namespace keypad
