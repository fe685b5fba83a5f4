// The tray icon's menu: a right click opens it (a left click does not), Esc
// closes it and the terminal has the foreground again; its items hide and
// show the keypad, register and remove the start-with-Windows task in Wine's
// Task Scheduler, and end the keypad as its close button does.
// clang-format off
#include <windows.h>
#include <sddl.h>
// clang-format on

#include <algorithm>
#include <string>
#include <vector>

#include "editions/dpi_scaling.h"
#include "helpers.h"

namespace e2e {
namespace {

// The keypad's open popup menu (class #32768), or null.
struct MenuSearch {
  DWORD process;
  HWND found;
};

BOOL CALLBACK FindMenu(HWND window, LPARAM lparam) {
  auto* s = reinterpret_cast<MenuSearch*>(lparam);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  if (owner == s->process && IsWindowVisible(window) && probe::ClassOf(window) == L"#32768") {
    s->found = window;
    return FALSE;
  }
  return TRUE;
}

HWND OpenMenu(DWORD process_id) {
  MenuSearch search{process_id, nullptr};
  EnumWindows(FindMenu, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

bool MenuOpens(Run& run) {
  return probe::WaitUntil([&] { return OpenMenu(run.keypad.id) != nullptr; }, 3000);
}

bool MenuCloses(Run& run) {
  return probe::WaitUntil([&] { return OpenMenu(run.keypad.id) == nullptr; }, 3000);
}

// Keys as the keyboard types them into the menu's loop, which has the
// foreground while it is open; a moment for the menu to act on them.
bool Type(const std::vector<WORD>& keys) {
  const bool sent = PressKeys(keys);
  Sleep(100);
  return sent;
}

// A right click on the icon, as the shell reports it, with the taskbar in
// front as on Windows; true once the menu is open.
bool RightClickIcon(Run& run, const std::string& why) {
  // As a trader would, the click comes once the keypad has seen the window in
  // front (its target line shows it): on Windows it hears of it at once, under
  // Wine at its next look.
  if (GetForegroundWindow() == run.target_window) {
    const std::wstring shown = L"→ " + probe::TextOf(run.target_window);
    run.checks.Expect(probe::WaitUntil([&] { return probe::TextOf(TargetLine(run)) == shown; }, 2000),
                      "the keypad has seen the target in front", Utf8(probe::TextOf(TargetLine(run))));
  }
  if (!TaskbarTakesForeground(run)) return false;
  PostTray(run, WM_RBUTTONDOWN);
  PostTray(run, WM_RBUTTONUP);
  return run.checks.Expect(MenuOpens(run), "a right click on the icon opens its menu (" + why + ")");
}

void ExpectTargetInFront(Run& run, const std::string& when) {
  run.checks.Expect(probe::WaitUntil([&] { return GetForegroundWindow() == run.target_window; }, 2000),
                    when + ": the window typed into before the click has the foreground",
                    Utf8(probe::ClassOf(GetForegroundWindow())));
}

void ScenarioTrayMenu(Run& run) {
  auto& c = run.checks;
  if (!StartTarget(run) || !StartKeypad(run) || !FocusTarget(run)) return;

  // Only the right button opens it.
  for (UINT m : {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_MOUSEMOVE, WM_MBUTTONUP, WM_LBUTTONDOWN, WM_LBUTTONUP}) {
    PostTray(run, m);
  }
  probe::Settle(run.main);
  Sleep(300);
  c.Expect(OpenMenu(run.keypad.id) == nullptr, "left clicks and other mouse messages open no menu");
  c.Expect(IsWindowVisible(run.main) != FALSE, "two left clicks hid and showed the keypad");
  ExpectTargetInFront(run, "after the left clicks");

  // Esc closes it, and the terminal has the foreground back.
  if (RightClickIcon(run, "Esc next")) {
    c.Expect(IsWindowVisible(run.main) != FALSE, "opening the menu leaves the keypad shown");
    c.Expect(Type({VK_ESCAPE}) && MenuCloses(run), "Esc closes the menu");
    ExpectTargetInFront(run, "the menu closed with Esc");
    c.Expect(IsWindowVisible(run.main) != FALSE, "and the keypad is still shown");
    ExpectKeyLands(run, "按钮12", L"1", "after the menu");  // 1
  }

  // Its first item does what a left click does: hide, then show.
  if (RightClickIcon(run, "to hide")) {
    c.Expect(Type({VK_DOWN, VK_RETURN}) && MenuCloses(run), "the first item is chosen");
    c.Expect(probe::WaitUntil([&] { return !IsWindowVisible(run.main); }, 2000),
             "\"隐藏键盘\" hides the keypad");
    ExpectTargetInFront(run, "hidden from the menu");
  }
  if (RightClickIcon(run, "to show")) {
    c.Expect(Type({VK_DOWN, VK_RETURN}) && MenuCloses(run), "the first item is chosen");
    c.Expect(probe::WaitUntil([&] { return IsWindowVisible(run.main) != FALSE; }, 2000),
             "\"显示键盘\" shows the keypad");
    ExpectTargetInFront(run, "shown from the menu");
    ExpectKeyLands(run, "按钮19", L"12", "shown from the menu");  // 2
  }
}

// ---- start with Windows ---------------------------------------------------------------

std::wstring UserName() {
  wchar_t name[256];
  DWORD size = 256;
  return GetUserNameW(name, &size) ? name : L"";
}

// This user's SID, as text: the task's name carries it.
std::wstring UserSid() {
  HANDLE token = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return L"";
  DWORD size = 0;
  GetTokenInformation(token, TokenUser, nullptr, 0, &size);
  std::vector<BYTE> buffer(size);
  std::wstring sid;
  wchar_t* text = nullptr;
  if (size && GetTokenInformation(token, TokenUser, buffer.data(), size, &size) &&
      ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid, &text)) {
    sid = text;
    LocalFree(text);
  }
  CloseHandle(token);
  return sid;
}

// Wine keeps each task as a file named as the task, in a folder of the
// system folder's "tasks" named as the task's folder.
std::wstring TasksFolder() {
  wchar_t windows[MAX_PATH];
  GetWindowsDirectoryW(windows, MAX_PATH);
  return std::wstring(windows) + L"\\system32\\tasks\\Mirevak";
}

std::wstring TaskFile(const Run& run) {
  const std::wstring edition = std::string(run.edition.id) == "compact" ? Wide("紧凑版") : Wide("标准版");
  return TasksFolder() + L"\\" + Wide("虚拟功能键（") + edition + Wide("）开机自动启动 - ") + UserName() +
         Wide("（") + UserSid() + Wide("）");
}

bool Exists(const std::wstring& path) {
  return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// A task file's text: UTF-16 (with its byte order mark) or UTF-8.
std::wstring TaskText(const std::wstring& path) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return L"";
  std::string bytes(1 << 16, '\0');
  DWORD read = 0;
  ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
  CloseHandle(file);
  bytes.resize(read);
  if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
      static_cast<unsigned char>(bytes[1]) == 0xFE)
    return std::wstring(reinterpret_cast<const wchar_t*>(bytes.data() + 2), (bytes.size() - 2) / 2);
  if (bytes.size() >= 3 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) bytes.erase(0, 3);
  return Wide(bytes.c_str());
}

// What the keypad tells in its balloon when the scheduler refuses, whatever
// the reason, or does not answer.
bool IsAutostartFailure(const std::wstring& text) {
  for (const char* told :
       {"Windows 的“任务计划程序”服务没有运行。", "没有权限，或者系统策略不允许更改计划任务。",
        "任务计划程序拒绝了这项操作。", "任务计划程序没有回应。"}) {
    if (text == Wide(told)) return true;
  }
  return false;
}

bool AutostartFailureShown() {
  for (const Balloon& b : Balloons()) {
    if (IsAutostartFailure(b.text)) return true;
  }
  return false;
}

// A refusal is told in a balloon, and the item stays unchecked: chosen again,
// it tries to set it again and tells the failure again (with a check mark it
// would take the task off, which succeeds where there is none, and tells
// nothing).
void ExpectFailureTold(Run& run, const std::wstring& file, const std::string& why) {
  auto& c = run.checks;
  c.Expect(probe::WaitUntil(AutostartFailureShown, 30000),
           why + ": the failure is told in a balloon from the tray icon", BalloonTexts());
  c.Note("the balloon: " + BalloonTexts());
  c.Expect(!Exists(file), why + ": no task is registered", Utf8(file));
  ExpectTargetInFront(run, why + ", the failure told");
  c.Expect(probe::WaitUntil([] { return Balloons().empty(); }, 40000), "the balloon goes after its time",
           BalloonTexts());
  if (!RightClickIcon(run, why + ", to set it again")) return;
  c.Expect(Type({VK_UP, VK_UP, VK_RETURN}) && MenuCloses(run), "\"开机自动启动\" is chosen again");
  c.Expect(probe::WaitUntil(AutostartFailureShown, 30000),
           why + ": chosen again, it tries to set it again and tells the failure again: no check mark",
           BalloonTexts());
  c.Expect(!Exists(file), why + ": still no task", Utf8(file));
  ExpectTargetInFront(run, why + ", the failure told again");
}

// Where Wine keeps the keypad's folder of tasks, a file of that name: the
// scheduler can neither make the folder nor register a task in it.
bool BlockTasksFolder() {
  RemoveDirectoryW(TasksFolder().c_str());
  HANDLE file = CreateFileW(TasksFolder().c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  CloseHandle(file);
  return true;
}

void ScenarioTrayMenuAutostart(Run& run) {
  auto& c = run.checks;
  if (!StartTarget(run) || !StartKeypad(run) || !FocusTarget(run)) return;
  const std::wstring file = TaskFile(run);
  c.Expect(!Exists(file), "no task before", Utf8(file));
  c.Expect(Balloons().empty(), "no balloon before", BalloonTexts());

  // Up from the bottom: 退出, then (over the separator) 开机自动启动.
  if (RightClickIcon(run, "to set it")) {
    c.Expect(Type({VK_UP, VK_UP, VK_RETURN}) && MenuCloses(run), "\"开机自动启动\" is chosen");
    // The scheduler answers on the keypad's worker thread: a task, or a
    // balloon telling why there is none.
    probe::WaitUntil([&] { return Exists(file) || AutostartFailureShown(); }, 30000);
    if (probe::Emulated() && !Exists(file)) {
      // Under the emulator Wine's scheduler service registers nothing (a
      // thread of it dies of an illegal instruction the emulator gives it):
      // what can be checked there is how the keypad tells a refusal.
      ExpectFailureTold(run, file, "emulated");
      c.Skip(
          "emulated: Wine's Task Scheduler service cannot register a task under qemu-i386 (a thread of it "
          "dies with exception c000001d, an illegal instruction); checked instead: the keypad tells the "
          "failure in a balloon and shows no check mark. The task's definition is checked by the x86-64 run "
          "and the unit tests");
      return;
    }
    c.Expect(Exists(file), "the task is registered in Task Scheduler",
             Utf8(file) + "; balloons: " + BalloonTexts());
    const std::wstring xml = TaskText(file);
    // What this Wine keeps of the definition (the rest: the unit tests).
    const std::vector<std::wstring> kept = {
        L"<ExecutionTimeLimit>PT0S</ExecutionTimeLimit>",
        L"<DisallowStartIfOnBatteries>false</DisallowStartIfOnBatteries>",
        L"<StopIfGoingOnBatteries>false</StopIfGoingOnBatteries>",
        L"<MultipleInstancesPolicy>IgnoreNew</MultipleInstancesPolicy>",
    };
    for (const std::wstring& part : kept) {
      c.Expect(xml.find(part) != std::wstring::npos, "the task keeps " + Utf8(part), Utf8(xml));
    }
    c.Expect(xml.find(run.exe.substr(run.exe.find_last_of(L'\\') + 1)) != std::wstring::npos,
             "the task's command names this exe", Utf8(xml));
    c.Expect(xml.find(UserSid()) != std::wstring::npos, "the task names the signed-in user's SID", Utf8(xml));
    c.Expect(Balloons().empty(), "no balloon", BalloonTexts());
    ExpectTargetInFront(run, "the task set");
  }
  // The check mark is read from the task (the keypad's worker has looked
  // again once it was set): chosen again, it takes it off.
  if (RightClickIcon(run, "to take it off")) {
    c.Expect(Type({VK_UP, VK_UP, VK_RETURN}) && MenuCloses(run), "\"开机自动启动\" is chosen again");
    c.Expect(probe::WaitUntil([&] { return !Exists(file); }, 10000), "the task is removed", Utf8(file));
    ExpectTargetInFront(run, "the task taken off");
  }
  // Known to be set from the start: a keypad started anew with the task there
  // shows the check mark, so that choosing it takes the task off.
  if (RightClickIcon(run, "to set it once more")) {
    c.Expect(Type({VK_UP, VK_UP, VK_RETURN}) && MenuCloses(run), "\"开机自动启动\" is chosen");
    c.Expect(probe::WaitUntil([&] { return Exists(file); }, 10000), "the task is registered again",
             Utf8(file));
  }
  if (!StartKeypad(run) || !FocusTarget(run)) return;
  // The keypad asks at its start, on its worker, and the menu shows the last
  // answer: time for it (measured under Wine: about 1.2 s, COM's first use;
  // longer with the CPU shared).
  Sleep(6000 * probe::WaitScale());
  if (RightClickIcon(run, "after a restart, to take it off")) {
    c.Expect(Type({VK_UP, VK_UP, VK_RETURN}) && MenuCloses(run),
             "\"开机自动启动\" is chosen after a restart");
    c.Expect(probe::WaitUntil([&] { return !Exists(file); }, 10000),
             "the task is removed: the restarted keypad knew it was set", Utf8(file));
  }
  // A scheduler that refuses.
  if (!c.Expect(BlockTasksFolder(), "a file takes the place of the keypad's folder of tasks")) return;
  if (RightClickIcon(run, "the scheduler refusing")) {
    c.Expect(Type({VK_UP, VK_UP, VK_RETURN}) && MenuCloses(run), "\"开机自动启动\" is chosen");
    ExpectFailureTold(run, file, "the scheduler refusing");
  }
  DeleteFileW(TasksFolder().c_str());
}

// ---- the keypad's size ------------------------------------------------------------------

// Where the keypad's top-left corner goes from `corner` at its outer size
// `outer`: it stays, unless the keypad would then reach past the work area,
// where it moves as little as it must.
POINT KeptOnScreen(POINT corner, SIZE outer) {
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoW(MonitorFromPoint(corner, MONITOR_DEFAULTTOPRIMARY), &monitor);
  const RECT& work = monitor.rcWork;
  corner.x = std::max(std::min(corner.x, work.right - outer.cx), work.left);
  corner.y = std::max(std::min(corner.y, work.bottom - outer.cy), work.top);
  return corner;
}

SIZE OuterSize(HWND window) {
  const RECT r = probe::WindowRect(window);
  return {r.right - r.left, r.bottom - r.top};
}

// The keypad at 100 %: its client area, and how much of each control that
// the target line partly covers shows above the line (by control index; 0
// for the others).
struct AtHundred {
  SIZE client{};
  SIZE frame{};  // the outer size less the client area
  std::vector<int> above_line;
};

std::vector<int> ShownAboveTheLine(Run& run) {
  const RECT line = probe::ClientRectInParent(TargetLine(run));
  std::vector<int> shown(run.edition.controls.size(), 0);
  for (size_t i = 0; i < shown.size(); ++i) {
    const RECT r = probe::ClientRectInParent(run.Control(i));
    if (IsWindowVisible(run.Control(i)) && r.top < line.top && r.bottom > line.top)
      shown[i] = line.top - r.top;
  }
  return shown;
}

AtHundred MeasureAtHundred(Run& run) {
  RECT client{};
  GetClientRect(run.main, &client);
  const SIZE outer = OuterSize(run.main);
  return {{client.right, client.bottom},
          {outer.cx - client.right, outer.cy - client.bottom},
          ShownAboveTheLine(run)};
}

bool WithinAPixel(int seen, int want) {
  return seen >= want - 1 && seen <= want + 1;
}

// The keypad at `size` percent on this 100 % display: every control's place
// and size as on a monitor of that scale, its top-left corner at `corner`,
// and its client area the one laid out, the client area at 100 % times the
// size, within a pixel (the frame is the system's at this display's scale,
// not scaled with the keypad): of the keys the target line partly covers,
// as much shows above the line as at 100 %, times the size.
void ExpectLaidOutAt(Run& run, int size, POINT corner, const AtHundred& hundred, const std::string& when) {
  auto& c = run.checks;
  const int dpi = 96 * size / 100;
  const Edition at = keypad::ScaleEdition(run.edition, dpi);
  const RECT r = probe::WindowRect(run.main);
  c.Expect(
      r.left == corner.x && r.top == corner.y,
      when + ": the keypad's top-left corner at " + std::to_string(corner.x) + "," + std::to_string(corner.y),
      RectText(r));
  RECT client{};
  GetClientRect(run.main, &client);
  const int want_width = keypad::ScaleToDpi(hundred.client.cx, dpi);
  const int want_height = keypad::ScaleToDpi(hundred.client.cy, dpi);
  c.Expect(WithinAPixel(client.right, want_width) && WithinAPixel(client.bottom, want_height),
           when + ": the client area " + std::to_string(want_width) + " x " + std::to_string(want_height) +
               " (that at 100 % times the size, within a pixel)",
           std::to_string(client.right) + " x " + std::to_string(client.bottom));
  c.Expect(r.right - r.left == client.right + hundred.frame.cx &&
               r.bottom - r.top == client.bottom + hundred.frame.cy,
           when + ": the outer size that with the frame the display draws at 100 %", RectText(r));
  int wrong = 0;
  std::string first;
  for (size_t i = 0; i < at.controls.size(); ++i) {
    const ControlSpec& spec = at.controls[i];
    const RECT shown = probe::ClientRectInParent(run.Control(i));
    const RECT table{spec.left, spec.top, spec.left + spec.width, spec.top + spec.height};
    if (!EqualRect(&shown, &table)) {
      if (wrong++ == 0) first = Name(spec) + " at " + RectText(shown) + ", not " + RectText(table);
    }
  }
  c.Expect(wrong == 0, when + ": every control at its place and size scaled from the design", first);
  const RECT line = probe::ClientRectInParent(TargetLine(run));
  c.Expect(line.bottom == client.bottom && line.bottom - line.top == at.line_height,
           when + ": the target line " + std::to_string(at.line_height) + " pixels high at the bottom",
           RectText(line));
  const std::vector<int> above = ShownAboveTheLine(run);
  std::string strips, off;
  for (size_t i = 0; i < above.size(); ++i) {
    if (above[i] == 0 && hundred.above_line[i] == 0) continue;
    const int want = keypad::ScaleToDpi(hundred.above_line[i], dpi);
    const std::string one = Name(at.controls[i]) + " " + std::to_string(above[i]);
    strips += (strips.empty() ? "" : ", ") + one;
    if (!WithinAPixel(above[i], want))
      off += (off.empty() ? "" : ", ") + one + " (not " + std::to_string(want) + ")";
  }
  c.Expect(off.empty(),
           when + ": of the keys the line partly covers, as much shows above it as at 100 % times the size",
           off.empty() ? strips : off);
}

// The client area in the extended and in the compact arrangement (each
// toggled on, measured, and toggled off again), by the toggle's name.
constexpr const char* kArrangementToggles[] = {"扩展功能按钮", "按钮24"};

std::vector<SIZE> OtherArrangementsClients(Run& run) {
  std::vector<SIZE> clients;
  for (const char* toggle : kArrangementToggles) {
    Click(run.Control(toggle));
    probe::Settle(run.main);
    RECT client{};
    GetClientRect(run.main, &client);
    clients.push_back({client.right, client.bottom});
    Click(run.Control(toggle));
    probe::Settle(run.main);
  }
  return clients;
}

// In the extended and the compact arrangement too, the client area at
// `size` is the one at 100 % (`hundred`) times the size, within a pixel.
void ExpectOtherArrangementsAt(Run& run, int size, const std::vector<SIZE>& hundred,
                               const std::string& when) {
  const int dpi = 96 * size / 100;
  const std::vector<SIZE> seen = OtherArrangementsClients(run);
  for (size_t i = 0; i < seen.size(); ++i) {
    const int want_width = keypad::ScaleToDpi(hundred[i].cx, dpi);
    const int want_height = keypad::ScaleToDpi(hundred[i].cy, dpi);
    run.checks.Expect(WithinAPixel(seen[i].cx, want_width) && WithinAPixel(seen[i].cy, want_height),
                      when + ", " + kArrangementToggles[i] + " toggled: the client area " +
                          std::to_string(want_width) + " x " + std::to_string(want_height),
                      std::to_string(seen[i].cx) + " x " + std::to_string(seen[i].cy));
  }
}

// Opens the menu and chooses the n-th size of 键盘大小 (0: 100 %).
bool ChooseSize(Run& run, int n, const std::string& why) {
  if (!RightClickIcon(run, why)) return false;
  std::vector<WORD> keys = {VK_DOWN, VK_DOWN, VK_RIGHT};
  for (int i = 0; i < n; ++i) keys.push_back(VK_DOWN);
  keys.push_back(VK_RETURN);
  return run.checks.Expect(Type(keys) && MenuCloses(run), "a size is chosen (" + why + ")");
}

void ScenarioKeypadSize(Run& run) {
  auto& c = run.checks;
  if (!c.Expect(run.edition.dpi == 96, "a display at 100 %")) return;
  if (!StartTarget(run) || !StartKeypad(run) || !FocusTarget(run)) return;
  const RECT start = probe::WindowRect(run.main);
  POINT corner{start.left, start.top};
  const POINT design = corner;
  const AtHundred hundred = MeasureAtHundred(run);
  ExpectLaidOutAt(run, 100, corner, hundred, "at the start");
  const std::vector<SIZE> others = OtherArrangementsClients(run);
  const struct { int index, size; } sizes[] = {{2, 150}, {4, 200}, {1, 125}, {0, 100}, {3, 175}};
  for (const auto& s : sizes) {
    const std::string when = std::to_string(s.size) + " %";
    if (!ChooseSize(run, s.index, when)) return;
    probe::Settle(run.main);
    corner = KeptOnScreen(corner, OuterSize(run.main));
    ExpectLaidOutAt(run, s.size, corner, hundred, when);
    if (s.size == 150 || s.size == 200) ExpectOtherArrangementsAt(run, s.size, others, when);
    ExpectTargetInFront(run, when);
    const std::string kept = FileBytes(kSettings);
    c.Expect(kept.find("size=" + std::to_string(s.size)) != std::string::npos, when + ": kept in SN.ini",
             Quoted(kept));
  }
  // Never what the keys send: a key lands as before.
  ExpectKeyLands(run, "按钮12", L"1", "at 175 %");
  // The next start comes up at the size, at its place, in one step.
  if (!StartKeypad(run)) return;
  ExpectLaidOutAt(run, 175, KeptOnScreen(design, OuterSize(run.main)), hundred, "after a restart");
}

// ---- 退出 -------------------------------------------------------------------------------

// The run folder's files, each as "name size".
std::vector<std::string> RunFiles() {
  std::vector<std::string> files;
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW(L"run\\*", &found);
  if (search == INVALID_HANDLE_VALUE) return files;
  do {
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
    files.push_back(Utf8(found.cFileName) + " " + std::to_string(found.nFileSizeLow));
  } while (FindNextFileW(search, &found));
  FindClose(search);
  std::sort(files.begin(), files.end());
  return files;
}

std::string Listed(const std::vector<std::string>& files) {
  std::string text;
  for (const std::string& f : files) text += (text.empty() ? "" : ", ") + f;
  return text;
}

void ScenarioTrayMenuExit(Run& run) {
  auto& c = run.checks;
  if (!StartTarget(run) || !StartKeypad(run) || !FocusTarget(run)) return;
  HWND main = run.main;
  const std::string settings = FileBytes(kSettings);
  const std::vector<std::string> files = RunFiles();
  if (!RightClickIcon(run, "to exit")) return;
  c.Expect(Type({VK_UP, VK_RETURN}), "\"退出\" is chosen");
  DWORD code = 12345;
  const bool ended = probe::WaitForExit(run.keypad, 5000, &code);
  c.Expect(ended, "\"退出\" ends the keypad without a question");
  c.Expect(ended && code == 0, "with exit code 0", std::to_string(code));
  c.Expect(!probe::TrayIconExists(main, kTrayId), "the tray icon is gone");
  c.Expect(FileBytes(kSettings) == settings, "SN.ini is as it was", Quoted(FileBytes(kSettings)));
  c.Expect(RunFiles() == files, "the keypad's files are all there, unchanged in size", Listed(RunFiles()));
}

[[maybe_unused]] const bool kAdded = AddScenarios({
    {"tray-menu", ScenarioTrayMenu,
     "a right click opens the menu, Esc closes it; its first item hides and shows"},
    {"tray-menu-autostart", ScenarioTrayMenuAutostart,
     "\"开机自动启动\" registers the task in Task Scheduler and removes it"},
    {"keypad-size", ScenarioKeypadSize,
     "each size of 键盘大小 scales the keypad as a monitor of that scale would, kept across a restart"},
    {"tray-menu-exit", ScenarioTrayMenuExit, "\"退出\" ends the keypad with exit code 0, its files intact"},
});

}  // namespace
}  // namespace e2e
