#include "other_windows/stay_on_top.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace keypad {
namespace {

struct Request {
  std::uint32_t at;
  bool raise;
};

// Each request asks the guard, and a raise it allows takes place.
void ExpectDecisions(const char* what, const std::vector<Request>& requests) {
  TopmostGuard guard;
  for (size_t i = 0; i < requests.size(); ++i) {
    const bool raise = guard.MayRaise(requests[i].at);
    EXPECT_EQ(raise, requests[i].raise) << what << ": request " << i << " at tick " << requests[i].at;
    if (raise) guard.Raised(requests[i].at);
  }
}

TEST(TopmostGuard, AnswersAUsersClicksEveryTime) {
  ExpectDecisions("one cover", {{1000, true}});
  // A click into the terminal every 600 ms for a while: never more than
  // four inside any two seconds.
  std::vector<Request> steady;
  for (std::uint32_t t = 0; t < 20000; t += 600) steady.push_back({t, true});
  ExpectDecisions("a click every 600 ms", steady);
  ExpectDecisions("four quick covers, then one after the burst window",
                  {{0, true}, {10, true}, {20, true}, {30, true}, {2000, true}});
}

TEST(TopmostGuard, StandsDownInAFightUntilItIsQuiet) {
  const struct {
    const char* what;
    std::vector<Request> requests;
  } cases[] = {
      {"the fifth raise inside two seconds is refused",
       {{0, true}, {100, true}, {200, true}, {300, true}, {400, false}}},
      {"the burst window slides: four in the last two seconds refuse the next",
       {{0, true}, {1500, true}, {1600, true}, {1700, true}, {1999, false}}},
      {"a fight that goes on keeps the keypad down",
       {{0, true},
        {1, true},
        {2, true},
        {3, true},
        {4, false},
        {5000, false},
        {14000, false},
        {23999, false}}},
      {"ten quiet seconds after the last request, it raises again",
       {{0, true},
        {1, true},
        {2, true},
        {3, true},
        {4, false},
        {10003, false},
        {20003, true},
        {20004, true}}},
      {"after standing down the burst starts afresh",
       {{0, true},
        {1, true},
        {2, true},
        {3, true},
        {4, false},
        {10004, true},
        {10005, true},
        {10006, true},
        {10007, true},
        {10008, false}}},
  };
  for (const auto& c : cases) ExpectDecisions(c.what, c.requests);
}

// A raise that failed (the window the keypad was to go above closed in the
// meantime) fought nobody: it must not bring the keypad nearer to standing
// down for ten seconds.
TEST(TopmostGuard, CountsOnlyTheRaisesThatTookPlace) {
  TopmostGuard guard;
  for (std::uint32_t t = 0; t < 10 * TopmostGuard::kBurst; t += 10) {
    EXPECT_TRUE(guard.MayRaise(t)) << "failed raise at tick " << t;
  }
  // Then real raises: the burst is counted from here on.
  const std::uint32_t from = 1000;
  for (int i = 0; i < TopmostGuard::kBurst; ++i) {
    ASSERT_TRUE(guard.MayRaise(from + i)) << "raise " << i;
    guard.Raised(from + i);
  }
  EXPECT_FALSE(guard.MayRaise(from + TopmostGuard::kBurst)) << "the burst of real raises";
}

TEST(TopmostGuard, CountsAcrossTheWrapOfTheTickCount) {
  const std::uint32_t end = 0xFFFFFFFFu;
  ExpectDecisions("a burst across the wrap",
                  {{end - 30, true}, {end - 20, true}, {end - 10, true}, {5, true}, {15, false}});
  ExpectDecisions("the window slides across the wrap",
                  {{end - 2500, true}, {end - 2400, true}, {end - 10, true}, {end, true}, {10, true}});
  ExpectDecisions(
      "standing down ends across the wrap",
      {{end - 3, true}, {end - 2, true}, {end - 1, true}, {end, true}, {0, false}, {10000, true}});
}

// The windows that sit above the keypad on a trader's desktop, with the styles
// Windows gives them, and whether the keypad is to rise over each.
constexpr std::uint32_t kVisible = 0x10000000, kClipSiblings = 0x04000000, kSysMenu = 0x00080000;
constexpr std::uint32_t kThickFrame = 0x00040000, kMaximizeBox = 0x00010000, kBorder = 0x00800000;
constexpr std::uint32_t kOverlappedWindow =
    window_style::kCaption | kSysMenu | kThickFrame | window_style::kMinimizeBox | kMaximizeBox;
constexpr std::uint32_t kWindowEdge = 0x00000100, kControlParent = 0x00010000;
// A message box as the system makes it (MB_TOPMOST | MB_SYSTEMMODAL, no
// owner): WS_POPUP | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CAPTION | WS_SYSMENU
// and the dialog template's DS_ bits; WS_EX_DLGMODALFRAME | WS_EX_TOPMOST |
// WS_EX_WINDOWEDGE | WS_EX_CONTROLPARENT.
constexpr std::uint32_t kMessageBoxStyle = 0x94C801C4;
constexpr std::uint32_t kMessageBoxExStyle = 0x00010109;

TEST(ShouldRiseAbove, OnlyOverAProgramsOwnMainWindow) {
  WindowAbove main_window;  // a terminal's main window, made topmost on activation
  main_window.class_name = "TdxW_MainFrame_Class";
  main_window.style = kVisible | kClipSiblings | kOverlappedWindow;
  main_window.ex_style = window_ex_style::kTopmost | kWindowEdge;
  main_window.foreground = true;
  auto with = [&](auto change) {
    WindowAbove w = main_window;
    change(w);
    return w;
  };
  auto bare_popup = [&](const char* cls) {  // captionless, unowned, not a tool window
    return with([&](WindowAbove& w) {
      w.class_name = cls;
      w.style = window_style::kPopup | kVisible;
      w.foreground = false;
    });
  };
  const WindowAbove message_box = with([](WindowAbove& w) {
    w.class_name = "#32770";
    w.style = kMessageBoxStyle;
    w.ex_style = kMessageBoxExStyle;
  });
  // A dialog-based program's main window: a dialog, but one with a minimize
  // box, as such programs have.
  const WindowAbove dialog_main_window = with([](WindowAbove& w) {
    w.class_name = "#32770";
    w.style = kMessageBoxStyle | window_style::kMinimizeBox;
    w.ex_style = kMessageBoxExStyle;
  });
  const struct {
    const char* what;
    WindowAbove window;
    bool rise;
  } cases[] = {
      {"a main window clicked into", main_window, true},
      {"a main window in the background that made itself topmost",
       with([](WindowAbove& w) { w.foreground = false; }), true},
      {"a borderless full-screen main window the user works in",
       with([](WindowAbove& w) { w.style = window_style::kPopup | kVisible; }), true},
      {"a main window without a minimize box (not a pop-up, no dialog frame)",
       with([](WindowAbove& w) { w.style &= ~window_style::kMinimizeBox; }), true},
      {"a dialog-based main window (minimize box)", dialog_main_window, true},
      {"a dialog-based main window in the background", with([&](WindowAbove& w) {
         w = dialog_main_window;
         w.foreground = false;
       }),
       true},
      {"a dialog-based main window with a taskbar button asked for (WS_EX_APPWINDOW)",
       with([&](WindowAbove& w) {
         w = message_box;
         w.ex_style |= window_ex_style::kAppWindow;
       }),
       true},
      // Alerts and dialogs that nothing on the screen owns: above the keypad
      // for as long as they live, foreground or not.
      {"a topmost system-modal message box", message_box, false},
      {"a message box in the background", with([&](WindowAbove& w) {
         w = message_box;
         w.foreground = false;
       }),
       false},
      {"a dialog of its own class with a dialog frame (Delphi's message form, its owner empty)",
       with([](WindowAbove& w) {
         w.class_name = "TMessageForm";
         w.style = kVisible | window_style::kCaption | kSysMenu;
         w.ex_style = window_ex_style::kDialogFrame | window_ex_style::kTopmost;
       }),
       false},
      {"a captioned pop-up without a minimize box (a toolkit's dialog)", with([](WindowAbove& w) {
         w.class_name = "Qt5QWindowIcon";
         w.style = window_style::kPopup | kVisible | window_style::kCaption | kSysMenu;
         w.ex_style = window_ex_style::kTopmost;
       }),
       false},
      // Passing windows: above the keypad by right, for as long as they live.
      {"a menu", bare_popup("#32768"), false},
      {"a menu, whatever its styles", with([](WindowAbove& w) { w.class_name = "#32768"; }), false},
      {"a combo box's list", bare_popup("ComboLBox"), false},
      {"a tooltip", bare_popup("tooltips_class32"), false},
      {"a tooltip's class in other letters", bare_popup("TOOLTIPS_CLASS32"), false},
      {"a menu's shadow", bare_popup("SysShadow"), false},
      {"the input method's window", bare_popup("MSCTFIME UI"), false},
      {"the input method's candidates", bare_popup("Microsoft.IME.UIManager.CandidateWindow.Host"), false},
      {"the taskbar", bare_popup("Shell_TrayWnd"), false},
      {"a toast", bare_popup("Windows.UI.Core.CoreWindow"), false},
      {"a bare unowned topmost pop-up in the background (a splash, a quote list)", with([](WindowAbove& w) {
         w.class_name = "SoPY_Comp";
         w.style = window_style::kPopup | kVisible | kBorder;
         w.foreground = false;
       }),
       false},
      {"a drop-down list as a tool window", with([](WindowAbove& w) {
         w.class_name = "DropDownList";
         w.style = window_style::kPopup | kVisible | kBorder;
         w.ex_style |= window_ex_style::kToolWindow;
       }),
       false},
      {"a tool palette with a title bar",
       with([](WindowAbove& w) { w.ex_style |= window_ex_style::kToolWindow; }), false},
      {"the terminal's own pop-up (keyboard wizard, order dialog), owned by its main window",
       with([](WindowAbove& w) { w.owner_on_screen = true; }), false},
      {"another on-screen keyboard that never activates",
       with([](WindowAbove& w) { w.ex_style |= window_ex_style::kNoActivate; }), false},
      {"a click-through overlay",
       with([](WindowAbove& w) { w.ex_style |= window_ex_style::kLayered | window_ex_style::kTransparent; }),
       false},
      {"a layered main window that takes clicks",
       with([](WindowAbove& w) { w.ex_style |= window_ex_style::kLayered; }), true},
  };
  for (const auto& c : cases) EXPECT_EQ(ShouldRiseAbove(c.window), c.rise) << c.what;
  // The class list is matched whole, not by its beginning.
  EXPECT_TRUE(ShouldRiseAbove(with([](WindowAbove& w) { w.class_name = "IMEX"; }))) << "IMEX";
  EXPECT_TRUE(ShouldRiseAbove(with([](WindowAbove& w) { w.class_name = "IM"; }))) << "IM";
}

// A z-order that changes under the keypad: each look gives the next of
// `looks` (the last one again once they run out), and a window listed in
// `closed` is gone by the time the keypad moves.
class ChangingZOrder : public ZOrder {
 public:
  std::vector<std::vector<WindowOverKeypad>> looks;
  std::vector<std::uintptr_t> closed;
  std::vector<std::string> moves;  // "below 7", "top"

  std::vector<WindowOverKeypad> WindowsAbove() override {
    const size_t n = std::min(looked_++, looks.size() - 1);
    return looks[n];
  }
  bool MoveJustBelow(std::uintptr_t id) override {
    const bool there = std::find(closed.begin(), closed.end(), id) == closed.end();
    moves.push_back("below " + std::to_string(id) + (there ? "" : " (gone)"));
    return there;
  }
  bool MoveToTop() override {
    moves.push_back("top");
    return true;
  }

 private:
  size_t looked_ = 0;
};

WindowOverKeypad Over(std::uintptr_t id, const WindowAbove& window, bool overlaps = true) {
  WindowOverKeypad w;
  w.id = id;
  w.overlaps = overlaps;
  w.window = window;
  return w;
}

// Where the keypad goes when a main window buries it, also when windows
// close between the look and the move: never above an alert that is still
// there, and to the top only when nothing it must stay under is above.
// A terminal's main window, made topmost, and a system-modal alert.
WindowAbove TerminalWindow() {
  WindowAbove w;
  w.class_name = "TdxW_MainFrame_Class";
  w.style = kVisible | kOverlappedWindow;
  w.ex_style = window_ex_style::kTopmost;
  w.foreground = true;
  return w;
}
WindowAbove Alert() {
  WindowAbove w;
  w.class_name = "#32770";
  w.style = kMessageBoxStyle;
  w.ex_style = kMessageBoxExStyle;
  return w;
}

TEST(RiseAboveBuryingWindow, StaysUnderWhatMustStayAboveAlsoWhenWindowsClose) {
  const WindowAbove main_window = TerminalWindow();
  const WindowAbove alert = Alert();
  WindowAbove tooltip;
  tooltip.class_name = "tooltips_class32";
  tooltip.style = window_style::kPopup | kVisible;
  WindowOverKeypad own_box = Over(9, alert);
  own_box.ours = true;

  const struct {
    const char* what;
    std::vector<std::vector<WindowOverKeypad>> looks;
    std::vector<std::uintptr_t> closed;
    std::vector<std::string> moves;
  } cases[] = {
      {"a main window at the top", {{Over(1, main_window)}}, {}, {"top"}},
      {"a main window under an alert", {{Over(2, alert), Over(1, main_window)}}, {}, {"below 2"}},
      {"under a tooltip elsewhere, over nothing",
       {{Over(3, tooltip, false), Over(1, main_window, true)}},
       {},
       {"below 3"}},
      {"under the keypad's own box", {{own_box, Over(1, main_window)}}, {}, {"below 9"}},
      {"nothing buries it", {{Over(2, alert), Over(4, main_window, false)}}, {}, {}},
      // The main window closed after the look: the keypad still goes only as
      // high as just below the alert, which is still there.
      {"the burying window closed meanwhile", {{Over(2, alert), Over(1, main_window)}}, {1}, {"below 2"}},
      // The alert it was to go below closed: it looks again, and goes to the
      // top now that nothing is above the main window.
      {"the alert above it closed meanwhile",
       {{Over(2, alert), Over(1, main_window)}, {Over(1, main_window)}},
       {2},
       {"below 2 (gone)", "top"}},
      // The alert closed, but another came up: below that one.
      {"one alert closed, another opened",
       {{Over(2, alert), Over(1, main_window)}, {Over(5, alert), Over(1, main_window)}},
       {2},
       {"below 2 (gone)", "below 5"}},
      {"everything above closed meanwhile",
       {{Over(2, alert), Over(1, main_window)}, {}},
       {2},
       {"below 2 (gone)"}},
      // Windows closing faster than it looks: it gives up, and never goes to
      // the top in their place.
      {"the window above closes at every look",
       {{Over(2, alert), Over(1, main_window)},
        {Over(5, alert), Over(1, main_window)},
        {Over(6, alert), Over(1, main_window)},
        {Over(7, alert), Over(1, main_window)}},
       {2, 5, 6, 7},
       {"below 2 (gone)", "below 5 (gone)", "below 6 (gone)"}},
  };
  for (const auto& c : cases) {
    ChangingZOrder z_order;
    z_order.looks = c.looks;
    z_order.closed = c.closed;
    TopmostGuard guard;
    const bool moved = RiseAboveBuryingWindow(z_order, guard, 1000);
    EXPECT_EQ(z_order.moves, c.moves) << c.what;
    EXPECT_EQ(moved, !c.moves.empty() && c.moves.back().find("gone") == std::string::npos) << c.what;
  }
}

// Only raises that took place count towards the guard's burst, and one raise
// that took several looks asks the guard once.
TEST(RiseAboveBuryingWindow, OneRaiseIsOneRequestToTheGuard) {
  const WindowAbove main_window = TerminalWindow();
  TopmostGuard guard;
  for (int i = 0; i < TopmostGuard::kBurst; ++i) {
    ChangingZOrder z_order;
    z_order.looks = {{Over(2, Alert()), Over(1, main_window)}, {Over(1, main_window)}};
    z_order.closed = {2};
    EXPECT_TRUE(RiseAboveBuryingWindow(z_order, guard, 1000 + i)) << i;
  }
  ChangingZOrder z_order;
  z_order.looks = {{Over(1, main_window)}};
  EXPECT_FALSE(RiseAboveBuryingWindow(z_order, guard, 1100)) << "the burst is spent";
  EXPECT_TRUE(z_order.moves.empty());
}

}  // namespace
}  // namespace keypad
