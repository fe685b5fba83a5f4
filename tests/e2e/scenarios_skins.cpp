// The skins: the engine's file beside the exe, the failure box when it cannot
// be bound, the skin number read from SN.ini and stepped by the two arrows,
// the look of the keypad and of the button editor, GDI objects over many skin
// changes, and clicks that still type without taking the focus. Also the
// engine's own behaviour checks (skin_demo) run inside this harness.
#include "scenarios_skins.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cwctype>
#include <set>
#include <string>
#include <vector>

#include "helpers.h"

namespace e2e {
namespace skins {

std::wstring LabelFor(int number) {
  return L"皮肤" + std::to_wstring(number);
}

std::wstring LabelText(const Run& run) {
  return probe::TextOf(run.Control("标签1"));
}

std::string BuiltEngineBytes() {
  return FileBytes((probe::FolderOfThisExe() + L"\\..\\SkinH_EL.dll").c_str());
}

FileState StateOf(const wchar_t* path) {
  FileState state;
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExW(path, GetFileExInfoStandard, &data)) return state;
  state.attributes = data.dwFileAttributes;
  state.written = (static_cast<ULONGLONG>(data.ftLastWriteTime.dwHighDateTime) << 32) |
                  data.ftLastWriteTime.dwLowDateTime;
  state.bytes = FileBytes(path);
  return state;
}

std::string Describe(const FileState& state) {
  if (state.attributes == INVALID_FILE_ATTRIBUTES) return "missing";
  char text[128];
  std::snprintf(text, sizeof text, "attributes %s, %zu bytes, written at %llu",
                probe::Hex(state.attributes).c_str(), state.bytes.size(),
                static_cast<unsigned long long>(state.written));
  return text;
}

bool BackdateFile(const wchar_t* path) {
  const SYSTEMTIME when{2001, 2, 0, 3, 4, 5, 6, 0};
  FILETIME time;
  if (!SystemTimeToFileTime(&when, &time)) return false;
  HANDLE file = CreateFileW(path, FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  const bool ok = SetFileTime(file, nullptr, nullptr, &time) != FALSE;
  CloseHandle(file);
  return ok;
}

namespace {

// The full path of a relative one, as the keypad's process would spell it.
std::wstring FullPath(const wchar_t* relative) {
  wchar_t full[MAX_PATH * 4];
  DWORD n = GetFullPathNameW(relative, MAX_PATH * 4, full, nullptr);
  return std::wstring(full, n);
}

bool SamePath(const std::wstring& a, const std::wstring& b) {
  return !a.empty() && lstrcmpiW(a.c_str(), b.c_str()) == 0;
}

}  // namespace

bool RunsEngineFromFile(DWORD process_id, std::string* from) {
  const std::wstring path = probe::ModulePath(process_id, L"skinh_el.dll");
  if (from) *from = Utf8(path);
  return SamePath(path, FullPath(kEngineFile));
}

namespace {

COLORREF ScreenPixel(POINT at) {
  HDC screen = GetDC(nullptr);
  COLORREF colour = GetPixel(screen, at.x, at.y);
  ReleaseDC(nullptr, screen);
  return colour;
}

POINT OnScreen(HWND window, int x, int y) {
  POINT at{x, y};
  ClientToScreen(window, &at);
  return at;
}

}  // namespace

COLORREF PixelAt(HWND window, POINT screen) {
  // Painting happens when the window's thread next finds its queue empty,
  // and reaches the screen a little later: wait for three equal readings.
  probe::Settle(window);
  // Where nothing reaches a screen, what the window paints there.
  if (probe::WithoutDisplay()) return probe::PaintedPixel(window, screen);
  COLORREF last = ScreenPixel(screen);
  int same = 0;
  for (int i = 0; i < 40 && same < 2; ++i) {
    Sleep(40);
    COLORREF now = ScreenPixel(screen);
    same = now == last ? same + 1 : 0;
    last = now;
  }
  return last;
}

COLORREF BackgroundPixel(const Run& run) {
  const ControlSpec& first = run.edition.controls[0];
  return PixelAt(run.main, OnScreen(run.main, first.left + first.width + 2, first.top + 10));
}

COLORREF FacePixel(HWND button) {
  RECT r;
  GetClientRect(button, &r);
  return PixelAt(button, OnScreen(button, r.right / 4, r.bottom / 2));
}

COLORREF PlainBackground() {
  return GetSysColor(COLOR_BTNFACE);
}

COLORREF SkinBackground(int number) {
  const std::string skin = FileBytes(
      (probe::FolderOfThisExe() + L"\\..\\assets\\skins\\skin" + std::to_wstring(number) + L".she").c_str());
  auto byte = [&](size_t at) { return at < skin.size() ? static_cast<unsigned char>(skin[at]) : 0u; };
  // The 12-byte header, the name section (id 1), then the window section (id
  // 2) whose payload starts with the background: blue, green, red, 0.
  if (skin.compare(0, 4, ".SHE") != 0 || byte(12) != 1) return CLR_INVALID;
  const size_t window = 12 + 4 + (byte(14) | byte(15) << 8);
  if (byte(window) != 2) return CLR_INVALID;
  return RGB(byte(window + 6), byte(window + 5), byte(window + 4));
}

std::string ColourText(COLORREF colour) {
  char text[16];
  std::snprintf(text, sizeof text, "#%02X%02X%02X", GetRValue(colour), GetGValue(colour), GetBValue(colour));
  return text;
}

bool ShowExtendedHeight(Run& run) {
  HWND toggle = nullptr;
  for (size_t i = 0; i < run.edition.controls.size(); ++i) {
    if (run.edition.controls[i].action == Action::kHeightToggle) toggle = run.Control(i);
  }
  Click(toggle);
  const int height = probe::WindowRect(run.main).bottom - probe::WindowRect(run.main).top;
  return run.checks.Expect(height == run.edition.extended_height,
                           "the extended height shows the skin arrows and the label", std::to_string(height));
}

}  // namespace skins

namespace {

using namespace skins;

const char kNext[] = "按钮25";      // ▼
const char kPrevious[] = "按钮28";  // ▲

bool IsSkin(int number) {
  return number >= 1 && number <= 33;
}

// The look says which skin is in force: the background it defines, or the
// main window's class background in the plain look.
void ExpectLook(Run& run, int number, const std::string& when) {
  const COLORREF background = BackgroundPixel(run);
  if (IsSkin(number)) {
    run.checks.Expect(background == SkinBackground(number),
                      when + ": skin " + std::to_string(number) + " is in force, background " +
                          ColourText(SkinBackground(number)),
                      ColourText(background));
  } else {
    run.checks.Expect(background == PlainBackground(),
                      when + ": the plain look (no skin data for " + std::to_string(number) + ")",
                      ColourText(background));
  }
}

void ExpectLabel(Run& run, int number, const std::string& when) {
  const std::wstring seen = LabelText(run);
  run.checks.Expect(seen == LabelFor(number), when + ": the label reads " + Utf8(LabelFor(number)),
                    Utf8(seen));
}

// SN.ini as rewritten behind the keypad's back before an arrow click: values
// the keypad does not hold (it read the sound on and no code buttons), so a
// write of any key but "pifu" changes more than the one line.
std::string Planted(const std::string& pifu) {
  return "[card]\r\nling=0\r\npifu=" + pifu + "\r\n[BT]\r\nbt10=x\r\nbt11=1\r\n";
}

// One arrow click: the label and exactly one key written.
void ExpectStep(Run& run, const char* arrow, const std::string& stored, int want) {
  const std::string what = std::string(arrow == kNext ? "▼" : "▲") + " from " + stored;
  WriteBytes(kSettings, Planted(stored));
  Click(run.Control(arrow));
  ExpectLabel(run, want, what);
  const std::string seen = FileBytes(kSettings);
  run.checks.Expect(seen == Planted(std::to_string(want)),
                    what + ": only card/pifu is written, as " + std::to_string(want), Quoted(seen));
}

std::vector<std::wstring> FilesIn(const std::wstring& folder) {
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    std::wstring name = found.cFileName;
    if (name != L"." && name != L"..") names.push_back(name);
  } while (FindNextFileW(search, &found));
  FindClose(search);
  std::sort(names.begin(), names.end());
  return names;
}

std::string Join(const std::vector<std::wstring>& names) {
  std::string text;
  for (const std::wstring& name : names) text += (text.empty() ? "" : ", ") + Utf8(name);
  return text.empty() ? "nothing" : text;
}

std::wstring ExeName(const Run& run) {
  return run.exe.substr(run.exe.find_last_of(L"\\/") + 1);
}

// ---- the engine's file --------------------------------------------------------

void ScenarioSkinFirstStart(Run& run) {
  auto& c = run.checks;
  c.Expect(StateOf(kEngineFile).attributes == INVALID_FILE_ATTRIBUTES,
           "the folder starts without SkinH_EL.dll");
  if (!StartKeypad(run)) return;
  ExpectLabel(run, 28, "the first start");
  ExpectLook(run, 28, "the first start");

  const FileState written = StateOf(kEngineFile);
  // Wine reports the archive bit on every file whatever is stored, so only
  // the other bits can show that the hidden attribute stands alone.
  c.Expect((written.attributes & ~FILE_ATTRIBUTE_ARCHIVE) == FILE_ATTRIBUTE_HIDDEN,
           "SkinH_EL.dll is written beside the exe, hidden", Describe(written));
  const std::string built = BuiltEngineBytes();
  c.Expect(!built.empty() && written.bytes == built, "with the engine's bytes as built",
           std::to_string(written.bytes.size()) + " bytes, built " + std::to_string(built.size()));
  std::string engine_from;
  c.Expect(RunsEngineFromFile(run.keypad.id, &engine_from), "the keypad runs the engine from that file",
           engine_from);
  std::vector<std::wstring> want = {ExeName(run), L"SN.ini", L"SkinH_EL.dll"};
  std::sort(want.begin(), want.end());
  c.Expect(FilesIn(L"run") == want, "and nothing else is left in the folder (no temporary file)",
           Join(FilesIn(L"run")));
  ExpectSettings(run, kSoundOn, "no pifu key at start-up");
  ExpectClosesCleanly(run);

  c.Note("a second start with another SkinH_EL.dll there");
  // Still a working engine (a PE file ignores bytes after its image), so the
  // start goes on, but of other content, size, time and attributes (not
  // hidden) than the one the keypad would write.
  const std::string other = built + std::string(4096, '\x5A');
  c.Expect(WriteBytes(kEngineFile, other) && BackdateFile(kEngineFile) &&
               SetFileAttributesW(kEngineFile, FILE_ATTRIBUTE_NORMAL),
           "SkinH_EL.dll replaced by a longer, older one that is not hidden");
  const FileState planted = StateOf(kEngineFile);
  if (!StartKeypad(run)) return;
  ExpectLabel(run, 28, "the second start");
  ExpectLook(run, 28, "the second start, through that engine");
  c.Expect(RunsEngineFromFile(run.keypad.id, &engine_from),
           "the keypad runs the engine from the file it found", engine_from);
  c.Expect(StateOf(kEngineFile) == planted, "the file is untouched: bytes, time and attributes",
           Describe(StateOf(kEngineFile)) + " instead of " + Describe(planted));
  ExpectClosesCleanly(run);
  c.Expect(StateOf(kEngineFile) == planted, "and still after the exit", Describe(StateOf(kEngineFile)));
}

struct VisibleButtons {
  int count;
  bool ok_button;
};

BOOL CALLBACK CountButton(HWND child, LPARAM lparam) {
  auto* state = reinterpret_cast<VisibleButtons*>(lparam);
  if (lstrcmpiW(probe::ClassOf(child).c_str(), L"Button") == 0 && IsWindowVisible(child)) {
    ++state->count;
    state->ok_button = state->ok_button || GetDlgCtrlID(child) == IDOK;
  }
  return TRUE;
}

// Something that is not the engine at its place: it counts as present, so
// nothing is written, the binding fails and the failure box ends the program.
void ScenarioSkinEngineMissing(Run& run) {
  auto& c = run.checks;
  const std::wstring text =
      L"运行时出错!\r\n\r\n错误信息：无法找到指定DLL库文件“SkinH_EL.dll”中的输出命令“SkinH_AttachRes”\r\n";
  const std::string junk = "not a library\r\n";
  for (bool folder : {true, false}) {
    c.Note(folder ? "a folder named SkinH_EL.dll" : "a file SkinH_EL.dll that is no library");
    const bool made =
        folder ? CreateDirectoryW(kEngineFile, nullptr) != FALSE : WriteBytes(kEngineFile, junk);
    if (!c.Expect(made, "it is put beside the exe")) return;

    run.keypad = probe::Start(run.exe);
    std::vector<HWND> boxes;
    probe::WaitUntil([&] { return !(boxes = probe::MessageBoxes(run.keypad.id)).empty(); }, 10000);
    if (!c.Expect(boxes.size() == 1, "one message box appears", std::to_string(boxes.size()))) return;
    HWND box = boxes[0];
    c.Expect(probe::TextOf(box) == L"错误", "titled 错误", Utf8(probe::TextOf(box)));
    c.Expect(probe::MessageBoxText(box) == text, "saying the entry point cannot be bound",
             Utf8(probe::MessageBoxText(box)));
    static probe_hook::Report report;
    c.Expect(probe::ReadInside(box, &report) && report.system_icon == probe_hook::kErrorIcon,
             "with the error icon", std::to_string(report.system_icon));
    VisibleButtons buttons{0, false};
    EnumChildWindows(box, CountButton, reinterpret_cast<LPARAM>(&buttons));
    c.Expect(buttons.count == 1 && buttons.ok_button, "and an OK button alone",
             std::to_string(buttons.count));
    c.Expect(GetWindow(box, GW_OWNER) == nullptr, "owned by no window");
    HWND main = probe::FindTopLevel(run.keypad.id, kMainClass, 0);
    c.Expect(main == nullptr || (!IsWindowVisible(main) && !probe::TrayIconExists(main, kTrayId)),
             "the keypad is not shown and has no tray icon");

    PostMessageW(box, WM_COMMAND, IDOK, 0);
    DWORD code = 0;
    const bool ended = probe::WaitForExit(run.keypad, 5000, &code);
    c.Expect(ended && code == 0xFFFFFFFF, "dismissed, the program ends with exit code -1", probe::Hex(code));
    probe::Kill(run.keypad);
    c.Expect(FileBytes(kSettings) == "<missing>", "nothing is saved (no SN.ini)",
             Quoted(FileBytes(kSettings)));
    if (folder) {
      const DWORD attributes = GetFileAttributesW(kEngineFile);
      c.Expect(attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) &&
                   FilesIn(kEngineFile).empty(),
               "the folder is left as it was, empty", Join(FilesIn(kEngineFile)));
      RemoveDirectoryW(kEngineFile);
    } else {
      c.Expect(FileBytes(kEngineFile) == junk, "the file is left as it was", Quoted(FileBytes(kEngineFile)));
      DeleteFileW(kEngineFile);
    }
  }
}

// ---- the skin number ------------------------------------------------------------

// Numbers from SN.ini, shown as read; numbers outside 1..33 send no skin data
// (the plain look) and step by one back into the ring.
void ScenarioSkinStoredNumbers(Run& run) {
  const struct {
    const char* stored;
    int shown, next, previous;
  } cases[] = {
      {"3", 3, 4, 2},
      {"abc", 0, 1, 33},
      {"40", 40, 1, 39},
      {"-5", -5, -4, 33},
  };
  for (const auto& k : cases) {
    for (const char* arrow : {kNext, kPrevious}) {
      const std::string when = std::string("pifu=") + k.stored;
      WriteBytes(kSettings, "[card]\r\nling=1\r\npifu=" + std::string(k.stored) + "\r\n");
      if (!StartKeypad(run)) return;
      ExpectLabel(run, k.shown, when);
      ExpectLook(run, k.shown, when);
      const int want = arrow == kNext ? k.next : k.previous;
      ExpectStep(run, arrow, k.stored, want);
      ExpectLook(run, want, when + (arrow == kNext ? ", ▼" : ", ▲"));
      ExpectClosesCleanly(run);
    }
  }
}

// A walk round the ring that passes every skip and both wrap-arounds, each
// click writing exactly one key and playing nothing.
void ScenarioSkinArrows(Run& run) {
  auto& c = run.checks;
  WriteBytes(kSettings, "[card]\r\nling=1\r\npifu=21\r\n");
  if (!StartTarget(run) || !StartKeypad(run)) return;
  c.Expect(Checked(run.Control("选择框1")), "the sound is on");
  ExpectLabel(run, 21, "the start");
  int number = 21;
  auto step = [&](const char* arrow, int want) {
    ExpectStep(run, arrow, std::to_string(number), want);
    number = want;
  };
  step(kNext, 23);
  step(kPrevious, 21);
  for (int n = 23; n <= 33; ++n) step(kNext, n);
  step(kNext, 1);
  step(kPrevious, 33);
  step(kNext, 1);
  step(kNext, 2);
  step(kNext, 4);
  step(kNext, 6);
  step(kPrevious, 4);
  step(kPrevious, 2);
  Sleep(300);  // a click sound would have opened the audio device by now
  c.Expect(!HasAudioModules(run.keypad.id), "no arrow click plays a sound (no audio device opened)");
  // The same look-out sees a fixed key's click (a key that goes out: into
  // the target's field).
  if (!FocusTarget(run)) return;
  Click(run.Control("按钮9"));
  c.Expect(probe::WaitUntil([&] { return HasAudioModules(run.keypad.id); }, 3000),
           "while a fixed key's click opens it");
}

// ---- the look --------------------------------------------------------------------

struct EditorLook {
  COLORREF background = CLR_INVALID;
  COLORREF button = CLR_INVALID;
};

EditorLook LookAtEditor(Run& run, const std::string& screenshot) {
  EditorLook look;
  PostMessageW(run.Control("自定义1"), WM_RBUTTONUP, 0, MAKELPARAM(5, 5));
  HWND editor = probe::FindTopLevel(run.keypad.id, L"MirevakButtonEditor", 5000);
  if (!run.checks.Expect(editor != nullptr, "a right click on 自定义1 opens the button editor")) return look;
  probe::WaitUntil([&] { return IsWindowVisible(editor) != FALSE; }, 3000);
  // Left of the labels, between the rows of boxes and of buttons.
  look.background = PixelAt(editor, OnScreen(editor, 5, 90));
  look.button = FacePixel(GetDlgItem(editor, IDOK));
  if (!screenshot.empty()) {
    RECT r = probe::WindowRect(editor);
    char request[160];
    std::snprintf(request, sizeof request, "screenshot %s %ld %ld %ld %ld", screenshot.c_str(), r.left, r.top,
                  r.right - r.left, r.bottom - r.top);
    probe::AskHost(request);
  }
  PostMessageW(editor, WM_CLOSE, 0, 0);
  run.checks.Expect(probe::WaitUntil([&] { return !IsWindow(editor); }, 3000), "WM_CLOSE closes the editor");
  return look;
}

void ScenarioSkinLooks(Run& run) {
  auto& c = run.checks;
  if (!StartKeypad(run) || !ShowExtendedHeight(run)) return;
  HWND seven = run.Control("按钮9");
  struct Look {
    int number;
    COLORREF background, face;
  };
  std::vector<Look> looks;
  std::set<COLORREF> faces;
  for (int number : {28, 29, 30, 31}) {
    if (number != 28) Click(run.Control(kNext));
    ExpectLabel(run, number, "▼");
    ExpectLook(run, number, "▼");
    looks.push_back({number, BackgroundPixel(run), FacePixel(seven)});
    faces.insert(looks.back().face);
    RECT r = probe::WindowRect(run.main);
    char request[160];
    std::snprintf(request, sizeof request, "screenshot %s-skin%d %ld %ld %ld %ld", run.edition.id, number,
                  r.left, r.top, r.right - r.left, r.bottom - r.top);
    const std::string reply = probe::AskHost(request);
    c.Expect(reply.rfind("ok", 0) == 0, "a screenshot of skin " + std::to_string(number), reply);
  }
  std::string seen;
  for (const Look& l : looks) {
    seen +=
        "skin " + std::to_string(l.number) + " " + ColourText(l.background) + "/" + ColourText(l.face) + " ";
  }
  c.Expect(faces.size() == looks.size() && !faces.count(PlainBackground()),
           "each skin paints its own button face", seen);

  c.Note("the button editor under skins 31 and 29");
  const EditorLook under31 = LookAtEditor(run, std::string(run.edition.id) + "-skin31-editor");
  Click(run.Control(kPrevious));
  Click(run.Control(kPrevious));
  ExpectLabel(run, 29, "▲ ▲");
  const EditorLook under29 = LookAtEditor(run, "");
  const std::string editor_seen = ColourText(under31.background) + "/" + ColourText(under31.button) +
                                  " and " + ColourText(under29.background) + "/" + ColourText(under29.button);
  c.Expect(under31.background == SkinBackground(31) && under29.background == SkinBackground(29),
           "the editor has the background of the skin in force", editor_seen);
  c.Expect(under31.button != under29.button && under31.button != CLR_INVALID,
           "and its buttons change with the skin", editor_seen);
}

// ---- many changes, and clicks with a skin in force ------------------------------------

void ScenarioSkinChanges(Run& run) {
  auto& c = run.checks;
  if (!StartTarget(run) || !StartKeypad(run) || !ShowExtendedHeight(run) || !FocusTarget(run)) return;

  // A real pointer click on ▼ changes the skin without taking the focus.
  std::string reply = probe::AskHost("click " + Point(run.Control(kNext)));
  c.Expect(reply.rfind("ok", 0) == 0, "the runner clicks ▼ with the pointer", reply);
  c.Expect(probe::WaitUntil([&] { return LabelText(run) == LabelFor(29); }, 3000), "the click gives skin 29",
           Utf8(LabelText(run)));
  c.Expect(GetForegroundWindow() == run.target_window, "the target is still the foreground window");

  // One round of the ring first: what the system keeps after the first use
  // of each skin is no leak.
  for (int i = 0; i < 30; ++i) Click(run.Control(kNext));
  static probe_hook::Report report;
  const int before = probe::ReadInside(run.main, &report) ? report.gdi_objects : -1;
  const int changes = 7 * 30;  // seven rounds of the ring, back to skin 29
  for (int i = 0; i < changes; ++i) Click(run.Control(kNext));
  ExpectLabel(run, 29, std::to_string(changes) + " changes later");
  probe::Settle(run.main);
  const int after = probe::ReadInside(run.main, &report) ? report.gdi_objects : -1;
  c.Expect(before > 0 && after <= before,
           "the keypad's GDI objects stay flat over " + std::to_string(changes) + " skin changes",
           std::to_string(before) + " before, " + std::to_string(after) + " after");
  c.Note("GDI objects: " + std::to_string(before) + " before, " + std::to_string(after) + " after");

  // Keys typed with the pointer land in the target, which keeps the focus.
  std::wstring typed;
  for (const char* name : {"按钮12", "按钮19", "按钮16"}) {  // 1, 2, 3
    HWND key = run.Control(name);
    typed += probe::TextOf(key);
    reply = probe::AskHost("click " + Point(key));
    c.Expect(reply.rfind("ok", 0) == 0, std::string("the runner clicks ") + name, reply);
    const bool arrived = probe::WaitUntil([&] { return probe::TextOf(run.target_edit) == typed; }, 3000);
    c.Expect(arrived, "the target's edit box reads \"" + Utf8(typed) + "\"",
             Utf8(probe::TextOf(run.target_edit)));
    c.Expect(GetForegroundWindow() == run.target_window, "the target is still the foreground window");
  }
}

// ---- the engine alone -----------------------------------------------------------------

// skin_demo's own checks of the engine (refused data, windows made later,
// message boxes, detaching, GDI objects over 300 calls), one check each here.
void RunSkinDemo(Run& run, bool classic) {
  auto& c = run.checks;
  const std::wstring built = probe::FolderOfThisExe();
  std::wstring command = L"\"" + built + L"\\skin_demo.exe\" check \"" + built + L"\\..\\SkinH_EL.dll\" \"" +
                         built + L"\\..\\assets\\skins\"" + (classic ? L" classic" : L"");
  const ChildOutput output = RunForOutput(command, nullptr, 10000);
  if (!c.Expect(output.started, "skin_demo starts", Utf8(command))) return;
  const DWORD code = output.exit_code;

  int checks = 0;
  for (const std::string& line : output.Lines()) {
    if (line.rfind("ok  ", 0) == 0) {
      c.Expect(true, "engine: " + line.substr(5));
      ++checks;
    } else if (line.rfind("FAIL ", 0) == 0) {
      c.Expect(false, "engine: " + line.substr(5));
      ++checks;
    } else if (!line.empty()) {
      c.Note(line);
    }
  }
  c.Expect(checks > 0 && code == 0, "skin_demo reports every check passed",
           std::to_string(checks) + " checks, exit code " + std::to_string(code));
}

void ScenarioSkinEngine(Run& run) {
  RunSkinDemo(run, false);
}

void ScenarioSkinEngineClassic(Run& run) {
  RunSkinDemo(run, true);
}

[[maybe_unused]] const bool kAdded = AddScenarios({
    {"skin-first-start", ScenarioSkinFirstStart,
     "SkinH_EL.dll written hidden at the first start, another one left untouched"},
    {"skin-engine-missing", ScenarioSkinEngineMissing,
     "a folder or a non-library named SkinH_EL.dll: the failure box, exit code -1"},
    {"skin-stored-numbers", ScenarioSkinStoredNumbers,
     "pifu of 3, letters, 40 and -5, and the arrows from them"},
    {"skin-arrows", ScenarioSkinArrows, "the arrows round the ring: one key written per click, no sound"},
    {"skin-looks", ScenarioSkinLooks, "skins restyle the keypad and the button editor; screenshots"},
    {"skin-changes", ScenarioSkinChanges,
     "GDI objects flat over many changes; pointer clicks keep the focus"},
    {"skin-engine", ScenarioSkinEngine, "the engine alone (skin_demo), common controls 6", Runs::kOnce},
    {"skin-engine-classic", ScenarioSkinEngineClassic, "the engine alone (skin_demo), classic controls",
     Runs::kOnce},
});

}  // namespace
}  // namespace e2e
