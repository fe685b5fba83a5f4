// SN.ini: made at the first start, the sound switch stored the moment it
// changes, a deleted file written anew and a read-only one left alone; and
// the file shared by several processes: the keypad and copies of its settings
// code (settings_writer.exe) writing different keys at the same moment, and a
// reader that must never find the file missing.
#include <windows.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "helpers.h"
#include "scenarios_skins.h"
#include "tray_stand_in.h"

namespace e2e {
namespace {

constexpr wchar_t kWriterExe[] = L"run\\settings_writer.exe";
constexpr wchar_t kGoEvent[] = L"KeypadE2ESettingsGo";
constexpr int kWritesEach = 100;
constexpr int kReads = 3000;

// A set-up as the keypad leaves it: sound on, skin 12, one code button.
std::string Setup() {
  return "[card]\r\nling=1\r\npifu=12\r\n[BT]\r\nbt10=" + Gbk("招商银行") + "\r\nbt11=600036\r\n";
}

// Starts a command line in the current folder (the run's folder).
probe::Process StartCommand(const std::wstring& command_line) {
  std::wstring command = command_line;
  STARTUPINFOW si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  probe::Process process;
  if (!CreateProcessW(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
    std::printf("cannot start %s: error %lu\n", Utf8(command_line).c_str(), GetLastError());
    return process;
  }
  CloseHandle(pi.hThread);
  process.handle = pi.hProcess;
  process.id = pi.dwProcessId;
  return process;
}

bool CopyWriter(Run& run) {
  const std::wstring built = probe::FolderOfThisExe() + L"\\settings_writer.exe";
  return run.checks.Expect(CopyFileW(built.c_str(), kWriterExe, FALSE) != FALSE,
                           "settings_writer.exe (the keypad's settings code) beside the keypad");
}

// The lines of a report file.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  return lines;
}

// Whether `line` is a whole line of the file (CR LF ended).
bool HasLine(const std::string& file, const std::string& line) {
  const std::string needle = "\n" + line + "\r\n";
  return ("\n" + file).find(needle) != std::string::npos;
}

// Two writers of 100 keys each, a reader and the keypad itself (its sound
// switch and skin arrow clicked meanwhile) on one SN.ini.
void ScenarioSettingsTwoWriters(Run& run) {
  auto& c = run.checks;
  c.Expect(WriteBytes(kSettings, Setup()) && SetFileAttributesW(kSettings, FILE_ATTRIBUTE_HIDDEN) != FALSE,
           "a hidden SN.ini with the sound on, skin 12 and 自定义1 set up");
  if (!CopyWriter(run) || !StartKeypad(run)) return;

  HANDLE go = CreateEventW(nullptr, TRUE, FALSE, kGoEvent);
  const std::wstring writer = std::wstring(L"\"") + kWriterExe + L"\" ";
  const std::wstring count = std::to_wstring(kWritesEach);
  probe::Process a = StartCommand(writer + L"write a " + count + L" writer-a.txt");
  probe::Process b = StartCommand(writer + L"write b " + count + L" writer-b.txt");
  probe::Process reader = StartCommand(writer + L"read " + std::to_wstring(kReads) + L" reader.txt");
  if (!c.Expect(go && a.handle && b.handle && reader.handle, "two writers and a reader start")) return;
  Sleep(500);  // all three are waiting for the go
  SetEvent(go);

  // The keypad writes too, in the middle of it: an odd number of clicks
  // leaves the sound off, and three steps down the ring give skin 15.
  HWND sound = run.Control("选择框1");
  HWND down = run.Control("按钮25");
  for (int i = 0; i < 9; ++i) {
    Click(sound);
    if (i % 3 == 0) Click(down);
    Sleep(15);
  }
  DWORD code_a = 0, code_b = 0, code_reader = 0;
  const bool ended = probe::WaitForExit(a, 90000, &code_a) && probe::WaitForExit(b, 90000, &code_b) &&
                     probe::WaitForExit(reader, 90000, &code_reader);
  c.Expect(ended, "the writers and the reader finish");
  CloseHandle(go);

  const std::string file = FileBytes(kSettings);
  int reported = 0, kept = 0;
  std::vector<std::string> lost;
  for (const wchar_t* report : {L"writer-a.txt", L"writer-b.txt"}) {
    const std::vector<std::string> lines = Lines(FileBytes(report));
    c.Expect(lines.size() == static_cast<size_t>(kWritesEach), Utf8(report) + " lists every write",
             std::to_string(lines.size()) + " lines");
    for (const std::string& line : lines) {
      if (line.rfind("ok ", 0) != 0) continue;
      ++reported;
      const std::string key = line.substr(3);
      if (HasLine(file, key + "=v" + key.substr(1))) {
        ++kept;
      } else {
        lost.push_back(key);
      }
    }
  }
  c.Note("writes reported as done: " + std::to_string(reported) + " of " + std::to_string(2 * kWritesEach) +
         "; in the file: " + std::to_string(kept));
  c.Expect(code_a == 0 && code_b == 0 && reported == 2 * kWritesEach, "every write reports success",
           "exit codes " + std::to_string(code_a) + ", " + std::to_string(code_b) + "; " +
               std::to_string(reported) + " done");
  std::string lost_text;
  for (size_t i = 0; i < lost.size() && i < 20; ++i) lost_text += lost[i] + " ";
  c.Expect(lost.empty(), "every write reported as done is in SN.ini",
           std::to_string(lost.size()) + " lost: " + lost_text);

  const std::vector<std::string> read = Lines(FileBytes(L"reader.txt"));
  const std::string want_read = "reads " + std::to_string(kReads) + " missed 0";
  c.Expect(code_reader == 0 && !read.empty() && read[0] == want_read,
           "a reader meanwhile always finds the file and its key", read.empty() ? "no report" : read[0]);

  c.Expect(!Checked(sound), "the keypad's sound switch is off after nine clicks");
  c.Expect(skins::LabelText(run) == skins::LabelFor(15), "the keypad shows skin 15 after three steps",
           Utf8(skins::LabelText(run)));
  for (const std::string& line : {std::string("ling=0"), std::string("pifu=15"), "bt10=" + Gbk("招商银行"),
                                  std::string("bt11=600036")}) {
    c.Expect(HasLine(file, line), "the keypad's own settings are in SN.ini: " + Quoted(line));
  }
  c.Expect(file.rfind("[card]\r\n", 0) == 0 && HasLine(file, "[BT]") && HasLine(file, "[stress]"),
           "SN.ini keeps its sections");
  const DWORD attributes = GetFileAttributesW(kSettings);
  c.Expect(attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_HIDDEN),
           "every new SN.ini is hidden as the first one was", probe::Hex(attributes));
  std::string others;
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW(L"run\\*", &found);
  for (BOOL more = search != INVALID_HANDLE_VALUE; more; more = FindNextFileW(search, &found)) {
    const std::wstring name = found.cFileName;
    const bool program = name.size() > 4 && name.compare(name.size() - 4, 4, L".exe") == 0;
    if (name != L"." && name != L".." && name != L"SN.ini" && name != L"SkinH_EL.dll" && !program) {
      others += Utf8(name) + " ";
    }
  }
  if (search != INVALID_HANDLE_VALUE) FindClose(search);
  c.Expect(others.empty(), "no file is left beside SN.ini", others);
  c.Expect(probe::MessageBoxes(run.keypad.id).empty(), "no message box");
  ExpectClosesCleanly(run);
}

// ---- SN.ini held by another program ------------------------------------------

const wchar_t kNoticeInUse[] = L"文件正被其他程序占用。本次更改只在程序关闭前有效。";

// The focus stays with the target: it is the foreground window and a key of
// the keypad types into its edit box.
void ExpectFocusStays(Run& run, const std::string& when) {
  auto& c = run.checks;
  c.Expect(GetForegroundWindow() == run.target_window, when + ": the target stays the foreground window");
  const std::wstring before = probe::TextOf(run.target_edit);
  Click(run.Control("按钮9"));
  const bool typed = probe::WaitUntil([&] { return probe::TextOf(run.target_edit) == before + L"7"; }, 2000);
  c.Expect(typed, when + ": the key 7 types into the target", Utf8(probe::TextOf(run.target_edit)));
}

// Another program opens SN.ini: sharing nothing (a program that locks it), or
// letting others only read it (a viewer that keeps it open).
HANDLE Hold(Run& run, DWORD share, const std::string& how) {
  HANDLE held = CreateFileW(kSettings, GENERIC_READ, share, nullptr, OPEN_EXISTING, 0, nullptr);
  run.checks.Expect(held != INVALID_HANDLE_VALUE, "another program holds SN.ini open, " + how);
  return held;
}

// SN.ini held open by another program: a change cannot be saved, and the
// keypad says so once from its tray icon without taking the focus; it keeps
// working, and saves again once the file is free.
void ScenarioSettingsLocked(Run& run) {
  auto& c = run.checks;
  if (!StartTarget(run) || !StartKeypad(run) || !FocusTarget(run)) return;
  const std::string first = "[card]\r\nling=1\r\n";
  ExpectSettings(run, first, "the first start");
  HWND sound = run.Control("选择框1");
  HWND down = run.Control("按钮25");
  c.Expect(Balloons().empty(), "no balloon before", BalloonTexts());

  // The file can be read, but not replaced while the viewer has it open.
  HANDLE held = Hold(run, FILE_SHARE_READ, "sharing it for reading only");
  Click(sound);
  c.Expect(!Checked(sound), "a click on 选择框1 still turns the sound off");
  c.Expect(WaitForBalloon(kNoticeInUse, 8000), "a balloon from the tray icon: \"" + Utf8(kNoticeInUse) + "\"",
           BalloonTexts());
  c.Expect(probe::MessageBoxes(run.keypad.id).empty(), "no message box");
  ExpectFocusStays(run, "with the balloon shown");
  CloseHandle(held);

  // The shell takes the balloon away after its time (10 s in Wine); the
  // failures that follow bring no other.
  c.Expect(probe::WaitUntil([] { return Balloons().empty(); }, 40000), "the balloon goes after its time",
           BalloonTexts());
  held = Hold(run, 0, "sharing nothing");
  Click(down);
  Click(sound);
  Click(sound);
  Sleep(4000);
  c.Expect(Balloons().empty(), "three more failed saves bring no other balloon", BalloonTexts());
  c.Expect(!Checked(sound) && skins::LabelText(run) == skins::LabelFor(29),
           "the changes are in force: sound off, skin 29", Utf8(skins::LabelText(run)));
  CloseHandle(held);
  ExpectSettings(run, first, "the file as it was");

  c.Note("the file is free again");
  Click(down);
  ExpectSettings(run, "[card]\r\nling=1\r\npifu=30\r\n", "the next change is saved");
  Sleep(3000);
  c.Expect(Balloons().empty(), "a save that works brings no balloon", BalloonTexts());

  c.Note("held again: a new run of failures is told again");
  held = Hold(run, 0, "sharing nothing, again");
  Click(sound);
  c.Expect(WaitForBalloon(kNoticeInUse, 8000), "the balloon comes again", BalloonTexts());
  ExpectFocusStays(run, "with the second balloon");
  CloseHandle(held);
  ExpectSettings(run, "[card]\r\nling=1\r\npifu=30\r\n", "the file after the second failure");
  c.Expect(probe::IsRunning(run.keypad) && probe::MessageBoxes(run.keypad.id).empty(),
           "the keypad runs on, no message box");
  ExpectClosesCleanly(run);
}

// ---- SN.ini held by another program while the keypad starts ---------------------------

const wchar_t kNoticeUnread[] =
    L"文件正被其他程序占用。本次运行使用默认设置；文件中保存的设置没有改动，下次启动时仍会读取。";

// A set-up with the sound off, which a keypad that could not read it must not
// replace with the first start's "1".
std::string SetupSoundOff() {
  return "[card]\r\nling=0\r\npifu=12\r\n[BT]\r\nbt10=" + Gbk("招商银行") + "\r\nbt11=600036\r\n";
}

// Whether the keypad shows the set-up of SetupSoundOff().
bool ShowsSetup(Run& run) {
  return !Checked(SoundSwitch(run)) && skins::LabelText(run) == skins::LabelFor(12) &&
         probe::TextOf(run.Control("自定义1")) == L"招商银行";
}

// SN.ini held open, sharing nothing, by another program (a backup, a virus
// scanner) while the keypad starts. Held past the start-up: the keypad runs
// with the defaults, says so once from its tray icon, and writes nothing, so
// the next start finds the user's settings. Released while the keypad starts:
// whether it then reads the file or takes the defaults, the file is kept.
void ScenarioSettingsHeldAtStart(Run& run) {
  auto& c = run.checks;
  const std::string stored = SetupSoundOff();
  c.Expect(WriteBytes(kSettings, stored), "SN.ini with the sound off, skin 12 and 自定义1 set up");

  HANDLE held = Hold(run, 0, "sharing nothing, from before the keypad starts");
  const bool started = StartKeypad(run);
  if (started) {
    c.Expect(Checked(SoundSwitch(run)) && skins::LabelText(run) == skins::LabelFor(28) &&
                 probe::TextOf(run.Control("自定义1")) == L"自定义",
             "the keypad runs with the defaults: sound on, skin 28, 自定义1 unnamed",
             Utf8(skins::LabelText(run)) + ", " + Utf8(probe::TextOf(run.Control("自定义1"))));
    c.Expect(WaitForBalloon(kNoticeUnread, 8000),
             "a balloon from the tray icon: \"" + Utf8(kNoticeUnread) + "\"", BalloonTexts());
    c.Expect(probe::MessageBoxes(run.keypad.id).empty(), "no message box");
  }
  CloseHandle(held);
  if (!started) return;
  ExpectSettings(run, stored, "the file once it is free");
  ExpectClosesCleanly(run);
  ExpectSettings(run, stored, "after the exit");

  if (!StartKeypad(run)) return;
  c.Expect(ShowsSetup(run),
           "the next start, the file free, shows the stored settings: sound off, skin 12, 招商银行",
           Utf8(skins::LabelText(run)));
  ExpectSettings(run, stored, "after the next start");
  ExpectClosesCleanly(run);

  // Released as soon as the keypad's window exists: during its start-up, at
  // a moment the scenario does not choose.
  held = Hold(run, 0, "sharing nothing, again");
  run.keypad = probe::Start(run.exe);
  run.main = run.keypad.handle ? probe::FindTopLevel(run.keypad.id, kMainClass, 15000) : nullptr;
  CloseHandle(held);
  if (!c.Expect(run.main != nullptr && WaitUntilStarted(run.main, 10000),
                "the keypad starts, the file released meanwhile")) {
    return;
  }
  // The start-up reads the skin, then the sound switch, then the code
  // buttons, each on its own: a read may give up while the file is held and
  // a later one find it free. Each setting is the stored one or the default,
  // and once one was read the file stays free, so every later one is read too.
  const std::wstring label = skins::LabelText(run), button = probe::TextOf(run.Control("自定义1"));
  const bool sound_checked = Checked(SoundSwitch(run));
  const struct {
    const char* what;
    bool stored, fallback;
  } settings[] = {
      {"the skin", label == skins::LabelFor(12), label == skins::LabelFor(28)},
      {"the sound switch", !sound_checked, sound_checked},
      {"自定义1", button == L"招商银行", button == L"自定义"},
  };
  bool read_before = false;
  for (const auto& setting : settings) {
    c.Expect(setting.stored || setting.fallback,
             std::string(setting.what) + " shows the stored value or the default",
             Utf8(label) + ", sound " + (sound_checked ? "on" : "off") + ", " + Utf8(button));
    c.Expect(setting.stored || !read_before,
             std::string(setting.what) + " was read, as the one before it was (the file stayed free)");
    read_before = read_before || setting.stored;
  }
  c.Note(ShowsSetup(run) ? "the file came free while the keypad tried again: its settings were read"
         : read_before   ? "the file came free during the start-up's later reads"
                         : "the file came free after the keypad's tries: the defaults for this run");
  ExpectSettings(run, stored, "the file released during the start-up");
  ExpectClosesCleanly(run);
  ExpectSettings(run, stored, "after the exit");
}

// ---- one keypad and its file ---------------------------------------------------------------------

void ScenarioSettingsFirstStart(Run& run) {
  auto& c = run.checks;
  c.Expect(FileBytes(kSettings) == "<missing>", "the run folder starts without SN.ini");
  if (!StartKeypad(run)) return;
  ExpectSettings(run, kSoundOn, "the first start");
  HWND box = SoundSwitch(run);
  c.Expect(Checked(box), "选择框1 is checked");

  Click(box);
  c.Expect(!Checked(box), "a click unchecks 选择框1");
  ExpectSettings(run, kSoundOff, "the click is stored at once");
  Click(box);
  c.Expect(Checked(box), "a second click checks it again");
  ExpectSettings(run, kSoundOn, "and is stored too");
  Click(box);
  ExpectClosesCleanly(run);
  ExpectSettings(run, kSoundOff, "nothing is written at exit");

  // The stored switch holds at the next start.
  if (!StartKeypad(run)) return;
  c.Expect(!Checked(SoundSwitch(run)), "the next start shows 选择框1 unchecked");
  ExpectSettings(run, kSoundOff, "the next start leaves the file alone");
}

void ScenarioSettingsDeleted(Run& run) {
  auto& c = run.checks;
  // Values the keypad read at start-up must not come back from memory.
  c.Expect(WriteBytes(kSettings, "[BT]\r\nbt1=600000\r\n[card]\r\npifu=5\r\nling=1\r\n"),
           "SN.ini with code buttons, a skin and the sound on");
  if (!StartKeypad(run)) return;
  c.Expect(DeleteFileW(kSettings) != FALSE, "SN.ini is deleted while the keypad runs");
  Click(SoundSwitch(run));
  ExpectSettings(run, kSoundOff, "a click on 选择框1 writes a new file with the switch alone");
}

void ScenarioSettingsReadOnly(Run& run) {
  auto& c = run.checks;
  probe::KeyRecorder recorder;
  if (!c.Expect(recorder.Start(), "a low-level keyboard hook is installed")) return;
  const std::string original = "; kept as it is\r\n[card]\r\nling=1\r\n";
  c.Expect(WriteBytes(kSettings, original) && SetFileAttributesW(kSettings, FILE_ATTRIBUTE_READONLY) != FALSE,
           "a read-only SN.ini with the sound on");
  if (!StartTarget(run) || !StartKeypad(run) || !FocusTarget(run)) return;
  HWND box = SoundSwitch(run);
  c.Expect(Checked(box), "选择框1 is checked from the file");
  Click(box);
  c.Expect(!Checked(box), "a click still unchecks it");
  ExpectSettings(run, original, "the read-only file");
  c.Expect(GetFileAttributesW(kSettings) & FILE_ATTRIBUTE_READONLY, "stays read-only");
  ExpectKeyWorks(run, recorder, "after the failed write");
  c.Expect(probe::MessageBoxes(run.keypad.id).empty(), "no message box");
  ExpectClosesCleanly(run);
  ExpectSettings(run, original, "after the exit, the read-only file");

  // Every other write the keypad makes: the switch's default at start-up, a
  // skin change, a code button set up. Each holds for the run; the file stays.
  c.Note("a read-only SN.ini without the switch; a skin change and a code button set up");
  const std::string bare = "[BT]\r\nbt10=A\r\nbt11=600036\r\n";
  SetFileAttributesW(kSettings, FILE_ATTRIBUTE_NORMAL);
  c.Expect(WriteBytes(kSettings, bare) && SetFileAttributesW(kSettings, FILE_ATTRIBUTE_READONLY) != FALSE,
           "a read-only SN.ini with one code button and no sound switch");
  if (!StartKeypad(run) || !FocusTarget(run)) return;
  c.Expect(Checked(SoundSwitch(run)), "the missing switch counts as on");
  ExpectSettings(run, bare, "start-up cannot store the switch's default");
  Click(run.Control("扩展功能按钮"));
  Click(run.Control("按钮25"));  // ▼
  c.Expect(probe::TextOf(run.Control("标签1")) == L"皮肤29", "▼ changes the skin for the run",
           Utf8(probe::TextOf(run.Control("标签1"))));
  ExpectSettings(run, bare, "after the skin change");
  SetCodeButton(run, "自定义2", L"B", L"000001");
  ExpectSettings(run, bare, "after a code button is set up");
  c.Expect(FocusTarget(run), "the target has the focus again");
  for (const char* button : {"自定义1", "自定义2"}) {
    SendMessageW(run.target_edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));
    const std::wstring want = std::string(button) == "自定义1" ? L"600036" : L"000001";
    Click(run.Control(button));
    const bool typed = probe::WaitUntil([&] { return probe::TextOf(run.target_edit) == want; }, 3000);
    c.Expect(typed, std::string(button) + " types " + Utf8(want), Utf8(probe::TextOf(run.target_edit)));
  }
  ExpectKeyWorks(run, recorder, "after the failed writes");
  c.Expect(probe::MessageBoxes(run.keypad.id).empty(), "no message box");
  ExpectClosesCleanly(run);
  ExpectSettings(run, bare, "after the exit, the read-only file");
  c.Expect(GetFileAttributesW(kSettings) & FILE_ATTRIBUTE_READONLY, "still read-only");
  SetFileAttributesW(kSettings, FILE_ATTRIBUTE_NORMAL);
  recorder.Stop();
}

[[maybe_unused]] const bool kAdded = AddScenarios({
    {"settings-first-start", ScenarioSettingsFirstStart, "SN.ini made at the first start, the switch stored"},
    {"settings-deleted", ScenarioSettingsDeleted, "SN.ini deleted while running is written anew"},
    {"settings-read-only", ScenarioSettingsReadOnly, "a read-only SN.ini stays as it is"},
    {"settings-two-writers", ScenarioSettingsTwoWriters,
     "the keypad and two more writers of SN.ini at once lose no write; a reader always finds it"},
    {"settings-locked", ScenarioSettingsLocked,
     "SN.ini held by another program: a tray notice, once, the focus stays; then saved again"},
    {"settings-held-at-start", ScenarioSettingsHeldAtStart,
     "SN.ini held by another program while the keypad starts: the defaults for the run, told once; the file "
     "is kept"},
});

}  // namespace
}  // namespace e2e
