// The keypad runs elevated, so it must not run code that somebody without
// administrator rights could put in its way: a SkinH_EL.dll in the current
// directory when its own cannot be written, a winmm.dll or dwmapi.dll planted
// beside the exe (or a DLL that a system DLL imports, which only the load
// configuration keeps out, on Windows 10), or a handler registered for the
// help link's scheme. The DLLs planted here are stand-ins of ours
// (stand_in.cpp) that leave a file beside themselves when a process maps
// them; the handler is link_handler.cpp.
//
// Also here: the INI engine against the platform's profile functions
// (ini_diff.cpp), run inside this harness.
#include <windows.h>
// After windows.h, which it needs.
#include <tlhelp32.h>

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

#include "helpers.h"

namespace e2e {
namespace {

using probe::Lower;

std::wstring FullPath(const std::wstring& relative) {
  wchar_t full[MAX_PATH * 4];
  const DWORD n = GetFullPathNameW(relative.c_str(), MAX_PATH * 4, full, nullptr);
  return std::wstring(full, n);
}

std::wstring FolderOf(const std::wstring& path) {
  const size_t last = path.find_last_of(L'\\');
  return last == std::wstring::npos ? std::wstring() : path.substr(0, last);
}

std::wstring NameOf(const std::wstring& path) {
  return path.substr(path.find_last_of(L'\\') + 1);
}

std::wstring SystemFolder() {
  wchar_t folder[MAX_PATH];
  const UINT n = GetSystemDirectoryW(folder, MAX_PATH);
  return std::wstring(folder, n < MAX_PATH ? n : 0);
}

bool Exists(const std::wstring& path) {
  return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// The stand-in DLL `name` as the build made it.
std::wstring StandIn(const wchar_t* name) {
  return probe::FolderOfThisExe() + L"\\stand_in\\" + name;
}

// The file a stand-in leaves beside itself when a process maps it.
std::wstring MarkerOf(const std::wstring& dll) {
  return dll + L".loaded";
}

// Where the module `name` (any case) of a process comes from; empty if none.
std::wstring ModuleFolder(DWORD process_id, const std::wstring& name) {
  return FolderOf(probe::ModulePath(process_id, name));
}

std::string Join(const std::vector<std::wstring>& texts) {
  std::string joined;
  for (const std::wstring& t : texts) joined += (joined.empty() ? "" : ", ") + Utf8(t);
  return joined.empty() ? "nothing" : joined;
}

// The processes a process started that are still running.
std::vector<std::wstring> ChildrenOf(DWORD process_id) {
  std::vector<std::wstring> children;
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return children;
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry)) {
    if (entry.th32ParentProcessID == process_id && entry.th32ProcessID != process_id) {
      children.push_back(std::wstring(entry.szExeFile) + L" (" + std::to_wstring(entry.th32ProcessID) + L")");
    }
  }
  CloseHandle(snapshot);
  return children;
}

bool Asked(Run& run, const std::string& request, const std::string& what) {
  const std::string reply = probe::AskHost(request);
  return run.checks.Expect(reply.rfind("ok", 0) == 0, what, reply);
}

const wchar_t kBindingFailure[] =
    L"运行时出错!\r\n\r\n错误信息：无法找到指定DLL库文件“SkinH_EL.dll”中的输出命令“SkinH_AttachRes”\r\n";

// ---- the engine: beside the exe or not at all ------------------------------------

// The exe's folder cannot be written (as one only administrators may write to,
// run by a user whose keypad was never started there before), so the engine
// is missing; somebody's SkinH_EL.dll waits in the current directory, where a
// load by the bare name would find it.
void ScenarioEngineNotFromCurrentDirectory(Run& run) {
  auto& c = run.checks;
  const std::wstring planted = FullPath(L"SkinH_EL.dll");
  if (!c.Expect(CopyFileW(StandIn(L"SkinH_EL.dll").c_str(), planted.c_str(), FALSE) != FALSE,
                "a stand-in SkinH_EL.dll in the keypad's current directory, not its exe's folder",
                Utf8(planted))) {
    return;
  }
  if (!Asked(run, "protect run", "the exe's folder is made read-only")) return;
  c.Expect(!WriteBytes(L"run\\probe.txt", "x"), "nothing can be written there");

  run.keypad = probe::Start(run.exe);
  std::vector<HWND> boxes;
  probe::WaitUntil([&] { return !(boxes = probe::MessageBoxes(run.keypad.id)).empty(); }, 10000);
  if (c.Expect(boxes.size() == 1, "the failure box of the binding appears", std::to_string(boxes.size()))) {
    c.Expect(probe::MessageBoxText(boxes[0]) == kBindingFailure, "naming SkinH_EL.dll and SkinH_AttachRes",
             Utf8(probe::MessageBoxText(boxes[0])));
    c.Expect(ModuleFolder(run.keypad.id, L"SkinH_EL.dll").empty(), "while no SkinH_EL.dll is loaded",
             Utf8(ModuleFolder(run.keypad.id, L"SkinH_EL.dll")));
    PostMessageW(boxes[0], WM_COMMAND, IDOK, 0);
  }
  DWORD code = 0;
  const bool ended = probe::WaitForExit(run.keypad, 5000, &code);
  c.Expect(ended && code == 0xFFFFFFFF, "dismissed, the keypad ends with exit code -1", probe::Hex(code));
  probe::Kill(run.keypad);
  c.Expect(!Exists(MarkerOf(planted)), "the stand-in was never loaded", Utf8(MarkerOf(planted)));
  c.Expect(!Exists(L"run\\SkinH_EL.dll"), "and no engine was written into the read-only folder");
  Asked(run, "unprotect", "the exe's folder is writable again");
}

// ---- system libraries: from the system folder only ------------------------------

// Wine's load order of one DLL for the programs of one name started during
// this object's life: the value `dll` of the key DllOverrides under
// HKEY_CURRENT_USER\Software\Wine\AppDefaults\<exe name>, read when a
// process starts (the environment's WINEDLLOVERRIDES does not reach processes
// started from inside Wine).
class DllLoadOrder {
 public:
  DllLoadOrder(const std::wstring& exe_name, const wchar_t* dll, const std::wstring& order)
      : key_(L"Software\\Wine\\AppDefaults\\" + exe_name + L"\\DllOverrides"), dll_(dll) {
    HKEY key = nullptr;
    set_ = RegCreateKeyExW(HKEY_CURRENT_USER, key_.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key,
                           nullptr) == ERROR_SUCCESS &&
           RegSetValueExW(key, dll, 0, REG_SZ, reinterpret_cast<const BYTE*>(order.c_str()),
                          static_cast<DWORD>((order.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
    if (key) RegCloseKey(key);
  }
  ~DllLoadOrder() { RegDeleteKeyValueW(HKEY_CURRENT_USER, key_.c_str(), dll_.c_str()); }
  DllLoadOrder(const DllLoadOrder&) = delete;
  DllLoadOrder& operator=(const DllLoadOrder&) = delete;
  bool set() const { return set_; }

 private:
  std::wstring key_, dll_;
  bool set_ = false;
};

// Copies of winmm.dll and dwmapi.dll beside the exe: neither is a known DLL,
// so an import of either would be looked for there first. The click needs
// winmm, the engine's caption colours dwmapi.
void ScenarioPlantedSystemDlls(Run& run) {
  auto& c = run.checks;
  const std::wstring folder = FullPath(L"run");
  const std::wstring winmm = folder + L"\\winmm.dll", dwmapi = folder + L"\\dwmapi.dll";
  c.Expect(CopyFileW(StandIn(L"winmm.dll").c_str(), winmm.c_str(), FALSE) &&
               CopyFileW(StandIn(L"dwmapi.dll").c_str(), dwmapi.c_str(), FALSE),
           "stand-ins of winmm.dll and dwmapi.dll beside the exe");
  // Left to itself this Wine maps its own built-in winmm and dwmapi whatever
  // lies beside the exe, and a stand-in could never run even if the keypad
  // looked there; as on Windows, which has none built in, a file found on
  // the search path comes first.
  const DllLoadOrder winmm_found_first(NameOf(run.exe), L"winmm", L"native,builtin");
  const DllLoadOrder dwmapi_found_first(NameOf(run.exe), L"dwmapi", L"native,builtin");
  c.Expect(winmm_found_first.set() && dwmapi_found_first.set(),
           "this Wine takes a winmm.dll or dwmapi.dll it finds before its own");
  probe::KeyRecorder recorder;
  if (!c.Expect(recorder.Start(), "a low-level keyboard hook is installed")) return;
  if (!StartTarget(run) || !StartKeypad(run) || !FocusTarget(run)) return;
  c.Expect(Checked(run.Control("选择框1")), "the sound is on");

  // A key with the sound on: the click takes winmm.
  Click(run.Control("按钮9"));
  const std::vector<probe::KeyEvent> seen = recorder.WaitFor(2, 2000, 60);
  c.Expect(seen.size() == 2 && seen[0].vk == '7', "the key 7 types", probe::Describe(seen));
  const std::wstring system = Lower(SystemFolder());
  const bool winmm_loaded =
      probe::WaitUntil([&] { return !ModuleFolder(run.keypad.id, L"winmm.dll").empty(); }, 3000);
  c.Expect(winmm_loaded && Lower(ModuleFolder(run.keypad.id, L"winmm.dll")) == system,
           "the click's winmm.dll comes from the system folder",
           Utf8(ModuleFolder(run.keypad.id, L"winmm.dll")));
  c.Expect(Lower(ModuleFolder(run.keypad.id, L"dwmapi.dll")) == system,
           "the engine's dwmapi.dll comes from the system folder",
           Utf8(ModuleFolder(run.keypad.id, L"dwmapi.dll")));

  std::vector<std::wstring> from_folder;
  for (const std::wstring& path : probe::ModulePaths(run.keypad.id)) {
    const std::wstring name = Lower(NameOf(path));
    if (Lower(FolderOf(path)) == Lower(folder) && name != Lower(NameOf(run.exe)) && name != L"skinh_el.dll") {
      from_folder.push_back(path);
    }
  }
  c.Expect(from_folder.empty(), "nothing from the exe's folder is loaded but the exe and SkinH_EL.dll",
           Join(from_folder));
  c.Expect(!Exists(MarkerOf(winmm)) && !Exists(MarkerOf(dwmapi)), "neither stand-in was ever loaded",
           std::string(Exists(MarkerOf(winmm)) ? "winmm.dll " : "") +
               (Exists(MarkerOf(dwmapi)) ? "dwmapi.dll" : ""));
  ExpectClosesCleanly(run);
  recorder.Stop();
}

// ---- DLLs that system DLLs import: the load configuration ------------------------

// The DependentLoadFlags the loader found in the image of a process's exe (the
// first module), read from its memory; -1 without a load configuration.
int DependentLoadFlagsOf(DWORD process_id) {
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, process_id);
  if (snapshot == INVALID_HANDLE_VALUE) return -1;
  MODULEENTRY32W exe{};
  exe.dwSize = sizeof exe;
  const bool found = Module32FirstW(snapshot, &exe) != FALSE;
  CloseHandle(snapshot);
  HANDLE process = found ? OpenProcess(PROCESS_VM_READ, FALSE, process_id) : nullptr;
  if (!process) return -1;
  const BYTE* base = exe.modBaseAddr;
  auto read = [&](const void* at, void* into, size_t n) {
    SIZE_T got = 0;
    return ReadProcessMemory(process, at, into, n, &got) && got == n;
  };
  IMAGE_DOS_HEADER dos{};
  IMAGE_NT_HEADERS nt{};
  IMAGE_LOAD_CONFIG_DIRECTORY config{};
  int flags = -1;
  if (read(base, &dos, sizeof dos) && read(base + dos.e_lfanew, &nt, sizeof nt)) {
    const IMAGE_DATA_DIRECTORY entry = nt.OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_LOAD_CONFIG];
    // Reserved1 in this MinGW-w64's winnt.h, DependentLoadFlags in newer ones.
    const size_t through_flags = offsetof(IMAGE_LOAD_CONFIG_DIRECTORY, Reserved1) + sizeof config.Reserved1;
    if (entry.VirtualAddress && entry.Size >= through_flags &&
        read(base + entry.VirtualAddress, &config, through_flags) && config.Size >= through_flags) {
      flags = config.Reserved1;
    }
  }
  CloseHandle(process);
  return flags;
}

// A copy of `exe` at `copy` with no load configuration: data-directory entry
// 10 cleared, as the linker left it before the step after the link.
bool CopyWithoutLoadConfig(const std::wstring& exe, const std::wstring& copy) {
  std::string bytes;
  if (!probe::ReadWholeFile(exe, &bytes) || bytes.size() < sizeof(IMAGE_DOS_HEADER)) return false;
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(bytes.data());
  if (dos->e_lfanew <= 0 || bytes.size() < dos->e_lfanew + sizeof(IMAGE_NT_HEADERS)) return false;
  auto* nt = reinterpret_cast<IMAGE_NT_HEADERS*>(&bytes[dos->e_lfanew]);
  nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_LOAD_CONFIG] = IMAGE_DATA_DIRECTORY{};
  return WriteBytes(copy, bytes);
}

std::string WineVersion() {
  using Version = const char*(CDECL*)();
  const auto get = reinterpret_cast<Version>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version")));
  return get ? std::string("Wine ") + get() : "this system";
}

// A stand-in planted beside an exe, which says whether a process ran it.
struct Planting {
  std::wstring dll;  // empty if it could not be planted
  bool Loaded() const { return Exists(MarkerOf(dll)); }
};

Planting PlantBeside(const std::wstring& exe, const wchar_t* name) {
  Planting p{FolderOf(exe) + L"\\" + name};
  if (!CopyFileW(StandIn(name).c_str(), p.dll.c_str(), FALSE)) p.dll.clear();
  return p;
}

// version.dll is no known DLL, and the keypad does not import it; this Wine's
// user32.dll does, so the loader maps it while it resolves the keypad's own
// imports, before the keypad's first line (on Windows other system DLLs
// stand in that place). With DependentLoadFlags LOAD_LIBRARY_SEARCH_SYSTEM32
// in the load configuration Windows 10 (1607 and later) looks for it in the
// system folder only.
//
// Whether this Wine does is found out against a copy of the same exe without
// the load configuration, in a folder of its own with the same DLL planted:
// only if that copy runs the planted DLL does the keypad's not running it show
// the flag at work. Left to itself this Wine maps its own built-in version.dll
// whatever it finds in the exe's folder (and lists it under the planted
// file's path), so both run with a load order that takes a DLL found on the
// search path first, as Windows, which has no built-in DLLs, does.
void ScenarioPlantedDependencyDll(Run& run) {
  auto& c = run.checks;
  const wchar_t kDll[] = L"version.dll";
  const std::wstring exe = FullPath(run.exe), control_exe = FullPath(L"control\\" + NameOf(run.exe));
  CreateDirectoryW(FullPath(L"control").c_str(), nullptr);
  if (!c.Expect(CopyWithoutLoadConfig(exe, control_exe), "a copy of the exe without its load configuration",
                Utf8(control_exe))) {
    return;
  }
  Planting keypad = PlantBeside(exe, kDll), control = PlantBeside(control_exe, kDll);
  if (!c.Expect(!keypad.dll.empty() && !control.dll.empty(), "a stand-in version.dll beside each")) return;
  const DllLoadOrder found_first(NameOf(exe), L"version", L"native,builtin");
  if (!c.Expect(found_first.set(), "this Wine takes a version.dll it finds before its own")) return;

  // The copy first, alone: started, its window up (its imports long resolved), ended.
  probe::Process copy = probe::Start(control_exe);
  c.Expect(probe::FindTopLevel(copy.id, kMainClass, 15000) != nullptr, "the copy starts");
  const int copy_flags = DependentLoadFlagsOf(copy.id);
  c.Expect(copy_flags == -1, "the copy's image has no load configuration", std::to_string(copy_flags));
  probe::Kill(copy);

  if (!StartKeypad(run)) return;
  const int flags = DependentLoadFlagsOf(run.keypad.id);
  c.Expect(flags == LOAD_LIBRARY_SEARCH_SYSTEM32,
           "the keypad's image asks for its imports' imports from the system folder only "
           "(DependentLoadFlags 0x800)",
           std::to_string(flags));

  const std::string about =
      WineVersion() + ": a version.dll planted beside the exe (imported by user32.dll, not by the keypad)";
  if (!control.Loaded()) {
    c.Note(about + " was not run even without the load configuration, so this run cannot tell whether " +
           "DependentLoadFlags is honoured");
  } else if (!keypad.Loaded()) {
    c.Note(about + " runs without the load configuration and not with it: DependentLoadFlags is honoured");
  } else {
    c.Note("NOTE: " + about +
           " runs with the load configuration as without it: this Wine does not honour DependentLoadFlags. " +
           "Windows 10 (1607 and later) does: there the DLLs the keypad's imports import come from the " +
           "system folder only.");
  }
  c.Expect(!keypad.Loaded() || control.Loaded(), "the load configuration never lets in more than without it");
  c.Expect(probe::MessageBoxes(run.keypad.id).empty(), "the keypad shows no message box");
  ExpectClosesCleanly(run);
}

// ---- the help link: started by the desktop's shell --------------------------------

// Registers link_handler.exe for "tencent://" links. On Windows a registration
// for the user alone (HKEY_CURRENT_USER\Software\Classes, no administrator
// rights needed) shows through HKEY_CLASSES_ROOT, which is how somebody would
// get their program run; this Wine's ShellExecute reads the machine's part of
// HKEY_CLASSES_ROOT only (measured), so the handler is registered there.
bool RegisterLinkHandler(const std::wstring& report) {
  const std::wstring command =
      L"\"" + probe::FolderOfThisExe() + L"\\link_handler.exe\" \"" + report + L"\" \"%1\"";
  HKEY scheme = nullptr, open = nullptr;
  bool ok = RegCreateKeyExW(HKEY_CLASSES_ROOT, L"tencent", 0, nullptr, 0, KEY_WRITE, nullptr, &scheme,
                            nullptr) == ERROR_SUCCESS;
  if (ok) {
    const wchar_t kName[] = L"URL:tencent";
    ok = RegSetValueExW(scheme, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(kName), sizeof kName) ==
             ERROR_SUCCESS &&
         RegSetValueExW(scheme, L"URL Protocol", 0, REG_SZ, reinterpret_cast<const BYTE*>(L""),
                        sizeof(wchar_t)) == ERROR_SUCCESS &&
         RegCreateKeyExW(scheme, L"shell\\open\\command", 0, nullptr, 0, KEY_WRITE, nullptr, &open,
                         nullptr) == ERROR_SUCCESS &&
         RegSetValueExW(open, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(command.c_str()),
                        static_cast<DWORD>((command.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
  }
  if (open) RegCloseKey(open);
  if (scheme) RegCloseKey(scheme);
  return ok;
}

void ScenarioHelpLink(Run& run) {
  auto& c = run.checks;
  const std::wstring report = FullPath(L"link-opened.txt");
  if (!c.Expect(RegisterLinkHandler(report), "a handler of tencent:// links is registered")) return;
  if (!StartKeypad(run)) return;
  HWND help = nullptr;
  for (size_t i = 0; i < run.edition.controls.size(); ++i) {
    if (run.edition.controls[i].action == Action::kHelp) help = run.Control(i);
  }
  if (!c.Expect(help != nullptr, "the keypad has its help button")) return;

  Click(help);
  std::string opened;
  probe::WaitUntil([&] { return (opened = FileBytes(report.c_str())).find("\r\n") != std::string::npos; },
                   10000);
  unsigned long pid = 0, parent = 0;
  char parent_name[MAX_PATH] = "", link[1024] = "";
  const bool read = std::sscanf(opened.c_str(), "pid %lu parent %lu %259s link %1023s", &pid, &parent,
                                parent_name, link) == 4;
  // This Wine's desktop shell (explorer.exe) answers the way to its
  // ShellExecute; where no shell does, nothing opens at all.
  c.Expect(read, "a click on the help button opens the link", Quoted(opened));
  c.Expect(std::string(link).rfind("tencent://Message/?menu=yes&exe=&uin=", 0) == 0, "the help link",
           std::string(link));
  c.Expect(read && parent != run.keypad.id, "its handler is not started by the keypad",
           std::to_string(parent) + " " + parent_name);
  c.Expect(Lower(probe::FromGbk(parent_name)) == L"explorer.exe",
           "but by the desktop's shell, with its rights", parent_name);
  c.Expect(ChildrenOf(run.keypad.id).empty(), "the keypad has started no process",
           Join(ChildrenOf(run.keypad.id)));
  c.Expect(probe::MessageBoxes(run.keypad.id).empty(), "and shows no message box");
  ExpectClosesCleanly(run);
}

// ---- the INI engine and the platform's profile functions ---------------------------

void RunIniDiff(Run& run, const std::wstring& arguments) {
  auto& c = run.checks;
  const std::wstring command = L"\"" + probe::FolderOfThisExe() + L"\\ini_diff.exe\" " + arguments;
  // Its files go into the run's empty folder.
  const ChildOutput output = RunForOutput(command, L"run", INFINITE);
  if (!c.Expect(output.started, "ini_diff starts", Utf8(command))) return;
  const DWORD code = output.exit_code;

  std::string last;
  for (const std::string& line : output.Lines()) {
    if (line.rfind("FAIL case", 0) == 0) {
      c.Expect(false, line.substr(5));
    } else if (!line.empty()) {
      c.Note(line);
      last = line;
    }
  }
  c.Expect(code == 0 && last.rfind("ok ", 0) == 0, "our INI engine reads and writes as the platform does",
           "exit code " + std::to_string(code) + ": " + last);
}

void ScenarioIniDifferential(Run& run) {
  RunIniDiff(run, L"");
}

void ScenarioIniDifferentialLong(Run& run) {
  RunIniDiff(run, L"1 3000");
}

[[maybe_unused]] const bool kAdded = AddScenarios({
    {"engine-not-from-current-directory", ScenarioEngineNotFromCurrentDirectory,
     "exe folder read-only, a SkinH_EL.dll in the current directory: the failure box, not that DLL"},
    {"planted-system-dlls", ScenarioPlantedSystemDlls,
     "winmm.dll and dwmapi.dll planted beside the exe are not loaded; the system's are"},
    {"planted-dependency-dll", ScenarioPlantedDependencyDll,
     "a version.dll that a system DLL imports, planted beside the exe: whether the load configuration keeps "
     "it "
     "out (a note says what this Wine does)"},
    {"help-link", ScenarioHelpLink,
     "the help link's handler is started by the desktop's shell, not the keypad"},
    {"ini-differential", ScenarioIniDifferential,
     "our INI engine against GetPrivateProfileStringA/WritePrivateProfileStringA, 300 files", Runs::kOnce},
    {"ini-differential-long", ScenarioIniDifferentialLong, "the same over 3000 files of another seed",
     Runs::kByHand},
});

}  // namespace
}  // namespace e2e
