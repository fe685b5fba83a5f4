// Starting with Windows: a task in Windows' Task Scheduler that starts this
// very exe, elevated and without a prompt, when the user signed in to the
// keypad's desktop signs in again (not the administrator it may run as).
// The keypad must run elevated to type into an elevated terminal; a task
// "with the highest privileges" is the one way Windows starts such a program
// at sign-in without asking. What the task holds is decided here, down to the
// XML the scheduler is given; the scheduler's COM calls are behind
// TaskScheduler (autostart_task_win32).
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "seam/window.h"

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

// Whom the task is for: the user signed in to the desktop the keypad is shown
// on, as Windows names and identifies them. Not necessarily the account the
// keypad runs as: a standard account's trader starts it elevated with an
// administrator's password, and the keypad then runs as that administrator.
struct TaskUser {
  std::string name;    // the account's name alone, without its domain
  std::string sid;     // "S-1-5-21-..."; "" where it could not be read
  std::string domain;  // the domain, or the computer for a local account
  // A member of Administrators: the task can start the keypad elevated for
  // them. A standard account's task would run without administrator rights,
  // and the keypad cannot start without them.
  bool administrator = true;
};

// "DOMAIN\name", or the name alone where the domain is unknown.
std::string AccountName(const TaskUser& user);

// What the system tells about the accounts (autostart_task_win32), every
// text GBK; "" where it cannot tell.
class AccountDesk {
 public:
  virtual ~AccountDesk() = default;
  // The account this process runs as, elevated: an administrator.
  virtual TaskUser ProcessUser() = 0;
  // The user signed in to this process's session (the desktop the keypad is
  // shown on): the name alone, and the domain.
  virtual std::string SessionUserName() = 0;
  virtual std::string SessionDomain() = 0;
  virtual std::string SidOf(const std::string& account) = 0;
  enum class Membership { kMember, kNotMember, kUnknown };
  // Whether `account` is in this computer's Administrators, also through a
  // group.
  virtual Membership InAdministrators(const std::string& account) = 0;
};

// The task's user: the session's, not the process's. A standard account's
// trader starts the keypad with an administrator's password, and it then
// runs as that administrator, whose sign-in the trader's task must not wait
// for. Where the session cannot be asked, the process's user; where the
// membership cannot be told, the scheduler has its say.
TaskUser SessionTaskUser(AccountDesk& desk);

constexpr char kTaskFolder[] = "\\Mirevak";

// The task's name for an edition ("standard" or "compact") and a user: each
// edition and each user of the computer has its own, also users of the same
// name in different domains (the SID tells them apart).
std::string StartTaskName(const std::string& edition_id, const TaskUser& user);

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
// The SID of the user a task's description names; "" when it names none.
std::string UserInDescription(const std::string& xml);
// The UserId of a registered task's logon trigger, its escapes undone; ""
// when it has no logon trigger, or one for any user, or a disabled one.
std::string LogonUserInTaskXml(const std::string& xml);
// Whether a task's UserId (a SID, "DOMAIN\name", or a name alone) is `user`,
// in any case of its letters.
bool SameUser(const std::string& user_id, const TaskUser& user);
// Whether a registered task's XML starts this very exe at `user`'s sign-in:
// its Command and its logon trigger say so, or, where the scheduler kept
// neither (Wine keeps an empty Exec and no trigger), the description it was
// registered with does.
bool StartsAtSignIn(const std::string& xml, const std::string& command, const TaskUser& user);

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
// A change the scheduler has not answered after this long is told as
// unanswered (a Schedule service that hangs, or one still starting).
constexpr unsigned kAutostartAnswerWaitMs = 30000;
constexpr char kAutostartNoAnswer[] = "任务计划程序没有回应。";
// The menu item's text where the signed-in user cannot have the task.
constexpr char kAutostartNotAvailable[] = "开机自动启动（当前账户不是管理员，不能使用）";

// What is asked of the scheduler for the menu's "开机自动启动".
enum class AutostartRequest { kAsk, kOn, kOff };

// The scheduler's answer, as it goes back to the keypad's thread.
struct AutostartAnswer {
  AutostartRequest request = AutostartRequest::kAsk;
  bool available = true;  // the user can have the task (an administrator)
  bool set = false;       // the task starts this exe at the user's sign-in
  TaskFailure failure = TaskFailure::kNone;
};
// The answer in one number, as a posted message carries it, and back.
std::uintptr_t PackedAnswer(const AutostartAnswer& answer);
AutostartAnswer UnpackedAnswer(std::uintptr_t packed);

// Done away from the keypad's thread (the scheduler may take seconds to
// answer, e.g. at sign-in): registers or removes `task` for `user` as asked
// and then looks whether it is set. A user who cannot have it gets no task.
AutostartAnswer AnswerAutostart(TaskScheduler& scheduler, const TaskDefinition& task, const TaskUser& user,
                                AutostartRequest request);

// Where the requests are answered: in order, one after another, each answer
// handed to AutostartChoice::Answered on the keypad's thread.
class AutostartWorker {
 public:
  virtual ~AutostartWorker() = default;
  virtual void Ask(AutostartRequest request) = 0;
};

// The menu's "开机自动启动" on the keypad's thread: it shows the last answer
// known (or, until a change is answered, the change chosen) and never waits
// for the scheduler. A failure is told from the tray icon and changes
// nothing.
class AutostartChoice {
 public:
  AutostartChoice(AutostartWorker& worker, Window& window) : worker_(worker), window_(window) {}

  // Asks whether the task is set; until the answer comes, it is shown unset.
  void Start();
  bool checked() const { return known_.available && known_.set; }
  bool available() const { return known_.available; }
  void Choose(bool on);
  void Answered(const AutostartAnswer& answer);
  // A change waits for its answer.
  bool waiting() const { return changes_asked_ > 0; }
  // kAutostartAnswerWaitMs passed without an answer to the change: told,
  // and shown as last answered (an answer coming later still counts).
  void NoAnswer();

 private:
  AutostartWorker& worker_;
  Window& window_;
  AutostartAnswer known_;
  bool answered_set_ = false;  // as the scheduler last said
  bool last_chosen_on_ = false;
  int changes_asked_ = 0;  // not answered yet
};

}  // namespace keypad
