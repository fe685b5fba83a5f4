// The keypad stays reachable: a window the user clicks into must not end up
// over it, not even one that puts itself into the topmost band when it is
// activated, as some trading terminals do. Run without Wine's virtual desktop
// (whose own z-order lets any clicked window rise above a topmost one), under
// a real window manager on the X display (the runner's --window-manager).
#include <windows.h>

#include <string>
#include <vector>

#include "app/stay_on_top.h"
#include "helpers.h"
#include "target.h"

namespace e2e {
namespace {

// The window at a point of the screen, as the system hit-tests it.
bool KeypadOnTopAt(const Run& run, POINT at) {
  HWND hit = WindowFromPoint(at);
  DWORD process = 0;
  GetWindowThreadProcessId(hit, &process);
  return process == run.keypad.id;
}

void ScenarioReachable(Run& run) {
  auto& c = run.checks;
  if (!StartKeypad(run)) return;
  HWND one = run.Control("按钮12");  // the key 1
  const RECT pad = probe::WindowRect(run.main), key = probe::WindowRect(one);
  const POINT key_centre{(key.left + key.right) / 2, (key.top + key.bottom) / 2};
  // The target lies under the key 1 and reaches out to the left of the
  // keypad, where it is clicked into.
  const int left = pad.left - 260, top = key.top - 60;
  const int width = key.right + 20 - left, height = key.bottom + 60 - top;
  const std::wstring place = L"--at " + std::to_wstring(left) + L" " + std::to_wstring(top) + L" " +
                             std::to_wstring(width) + L" " + std::to_wstring(height);

  for (bool topmost : {false, true}) {
    c.Note(topmost ? "a target that makes itself topmost when activated" : "an ordinary target");
    if (!StartTarget(run, place + (topmost ? L" --topmost" : L""))) return;
    RECT edit = probe::WindowRect(run.target_edit);
    c.Expect(edit.left + 20 < pad.left, "the target's edit box reaches out beside the keypad");

    // A real click into the target, outside the keypad.
    const std::string into =
        std::to_string(edit.left + 20) + " " + std::to_string((edit.top + edit.bottom) / 2);
    std::string reply = probe::AskHost("click " + into);
    c.Expect(reply.rfind("ok", 0) == 0, "the runner clicks into the target", reply);
    c.Expect(probe::WaitUntil([&] { return GetForegroundWindow() == run.target_window; }, 3000),
             "the target becomes the foreground window");
    if (topmost) {
      static probe_hook::Report report;
      c.Expect(probe::ReadInside(run.target_window, &report) && (report.ex_style & WS_EX_TOPMOST),
               "and puts itself into the topmost band");
    }
    Sleep(600);  // the keypad's second look comes 250 ms after the activation
    {            // for the log: the system's z-order of the visible windows
      std::wstring order;
      for (HWND w = GetTopWindow(nullptr); w; w = GetWindow(w, GW_HWNDNEXT)) {
        if (!IsWindowVisible(w)) continue;
        order += probe::ClassOf(w) + ((GetWindowLongW(w, GWL_EXSTYLE) & WS_EX_TOPMOST) ? L"(T) " : L" ");
      }
      c.Note("z-order: " + Utf8(order));
    }
    c.Expect(KeypadOnTopAt(run, key_centre), "the keypad is above the target where they overlap");

    // A real click on the key 1, which lies over the target.
    SendMessageW(run.target_edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));
    reply = probe::AskHost("click " + Point(one));
    c.Expect(reply.rfind("ok", 0) == 0, "the runner clicks the key 1", reply);
    const bool typed = probe::WaitUntil([&] { return probe::TextOf(run.target_edit) == L"1"; }, 3000);
    c.Expect(typed, "the key lands in the target", Utf8(probe::TextOf(run.target_edit)));
    c.Expect(GetForegroundWindow() == run.target_window, "which keeps the focus");
    PostMessageW(run.target_window, WM_CLOSE, 0, 0);
    probe::WaitForExit(run.target, 5000, nullptr);
    probe::Kill(run.target);
  }

  // A program as set on staying on top as the keypad: it raises itself over
  // whatever covers it, ten times a second. The two must not take turns for
  // ever; after a few rounds the keypad leaves it on top.
  c.Note("a target that raises itself whenever it is covered");
  probe::Process fighter =
      probe::Start(probe::FolderOfThisExe() + L"\\target.exe", place + L" --topmost --keep-on-top");
  HWND fighter_window = probe::FindTopLevel(fighter.id, e2e_target::kClass, 10000);
  if (c.Expect(fighter_window != nullptr, "it starts")) {
    auto raises = [&] {
      const std::wstring title = probe::TextOf(fighter_window);
      const size_t at = title.find(L"raised ");
      return at == std::wstring::npos ? 0 : _wtoi(title.c_str() + at + 7);
    };
    Sleep(4000);
    const int early = raises();
    Sleep(3000);
    const int late = raises();
    c.Expect(early >= 1 && early <= 2 * keypad::TopmostGuard::kBurst, "the keypad took the top a few times",
             std::to_string(early) + " raises of the other program in the first 4 s");
    c.Expect(late == early, "then left it alone: no more turns",
             std::to_string(late - early) + " raises in the next 3 s");
  }
  PostMessageW(fighter_window, WM_CLOSE, 0, 0);
  probe::WaitForExit(fighter, 5000, nullptr);
  probe::Kill(fighter);
  ExpectClosesCleanly(run);
}

[[maybe_unused]] const bool kAdded = AddScenarios({
    {"reachable", ScenarioReachable,
     "a window clicked into, even one that makes itself topmost, does not cover the keypad",
     Runs::kEachEdition, "--window-manager"},
});

}  // namespace
}  // namespace e2e
