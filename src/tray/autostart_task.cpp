#include "tray/autostart_task.h"

namespace keypad {

namespace {

const char* EditionWords(const std::string& edition_id) {
  return edition_id == "compact" ? "紧凑版" : "标准版";
}

// Quotes stripped, ASCII letters in lower case; a byte of 0x81 or more opens
// a two-byte GBK character (or half of a four-byte GB18030 one), whose second
// byte may look like a letter and is kept as it is.
std::string Comparable(const std::string& path) {
  std::string p = path;
  if (p.size() >= 2 && p.front() == '"' && p.back() == '"') p = p.substr(1, p.size() - 2);
  std::string out;
  for (size_t i = 0; i < p.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(p[i]);
    if (c >= 0x81 && i + 1 < p.size()) {
      out += p[i];
      out += p[++i];
    } else {
      out += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : p[i];
    }
  }
  return out;
}

std::string FolderOf(const std::string& path) {
  // The last backslash that is a backslash, not the second byte of a GBK
  // character (which can be 0x5C).
  size_t cut = std::string::npos;
  for (size_t i = 0; i < path.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(path[i]);
    if (c >= 0x81) {
      ++i;
    } else if (c == '\\') {
      cut = i;
    }
  }
  if (cut == std::string::npos) return "";
  // "C:\keypad.exe" starts in "C:\", not in "C:".
  return path.substr(0, cut == 2 && path[1] == ':' ? 3 : cut);
}

std::string Escaped(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c >= 0x81 && i + 1 < text.size()) {  // a GBK character, whose second byte is never markup
      out += text[i];
      out += text[++i];
      continue;
    }
    switch (c) {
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
      case '\'':
        out += "&apos;";
        break;
      default:
        out += text[i];
    }
  }
  return out;
}

std::string Unescaped(const std::string& text) {
  static const struct {
    const char* entity;
    char c;
  } kEntities[] = {{"&amp;", '&'}, {"&lt;", '<'},   {"&gt;", '>'},   {"&quot;", '"'}, {"&apos;", '\''},
                   {"&#34;", '"'}, {"&#39;", '\''}, {"&#x22;", '"'}, {"&#x27;", '\''}};
  std::string out;
  for (size_t i = 0; i < text.size();) {
    bool replaced = false;
    if (text[i] == '&') {
      for (const auto& e : kEntities) {
        const std::string entity = e.entity;
        if (text.compare(i, entity.size(), entity) == 0) {
          out += e.c;
          i += entity.size();
          replaced = true;
          break;
        }
      }
    }
    if (!replaced) out += text[i++];
  }
  return out;
}

const char* Bool(bool value) {
  return value ? "true" : "false";
}

const char* LogonWord(TaskLogon logon) {
  return logon == TaskLogon::kInteractiveToken ? "InteractiveToken" : "Password";
}

const char* RunLevelWord(TaskRunLevel level) {
  return level == TaskRunLevel::kHighest ? "HighestAvailable" : "LeastPrivilege";
}

const char* InstancesWord(TaskInstances instances) {
  switch (instances) {
    case TaskInstances::kParallel:
      return "Parallel";
    case TaskInstances::kQueue:
      return "Queue";
    case TaskInstances::kIgnoreNew:
      return "IgnoreNew";
    case TaskInstances::kStopExisting:
      return "StopExisting";
  }
  return "IgnoreNew";
}

}  // namespace

std::string TaskXml(const TaskDefinition& task) {
  std::string x;
  x += "<Task version=\"1.2\" xmlns=\"http://schemas.microsoft.com/windows/2004/02/mit/task\">\n";
  x += "  <RegistrationInfo>\n";
  x += "    <Description>" + Escaped(task.description) + "</Description>\n";
  x += "  </RegistrationInfo>\n";
  x += "  <Triggers>\n";
  x += "    <LogonTrigger>\n";
  x += "      <Enabled>true</Enabled>\n";
  x += "      <UserId>" + Escaped(task.logon_user) + "</UserId>\n";
  x += "    </LogonTrigger>\n";
  x += "  </Triggers>\n";
  x += "  <Principals>\n";
  x += "    <Principal id=\"Author\">\n";
  x += "      <UserId>" + Escaped(task.principal_user) + "</UserId>\n";
  x += std::string("      <LogonType>") + LogonWord(task.logon) + "</LogonType>\n";
  x += std::string("      <RunLevel>") + RunLevelWord(task.run_level) + "</RunLevel>\n";
  x += "    </Principal>\n";
  x += "  </Principals>\n";
  x += "  <Settings>\n";
  x += std::string("    <MultipleInstancesPolicy>") + InstancesWord(task.instances) +
       "</MultipleInstancesPolicy>\n";
  x += std::string("    <DisallowStartIfOnBatteries>") + Bool(task.disallow_start_on_batteries) +
       "</DisallowStartIfOnBatteries>\n";
  x += std::string("    <StopIfGoingOnBatteries>") + Bool(task.stop_on_batteries) +
       "</StopIfGoingOnBatteries>\n";
  x += "    <ExecutionTimeLimit>" + Escaped(task.execution_time_limit) + "</ExecutionTimeLimit>\n";
  x += "    <Priority>" + std::to_string(task.priority) + "</Priority>\n";
  x += "  </Settings>\n";
  x += "  <Actions Context=\"Author\">\n";
  x += "    <Exec>\n";
  x += "      <Command>" + Escaped(task.command) + "</Command>\n";
  x += "      <WorkingDirectory>" + Escaped(task.working_directory) + "</WorkingDirectory>\n";
  x += "    </Exec>\n";
  x += "  </Actions>\n";
  x += "</Task>\n";
  return x;
}

// The text of the first element `tag` after `from`, its escapes undone; ""
// when there is none.
std::string ElementText(const std::string& xml, const std::string& tag, size_t from = 0) {
  const size_t open = xml.find("<" + tag + ">", from);
  if (open == std::string::npos) return "";
  const size_t start = open + tag.size() + 2;
  const size_t close = xml.find("</" + tag + ">", start);
  if (close == std::string::npos) return "";
  return Unescaped(xml.substr(start, close - start));
}

std::string CommandInTaskXml(const std::string& xml) {
  const size_t exec = xml.find("<Exec>");
  if (exec == std::string::npos) return "";
  const size_t open = xml.find("<Command>", exec);
  const size_t end = xml.find("</Exec>", exec);
  if (open == std::string::npos || (end != std::string::npos && open > end)) return "";
  const size_t start = open + std::string("<Command>").size();
  const size_t close = xml.find("</Command>", start);
  if (close == std::string::npos) return "";
  return Unescaped(xml.substr(start, close - start));
}

TaskFailure TaskFailureOf(std::uint32_t hresult) {
  if ((hresult & 0x80000000u) == 0) return TaskFailure::kNone;
  switch (hresult) {
    case 0x80041315u:  // SCHED_E_SERVICE_NOT_RUNNING
    case 0x80070422u:  // HRESULT_FROM_WIN32(ERROR_SERVICE_DISABLED)
    case 0x80070426u:  // HRESULT_FROM_WIN32(ERROR_SERVICE_NOT_ACTIVE)
    case 0x800706BAu:  // HRESULT_FROM_WIN32(RPC_S_SERVER_UNAVAILABLE)
      return TaskFailure::kServiceNotRunning;
    case 0x80070005u:  // E_ACCESSDENIED
    case 0x800704ECu:  // HRESULT_FROM_WIN32(ERROR_ACCESS_DISABLED_BY_POLICY)
      return TaskFailure::kDenied;
    default:
      return TaskFailure::kOther;
  }
}

constexpr char kProgramWords[] = "程序 ";
constexpr char kUserWords[] = "用户 ";
constexpr char kSidOpen[] = "（";
constexpr char kSidClose[] = "）";

std::string AccountName(const TaskUser& user) {
  return user.domain.empty() ? user.name : user.domain + "\\" + user.name;
}

TaskUser SessionTaskUser(AccountDesk& desk) {
  const TaskUser process = desk.ProcessUser();
  TaskUser user;
  user.name = desk.SessionUserName();
  if (user.name.empty()) return process;
  user.domain = desk.SessionDomain();
  user.sid = desk.SidOf(AccountName(user));
  if (!user.sid.empty() && user.sid == process.sid) return process;
  user.administrator = desk.InAdministrators(AccountName(user)) != AccountDesk::Membership::kNotMember;
  return user;
}

std::string StartTaskName(const std::string& edition_id, const TaskUser& user) {
  std::string name = std::string("虚拟功能键（") + EditionWords(edition_id) + "）开机自动启动 - " + user.name;
  if (!user.sid.empty()) name += kSidOpen + user.sid + kSidClose;
  return name;
}

TaskDefinition StartWithWindowsTask(const std::string& edition_id, const std::string& exe_path,
                                    const TaskUser& user) {
  TaskDefinition task;
  task.folder = kTaskFolder;
  task.name = StartTaskName(edition_id, user);
  // The user and the program's path in it too: the trader sees in Task
  // Scheduler whose it is and which copy it starts, and a scheduler that
  // keeps no trigger and no Command (Wine) still tells both.
  task.description = std::string("在") + kUserWords + AccountName(user) + kSidOpen + user.sid + kSidClose +
                     "登录 Windows 时以管理员权限启动虚拟功能键（" + EditionWords(edition_id) +
                     "），不再询问：" + kProgramWords + "\"" + exe_path +
                     "\"。由小键盘托盘图标菜单中的“开机自动启动”设置。";
  // The scheduler takes an account's name where its SID could not be read.
  const std::string user_id = user.sid.empty() ? AccountName(user) : user.sid;
  task.logon_user = user_id;
  task.principal_user = user_id;
  task.logon = TaskLogon::kInteractiveToken;
  task.run_level = TaskRunLevel::kHighest;
  // The scheduler's defaults stop a task after 72 hours and keep it from
  // starting, or stop it, on battery: a keypad runs all day, also on a laptop.
  task.execution_time_limit = "PT0S";
  task.disallow_start_on_batteries = false;
  task.stop_on_batteries = false;
  task.instances = TaskInstances::kIgnoreNew;
  // The default (7) runs a task below normal priority, as a background job:
  // the keypad is what the trader touches, and answers at normal priority.
  task.priority = 4;
  // Quoted: the scheduler splits an unquoted Command at its first space.
  task.command = "\"" + exe_path + "\"";
  task.working_directory = FolderOf(exe_path);
  return task;
}

bool SameProgram(const std::string& command, const std::string& exe_path) {
  return !exe_path.empty() && Comparable(command) == Comparable(exe_path);
}

std::string AutostartNoticeText(TaskFailure why) {
  switch (why) {
    case TaskFailure::kServiceNotRunning:
      return "Windows 的“任务计划程序”服务没有运行。";
    case TaskFailure::kDenied:
      return "没有权限，或者系统策略不允许更改计划任务。";
    case TaskFailure::kNone:
    case TaskFailure::kOther:
      break;
  }
  return "任务计划程序拒绝了这项操作。";
}

std::string ProgramInDescription(const std::string& xml) {
  const std::string description = ElementText(xml, "Description");
  const size_t at = description.find(kProgramWords);
  if (at == std::string::npos) return "";
  const size_t open = description.find('"', at);
  const size_t close = open == std::string::npos ? open : description.find('"', open + 1);
  if (close == std::string::npos) return "";
  return description.substr(open, close - open + 1);
}

std::string UserInDescription(const std::string& xml) {
  const std::string description = ElementText(xml, "Description");
  const size_t at = description.find(kUserWords);
  if (at == std::string::npos) return "";
  const size_t open = description.find(std::string(kSidOpen) + "S-", at);
  if (open == std::string::npos) return "";
  const size_t start = open + std::string(kSidOpen).size();
  const size_t close = description.find(kSidClose, start);
  if (close == std::string::npos) return "";
  return description.substr(start, close - start);
}

std::string LogonUserInTaskXml(const std::string& xml) {
  const size_t open = xml.find("<LogonTrigger>");
  if (open == std::string::npos) return "";
  const size_t close = xml.find("</LogonTrigger>", open);
  if (close == std::string::npos) return "";
  const std::string trigger = xml.substr(open, close - open);
  if (ElementText(trigger, "Enabled") == "false") return "";
  return ElementText(trigger, "UserId");
}

bool SameUser(const std::string& user_id, const TaskUser& user) {
  if (user_id.empty()) return false;
  const std::string id = Comparable(user_id);
  if (!user.sid.empty() && id == Comparable(user.sid)) return true;
  if (!user.domain.empty() && id == Comparable(user.domain + "\\" + user.name)) return true;
  return user.domain.empty() && !user.name.empty() && id == Comparable(user.name);
}

bool StartsAtSignIn(const std::string& xml, const std::string& command, const TaskUser& user) {
  const std::string kept_command = CommandInTaskXml(xml);
  std::string user_id = LogonUserInTaskXml(xml);
  // Only where the scheduler kept no Command (and then no trigger) does the
  // description speak: a task whose trigger was taken away on Windows keeps
  // its Command, and does not start at sign-in.
  const bool wines_copy = kept_command.empty();
  if (wines_copy && user_id.empty() && xml.find("<LogonTrigger>") == std::string::npos)
    user_id = UserInDescription(xml);
  return SameProgram(wines_copy ? ProgramInDescription(xml) : kept_command, command) &&
         SameUser(user_id, user);
}

std::uintptr_t PackedAnswer(const AutostartAnswer& answer) {
  return static_cast<std::uintptr_t>(answer.request) | (answer.available ? 1u : 0u) << 2 |
         (answer.set ? 1u : 0u) << 3 | static_cast<std::uintptr_t>(answer.failure) << 4;
}

AutostartAnswer UnpackedAnswer(std::uintptr_t packed) {
  AutostartAnswer answer;
  answer.request = static_cast<AutostartRequest>(packed & 3);
  answer.available = (packed >> 2 & 1) != 0;
  answer.set = (packed >> 3 & 1) != 0;
  answer.failure = static_cast<TaskFailure>(packed >> 4 & 3);
  return answer;
}

AutostartAnswer AnswerAutostart(TaskScheduler& scheduler, const TaskDefinition& task, const TaskUser& user,
                                AutostartRequest request) {
  AutostartAnswer answer;
  answer.request = request;
  answer.available = user.administrator;
  if (request == AutostartRequest::kOn && answer.available) {
    answer.failure = scheduler.Register(task.folder, task.name, TaskXml(task));
  } else if (request == AutostartRequest::kOff) {
    answer.failure = scheduler.Delete(task.folder, task.name);
  }
  std::string xml;
  answer.set = answer.available && scheduler.RegisteredXml(task.folder, task.name, &xml) &&
               StartsAtSignIn(xml, task.command, user);
  return answer;
}

void AutostartChoice::Start() {
  worker_.Ask(AutostartRequest::kAsk);
}

void AutostartChoice::Choose(bool on) {
  if (!known_.available && on) return;
  // Shown as chosen until the answer tells otherwise: a menu opened again
  // before the scheduler answered shows what the trader chose, and choosing
  // again undoes it (the worker answers in order).
  known_.set = on;
  last_chosen_on_ = on;
  ++changes_asked_;
  worker_.Ask(on ? AutostartRequest::kOn : AutostartRequest::kOff);
}

void AutostartChoice::Answered(const AutostartAnswer& answer) {
  if (answer.request != AutostartRequest::kAsk && changes_asked_ > 0) --changes_asked_;
  // An answer given before a change still waiting for its own (a look at
  // the start, or an earlier change) tells nothing about it.
  const bool set = changes_asked_ > 0 ? known_.set : answer.set;
  known_ = answer;
  known_.set = set;
  answered_set_ = answer.set;
  if (answer.failure == TaskFailure::kNone) return;
  window_.ShowTrayNotice(
      answer.request == AutostartRequest::kOn ? kAutostartOnNoticeTitle : kAutostartOffNoticeTitle,
      AutostartNoticeText(answer.failure));
}

void AutostartChoice::NoAnswer() {
  if (!waiting()) return;
  known_.set = answered_set_;
  window_.ShowTrayNotice(last_chosen_on_ ? kAutostartOnNoticeTitle : kAutostartOffNoticeTitle,
                         kAutostartNoAnswer);
}

}  // namespace keypad
