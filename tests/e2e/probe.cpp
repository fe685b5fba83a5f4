#include "probe.h"

#include <shellapi.h>
#include <tlhelp32.h>

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <cwctype>
#include <iterator>

#include "process_windows.h"

namespace probe {

// ---- results -------------------------------------------------------------

bool Checks::Expect(bool ok, const std::string& what) {
  return Expect(ok, what, "");
}

bool Checks::Expect(bool ok, const std::string& what, const std::string& seen) {
  if (ok) {
    ++passes_;
    std::printf("PASS %s\n", what.c_str());
  } else {
    ++failures_;
    if (seen.empty()) {
      std::printf("FAIL %s\n", what.c_str());
    } else {
      std::printf("FAIL %s (seen: %s)\n", what.c_str(), seen.c_str());
    }
  }
  std::fflush(stdout);
  return ok;
}

void Checks::Note(const std::string& text) {
  std::printf("---- %s\n", text.c_str());
  std::fflush(stdout);
}

void Checks::Skip(const std::string& why) {
  skip_reason_ += (skip_reason_.empty() ? "" : "; ") + why;
  std::printf("SKIP %s\n", why.c_str());
  std::fflush(stdout);
}

// ---- texts ----------------------------------------------------------------

std::wstring FromGbk(const std::string& gbk) {
  if (gbk.empty()) return L"";
  int n =
      MultiByteToWideChar(936, MB_ERR_INVALID_CHARS, gbk.data(), static_cast<int>(gbk.size()), nullptr, 0);
  if (n <= 0) return L"<not GBK>";
  std::wstring out(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(936, 0, gbk.data(), static_cast<int>(gbk.size()), &out[0], n);
  return out;
}

std::string Utf8(const std::wstring& text) {
  if (text.empty()) return "";
  int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr,
                              nullptr);
  std::string out(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &out[0], n, nullptr, nullptr);
  return out;
}

std::wstring Lower(std::wstring text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](wchar_t c) { return static_cast<wchar_t>(std::towlower(c)); });
  return text;
}

std::string Hex(unsigned long value) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "0x%lX", value);
  return buffer;
}

// ---- processes ------------------------------------------------------------

Process Start(const std::wstring& exe, const std::wstring& arguments, DWORD flags) {
  wchar_t folder[MAX_PATH * 4];
  GetCurrentDirectoryW(MAX_PATH * 4, folder);
  std::wstring command = L"\"" + exe + L"\"";
  if (!arguments.empty()) command += L" " + arguments;
  STARTUPINFOW si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  Process process;
  if (!CreateProcessW(nullptr, &command[0], nullptr, nullptr, FALSE, flags, nullptr, folder, &si, &pi)) {
    std::printf("cannot start %s: error %lu\n", Utf8(exe).c_str(), GetLastError());
    return process;
  }
  if (flags & CREATE_SUSPENDED) {
    process.thread = pi.hThread;
  } else {
    CloseHandle(pi.hThread);
  }
  process.handle = pi.hProcess;
  process.id = pi.dwProcessId;
  return process;
}

DWORD WaitScale() {
  static const DWORD scale = [] {
    wchar_t text[16] = L"";
    const DWORD length = GetEnvironmentVariableW(L"KEYPAD_E2E_WAIT_SCALE", text, 16);
    const long value = length > 0 && length < 16 ? wcstol(text, nullptr, 10) : 1;
    return static_cast<DWORD>(value >= 1 && value <= 100 ? value : 1);
  }();
  return scale;
}

namespace {

bool EnvironmentSays(const wchar_t* name) {
  wchar_t text[4] = L"";
  return GetEnvironmentVariableW(name, text, 4) == 1 && text[0] == L'1';
}

}  // namespace

bool Emulated() {
  return EnvironmentSays(L"KEYPAD_E2E_EMULATED");
}

bool WithoutDisplay() {
  return EnvironmentSays(L"KEYPAD_E2E_NO_DISPLAY");
}

bool WaitForExit(const Process& process, DWORD ms, DWORD* code) {
  if (!process.handle) return false;
  if (WaitForSingleObject(process.handle, ms * WaitScale()) != WAIT_OBJECT_0) return false;
  DWORD exit_code = 0;
  GetExitCodeProcess(process.handle, &exit_code);
  if (code) *code = exit_code;
  return true;
}

bool IsRunning(const Process& process) {
  return process.handle && WaitForSingleObject(process.handle, 0) == WAIT_TIMEOUT;
}

void Kill(Process& process) {
  if (process.thread) CloseHandle(process.thread);
  if (!process.handle) return;
  if (IsRunning(process)) {
    TerminateProcess(process.handle, 99);
    WaitForSingleObject(process.handle, 5000);
  }
  CloseHandle(process.handle);
  process = Process{};
}

std::wstring FolderOfThisExe() {
  wchar_t path[MAX_PATH * 4];
  DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH * 4);
  std::wstring text(path, n);
  return text.substr(0, text.find_last_of(L"\\/"));
}

int ThreadCount(DWORD process_id) {
  return process_windows::ThreadCount(process_id);
}

namespace {

std::wstring FileNameOf(const std::wstring& path) {
  return path.substr(path.find_last_of(L"\\/") + 1);
}

std::vector<std::wstring> ModulePathsFromSnapshot(DWORD process_id) {
  std::vector<std::wstring> paths;
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, process_id);
  if (snapshot == INVALID_HANDLE_VALUE) return paths;
  MODULEENTRY32W entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = Module32FirstW(snapshot, &entry); more; more = Module32NextW(snapshot, &entry)) {
    paths.push_back(entry.szExePath);
  }
  CloseHandle(snapshot);
  return paths;
}

bool AskInside(HWND window, probe_hook::Report* ask);

// The same list read by the hook inside the process, through one of its
// windows.
std::vector<std::wstring> ModulePathsFromInside(DWORD process_id) {
  std::vector<std::wstring> paths;
  HWND window = nullptr;
  process_windows::ForEachTopWindow(process_id, [&](HWND found) {
    window = found;
    return false;
  });
  static probe_hook::Report report;
  report.ask = probe_hook::kModules;
  report.change_dpi = 0;
  if (!window || !AskInside(window, &report)) return paths;
  for (int i = 0; i < report.module_count && i < probe_hook::kMaxModules; ++i) {
    paths.push_back(report.modules[i]);
  }
  return paths;
}

}  // namespace

std::vector<std::wstring> ModulePaths(DWORD process_id) {
  std::vector<std::wstring> paths = ModulePathsFromSnapshot(process_id);
  // Toolhelp reads the process's loader list from its memory, which another
  // process cannot reach where the emulator keeps that memory elsewhere than
  // its addresses; a live process always has modules, so an empty list means
  // that, and the process itself is asked.
  return paths.empty() ? ModulePathsFromInside(process_id) : paths;
}

std::vector<std::wstring> ModuleNames(DWORD process_id) {
  std::vector<std::wstring> names;
  for (const std::wstring& path : ModulePaths(process_id)) {
    names.push_back(Lower(FileNameOf(path)));
  }
  return names;
}

std::wstring ModulePath(DWORD process_id, const std::wstring& name) {
  const std::wstring wanted = Lower(name);
  for (const std::wstring& path : ModulePaths(process_id)) {
    if (Lower(FileNameOf(path)) == wanted) return path;
  }
  return L"";
}

// ---- windows --------------------------------------------------------------

std::wstring ClassOf(HWND window) {
  wchar_t name[256] = L"";
  GetClassNameW(window, name, 256);
  return name;
}

std::wstring TextOf(HWND window) {
  // WM_GETTEXT rather than GetWindowText: it reads other processes' controls too.
  // A thread counts as hung while it has not looked at its messages for a
  // while, as a slow (emulated) program's thread may just before its first
  // message loop: ask again until the time is up.
  wchar_t text[1024] = L"";
  DWORD_PTR length = 0;
  const bool answered = WaitUntil(
      [&] {
        return SendMessageTimeoutW(window, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG,
                                   2000 * WaitScale(), &length) != 0 ||
               !IsWindow(window);
      },
      2000);
  if (!answered || !IsWindow(window)) return L"<no answer>";
  return std::wstring(text, std::min<size_t>(length, 1023));
}

HWND FindTopLevel(DWORD process_id, const std::wstring& cls, DWORD ms) {
  HWND found = nullptr;
  WaitUntil(
      [&] {
        process_windows::ForEachTopWindow(process_id, [&](HWND window) {
          const std::wstring seen = ClassOf(window);
          // A message box may carry the same title; it is never the one looked for.
          if (seen == L"#32770" || seen != cls) return true;
          found = window;
          return false;
        });
        return found != nullptr;
      },
      ms);
  return found;
}

std::vector<HWND> MessageBoxes(DWORD process_id) {
  std::vector<HWND> boxes;
  process_windows::ForEachTopWindow(process_id, [&](HWND window) {
    if (ClassOf(window) == L"#32770" && IsWindowVisible(window)) boxes.push_back(window);
    return true;
  });
  return boxes;
}

std::wstring MessageBoxText(HWND box) {
  HWND text = GetDlgItem(box, 0xFFFF);
  return text ? TextOf(text) : L"";
}

RECT WindowRect(HWND window) {
  RECT rect{};
  GetWindowRect(window, &rect);
  return rect;
}

RECT ClientRectInParent(HWND child) {
  RECT rect = WindowRect(child);
  MapWindowPoints(nullptr, GetParent(child), reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

bool MakeForeground(HWND window, DWORD ms) {
  return WaitUntil(
      [&] {
        if (GetForegroundWindow() == window) return true;
        SetForegroundWindow(window);
        Sleep(20);
        return GetForegroundWindow() == window;
      },
      ms);
}

void Settle(HWND window) {
  DWORD_PTR ignored = 0;
  SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 2000 * WaitScale(), &ignored);
  Sleep(50);
  SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 2000 * WaitScale(), &ignored);
}

namespace {

// Has the hook library read, inside the process of `window`'s thread, what
// `ask` asks (its request fields: ask, change_dpi, suggested, paint_at) and
// fills in the rest; false if the hook could not report.
bool AskInside(HWND window, probe_hook::Report* ask) {
  HANDLE mapping = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                      sizeof(probe_hook::Report), probe_hook::kMappingName);
  if (!mapping) return false;
  auto* report = static_cast<probe_hook::Report*>(
      MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, sizeof(probe_hook::Report)));
  bool ok = false;
  HMODULE library = LoadLibraryW((FolderOfThisExe() + L"\\probe_hook.dll").c_str());
  auto proc =
      library
          ? reinterpret_cast<HOOKPROC>(reinterpret_cast<void*>(GetProcAddress(library, "ProbeCallWndProc")))
          : nullptr;
  if (report && proc) {
    report->ask = ask->ask;
    report->change_dpi = ask->change_dpi;
    report->suggested = ask->suggested;
    report->paint_at = ask->paint_at;
    report->done = 0;
    report->count = 0;
    DWORD thread = GetWindowThreadProcessId(window, nullptr);
    HHOOK hook = SetWindowsHookExW(WH_CALLWNDPROC, proc, library, thread);
    if (hook) {
      DWORD_PTR ignored = 0;
      SendMessageTimeoutW(window, RegisterWindowMessageW(probe_hook::kReportMessage), 0, 0, SMTO_ABORTIFHUNG,
                          5000 * WaitScale(), &ignored);
      UnhookWindowsHookEx(hook);
      ok = report->done == 1;
      if (ok) *ask = *report;
    }
  }
  if (report) UnmapViewOfFile(report);
  CloseHandle(mapping);
  return ok;
}

}  // namespace

bool ReadInside(HWND main, probe_hook::Report* out) {
  out->ask = probe_hook::kEverything;
  out->change_dpi = 0;
  return AskInside(main, out);
}

bool ChangeDpiInside(HWND main, int dpi, const RECT& suggested, probe_hook::Report* out) {
  out->ask = probe_hook::kEverything;
  out->change_dpi = dpi;
  out->suggested = suggested;
  return AskInside(main, out);
}

COLORREF PaintedPixel(HWND window, POINT screen) {
  static probe_hook::Report report;
  report.ask = probe_hook::kPaint;
  report.change_dpi = 0;
  report.paint_at = screen;
  ScreenToClient(window, &report.paint_at);
  return AskInside(window, &report) ? report.painted : CLR_INVALID;
}

ZOrderWatch::ZOrderWatch(HWND main) {
  mapping_ = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                sizeof(probe_hook::ZOrderMoves), probe_hook::kZOrderMappingName);
  if (!mapping_) return;
  block_ = static_cast<probe_hook::ZOrderMoves*>(
      MapViewOfFile(mapping_, FILE_MAP_ALL_ACCESS, 0, 0, sizeof(probe_hook::ZOrderMoves)));
  library_ = LoadLibraryW((FolderOfThisExe() + L"\\probe_hook.dll").c_str());
  auto proc =
      library_
          ? reinterpret_cast<HOOKPROC>(reinterpret_cast<void*>(GetProcAddress(library_, "ProbeWatchZOrder")))
          : nullptr;
  if (!block_ || !proc) return;
  block_->window = main;
  block_->moves = 0;
  hook_ = SetWindowsHookExW(WH_CALLWNDPROC, proc, library_, GetWindowThreadProcessId(main, nullptr));
  // The hook comes into the keypad with the next message sent to its thread.
  DWORD_PTR ignored = 0;
  if (hook_) SendMessageTimeoutW(main, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 5000, &ignored);
}

ZOrderWatch::~ZOrderWatch() {
  if (hook_) UnhookWindowsHookEx(hook_);
  if (block_) UnmapViewOfFile(block_);
  if (mapping_) CloseHandle(mapping_);
}

LONG ZOrderWatch::Moves() const {
  return block_ ? InterlockedCompareExchange(&block_->moves, 0, 0) : -1;
}

LONG ExStyleInside(HWND main) {
  static probe_hook::Report report;
  return ReadInside(main, &report) ? report.ex_style : 0;
}

bool LayoutInside(HWND window, UINT_PTR* layout, BYTE (*scans)[256]) {
  static probe_hook::Report report;
  report.ask = probe_hook::kLayout;
  report.change_dpi = 0;
  if (!AskInside(window, &report)) return false;
  *layout = report.layout;
  std::copy(std::begin(report.layout_scans), std::end(report.layout_scans), std::begin(*scans));
  return true;
}

bool TouchScreenInside(HWND window) {
  static probe_hook::Report report;
  report.ask = probe_hook::kTouchScreen;
  report.change_dpi = 0;
  return AskInside(window, &report) && report.touch_screen == 1;
}

// ---- key events -----------------------------------------------------------

namespace {

CRITICAL_SECTION g_lock;
std::vector<KeyEvent> g_events;
HANDLE g_hook_thread = nullptr;
DWORD g_hook_thread_id = 0;
HANDLE g_hook_ready = nullptr;
bool g_hook_ok = false;

LRESULT CALLBACK HookProc(int code, WPARAM wparam, LPARAM lparam) {
  if (code == HC_ACTION) {
    const auto* info = reinterpret_cast<const KBDLLHOOKSTRUCT*>(lparam);
    KeyEvent event{info->vkCode, info->scanCode, info->flags, info->dwExtraInfo, wparam, GetTickCount()};
    EnterCriticalSection(&g_lock);
    g_events.push_back(event);
    LeaveCriticalSection(&g_lock);
  }
  return CallNextHookEx(nullptr, code, wparam, lparam);
}

DWORD WINAPI HookThread(void*) {
  HHOOK hook = SetWindowsHookExW(WH_KEYBOARD_LL, HookProc, GetModuleHandleW(nullptr), 0);
  MSG msg;
  PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE);  // the thread's queue, for WM_QUIT
  g_hook_ok = hook != nullptr;
  SetEvent(g_hook_ready);
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
  if (hook) UnhookWindowsHookEx(hook);
  return 0;
}

}  // namespace

bool KeyRecorder::Start() {
  InitializeCriticalSection(&g_lock);
  g_hook_ready = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  g_hook_thread = CreateThread(nullptr, 0, HookThread, nullptr, 0, &g_hook_thread_id);
  WaitForSingleObject(g_hook_ready, 5000);
  return g_hook_ok;
}

void KeyRecorder::Stop() {
  if (!g_hook_thread) return;
  PostThreadMessageW(g_hook_thread_id, WM_QUIT, 0, 0);
  WaitForSingleObject(g_hook_thread, 5000);
  CloseHandle(g_hook_thread);
  g_hook_thread = nullptr;
}

void KeyRecorder::Clear() {
  EnterCriticalSection(&g_lock);
  g_events.clear();
  LeaveCriticalSection(&g_lock);
}

std::vector<KeyEvent> KeyRecorder::Events() {
  EnterCriticalSection(&g_lock);
  std::vector<KeyEvent> copy = g_events;
  LeaveCriticalSection(&g_lock);
  return copy;
}

std::vector<KeyEvent> KeyRecorder::Take() {
  std::vector<KeyEvent> taken;
  EnterCriticalSection(&g_lock);
  taken.swap(g_events);
  LeaveCriticalSection(&g_lock);
  return taken;
}

size_t KeyRecorder::Count() {
  EnterCriticalSection(&g_lock);
  const size_t count = g_events.size();
  LeaveCriticalSection(&g_lock);
  return count;
}

std::vector<KeyEvent> KeyRecorder::WaitFor(size_t count, DWORD ms, DWORD quiet_ms) {
  WaitUntil([&] { return Events().size() >= count; }, ms);
  Sleep(quiet_ms);
  return Events();
}

std::string Describe(const std::vector<KeyEvent>& events) {
  if (events.empty()) return "no events";
  std::string text;
  for (const KeyEvent& e : events) {
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "%s%s %s scan=%lu flags=%s extra=%lu", text.empty() ? "" : ", ",
                  Hex(e.vk).c_str(), e.up() ? "up" : "down", e.scan, Hex(e.flags).c_str(),
                  static_cast<unsigned long>(e.extra));
    text += buffer;
  }
  return text;
}

// ---- tray -----------------------------------------------------------------

bool TrayIconExists(HWND window, UINT id) {
  NOTIFYICONDATAW data{};
  data.cbSize = NOTIFYICONDATAW_V1_SIZE;
  data.hWnd = window;
  data.uID = id;
  data.uFlags = 0;
  return Shell_NotifyIconW(NIM_MODIFY, &data) != FALSE;
}

bool DeleteTrayIcon(HWND window, UINT id) {
  NOTIFYICONDATAW data{};
  data.cbSize = NOTIFYICONDATAW_V1_SIZE;
  data.hWnd = window;
  data.uID = id;
  return Shell_NotifyIconW(NIM_DELETE, &data) != FALSE;
}

// ---- the runner on the Linux side -------------------------------------------

namespace {

bool SendButton(DWORD flags) {
  INPUT input = {};
  input.type = INPUT_MOUSE;
  input.mi.dwFlags = flags;
  return SendInput(1, &input, sizeof(INPUT)) == 1;
}

std::string InputError() {
  return "error SetCursorPos or SendInput: " + std::to_string(GetLastError());
}

// A left click at a screen point through the system's input queue: the
// pointer moves there, then the button goes down and up, which Wine routes to
// the window under the point as it would a mouse's.
std::string ClickThroughInput(int x, int y) {
  if (!SetCursorPos(x, y) || !SendButton(MOUSEEVENTF_LEFTDOWN) || !SendButton(MOUSEEVENTF_LEFTUP)) {
    return InputError();
  }
  return "ok clicked " + std::to_string(x) + " " + std::to_string(y) + " through the input queue";
}

// The same as the runner's drag: press at one place, move there in two steps
// a tenth of a second apart, release.
std::string DragThroughInput(int x1, int y1, int x2, int y2) {
  if (!SetCursorPos(x1, y1) || !SendButton(MOUSEEVENTF_LEFTDOWN)) return InputError();
  Sleep(100);
  SetCursorPos((x1 + x2) / 2, (y1 + y2) / 2);
  Sleep(100);
  SetCursorPos(x2, y2);
  Sleep(100);
  if (!SendButton(MOUSEEVENTF_LEFTUP)) return InputError();
  return "ok dragged through the input queue";
}

// The same as the runner's hold: the button goes down at one place and stays
// down for `ms`; then, where `leave_ms` >= 0, the pointer moves to (x2, y2)
// and stays there, still down, for `leave_ms`; then the button goes up.
std::string HoldThroughInput(int x, int y, int ms, int x2, int y2, int leave_ms) {
  if (!SetCursorPos(x, y) || !SendButton(MOUSEEVENTF_LEFTDOWN)) return InputError();
  Sleep(static_cast<DWORD>(ms));
  if (leave_ms >= 0) {
    SetCursorPos(x2, y2);
    Sleep(static_cast<DWORD>(leave_ms));
  }
  if (!SendButton(MOUSEEVENTF_LEFTUP)) return InputError();
  return "ok held through the input queue";
}

}  // namespace

std::string AskHost(const std::string& request, DWORD ms) {
  int x = 0, y = 0, x2 = 0, y2 = 0, hold = 0, leave = 0;
  char end = 0;
  if (WithoutDisplay() && std::sscanf(request.c_str(), "hold %d %d %d%c", &x, &y, &hold, &end) == 3) {
    return HoldThroughInput(x, y, hold, 0, 0, -1);
  }
  if (WithoutDisplay() &&
      std::sscanf(request.c_str(), "hold %d %d %d %d %d %d%c", &x, &y, &hold, &x2, &y2, &leave, &end) == 6) {
    return HoldThroughInput(x, y, hold, x2, y2, leave);
  }
  if (WithoutDisplay() && std::sscanf(request.c_str(), "click %d %d%c", &x, &y, &end) == 2) {
    return ClickThroughInput(x, y);
  }
  if (WithoutDisplay() && std::sscanf(request.c_str(), "drag %d %d %d %d%c", &x, &y, &x2, &y2, &end) == 4) {
    return DragThroughInput(x, y, x2, y2);
  }
  DeleteFileW(L"host-reply");
  FILE* file = _wfopen(L"host-request.tmp", L"wb");
  if (!file) return "error cannot write the request";
  std::fputs((request + "\n").c_str(), file);
  std::fclose(file);
  // Renamed into place, so the runner never reads half a request.
  MoveFileExW(L"host-request.tmp", L"host-request", MOVEFILE_REPLACE_EXISTING);
  std::string reply = "error no reply from the runner";
  WaitUntil(
      [&] {
        FILE* in = _wfopen(L"host-reply", L"rb");
        if (!in) return false;
        char line[1024] = "";
        if (!std::fgets(line, sizeof line, in)) line[0] = '\0';
        std::fclose(in);
        reply = line;
        while (!reply.empty() && (reply.back() == '\n' || reply.back() == '\r')) reply.pop_back();
        DeleteFileW(L"host-reply");
        return true;
      },
      ms);
  return reply;
}

bool UnderWine() {
  HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  return ntdll && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

bool ReadWholeFile(const std::wstring& path, std::string* bytes) {
  HANDLE file =
      CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                  OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  bytes->clear();
  char buffer[4096];
  DWORD got = 0;
  while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0) bytes->append(buffer, got);
  CloseHandle(file);
  return true;
}

std::wstring LinuxPidOf(const std::string& exe_name, std::string* why) {
  // By its name, and by the Wine prefix in its environment, which is ours.
  wchar_t prefix[MAX_PATH * 4];
  DWORD n = GetEnvironmentVariableW(L"WINEPREFIX", prefix, MAX_PATH * 4);
  if (n == 0 || n >= MAX_PATH * 4) {
    *why = "WINEPREFIX is not in the environment";
    return L"";
  }
  const std::string want = "WINEPREFIX=" + Utf8(std::wstring(prefix, n));
  std::vector<std::wstring> found;
  WIN32_FIND_DATAW entry;
  HANDLE search = FindFirstFileW(L"Z:\\proc\\*", &entry);
  if (search == INVALID_HANDLE_VALUE) {
    *why = "Z:\\proc cannot be listed";
    return L"";
  }
  do {
    std::wstring pid = entry.cFileName;
    if (pid.empty() || pid.find_first_not_of(L"0123456789") != std::wstring::npos) continue;
    std::string stat, environment;
    if (!ReadWholeFile(L"Z:\\proc\\" + pid + L"\\stat", &stat)) continue;
    // The kernel keeps the first 15 bytes of a name.
    if (stat.find("(" + exe_name.substr(0, 15) + ")") == std::string::npos) continue;
    if (!ReadWholeFile(L"Z:\\proc\\" + pid + L"\\environ", &environment)) continue;
    // Whole NUL-delimited entries only.
    const std::string nul(1, '\0');
    if ((nul + environment + nul).find(nul + want + nul) == std::string::npos) continue;
    found.push_back(pid);
  } while (FindNextFileW(search, &entry));
  FindClose(search);
  if (found.size() != 1) {
    *why = std::to_string(found.size()) + " Linux processes named " + exe_name + " in this prefix";
    return L"";
  }
  return found[0];
}

bool WriteBytes(const std::wstring& path, const std::string& bytes) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  bool ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
            written == bytes.size();
  CloseHandle(file);
  return ok;
}

}  // namespace probe
