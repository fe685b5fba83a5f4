// Starting with Windows: a task in Windows' Task Scheduler that starts this
// very exe, elevated and without a prompt, when the user who set it signs in.
// The keypad must run elevated to type into an elevated terminal; a task
// "with the highest privileges" is the one way Windows starts such a program
// at sign-in without asking. What the task holds is decided here, down to the
// XML the scheduler is given; the scheduler's COM calls are behind
// TaskScheduler (autostart_task_win32).
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "app/window.h"

namespace keypad {

enum class TaskLogon { kInteractiveToken, kPassword };
enum class TaskRunLevel { kLeastPrivilege, kHighest };
enum class TaskInstances { kParallel, kQueue, kIgnoreNew, kStopExisting };

// One task's definition, every text GBK.
struct TaskDefinition {
  std::string folder;  // "\\Mirevak"
  std::string name;
  std::string description;
  // The trigger: the sign-in of this user.
  std::string logon_user;
  // Who it runs as and how.
  std::string principal_user;
  TaskLogon logon = TaskLogon::kInteractiveToken;
  TaskRunLevel run_level = TaskRunLevel::kLeastPrivilege;
  // Settings, where the scheduler's defaults would stop or hold back a keypad.
  std::string execution_time_limit;  // ISO 8601; "PT0S": none
  bool disallow_start_on_batteries = true;
  bool stop_on_batteries = true;
  TaskInstances instances = TaskInstances::kIgnoreNew;
  int priority = 7;  // 0 (real time) .. 10 (idle)
  // The action: the program, as the scheduler's Command (quoted) and the
  // folder it starts in (never quoted).
  std::string command;
  std::string working_directory;
};

// Who sets the task: the signed-in user as Windows names and identifies them.
struct TaskUser {
  std::string name;  // the account's name alone, without its domain
  std::string sid;   // "S-1-5-21-..."
};

constexpr char kTaskFolder[] = "\\Mirevak";

// The task's name for an edition ("standard" or "compact") and a user: each
// edition and each user of the computer has its own.
std::string StartTaskName(const std::string& edition_id, const std::string& user_name);

// The task that starts `exe_path` (its full path, GBK) for `user`.
TaskDefinition StartWithWindowsTask(const std::string& edition_id, const std::string& exe_path,
                                    const TaskUser& user);

// The task as the scheduler's XML (its schema of 2004/02, version 1.2: Windows
// 7 and later), GBK; the glue hands it over as UTF-16.
std::string TaskXml(const TaskDefinition& task);
// The Command of a registered task's XML (the first Exec action's), its
// escapes undone; "" when it has none.
std::string CommandInTaskXml(const std::string& xml);

// The program a task's description names (our own tasks name it), quoted;
// "" when it names none.
std::string ProgramInDescription(const std::string& xml);

// Whether a task's Command starts `exe_path`: quoted or not, in any case of
// its letters (Windows' paths ignore case; a GBK character's second byte is
// never taken for a letter).
bool SameProgram(const std::string& command, const std::string& exe_path);

// Why the scheduler refused.
enum class TaskFailure {
  kNone,
  kServiceNotRunning,  // the Task Scheduler service is stopped or disabled
  kDenied,             // no rights, or a policy forbids it
  kOther,
};
// The failure an HRESULT of the scheduler's calls means (kNone for success).
TaskFailure TaskFailureOf(std::uint32_t hresult);

// The scheduler as the keypad uses it, for one edition's task.
class TaskScheduler {
 public:
  virtual ~TaskScheduler() = default;
  // The XML of the task `folder\name`; false when there is no such task (or
  // the scheduler cannot be asked).
  virtual bool RegisteredXml(const std::string& folder, const std::string& name, std::string* xml) = 0;
  // Registers (or replaces) the task `folder\name` from its XML, making the
  // folder where it is not there yet.
  virtual TaskFailure Register(const std::string& folder, const std::string& name,
                               const std::string& xml) = 0;
  // Removes the task; a task that is not there is no failure.
  virtual TaskFailure Delete(const std::string& folder, const std::string& name) = 0;
};

constexpr char kAutostartOnNoticeTitle[] = "未能设置开机自动启动";
constexpr char kAutostartOffNoticeTitle[] = "未能取消开机自动启动";
std::string AutostartNoticeText(TaskFailure why);

// The menu's "开机自动启动": whether it is set, and setting it on or off.
class Autostart {
 public:
  Autostart(TaskScheduler& scheduler, Window& window, TaskDefinition task)
      : scheduler_(scheduler), window_(window), task_(std::move(task)) {}

  // Whether a task of this edition and user starts this very exe: its
  // Command names it, or, where the scheduler keeps no Command (Wine keeps
  // an empty Exec), the description it was registered with does.
  bool IsSet();
  // A failure is told from the tray icon and changes nothing.
  void Set(bool on);

 private:
  TaskScheduler& scheduler_;
  Window& window_;
  TaskDefinition task_;
};

}  // namespace keypad
