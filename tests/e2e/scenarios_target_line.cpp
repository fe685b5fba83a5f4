// The target line along the keypad's bottom edge: it shows where the next key
// will land and follows the window in front and its title; a tap pins the
// keys to the window it shows.
#include <windows.h>

#include <functional>
#include <string>

#include "helpers.h"
#include "target.h"

namespace e2e {
namespace {

const wchar_t kArrow[] = L"→ ";
const wchar_t kPinned[] = L"★钉住→ ";
const wchar_t kNowhere[] = L"无处可输，请先点交易软件的输入框";
const wchar_t kPinnedClosed[] = L"★钉住的窗口已关闭，点此取消";
const wchar_t kPinnedGone[] = L"钉住的窗口已关闭，按键未发送";
const wchar_t kPinRefused[] = L"切不到钉住的窗口，按键未发送";
const wchar_t kNowhereNotSent[] = L"无处可输，按键未发送";
// Within a tenth of a second of a change, as a trader sees it.
constexpr DWORD kFollowMs = 100;

bool Pinned(HWND line) {
  return GetPropW(line, kPinnedProperty) != nullptr;
}

// Milliseconds until the line's text satisfies `ok` (polled every
// millisecond), or -1 after two seconds.
long MsUntilLine(HWND line, const std::function<bool(const std::wstring&)>& ok) {
  const DWORD start = GetTickCount();
  while (GetTickCount() - start < 2000 * probe::WaitScale()) {
    if (ok(probe::TextOf(line))) return static_cast<long>(GetTickCount() - start);
    Sleep(1);
  }
  return -1;
}

// The line follows a change made by `change` to read `want`, within kFollowMs.
void ExpectFollows(Run& run, HWND line, const std::function<void()>& change, const std::wstring& want,
                   const std::string& what) {
  change();
  const long ms = MsUntilLine(line, [&](const std::wstring& text) { return text == want; });
  const bool in_time = ms >= 0 && static_cast<DWORD>(ms) <= kFollowMs * probe::WaitScale();
  run.checks.Expect(in_time,
                    what + ": the line reads " + Utf8(want) + " within " + std::to_string(kFollowMs) + " ms",
                    Utf8(probe::TextOf(line)) + " after " + std::to_string(ms) + " ms");
  if (in_time) run.checks.Note(what + ": " + std::to_string(ms) + " ms");
}

void ExpectLine(Run& run, HWND line, const std::wstring& want, const std::string& what) {
  const bool shown = MsUntilLine(line, [&](const std::wstring& text) { return text == want; }) >= 0;
  run.checks.Expect(shown, what + ": the line reads " + Utf8(want), Utf8(probe::TextOf(line)));
}

void Tap(HWND line) {
  PostMessageW(line, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, 4));
  PostMessageW(line, WM_LBUTTONUP, 0, MAKELPARAM(4, 4));
}

// The line lies along the bottom of the client area, its whole width, below
// every control the arrangement shows, and above the keys' own height.
void ExpectLineAtTheBottom(Run& run, HWND line) {
  auto& c = run.checks;
  RECT client{};
  GetClientRect(run.main, &client);
  const RECT at = probe::ClientRectInParent(line);
  c.Expect(at.left == 0 && at.right == client.right && at.bottom == client.bottom,
           "the line spans the bottom edge of the client area (" + RectText(client) + ")", RectText(at));
  const int height = at.bottom - at.top;
  c.Expect(height == run.edition.line_height && height <= 24,
           "the line is " + std::to_string(run.edition.line_height) + " pixels high, at most 24",
           std::to_string(height));
  c.Expect(IsWindowVisible(line), "the line is shown");
}

void ScenarioTargetLine(Run& run) {
  auto& c = run.checks;
  probe::KeyRecorder recorder;
  if (!c.Expect(recorder.Start(), "a low-level keyboard hook is installed")) return;
  if (!c.Expect(WriteBytes(kSettings, "[BT]\r\nbt10=t\r\nbt11=600036\r\n"), "SN.ini with a code")) return;
  if (!StartTarget(run) || !StartKeypad(run)) return;
  HWND line = TargetLine(run);
  if (!c.Expect(line != nullptr, "the keypad has its target line")) return;
  ExpectLineAtTheBottom(run, line);
  if (!FocusTargetToStay(run, 300)) return;
  ExpectLine(run, line, std::wstring(kArrow) + L"E2E target", "the target in front");

  OtherTarget other;
  if (!StartOtherTarget(run, other) || !FocusTargetToStay(run, 300)) return;
  const std::wstring chinese = L"自选股 600519 贵州茅台";
  SetWindowTextW(other.window, chinese.c_str());
  ExpectFollows(
      run, line, [&] { SetForegroundWindow(other.window); }, kArrow + chinese,
      "a second program brought to the front");
  const std::wstring renamed = L"委托下单 - 买入";
  ExpectFollows(
      run, line, [&] { SetWindowTextW(other.window, renamed.c_str()); }, kArrow + renamed,
      "the title of the window in front changes");
  ExpectFollows(
      run, line, [&] { SetForegroundWindow(run.target_window); }, std::wstring(kArrow) + L"E2E target",
      "the target back in front");

  // A title too long for the line is cut with "…", its beginning kept.
  std::wstring long_title = L"行情终端";
  while (long_title.size() < 120) long_title += L" 上证指数 深证成指 创业板指";
  SetWindowTextW(run.target_window, long_title.c_str());
  const std::wstring whole = kArrow + long_title;
  const long cut = MsUntilLine(line, [&](const std::wstring& text) {
    return text.size() > 3 && text.back() == L'…' && whole.rfind(text.substr(0, text.size() - 1), 0) == 0;
  });
  c.Expect(cut >= 0, "a long title is cut with … at the end, its beginning kept", Utf8(probe::TextOf(line)));

  // Keys would land nowhere useful: the line says what to do, and a key or a
  // code sends nothing at all (on the taskbar an Enter starts a program).
  HWND taskbar = FindWindowW(L"Shell_TrayWnd", nullptr);
  if (c.Expect(taskbar && probe::MakeForeground(taskbar, 3000), "the desktop's taskbar comes to the front")) {
    ExpectLine(run, line, kNowhere, "the taskbar in front");
    recorder.Clear();
    Click(run.Control("按钮9"));  // 7
    ExpectLine(run, line, kNowhereNotSent, "a key with the taskbar in front");
    Click(run.Control("自定义1"));
    Sleep(500);
    const std::vector<probe::KeyEvent> seen = recorder.Take();
    c.Expect(seen.empty(), "neither the key nor the code sent anything", probe::Describe(seen));
    c.Expect(probe::MessageBoxes(run.keypad.id).empty(), "and the code opened no box");
  }
  // Nothing of this took the focus: the keypad is never the window in front.
  c.Expect(GetForegroundWindow() != run.main, "the keypad never took the foreground");
  recorder.Stop();
}

// The keys recorded, the target and the keypad started, and a second program
// beside them, with the target in front: the keypad's target line, or null.
HWND StartBesideAnotherProgram(Run& run, probe::KeyRecorder& recorder, OtherTarget& other) {
  auto& c = run.checks;
  if (!c.Expect(recorder.Start(), "a low-level keyboard hook is installed")) return nullptr;
  if (!StartTarget(run) || !StartKeypad(run)) return nullptr;
  HWND line = TargetLine(run);
  if (!c.Expect(line != nullptr, "the keypad has its target line")) return nullptr;
  if (!StartOtherTarget(run, other) || !FocusTargetToStay(run, 500)) return nullptr;
  return line;
}

// A tap pins the keys to the window the line shows: a key clicked while
// another program is in front brings the pinned one forward and lands in its
// field; unpinned, the key goes where it would; the pinned window closed, a
// key sends nothing and the line says so.
void ScenarioPin(Run& run) {
  auto& c = run.checks;
  probe::KeyRecorder recorder;
  OtherTarget other;
  HWND line = StartBesideAnotherProgram(run, recorder, other);
  if (!line) return;
  SetWindowTextW(other.window, L"聊天");
  ExpectLine(run, line, std::wstring(kArrow) + L"E2E target", "before the tap");

  Tap(line);
  ExpectLine(run, line, std::wstring(kPinned) + L"E2E target", "tapped");
  c.Expect(Pinned(line), "the pinned line has its own look (the pin property is set)");
  c.Expect(probe::MakeForeground(other.window, 2000), "another program comes to the front");
  ExpectLine(run, line, std::wstring(kPinned) + L"E2E target", "pinned, with another program in front");

  recorder.Clear();
  Click(run.Control("按钮9"));  // 7
  const bool landed = probe::WaitUntil([&] { return probe::TextOf(run.target_edit) == L"7"; }, 3000);
  c.Expect(landed, "pinned: the key lands in the pinned program's field",
           Utf8(probe::TextOf(run.target_edit)));
  c.Expect(GetForegroundWindow() == run.target_window, "the pinned program was brought to the front",
           Utf8(probe::ClassOf(GetForegroundWindow())));
  c.Expect(probe::TextOf(other.edit).empty(), "nothing reached the other program",
           Utf8(probe::TextOf(other.edit)));

  Tap(line);
  ExpectLine(run, line, std::wstring(kArrow) + L"E2E target", "tapped again: unpinned");
  c.Expect(!Pinned(line), "the unpinned line has its resting look again");
  c.Expect(probe::MakeForeground(other.window, 2000), "the other program comes to the front again");
  Click(run.Control("按钮10"));  // 8
  const bool there = probe::WaitUntil([&] { return probe::TextOf(other.edit) == L"8"; }, 3000);
  c.Expect(there, "unpinned: the key lands in the program in front", Utf8(probe::TextOf(other.edit)));
  c.Expect(probe::TextOf(run.target_edit) == L"7", "the first program got nothing more",
           Utf8(probe::TextOf(run.target_edit)));

  // Pinned to the target again, which then closes.
  if (!FocusTarget(run)) return;
  ExpectLine(run, line, std::wstring(kArrow) + L"E2E target", "the target in front");
  Tap(line);
  ExpectLine(run, line, std::wstring(kPinned) + L"E2E target", "pinned again");
  PostMessageW(run.target_window, WM_CLOSE, 0, 0);
  c.Expect(WaitForSingleObject(run.target.handle, 5000) == WAIT_OBJECT_0, "the pinned program closes");
  c.Expect(probe::MakeForeground(other.window, 2000), "the other program is in front");
  ExpectLine(run, line, kPinnedClosed, "the pinned window closed");
  recorder.Clear();
  Click(run.Control("按钮11"));  // 9
  ExpectLine(run, line, kPinnedGone, "a key with the pinned window gone");
  Sleep(300);
  const std::vector<probe::KeyEvent> seen = recorder.Take();
  c.Expect(seen.empty(), "the key sent nothing", probe::Describe(seen));
  c.Expect(probe::TextOf(other.edit) == L"8", "the program in front got nothing",
           Utf8(probe::TextOf(other.edit)));
  c.Expect(!Pinned(line), "the pin is dropped");
  recorder.Stop();
}

// The pinned program minimised, then stuck (its thread answers no message):
// a key sends nothing and the line says why, and the keypad never waits on
// that program -- its own loop goes on, so a click on its tray icon, posted
// right after the key, is handled at once.
void ScenarioPinHung(Run& run) {
  auto& c = run.checks;
  probe::KeyRecorder recorder;
  OtherTarget other;
  HWND line = StartBesideAnotherProgram(run, recorder, other);
  if (!line) return;
  Tap(line);
  ExpectLine(run, line, std::wstring(kPinned) + L"E2E target", "tapped");

  ShowWindow(run.target_window, SW_MINIMIZE);
  c.Expect(probe::WaitUntil([&] { return IsIconic(run.target_window) != FALSE; }, 3000),
           "the pinned program is minimised");
  c.Expect(probe::MakeForeground(other.window, 2000), "another program is in front");
  PostMessageW(run.target_window, e2e_target::kStopAnswering, 20000, 0);
  Sleep(200);  // the target's thread is asleep

  recorder.Clear();
  // Posted, as a tap comes: a sent click would wait with the keypad.
  PostMessageW(run.Control("按钮9"), BM_CLICK, 0, 0);  // 7
  Sleep(20);
  const DWORD posted = GetTickCount();
  PostTray(run, WM_LBUTTONUP);
  const bool hidden = probe::WaitUntil([&] { return !IsWindowVisible(run.main); }, 3000);
  const DWORD ms = GetTickCount() - posted;
  c.Expect(hidden, "the keypad hides at a click on its tray icon right after the key",
           "still shown after 3 s: the keypad waits on the stuck program");
  if (hidden) c.Note("hidden " + std::to_string(ms) + " ms after the icon's click");
  PostTray(run, WM_LBUTTONUP);
  c.Expect(probe::WaitUntil([&] { return IsWindowVisible(run.main) != FALSE; }, 3000),
           "another click shows it again");
  ExpectLine(run, line, kPinRefused, "a key for the stuck program");
  Sleep(300);
  const std::vector<probe::KeyEvent> seen = recorder.Take();
  c.Expect(seen.empty(), "the key sent nothing", probe::Describe(seen));
  c.Expect(IsIconic(run.target_window) != FALSE, "the stuck program is still minimised");
  recorder.Stop();
  probe::Kill(run.target);
}

[[maybe_unused]] const bool kAdded = AddScenarios({
    {"target-line", ScenarioTargetLine,
     "the line shows the window in front and follows it and its title within 100 ms"},
    {"pin", ScenarioPin,
     "a pinned key brings its window forward; unpinned it goes to the front; pinned and closed, nothing"},
    {"pin-hung", ScenarioPinHung,
     "pinned to a minimised program that hangs: a key sends nothing, says why, and the keypad goes on"},
});

}  // namespace
}  // namespace e2e
