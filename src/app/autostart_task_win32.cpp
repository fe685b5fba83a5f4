/*
 * Each Win32TaskScheduler method opens its own COM apartment and connects to the Task Scheduler.
 * It then finds the task folder and acts on one task, turning the HRESULT into a TaskFailure
 * through TaskFailureOf. Register makes the folder on demand, and Delete removes it once it holds
 * nothing. Missing folders and tasks count as success when deleting. CurrentTaskUser and
 * ThisExePath supply the signed-in user's name and SID and this exe's full path.
 */
#include "app/autostart_task_win32.h"

// clang-format off
#include <windows.h>
#include <sddl.h>
#include <taskschd.h>
// clang-format on

#include <vector>

#include "app/com_win32.h"
#include "app/text_win32.h"

namespace keypad {

namespace {

// The scheduler of this computer, connected as the user the keypad runs as.
HRESULT Connect(Com<ITaskService>& service) {
  HRESULT result = Com32().create_instance(__uuidof(::TaskScheduler), nullptr, CLSCTX_INPROC_SERVER,
                                           __uuidof(ITaskService), service.OutVoid());
  if (FAILED(result)) return result;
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
  // An existing folder is used as it is; only when looking it up fails is it made under the root.
  if (SUCCEEDED(GetFolder(service, path, folder))) return S_OK;
  Com<ITaskFolder> root;
  HRESULT result = GetFolder(service, "\\", root);
  if (FAILED(result)) return result;
  // Leading backslashes are dropped, so "\Mirevak" becomes "Mirevak".
  Bstr name(Widen(path.substr(path.find_first_not_of('\\'))));
  Variant sddl;
  result = root->CreateFolder(name.get(), sddl.get(), folder.Out());
  // Made meanwhile by the other edition.
  if (result == HRESULT_FROM_WIN32(ERROR_ALREADY_EXISTS)) return GetFolder(service, path, folder);
  return result;
}

// Both codes mean absent: a missing folder and a missing task are each reported with one or the
// other.
bool NotThere(HRESULT result) {
  return result == HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND) ||
         result == HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND);
}

// The folder goes with its last task, so that nothing of the keypad stays
// behind in the scheduler; one that still holds anything stays.
void DeleteFolderIfEmpty(ITaskService* service, ITaskFolder* folder, const std::string& path) {
  Com<IRegisteredTaskCollection> tasks;
  Com<ITaskFolderCollection> folders;
  LONG task_count = 1, folder_count = 1;
  // Any failed query, or any task left in the folder (hidden ones included, by TASK_ENUM_HIDDEN)
  // or any subfolder, keeps the folder.
  if (FAILED(folder->GetTasks(TASK_ENUM_HIDDEN, tasks.Out())) || FAILED(tasks->get_Count(&task_count)) ||
      FAILED(folder->GetFolders(0, folders.Out())) || FAILED(folders->get_Count(&folder_count)) ||
      task_count != 0 || folder_count != 0) {
    return;
  }
  Com<ITaskFolder> root;
  if (FAILED(GetFolder(service, "\\", root))) return;
  Bstr name(Widen(path.substr(path.find_first_not_of('\\'))));
  // The result is ignored: the task is already gone, and a folder that stays behind is harmless.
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
  // Any failure along the chain answers false, the same as no task, and `xml` is written only on
  // success.
  if (!com.ok() || FAILED(Connect(service)) || FAILED(GetFolder(service.get(), folder, task_folder)))
    return false;
  Bstr task_name(Widen(name));
  Bstr text;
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
  // A failure to connect or to make the folder is mapped like any other scheduler failure.
  if (SUCCEEDED(result)) result = GetOrMakeFolder(service.get(), folder, task_folder);
  if (FAILED(result)) return Failure(result);
  Bstr task_name(Widen(name)), text(Widen(xml));
  // Who it runs as is in the XML's principal; nothing here overrides it.
  Variant user, password, sddl;
  Com<IRegisteredTask> task;
  // TASK_CREATE_OR_UPDATE replaces a task already registered under this name.
  result = task_folder->RegisterTask(task_name.get(), text.get(), TASK_CREATE_OR_UPDATE, user.get(),
                                     password.get(), TASK_LOGON_INTERACTIVE_TOKEN, sddl.get(), task.Out());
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
  // With no folder there is no task either, so there is nothing to delete.
  if (NotThere(result)) return TaskFailure::kNone;
  if (FAILED(result)) return Failure(result);
  Bstr task_name(Widen(name));
  result = task_folder->DeleteTask(task_name.get(), 0);
  if (NotThere(result)) result = S_OK;
  // The folder is cleaned up only after the task is deleted or was already gone.
  if (SUCCEEDED(result)) DeleteFolderIfEmpty(service.get(), task_folder.get(), folder);
  return Failure(result);
}

TaskUser CurrentTaskUser() {
  TaskUser user;
  HANDLE token = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return user;
  DWORD size = 0;
  // This call only learns the needed size. A size of 0 means it failed, and the buffer then stays
  // empty.
  GetTokenInformation(token, TokenUser, nullptr, 0, &size);
  std::vector<BYTE> buffer(size);
  if (size && GetTokenInformation(token, TokenUser, buffer.data(), size, &size)) {
    PSID sid = reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid;
    wchar_t* text = nullptr;
    if (ConvertSidToStringSidW(sid, &text)) {
      user.sid = Narrow(text);
      LocalFree(text);
    }
    // A name longer than these buffers makes the lookup fail, which leaves the name to the SID
    // fallback below. The domain is fetched but not kept.
    wchar_t name[256], domain[256];
    DWORD name_size = 256, domain_size = 256;
    SID_NAME_USE use;
    if (LookupAccountSidW(nullptr, sid, name, &name_size, domain, &domain_size, &use))
      user.name = Narrow(name);
  }
  CloseHandle(token);
  // A task's name needs some name; the SID is the user's too.
  if (user.name.empty()) user.name = user.sid;
  return user;
}

std::string ThisExePath() {
  std::vector<wchar_t> path(MAX_PATH);
  for (;;) {
    // A path that fills the buffer comes back with length equal to the buffer's size. The loop
    // then doubles the buffer (260, 520, 1040, ...) until the path fits, and an empty string means
    // the call failed.
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return "";
    if (length < path.size()) return Narrow(std::wstring(path.data(), length));
    path.resize(path.size() * 2);
  }
}

}  // namespace keypad
