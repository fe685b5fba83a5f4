#include "app/autostart_task.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "editions/edition.h"
#include "fakes/fakes.h"

namespace keypad {
namespace {

const TaskUser kTrader{"张三", "S-1-5-21-1004336348-1177238915-682003330-1001"};
// A folder with spaces and Chinese, as a trader may unpack it to.
const std::string kExe = "C:\\Program Files\\交易 工具\\keypad.exe";

TEST(AutostartTask, DefinesTheTaskFieldByField) {
  for (const char* edition : {"standard", "compact"}) {
    const TaskDefinition t = StartWithWindowsTask(edition, kExe, kTrader);
    SCOPED_TRACE(edition);
    EXPECT_EQ(t.folder, "\\Mirevak");
    EXPECT_EQ(t.name, std::string("虚拟功能键（") +
                          (std::string(edition) == "compact" ? "紧凑版" : "标准版") +
                          "）开机自动启动 - 张三");
    EXPECT_NE(t.description.find("张三"), std::string::npos) << t.description;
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
  const TaskUser other{"李四", "S-1-5-21-1004336348-1177238915-682003330-1002"};
  const std::string names[] = {StartWithWindowsTask("standard", kExe, kTrader).name,
                               StartWithWindowsTask("compact", kExe, kTrader).name,
                               StartWithWindowsTask("standard", kExe, other).name,
                               StartWithWindowsTask("compact", kExe, other).name};
  for (size_t i = 0; i < 4; ++i) {
    for (size_t j = i + 1; j < 4; ++j) EXPECT_NE(names[i], names[j]) << i << " " << j;
  }
  // Both of this computer's editions name themselves in it.
  EXPECT_EQ(StartTaskName(StandardEdition().id, "a"), "虚拟功能键（标准版）开机自动启动 - a");
  EXPECT_EQ(StartTaskName(CompactEdition().id, "a"), "虚拟功能键（紧凑版）开机自动启动 - a");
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

// Text as XML holds it (no GBK second byte is one of these characters).
std::string Escaped(const std::string& text) {
  std::string out;
  for (char ch : text) {
    switch (ch) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += ch;
    }
  }
  return out;
}

std::string DescriptionNaming(const std::string& exe) {
  return Escaped(StartWithWindowsTask("standard", exe, kTrader).description);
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
      "<Description>" + Escaped(t.description) + "</Description>",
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

struct AutostartRig {
  testing::Journal journal;
  testing::FakeWindow window{StandardEdition(), journal};
  MemoryScheduler scheduler;
  TaskDefinition task = StartWithWindowsTask("standard", kExe, kTrader);
  Autostart autostart{scheduler, window, task};
  std::string key = task.folder + "\\" + task.name;
};

TEST(AutostartTask, IsSetOnlyWhileATaskStartsThisVeryExe) {
  const struct {
    const char* what;
    std::map<std::string, std::string> tasks;  // by name relative to the rig's key: "" = the rig's
    bool reachable, set;
  } cases[] = {
      {"no task", {}, true, false},
      {"the task starts this exe",
       {{"", XmlStarting("\"C:\\Program Files\\交易 工具\\keypad.exe\"")}},
       true,
       true},
      {"the task starts a copy elsewhere", {{"", XmlStarting("\"D:\\old\\keypad.exe\"")}}, true, false},
      {"only another task of the folder",
       {{"x", XmlStarting("\"C:\\Program Files\\交易 工具\\keypad.exe\"")}},
       true,
       false},
      {"the task has no action", {{"", "<Task><Actions></Actions></Task>"}}, true, false},
      // As Wine keeps a task: its description, an empty Exec.
      {"Wine's copy of this exe's task", {{"", WinesCopy(kExe)}}, true, true},
      {"Wine's copy of a task for another exe", {{"", WinesCopy("D:\\old\\keypad.exe")}}, true, false},
      {"a Command for another exe, whatever the description says",
       {{"", "<Task><RegistrationInfo><Description>" + DescriptionNaming(kExe) +
                 "</Description></RegistrationInfo><Actions><Exec><Command>D:\\k.exe</Command></Exec></"
                 "Actions></Task>"}},
       true,
       false},
      {"the scheduler cannot be asked",
       {{"", XmlStarting("\"C:\\Program Files\\交易 工具\\keypad.exe\"")}},
       false,
       false},
  };
  for (const auto& c : cases) {
    AutostartRig rig;
    for (const auto& [suffix, command] : c.tasks) rig.scheduler.tasks[rig.key + suffix] = command;
    rig.scheduler.reachable = c.reachable;
    EXPECT_EQ(rig.autostart.IsSet(), c.set) << c.what;
  }
}

TEST(AutostartTask, OnRegistersTheWholeDefinitionAndOffRemovesIt) {
  AutostartRig rig;
  rig.autostart.Set(true);
  EXPECT_EQ(rig.scheduler.registered, (std::vector<std::string>{rig.key}));
  EXPECT_EQ(rig.scheduler.tasks[rig.key], TaskXml(rig.task));
  EXPECT_TRUE(rig.autostart.IsSet());
  rig.autostart.Set(false);
  EXPECT_EQ(rig.scheduler.deleted, (std::vector<std::string>{rig.key}));
  EXPECT_FALSE(rig.autostart.IsSet());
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
      {true, false, TaskFailure::kDenied, "未能取消开机自动启动|没有权限，或者系统策略不允许更改计划任务。"},
      {true, false, TaskFailure::kOther, "未能取消开机自动启动|任务计划程序拒绝了这项操作。"},
  };
  for (const auto& c : cases) {
    AutostartRig rig;
    if (c.was_set) rig.scheduler.tasks[rig.key] = TaskXml(rig.task);
    rig.scheduler.failure = c.failure;
    rig.autostart.Set(c.on);
    EXPECT_EQ(rig.window.notices, (std::vector<std::string>{c.notice})) << c.notice;
    EXPECT_EQ(rig.autostart.IsSet(), c.was_set) << c.notice;
  }
}

}  // namespace
}  // namespace keypad
