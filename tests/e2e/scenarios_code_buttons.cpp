// The code buttons end to end: their editor (opened by a right-button release,
// typed into with real keystrokes), what it stores in SN.ini and brings back at
// the next start, and the paced typing of a code into another program, seen by
// a keyboard hook with its timestamps.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "foundation/dpi_rule.h"
#include "helpers.h"

namespace e2e {
namespace {

using keypad::kEditorCodeBox;
using keypad::kEditorCodeLabel;
using keypad::kEditorNameBox;
using keypad::kEditorNameLabel;
// What the editor must look like and how fast a code is typed: written here,
// apart from the program, so that the tests catch it getting them wrong.
constexpr int kEditorWidth = 177;
constexpr int kEditorHeight = 171;
constexpr DWORD kPaceMs = 60;
// The hook stamps events with GetTickCount, which moves in steps of about
// 16 ms under Wine; a gap is read up to one step short or long.
constexpr DWORD kTickMs = 16;

// A file with the sound off (the typing scenarios need no click) and the
// given BT lines after it.
std::string SoundOffWith(const std::string& bt_lines) {
  return "[card]\r\nling=0\r\n[BT]\r\n" + bt_lines;
}

// ---- the editor ------------------------------------------------------------

// A right-button release on a code button, as the button gets it from a
// right click (posted: a real one needs no focus either).
void RightClick(HWND button) {
  PostMessageW(button, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(10, 10));
  PostMessageW(button, WM_RBUTTONUP, 0, MAKELPARAM(10, 10));
}

// Opens the editor on a code button and waits until it has the foreground
// and its boxes. Null (with a failed check) if it does not come.
HWND OpenEditor(Run& run, const char* button) {
  RightClick(run.Control(button));
  HWND editor = probe::FindTopLevel(run.keypad.id, kEditorClass, 5000);
  bool ready = editor && probe::WaitUntil(
                             [&] {
                               return IsWindowVisible(editor) && GetDlgItem(editor, kEditorCodeBox) &&
                                      GetForegroundWindow() == editor;
                             },
                             5000);
  run.checks.Expect(ready, std::string("a right click on ") + button + " opens the editor in the foreground");
  return ready ? editor : nullptr;
}

HWND FocusOf(HWND window) {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  return GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info) ? info.hwndFocus : nullptr;
}

void SetBox(HWND editor, int id, const std::wstring& text) {
  DWORD_PTR ignored = 0;
  SendMessageTimeoutW(GetDlgItem(editor, id), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()),
                      SMTO_ABORTIFHUNG, 2000, &ignored);
}

// After the editor has gone: gone for good, the keypad usable again and the
// target (which had the foreground before the right click) back in front.
void ExpectEditorClosed(Run& run, HWND editor, const std::string& how) {
  auto& c = run.checks;
  bool gone = probe::WaitUntil([&] { return !IsWindow(editor); }, 3000);
  c.Expect(gone, how + ": the editor closes");
  // The keypad finishes the click (stores what OK took) before it takes
  // the next message.
  probe::Settle(run.main);
  c.Expect(IsWindowEnabled(run.main) != FALSE, how + ": the keypad is enabled again");
  bool back = probe::WaitUntil([&] { return GetForegroundWindow() == run.target_window; }, 3000);
  c.Expect(back, how + ": the target is the foreground window again");
}

void ExpectBoxes(Run& run, HWND editor, const std::wstring& name, const std::wstring& code,
                 const std::string& when) {
  std::wstring seen_name = probe::TextOf(GetDlgItem(editor, kEditorNameBox));
  std::wstring seen_code = probe::TextOf(GetDlgItem(editor, kEditorCodeBox));
  run.checks.Expect(seen_name == name && seen_code == code,
                    when + ": the boxes show \"" + Utf8(name) + "\" and \"" + Utf8(code) + "\"",
                    "\"" + Utf8(seen_name) + "\" and \"" + Utf8(seen_code) + "\"");
}

void ExpectCaption(Run& run, const char* button, const std::wstring& want, const std::string& when) {
  std::wstring seen = probe::TextOf(run.Control(button));
  run.checks.Expect(seen == want, when + ": " + button + " shows \"" + Utf8(want) + "\"", Utf8(seen));
}

// What the editor is: its window and its controls.
void CheckEditorWindow(Run& run, HWND editor) {
  auto& c = run.checks;
  c.Expect(probe::TextOf(editor) == Wide("自定义按钮"), "the editor's caption is \"自定义按钮\"",
           Utf8(probe::TextOf(editor)));
  // Sizes at 96 DPI, scaled to the display's, edges by edges.
  const auto px = [&run](int value) { return keypad::ScaleToDpi(value, run.edition.dpi); };
  const int width = px(kEditorWidth), height = px(kEditorHeight);
  const int x = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
  const int y = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
  RECT r = probe::WindowRect(editor);
  RECT want{x, y, x + width, y + height};
  c.Expect(EqualRect(&r, &want), "the editor's outer rectangle is " + RectText(want), RectText(r));
  const LONG style = GetWindowLongW(editor, GWL_STYLE);
  c.Expect((style & WS_CAPTION) == WS_CAPTION && (style & WS_SYSMENU) &&
               !(style & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX)),
           "the editor has a fixed border, a caption and a close box only", probe::Hex(style));
  c.Expect((GetWindowLongW(editor, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0, "the editor is topmost");
  c.Expect(GetWindow(editor, GW_OWNER) == run.main, "the editor is owned by the keypad");
  c.Expect(!IsWindowEnabled(run.main), "the keypad is disabled while the editor is open");

  const struct {
    int id;
    const wchar_t* cls;
    const char* text;  // null: not checked here (the boxes are filled from the button)
    RECT place;        // left, top, width, height
  } controls[] = {
      {kEditorNameLabel, L"Static", "按钮名称：", {15, 17, 72, 24}},
      {kEditorNameBox, L"Edit", nullptr, {75, 14, 85, 24}},
      {kEditorCodeLabel, L"Static", "股票代码：", {15, 49, 64, 24}},
      {kEditorCodeBox, L"Edit", nullptr, {75, 46, 85, 24}},
      {IDOK, L"Button", "确定", {16, 104, 56, 24}},
      {IDCANCEL, L"Button", "取消", {96, 104, 56, 24}},
  };
  for (const auto& spec : controls) {
    HWND control = GetDlgItem(editor, spec.id);
    const std::string what = "editor control " + std::to_string(spec.id) + " (" + Utf8(spec.cls) + ")";
    if (!c.Expect(control != nullptr && lstrcmpiW(probe::ClassOf(control).c_str(), spec.cls) == 0,
                  what + ": exists", control ? Utf8(probe::ClassOf(control)) : "missing")) {
      continue;
    }
    RECT seen = probe::ClientRectInParent(control);
    RECT place{px(spec.place.left), px(spec.place.top), px(spec.place.left + spec.place.right),
               px(spec.place.top + spec.place.bottom)};
    c.Expect(EqualRect(&seen, &place) && IsWindowVisible(control), what + ": shown at " + RectText(place),
             RectText(seen));
    if (spec.text) {
      c.Expect(probe::TextOf(control) == Wide(spec.text), what + ": reads \"" + std::string(spec.text) + "\"",
               Utf8(probe::TextOf(control)));
    }
  }
}

// ---- key events -------------------------------------------------------------

struct Key {
  DWORD vk;
  bool up;
};

// Press then release of each key.
std::vector<Key> Presses(const std::vector<DWORD>& keys) {
  std::vector<Key> out;
  for (DWORD vk : keys) {
    out.push_back({vk, false});
    out.push_back({vk, true});
  }
  return out;
}

std::vector<DWORD> CodeKeys(const std::string& code) {
  std::vector<DWORD> keys;
  for (char ch : code) keys.push_back(ch >= '0' && ch <= '9' ? static_cast<DWORD>(ch) : 0);
  return keys;
}

bool Matches(const std::vector<probe::KeyEvent>& seen, const std::vector<Key>& want) {
  if (seen.size() != want.size()) return false;
  for (size_t i = 0; i < want.size(); ++i) {
    const probe::KeyEvent& e = seen[i];
    if (e.vk != want[i].vk || e.up() != want[i].up || !AsAKeyboardSendsIt(e) || !(e.flags & LLKHF_INJECTED)) {
      return false;
    }
  }
  return true;
}

// For a failed match: what came and what was due.
std::string Versus(const std::vector<probe::KeyEvent>& seen, const std::vector<Key>& want) {
  std::string text;
  for (const Key& k : want) text += (text.empty() ? "" : ", ") + probe::Hex(k.vk) + (k.up ? " up" : " down");
  return probe::Describe(seen) + "; expected " + text;
}

// The times between successive presses, in order.
void ClearTarget(Run& run) {
  DWORD_PTR ignored = 0;
  SendMessageTimeoutW(run.target_edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""), SMTO_ABORTIFHUNG, 2000,
                      &ignored);
}

HWND WaitForMessageBox(Run& run, DWORD ms) {
  HWND box = nullptr;
  probe::WaitUntil(
      [&] {
        std::vector<HWND> boxes = probe::MessageBoxes(run.keypad.id);
        box = boxes.empty() ? nullptr : boxes.front();
        return box != nullptr;
      },
      ms);
  return box;
}

bool UnderWine() {
  HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  return ntdll && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

void CheckMessageBox(Run& run, HWND box, const char* title, const char* text, bool topmost) {
  auto& c = run.checks;
  const std::string what = std::string("the \"") + title + "\" box";
  c.Expect(probe::TextOf(box) == Wide(title), what + " has its title", Utf8(probe::TextOf(box)));
  c.Expect(probe::MessageBoxText(box) == Wide(text), what + " reads \"" + text + "\"",
           Utf8(probe::MessageBoxText(box)));
  c.Expect(GetWindow(box, GW_OWNER) == nullptr, what + " has no owner");
  // Wine 8 gives an MB_TOPMOST box no topmost bit (only MB_SYSTEMMODAL
  // does), so there only "not topmost" can be checked.
  const LONG ex = probe::ExStyleInside(box);
  if (topmost && UnderWine()) {
    c.Note(what + ": topmost not checked (Wine ignores MB_TOPMOST), extended style " + probe::Hex(ex));
  } else {
    c.Expect(((ex & WS_EX_TOPMOST) != 0) == topmost, what + (topmost ? " is topmost" : " is not topmost"),
             "extended style " + probe::Hex(ex));
  }
  c.Expect(!IsWindowEnabled(run.main), what + " is task-modal: the keypad is disabled");
}

// Dismisses a box as its OK button does.
void Dismiss(HWND box) {
  PostMessageW(box, WM_COMMAND, IDOK, 0);
}

// Starts the recorder, the target and the keypad with `settings` (if any)
// written first, and puts the target in front.
bool Begin(Run& run, probe::KeyRecorder& recorder, const std::string& settings) {
  auto& c = run.checks;
  if (!c.Expect(recorder.Start(), "a low-level keyboard hook is installed")) return false;
  if (!settings.empty() && !c.Expect(WriteBytes(kSettings, settings), "SN.ini written beforehand")) {
    return false;
  }
  return StartTarget(run) && StartKeypad(run) && FocusTarget(run);
}

// ---- scenarios -----------------------------------------------------------------

// 自定义1 set up through the real editor, stored, and back at the next start.
void ScenarioCodeEditor(Run& run) {
  auto& c = run.checks;
  probe::KeyRecorder recorder;
  if (!Begin(run, recorder, "")) return;
  ExpectSettings(run, kSoundOn, "before the editor");

  HWND editor = OpenEditor(run, "自定义1");
  if (!editor) return;
  CheckEditorWindow(run, editor);
  ExpectBoxes(run, editor, Wide("自定义"), L"", "a button never set up");
  c.Expect(FocusOf(editor) == GetDlgItem(editor, kEditorNameBox), "the name box has the focus");

  // The keypad ignores clicks while the editor is open.
  recorder.Clear();
  std::string reply = probe::AskHost("click " + Point(run.Control("按钮9")));
  c.Expect(reply.rfind("ok", 0) == 0, "the runner clicks the key 7 with the pointer", reply);
  probe::Settle(editor);
  c.Expect(recorder.WaitFor(1, 300, 0).empty(), "a click on the disabled keypad sends nothing",
           probe::Describe(recorder.Events()));
  if (GetForegroundWindow() != editor) probe::MakeForeground(editor, 2000);

  // The name goes in whole, the code is typed key by key after a Tab.
  SetBox(editor, kEditorNameBox, Wide("招商银行"));
  c.Expect(PressKeys({VK_TAB}), "Tab is pressed");
  bool moved = probe::WaitUntil([&] { return FocusOf(editor) == GetDlgItem(editor, kEditorCodeBox); }, 2000);
  c.Expect(moved, "Tab moves the focus to the code box");
  c.Expect(PressKeys({'6', '0', '0', '0', '3', '6'}), "600036 is typed");
  bool typed =
      probe::WaitUntil([&] { return probe::TextOf(GetDlgItem(editor, kEditorCodeBox)) == L"600036"; }, 2000);
  c.Expect(typed, "the code box reads 600036", Utf8(probe::TextOf(GetDlgItem(editor, kEditorCodeBox))));
  c.Expect(PressKeys({VK_RETURN}), "Enter is pressed");
  ExpectEditorClosed(run, editor, "Enter (OK)");

  ExpectCaption(run, "自定义1", Wide("招商银行"), "at once");
  const std::string stored =
      std::string(kSoundOn) + "[BT]\r\nbt10=" + Gbk("招商银行") + "\r\nbt11=600036\r\n";
  ExpectSettings(run, stored, "at once");
  c.Expect(probe::MessageBoxes(run.keypad.id).empty(), "no message box");

  c.Note("the next start");
  ExpectClosesCleanly(run);
  if (!StartKeypad(run) || !FocusTarget(run)) return;
  ExpectCaption(run, "自定义1", Wide("招商银行"), "after the restart");
  ExpectSettings(run, stored, "the restart leaves the file");
  editor = OpenEditor(run, "自定义1");
  if (!editor) return;
  ExpectBoxes(run, editor, Wide("招商银行"), L"600036", "reopened after the restart");
  c.Expect(PressKeys({VK_ESCAPE}), "Esc is pressed");
  ExpectEditorClosed(run, editor, "Esc");
  ExpectSettings(run, stored, "Esc leaves the file");
  recorder.Stop();
}

// Cancel, Esc and the close box change nothing.
void ScenarioCodeEditorCancel(Run& run) {
  auto& c = run.checks;
  probe::KeyRecorder recorder;
  const std::string settings = SoundOffWith("bt10=" + Gbk("招行") + "\r\nbt11=600036\r\n");
  if (!Begin(run, recorder, settings)) return;
  ExpectCaption(run, "自定义1", Wide("招行"), "at the start");

  const struct {
    const char* how;
    void (*close)(HWND editor);
  } ways[] = {
      {"取消", [](HWND editor) { PostMessageW(GetDlgItem(editor, IDCANCEL), BM_CLICK, 0, 0); }},
      {"Esc", [](HWND) { PressKeys({VK_ESCAPE}); }},
      {"the close box", [](HWND editor) { PostMessageW(editor, WM_SYSCOMMAND, SC_CLOSE, 0); }},
  };
  for (const auto& way : ways) {
    HWND editor = OpenEditor(run, "自定义1");
    if (!editor) return;
    SetBox(editor, kEditorNameBox, L"XYZ");
    SetBox(editor, kEditorCodeBox, L"999999");
    way.close(editor);
    ExpectEditorClosed(run, editor, way.how);
    ExpectCaption(run, "自定义1", Wide("招行"), std::string("after ") + way.how);
    ExpectSettings(run, settings, std::string("after ") + way.how);
  }
  HWND editor = OpenEditor(run, "自定义1");
  if (!editor) return;
  ExpectBoxes(run, editor, Wide("招行"), L"600036", "reopened");
  PressKeys({VK_ESCAPE});
  ExpectEditorClosed(run, editor, "Esc");
  std::vector<probe::KeyEvent> others;
  for (const probe::KeyEvent& e : recorder.Events()) {
    if (e.vk != VK_ESCAPE) others.push_back(e);
  }
  c.Expect(others.empty(), "no key went out but the Esc presses here", probe::Describe(others));
  recorder.Stop();
}

// OK with an empty name: the code as caption now, an empty one after a restart.
void ScenarioCodeEditorEmptyName(Run& run) {
  probe::KeyRecorder recorder;
  if (!Begin(run, recorder, "")) return;
  HWND editor = OpenEditor(run, "自定义1");
  if (!editor) return;
  SetBox(editor, kEditorNameBox, L"");
  SetBox(editor, kEditorCodeBox, L"600036");
  PostMessageW(GetDlgItem(editor, IDOK), BM_CLICK, 0, 0);
  ExpectEditorClosed(run, editor, "确定");
  ExpectCaption(run, "自定义1", L"600036", "with the name empty");
  const std::string stored = std::string(kSoundOn) + "[BT]\r\nbt10=\r\nbt11=600036\r\n";
  ExpectSettings(run, stored, "the empty name is stored as it is");

  ExpectClosesCleanly(run);
  if (!StartKeypad(run) || !FocusTarget(run)) return;
  ExpectCaption(run, "自定义1", L"", "after the restart");
  editor = OpenEditor(run, "自定义1");
  if (!editor) return;
  ExpectBoxes(run, editor, L"", L"600036", "after the restart");
  PressKeys({VK_ESCAPE});
  ExpectEditorClosed(run, editor, "Esc");
  ExpectSettings(run, stored, "after the restart");
  recorder.Stop();
}

// 自定义11 has the keys bt110 and bt111; bt11 is 自定义1's code.
void ScenarioCodeEditorSlot11(Run& run) {
  probe::KeyRecorder recorder;
  const std::string settings = SoundOffWith("bt10=" + Gbk("招行") + "\r\nbt11=600036\r\n");
  if (!Begin(run, recorder, settings)) return;
  HWND editor = OpenEditor(run, "自定义11");
  if (!editor) return;
  ExpectBoxes(run, editor, Wide("自定义"), L"", "自定义11 never set up");
  SetBox(editor, kEditorNameBox, Wide("平安"));
  SetBox(editor, kEditorCodeBox, L"000001");
  PostMessageW(GetDlgItem(editor, IDOK), BM_CLICK, 0, 0);
  ExpectEditorClosed(run, editor, "确定");
  const std::string stored = settings + "bt110=" + Gbk("平安") + "\r\nbt111=000001\r\n";
  ExpectSettings(run, stored, "bt110 and bt111 added, bt11 kept");
  ExpectCaption(run, "自定义11", Wide("平安"), "at once");
  ExpectCaption(run, "自定义1", Wide("招行"), "at once");

  ExpectClosesCleanly(run);
  if (!StartKeypad(run)) return;
  ExpectCaption(run, "自定义11", Wide("平安"), "after the restart");
  ExpectCaption(run, "自定义1", Wide("招行"), "after the restart");
  recorder.Stop();
}

// A left click types the code into the target, paced; other clicks meanwhile
// are handled inside the pauses.
void ScenarioCodeTyping(Run& run) {
  auto& c = run.checks;
  probe::KeyRecorder recorder;
  if (!Begin(run, recorder, SoundOffWith("bt10=A\r\nbt11=600036\r\n"))) return;
  HWND button = run.Control("自定义1");
  std::vector<Key> want = Presses(CodeKeys("600036"));
  for (const Key& k : Presses({VK_RETURN})) want.push_back(k);

  if (probe::Emulated()) {
    // The emulator translates each piece of code the first time it runs,
    // which held the first pause of a first typing 400-500 ms here, and
    // never a later one's: a first typing is checked for its keys only.
    c.Note("emulated: a first click, to have the typing's code translated");
    probe::AskHost("click " + Point(button));
    std::vector<probe::KeyEvent> first = recorder.WaitFor(want.size(), 3000, 150);
    c.Expect(Matches(first, want), "it types 600036 then Enter", Versus(first, want));
    c.Note("its gaps between presses (ms): " + Join(PressGaps(first)));
    ClearTarget(run);
  }
  c.Note("a real pointer click on 自定义1");
  recorder.Clear();
  std::string reply = probe::AskHost("click " + Point(button));
  c.Expect(reply.rfind("ok", 0) == 0, "the runner clicks 自定义1", reply);
  std::vector<probe::KeyEvent> seen = recorder.WaitFor(want.size(), 3000, 150);
  c.Expect(Matches(seen, want),
           "600036 then Enter, each pressed then released, injected, with the layout's scan codes",
           Versus(seen, want));
  c.Expect(probe::TextOf(run.target_edit) == L"600036", "the target's edit box reads 600036",
           Utf8(probe::TextOf(run.target_edit)));
  c.Expect(GetForegroundWindow() == run.target_window, "the target stays the foreground window");
  if (seen.size() == want.size()) {
    std::vector<DWORD> gaps = PressGaps(seen);
    c.Note("gaps between presses (ms): " + Join(gaps));
    bool paced = true;
    for (size_t i = 0; i + 1 < gaps.size(); ++i) {
      paced = paced && gaps[i] + kTickMs >= kPaceMs && gaps[i] <= kPaceMs + 3 * kTickMs;
    }
    c.Expect(paced, "the digits go out about 60 ms apart", Join(gaps));
    const DWORD enter = gaps.back();
    c.Expect(enter + kTickMs >= 2 * kPaceMs && enter <= 2 * kPaceMs + 3 * kTickMs,
             "Enter follows the last digit after about 120 ms", std::to_string(enter));
    bool prompt = true;
    for (size_t i = 0; i + 1 < seen.size(); i += 2)
      prompt = prompt && seen[i + 1].time - seen[i].time <= kTickMs;
    c.Expect(prompt, "each release follows its press at once");
  }

  c.Note("a fixed key clicked during the typing");
  ClearTarget(run);
  recorder.Clear();
  PostMessageW(button, BM_CLICK, 0, 0);
  recorder.WaitFor(4, 3000, 0);  // the 6 and the first 0 are out
  Click(run.Control("按钮9"));   // 7, handled inside the pause
  seen = recorder.WaitFor(want.size() + 2, 3000, 150);
  size_t seven = seen.size();
  for (size_t i = 0; i < seen.size(); ++i) {
    if (seen[i].vk == '7') {
      seven = i;
      break;
    }
  }
  // Between two digits: after a release, with a digit's press still to come.
  const bool between = seven < seen.size() && seven % 2 == 0 && seven >= 2 && seven + 2 < want.size();
  std::vector<Key> with_seven = want;
  if (between) with_seven.insert(with_seven.begin() + static_cast<long>(seven), {{'7', false}, {'7', true}});
  c.Expect(between && Matches(seen, with_seven), "the 7 lands between two digits of the code",
           Versus(seen, with_seven));
  std::wstring typed = L"600036";
  if (between) typed.insert(seven / 2, L"7");
  c.Expect(probe::TextOf(run.target_edit) == typed, "the target reads the code with the 7 inside",
           Utf8(probe::TextOf(run.target_edit)));

  c.Note("a second click on the same button during the typing");
  ClearTarget(run);
  recorder.Clear();
  PostMessageW(button, BM_CLICK, 0, 0);
  recorder.WaitFor(2, 3000, 0);  // the 6 is out
  PostMessageW(button, BM_CLICK, 0, 0);
  seen = recorder.WaitFor(2 * want.size(), 4000, 150);
  // The second typing runs whole inside the first one's first pause.
  std::vector<Key> nested = Presses({'6'});
  nested.insert(nested.end(), want.begin(), want.end());
  nested.insert(nested.end(), want.begin() + 2, want.end());
  c.Expect(Matches(seen, nested), "the second typing runs whole inside the first", Versus(seen, nested));
  c.Expect(probe::TextOf(run.target_edit) == L"660003600036", "the target reads 6, 600036, 00036",
           Utf8(probe::TextOf(run.target_edit)));
  c.Expect(GetForegroundWindow() == run.target_window, "the target is still the foreground window");
  recorder.Stop();
}

// A code button without a code shows the "提示" box and sends nothing.
void ScenarioCodeEmpty(Run& run) {
  auto& c = run.checks;
  probe::KeyRecorder recorder;
  if (!Begin(run, recorder, "")) return;
  recorder.Clear();
  PostMessageW(run.Control("自定义1"), BM_CLICK, 0, 0);
  HWND box = WaitForMessageBox(run, 3000);
  if (!c.Expect(box != nullptr, "a message box opens")) return;
  CheckMessageBox(run, box, "提示", "请先右键点击按钮设置自定义股票代码信息！", true);
  c.Expect(recorder.WaitFor(1, 300, 0).empty(), "no key goes out", probe::Describe(recorder.Events()));
  Dismiss(box);
  bool closed = probe::WaitUntil([&] { return !IsWindow(box); }, 3000);
  c.Expect(closed, "OK closes the box");
  probe::Settle(run.main);
  c.Expect(recorder.WaitFor(1, 300, 0).empty(), "and still no key goes out",
           probe::Describe(recorder.Events()));
  c.Expect(IsWindowEnabled(run.main) != FALSE, "the keypad is enabled again");
  bool back = probe::WaitUntil([&] { return GetForegroundWindow() == run.target_window; }, 3000);
  c.Expect(back, "the target is the foreground window again");
  ExpectKeyWorks(run, recorder, "after the box");
  recorder.Stop();
}

// A letter in the code: the "错误" box, then key 0 in its place, and on.
void ScenarioCodeNonDigit(Run& run) {
  auto& c = run.checks;
  probe::KeyRecorder recorder;
  if (!Begin(run, recorder, SoundOffWith("bt10=A\r\nbt11=60A1\r\n"))) return;
  recorder.Clear();
  PostMessageW(run.Control("自定义1"), BM_CLICK, 0, 0);
  HWND box = WaitForMessageBox(run, 3000);
  if (!c.Expect(box != nullptr, "a message box opens at the A")) return;
  CheckMessageBox(run, box, "错误", "遇到非数字", false);
  std::vector<probe::KeyEvent> seen = recorder.WaitFor(5, 300, 0);
  c.Expect(Matches(seen, Presses({'6', '0'})), "while it is open only 6 and 0 are out",
           Versus(seen, Presses({'6', '0'})));
  Dismiss(box);
  std::vector<Key> want = Presses({'6', '0', 0, '1', VK_RETURN});
  seen = recorder.WaitFor(want.size(), 3000, 150);
  c.Expect(Matches(seen, want), "then key 0 in the A's place, 1 and Enter", Versus(seen, want));
  c.Expect(probe::TextOf(run.target_edit) == L"601", "the target reads 601",
           Utf8(probe::TextOf(run.target_edit)));
  c.Expect(GetForegroundWindow() == run.target_window, "the target is the foreground window");
  recorder.Stop();
}

// Another program comes to the front after the second digit of a code (an
// order confirmation, a chat the trader touched): it gets neither the rest
// of the code nor its Enter, which would press its default button.
void ScenarioCodeStopped(Run& run) {
  auto& c = run.checks;
  probe::KeyRecorder recorder;
  if (!Begin(run, recorder, SoundOffWith("bt10=A\r\nbt11=600519\r\n"))) return;
  OtherTarget dialog;
  if (!StartOtherTarget(run, dialog) || !FocusTargetToStay(run, 500)) return;
  const auto presses = [](const std::vector<probe::KeyEvent>& events) {
    std::wstring typed;
    for (const probe::KeyEvent& e : events) {
      if (!e.up()) typed += static_cast<wchar_t>(e.vk);
    }
    return typed;
  };
  recorder.Clear();
  PostMessageW(run.Control("自定义1"), BM_CLICK, 0, 0);
  // The digits go out 60 ms apart: as soon as the second has landed in the
  // target, the other program takes the foreground. (Not as soon as the hook
  // sees it: a key still on its way as the foreground moves lands in neither
  // program under Wine.)
  const bool second = probe::WaitUntil([&] { return probe::TextOf(run.target_edit).size() >= 2; }, 3000);
  SetForegroundWindow(dialog.window);
  c.Expect(second, "the code's first two digits go out");
  c.Expect(probe::MakeForeground(dialog.window, 2000), "the other program is in front");
  Sleep(1000);  // longer than the rest of the code and its Enter would take
  const std::vector<probe::KeyEvent> seen = recorder.Take();
  const std::wstring typed = presses(seen);
  c.Expect(typed.size() >= 2 && typed.size() < 6 && std::wstring(L"600519").rfind(typed, 0) == 0,
           "the code stopped after the digits that went out before the switch", probe::Describe(seen));
  c.Expect(typed.find(static_cast<wchar_t>(VK_RETURN)) == std::wstring::npos, "no Enter went out",
           probe::Describe(seen));
  c.Expect(probe::TextOf(dialog.edit).empty(), "the other program's field got nothing",
           Utf8(probe::TextOf(dialog.edit)));
  c.Expect(probe::TextOf(run.target_edit) == typed, "the target holds the digits that went out before",
           Utf8(probe::TextOf(run.target_edit)));
  const std::wstring stopped = L"代码未输完：另一个窗口到了前面";
  c.Expect(probe::TextOf(TargetLine(run)) == stopped, "the target line says the code was stopped",
           Utf8(probe::TextOf(TargetLine(run))));
  // Nothing is held over: the next click types the whole code where it began.
  if (!FocusTarget(run)) return;
  recorder.Clear();
  PostMessageW(run.Control("自定义1"), BM_CLICK, 0, 0);
  std::vector<probe::KeyEvent> again = recorder.WaitFor(14, 3000, 200);
  c.Expect(presses(again) == L"600519\r", "the next click types the whole code and Enter",
           probe::Describe(again));
  recorder.Stop();
}

[[maybe_unused]] const bool kAdded = AddScenarios({
    {"code-editor", ScenarioCodeEditor, "自定义1 set up with real keys in the editor, stored and restored"},
    {"code-editor-144dpi", ScenarioCodeEditor, "the same at 144 DPI: the editor's sizes scaled",
     Runs::kEachEdition, "--dpi 144 --desktop 1280x1024"},
    {"code-editor-cancel", ScenarioCodeEditorCancel, "取消, Esc and the close box change nothing"},
    {"code-editor-empty-name", ScenarioCodeEditorEmptyName,
     "an empty name: the code as caption, empty after a restart"},
    {"code-editor-slot-11", ScenarioCodeEditorSlot11, "自定义11 writes bt110 and bt111, bt11 stays"},
    {"code-typing", ScenarioCodeTyping, "a code typed into the target 60 ms apart, clicks in between"},
    {"code-empty", ScenarioCodeEmpty, "no code: the 提示 box and no key"},
    {"code-empty-144dpi", ScenarioCodeEmpty, "the same at 144 DPI", Runs::kEachEdition,
     "--dpi 144 --desktop 1280x1024"},
    {"code-non-digit", ScenarioCodeNonDigit, "a letter: the 错误 box and key 0 in its place"},
    {"code-stopped", ScenarioCodeStopped,
     "another program in front after the second digit gets neither the rest of the code nor Enter"},
});

}  // namespace
}  // namespace e2e
