// What the end-to-end scenarios share (helpers.h).
#include "helpers.h"

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "editions/edition.h"
#include "probe.h"
#include "target.h"
#include "tray_stand_in.h"

namespace e2e {

// ---- texts ------------------------------------------------------------------

std::wstring Wide(const char* utf8) {
  // With a length of -1 the terminating null is converted and counted, so n includes it and n <= 1
  // means empty or failed. For example, "ab" gives n = 3: three wide characters are written and
  // the last is cut off below.
  const int n = MultiByteToWideChar(CP_UTF8, 0, utf8, -1, nullptr, 0);
  if (n <= 1) return std::wstring();
  std::wstring wide(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8, -1, &wide[0], n);
  wide.resize(static_cast<size_t>(n - 1));
  return wide;
}

// Code page 936 is the GBK the edition tables hold. The text goes through UTF-16 first because
// Windows has no direct UTF-8 to GBK conversion. Empty input and a failed conversion both give an
// empty string.
std::string Gbk(const char* utf8) {
  const std::wstring wide = Wide(utf8);
  if (wide.empty()) return std::string();
  const int n = WideCharToMultiByte(936, 0, wide.c_str(), -1, nullptr, 0, nullptr, nullptr);
  if (n <= 1) return std::string();
  std::string out(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(936, 0, wide.c_str(), -1, &out[0], n, nullptr, nullptr);
  out.resize(static_cast<size_t>(n - 1));
  return out;
}

// Turns a control's GBK name from the edition table into UTF-8 for PASS and FAIL lines.
std::string Name(const ControlSpec& control) {
  return Utf8(FromGbk(control.name));
}

// Empty at the base 96 DPI; otherwise, for example, 144 gives "-144dpi".
std::string DpiSuffix(const Run& run) {
  return run.edition.dpi == 96 ? std::string() : "-" + std::to_string(run.edition.dpi) + "dpi";
}

// Prints the left, top, width and height. For example, {10, 20, 110, 45} gives "(10, 20) 100 x
// 25".
std::string RectText(const RECT& r) {
  char buffer[96];
  std::snprintf(buffer, sizeof buffer, "(%ld, %ld) %ld x %ld", r.left, r.top, r.right - r.left,
                r.bottom - r.top);
  return buffer;
}

// CR and LF appear as \r and \n. Other control bytes and every byte from 0x7F up appear as \xHH,
// so GBK text shows as hex pairs. For example, "a\tb" gives "a\x09b" in quotes.
std::string Quoted(const std::string& bytes) {
  std::string out = "\"";
  for (unsigned char ch : bytes) {
    if (ch == '\r') {
      out += "\\r";
    } else if (ch == '\n') {
      out += "\\n";
    } else if (ch < 0x20 || ch >= 0x7F) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", ch);
      out += hex;
    } else {
      out += static_cast<char>(ch);
    }
  }
  return out + "\"";
}

// ---- files ------------------------------------------------------------------

std::string FileBytes(const wchar_t* path) {
  // Shared for read, write and delete, so the file can be read while the keypad holds it open. An
  // absent file gives the marker "<missing>" rather than an empty string, so "absent" and "empty"
  // print differently.
  HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return "<missing>";
  std::string bytes;
  char buffer[4096];
  DWORD got = 0;
  while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0) bytes.append(buffer, got);
  CloseHandle(file);
  return bytes;
}

// ---- the keypad and the target ------------------------------------------------

bool WaitUntilStarted(HWND main, DWORD timeout_ms) {
  // Start-up counts as finished only once the main window is both visible and has WS_EX_NOACTIVATE
  // set.
  return probe::WaitUntil(
      [&] { return IsWindowVisible(main) && (GetWindowLongW(main, GWL_EXSTYLE) & WS_EX_NOACTIVATE) != 0; },
      timeout_ms);
}

bool StartKeypad(Run& run) {
  // Kills any keypad an earlier call started, so that starting again within one scenario never
  // leaves two keypads running.
  probe::Kill(run.keypad);  // an earlier run of it in the same scenario
  run.keypad = probe::Start(run.exe);
  // Each step is a check of its own, and the first one that fails ends the start with false.
  if (!run.checks.Expect(run.keypad.handle != nullptr, "the keypad starts")) return false;
  run.main = probe::FindTopLevel(run.keypad.id, kMainClass, 15000);
  if (!run.checks.Expect(run.main != nullptr, "the keypad's main window appears")) return false;
  return run.checks.Expect(WaitUntilStarted(run.main, 10000), "the keypad finishes its start-up");
}

namespace {

// Starts target.exe with `arguments` and waits for its window and edit box.
void LaunchTarget(const std::wstring& arguments, probe::Process& process, HWND& window, HWND& edit) {
  process = probe::Start(probe::FolderOfThisExe() + L"\\target.exe", arguments);
  window = probe::FindTopLevel(process.id, e2e_target::kClass, 10000);
  // The window is listed from its creation on; its edit box comes a moment later.
  probe::WaitUntil(
      [&] {
        // The edit box is looked up again on every poll. If FindTopLevel timed out, window is
        // null, edit stays null, and StartTarget's check fails.
        edit = window ? GetDlgItem(window, e2e_target::kEditId) : nullptr;
        return edit && IsWindowVisible(window);
      },
      10000);
}

}  // namespace

bool StartTarget(Run& run, const std::wstring& arguments) {
  LaunchTarget(arguments, run.target, run.target_window, run.target_edit);
  return run.checks.Expect(run.target_edit != nullptr, "the target program starts");
}

bool StartOtherTarget(Run& run, OtherTarget& other) {
  // Puts a 300 x 100 window at the right edge of the primary screen, 50 pixels above its bottom.
  // For example, on 1024 x 768 the arguments are "--at 724 618 300 100".
  const int width = 300, height = 100;
  const std::wstring at = L"--at " + std::to_wstring(GetSystemMetrics(SM_CXSCREEN) - width) + L" " +
                          std::to_wstring(GetSystemMetrics(SM_CYSCREEN) - height - 50) + L" " +
                          std::to_wstring(width) + L" " + std::to_wstring(height);
  LaunchTarget(at, other.process, other.window, other.edit);
  // It brings itself to the front as it starts (shown, then asked for the
  // foreground): only once it has done both and waits for input can the
  // scenario give the foreground to another window for good.
  const bool in_front = probe::WaitUntil([&] { return GetForegroundWindow() == other.window; }, 5000) &&
                        WaitForInputIdle(other.process.handle, 5000 * probe::WaitScale()) == 0;
  return run.checks.Expect(other.edit != nullptr && in_front, "a second target program starts, in front");
}

// One attempt makes the target the foreground window, then watches that it keeps the foreground
// for ms milliseconds. Losing it ends the attempt, and up to ten attempts are made. The unsigned
// tick subtraction stays correct across the counter's wrap.
bool FocusTargetToStay(Run& run, DWORD ms) {
  const auto stays = [&] {
    if (!probe::MakeForeground(run.target_window, 2000)) return false;
    const DWORD since = GetTickCount();
    while (GetTickCount() - since < ms) {
      if (GetForegroundWindow() != run.target_window) return false;
      Sleep(10);
    }
    return true;
  };
  bool ok = false;
  for (int attempt = 0; attempt < 10 && !ok; ++attempt) ok = stays();
  // The detail is the class of whichever window is in front when the attempts end.
  return run.checks.Expect(ok, "the target program is the foreground window and stays so",
                           Utf8(probe::ClassOf(GetForegroundWindow())));
}

bool FocusTarget(Run& run) {
  bool ok = probe::MakeForeground(run.target_window, 5000);
  return run.checks.Expect(ok, "the target program is the foreground window");
}

void ExpectClosesCleanly(Run& run) {
  PostMessageW(run.main, WM_CLOSE, 0, 0);
  // 12345 is what the failure line prints when no exit code could be read.
  DWORD code = 12345;
  bool ended = probe::WaitForExit(run.keypad, 5000, &code);
  run.checks.Expect(ended && code == 0, "closing ends the keypad with exit code 0", std::to_string(code));
}

// Every message box still open counts as one failure and is dismissed with IDOK so that the keypad
// can close. The keypad then gets a WM_CLOSE with five seconds to exit, and it is killed either
// way, as is the target.
void Finish(Run& run) {
  if (run.keypad.handle) {
    for (HWND box : probe::MessageBoxes(run.keypad.id)) {
      run.checks.Expect(false, "no message box is open at the end",
                        Utf8(probe::TextOf(box) + L": " + probe::MessageBoxText(box)));
      PostMessageW(box, WM_COMMAND, IDOK, 0);
    }
    if (probe::IsRunning(run.keypad) && run.main) {
      PostMessageW(run.main, WM_CLOSE, 0, 0);
      probe::WaitForExit(run.keypad, 5000, nullptr);
    }
    probe::Kill(run.keypad);
  }
  probe::Kill(run.target);
}

// ---- the other build ------------------------------------------------------------

namespace {

// By name: a run's edition is the table at the display's DPI, a copy.
bool IsStandard(const Edition& edition) {
  // Compared by id string, not by address, because run.edition is a scaled copy and never the same
  // object as the table.
  return std::strcmp(edition.id, keypad::StandardEdition().id) == 0;
}

}  // namespace

// Returns the unscaled table of the edition that is not this one.
const Edition* OtherEdition(const Edition& edition) {
  return IsStandard(edition) ? &keypad::CompactEdition() : &keypad::StandardEdition();
}

std::wstring ExeOf(const Edition& edition) {
  return IsStandard(edition) ? L"keypad.exe" : L"keypad-compact.exe";
}

bool CopyExeIntoRun(const Edition& edition) {
  // Copies from the folder above the driver's into run\. The TRUE argument makes the copy fail if
  // the file is already there.
  return CopyFileW((probe::FolderOfThisExe() + L"\\..\\" + ExeOf(edition)).c_str(),
                   (L"run\\" + ExeOf(edition)).c_str(), TRUE) != FALSE;
}

// ---- controls ---------------------------------------------------------------

void Click(HWND control) {
  DWORD_PTR ignored = 0;
  // SMTO_ABORTIFHUNG and the scaled timeout keep a hung keypad from hanging the driver, and the
  // result is ignored.
  SendMessageTimeoutW(control, BM_CLICK, 0, 0, SMTO_ABORTIFHUNG, 5000 * probe::WaitScale(), &ignored);
}

HWND TargetLine(Run& run) {
  return FindWindowExW(run.main, nullptr, kTargetLineClass, nullptr);
}

void PostTray(Run& run, UINT mouse_message) {
  // Sent in the form a tray icon's callback takes: the icon id as wParam and the mouse message as
  // lParam.
  PostMessageW(run.main, kTrayMessage, kTrayId, mouse_message);
}

bool TaskbarTakesForeground(Run& run) {
  HWND tray = FindWindowW(L"Shell_TrayWnd", nullptr);
  return run.checks.Expect(tray && probe::MakeForeground(tray, 3000),
                           "the taskbar takes the foreground, as Windows' does at a click on its icons",
                           Utf8(probe::ClassOf(GetForegroundWindow())));
}

void ExpectKeyLands(Run& run, const char* control, const std::wstring& typed, const std::string& when) {
  // typed is the whole text the field should then hold, not just the key clicked.
  Click(run.Control(control));
  const bool landed = probe::WaitUntil([&] { return probe::TextOf(run.target_edit) == typed; }, 3000);
  run.checks.Expect(landed, when + ": a key clicked then lands in the target's field",
                    Utf8(probe::TextOf(run.target_edit)));
}

// Each key is pressed and then released, in the order given, all in one SendInput call. For
// example, {'A', 'B'} sends A down, A up, B down, B up. The result is true only if every event was
// inserted.
bool PressKeys(const std::vector<WORD>& keys) {
  std::vector<INPUT> inputs;
  for (WORD vk : keys) {
    for (DWORD flags : {DWORD{0}, DWORD{KEYEVENTF_KEYUP}}) {
      INPUT input{};
      input.type = INPUT_KEYBOARD;
      input.ki.wVk = vk;
      input.ki.dwFlags = flags;
      inputs.push_back(input);
    }
  }
  return SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT)) == inputs.size();
}

bool Checked(HWND box) {
  DWORD_PTR state = 0;
  // If the message times out, state stays 0 (BST_UNCHECKED), so a hung box reads as unchecked.
  SendMessageTimeoutW(box, BM_GETCHECK, 0, 0, SMTO_ABORTIFHUNG, 2000 * probe::WaitScale(), &state);
  return state == BST_CHECKED;
}

POINT Centre(HWND window) {
  const RECT r = probe::WindowRect(window);
  // Integer division rounds down. For example, a rectangle (0, 0, 101, 51) has its centre at (50,
  // 25).
  return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

std::string Point(HWND window) {
  const POINT centre = Centre(window);
  return std::to_string(centre.x) + " " + std::to_string(centre.y);
}

bool IsTopmost(HWND window) {
  return (probe::ExStyleInside(window) & WS_EX_TOPMOST) != 0;
}

bool HasAudioModules(DWORD process_id) {
  for (const std::wstring& name : probe::ModuleNames(process_id)) {
    // Any one of these modules loaded counts as the process having audio.
    if (name == L"mmdevapi.dll" || name == L"winepulse.drv" || name == L"winealsa.drv") return true;
  }
  return false;
}

// ---- key events ---------------------------------------------------------------

std::vector<Expected> ExpectedEvents(const ControlSpec& spec) {
  // A plain key expects its param's key pressed and then released.
  if (spec.action == Action::kKey) {
    DWORD vk = static_cast<DWORD>(spec.param);
    return {{vk, false}, {vk, true}};
  }
  // A chord: key2 held while key1 is pressed; released in the order pressed.
  DWORD key1 = static_cast<DWORD>(spec.param & 0xFF), key2 = static_cast<DWORD>(spec.param >> 8);
  return {{key2, false}, {key1, false}, {key2, true}, {key1, true}};
}

namespace {

// Only these keys are expected to carry the extended flag; every other key is expected without it.
bool ExtendedKey(DWORD vk) {
  switch (vk) {
    case VK_UP:
    case VK_DOWN:
    case VK_LEFT:
    case VK_RIGHT:
    case VK_INSERT:
    case VK_DELETE:
    case VK_PRIOR:
    case VK_NEXT:
      return true;
    default:
      return false;
  }
}

// In the keyboard layout of the thread of the window in front, which gets the
// keys (the keypad never is that window; with none in front, this thread's).
DWORD LayoutScanCode(DWORD vk) {
  const HWND front = GetForegroundWindow();
  // With no foreground window the thread id is 0, and GetKeyboardLayout(0) answers for this
  // thread's layout.
  const HKL layout = GetKeyboardLayout(front ? GetWindowThreadProcessId(front, nullptr) : 0);
  return MapVirtualKeyExW(vk, MAPVK_VK_TO_VSC, layout);
}

// Every key the keypad sends is one of the layout's, with a scan code; the
// key 0 a code button sends for a character that is no digit has none.
bool ScanCodeOfTheLayout(DWORD vk, DWORD scan) {
  const DWORD layout = LayoutScanCode(vk);
  // The scan code must equal the layout's. A layout answer of 0 is accepted only for the key 0.
  return scan == layout && (layout != 0 || vk == 0);
}

}  // namespace

bool AsAKeyboardSendsIt(const probe::KeyEvent& e) {
  // LLKHF_EXTENDED is the extended flag as a low-level keyboard hook reports it.
  return ScanCodeOfTheLayout(e.vk, e.scan) && ((e.flags & LLKHF_EXTENDED) != 0) == ExtendedKey(e.vk);
}

bool AsAKeyboardSendsIt(DWORD vk, LPARAM lparam, bool up) {
  const DWORD bits = static_cast<DWORD>(lparam);
  // Bits 16-23 the scan code, 24 the extended flag, 31 set for a release.
  return ScanCodeOfTheLayout(vk, (bits >> 16) & 0xFF) && (((bits >> 24) & 1) != 0) == ExtendedKey(vk) &&
         ((bits >> 31) != 0) == up;
}

std::string KeyboardForm(DWORD vk) {
  // Describes the form a keyboard would give this key, to print beside a failed check.
  return "scan " + probe::Hex(LayoutScanCode(vk)) + (ExtendedKey(vk) ? ", extended" : ", not extended");
}

bool WholeKeysOf(const std::vector<probe::KeyEvent>& events, DWORD vk) {
  // An odd count cannot be whole presses. An empty list passes.
  if (events.size() % 2 != 0) return false;
  for (size_t i = 0; i < events.size(); ++i) {
    // Event i must be vk pressed when i is even and released when i is odd, each in a keyboard's
    // form.
    if (events[i].vk != vk || events[i].up() != (i % 2 == 1) || !AsAKeyboardSendsIt(events[i])) return false;
  }
  return true;
}

// Collects the times between successive presses, skipping releases. For example, presses at 100,
// 160 and 230 give {60, 70}.
std::vector<DWORD> PressGaps(const std::vector<probe::KeyEvent>& events) {
  std::vector<DWORD> gaps;
  const probe::KeyEvent* last = nullptr;
  for (const probe::KeyEvent& e : events) {
    if (e.up()) continue;
    if (last) gaps.push_back(e.time - last->time);
    last = &e;
  }
  return gaps;
}

std::string Join(const std::vector<DWORD>& values) {
  std::string text;
  // For example, {60, 70} gives "60, 70", and no values give "".
  for (DWORD v : values) text += (text.empty() ? "" : ", ") + std::to_string(v);
  return text;
}

bool SetCodeButton(Run& run, const char* button, const std::wstring& name, const std::wstring& code) {
  // A right-button release posted at client point (5, 5) is what opens the button's editor.
  PostMessageW(run.Control(button), WM_RBUTTONUP, 0, MAKELPARAM(5, 5));
  HWND editor = probe::FindTopLevel(run.keypad.id, kEditorClass, 5000);
  if (!run.checks.Expect(editor != nullptr,
                         std::string("a right click on ") + button + " opens the editor")) {
    return false;
  }
  // Listed from its creation on; its boxes come with its WM_CREATE.
  probe::WaitUntil(
      [&] { return IsWindowVisible(editor) && GetDlgItem(editor, keypad::kEditorCodeBox) != nullptr; }, 3000);
  DWORD_PTR ignored = 0;
  SendMessageTimeoutW(GetDlgItem(editor, keypad::kEditorNameBox), WM_SETTEXT, 0,
                      reinterpret_cast<LPARAM>(name.c_str()), SMTO_ABORTIFHUNG, 2000, &ignored);
  SendMessageTimeoutW(GetDlgItem(editor, keypad::kEditorCodeBox), WM_SETTEXT, 0,
                      reinterpret_cast<LPARAM>(code.c_str()), SMTO_ABORTIFHUNG, 2000, &ignored);
  // Posted: the editor's loop looks at its state only after a posted message.
  PostMessageW(editor, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
               reinterpret_cast<LPARAM>(GetDlgItem(editor, IDOK)));
  // Done once the button shows the new name; the check also wants the editor window destroyed.
  const bool set = probe::WaitUntil([&] { return probe::TextOf(run.Control(button)) == name; }, 3000);
  return run.checks.Expect(set && !IsWindow(editor), std::string("OK closes it and names ") + button,
                           Utf8(probe::TextOf(run.Control(button))));
}

// ---- settings ---------------------------------------------------------------

HWND SoundSwitch(const Run& run) {
  return run.Control("选择框1");
}

void ExpectSettings(Run& run, const std::string& want, const std::string& what) {
  // Compares the whole file byte for byte and prints both the wanted and the seen text quoted, so
  // line ends and GBK bytes can be told apart.
  std::string seen = FileBytes(kSettings);
  run.checks.Expect(seen == want, what + ": SN.ini is " + Quoted(want), Quoted(seen));
}

void ExpectKeyWorks(Run& run, probe::KeyRecorder& recorder, const std::string& when) {
  // The control named 按钮9 is expected to send the virtual key '7'; the check wants exactly one
  // press and one release of it.
  HWND seven = run.Control("按钮9");
  recorder.Clear();
  Click(seven);
  std::vector<probe::KeyEvent> seen = recorder.WaitFor(2, 2000, 60);
  run.checks.Expect(seen.size() == 2 && seen[0].vk == '7' && seen[1].vk == '7',
                    when + ": the key 7 still types", probe::Describe(seen));
}

// ---- child processes ------------------------------------------------------------

std::vector<std::string> ChildOutput::Lines() const {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    // Splits on LF and drops one CR at the end of each line. For example, "a\r\nb\n" gives {"a",
    // "b"}: text ending in a newline yields no empty last line. "a\n\nb" gives {"a", "", "b"}.
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

ChildOutput RunForOutput(const std::wstring& command_line, const wchar_t* folder, DWORD timeout_ms) {
  ChildOutput result;
  std::wstring command = command_line;
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE read = nullptr, write = nullptr;
  if (!CreatePipe(&read, &write, &inherit, 0)) return result;
  // Only the write end is inherited; the read end stays the driver's alone.
  SetHandleInformation(read, HANDLE_FLAG_INHERIT, 0);
  STARTUPINFOW si{};
  si.cb = sizeof si;
  si.dwFlags = STARTF_USESTDHANDLES;
  si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  si.hStdOutput = si.hStdError = write;
  PROCESS_INFORMATION pi{};
  result.started =
      CreateProcessW(nullptr, &command[0], nullptr, nullptr, TRUE, 0, nullptr, folder, &si, &pi) != FALSE;
  // The driver's copy of the write end must be closed before reading, or ReadFile would never see
  // the end of the output.
  CloseHandle(write);
  if (!result.started) {
    CloseHandle(read);
    return result;
  }
  char buffer[4096];
  DWORD got = 0;
  while (ReadFile(read, buffer, sizeof buffer, &got, nullptr) && got > 0) result.text.append(buffer, got);
  CloseHandle(read);
  WaitForSingleObject(pi.hProcess, timeout_ms);
  // If the child is still running when the wait times out, the code read is STILL_ACTIVE.
  GetExitCodeProcess(pi.hProcess, &result.exit_code);
  CloseHandle(pi.hProcess);
  CloseHandle(pi.hThread);
  return result;
}

// ---- the layout -------------------------------------------------------------------

const Edition& BaseEdition(const Run& run) {
  // The unscaled table of the run's edition, at base DPI.
  return IsStandard(run.edition) ? keypad::StandardEdition() : keypad::CompactEdition();
}

namespace {

bool IsHiddenInCompact(const Edition& e, const ControlSpec& spec) {
  for (const char* name : e.compact_hidden) {
    // Names are compared by their text, because the two lists need not share pointers.
    if (std::string(name) == spec.name) return true;
  }
  return false;
}

const keypad::Placement* CompactMove(const Edition& e, const ControlSpec& spec) {
  for (const keypad::Placement& p : e.compact_moves) {
    if (std::string(p.name) == spec.name) return &p;
  }
  return nullptr;
}

}  // namespace

// Each control's place is expected as in its spec, or at its compact move when compact is set.
// Controls hidden in the compact layout must be invisible and all others visible. Each mismatch
// lists the control's name, its rectangle as seen and " hidden" if it is not visible.
std::vector<std::string> MisplacedControls(const Run& run, const Edition& e, bool compact) {
  std::vector<std::string> wrong;
  for (size_t i = 0; i < e.controls.size(); ++i) {
    const ControlSpec& spec = e.controls[i];
    HWND control = run.Control(i);
    const RECT seen = probe::ClientRectInParent(control);
    const keypad::Placement* move = compact ? CompactMove(e, spec) : nullptr;
    const int left = move ? move->left : spec.left, top = move ? move->top : spec.top;
    const RECT want{left, top, left + spec.width, top + spec.height};
    const bool hidden = compact && IsHiddenInCompact(e, spec);
    const bool visible = IsWindowVisible(control) != FALSE;
    if (!EqualRect(&seen, &want) || visible == hidden) {
      wrong.push_back(Name(spec) + " " + RectText(seen) + (visible ? "" : " hidden"));
    }
  }
  return wrong;
}

// ---- the keypad's place ----------------------------------------------------------

std::string PlaceSection(const Run& run) {
  // For example, the edition id "compact" gives "[place.compact]".
  return std::string("[place.") + run.edition.id + "]";
}

bool Inside(const RECT& inner, const RECT& outer) {
  // Edges may touch, so a rectangle counts as inside an equal one.
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

// ---- the tray's balloons ---------------------------------------------------------------

namespace {

BOOL CALLBACK FindBalloon(HWND window, LPARAM lparam) {
  auto* found = reinterpret_cast<std::vector<Balloon>*>(lparam);
  if (probe::ClassOf(window) == L"tooltips_class32" && IsWindowVisible(window)) {
    found->push_back({window, probe::TextOf(window)});
  }
  // Returning TRUE keeps the enumeration going through all top-level windows.
  return TRUE;
}

}  // namespace

// The tray's balloons on the screen now: the shell shows them as tooltip
// windows of its own, whose text WM_GETTEXT reads (the title it does not);
// the driver's stand-in taskbar, where it runs, keeps them as text.
std::vector<Balloon> Balloons() {
  std::vector<Balloon> found;
  if (tray_stand_in::Running()) {
    for (const tray_stand_in::Balloon& shown : tray_stand_in::Balloons())
      found.push_back({nullptr, shown.text});
    return found;
  }
  EnumWindows(FindBalloon, reinterpret_cast<LPARAM>(&found));
  return found;
}

std::string BalloonTexts() {
  std::string text;
  for (const Balloon& b : Balloons()) text += (text.empty() ? "" : " | ") + Utf8(b.text);
  // Joined with " | ", or "none" when no balloon shows.
  return text.empty() ? "none" : text;
}

// Waits for a balloon with `text`; the shell shows one a second or two after
// it is asked to.
bool WaitForBalloon(const std::wstring& text, DWORD ms) {
  return probe::WaitUntil(
      [&] {
        for (const Balloon& b : Balloons()) {
          // Only an exact match of the whole text counts.
          if (b.text == text) return true;
        }
        return false;
      },
      ms);
}

}  // namespace e2e
