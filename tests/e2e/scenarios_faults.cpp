// What goes wrong around the keypad, and what it must still do: no audio
// device at all, a folder it cannot write, a taskbar restarted while it is
// hidden, four copies started at the same instant in an empty folder, and the
// window closed in the middle of a typing.
#include <windows.h>
// After windows.h, which they need.
#include <mmsystem.h>
#include <shellapi.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "helpers.h"
#include "scenarios_skins.h"

namespace e2e {
namespace {

using namespace skins;

bool Ok(const std::string& reply) {
  return reply.rfind("ok", 0) == 0;
}

std::vector<std::wstring> FilesOf(const std::wstring& folder) {
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW entry;
  HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &entry);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    const std::wstring name = entry.cFileName;
    if (name != L"." && name != L"..") names.push_back(name);
  } while (FindNextFileW(search, &entry));
  FindClose(search);
  std::sort(names.begin(), names.end());
  return names;
}

std::string Listed(const std::vector<std::wstring>& names) {
  std::wstring all;
  for (const std::wstring& n : names) all += (all.empty() ? L"" : L", ") + n;
  return Utf8(all.empty() ? L"nothing" : all);
}

// Keys the system holds down now, of every vk a key event can carry.
std::string KeysDown() {
  std::string down;
  for (int vk = 1; vk < 255; ++vk) {
    if (GetAsyncKeyState(vk) & 0x8000) down += (down.empty() ? "" : " ") + probe::Hex(static_cast<DWORD>(vk));
  }
  return down;
}

// Every press followed at once by its release: no key left down in between.
bool PairedPresses(const std::vector<probe::KeyEvent>& seen) {
  if (seen.size() % 2) return false;
  for (size_t i = 0; i < seen.size(); i += 2) {
    if (seen[i].up() || !seen[i + 1].up() || seen[i].vk != seen[i + 1].vk) return false;
  }
  return true;
}

int KeypadThreads(HWND main) {
  static probe_hook::Report report;
  return probe::ReadInside(main, &report) ? report.threads : -1;
}

// ---- no audio device at all ------------------------------------------------------

// The runner gives this scenario neither an audio server nor an ALSA device.
// The sound is on (the first start's default): every click still sends its
// keys, returns, and leaves no playing behind.
void ScenarioNoAudioDevice(Run& run) {
  auto& c = run.checks;
  probe::KeyRecorder recorder;
  if (!c.Expect(recorder.Start(), "a low-level keyboard hook is installed")) return;
  c.Expect(waveOutGetNumDevs() == 0, "this Wine session has no audio device",
           std::to_string(waveOutGetNumDevs()) + " devices");
  c.Expect(WriteBytes(kSettings, "[BT]\r\nbt10=A\r\nbt11=600036\r\n"), "SN.ini with a code button");
  if (!StartTarget(run) || !StartKeypad(run) || !FocusTarget(run)) return;
  c.Expect(Checked(run.Control("选择框1")), "the sound is on");
  // The first click looks for a device, and Wine keeps a thread of its own
  // from then on; the count that must not grow is the one after it.
  Click(run.Control("按钮9"));
  probe::Settle(run.main);
  Sleep(500);
  const int threads = KeypadThreads(run.main);

  std::vector<Expected> want;
  int hung = 0, keys = 0;
  recorder.Clear();
  for (int round = 0; round < 2; ++round) {
    for (size_t i = 0; i < run.edition.controls.size(); ++i) {
      const ControlSpec& spec = run.edition.controls[i];
      if (spec.action != Action::kKey && spec.action != Action::kChord) continue;
      for (const Expected& e : ExpectedEvents(spec)) want.push_back(e);
      DWORD_PTR ignored = 0;
      if (!SendMessageTimeoutW(run.Control(i), BM_CLICK, 0, 0, SMTO_ABORTIFHUNG, 5000, &ignored)) ++hung;
      ++keys;
    }
  }
  std::vector<probe::KeyEvent> seen = recorder.WaitFor(want.size(), 5000, 100);
  c.Expect(hung == 0, "each of " + std::to_string(keys) + " clicks returns (none hangs)",
           std::to_string(hung) + " timed out");
  bool same = seen.size() == want.size();
  for (size_t i = 0; same && i < want.size(); ++i)
    same = seen[i].vk == want[i].vk && seen[i].up() == want[i].up;
  c.Expect(same, "every fixed key sends its key events, in order",
           std::to_string(seen.size()) + " of " + std::to_string(want.size()) + " events");

  SendMessageW(run.target_edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));
  PostMessageW(run.Control("自定义1"), BM_CLICK, 0, 0);
  const bool typed = probe::WaitUntil([&] { return probe::TextOf(run.target_edit) == L"600036"; }, 4000);
  c.Expect(typed, "a code button types its code", Utf8(probe::TextOf(run.target_edit)));

  probe::Settle(run.main);
  Sleep(500);
  const int after = KeypadThreads(run.main);
  c.Expect(threads > 0 && after == threads, "no thread is left behind by the silent clicks",
           std::to_string(threads) + " before, " + std::to_string(after) + " after");
  c.Expect(KeysDown().empty(), "no key is left down", KeysDown());
  ExpectClosesCleanly(run);
  recorder.Stop();
}

// ---- a folder nothing can be written in --------------------------------------------

// The runner mounts the keypad's folder read-only, holding the exe alone: the
// engine cannot be written, so it cannot be bound.
void ScenarioReadOnlyFolder(Run& run) {
  auto& c = run.checks;
  const std::vector<std::wstring> before = FilesOf(L"run");
  const std::vector<std::wstring> here = FilesOf(L".");
  c.Expect(!WriteBytes(L"run\\probe.txt", "x"), "nothing can be written in the keypad's folder");
  c.Expect(before.size() == 1, "which holds the exe alone", Listed(before));

  run.keypad = probe::Start(run.exe);
  std::vector<HWND> boxes;
  probe::WaitUntil([&] { return !(boxes = probe::MessageBoxes(run.keypad.id)).empty(); }, 10000);
  if (!c.Expect(boxes.size() == 1, "one message box appears", std::to_string(boxes.size()))) return;
  const std::wstring text =
      L"运行时出错!\r\n\r\n错误信息：无法找到指定DLL库文件“SkinH_EL.dll”中的输出命令“SkinH_AttachRes”\r\n";
  c.Expect(probe::TextOf(boxes[0]) == L"错误" && probe::MessageBoxText(boxes[0]) == text,
           "the failure box of the engine's binding", Utf8(probe::MessageBoxText(boxes[0])));
  HWND main = probe::FindTopLevel(run.keypad.id, kMainClass, 0);
  c.Expect(main == nullptr || !IsWindowVisible(main), "the keypad is not shown");
  PostMessageW(boxes[0], WM_COMMAND, IDOK, 0);
  DWORD code = 0;
  const bool ended = probe::WaitForExit(run.keypad, 5000, &code);
  c.Expect(ended && code == 0xFFFFFFFF, "dismissed, the program ends with exit code -1", probe::Hex(code));
  probe::Kill(run.keypad);
  c.Expect(FilesOf(L"run") == before, "nothing is written in its folder", Listed(FilesOf(L"run")));
  c.Expect(FilesOf(L".") == here, "nor in the folder it was started from", Listed(FilesOf(L".")));
}

// ---- the taskbar restarted while the keypad is hidden -----------------------------

void PostTrayRelease(Run& run) {
  PostMessageW(run.main, kTrayMessage, kTrayId, WM_LBUTTONUP);
  probe::Settle(run.main);
}

void ScenarioTaskbarHidden(Run& run) {
  auto& c = run.checks;
  if (!StartKeypad(run)) return;
  PostTrayRelease(run);
  c.Expect(!IsWindowVisible(run.main), "the tray icon hides the keypad");
  c.Expect(probe::DeleteTrayIcon(run.main, kTrayId), "the icon is removed as a restarted shell would");
  PostMessageW(run.main, RegisterWindowMessageW(L"TaskbarCreated"), 0, 0);
  const bool back = probe::WaitUntil([&] { return probe::TrayIconExists(run.main, kTrayId); }, 3000);
  c.Expect(back, "\"TaskbarCreated\" brings the icon back while the keypad is hidden");
  c.Expect(!IsWindowVisible(run.main), "and leaves the keypad hidden");

  // The new icon is the way back: a real click on it, where the taskbar draws it.
  HWND tray = FindWindowW(L"Shell_TrayWnd", nullptr);
  if (!c.Expect(tray != nullptr, "the desktop has a taskbar")) return;
  RECT bar = probe::WindowRect(tray);
  const std::string icon = std::to_string(bar.right - (GetSystemMetrics(SM_CXSMICON) + 4) / 2) + " " +
                           std::to_string((bar.top + bar.bottom) / 2);
  c.Expect(Ok(probe::AskHost("click " + icon)), "the runner clicks the tray icon");
  const bool shown = probe::WaitUntil([&] { return IsWindowVisible(run.main) != FALSE; }, 3000);
  c.Expect(shown && IsTopmost(run.main), "a click on the icon shows the keypad again, topmost");
  Sleep(600);  // not a double click
  c.Expect(Ok(probe::AskHost("click " + icon)), "the runner clicks the tray icon again");
  c.Expect(probe::WaitUntil([&] { return !IsWindowVisible(run.main); }, 3000), "and a second click hides it");
  PostTrayRelease(run);
  c.Expect(IsWindowVisible(run.main) != FALSE, "a posted release shows it again");
  ExpectClosesCleanly(run);
  c.Expect(!probe::TrayIconExists(run.main, kTrayId), "closing removes the icon");
}

// ---- four copies at the same instant --------------------------------------------------

// Two copies of each build, started suspended and let go together, in a
// folder holding only the two exes: each of them finds no engine file and
// writes one. One file must come out of it, whole, and every copy must run.
void ScenarioStartRace(Run& run) {
  auto& c = run.checks;
  const Edition* other = OtherEdition(run.edition);
  if (!c.Expect(other != nullptr, "there is a second build")) return;
  c.Expect(CopyExeIntoRun(*other), "both builds in one empty folder");
  probe::KeyRecorder recorder;
  if (!c.Expect(recorder.Start(), "a low-level keyboard hook is installed")) return;
  if (!StartTarget(run)) return;

  std::vector<Run> copies;
  for (const Edition* e : {&run.edition, other, &run.edition, other}) {
    copies.emplace_back(*e, L"run\\" + ExeOf(*e), run.desktop_width, run.desktop_height);
  }
  for (Run& copy : copies) copy.keypad = probe::Start(copy.exe, L"", CREATE_SUSPENDED);
  for (Run& copy : copies) {
    if (copy.keypad.thread) ResumeThread(copy.keypad.thread);
  }
  int running = 0;
  for (Run& copy : copies) {
    copy.main = copy.keypad.handle ? probe::FindTopLevel(copy.keypad.id, kMainClass, 15000) : nullptr;
    const bool ready = copy.main && WaitUntilStarted(copy.main, 10000);
    running += ready;
  }
  c.Expect(running == 4, "all four copies finish their start-up", std::to_string(running) + " of 4");
  int boxes = 0;
  for (Run& copy : copies) boxes += static_cast<int>(probe::MessageBoxes(copy.keypad.id).size());
  c.Expect(boxes == 0, "no failure box", std::to_string(boxes));

  std::vector<std::wstring> want = {L"SN.ini", L"SkinH_EL.dll", L"keypad-compact.exe", L"keypad.exe"};
  std::sort(want.begin(), want.end());
  c.Expect(FilesOf(L"run") == want, "one engine file and nothing else is left (no temporary file)",
           Listed(FilesOf(L"run")));
  const FileState engine = StateOf(kEngineFile);
  c.Expect(engine.bytes == BuiltEngineBytes() && (engine.attributes & FILE_ATTRIBUTE_HIDDEN),
           "SkinH_EL.dll is whole and hidden", Describe(engine));
  int from_file = 0;
  for (Run& copy : copies) from_file += RunsEngineFromFile(copy.keypad.id);
  c.Expect(from_file == 4, "every copy runs the engine from that file", std::to_string(from_file) + " of 4");
  ExpectSettings(run, "[card]\r\nling=1\r\n", "the sound switch's default, written once or four times alike");

  // A key from each copy in turn, into the target.
  if (FocusTarget(run)) {
    recorder.Clear();
    std::wstring typed;
    for (Run& copy : copies) {
      Click(copy.Control("按钮9"));  // 7
      typed += L"7";
      const bool arrived = probe::WaitUntil([&] { return probe::TextOf(run.target_edit) == typed; }, 3000);
      c.Expect(arrived, std::string("a key clicked on the ") + copy.edition.id + " copy arrives",
               Utf8(probe::TextOf(run.target_edit)));
    }
    std::vector<probe::KeyEvent> seen = recorder.WaitFor(8, 2000, 100);
    c.Expect(seen.size() == 8 && PairedPresses(seen), "each sends exactly its press and release",
             probe::Describe(seen));
  }
  for (Run& copy : copies) {
    if (copy.main) ExpectClosesCleanly(copy);
    Finish(copy);
    c.Expect(copy.checks.failures() == 0, std::string("the ") + copy.edition.id + " copy closes cleanly");
  }
  recorder.Stop();
}

// ---- closed in the middle of a typing --------------------------------------------------

const char kLongCode[] = "12345678901234567890";

// One close while the code is being typed: after its third digit.
void CloseWhileTyping(Run& run, probe::KeyRecorder& recorder, const std::string& how,
                      void (*close)(Run& run)) {
  auto& c = run.checks;
  c.Note("closed by " + how + " during the typing");
  if (!StartKeypad(run) || !FocusTarget(run)) return;
  HWND main = run.main;
  recorder.Clear();
  PostMessageW(run.Control("自定义1"), BM_CLICK, 0, 0);
  recorder.WaitFor(6, 3000, 0);  // 1, 2 and 3 are out
  close(run);
  DWORD code = 12345;
  const bool ended = probe::WaitForExit(run.keypad, 5000, &code);
  c.Expect(ended && code == 0, how + " ends the keypad with exit code 0", std::to_string(code));
  Sleep(200);  // anything still to come would show
  std::vector<probe::KeyEvent> seen = recorder.Events();
  const size_t full = 2 * (sizeof kLongCode - 1) + 2;
  c.Expect(seen.size() >= 6 && seen.size() < full, "the typing stopped part way",
           std::to_string(seen.size()) + " of " + std::to_string(full) + " events");
  c.Expect(PairedPresses(seen), "every key sent was released again", probe::Describe(seen));
  c.Expect(KeysDown().empty(), "no key is left down", KeysDown());
  c.Expect(!probe::TrayIconExists(main, kTrayId), "the tray icon is gone");
  probe::Kill(run.keypad);
}

void CloseByMessage(Run& run) {
  PostMessageW(run.main, WM_CLOSE, 0, 0);
}

// The title bar's close button, clicked with the pointer.
void CloseByButton(Run& run) {
  RECT r = probe::WindowRect(run.main);
  const int x = r.right - GetSystemMetrics(SM_CXFIXEDFRAME) - GetSystemMetrics(SM_CXSIZE) / 2;
  const int y = r.top + GetSystemMetrics(SM_CYFIXEDFRAME) + GetSystemMetrics(SM_CYCAPTION) / 2;
  const std::string reply = probe::AskHost("click " + std::to_string(x) + " " + std::to_string(y));
  run.checks.Expect(Ok(reply), "the runner clicks the close button", reply);
}

void ScenarioCloseWhileTyping(Run& run) {
  auto& c = run.checks;
  probe::KeyRecorder recorder;
  if (!c.Expect(recorder.Start(), "a low-level keyboard hook is installed")) return;
  c.Expect(WriteBytes(kSettings, std::string("[BT]\r\nbt10=A\r\nbt11=") + kLongCode + "\r\n"),
           "SN.ini with a code of 20 digits");
  if (!StartTarget(run)) return;
  CloseWhileTyping(run, recorder, "WM_CLOSE", CloseByMessage);
  CloseWhileTyping(run, recorder, "a pointer click on the close button", CloseByButton);
  recorder.Stop();
}

[[maybe_unused]] const bool kAdded = AddScenarios({
    {"no-audio-device", ScenarioNoAudioDevice, "no audio device at all: keys go out, nothing hangs",
     Runs::kEachEdition, "--no-audio"},
    {"read-only-folder", ScenarioReadOnlyFolder,
     "a read-only folder without the engine: the failure box, exit -1, nothing written", Runs::kEachEdition,
     "--read-only-folder"},
    {"taskbar-hidden", ScenarioTaskbarHidden,
     "a taskbar restarted while the keypad is hidden: the icon comes back and shows it"},
    {"start-race", ScenarioStartRace,
     "two copies of each build started at once in an empty folder: all run, one engine file"},
    {"close-while-typing", ScenarioCloseWhileTyping, "closed during a typing: exit code 0, no key left down"},
});

}  // namespace
}  // namespace e2e
