// The end-to-end test driver: a Windows console program that runs in the same
// Wine session as the keypad, starts it from the current (fresh, empty) folder
// and checks what a user and the program it types into would see.
//
//   driver.exe <edition> <scenario> [--exe keypad.exe] [--desktop 1024x768]
//
// It knows every control from the edition table the keypad itself is built
// from. Each check prints a PASS or FAIL line; the exit code is the number of
// failures (capped), 0 when all passed.
//
// This file holds what the scenarios share (driver.h), the first scenarios
// and main(); more scenarios live in scenarios_<area>.cpp.
#include "driver.h"

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "editions/edition.h"
#include "probe.h"

namespace e2e {

// ---- what the scenarios share ------------------------------------------------

std::string Gbk(const char* utf8) {
  wchar_t wide[256];
  int n = MultiByteToWideChar(CP_UTF8, 0, utf8, -1, wide, 256);
  char out[512];
  int m = n > 0 ? WideCharToMultiByte(936, 0, wide, -1, out, sizeof out, nullptr, nullptr) : 0;
  return m > 0 ? std::string(out) : std::string();
}

std::string Name(const ControlSpec& control) {
  return Utf8(FromGbk(control.name));
}

std::string RectText(const RECT& r) {
  char buffer[96];
  std::snprintf(buffer, sizeof buffer, "(%ld, %ld) %ld x %ld", r.left, r.top, r.right - r.left,
                r.bottom - r.top);
  return buffer;
}

std::string FileBytes(const wchar_t* path) {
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

bool StartKeypad(Run& run) {
  probe::Kill(run.keypad);  // an earlier run of it in the same scenario
  run.keypad = probe::Start(run.exe);
  if (!run.checks.Expect(run.keypad.handle != nullptr, "the keypad starts")) return false;
  run.main = probe::FindTopLevel(run.keypad.id, kMainClass, 15000);
  if (!run.checks.Expect(run.main != nullptr, "the keypad's main window appears")) return false;
  bool ready = probe::WaitUntil(
      [&] {
        return IsWindowVisible(run.main) && (GetWindowLongW(run.main, GWL_EXSTYLE) & WS_EX_NOACTIVATE) != 0;
      },
      10000);
  return run.checks.Expect(ready, "the keypad finishes its start-up");
}

bool StartTarget(Run& run) {
  run.target = probe::Start(probe::FolderOfThisExe() + L"\\target.exe");
  run.target_window = probe::FindTopLevel(run.target.id, L"KeypadE2ETarget", 10000);
  // The window is listed from its creation on; its edit box comes a moment later.
  probe::WaitUntil(
      [&] {
        run.target_edit = run.target_window ? GetDlgItem(run.target_window, 100) : nullptr;
        return run.target_edit && IsWindowVisible(run.target_window);
      },
      10000);
  return run.checks.Expect(run.target_edit != nullptr, "the target program starts");
}

bool FocusTarget(Run& run) {
  bool ok = probe::MakeForeground(run.target_window, 5000);
  return run.checks.Expect(ok, "the target program is the foreground window");
}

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

std::string Point(HWND window) {
  RECT r = probe::WindowRect(window);
  return std::to_string((r.left + r.right) / 2) + " " + std::to_string((r.top + r.bottom) / 2);
}

bool IsTopmost(HWND window) {
  return (probe::ExStyleInside(window) & WS_EX_TOPMOST) != 0;
}

bool Checked(HWND box) {
  DWORD_PTR state = 0;
  SendMessageTimeoutW(box, BM_GETCHECK, 0, 0, SMTO_ABORTIFHUNG, 2000, &state);
  return state == BST_CHECKED;
}

void Click(HWND control) {
  DWORD_PTR ignored = 0;
  SendMessageTimeoutW(control, BM_CLICK, 0, 0, SMTO_ABORTIFHUNG, 5000, &ignored);
}

void ExpectSettings(Run& run, const std::string& want, const std::string& what) {
  std::string seen = FileBytes(kSettings);
  run.checks.Expect(seen == want, what + ": SN.ini is " + Quoted(want), Quoted(seen));
}

void ExpectKeyWorks(Run& run, probe::KeyRecorder& recorder, const std::string& when) {
  HWND seven = run.Control("按钮9");
  recorder.Clear();
  Click(seven);
  std::vector<probe::KeyEvent> seen = recorder.WaitFor(2, 2000, 60);
  run.checks.Expect(seen.size() == 2 && seen[0].vk == '7' && seen[1].vk == '7',
                    when + ": the key 7 still types", probe::Describe(seen));
}

void ExpectClosesCleanly(Run& run) {
  PostMessageW(run.main, WM_CLOSE, 0, 0);
  DWORD code = 12345;
  bool ended = probe::WaitForExit(run.keypad, 5000, &code);
  run.checks.Expect(ended && code == 0, "closing ends the keypad with exit code 0", std::to_string(code));
}

// Sets a code button through its editor, as a user would: a right click, the
// two boxes filled in, OK.
bool SetCodeButton(Run& run, const char* button, const std::wstring& name, const std::wstring& code) {
  PostMessageW(run.Control(button), WM_RBUTTONUP, 0, MAKELPARAM(5, 5));
  HWND editor = probe::FindTopLevel(run.keypad.id, L"MirevakButtonEditor", 5000);
  if (!run.checks.Expect(editor != nullptr,
                         std::string("a right click on ") + button + " opens the editor")) {
    return false;
  }
  // Listed from its creation on; its boxes come with its WM_CREATE.
  probe::WaitUntil([&] { return IsWindowVisible(editor) && GetDlgItem(editor, 104) != nullptr; }, 3000);
  DWORD_PTR ignored = 0;
  SendMessageTimeoutW(GetDlgItem(editor, 102), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(name.c_str()),
                      SMTO_ABORTIFHUNG, 2000, &ignored);
  SendMessageTimeoutW(GetDlgItem(editor, 104), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(code.c_str()),
                      SMTO_ABORTIFHUNG, 2000, &ignored);
  // Posted: the editor's loop looks at its state only after a posted message.
  PostMessageW(editor, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
               reinterpret_cast<LPARAM>(GetDlgItem(editor, IDOK)));
  const bool set = probe::WaitUntil([&] { return probe::TextOf(run.Control(button)) == name; }, 3000);
  return run.checks.Expect(set && !IsWindow(editor), std::string("OK closes it and names ") + button,
                           Utf8(probe::TextOf(run.Control(button))));
}

std::vector<Expected> ExpectedEvents(const ControlSpec& spec) {
  if (spec.action == Action::kKey) {
    DWORD vk = static_cast<DWORD>(spec.param);
    return {{vk, false}, {vk, true}};
  }
  // A chord: key2 held while key1 is pressed; released in the order pressed.
  DWORD key1 = static_cast<DWORD>(spec.param & 0xFF), key2 = static_cast<DWORD>(spec.param >> 8);
  return {{key2, false}, {key1, false}, {key2, true}, {key1, true}};
}

namespace {

std::vector<Scenario>& Table() {
  static std::vector<Scenario> table;
  return table;
}

}  // namespace

bool AddScenarios(const std::vector<Scenario>& scenarios) {
  Table().insert(Table().end(), scenarios.begin(), scenarios.end());
  return true;
}

const std::vector<Scenario>& AllScenarios() {
  return Table();
}

namespace {

const Edition* EditionNamed(const std::string& id) {
  if (id == "standard") return &keypad::StandardEdition();
#ifdef KEYPAD_HAVE_COMPACT
  if (id == "compact") return &keypad::CompactEdition();
#endif
  return nullptr;
}

// ---- the main window ----------------------------------------------------------

std::wstring ExpectedCaption(const ControlSpec& control) {
  return FromGbk(control.caption);
}

using Fonts = std::map<int, probe_hook::ControlFont>;

void CheckControl(Run& run, size_t index, const Fonts& fonts, std::set<UINT_PTR>& handles) {
  const ControlSpec& spec = run.edition.controls[index];
  const std::string name = Name(spec);
  HWND control = run.Control(index);
  if (!run.checks.Expect(control != nullptr,
                         name + ": exists with id " + std::to_string(kFirstControlId + index))) {
    return;
  }
  auto& c = run.checks;
  c.Expect(GetParent(control) == run.main, name + ": is a child of the main window");

  // Kind and styles.
  const std::wstring cls = probe::ClassOf(control);
  const LONG style = GetWindowLongW(control, GWL_STYLE);
  const LONG type = style & BS_TYPEMASK;
  switch (spec.kind) {
    case ControlKind::kButton:
      c.Expect(lstrcmpiW(cls.c_str(), L"Button") == 0 && type == BS_PUSHBUTTON &&
                   (style & BS_CENTER) == BS_CENTER && (style & BS_VCENTER) == BS_VCENTER &&
                   (style & BS_MULTILINE) && (style & WS_TABSTOP) && (style & WS_CLIPSIBLINGS),
               name + ": a centred multi-line push button", Utf8(cls) + " " + probe::Hex(style));
      break;
    case ControlKind::kCheckBox:
      c.Expect(lstrcmpiW(cls.c_str(), L"Button") == 0 && type == BS_AUTOCHECKBOX && (style & BS_MULTILINE) &&
                   (style & WS_TABSTOP) && (style & WS_CLIPSIBLINGS),
               name + ": a multi-line automatic check box", Utf8(cls) + " " + probe::Hex(style));
      break;
    case ControlKind::kLabel:
      c.Expect(cls == kLabelClass && !(style & WS_BORDER) && !(style & WS_TABSTOP),
               name + ": a borderless label of its own class", Utf8(cls) + " " + probe::Hex(style));
      break;
  }
  c.Expect(IsWindowVisible(control) && IsWindowEnabled(control), name + ": visible and enabled");

  // Place and size, in the main window's client coordinates.
  RECT r = probe::ClientRectInParent(control);
  RECT want{spec.left, spec.top, spec.left + spec.width, spec.top + spec.height};
  c.Expect(EqualRect(&r, &want), name + ": at " + RectText(want), RectText(r));

  // Caption: the table's, except where start-up writes its own (the skin
  // number into the label).
  std::wstring text = probe::TextOf(control);
  if (spec.kind == ControlKind::kLabel) {
    bool skin = text.size() > 2 && text.compare(0, 2, L"\x76AE\x80A4") == 0 &&  // 皮肤
                text.find_first_not_of(L"0123456789", 2) == std::wstring::npos;
    c.Expect(skin, name + ": shows 皮肤 and a skin number", Utf8(text));
  } else {
    c.Expect(text == ExpectedCaption(spec), name + ": caption \"" + Utf8(ExpectedCaption(spec)) + "\"",
             Utf8(text));
  }

  // Font: one of its own, as the table describes it (read inside the keypad).
  auto found = fonts.find(kFirstControlId + static_cast<int>(index));
  const bool readable = found != fonts.end() && found->second.readable;
  const LOGFONTW lf = readable ? found->second.font : LOGFONTW{};
  if (spec.font.stock) {
    c.Expect(readable && found->second.is_stock_gui_font, name + ": the system's GUI font");
  } else {
    char seen[160];
    std::snprintf(seen, sizeof seen, "height %ld weight %ld quality %d charset %d italic %d face '%s'",
                  lf.lfHeight, lf.lfWeight, lf.lfQuality, lf.lfCharSet, lf.lfItalic,
                  Utf8(lf.lfFaceName).c_str());
    c.Expect(readable && lf.lfHeight == spec.font.height && lf.lfWeight == spec.font.weight &&
                 lf.lfWidth == 0 && lf.lfEscapement == 0 && lf.lfOrientation == 0 && !lf.lfItalic &&
                 !lf.lfUnderline && !lf.lfStrikeOut && lf.lfCharSet == DEFAULT_CHARSET &&
                 lf.lfQuality == PROOF_QUALITY && lf.lfFaceName[0] == 0,
             name + ": font height " + std::to_string(spec.font.height) + " weight " +
                 std::to_string(spec.font.weight) + ", proof quality, no face",
             readable ? seen : "no font");
    c.Expect(readable && !found->second.is_stock_gui_font && handles.insert(found->second.handle).second,
             name + ": a font of its own");
  }
}

struct ChildCount {
  HWND parent;
  int count;
};

BOOL CALLBACK CountChild(HWND child, LPARAM lparam) {
  auto* state = reinterpret_cast<ChildCount*>(lparam);
  if (GetParent(child) == state->parent) ++state->count;
  return TRUE;
}

int CountChildren(HWND parent) {
  ChildCount state{parent, 0};
  EnumChildWindows(parent, CountChild, reinterpret_cast<LPARAM>(&state));
  return state.count;
}

BOOL CALLBACK CountProperty(HWND, LPWSTR, HANDLE, ULONG_PTR count) {
  ++*reinterpret_cast<int*>(count);
  return TRUE;
}

int PropertiesOf(HWND window) {
  int count = 0;
  EnumPropsExW(window, CountProperty, reinterpret_cast<LPARAM>(&count));
  return count;
}

void ScenarioWindow(Run& run) {
  auto& c = run.checks;
  const int cx = GetSystemMetrics(SM_CXSCREEN), cy = GetSystemMetrics(SM_CYSCREEN);
  c.Expect(cx == run.desktop_width && cy == run.desktop_height,
           "the screen is " + std::to_string(run.desktop_width) + " x " + std::to_string(run.desktop_height),
           std::to_string(cx) + " x " + std::to_string(cy));
  if (!StartKeypad(run)) return;
  HWND main = run.main;

  c.Expect(probe::TextOf(main) == kCaption, "caption \"Mirevak3.2\"", Utf8(probe::TextOf(main)));

  HWND owner = GetWindow(main, GW_OWNER);
  c.Expect(owner && probe::ClassOf(owner) == kOwnerClass &&
               (GetWindowLongW(owner, GWL_EXSTYLE) & WS_EX_TOOLWINDOW) && !IsWindowVisible(owner),
           "owned by an invisible tool window, so no taskbar button");

  const LONG style = GetWindowLongW(main, GWL_STYLE);
  c.Expect((style & WS_CAPTION) == WS_CAPTION && (style & WS_SYSMENU) && (style & WS_CLIPCHILDREN) &&
               !(style & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX)) && (style & WS_VISIBLE),
           "a visible fixed-border window with caption and close box only", probe::Hex(style));

  // Windows itself keeps WS_EX_TOPMOST and WS_EX_WINDOWEDGE in the word; the
  // program's own bits must be WS_EX_NOACTIVATE alone.
  static probe_hook::Report report;
  const bool inside = probe::ReadInside(main, &report);
  c.Expect(inside, "the probe reads the window inside the keypad");
  const LONG ex = report.ex_style;
  c.Expect((ex & ~(WS_EX_TOPMOST | WS_EX_WINDOWEDGE)) == WS_EX_NOACTIVATE,
           "extended style is exactly WS_EX_NOACTIVATE", probe::Hex(ex));
  c.Expect((ex & WS_EX_TOPMOST) != 0, "topmost");
  DWORD_PTR answer = 0;
  SendMessageTimeoutW(main, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(main),
                      MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN), SMTO_ABORTIFHUNG, 2000, &answer);
  c.Expect(answer == MA_NOACTIVATE, "a mouse press does not activate it (MA_NOACTIVATE)",
           std::to_string(answer));

  // Centred by its design size (signed division, truncating), then resized.
  const Edition& e = run.edition;
  const int left = (cx - e.design_width) / 2, top = (cy - e.design_height) / 2;
  RECT r = probe::WindowRect(main);
  RECT want{left, top, left + e.width, top + e.normal_height};
  c.Expect(EqualRect(&r, &want), "outer rectangle " + RectText(want), RectText(r));

  c.Note("the " + std::to_string(e.controls.size()) + " controls");
  Fonts fonts;
  for (int i = 0; i < report.count; ++i) fonts[report.controls[i].id] = report.controls[i];
  std::set<UINT_PTR> handles;
  for (size_t i = 0; i < e.controls.size(); ++i) CheckControl(run, i, fonts, handles);
  c.Expect(CountChildren(main) == static_cast<int>(e.controls.size()), "no other child windows",
           std::to_string(CountChildren(main)));

  // The keypad watches its code buttons for right clicks from in front of
  // their own procedure. Whatever sits there runs on every message of a
  // click, so it must find its data without asking the window manager (under
  // Wine a round trip to the server): a code button carries no more window
  // properties than a fixed key.
  const int code = keypad::FindControl(e, Gbk("自定义1")), key = keypad::FindControl(e, Gbk("按钮9"));
  if (c.Expect(code >= 0 && key >= 0, "the edition has 自定义1 and the key 7")) {
    const int code_properties = PropertiesOf(run.Control(static_cast<size_t>(code)));
    const int key_properties = PropertiesOf(run.Control(static_cast<size_t>(key)));
    c.Expect(code_properties == key_properties, "a code button carries no window property of its own",
             std::to_string(code_properties) + " against " + std::to_string(key_properties));
  }
}

// ---- fixed keys ----------------------------------------------------------------

bool Matches(const std::vector<probe::KeyEvent>& seen, const std::vector<Expected>& want) {
  if (seen.size() != want.size()) return false;
  for (size_t i = 0; i < want.size(); ++i) {
    const probe::KeyEvent& e = seen[i];
    bool message_ok = want[i].up ? (e.message == WM_KEYUP || e.message == WM_SYSKEYUP)
                                 : (e.message == WM_KEYDOWN || e.message == WM_SYSKEYDOWN);
    if (e.vk != want[i].vk || e.up() != want[i].up || !message_ok || e.scan != 0 ||
        (e.flags & LLKHF_EXTENDED) || !(e.flags & LLKHF_INJECTED) || e.extra != 0) {
      return false;
    }
  }
  return true;
}

std::string DescribeExpected(const std::vector<Expected>& want) {
  std::string text;
  for (const Expected& e : want) {
    text += (text.empty() ? "" : ", ") + probe::Hex(e.vk) + (e.up ? " up" : " down");
  }
  return text;
}

bool IsFixedKey(const ControlSpec& spec) {
  return spec.action == Action::kKey || spec.action == Action::kChord;
}

void ScenarioKeys(Run& run) {
  auto& c = run.checks;
  probe::KeyRecorder recorder;
  if (!c.Expect(recorder.Start(), "a low-level keyboard hook is installed")) return;
  if (!StartTarget(run) || !StartKeypad(run) || !FocusTarget(run)) return;

  c.Note("a click on each fixed key sends exactly its events");
  int fixed = 0;
  for (size_t i = 0; i < run.edition.controls.size(); ++i) {
    const ControlSpec& spec = run.edition.controls[i];
    if (!IsFixedKey(spec)) continue;
    ++fixed;
    std::vector<Expected> want = ExpectedEvents(spec);
    recorder.Clear();
    DWORD_PTR ignored = 0;
    SendMessageTimeoutW(run.Control(i), BM_CLICK, 0, 0, SMTO_ABORTIFHUNG, 5000, &ignored);
    std::vector<probe::KeyEvent> seen = recorder.WaitFor(want.size(), 2000, 60);
    c.Expect(Matches(seen, want),
             Name(spec) + " \"" + Utf8(FromGbk(spec.caption)) + "\": " + DescribeExpected(want) +
                 ", injected, scan code 0, not extended",
             probe::Describe(seen));
    bool released = true;
    for (const Expected& e : want)
      released = released && !(GetAsyncKeyState(static_cast<int>(e.vk)) & 0x8000);
    c.Expect(released, Name(spec) + ": no key is left held down");
  }
  c.Expect(fixed > 0, "the edition has fixed keys", std::to_string(fixed));

  c.Note("two clicks on one key: press, release, press, release");
  int seven = keypad::FindControl(run.edition, Gbk("按钮9"));
  if (c.Expect(seven >= 0, "the edition has the key 7")) {
    const ControlSpec& spec = run.edition.controls[static_cast<size_t>(seven)];
    std::vector<Expected> want = ExpectedEvents(spec);
    want.insert(want.end(), want.begin(), want.end());
    recorder.Clear();
    DWORD_PTR ignored = 0;
    SendMessageTimeoutW(run.Control(static_cast<size_t>(seven)), BM_CLICK, 0, 0, SMTO_ABORTIFHUNG, 5000,
                        &ignored);
    SendMessageTimeoutW(run.Control(static_cast<size_t>(seven)), BM_CLICK, 0, 0, SMTO_ABORTIFHUNG, 5000,
                        &ignored);
    std::vector<probe::KeyEvent> seen = recorder.WaitFor(want.size(), 2000, 60);
    c.Expect(Matches(seen, want), "7 twice: " + DescribeExpected(want), probe::Describe(seen));
  }

  c.Note("a right click on a fixed key does nothing");
  recorder.Clear();
  for (size_t i = 0; i < run.edition.controls.size(); ++i) {
    if (!IsFixedKey(run.edition.controls[i])) continue;
    HWND control = run.Control(i);
    PostMessageW(control, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(10, 10));
    PostMessageW(control, WM_RBUTTONUP, 0, MAKELPARAM(10, 10));
  }
  probe::Settle(run.main);
  std::vector<probe::KeyEvent> seen = recorder.WaitFor(1, 300, 0);
  c.Expect(seen.empty(), "no key events from right clicks", probe::Describe(seen));
  c.Expect(probe::MessageBoxes(run.keypad.id).empty() &&
               probe::FindTopLevel(run.keypad.id, L"MirevakButtonEditor", 0) == nullptr,
           "no window opens from right clicks");

  c.Expect(GetForegroundWindow() == run.target_window, "the target stayed the foreground window");
  recorder.Stop();
}

// ---- a real pointer click ---------------------------------------------------------

void ScenarioPointer(Run& run) {
  auto& c = run.checks;
  if (!StartTarget(run) || !StartKeypad(run) || !FocusTarget(run)) return;
  std::wstring typed;
  for (const char* name : {"按钮12", "按钮19", "按钮16"}) {  // 1, 2, 3
    int index = keypad::FindControl(run.edition, Gbk(name));
    if (!c.Expect(index >= 0, std::string("the edition has ") + name)) return;
    const ControlSpec& spec = run.edition.controls[static_cast<size_t>(index)];
    typed += FromGbk(spec.caption);
    std::string reply = probe::AskHost("click " + Point(run.Control(static_cast<size_t>(index))));
    c.Expect(reply.rfind("ok", 0) == 0, "the runner clicks " + Name(spec) + " with the pointer", reply);
    bool arrived = probe::WaitUntil([&] { return probe::TextOf(run.target_edit) == typed; }, 3000);
    c.Expect(arrived, "the target's edit box reads \"" + Utf8(typed) + "\"",
             Utf8(probe::TextOf(run.target_edit)));
    c.Expect(GetForegroundWindow() == run.target_window,
             "the target is still the foreground window after the click");
  }
}

// The places that move the window (its title bar and its background) must not
// take the focus either when clicked.
void ScenarioPointerMoveAreas(Run& run) {
  auto& c = run.checks;
  if (!StartTarget(run) || !StartKeypad(run) || !FocusTarget(run)) return;
  RECT window = probe::WindowRect(run.main);
  POINT client{0, 0};
  ClientToScreen(run.main, &client);
  // The title bar left of the caption text; the background in the gap
  // between the first two keys of the top row.
  const ControlSpec& first = run.edition.controls[0];
  const struct {
    const char* what;
    int x, y;
  } places[] = {
      {"the title bar", window.left + 40, (window.top + client.y) / 2},
      {"the background", client.x + first.left + first.width + 2, client.y + first.top + 10},
  };
  for (const auto& place : places) {
    std::string reply = probe::AskHost("click " + std::to_string(place.x) + " " + std::to_string(place.y));
    c.Expect(reply.rfind("ok", 0) == 0, std::string("the runner clicks ") + place.what, reply);
    probe::Settle(run.main);
    Sleep(200);
    c.Expect(GetForegroundWindow() == run.target_window,
             std::string("the target is still the foreground window after a click on ") + place.what);
    probe::MakeForeground(run.target_window, 2000);
  }
  // And a drag on the title bar moves the window, still without the focus
  // (the system's own move loop would activate it).
  const int x = window.left + 40, y = (window.top + client.y) / 2;
  std::string reply = probe::AskHost("drag " + std::to_string(x) + " " + std::to_string(y) + " " +
                                     std::to_string(x + 30) + " " + std::to_string(y + 20));
  c.Expect(reply.rfind("ok", 0) == 0, "the runner drags the title bar", reply);
  probe::Settle(run.main);
  RECT moved = probe::WindowRect(run.main);
  RECT want = window;
  OffsetRect(&want, 30, 20);
  c.Expect(EqualRect(&moved, &want), "the drag moves the window by (30, 20)", RectText(moved));
  c.Expect(GetForegroundWindow() == run.target_window,
           "the target is still the foreground window after the drag");
}

// ---- tray -----------------------------------------------------------------------

void PostTray(Run& run, UINT mouse_message) {
  PostMessageW(run.main, kTrayMessage, kTrayId, mouse_message);
  probe::Settle(run.main);
}

void ScenarioTray(Run& run) {
  auto& c = run.checks;
  if (!StartKeypad(run)) return;
  RECT before = probe::WindowRect(run.main);
  c.Expect(probe::TrayIconExists(run.main, kTrayId), "the tray icon is there");

  const UINT ignored[] = {WM_LBUTTONDOWN,   WM_LBUTTONDBLCLK, WM_RBUTTONDOWN, WM_RBUTTONUP,
                          WM_RBUTTONDBLCLK, WM_MBUTTONUP,     WM_MOUSEMOVE,   WM_CONTEXTMENU};
  for (UINT m : ignored) PostTray(run, m);
  c.Expect(IsWindowVisible(run.main) && IsTopmost(run.main),
           "other mouse messages leave the shown keypad alone");

  PostTray(run, WM_LBUTTONUP);
  c.Expect(!IsWindowVisible(run.main), "a left-button release hides the keypad");
  // Whether it left the topmost band cannot be seen here: this Wine turns
  // HWND_NOTOPMOST on an owned window into a plain z-order move, so the
  // window stays topmost whatever the program does.

  for (UINT m : ignored) PostTray(run, m);
  c.Expect(!IsWindowVisible(run.main), "other mouse messages leave the hidden keypad hidden");
  c.Expect(probe::MessageBoxes(run.keypad.id).empty(), "and open nothing (no tray menu)");

  PostTray(run, WM_LBUTTONUP);
  RECT after = probe::WindowRect(run.main);
  c.Expect(IsWindowVisible(run.main) && IsTopmost(run.main),
           "a second left-button release shows it again, topmost");
  c.Expect(EqualRect(&before, &after), "at the same place and size", RectText(after));
  c.Expect((GetWindowLongW(run.main, GWL_STYLE) & (WS_MINIMIZE | WS_MAXIMIZE)) == 0,
           "in the normal show state");

  // A double click brings two releases: shown stays shown.
  PostTray(run, WM_LBUTTONDOWN);
  PostTray(run, WM_LBUTTONUP);
  PostTray(run, WM_LBUTTONDBLCLK);
  PostTray(run, WM_LBUTTONUP);
  c.Expect(IsWindowVisible(run.main), "a double click toggles twice and leaves it shown");

  // The real icon: Wine's taskbar draws the only icon at its right end.
  HWND tray = FindWindowW(L"Shell_TrayWnd", nullptr);
  if (c.Expect(tray != nullptr, "the desktop has a taskbar")) {
    RECT bar = probe::WindowRect(tray);
    std::string icon = std::to_string(bar.right - (GetSystemMetrics(SM_CXSMICON) + 4) / 2) + " " +
                       std::to_string((bar.top + bar.bottom) / 2);
    c.Expect(probe::AskHost("click " + icon).rfind("ok", 0) == 0, "the runner clicks the tray icon");
    bool hidden = probe::WaitUntil([&] { return !IsWindowVisible(run.main); }, 3000);
    c.Expect(hidden, "a pointer click on the tray icon hides the keypad");
    Sleep(600);  // not a double click
    c.Expect(probe::AskHost("click " + icon).rfind("ok", 0) == 0, "the runner clicks the tray icon");
    bool shown = probe::WaitUntil([&] { return IsWindowVisible(run.main) != FALSE; }, 3000);
    c.Expect(shown, "a second one shows it again");
  }
}

void ScenarioTaskbarCreated(Run& run) {
  auto& c = run.checks;
  if (!StartKeypad(run)) return;
  c.Expect(probe::TrayIconExists(run.main, kTrayId), "the tray icon is there after start-up");
  c.Expect(probe::DeleteTrayIcon(run.main, kTrayId), "the icon is removed as a restarted shell would");
  c.Expect(!probe::TrayIconExists(run.main, kTrayId), "and is gone");
  const UINT taskbar_created = RegisterWindowMessageW(L"TaskbarCreated");
  PostMessageW(run.main, taskbar_created, 0, 0);
  bool back = probe::WaitUntil([&] { return probe::TrayIconExists(run.main, kTrayId); }, 3000);
  c.Expect(back, "\"TaskbarCreated\" adds the icon again");
  // The message also comes on DPI changes, with the icon still there.
  PostMessageW(run.main, taskbar_created, 0, 0);
  probe::Settle(run.main);
  c.Expect(probe::TrayIconExists(run.main, kTrayId), "and a second one keeps exactly one icon");
  c.Expect(probe::DeleteTrayIcon(run.main, kTrayId) && !probe::TrayIconExists(run.main, kTrayId),
           "which one removal takes away");
}

// ---- closing ----------------------------------------------------------------------

void ScenarioClose(Run& run) {
  auto& c = run.checks;
  if (!StartKeypad(run)) return;
  HWND main = run.main;
  c.Expect(probe::TrayIconExists(main, kTrayId), "the tray icon is there");
  const std::string settings = FileBytes(kSettings);
  PostMessageW(main, WM_CLOSE, 0, 0);
  DWORD code = 12345;
  bool ended = probe::WaitForExit(run.keypad, 5000, &code);
  c.Expect(ended, "WM_CLOSE ends the process without a question");
  c.Expect(ended && code == 0, "with exit code 0", std::to_string(code));
  c.Expect(!probe::TrayIconExists(main, kTrayId), "the tray icon is gone");
  c.Expect(FileBytes(kSettings) == settings, "nothing is written to SN.ini at exit",
           Quoted(FileBytes(kSettings)));
}

// ---- screenshot ---------------------------------------------------------------------

void ScenarioScreenshot(Run& run) {
  auto& c = run.checks;
  if (!StartTarget(run) || !StartKeypad(run) || !FocusTarget(run)) return;
  probe::Settle(run.main);
  Sleep(300);  // let the last paint reach the screen
  RECT r = probe::WindowRect(run.main);
  char request[160];
  std::snprintf(request, sizeof request, "screenshot %s-keypad %ld %ld %ld %ld", run.edition.id, r.left,
                r.top, r.right - r.left, r.bottom - r.top);
  std::string reply = probe::AskHost(request);
  c.Expect(reply.rfind("ok", 0) == 0, "a screenshot of the keypad is saved", reply);
  c.Note(reply);
}

// ---- settings ---------------------------------------------------------------------

const char kSoundOn[] = "[card]\r\nling=1\r\n";
const char kSoundOff[] = "[card]\r\nling=0\r\n";

HWND SoundSwitch(const Run& run) {
  return run.Control("选择框1");
}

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

// ---- sound ------------------------------------------------------------------------

// Playings seen by the audio server since the last mark: streams opened, and
// the most open at the same time.
struct Audio {
  bool ok = false;
  int streams = 0;
  int peak = 0;
};

void MarkAudio(Run& run) {
  std::string reply = probe::AskHost("audio-mark");
  run.checks.Expect(reply.rfind("ok", 0) == 0, "the audio server is watched", reply);
}

Audio AudioSinceMark() {
  Sleep(800);  // the click lasts about 115 ms; give the server time to report its end
  std::string reply = probe::AskHost("audio-count");
  Audio audio;
  audio.ok = std::sscanf(reply.c_str(), "ok streams=%d peak=%d", &audio.streams, &audio.peak) == 2;
  return audio;
}

std::string AudioText(const Audio& a) {
  return a.ok ? "streams " + std::to_string(a.streams) + ", at once " + std::to_string(a.peak)
              : "no answer from the audio server";
}

bool HasAudioModules(DWORD process_id) {
  for (const std::wstring& name : probe::ModuleNames(process_id)) {
    if (name == L"mmdevapi.dll" || name == L"winepulse.drv" || name == L"winealsa.drv") return true;
  }
  return false;
}

void ScenarioSound(Run& run) {
  auto& c = run.checks;
  probe::KeyRecorder recorder;
  if (!c.Expect(recorder.Start(), "a low-level keyboard hook is installed")) return;
  if (!StartTarget(run) || !StartKeypad(run) || !FocusTarget(run)) return;
  HWND box = SoundSwitch(run);
  c.Expect(Checked(box), "the sound is on at the first start");
  c.Expect(!HasAudioModules(run.keypad.id), "no audio device is touched before the first click");
  HWND seven = run.Control("按钮9");

  // The first playing also makes Wine look at its devices, which opens
  // streams of its own; count from the second one on.
  Click(seven);
  Audio warm = AudioSinceMark();
  c.Expect(HasAudioModules(run.keypad.id), "a click with the sound on opens the audio device");
  c.Note("first click: " + AudioText(warm));

  MarkAudio(run);
  recorder.Clear();
  Click(seven);
  Audio one = AudioSinceMark();
  c.Expect(one.ok && one.streams == 1, "one click plays the click once", AudioText(one));
  c.Expect(recorder.Events().size() == 2, "and sends its key", probe::Describe(recorder.Events()));

  MarkAudio(run);
  Click(seven);
  Click(seven);
  Audio two = AudioSinceMark();
  c.Expect(two.ok && two.streams == 2 && two.peak == 2, "two quick clicks give two playings that overlap",
           AudioText(two));

  Click(box);
  c.Expect(!Checked(box), "a click on 选择框1 turns the sound off");
  ExpectSettings(run, kSoundOff, "the switch");
  MarkAudio(run);
  recorder.Clear();
  Click(seven);
  Audio off = AudioSinceMark();
  c.Expect(off.ok && off.streams == 0, "with the sound off a key plays nothing", AudioText(off));
  c.Expect(recorder.Events().size() == 2, "but still sends its key", probe::Describe(recorder.Events()));

  Click(box);
  MarkAudio(run);
  Click(seven);
  Audio back = AudioSinceMark();
  c.Expect(back.ok && back.streams == 1, "switched on again, a key plays again", AudioText(back));
  recorder.Stop();
}

void ScenarioSoundOff(Run& run) {
  auto& c = run.checks;
  probe::KeyRecorder recorder;
  if (!c.Expect(recorder.Start(), "a low-level keyboard hook is installed")) return;
  c.Expect(WriteBytes(kSettings, kSoundOff), "SN.ini written by hand with the sound off");
  if (!StartTarget(run) || !StartKeypad(run) || !FocusTarget(run)) return;
  c.Expect(!Checked(SoundSwitch(run)), "选择框1 is unchecked");
  ExpectSettings(run, kSoundOff, "start-up leaves the file");
  MarkAudio(run);
  int keys = 0;
  recorder.Clear();
  for (size_t i = 0; i < run.edition.controls.size(); ++i) {
    if (run.edition.controls[i].action != Action::kKey) continue;
    Click(run.Control(i));
    ++keys;
  }
  std::vector<probe::KeyEvent> seen = recorder.WaitFor(static_cast<size_t>(2 * keys), 3000, 60);
  c.Expect(seen.size() == static_cast<size_t>(2 * keys), "every fixed key still types",
           std::to_string(seen.size()) + " events");
  Audio audio = AudioSinceMark();
  c.Expect(audio.ok && audio.streams == 0, "no click is played", AudioText(audio));
  c.Expect(!HasAudioModules(run.keypad.id), "no audio device is even looked at");
  ExpectSettings(run, kSoundOff, "the clicks leave the file");
  ExpectClosesCleanly(run);
  ExpectSettings(run, kSoundOff, "the exit leaves the file");
  recorder.Stop();
}

const std::vector<Scenario>& CoreScenarios() {
  static const std::vector<Scenario> list = {
      {"window", ScenarioWindow, "caption, place, styles and every control"},
      {"keys", ScenarioKeys, "each fixed key's events, seen by a keyboard hook"},
      {"pointer", ScenarioPointer, "real pointer clicks type into the focused program"},
      {"pointer-move-areas", ScenarioPointerMoveAreas,
       "clicks on the title bar and background keep the focus away"},
      {"tray", ScenarioTray, "the tray callback hides and shows"},
      {"taskbar-created", ScenarioTaskbarCreated, "a restarted taskbar gets the icon back"},
      {"close", ScenarioClose, "WM_CLOSE ends with exit code 0 and removes the icon"},
      {"screenshot", ScenarioScreenshot, "a picture of the keypad for people to look at"},
      {"settings-first-start", ScenarioSettingsFirstStart,
       "SN.ini made at the first start, the switch stored"},
      {"settings-deleted", ScenarioSettingsDeleted, "SN.ini deleted while running is written anew"},
      {"settings-read-only", ScenarioSettingsReadOnly, "a read-only SN.ini stays as it is"},
      {"sound", ScenarioSound, "fixed keys play overlapping clicks, the switch silences them"},
      {"sound-off", ScenarioSoundOff, "SN.ini with the sound off: no audio at all"},
  };
  return list;
}

[[maybe_unused]] const bool kAdded = AddScenarios(CoreScenarios());

}  // namespace
}  // namespace e2e

namespace {

int Usage() {
  std::printf("usage: driver.exe <standard|compact> <scenario> [--exe keypad.exe] [--desktop WxH]\n");
  for (const e2e::Scenario& s : e2e::AllScenarios()) std::printf("  %-22s %s\n", s.name, s.about);
  return 2;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  setvbuf(stdout, nullptr, _IONBF, 0);
  if (argc < 3) return Usage();
  const std::string edition_id = probe::Utf8(argv[1]);
  const std::string scenario_name = probe::Utf8(argv[2]);
  std::wstring exe = L"keypad.exe";
  int width = 1024, height = 768;
  for (int i = 3; i + 1 < argc; i += 2) {
    std::wstring option = argv[i];
    if (option == L"--exe") {
      exe = argv[i + 1];
    } else if (option == L"--desktop") {
      if (swscanf(argv[i + 1], L"%dx%d", &width, &height) != 2) return Usage();
    } else {
      return Usage();
    }
  }
  const e2e::Edition* edition = e2e::EditionNamed(edition_id);
  if (!edition) {
    std::printf("unknown edition '%s'\n", edition_id.c_str());
    return 2;
  }
  const e2e::Scenario* scenario = nullptr;
  for (const e2e::Scenario& s : e2e::AllScenarios()) {
    if (scenario_name == s.name) scenario = &s;
  }
  if (!scenario) return Usage();

  e2e::Run run{*edition, exe, width, height, {}, {}, nullptr, {}, nullptr, nullptr};
  std::printf("==== %s %s: %s\n", edition_id.c_str(), scenario->name, scenario->about);
  scenario->run(run);
  e2e::Finish(run);
  std::printf("==== %s %s: %d passed, %d failed\n", edition_id.c_str(), scenario->name, run.checks.passes(),
              run.checks.failures());
  if (run.checks.passes() == 0 && run.checks.failures() == 0) return 3;
  return run.checks.failures() > 100 ? 100 : run.checks.failures();
}
