// The keypad stays reachable: a window the user clicks into must not end up
// over it, not even one that puts itself into the topmost band when it is
// activated, as some trading terminals do; and it stays out of the way of
// what passes above it, a terminal's menus, lists and tooltips. Run without Wine's virtual desktop
// (whose own z-order lets any clicked window rise above a topmost one), under
// a real window manager on the X display (the runner's --window-manager).
#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

#include <string>
#include <vector>

#include "helpers.h"
#include "other_windows/stay_on_top.h"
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

// The system's z-order of the visible windows, for the log: "keypad" for the
// keypad, (T) for topmost.
std::string ZOrder(const Run& run) {
  std::wstring order;
  for (HWND w = GetTopWindow(nullptr); w; w = GetWindow(w, GW_HWNDNEXT)) {
    if (!IsWindowVisible(w)) continue;
    order += (w == run.main ? L"keypad" : probe::ClassOf(w)) +
             ((GetWindowLongW(w, GWL_EXSTYLE) & WS_EX_TOPMOST) ? L"(T) " : L" ");
  }
  return Utf8(order);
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
    c.Note("z-order: " + ZOrder(run));
    c.Expect(KeypadOnTopAt(run, key_centre), "the keypad is above the target where they overlap");

    // A real click on the key 1, which lies over the target.
    SendMessageW(run.target_edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));
    reply = probe::AskHost("click " + Point(one));
    c.Expect(reply.rfind("ok", 0) == 0, "the runner clicks the key 1", reply);
    const bool typed = probe::WaitUntil([&] { return probe::TextOf(run.target_edit) == L"1"; }, 3000);
    c.Expect(typed, "the key lands in the target",
             Utf8(probe::TextOf(run.target_edit)) + " | the line: " + Utf8(probe::TextOf(TargetLine(run))) +
                 " | z-order: " + ZOrder(run));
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

// Whether `window` lies above the keypad in the system's z-order.
bool AboveKeypad(const Run& run, HWND window) {
  for (HWND above = GetWindow(run.main, GW_HWNDPREV); above; above = GetWindow(above, GW_HWNDPREV)) {
    if (above == window) return true;
  }
  return false;
}

// Whether the keypad lies above `window` in the system's z-order.
bool KeypadAbove(const Run& run, HWND window) {
  for (HWND below = GetWindow(run.main, GW_HWNDNEXT); below; below = GetWindow(below, GW_HWNDNEXT)) {
    if (below == window) return true;
  }
  return false;
}

// The visible top-level window of class `cls` (and caption `title`, if
// given) that the target opened.
HWND PassingWindowOf(const Run& run, const wchar_t* cls, const wchar_t* title = nullptr) {
  HWND found = nullptr;
  probe::WaitUntil(
      [&] {
        for (HWND w = GetTopWindow(nullptr); w; w = GetWindow(w, GW_HWNDNEXT)) {
          DWORD process = 0;
          GetWindowThreadProcessId(w, &process);
          if (process == run.target.id && IsWindowVisible(w) && probe::ClassOf(w) == cls &&
              (!title || probe::TextOf(w) == title)) {
            found = w;
            return true;
          }
        }
        return false;
      },
      5000);
  return found;
}

// A window the keypad must leave above it: the keypad makes no move in the
// z-order while it is open, and it is still open and above the keypad.
void ExpectLeftAbove(Run& run, HWND window, probe::ZOrderWatch& keypad_moves) {
  auto& c = run.checks;
  // The keypad looks four times a second; watch it through six of its looks
  // for a raise of its own.
  probe::WaitUntil([&] { return keypad_moves.Moves() != 0 || !IsWindowVisible(window); }, 1500);
  const LONG moves = keypad_moves.Moves();
  c.Expect(moves == 0, "the keypad made no move in the z-order while it was open", std::to_string(moves));
  c.Expect(IsWindowVisible(window), "it is still open 1.5 s later");
  // Wine 8 at times puts a menu or a message box below the topmost windows a
  // moment after showing it, with no call of SetWindowPos in any process
  // (seen in a trace of every window call: about one run in three for the
  // message box, the keypad making no move).
  if (!AboveKeypad(run, window) && moves == 0) {
    c.Note("Wine itself moved it below the keypad: " + ZOrder(run));
  } else {
    c.Expect(AboveKeypad(run, window), "and still above the keypad", ZOrder(run));
  }
}

// The key 1, clicked with the real pointer, types into the target, which
// keeps the focus. False when the target could not be given the focus first.
bool ExpectKeyOneTypes(Run& run, HWND one) {
  auto& c = run.checks;
  if (!FocusTarget(run)) return false;
  SendMessageW(run.target_edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));
  const std::string reply = probe::AskHost("click " + Point(one));
  c.Expect(reply.rfind("ok", 0) == 0, "the runner clicks the key 1", reply);
  c.Expect(probe::WaitUntil([&] { return probe::TextOf(run.target_edit) == L"1"; }, 3000),
           "then the key 1 types into the target", Utf8(probe::TextOf(run.target_edit)));
  c.Expect(GetForegroundWindow() == run.target_window, "which keeps the focus");
  return true;
}

// What a terminal opens above other windows for a moment -- its context
// menu, a drop-down or candidate list, a tooltip -- opened over the keypad's
// middle, stays above the keypad for as long as it is open, and the keys
// type into the terminal when it is gone.
void ScenarioPassingWindows(Run& run) {
  auto& c = run.checks;
  if (!StartTarget(run) || !StartKeypad(run) || !FocusTarget(run)) return;
  HWND one = run.Control("按钮12");  // the key 1
  const RECT pad = probe::WindowRect(run.main);
  const POINT middle{(pad.left + pad.right) / 2 - 60, (pad.top + pad.bottom) / 2 - 40};
  const struct {
    e2e_target::PassingWindow which;
    const wchar_t* cls;
    const char* what;
  } passing[] = {
      {e2e_target::kMenu, L"#32768", "a context menu (TrackPopupMenu)"},
      {e2e_target::kDropDownList, L"ListBox", "a topmost pop-up list (a drop-down or candidate window)"},
      {e2e_target::kTooltip, TOOLTIPS_CLASSW, "a tooltip"},
  };
  // Wine 8 at times moves a menu below the topmost windows a moment after
  // showing it, by itself (seen with the keypad's staying on top switched
  // off, most often with the first menu of a process and on a busy machine).
  // What the keypad does is counted inside it: the moves in the z-order its
  // window is sent, which each of its own raises is.
  PostMessageW(run.target_window, e2e_target::kOpenPassingWindow, e2e_target::kMenu,
               MAKELPARAM(pad.right + 10, pad.top));
  HWND first_menu = PassingWindowOf(run, L"#32768");
  PostMessageW(run.target_window, e2e_target::kClosePassingWindow, 0, 0);
  c.Expect(first_menu && probe::WaitUntil([&] { return !IsWindowVisible(first_menu); }, 5000),
           "the target opens and closes a menu beside the keypad");
  for (const auto& p : passing) {
    c.Note(p.what);
    if (!FocusTarget(run)) return;
    probe::ZOrderWatch keypad_moves(run.main);
    if (!c.Expect(keypad_moves.watching(), "the keypad's moves in the z-order are counted")) return;
    PostMessageW(run.target_window, e2e_target::kOpenPassingWindow, p.which, MAKELPARAM(middle.x, middle.y));
    HWND window = PassingWindowOf(run, p.cls);
    if (!c.Expect(window != nullptr, std::string("the target opens ") + p.what)) continue;
    const RECT r = probe::WindowRect(window);
    RECT common;
    c.Expect(IntersectRect(&common, &r, &pad) != FALSE, "over the keypad", RectText(r));
    ExpectLeftAbove(run, window, keypad_moves);

    PostMessageW(run.target_window, e2e_target::kClosePassingWindow, 0, 0);
    c.Expect(probe::WaitUntil([&] { return !IsWindow(window) || !IsWindowVisible(window); }, 5000),
             "it closes");
    if (!ExpectKeyOneTypes(run, one)) return;
  }
  ExpectClosesCleanly(run);
}

// What else a terminal opens over the keypad, and which of it the keypad may
// cover: an alert must stay readable for as long as it is open, and so must
// a bare pop-up; a main window, however it is made, must not bury the keypad.
void ScenarioCoveringWindows(Run& run) {
  auto& c = run.checks;
  if (!StartTarget(run) || !StartKeypad(run) || !FocusTarget(run)) return;
  HWND one = run.Control("按钮12");  // the key 1
  const RECT pad = probe::WindowRect(run.main);
  const POINT middle{(pad.left + pad.right) / 2 - 60, (pad.top + pad.bottom) / 2 - 40};
  const struct {
    e2e_target::PassingWindow which;
    const wchar_t* cls;
    const wchar_t* title;
    bool keypad_rises;
    const char* what;
  } windows[] = {
      {e2e_target::kAlert, L"#32770", L"交易确认", false,
       "a topmost, system-modal message box without an owner (an order confirmation)"},
      {e2e_target::kFormOfEmptyOwner, L"KeypadE2EPlain", L"E2E main form", true,
       "a topmost main window owned by a shown application window of 0 x 0 pixels"},
      {e2e_target::kBarePopup, L"KeypadE2EPlain", L"", false,
       "a bare, unowned, topmost pop-up, not in the foreground"},
      {e2e_target::kFullScreen, L"KeypadE2EPlain", L"E2E full screen", true,
       "a borderless, topmost full-screen window in the foreground"},
  };
  for (const auto& w : windows) {
    c.Note(w.what);
    if (!FocusTarget(run)) return;
    probe::ZOrderWatch keypad_moves(run.main);
    if (!c.Expect(keypad_moves.watching(), "the keypad's moves in the z-order are counted")) return;
    PostMessageW(run.target_window, e2e_target::kOpenPassingWindow, w.which, MAKELPARAM(middle.x, middle.y));
    HWND window = PassingWindowOf(run, w.cls, w.title);
    if (!c.Expect(window != nullptr, std::string("the target opens ") + w.what)) continue;
    // Wine shows a message box at the screen's corner first and centres it
    // a moment later; under load the box can be found in between.
    RECT r{}, common;
    const bool over = probe::WaitUntil(
        [&] {
          r = probe::WindowRect(window);
          return IntersectRect(&common, &r, &pad) != FALSE;
        },
        1500);
    c.Expect(over, "over the keypad", RectText(r));
    c.Note("its style " + probe::Hex(static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE))) +
           ", extended style " + probe::Hex(static_cast<DWORD>(GetWindowLongW(window, GWL_EXSTYLE))) +
           ", foreground: " + (GetForegroundWindow() == window ? "yes" : "no"));
    if (w.keypad_rises) {
      c.Expect(probe::WaitUntil([&] { return KeypadAbove(run, window); }, 1500),
               "the keypad is back above it within 1.5 s", ZOrder(run));
    } else {
      ExpectLeftAbove(run, window, keypad_moves);
    }
    PostMessageW(run.target_window, e2e_target::kClosePassingWindow, 0, 0);
    c.Expect(probe::WaitUntil([&] { return !IsWindow(window) || !IsWindowVisible(window); }, 5000),
             "it closes");
  }
  // The keys still type into the terminal afterwards.
  if (!ExpectKeyOneTypes(run, one)) return;
  ExpectClosesCleanly(run);
}

[[maybe_unused]] const bool kAdded = AddScenarios({
    {"reachable", ScenarioReachable,
     "a window clicked into, even one that makes itself topmost, does not cover the keypad",
     Runs::kEachEdition, "--window-manager"},
    {"passing-windows", ScenarioPassingWindows,
     "another program's menu, pop-up list and tooltip over the keypad stay above it while open",
     Runs::kEachEdition, "--window-manager"},
    {"covering-windows", ScenarioCoveringWindows,
     "another program's alert and bare pop-up stay above the keypad; its main windows of every make do not",
     Runs::kEachEdition, "--window-manager"},
});

}  // namespace
}  // namespace e2e
