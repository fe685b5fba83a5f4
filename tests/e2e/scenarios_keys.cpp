// The fixed keys: each one, clicked, sends exactly its key events (seen by a
// low-level keyboard hook); right clicks send nothing; and real pointer clicks
// type into another program, which keeps the focus, as do clicks on the
// places that move the window.
#include <windows.h>

#include <string>
#include <vector>

#include "helpers.h"
#include "target.h"

namespace e2e {
namespace {

// ---- fixed keys ----------------------------------------------------------------

bool Matches(const std::vector<probe::KeyEvent>& seen, const std::vector<Expected>& want) {
  if (seen.size() != want.size()) return false;
  for (size_t i = 0; i < want.size(); ++i) {
    const probe::KeyEvent& e = seen[i];
    bool message_ok = want[i].up ? (e.message == WM_KEYUP || e.message == WM_SYSKEYUP)
                                 : (e.message == WM_KEYDOWN || e.message == WM_SYSKEYDOWN);
    if (e.vk != want[i].vk || e.up() != want[i].up || !message_ok || !AsAKeyboardSendsIt(e) ||
        !(e.flags & LLKHF_INJECTED) || e.extra != 0) {
      return false;
    }
  }
  return true;
}

std::string DescribeExpected(const std::vector<Expected>& want) {
  std::string text;
  for (const Expected& e : want) {
    text += (text.empty() ? "" : ", ") + probe::Hex(e.vk) + (e.up ? " up" : " down") + " (" +
            KeyboardForm(e.vk) + ")";
  }
  return text;
}

// The key messages the target got for the events, once each has arrived:
// the scan code and extended flag of each in its lParam, as from a keyboard.
bool TargetGotThemAsFromAKeyboard(Run& run, const std::vector<Expected>& want, std::string* seen) {
  std::vector<LPARAM> got(want.size(), 0);
  probe::WaitUntil(
      [&] {
        for (size_t i = 0; i < want.size(); ++i) {
          DWORD_PTR lparam = 0;
          SendMessageTimeoutW(run.target_window, e2e_target::kKeyMessageLParam, want[i].vk,
                              want[i].up ? 1 : 0, SMTO_ABORTIFHUNG, 2000, &lparam);
          got[i] = static_cast<LPARAM>(lparam);
          if (got[i] == 0) return false;
        }
        return true;
      },
      2000);
  bool all = true;
  seen->clear();
  for (size_t i = 0; i < want.size(); ++i) {
    *seen += (seen->empty() ? "" : ", ") + std::string(want[i].up ? "WM_KEYUP " : "WM_KEYDOWN ") +
             probe::Hex(want[i].vk) + " lParam " + probe::Hex(static_cast<unsigned long>(got[i]));
    all = all && AsAKeyboardSendsIt(want[i].vk, got[i], want[i].up);
  }
  return all;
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
    SendMessageTimeoutW(run.target_window, e2e_target::kForgetKeys, 0, 0, SMTO_ABORTIFHUNG, 2000, &ignored);
    SendMessageTimeoutW(run.Control(i), BM_CLICK, 0, 0, SMTO_ABORTIFHUNG, 5000, &ignored);
    std::vector<probe::KeyEvent> seen = recorder.WaitFor(want.size(), 2000, 60);
    const std::string what = Name(spec) + " \"" + Utf8(FromGbk(spec.caption)) + "\"";
    c.Expect(Matches(seen, want), what + ": " + DescribeExpected(want) + ", injected", probe::Describe(seen));
    std::string messages;
    c.Expect(TargetGotThemAsFromAKeyboard(run, want, &messages),
             what + ": the target's key messages carry the same scan codes and extended flags", messages);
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

[[maybe_unused]] const bool kAdded = AddScenarios({
    {"keys", ScenarioKeys, "each fixed key's events, seen by a keyboard hook"},
    {"keys-144dpi", ScenarioKeys, "the same at 144 DPI", Runs::kEachEdition, "--dpi 144 --desktop 1280x1024"},
    {"pointer", ScenarioPointer, "real pointer clicks type into the focused program"},
    {"pointer-move-areas", ScenarioPointerMoveAreas,
     "clicks on the title bar and background keep the focus away"},
});

}  // namespace
}  // namespace e2e
