// The fixed keys: each one, clicked, sends exactly its key events (seen by a
// low-level keyboard hook); right clicks send nothing; and real pointer clicks
// type into another program, which keeps the focus, as do clicks on the
// places that move the window.
#include <windows.h>

#include <cstdio>
#include <map>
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

// ---- the layout of the window that receives the keys ------------------------------

// What the target's thread answers (0 when it does not answer).
DWORD_PTR AskTarget(Run& run, UINT message, WPARAM wparam, LPARAM lparam = 0) {
  DWORD_PTR answer = 0;
  SendMessageTimeoutW(run.target_window, message, wparam, lparam, SMTO_ABORTIFHUNG, 5000, &answer);
  return answer;
}

std::string LayoutText(DWORD_PTR layout) {
  char text[24];
  std::snprintf(text, sizeof text, "%08llX", static_cast<unsigned long long>(layout));
  return text;
}

struct Layouts {
  DWORD_PTR drivers, targets_before, loaded, targets, targets_from_outside;
  // The keypad's own thread's, as that thread has it, and the scan codes it
  // gives the keys there: what a keypad that took its own layout would send.
  UINT_PTR keypads;
  BYTE keypads_scans[256];
  bool keypads_read;
};

// The French layout loaded in the target's thread, and what each side then
// says of which layout that thread has.
Layouts LoadFrenchInTheTarget(Run& run) {
  Layouts l{};
  l.drivers = reinterpret_cast<DWORD_PTR>(GetKeyboardLayout(0));
  l.targets_before = AskTarget(run, e2e_target::kThreadLayout, 0);
  l.loaded = AskTarget(run, e2e_target::kLoadLayout, 0x40C);
  l.targets = AskTarget(run, e2e_target::kThreadLayout, 0);
  // As the keypad, another process, sees it.
  l.targets_from_outside =
      reinterpret_cast<DWORD_PTR>(GetKeyboardLayout(GetWindowThreadProcessId(run.target_window, nullptr)));
  l.keypads_read = probe::LayoutInside(run.main, &l.keypads, &l.keypads_scans);
  return l;
}

// Says plainly which layouts each thread has, and returns why this run
// cannot tell a keypad that follows the target's layout from one that takes
// its own thread's: every key checked has the same scan code in both (empty
// when some key differs, and the checks then tell them apart).
std::string WhyTheLayoutsCannotBeToldApart(Run& run, const Layouts& l, const std::map<DWORD, DWORD>& scans) {
  std::string keys;
  for (const auto& [vk, scan] : scans) {
    keys += (keys.empty() ? "" : ", ") + probe::Hex(vk) + " is scan " + probe::Hex(scan) + " there, " +
            probe::Hex(l.keypads_scans[vk]) + " in the keypad's";
  }
  run.checks.Note("keyboard layouts: the driver's thread " + LayoutText(l.drivers) +
                  "; the target's thread " + LayoutText(l.targets_before) +
                  ", LoadKeyboardLayoutW(\"0000040C\", KLF_ACTIVATE) there gave " + LayoutText(l.loaded) +
                  ", then its thread has " + LayoutText(l.targets) +
                  "; GetKeyboardLayout of the target's thread from another process: " +
                  LayoutText(l.targets_from_outside) + "; the keypad's thread has " + LayoutText(l.keypads) +
                  "; in the target's layout " + keys);
  for (const auto& [vk, scan] : scans) {
    if (l.keypads_scans[vk] != scan) return "";
  }
  if (l.targets == l.keypads) {
    // Wine 8 does so: it activates no layout of another language than the
    // user's, and keeps one layout for every thread.
    return "the target's thread kept the keyboard layout " + LayoutText(l.targets) +
           " after loading the French one, the same as the keypad's own thread has, so a keypad that took "
           "its own thread's layout would send the same scan codes and pass too";
  }
  return "the target's thread has the keyboard layout " + LayoutText(l.targets) + " and the keypad's " +
         LayoutText(l.keypads) +
         ", but every key checked has the same scan code in both, so a keypad that took its own thread's "
         "layout would send the same scan codes and pass too";
}

// Each event as the target's layout has its key: that layout's scan code,
// not extended (Ctrl, Z and the digits are not), injected, in order.
bool CarryTheTargetsScanCodes(const std::vector<probe::KeyEvent>& seen, const std::vector<Expected>& want,
                              const std::map<DWORD, DWORD>& scans) {
  if (seen.size() != want.size()) return false;
  for (size_t i = 0; i < want.size(); ++i) {
    const probe::KeyEvent& e = seen[i];
    if (e.vk != want[i].vk || e.up() != want[i].up || e.scan != scans.at(want[i].vk) ||
        (e.flags & LLKHF_EXTENDED) || !(e.flags & LLKHF_INJECTED)) {
      return false;
    }
  }
  return true;
}

// The target's WM_KEYDOWN and WM_KEYUP carry the same scan codes, once each
// has arrived.
bool TargetGotTheScanCodes(Run& run, const std::vector<Expected>& want, const std::map<DWORD, DWORD>& scans,
                           std::string* seen) {
  std::vector<DWORD> got(want.size(), 0);
  probe::WaitUntil(
      [&] {
        bool arrived = true;
        for (size_t i = 0; i < want.size(); ++i) {
          got[i] = static_cast<DWORD>(
              AskTarget(run, e2e_target::kKeyMessageLParam, want[i].vk, want[i].up ? 1 : 0));
          arrived = arrived && got[i] != 0;
        }
        return arrived;
      },
      2000);
  bool all = true;
  seen->clear();
  for (size_t i = 0; i < want.size(); ++i) {
    const DWORD scan = (got[i] >> 16) & 0xFF;  // bits 16-23 of the lParam
    *seen += (seen->empty() ? "" : ", ") + probe::Hex(want[i].vk) + (want[i].up ? " up" : " down") +
             " lParam " + probe::Hex(got[i]);
    all = all && got[i] != 0 && scan == scans.at(want[i].vk);
  }
  return all;
}

// The edition's control that sends Ctrl+Z or a digit: their names differ
// between the editions; -1 when it has none.
int ControlSending(const Edition& edition, Action action, int param) {
  for (size_t i = 0; i < edition.controls.size(); ++i) {
    if (edition.controls[i].action == action && edition.controls[i].param == param)
      return static_cast<int>(i);
  }
  return -1;
}

void ScenarioKeysTargetLayout(Run& run) {
  auto& c = run.checks;
  probe::KeyRecorder recorder;
  if (!c.Expect(recorder.Start(), "a low-level keyboard hook is installed")) return;
  if (!StartTarget(run) || !StartKeypad(run) || !FocusTarget(run)) return;

  const Layouts layouts = LoadFrenchInTheTarget(run);
  c.Expect(layouts.targets != 0, "the target's thread says which keyboard layout it has");
  if (!c.Expect(layouts.keypads_read && layouts.keypads != 0,
                "the keypad's thread says, from inside, which keyboard layout it has")) {
    return;
  }
  std::map<DWORD, DWORD> scans;
  for (DWORD vk : {DWORD{VK_CONTROL}, DWORD{'Z'}, DWORD{'1'}}) {
    scans[vk] = static_cast<DWORD>(AskTarget(run, e2e_target::kScanCodeInThreadLayout, vk));
    c.Expect(scans[vk] != 0, "the target's layout has the key " + probe::Hex(vk), probe::Hex(scans[vk]));
  }
  const std::string cannot_tell = WhyTheLayoutsCannotBeToldApart(run, layouts, scans);

  c.Note("Ctrl+Z and 1, clicked while the target is in front, carry its layout's scan codes");
  const struct {
    const char* caption;
    Action action;
    int param;
  } keys[] = {{"Ctrl+Z", Action::kChord, VK_CONTROL << 8 | 'Z'}, {"1", Action::kKey, '1'}};
  for (const auto& key : keys) {
    const int index = ControlSending(run.edition, key.action, key.param);
    if (!c.Expect(index >= 0, std::string("the edition has the key ") + key.caption)) continue;
    const ControlSpec& spec = run.edition.controls[static_cast<size_t>(index)];
    const std::vector<Expected> want = ExpectedEvents(spec);
    std::string form;
    for (const Expected& e : want) {
      form += (form.empty() ? "" : ", ") + probe::Hex(e.vk) + (e.up ? " up" : " down") + " scan " +
              probe::Hex(scans.at(e.vk));
    }
    recorder.Clear();
    AskTarget(run, e2e_target::kForgetKeys, 0);
    DWORD_PTR ignored = 0;
    SendMessageTimeoutW(run.Control(static_cast<size_t>(index)), BM_CLICK, 0, 0, SMTO_ABORTIFHUNG, 5000,
                        &ignored);
    const std::vector<probe::KeyEvent> seen = recorder.WaitFor(want.size(), 2000, 60);
    const std::string what = Name(spec) + " \"" + Utf8(FromGbk(spec.caption)) + "\"";
    c.Expect(CarryTheTargetsScanCodes(seen, want, scans), what + ": " + form + ", injected",
             probe::Describe(seen));
    std::string messages;
    c.Expect(TargetGotTheScanCodes(run, want, scans, &messages),
             what + ": the target's key messages carry the same scan codes", messages);
  }
  c.Expect(GetForegroundWindow() == run.target_window, "the target stayed the foreground window");
  recorder.Stop();
  // The keys were checked all the same: a wrong scan code or event still fails.
  if (!cannot_tell.empty()) c.Skip(cannot_tell);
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
  // Kept for the next start once the button is up, whoever ran the move
  // (the keypad's own loop, or a window manager's drag of its title bar).
  const std::string place = PlaceSection(run) + "\r\nx=" + std::to_string(moved.left) +
                            "\r\ny=" + std::to_string(moved.top) + "\r\n";
  c.Expect(probe::WaitUntil([&] { return FileBytes(kSettings).find(place) != std::string::npos; }, 2000),
           "the place it was dragged to is kept", Quoted(FileBytes(kSettings)));
  c.Expect(GetForegroundWindow() == run.target_window,
           "the target is still the foreground window after the drag");
}

[[maybe_unused]] const bool kAdded = AddScenarios({
    {"keys", ScenarioKeys, "each fixed key's events, seen by a keyboard hook"},
    {"keys-target-layout", ScenarioKeysTargetLayout,
     "keys carry the scan codes of the layout of the target's thread (French loaded there)"},
    {"keys-144dpi", ScenarioKeys, "the same at 144 DPI", Runs::kEachEdition, "--dpi 144 --desktop 1280x1024"},
    {"pointer", ScenarioPointer, "real pointer clicks type into the focused program"},
    {"pointer-move-areas", ScenarioPointerMoveAreas,
     "clicks on the title bar and background keep the focus away"},
    {"pointer-move-areas-wm", ScenarioPointerMoveAreas,
     "the same under a window manager, whose own drag of the title bar is kept too", Runs::kEachEdition,
     "--window-manager"},
});

}  // namespace
}  // namespace e2e
