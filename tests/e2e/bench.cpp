// The keypad's benchmarks: a Windows console program that runs beside the
// keypad in the same Wine session (started by scripts/bench) and measures
//
//   1. start-up: process start to main window shown, keypad.exe against a
//      bare Win32 window program (bare_window.exe), each start from a fresh
//      folder, the kinds interleaved; where a warm start's time goes, from the
//      phases the programs mark themselves (kStartupPhaseMessage); and the
//      size of the skin engine the keypad writes;
//   2. click to first key event: BM_CLICK on the digit 1 until a low-level
//      keyboard hook in this process sees the key press, against the same on
//      a bare window's standard button that sends the key 1 (the floor); and
//      the arrow down held with the pointer: the gaps between its repeats
//      against the system's keyboard rate;
//   3. typing a 6-digit code: the gaps between the digits and before Enter,
//      as the hook sees them, and the keypad's CPU time during the typing;
//   4. start-up with a hostile 10 MiB SN.ini (a million keys): the keypad's
//      CPU time to the end of its start-up, against a start with a normal one;
//   5. memory: the working set, peak working set and private bytes of the
//      keypad and of the bare window program, idle after their start-up.
//
//   bench.exe [--runs 21] [--clicks 50] [--typings 5]
//
// The current folder holds bin\keypad.exe, bin\bare_window.exe and
// bin\target.exe; the runs are made in runs\ beside it. Prints the results
// and a table with each target; exits 0 when every measurement could be
// made (met or missed), 1 when one could not.
#include <windows.h>
// After windows.h: GetProcessMemoryInfo of kernel32 (PSAPI version 2).
#include <psapi.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "editions/edition.h"
#include "foundation/shared_names.h"
#include "foundation/startup_phases.h"
#include "probe.h"
#include "target.h"

namespace {

using probe::WriteBytes;

// ---- time -------------------------------------------------------------------

double g_ticks_per_ms = 0;

// Milliseconds on the performance counter, which every thread of this process
// reads alike.
double NowMs() {
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  return static_cast<double>(now.QuadPart) / g_ticks_per_ms;
}

// ---- numbers ----------------------------------------------------------------

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The value below which `fraction` of them lie (nearest rank).
double Percentile(std::vector<double> values, double fraction) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  size_t rank = static_cast<size_t>(fraction * static_cast<double>(values.size()) + 0.999999);
  rank = std::min(std::max<size_t>(rank, 1), values.size());
  return values[rank - 1];
}

double Min(const std::vector<double>& v) {
  return v.empty() ? 0 : *std::min_element(v.begin(), v.end());
}
double Max(const std::vector<double>& v) {
  return v.empty() ? 0 : *std::max_element(v.begin(), v.end());
}

std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Format(const char* format, ...) {
  char buffer[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  return buffer;
}

// ---- the table ----------------------------------------------------------------

struct Row {
  std::string what;
  std::string result;
  std::string target;   // empty: shown for information
  std::string verdict;  // PASS, MISS, ERROR or empty
};

std::vector<Row> g_rows;
bool g_incomplete = false;

void AddRow(const std::string& what, const std::string& result, const std::string& target, bool met) {
  g_rows.push_back({what, result, target, met ? "PASS" : "MISS"});
}
void AddInfo(const std::string& what, const std::string& result) {
  g_rows.push_back({what, result, "", ""});
}
void AddError(const std::string& what, const std::string& why) {
  g_rows.push_back({what, why, "", "ERROR"});
  g_incomplete = true;
}

void PrintTable() {
  size_t w0 = 11, w1 = 6, w2 = 6;
  for (const Row& r : g_rows) {
    w0 = std::max(w0, r.what.size());
    w1 = std::max(w1, r.result.size());
    w2 = std::max(w2, r.target.size());
  }
  const std::string rule(w0 + w1 + w2 + 6 + 7, '-');
  std::printf("%s\n%-*s  %-*s  %-*s  %s\n%s\n", rule.c_str(), static_cast<int>(w0), "measurement",
              static_cast<int>(w1), "result", static_cast<int>(w2), "target", "verdict", rule.c_str());
  for (const Row& r : g_rows) {
    std::printf("%-*s  %-*s  %-*s  %s\n", static_cast<int>(w0), r.what.c_str(), static_cast<int>(w1),
                r.result.c_str(), static_cast<int>(w2), r.target.empty() ? "-" : r.target.c_str(),
                r.verdict.empty() ? "(info)" : r.verdict.c_str());
  }
  std::printf("%s\n", rule.c_str());
}

// ---- files and processes -------------------------------------------------------

const wchar_t kKeypadExe[] = L"keypad.exe";
const wchar_t kBareExe[] = L"bare_window.exe";
const wchar_t kTargetExe[] = L"target.exe";
const wchar_t kBareClass[] = L"KeypadBenchBare";

std::wstring FullPath(const std::wstring& path) {
  wchar_t full[MAX_PATH * 4];
  DWORD n = GetFullPathNameW(path.c_str(), MAX_PATH * 4, full, nullptr);
  return n ? std::wstring(full, n) : path;
}

// A new folder runs\<name> holding copies of `files` (a bare name is taken
// from bin\, a path as it is). Every measured start gets one of its own.
std::wstring NewRunFolder(const std::wstring& name, const std::vector<std::wstring>& files) {
  CreateDirectoryW(L"runs", nullptr);
  std::wstring folder = FullPath(L"runs\\" + name);
  CreateDirectoryW(folder.c_str(), nullptr);
  for (const std::wstring& file : files) {
    std::wstring from = file.find(L'\\') == std::wstring::npos ? L"bin\\" + file : file;
    std::wstring base = file.substr(file.find_last_of(L'\\') + 1);
    if (!CopyFileW(from.c_str(), (folder + L"\\" + base).c_str(), FALSE)) {
      std::printf("cannot copy %s into %s (error %lu)\n", probe::Utf8(from).c_str(),
                  probe::Utf8(folder).c_str(), GetLastError());
    }
  }
  return folder;
}

// Starts `folder`\`exe` with `folder` as its current folder.
probe::Process StartIn(const std::wstring& folder, const std::wstring& exe,
                       const std::wstring& arguments = L"") {
  std::wstring path = folder + L"\\" + exe;
  std::wstring command = L"\"" + path + L"\"" + (arguments.empty() ? L"" : L" " + arguments);
  STARTUPINFOW si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  probe::Process process;
  if (!CreateProcessW(path.c_str(), &command[0], nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &si,
                      &pi)) {
    std::printf("cannot start %s: error %lu\n", probe::Utf8(path).c_str(), GetLastError());
    return process;
  }
  CloseHandle(pi.hThread);
  process.handle = pi.hProcess;
  process.id = pi.dwProcessId;
  return process;
}

// The top-level window of class `cls` that belongs to `process_id`, or null.
// One class search rather than a walk over every window: this runs every
// millisecond while a program starts.
HWND WindowOf(DWORD process_id, const wchar_t* cls) {
  for (HWND w = FindWindowExW(nullptr, nullptr, cls, nullptr); w;
       w = FindWindowExW(nullptr, w, cls, nullptr)) {
    DWORD pid = 0;
    GetWindowThreadProcessId(w, &pid);
    if (pid == process_id) return w;
  }
  return nullptr;
}

// Closes a program as a user would; false if it had to be killed.
bool CloseProgram(probe::Process& process, HWND window) {
  if (window) PostMessageW(window, WM_CLOSE, 0, 0);
  bool ended = probe::WaitForExit(process, 5000, nullptr);
  probe::Kill(process);
  return ended;
}

bool IsReady(HWND keypad) {
  return IsWindowVisible(keypad) && (GetWindowLongW(keypad, GWL_EXSTYLE) & WS_EX_NOACTIVATE) != 0;
}

// A keypad that has finished its start-up, and its main window.
struct Keypad {
  probe::Process process;
  HWND main = nullptr;
};

bool StartKeypad(const std::wstring& folder, Keypad* keypad) {
  keypad->process = StartIn(folder, kKeypadExe);
  if (!keypad->process.handle) return false;
  bool ready = probe::WaitUntil(
      [&] {
        keypad->main = WindowOf(keypad->process.id, keypad::kMainClass);
        return keypad->main && IsReady(keypad->main);
      },
      15000);
  if (!ready) std::printf("the keypad did not finish its start-up within 15 s\n");
  return ready;
}

HWND Control(const Keypad& keypad, const char* gbk_name) {
  int index = keypad::FindControl(keypad::StandardEdition(), gbk_name);
  return index < 0 ? nullptr : GetDlgItem(keypad.main, keypad::kFirstControlId + index);
}

// ---- key events with performance-counter times ------------------------------------

struct KeyEvent {
  DWORD vk;
  bool up;
  bool injected;
  double ms;  // NowMs() when the hook saw it
};

CRITICAL_SECTION g_lock;
std::vector<KeyEvent> g_events;
DWORD g_hook_thread_id = 0;

LRESULT CALLBACK HookProc(int code, WPARAM wparam, LPARAM lparam) {
  if (code == HC_ACTION) {
    const double now = NowMs();  // first, before anything else costs time
    const auto* info = reinterpret_cast<const KBDLLHOOKSTRUCT*>(lparam);
    EnterCriticalSection(&g_lock);
    g_events.push_back(
        {info->vkCode, (info->flags & LLKHF_UP) != 0, (info->flags & LLKHF_INJECTED) != 0, now});
    LeaveCriticalSection(&g_lock);
  }
  return CallNextHookEx(nullptr, code, wparam, lparam);
}

bool g_hook_ok = false;

DWORD WINAPI HookThread(void* ready) {
  HHOOK hook = SetWindowsHookExW(WH_KEYBOARD_LL, HookProc, GetModuleHandleW(nullptr), 0);
  MSG msg;
  PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE);  // the queue for WM_QUIT
  // Above normal, so that the hook answers the moment its event comes.
  SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_HIGHEST);
  g_hook_ok = hook != nullptr;
  SetEvent(static_cast<HANDLE>(ready));
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
  if (hook) UnhookWindowsHookEx(hook);
  return 0;
}

class Hook {
 public:
  bool Start() {
    InitializeCriticalSection(&g_lock);
    HANDLE ready = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    thread_ = CreateThread(nullptr, 0, HookThread, ready, 0, &g_hook_thread_id);
    WaitForSingleObject(ready, 5000);
    CloseHandle(ready);
    return g_hook_ok;
  }
  void Stop() {
    if (!thread_) return;
    PostThreadMessageW(g_hook_thread_id, WM_QUIT, 0, 0);
    WaitForSingleObject(thread_, 5000);
    CloseHandle(thread_);
    thread_ = nullptr;
  }
  void Clear() {
    EnterCriticalSection(&g_lock);
    g_events.clear();
    LeaveCriticalSection(&g_lock);
  }
  std::vector<KeyEvent> Events() {
    EnterCriticalSection(&g_lock);
    std::vector<KeyEvent> copy = g_events;
    LeaveCriticalSection(&g_lock);
    return copy;
  }
  // Waits for `count` events, polling every millisecond.
  std::vector<KeyEvent> WaitFor(size_t count, DWORD ms) {
    const DWORD start = GetTickCount();
    while (Events().size() < count && GetTickCount() - start < ms) Sleep(1);
    return Events();
  }

 private:
  HANDLE thread_ = nullptr;
};

std::string KeysText(const std::vector<KeyEvent>& events) {
  std::string text;
  for (const KeyEvent& e : events) {
    text += Format("%s0x%lX %s", text.empty() ? "" : ", ", e.vk, e.up ? "up" : "down");
  }
  return text.empty() ? "no events" : text;
}

// ---- CPU time of another process ------------------------------------------------

// Under Wine a process's kernel and user times are not available to another
// process (GetProcessTimes answers with the caller's own), and the per-thread
// ones have the kernel's 10 ms tick. The Linux scheduler's own account
// (/proc/<pid>/task/<tid>/schedstat, nanoseconds) is exact; the wineserver
// opens files for us, so /proc is readable through the Z: drive. The Linux
// process is found by its name and by the Wine prefix in its environment,
// which is this bench's own. On Windows GetProcessTimes is used.
class CpuMeter {
 public:
  // Finds the process; false (and `why`) when its time cannot be read.
  bool Attach(const probe::Process& process, std::string* why) {
    process_ = process;
    if (!probe::UnderWine()) {
      linux_pid_.clear();
      return true;
    }
    linux_pid_ = probe::LinuxPidOf("keypad.exe", why);
    return !linux_pid_.empty();
  }

  // CPU time used so far, in milliseconds; negative if unreadable.
  double CpuMs() const {
    if (linux_pid_.empty()) {
      FILETIME created, ended, kernel, user;
      if (!GetProcessTimes(process_.handle, &created, &ended, &kernel, &user)) return -1;
      auto ticks = [](const FILETIME& t) {
        return static_cast<double>((static_cast<ULONGLONG>(t.dwHighDateTime) << 32) | t.dwLowDateTime);
      };
      return (ticks(kernel) + ticks(user)) / 10000.0;
    }
    const std::wstring tasks = L"Z:\\proc\\" + linux_pid_ + L"\\task\\";
    WIN32_FIND_DATAW entry;
    HANDLE search = FindFirstFileW((tasks + L"*").c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE) return -1;
    double ns = 0;
    int threads = 0;
    do {
      if (entry.cFileName[0] == L'.') continue;
      std::string line;
      if (!probe::ReadWholeFile(tasks + entry.cFileName + L"\\schedstat", &line)) continue;
      ns += std::strtod(line.c_str(), nullptr);  // the first field: time on a CPU
      ++threads;
    } while (FindNextFileW(search, &entry));
    FindClose(search);
    return threads ? ns / 1e6 : -1;
  }

  std::string Source() const {
    return linux_pid_.empty() ? "GetProcessTimes" : "Linux pid " + probe::Utf8(linux_pid_) + ", schedstat";
  }

 private:
  probe::Process process_;
  std::wstring linux_pid_;
};

// ---- 1. start-up ------------------------------------------------------------------

enum class Kind { kBare, kFirst, kWarm };

constexpr int kPhases = static_cast<int>(keypad::StartupPhase::kCount);

struct StartSample {
  bool ok = false;
  double created_ms = 0;  // from just before CreateProcess to the window existing
  double shown_ms = 0;    // from just before CreateProcess to the window being visible
  double ready_ms = 0;    // keypad only: to the end of its start-up (non-activating)
  // From just before CreateProcess to each start-up phase, as the program
  // itself saw it (the keypad all, the bare window entered and shown); < 0: unknown.
  double phase_ms[kPhases] = {-1, -1, -1, -1, -1, -1};
};

// Asks a started program's window when it reached each phase
// (kStartupPhaseMessage): microseconds of the performance counter, low 32
// bits, which this process reads alike.
void ReadPhases(HWND window, double t0_ms, StartSample* sample) {
  static const UINT message = RegisterWindowMessageW(keypad::kStartupPhaseMessage);
  const DWORD t0_us = static_cast<DWORD>(static_cast<ULONGLONG>(t0_ms * 1000.0));
  for (int p = 0; p < kPhases; ++p) {
    DWORD_PTR at = 0;
    if (!SendMessageTimeoutW(window, message, p, 0, SMTO_ABORTIFHUNG, 2000, &at) || at == 0) continue;
    sample->phase_ms[p] = static_cast<DWORD>(static_cast<DWORD>(at) - t0_us) / 1000.0;
  }
}

// One measured start from `folder`: polls every millisecond for the window
// (visible), then, for the keypad, for the end of its start-up; then closes it.
StartSample MeasureStart(const std::wstring& folder, Kind kind) {
  const bool keypad = kind != Kind::kBare;
  const wchar_t* cls = keypad ? keypad::kMainClass : kBareClass;
  StartSample sample;
  const double t0 = NowMs();
  probe::Process process = StartIn(folder, keypad ? kKeypadExe : kBareExe);
  if (!process.handle) return sample;
  HWND window = nullptr;
  const double deadline = t0 + 15000;
  while (NowMs() < deadline) {
    if (!window && (window = WindowOf(process.id, cls)) != nullptr) sample.created_ms = NowMs() - t0;
    if (window && IsWindowVisible(window)) {
      sample.shown_ms = NowMs() - t0;
      break;
    }
    if (!probe::IsRunning(process)) break;
    Sleep(1);
  }
  if (sample.shown_ms > 0 && keypad) {
    while (NowMs() < deadline && !IsReady(window)) Sleep(1);
    sample.ready_ms = IsReady(window) ? NowMs() - t0 : 0;
  }
  sample.ok = sample.shown_ms > 0 && (!keypad || sample.ready_ms > 0);
  if (sample.ok) ReadPhases(window, t0, &sample);
  if (!CloseProgram(process, window)) {
    std::printf("  %s did not end after WM_CLOSE; killed\n", keypad ? "keypad.exe" : "bare_window.exe");
  }
  return sample;
}

std::string Spread(const std::vector<double>& v) {
  return Format("%.1f ms (%.1f-%.1f)", Median(v), Min(v), Max(v));
}

// Where a warm start's time goes, phase by phase as the keypad marks them,
// beside the bare window's loading and own code. The budget is the start-up
// ratio's: the keypad may take a quarter of the bare window's start more in
// all. Its loading may cost a twentieth of that start more than the bare
// window's (a bigger program, common controls 6); its own code, from its
// entry to the window shown, at most a fifth of that start more, split over
// the phases by what each has to do.
void ReportPhases(const std::vector<double>* warm, const std::vector<double>* bare, double bare_start) {
  using keypad::StartupPhase;
  auto at = [](const std::vector<double>* v, StartupPhase p) { return v[static_cast<int>(p)]; };
  const std::vector<double> entered = at(warm, StartupPhase::kEntered);
  const std::vector<double> bare_entered = at(bare, StartupPhase::kEntered);
  const std::vector<double> bare_shown = at(bare, StartupPhase::kShown);
  if (entered.empty() || at(warm, StartupPhase::kShown).empty() || bare_entered.empty() ||
      bare_shown.empty()) {
    AddError("start-up phases", "the programs did not tell when they reached their phases");
    return;
  }
  std::printf("  keypad warm, ms from start to each phase (medians): ");
  static const char* const kNames[] = {
      "entered", "window created", "skin applied", "code buttons restored", "tray added", "shown"};
  for (int p = 0; p < kPhases; ++p) std::printf("%s%s %.1f", p ? ", " : "", kNames[p], Median(warm[p]));
  std::printf("\n");

  const double bare_loading = Median(bare_entered);
  const double bare_own = Median(bare_shown) - bare_loading;
  AddInfo("start-up phases: bare window, loading (start to entry) / own code (entry to shown)",
          Format("%.1f ms / %.1f ms", bare_loading, bare_own));
  const double loading = Median(entered);
  AddRow("start-up phase: keypad warm, loading (start to entry), median", Format("%.1f ms", loading),
         Format("<= bare + %.1f ms", 0.05 * bare_start), loading <= bare_loading + 0.05 * bare_start);

  // Each phase's own time: from the phase before it to it, start by start.
  struct Budget {
    StartupPhase phase;
    const char* what;
    double share;  // of the bare window's start
  } budgets[] = {
      {StartupPhase::kWindowCreated, "main window and 47 controls created", 0.05},
      {StartupPhase::kSkinApplied, "skin applied (engine bound, skin attached)", 0.05},
      {StartupPhase::kCodeButtonsRestored, "sound switch, caption, code buttons", 0.03},
      {StartupPhase::kTrayAdded, "tray icon added", 0.03},
      {StartupPhase::kShown, "shown at its size, non-activating", 0.04},
  };
  double own_budget = 0;
  for (const Budget& b : budgets) {
    const int p = static_cast<int>(b.phase);
    std::vector<double> spans;
    for (size_t i = 0; i < warm[p].size() && i < warm[p - 1].size(); ++i)
      spans.push_back(warm[p][i] - warm[p - 1][i]);
    const double target = b.share * bare_start;
    own_budget += target;
    AddRow(Format("start-up phase: keypad warm, %s, median", b.what), Spread(spans),
           Format("<= %.1f ms", target), Median(spans) <= target);
  }
  const double own = Median(at(warm, StartupPhase::kShown)) - loading;
  AddRow("start-up phases: keypad warm, own code (entry to shown), median", Format("%.1f ms", own),
         Format("<= bare + %.1f ms", own_budget), own <= bare_own + own_budget);
}

void BenchStartup(int runs) {
  std::printf("== start-up: %d starts of each kind, interleaved, each from a fresh folder\n", runs);
  // The files a first start leaves (SkinH_EL.dll, SN.ini) make the folder of
  // every warm start; this first start also warms the caches, unmeasured.
  const std::wstring reference = NewRunFolder(L"reference", {kKeypadExe});
  StartSample warmup = MeasureStart(reference, Kind::kFirst);
  MeasureStart(NewRunFolder(L"bare-warmup", {kBareExe}), Kind::kBare);
  const std::vector<std::wstring> warm_files = {kKeypadExe, reference + L"\\SkinH_EL.dll",
                                                reference + L"\\SN.ini"};
  if (!warmup.ok || GetFileAttributesW((reference + L"\\SkinH_EL.dll").c_str()) == INVALID_FILE_ATTRIBUTES) {
    AddError("start-up", "the first keypad start failed or left no SkinH_EL.dll");
    return;
  }
  MeasureStart(NewRunFolder(L"warm-warmup", warm_files), Kind::kWarm);

  std::vector<double> bare, first, warm, warm_ready, bare_created, warm_created;
  std::vector<double> warm_phases[kPhases], bare_phases[kPhases];
  auto keep_phases = [](const StartSample& s, std::vector<double>* into) {
    for (int p = 0; p < kPhases; ++p) {
      if (s.phase_ms[p] >= 0) into[p].push_back(s.phase_ms[p]);
    }
  };
  int failed = 0;
  const Kind order[] = {Kind::kBare, Kind::kWarm, Kind::kFirst};
  for (int round = 0; round < runs; ++round) {
    // The order turns each round, so no kind always follows the same one.
    for (int k = 0; k < 3; ++k) {
      const Kind kind = order[(k + round) % 3];
      std::wstring folder;
      switch (kind) {
        case Kind::kBare:
          folder = NewRunFolder(L"bare-" + std::to_wstring(round), {kBareExe});
          break;
        case Kind::kFirst:
          folder = NewRunFolder(L"first-" + std::to_wstring(round), {kKeypadExe});
          break;
        case Kind::kWarm:
          folder = NewRunFolder(L"warm-" + std::to_wstring(round), warm_files);
          break;
      }
      StartSample s = MeasureStart(folder, kind);
      if (!s.ok) {
        ++failed;
        continue;
      }
      if (kind == Kind::kBare) {
        bare.push_back(s.shown_ms);
        bare_created.push_back(s.created_ms);
        keep_phases(s, bare_phases);
      } else if (kind == Kind::kFirst) {
        first.push_back(s.shown_ms);
      } else {
        warm.push_back(s.shown_ms);
        warm_created.push_back(s.created_ms);
        warm_ready.push_back(s.ready_ms);
        keep_phases(s, warm_phases);
      }
    }
  }
  auto list = [](const char* name, const std::vector<double>& v) {
    std::string text;
    for (double x : v) text += Format(" %.0f", x);
    std::printf("  %-26s%s\n", name, text.c_str());
  };
  list("bare window shown (ms):", bare);
  list("keypad warm shown (ms):", warm);
  list("keypad first shown (ms):", first);
  if (failed || bare.empty() || warm.empty() || first.empty()) {
    AddError("start-up", Format("%d of %d starts failed", failed, 3 * runs));
    if (bare.empty() || warm.empty()) return;
  }
  const double ratio_warm = Median(warm) / Median(bare);
  AddInfo(Format("start to window shown: bare window, median of %u", static_cast<unsigned>(bare.size())),
          Spread(bare));
  AddInfo(Format("start to window shown: keypad.exe, warm, median of %u", static_cast<unsigned>(warm.size())),
          Spread(warm));
  AddRow("start-up ratio keypad warm / bare (medians)", Format("%.2fx", ratio_warm), "<= 1.25x",
         ratio_warm <= 1.25);
  // The fastest starts are the ones least disturbed by whatever else the
  // machine was doing: a second view when the medians spread.
  AddInfo("start-up ratio keypad warm / bare (fastest starts)", Format("%.2fx", Min(warm) / Min(bare)));
  if (!first.empty()) {
    AddInfo(Format("start to window shown: keypad.exe, first start, median of %u",
                   static_cast<unsigned>(first.size())),
            Spread(first));
    AddInfo("start-up ratio keypad first start / bare", Format("%.2fx", Median(first) / Median(bare)));
  }
  // Where the time goes: before the main window exists (loading, the
  // program's set-up) and from there to its being shown.
  AddInfo("start to main window created: bare window", Spread(bare_created));
  AddInfo("start to main window created: keypad.exe, warm", Spread(warm_created));
  AddInfo("start to end of start-up (non-activating): keypad.exe, warm", Spread(warm_ready));
  ReportPhases(warm_phases, bare_phases, Median(bare));
}

// The engine file the keypad writes beside itself: its own embedded copy.
void BenchEngineSize() {
  const std::wstring engine = FullPath(L"runs\\reference\\SkinH_EL.dll");
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExW(engine.c_str(), GetFileExInfoStandard, &data)) {
    AddError("SkinH_EL.dll size", "no SkinH_EL.dll beside the keypad after its first start");
    return;
  }
  const ULONGLONG size = (static_cast<ULONGLONG>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
  AddRow("SkinH_EL.dll size (written by the keypad)", Format("%llu bytes", size), "<= 65,536 bytes",
         size <= 65536);
}

// ---- 2. click to first key event -----------------------------------------------------

// A keypad started warm (its engine and SN.ini from the reference start) in
// runs\<folder>; false, with an error row for `what`, when it did not start.
bool StartWarmKeypad(const std::wstring& folder, const char* what, Keypad* keypad) {
  const std::wstring reference = FullPath(L"runs\\reference");
  const std::wstring run =
      NewRunFolder(folder, {kKeypadExe, reference + L"\\SkinH_EL.dll", reference + L"\\SN.ini"});
  if (StartKeypad(run, keypad)) return true;
  AddError(what, "the keypad did not start");
  probe::Kill(keypad->process);
  return false;
}

// BM_CLICK on `button` until the hook sees its key 1 pressed, `clicks` times
// after a few warm-up clicks; and how long each BM_CLICK took to return.
struct ClickTimes {
  std::vector<double> latencies, round_trips;
  int wrong = 0;
  double paint = 0;  // MeasurePressedPaint
};

ClickTimes MeasureClicks(Hook& hook, HWND button, int clicks) {
  ClickTimes times;
  const int warmups = 3;
  for (int i = 0; i < warmups + clicks; ++i) {
    hook.Clear();
    DWORD_PTR ignored = 0;
    const double t0 = NowMs();
    SendMessageTimeoutW(button, BM_CLICK, 0, 0, SMTO_ABORTIFHUNG, 5000, &ignored);
    const double returned = NowMs();
    std::vector<KeyEvent> seen = hook.WaitFor(2, 2000);
    const bool right = seen.size() >= 2 && seen[0].vk == '1' && !seen[0].up && seen[1].vk == '1' &&
                       seen[1].up && seen[0].injected;
    if (!right) {
      ++times.wrong;
      std::printf("  click %d: %s\n", i, KeysText(seen).c_str());
    } else if (i >= warmups) {
      times.latencies.push_back(seen[0].ms - t0);
      times.round_trips.push_back(returned - t0);
    }
    Sleep(20);
  }
  return times;
}

// The button's pressed and released look, drawn as a click draws them
// (BM_SETSTATE on, then off), median of `times` in ms: the part of a click
// that is paint.
double MeasurePressedPaint(HWND button, int times) {
  std::vector<double> took;
  for (int i = 0; i < times; ++i) {
    DWORD_PTR ignored = 0;
    const double t0 = NowMs();
    SendMessageTimeoutW(button, BM_SETSTATE, TRUE, 0, SMTO_ABORTIFHUNG, 5000, &ignored);
    SendMessageTimeoutW(button, BM_SETSTATE, FALSE, 0, SMTO_ABORTIFHUNG, 5000, &ignored);
    took.push_back(NowMs() - t0);
    Sleep(5);
  }
  return Median(took);
}

// The floor for a click: a bare window's standard button whose click handler
// sends the key 1 and nothing else, clicked the same way.
bool MeasureBareButton(Hook& hook, int clicks, ClickTimes* times) {
  probe::Process bare = StartIn(NewRunFolder(L"click-bare", {kBareExe}), kBareExe, L"--button");
  HWND window = nullptr, button = nullptr;
  probe::WaitUntil(
      [&] {
        window = WindowOf(bare.id, L"KeypadBenchBare");
        button = window ? GetDlgItem(window, 1) : nullptr;
        return button && IsWindowVisible(window);
      },
      15000);
  if (button) {
    *times = MeasureClicks(hook, button, clicks);
    times->paint = MeasurePressedPaint(button, clicks);
  }
  CloseProgram(bare, window);
  return button && times->wrong == 0 && !times->latencies.empty();
}

void BenchClick(Hook& hook, HWND target_window, int clicks) {
  std::printf("== click to first key event: %d clicks on the digit 1\n", clicks);
  Keypad keypad;
  if (!StartWarmKeypad(L"click", "click to first key event", &keypad)) return;
  HWND one = Control(keypad, "按钮12");
  if (!one || !probe::MakeForeground(target_window, 5000)) {
    AddError("click to first key event",
             one ? "the target cannot be made the foreground window" : "the keypad has no key 1");
    CloseProgram(keypad.process, keypad.main);
    return;
  }
  // A key event made in this process, to the hook: what Wine itself takes.
  std::vector<double> floor;
  for (int i = 0; i < 20; ++i) {
    hook.Clear();
    const double t0 = NowMs();
    keybd_event(VK_F24, 0, 0, 0);  // a key no window here reacts to
    keybd_event(VK_F24, 0, KEYEVENTF_KEYUP, 0);
    std::vector<KeyEvent> seen = hook.WaitFor(2, 2000);
    if (!seen.empty() && seen[0].vk == VK_F24) floor.push_back(seen[0].ms - t0);
    Sleep(5);
  }

  ClickTimes times = MeasureClicks(hook, one, clicks);
  times.paint = MeasurePressedPaint(one, clicks);
  const bool stayed = GetForegroundWindow() == target_window;
  CloseProgram(keypad.process, keypad.main);
  const std::vector<double>& latencies = times.latencies;
  std::string text;
  for (double x : latencies) text += Format(" %.2f", x);
  std::printf("  latencies (ms):%s\n", text.c_str());
  if (times.wrong || latencies.empty()) {
    AddError("click to first key event", Format("%d clicks did not give exactly the key 1", times.wrong));
    if (latencies.empty()) return;
  }
  if (!stayed) std::printf("  note: the target lost the foreground during the clicks\n");
  const double median = Median(latencies), p90 = Percentile(latencies, 0.9), most = Max(latencies);
  AddRow(Format("click (BM_CLICK) to first key event, median of %u", static_cast<unsigned>(latencies.size())),
         Format("%.2f ms (p90 %.2f, max %.2f)", median, p90, most), "<= 1 ms", median <= 1.0);
  AddRow("click to first key event, 90th percentile", Format("%.2f ms", p90), "<= 2 ms", p90 <= 2.0);
  AddRow("click to first key event, slowest", Format("%.2f ms", most), "<= 4 ms", most <= 4.0);
  const double busy = Median(times.round_trips);
  AddRow("BM_CLICK sent to its return (keypad done), median", Format("%.2f ms", busy), "<= 2 ms",
         busy <= 2.0);

  ClickTimes bare;
  if (!MeasureBareButton(hook, clicks, &bare)) {
    AddError("click on a bare window's button", Format("it did not give the key 1 (%d wrong)", bare.wrong));
  } else {
    text.clear();
    for (double x : bare.latencies) text += Format(" %.2f", x);
    std::printf("  a bare window's button (ms):%s\n", text.c_str());
    const double floor_median = Median(bare.latencies);
    AddInfo(Format("floor: a bare window's button to first key event, median of %u",
                   static_cast<unsigned>(bare.latencies.size())),
            Format("%.2f ms (p90 %.2f), BM_CLICK returned after %.2f ms", floor_median,
                   Percentile(bare.latencies, 0.9), Median(bare.round_trips)));
    AddInfo("pressed and released paint (BM_SETSTATE on, off), median",
            Format("keypad %.2f ms, bare button %.2f ms", times.paint, bare.paint));
    const double ratio = median / floor_median;
    AddRow("click to first key event against the bare button's, medians",
           Format("%.2fx (keypad %.2f ms, bare button %.2f ms)", ratio, median, floor_median), "<= 1.25x",
           ratio <= 1.25);
  }
  if (!floor.empty()) {
    AddInfo(Format("keybd_event in the bench to its hook, median of %u", static_cast<unsigned>(floor.size())),
            Format("%.2f ms", Median(floor)));
  }
}

// ---- held key -----------------------------------------------------------------------

// The keyboard's repeat interval for the speed setting 0..31: about 2.5 to 30
// repeats a second.
double KeyboardIntervalMs(UINT speed) {
  return 1000.0 / (2.5 + static_cast<double>(std::min<UINT>(speed, 31)) * 27.5 / 31.0);
}

// The pointer held down on ↓ through the input queue, `holds` times for 2 s:
// the gaps between its repeats, and their average rate over each hold,
// against the system's keyboard rate. (Wine fires timers to the millisecond;
// on Windows' 15.6 ms tick the gaps alternate, and the average is what keeps
// the rate.)
void BenchHeldKey(Hook& hook, HWND target_window, int holds) {
  UINT speed = 31;
  SystemParametersInfoW(SPI_GETKEYBOARDSPEED, 0, &speed, 0);
  const double interval = KeyboardIntervalMs(speed);
  std::printf("== held key: the pointer on the arrow down for 2 s, %d times (keyboard speed %u: %.1f ms)\n",
              holds, speed, interval);
  Keypad keypad;
  if (!StartWarmKeypad(L"held", "held key", &keypad)) return;
  HWND down = Control(keypad, "按钮3");  // ↓
  probe::MakeForeground(target_window, 5000);
  std::vector<double> gaps;
  std::vector<double> rates;  // repeats a second, over each hold
  int wrong = 0;
  for (int i = 0; down && i < holds; ++i) {
    RECT r{};
    GetWindowRect(down, &r);
    SetCursorPos((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    Sleep(50);
    hook.Clear();
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    SendInput(1, &input, sizeof input);
    Sleep(2000);
    input.mi.dwFlags = MOUSEEVENTF_LEFTUP;
    SendInput(1, &input, sizeof input);
    Sleep(300);
    double first_down = -1, last_down = -1;
    int downs = 0;
    for (const KeyEvent& e : hook.Events()) {
      if (e.vk != VK_DOWN) {
        ++wrong;
      } else if (!e.up) {
        if (last_down >= 0) gaps.push_back(e.ms - last_down);
        if (first_down < 0) first_down = e.ms;
        last_down = e.ms;
        ++downs;
      }
    }
    if (downs > 1 && last_down > first_down) rates.push_back((downs - 1) * 1000.0 / (last_down - first_down));
  }
  CloseProgram(keypad.process, keypad.main);
  if (!down || wrong || gaps.size() < 10) {
    AddError("held key", Format("%s, %d other keys, %u gaps", down ? "the arrow down held" : "no arrow down",
                                wrong, static_cast<unsigned>(gaps.size())));
    return;
  }
  const double median = Median(gaps), p90 = Percentile(gaps, 0.9);
  AddRow(Format("held key: gap between repeats, median of %u", static_cast<unsigned>(gaps.size())),
         Format("%.1f ms (system's rate %.1f ms)", median, interval), "within 10 % of the rate",
         median >= interval * 0.9 && median <= interval * 1.1);
  AddRow("held key: gap between repeats, 90th percentile", Format("%.1f ms", p90), "<= 1.5x the rate",
         p90 <= interval * 1.5);
  const double rate = Median(rates), system_rate = 1000.0 / interval;
  AddRow(Format("held key: average rate over a 2 s hold, median of %u", static_cast<unsigned>(rates.size())),
         Format("%.2f a second (system's %.2f)", rate, system_rate), "within 3 % of the rate",
         rate >= system_rate * 0.97 && rate <= system_rate * 1.03);
}

// ---- 3. typing a code ------------------------------------------------------------------

// A code button with the code 600036, the sound off (no playing adds to the
// CPU time), written before the keypad starts.
const char kTypingSettings[] = "[BT]\r\nbt10=t\r\nbt11=600036\r\n[card]\r\nling=0\r\n";
const char kCode[] = "600036";
constexpr double kPaceMs = 60, kEnterMs = 120, kTickMs = 16;

void BenchTyping(Hook& hook, HWND target_window, HWND target_edit, int typings) {
  std::printf("== typing the code %s: %d times with the code button %s\n", kCode, typings,
              probe::Utf8(probe::FromGbk("自定义1")).c_str());
  const std::wstring reference = FullPath(L"runs\\reference");
  const std::wstring folder = NewRunFolder(L"typing", {kKeypadExe, reference + L"\\SkinH_EL.dll"});
  if (!WriteBytes(folder + L"\\SN.ini", kTypingSettings)) {
    AddError("typing a code", "cannot write SN.ini");
    return;
  }
  Keypad keypad;
  if (!StartKeypad(folder, &keypad)) {
    AddError("typing a code", "the keypad did not start");
    probe::Kill(keypad.process);
    return;
  }
  HWND button = Control(keypad, "自定义1");
  CpuMeter cpu;
  std::string why;
  const bool have_cpu = cpu.Attach(keypad.process, &why) && cpu.CpuMs() >= 0;
  if (!have_cpu) std::printf("  the keypad's CPU time cannot be read: %s\n", why.c_str());
  if (!button || probe::TextOf(button) != L"t") {
    AddError("typing a code", "自定义1 was not set up from SN.ini");
    CloseProgram(keypad.process, keypad.main);
    return;
  }

  std::vector<double> gaps, enters, walls, cpus;
  int wrong = 0;
  for (int t = 0; t < typings; ++t) {
    SendMessageW(target_edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));
    if (!probe::MakeForeground(target_window, 5000)) {
      ++wrong;
      std::printf("  typing %d: the target cannot be made the foreground window\n", t);
      continue;
    }
    Sleep(100);  // the keypad idle before the first sample
    hook.Clear();
    const double cpu0 = have_cpu ? cpu.CpuMs() : 0;
    const double t0 = NowMs();
    // Posted, as a pointer click arrives: the typing runs inside the click,
    // and a sent BM_CLICK would wait for all of it.
    PostMessageW(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
    PostMessageW(button, WM_LBUTTONUP, 0, MAKELPARAM(10, 10));
    const size_t want = 2 * (sizeof kCode - 1) + 2;
    std::vector<KeyEvent> seen = hook.WaitFor(want, 3000);
    Sleep(100);  // anything after Enter would show, and the keypad is idle again
    const double cpu1 = have_cpu ? cpu.CpuMs() : 0;
    seen = hook.Events();

    std::vector<KeyEvent> downs;
    for (const KeyEvent& e : seen) {
      if (!e.up) downs.push_back(e);
    }
    bool right = seen.size() == want && downs.size() == want / 2;
    for (size_t i = 0; right && i < downs.size(); ++i) {
      const DWORD vk = i + 1 < downs.size() ? static_cast<DWORD>(kCode[i]) : VK_RETURN;
      right = downs[i].vk == vk;
    }
    const std::wstring typed = probe::TextOf(target_edit);
    if (!right || typed != L"600036") {
      ++wrong;
      std::printf("  typing %d: %s; the target reads \"%s\"\n", t, KeysText(seen).c_str(),
                  probe::Utf8(typed).c_str());
      continue;
    }
    std::string line = Format("  typing %d: first digit %.1f ms after the click, gaps", t, downs[0].ms - t0);
    for (size_t i = 1; i + 1 < downs.size(); ++i) {
      gaps.push_back(downs[i].ms - downs[i - 1].ms);
      line += Format(" %.1f", gaps.back());
    }
    enters.push_back(downs.back().ms - downs[downs.size() - 2].ms);
    const double wall = seen.back().ms - t0;  // the click to the release of Enter
    walls.push_back(wall);
    line += Format(", Enter %.1f, wall %.1f ms", enters.back(), wall);
    if (have_cpu) {
      cpus.push_back(cpu1 - cpu0);
      line += Format(", keypad CPU %.2f ms", cpus.back());
    }
    std::printf("%s\n", line.c_str());
  }
  const bool stayed = GetForegroundWindow() == target_window;
  CloseProgram(keypad.process, keypad.main);

  if (wrong) AddError("typing a code", Format("%d of %d typings went wrong", wrong, typings));
  if (gaps.empty()) return;
  auto within = [](const std::vector<double>& v, double want) {
    return Min(v) >= want - kTickMs && Max(v) <= want + kTickMs;
  };
  AddRow(Format("digit gaps (%u), median (min-max)", static_cast<unsigned>(gaps.size())),
         Format("%.1f ms (%.1f-%.1f)", Median(gaps), Min(gaps), Max(gaps)), "60 +- 16 ms each",
         within(gaps, kPaceMs));
  AddRow(Format("last digit to Enter (%u), median (min-max)", static_cast<unsigned>(enters.size())),
         Format("%.1f ms (%.1f-%.1f)", Median(enters), Min(enters), Max(enters)), "120 +- 16 ms each",
         within(enters, kEnterMs));
  if (have_cpu) {
    double cpu_sum = 0, wall_sum = 0;
    for (double x : cpus) cpu_sum += x;
    for (double x : walls) wall_sum += x;
    const double share = 100.0 * cpu_sum / wall_sum;
    std::vector<double> shares;
    for (size_t i = 0; i < cpus.size(); ++i) shares.push_back(100.0 * cpus[i] / walls[i]);
    AddRow(
        Format("keypad CPU while typing / wall time, all %u typings", static_cast<unsigned>(cpus.size())),
        Format("%.2f %% (%.1f of %.0f ms; median typing %.2f %%)", share, cpu_sum, wall_sum, Median(shares)),
        "<= 2 %", share <= 2.0);
    std::printf("  CPU time from %s\n", cpu.Source().c_str());
  } else {
    AddError("keypad CPU while typing", "not readable: " + why);
  }
  if (!stayed) AddError("typing a code", "the target lost the foreground");
}

// ---- 4. start-up with a hostile SN.ini ----------------------------------------------

// 10 MiB: the first start's settings, then a million keys in the code
// buttons' section, which every read at start-up has to get past.
std::string HostileSettings() {
  std::string file = "[card]\r\nling=1\r\npifu=28\r\n[BT]\r\n";
  file.reserve((10u << 20) + 64);
  for (int i = 0; file.size() < (10u << 20); ++i) file += Format("k%d=%d\r\n", i, i);
  return file;
}

// The keypad's CPU time from its start to the end of its start-up, in `folder`.
double StartUpCpuMs(const std::wstring& folder) {
  Keypad keypad;
  double ms = -1;
  if (StartKeypad(folder, &keypad)) {
    CpuMeter cpu;
    std::string why;
    if (cpu.Attach(keypad.process, &why)) ms = cpu.CpuMs();
    if (ms < 0) std::printf("  keypad CPU not readable: %s\n", why.c_str());
  }
  CloseProgram(keypad.process, keypad.main);
  return ms;
}

void BenchHostileSettings(int runs) {
  runs = std::min(runs, 9);
  std::printf("== start-up with a 10 MiB SN.ini: %d starts, each against one with a normal SN.ini\n", runs);
  const std::wstring reference = FullPath(L"runs\\reference");
  const std::string hostile = HostileSettings();
  std::vector<double> normal, large;
  for (int round = 0; round < runs; ++round) {
    const std::vector<std::wstring> files = {kKeypadExe, reference + L"\\SkinH_EL.dll",
                                             reference + L"\\SN.ini"};
    const double n = StartUpCpuMs(NewRunFolder(L"settings-normal-" + std::to_wstring(round), files));
    const std::wstring folder = NewRunFolder(L"settings-hostile-" + std::to_wstring(round), files);
    const double h = WriteBytes(folder + L"\\SN.ini", hostile) ? StartUpCpuMs(folder) : -1;
    if (n >= 0 && h >= 0) {
      normal.push_back(n);
      large.push_back(h);
    }
  }
  if (large.empty()) {
    AddError("start-up with a 10 MiB SN.ini", "no start could be measured");
    return;
  }
  AddInfo("start-up CPU, normal SN.ini", Spread(normal));
  AddInfo("start-up CPU, 10 MiB SN.ini of a million keys", Spread(large));
  const double extra = Median(large) - Median(normal);
  AddRow("start-up CPU a 10 MiB SN.ini adds (medians)", Format("%+.0f ms", extra), "<= +300 ms",
         extra <= 300);
}

// ---- 5. memory ----------------------------------------------------------------------

// What a program holds in memory once its start-up is over and it sits idle:
// its working set, the peak working set it reached on the way, and its private
// bytes, as the system reports them to another process. Under Wine the figures
// include Wine's own libraries in the process, for the bare window as for the
// keypad; the difference between the two is the keypad's own.
struct MemorySample {
  double working_mib = 0;
  double peak_mib = 0;
  double private_mib = 0;
};

bool ReadMemory(const probe::Process& process, MemorySample* sample) {
  PROCESS_MEMORY_COUNTERS_EX counters{};
  counters.cb = sizeof counters;
  if (!GetProcessMemoryInfo(process.handle, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters),
                            sizeof counters)) {
    std::printf("GetProcessMemoryInfo failed: error %lu\n", GetLastError());
    return false;
  }
  const double mib = 1024.0 * 1024.0;
  sample->working_mib = static_cast<double>(counters.WorkingSetSize) / mib;
  sample->peak_mib = static_cast<double>(counters.PeakWorkingSetSize) / mib;
  sample->private_mib = static_cast<double>(counters.PrivateUsage) / mib;
  return true;
}

// One idle program's memory: started from `folder`, left alone for a while
// after its window is shown, measured, closed.
bool MeasureMemory(const std::wstring& folder, bool keypad, MemorySample* sample) {
  probe::Process process;
  HWND window = nullptr;
  if (keypad) {
    Keypad k;
    if (!StartKeypad(folder, &k)) {
      probe::Kill(k.process);
      return false;
    }
    process = k.process;
    window = k.main;
  } else {
    process = StartIn(folder, kBareExe);
    if (!process.handle) return false;
    probe::WaitUntil(
        [&] {
          window = WindowOf(process.id, kBareClass);
          return window && IsWindowVisible(window);
        },
        15000);
    if (!window) {
      probe::Kill(process);
      return false;
    }
  }
  Sleep(1500);  // idle: start-up's work and the first paints are over
  const bool ok = ReadMemory(process, sample);
  CloseProgram(process, window);
  return ok;
}

void BenchMemory() {
  constexpr int kStarts = 3;
  std::printf("== memory: %d idle starts of each, warm, each from a fresh folder\n", kStarts);
  const std::wstring reference = FullPath(L"runs\\reference");
  if (GetFileAttributesW((reference + L"\\SkinH_EL.dll").c_str()) == INVALID_FILE_ATTRIBUTES) {
    AddError("memory", "no first start of the keypad to take SkinH_EL.dll and SN.ini from");
    return;
  }
  std::vector<double> keypad_ws, keypad_peak, keypad_private, bare_ws, bare_peak, bare_private;
  for (int i = 0; i < kStarts; ++i) {
    MemorySample k, b;
    const std::wstring n = std::to_wstring(i);
    if (MeasureMemory(NewRunFolder(L"memory-keypad-" + n,
                                   {kKeypadExe, reference + L"\\SkinH_EL.dll", reference + L"\\SN.ini"}),
                      true, &k)) {
      keypad_ws.push_back(k.working_mib);
      keypad_peak.push_back(k.peak_mib);
      keypad_private.push_back(k.private_mib);
    }
    if (MeasureMemory(NewRunFolder(L"memory-bare-" + n, {kBareExe}), false, &b)) {
      bare_ws.push_back(b.working_mib);
      bare_peak.push_back(b.peak_mib);
      bare_private.push_back(b.private_mib);
    }
  }
  if (keypad_ws.empty() || bare_ws.empty()) {
    AddError("memory", "no memory figures could be read (see above)");
    return;
  }
  std::printf("working set, MiB: keypad.exe %.2f .. %.2f, bare window %.2f .. %.2f\n", Min(keypad_ws),
              Max(keypad_ws), Min(bare_ws), Max(bare_ws));
  auto row = [](const char* what, const std::vector<double>& keypad, const std::vector<double>& bare) {
    const double k = Median(keypad), b = Median(bare);
    AddInfo(what, Format("keypad %.1f MiB, bare window %.1f MiB (%+.1f MiB)", k, b, k - b));
  };
  row("working set, idle after start-up (median)", keypad_ws, bare_ws);
  row("peak working set (median)", keypad_peak, bare_peak);
  // Wine answers 0 for another process's private bytes: no row rather than a
  // figure that means nothing.
  if (Max(keypad_private) > 0 && Max(bare_private) > 0) {
    row("private bytes, idle after start-up (median)", keypad_private, bare_private);
  } else {
    std::printf("private bytes: not reported for another process here (0)\n");
  }
}

int Usage() {
  std::printf("usage: bench.exe [--runs N] [--clicks N] [--typings N]\n");
  return 2;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  setvbuf(stdout, nullptr, _IONBF, 0);
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  g_ticks_per_ms = static_cast<double>(frequency.QuadPart) / 1000.0;
  int runs = 21, clicks = 50, typings = 5;
  for (int i = 1; i < argc; i += 2) {
    std::wstring option = argv[i];
    if (i + 1 >= argc) return Usage();
    int value = _wtoi(argv[i + 1]);
    if (value <= 0) return Usage();
    if (option == L"--runs") {
      runs = value;
    } else if (option == L"--clicks") {
      clicks = value;
    } else if (option == L"--typings") {
      typings = value;
    } else {
      return Usage();
    }
  }
  for (const wchar_t* exe : {kKeypadExe, kBareExe, kTargetExe}) {
    if (GetFileAttributesW((std::wstring(L"bin\\") + exe).c_str()) == INVALID_FILE_ATTRIBUTES) {
      std::printf("bin\\%s is missing\n", probe::Utf8(exe).c_str());
      return 1;
    }
  }

  BenchStartup(runs);
  BenchEngineSize();

  Hook hook;
  probe::Process target = StartIn(FullPath(L"bin"), kTargetExe);
  HWND target_window = nullptr, target_edit = nullptr;
  probe::WaitUntil(
      [&] {
        target_window = WindowOf(target.id, e2e_target::kClass);
        target_edit = target_window ? GetDlgItem(target_window, e2e_target::kEditId) : nullptr;
        return target_edit && IsWindowVisible(target_window);
      },
      10000);
  if (!hook.Start()) {
    AddError("key events", "no low-level keyboard hook");
  } else if (!target_edit) {
    AddError("key events", "the target program did not start");
  } else {
    BenchClick(hook, target_window, clicks);
    BenchHeldKey(hook, target_window, 3);
    BenchTyping(hook, target_window, target_edit, typings);
  }
  hook.Stop();
  CloseProgram(target, target_window);
  BenchHostileSettings(runs);
  BenchMemory();

  std::printf("\n");
  PrintTable();
  return g_incomplete ? 1 : 0;
}
