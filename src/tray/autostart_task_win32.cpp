/*
 * Carries out autostart_task's scheduler and account requests on Win32. Each TaskScheduler call
 * sets up COM for itself, connects to this computer's Task Scheduler service and works on one
 * folder and task, turning HRESULTs into TaskFailure through TaskFailureOf. Account facts come
 * from the process token, the session's WTS queries and NetAPI's local groups; the WTS and NetAPI
 * functions are looked up at run time. Win32AutostartWorker queues requests under a critical
 * section and an auto-reset event. One thread, started by the first Ask, works out the user and
 * the task once, answers each request with AnswerAutostart and posts the packed answer to the
 * window last set.
 */
#include "tray/autostart_task_win32.h"

// clang-format off
#include <windows.h>
#include <lm.h>
#include <sddl.h>
#include <taskschd.h>
#include <wtsapi32.h>
// clang-format on

#include <deque>
#include <memory>
#include <utility>
#include <vector>

#include "foundation/bind_by_name_win32.h"
#include "foundation/com_win32.h"
#include "foundation/text_win32.h"
#include "foundation/window_messages.h"

namespace keypad {

namespace {

// The scheduler of this computer, connected as the user the keypad runs as.
HRESULT Connect(Com<ITaskService>& service) {
  HRESULT result = Com32().create_instance(__uuidof(::TaskScheduler), nullptr, CLSCTX_INPROC_SERVER,
                                           __uuidof(ITaskService), service.OutVoid());
  if (FAILED(result)) return result;
  // Empty VARIANTs for server, user, domain and password connect to the local computer with the
  // caller's own token.
  Variant server, user, domain, password;
  return service->Connect(server.get(), user.get(), domain.get(), password.get());
}

HRESULT GetFolder(ITaskService* service, const std::string& path, Com<ITaskFolder>& folder) {
  Bstr name(Widen(path));
  return service->GetFolder(name.get(), folder.Out());
}

// The folder, made where it is not there yet (its name without the leading
// backslash, under the root).
HRESULT GetOrMakeFolder(ITaskService* service, const std::string& path, Com<ITaskFolder>& folder) {
  // Any failure of this lookup, not only a missing folder, leads on to making it.
  if (SUCCEEDED(GetFolder(service, path, folder))) return S_OK;
  Com<ITaskFolder> root;
  HRESULT result = GetFolder(service, "\\", root);
  if (FAILED(result)) return result;
  // "\\Mirevak" becomes "Mirevak": CreateFolder on the root takes the name without the leading
  // backslash.
  Bstr name(Widen(path.substr(path.find_first_not_of('\\'))));
  // An empty security descriptor gives the new folder the scheduler's default security.
  Variant sddl;
  result = root->CreateFolder(name.get(), sddl.get(), folder.Out());
  // Made meanwhile by the other edition.
  if (result == HRESULT_FROM_WIN32(ERROR_ALREADY_EXISTS)) return GetFolder(service, path, folder);
  return result;
}

// The scheduler reports a missing folder or task with either of these two codes.
bool NotThere(HRESULT result) {
  return result == HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND) ||
         result == HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND);
}

// The folder goes with its last task, so that nothing of the keypad stays
// behind in the scheduler; one that still holds anything stays.
void DeleteFolderIfEmpty(ITaskService* service, ITaskFolder* folder, const std::string& path) {
  Com<IRegisteredTaskCollection> tasks;
  Com<ITaskFolderCollection> folders;
  // Both counts start at 1, so any query that fails leaves the folder in place.
  LONG task_count = 1, folder_count = 1;
  // TASK_ENUM_HIDDEN counts hidden tasks too, so a folder that holds only hidden tasks is not
  // taken for empty.
  if (FAILED(folder->GetTasks(TASK_ENUM_HIDDEN, tasks.Out())) || FAILED(tasks->get_Count(&task_count)) ||
      FAILED(folder->GetFolders(0, folders.Out())) || FAILED(folders->get_Count(&folder_count)) ||
      task_count != 0 || folder_count != 0) {
    return;
  }
  Com<ITaskFolder> root;
  if (FAILED(GetFolder(service, "\\", root))) return;
  Bstr name(Widen(path.substr(path.find_first_not_of('\\'))));
  // Its result is ignored: a folder that cannot be removed stays, and the task's deletion still
  // counts as done.
  root->DeleteFolder(name.get(), 0);
}

TaskFailure Failure(HRESULT result) {
  return TaskFailureOf(static_cast<std::uint32_t>(result));
}

}  // namespace

bool Win32TaskScheduler::RegisteredXml(const std::string& folder, const std::string& name, std::string* xml) {
  ComApartment com;
  Com<ITaskService> service;
  Com<ITaskFolder> task_folder;
  Com<IRegisteredTask> task;
  // A failure to set up COM, to connect or to find the folder all read as "no such task".
  if (!com.ok() || FAILED(Connect(service)) || FAILED(GetFolder(service.get(), folder, task_folder)))
    return false;
  Bstr task_name(Widen(name));
  Bstr text;
  // Both a missing task and unreadable XML give false, and `*xml` is left untouched.
  if (FAILED(task_folder->GetTask(task_name.get(), task.Out())) || FAILED(task->get_Xml(text.Out())))
    return false;
  *xml = Narrow(text.text());
  return true;
}

TaskFailure Win32TaskScheduler::Register(const std::string& folder, const std::string& name,
                                         const std::string& xml) {
  ComApartment com;
  if (!com.ok()) return TaskFailure::kOther;
  Com<ITaskService> service;
  Com<ITaskFolder> task_folder;
  HRESULT result = Connect(service);
  // Only registering makes the folder; Delete never creates one.
  if (SUCCEEDED(result)) result = GetOrMakeFolder(service.get(), folder, task_folder);
  if (FAILED(result)) return Failure(result);
  Bstr task_name(Widen(name)), text(Widen(xml));
  // Who it runs as is in the XML's principal; nothing here overrides it.
  Variant user, password, sddl;
  Com<IRegisteredTask> task;
  // TASK_CREATE_OR_UPDATE rewrites an existing task of the same name, so registering again, e.g.
  // after the exe moved, replaces the old Command instead of failing.
  result = task_folder->RegisterTask(task_name.get(), text.get(), TASK_CREATE_OR_UPDATE, user.get(),
                                     password.get(), TASK_LOGON_INTERACTIVE_TOKEN, sddl.get(), task.Out());
  // S_OK maps to TaskFailure::kNone.
  return Failure(result);
}

TaskFailure Win32TaskScheduler::Delete(const std::string& folder, const std::string& name) {
  ComApartment com;
  if (!com.ok()) return TaskFailure::kOther;
  Com<ITaskService> service;
  Com<ITaskFolder> task_folder;
  HRESULT result = Connect(service);
  if (FAILED(result)) return Failure(result);
  result = GetFolder(service.get(), folder, task_folder);
  // A missing folder means the task is already gone, so removal succeeds without touching
  // anything.
  if (NotThere(result)) return TaskFailure::kNone;
  if (FAILED(result)) return Failure(result);
  Bstr task_name(Widen(name));
  result = task_folder->DeleteTask(task_name.get(), 0);
  // A task already gone also counts as removed, and it too lets an emptied folder be cleaned up.
  if (NotThere(result)) result = S_OK;
  if (SUCCEEDED(result)) DeleteFolderIfEmpty(service.get(), task_folder.get(), folder);
  return Failure(result);
}

namespace {

std::string SidText(PSID sid) {
  wchar_t* text = nullptr;
  // A SID that cannot be converted gives "", the value TaskUser::sid uses for "could not be read".
  if (!ConvertSidToStringSidW(sid, &text)) return "";
  std::string sid_text = Narrow(text);
  LocalFree(text);
  return sid_text;
}

// The user this process runs as: elevated, an administrator.
TaskUser OwnUser() {
  TaskUser user;
  HANDLE token = nullptr;
  // A token that cannot be opened returns a TaskUser whose texts are all empty, skipping the SID
  // fallback below.
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return user;
  DWORD size = 0;
  // This first call, without a buffer, only learns the size; its failure is expected.
  GetTokenInformation(token, TokenUser, nullptr, 0, &size);
  std::vector<BYTE> buffer(size);
  if (size && GetTokenInformation(token, TokenUser, buffer.data(), size, &size)) {
    PSID sid = reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid;
    user.sid = SidText(sid);
    // A name or domain longer than 255 characters makes the lookup fail and leaves both empty.
    wchar_t name[256], domain[256];
    DWORD name_size = 256, domain_size = 256;
    SID_NAME_USE use;
    if (LookupAccountSidW(nullptr, sid, name, &name_size, domain, &domain_size, &use)) {
      user.name = Narrow(name);
      user.domain = Narrow(domain);
    }
  }
  CloseHandle(token);
  // A task's name needs some name; the SID is the user's too.
  if (user.name.empty()) user.name = user.sid;
  return user;
}

// One text the session tells about itself; "" where it cannot be asked.
std::wstring SessionText(WTS_INFO_CLASS what) {
  decltype(&::WTSQuerySessionInformationW) query = nullptr;
  decltype(&::WTSFreeMemory) free_memory = nullptr;
  // Where wtsapi32.dll or either function cannot be found, the text is "", as for a session that
  // cannot be asked.
  if (!FindSystemFunction(&query, "wtsapi32.dll", "WTSQuerySessionInformationW") ||
      !FindSystemFunction(&free_memory, "wtsapi32.dll", "WTSFreeMemory"))
    return L"";
  wchar_t* text = nullptr;
  DWORD bytes = 0;
  // WTS_CURRENT_SESSION is the session this process runs in, the desktop the keypad is shown on.
  if (!query(WTS_CURRENT_SERVER_HANDLE, WTS_CURRENT_SESSION, what, &text, &bytes) || !text) return L"";
  std::wstring value = text;
  free_memory(text);
  return value;
}

std::string AccountSid(const std::wstring& account) {
  BYTE sid[SECURITY_MAX_SID_SIZE];
  DWORD sid_size = sizeof sid;
  wchar_t domain[256];
  DWORD domain_size = 256;
  SID_NAME_USE use;
  // Any failure, including a domain name longer than the buffer, gives "".
  if (!LookupAccountNameW(nullptr, account.c_str(), sid, &sid_size, domain, &domain_size, &use)) return "";
  return SidText(sid);
}

// The local name of the Administrators group (it is translated).
std::wstring AdministratorsName() {
  // The well-known SID is the same on every computer; the group's name is read from it because the
  // local name differs by language and the group list below holds names.
  BYTE sid[SECURITY_MAX_SID_SIZE];
  DWORD sid_size = sizeof sid;
  if (!CreateWellKnownSid(WinBuiltinAdministratorsSid, nullptr, sid, &sid_size)) return L"";
  wchar_t name[256], domain[256];
  DWORD name_size = 256, domain_size = 256;
  SID_NAME_USE use;
  if (!LookupAccountSidW(nullptr, sid, name, &name_size, domain, &domain_size, &use)) return L"";
  return name;
}

// Whether `account` ("DOMAIN\\name") is in this computer's Administrators:
// the local groups it is in, also through a domain group, hold the group's
// (translated) name.
AccountDesk::Membership Administrators(const std::wstring& account) {
  using Membership = AccountDesk::Membership;
  decltype(&::NetUserGetLocalGroups) local_groups = nullptr;
  decltype(&::NetApiBufferFree) free_buffer = nullptr;
  const std::wstring administrators = AdministratorsName();
  if (administrators.empty() || !FindSystemFunction(&local_groups, "netapi32.dll", "NetUserGetLocalGroups") ||
      !FindSystemFunction(&free_buffer, "netapi32.dll", "NetApiBufferFree"))
    return Membership::kUnknown;
  BYTE* buffer = nullptr;
  DWORD read = 0, total = 0;
  // Level 0 returns names only. LG_INCLUDE_INDIRECT adds local groups reached through a domain
  // group, and MAX_PREFERRED_LENGTH lets the system size the buffer, so every group comes back in
  // one call.
  const NET_API_STATUS status = local_groups(nullptr, account.c_str(), 0, LG_INCLUDE_INDIRECT, &buffer,
                                             MAX_PREFERRED_LENGTH, &read, &total);
  // Any failure, such as an account the system cannot find, is kUnknown, and the caller then
  // leaves the decision to the scheduler.
  if (status != NERR_Success || !buffer) {
    if (buffer) free_buffer(buffer);
    return Membership::kUnknown;
  }
  bool member = false;
  const auto* groups = reinterpret_cast<const LOCALGROUP_USERS_INFO_0*>(buffer);
  for (DWORD i = 0; i < read && !member; ++i) {
    // Names are compared without regard to case; a null entry never matches.
    member = groups[i].lgrui0_name && lstrcmpiW(groups[i].lgrui0_name, administrators.c_str()) == 0;
  }
  free_buffer(buffer);
  return member ? Membership::kMember : Membership::kNotMember;
}

class Win32AccountDesk : public AccountDesk {
 public:
  TaskUser ProcessUser() override { return OwnUser(); }
  std::string SessionUserName() override { return Narrow(SessionText(WTSUserName)); }
  std::string SessionDomain() override { return Narrow(SessionText(WTSDomainName)); }
  std::string SidOf(const std::string& account) override { return AccountSid(Widen(account)); }
  Membership InAdministrators(const std::string& account) override { return Administrators(Widen(account)); }
};

}  // namespace

std::string ThisExePath() {
  std::vector<wchar_t> path(MAX_PATH);
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return "";
    // A result equal to the buffer size means the path was cut short, so the buffer doubles and
    // the call is tried again: a 300-character path fails at 260 and fits at 520.
    if (length < path.size()) return Narrow(std::wstring(path.data(), length));
    path.resize(path.size() * 2);
  }
}

struct Win32AutostartWorker::Shared {
  Shared() {
    InitializeCriticalSection(&lock);
    // The event resets itself: a SetEvent made before the wait is kept, and it wakes a single
    // wait.
    wake = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  }
  ~Shared() {
    if (wake) CloseHandle(wake);
    DeleteCriticalSection(&lock);
  }
  Shared(const Shared&) = delete;
  Shared& operator=(const Shared&) = delete;

  // The next request, false once the keypad let go of the worker.
  bool Take(AutostartRequest* request, HWND* to) {
    for (;;) {
      EnterCriticalSection(&lock);
      // Stopping is checked first, so requests still queued are dropped once the keypad has let
      // go.
      const bool stop = stopping;
      const bool have = !stop && !requests.empty();
      if (have) {
        *request = requests.front();
        requests.pop_front();
        *to = window;
      }
      LeaveCriticalSection(&lock);
      if (stop) return false;
      if (have) return true;
      // One wake may stand for several pushed requests; the loop drains the queue before waiting
      // again.
      WaitForSingleObject(wake, INFINITE);
    }
  }

  std::string edition_id;
  CRITICAL_SECTION lock;
  HANDLE wake = nullptr;
  std::deque<AutostartRequest> requests;
  HWND window = nullptr;
  bool stopping = false;
};

namespace {

DWORD WINAPI AnswerRequests(void* parameter) {
  const std::unique_ptr<std::shared_ptr<Win32AutostartWorker::Shared>> hold(
      static_cast<std::shared_ptr<Win32AutostartWorker::Shared>*>(parameter));
  Win32AutostartWorker::Shared& shared = **hold;
  ComApartment com;
  Win32TaskScheduler scheduler;
  // Who and where are asked once, here too: the session's user may take the
  // domain's time to tell.
  std::unique_ptr<TaskUser> user;
  TaskDefinition task;
  AutostartRequest request;
  HWND window = nullptr;
  while (shared.Take(&request, &window)) {
    if (!user) {
      Win32AccountDesk accounts;
      user = std::make_unique<TaskUser>(SessionTaskUser(accounts));
      task = StartWithWindowsTask(shared.edition_id, ThisExePath(), *user);
    }
    const AutostartAnswer answer = AnswerAutostart(scheduler, task, *user, request);
    // The answer travels packed in WPARAM; the keypad's thread unpacks it with UnpackedAnswer.
    PostMessageW(window, kAutostartAnswered, static_cast<WPARAM>(PackedAnswer(answer)), 0);
  }
  return 0;
}

}  // namespace

Win32AutostartWorker::Win32AutostartWorker(std::string edition_id) : shared_(std::make_shared<Shared>()) {
  shared_->edition_id = std::move(edition_id);
}

Win32AutostartWorker::~Win32AutostartWorker() {
  // The thread is not joined: it ends at its next Take, and its own reference keeps Shared alive
  // until then, even while a scheduler call is still running.
  EnterCriticalSection(&shared_->lock);
  shared_->stopping = true;
  LeaveCriticalSection(&shared_->lock);
  SetEvent(shared_->wake);
}

void Win32AutostartWorker::SetWindow(HWND window) {
  EnterCriticalSection(&shared_->lock);
  shared_->window = window;
  LeaveCriticalSection(&shared_->lock);
}

void Win32AutostartWorker::Ask(AutostartRequest request) {
  // The thread starts on the first request. Its handle is closed at once because the thread is
  // never joined. If CreateThread fails, this request is dropped and the next Ask tries again.
  if (!started_) {
    auto* hold = new std::shared_ptr<Shared>(shared_);
    HANDLE thread = CreateThread(nullptr, 0, AnswerRequests, hold, 0, nullptr);
    if (!thread) {
      delete hold;
      return;
    }
    CloseHandle(thread);
    started_ = true;
  }
  EnterCriticalSection(&shared_->lock);
  shared_->requests.push_back(request);
  LeaveCriticalSection(&shared_->lock);
  SetEvent(shared_->wake);
}

}  // namespace keypad
