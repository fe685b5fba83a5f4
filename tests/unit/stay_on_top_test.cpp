/*
 * Checks two decisions about raising the keypad over other windows. TopmostGuard is fed request
 * ticks in order and answers whether each raise is allowed: it lets up to four raises through
 * within any two seconds, refuses the next, and then refuses every request until ten seconds pass
 * with no request at all. ShouldRiseAbove classifies one window above the keypad from its class
 * name and style flags. Each request sequence gets its own fresh guard, so no history carries from
 * one sequence to the next.
 */
#include "app/stay_on_top.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace keypad {
namespace {

// One call to Allow: the tick it is made at and the answer the guard is expected to give.
struct Request {
  std::uint32_t at;
  bool raise;
};

// Builds a new guard for every sequence, and feeds it in order, because each answer depends on the
// requests before it.
void ExpectDecisions(const char* what, const std::vector<Request>& requests) {
  TopmostGuard guard;
  for (size_t i = 0; i < requests.size(); ++i) {
    EXPECT_EQ(guard.Allow(requests[i].at), requests[i].raise)
        << what << ": request " << i << " at tick " << requests[i].at;
  }
}

TEST(TopmostGuard, AnswersAUsersClicksEveryTime) {
  ExpectDecisions("one cover", {{1000, true}});
  // A click into the terminal every 600 ms for a while: never more than
  // four inside any two seconds.
  std::vector<Request> steady;
  // The 600 ms steps put at most four raises into any window under 2000 ms, so none is refused.
  // For example, ticks 600, 1200, 1800 and 2400 are four, and tick 0 has already left the window
  // by 2400.
  for (std::uint32_t t = 0; t < 20000; t += 600) steady.push_back({t, true});
  ExpectDecisions("a click every 600 ms", steady);
  // The window is under 2000 ms. At tick 2000 the raise at tick 0 no longer counts, so only three
  // remain and the fifth raise is allowed.
  ExpectDecisions("four quick covers, then one after the burst window",
                  {{0, true}, {10, true}, {20, true}, {30, true}, {2000, true}});
}

// The quiet time is counted from the last request, refused ones included. In the fourth case,
// 10003 is refused because it comes only 9999 ms after 4. Then 20003 comes a full 10000 ms after
// 10003, and it raises again.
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

TEST(TopmostGuard, CountsAcrossTheWrapOfTheTickCount) {
  const std::uint32_t end = 0xFFFFFFFFu;
  // The ticks are unsigned, so differences wrap. From end to 5 is 6 ticks, which puts four raises
  // within 41 ticks, and the fifth at 15 is refused.
  ExpectDecisions("a burst across the wrap",
                  {{end - 30, true}, {end - 20, true}, {end - 10, true}, {5, true}, {15, false}});
  // Tick 10 is 11 ticks past end. Only end-10 and end fall within two seconds of it, so it is
  // allowed.
  ExpectDecisions("the window slides across the wrap",
                  {{end - 2500, true}, {end - 2400, true}, {end - 10, true}, {end, true}, {10, true}});
  // The refusal at 0 comes one tick after end. It is also the last request, and 10000 is exactly
  // ten quiet seconds after it.
  ExpectDecisions(
      "standing down ends across the wrap",
      {{end - 3, true}, {end - 2, true}, {end - 1, true}, {end, true}, {0, false}, {10000, true}});
}

// The windows that sit above the keypad on a trader's desktop, with the styles
// Windows gives them, and whether the keypad is to rise over each.
TEST(ShouldRiseAbove, OnlyOverAProgramsOwnMainWindow) {
  WindowAbove main_window;  // a terminal's main window, made topmost on activation
  main_window.class_name = "TdxW_MainFrame_Class";
  main_window.has_caption = true;
  main_window.foreground = true;
  // Copies the main window and applies one change, so each case differs from the rising window by
  // the fields named in it.
  auto with = [&](auto change) {
    WindowAbove w = main_window;
    change(w);
    return w;
  };
  // The flags are cleared on top of a new class name. This way these cases fail to rise because of
  // their class alone, not because of a title bar or focus.
  auto bare_popup = [&](const char* cls) {  // captionless, unowned, not a tool window
    return with([&](WindowAbove& w) {
      w.class_name = cls;
      w.has_caption = false;
      w.foreground = false;
    });
  };
  const struct {
    const char* what;
    WindowAbove window;
    bool rise;
  } cases[] = {
      {"a main window clicked into", main_window, true},
      {"a main window in the background that made itself topmost",
       with([](WindowAbove& w) { w.foreground = false; }), true},
      {"a borderless full-screen main window the user works in",
       with([](WindowAbove& w) { w.has_caption = false; }), true},
      {"an unowned dialog with a title bar", with([](WindowAbove& w) { w.class_name = "#32770"; }), true},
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
      {"a candidate or quote list of the program's own (a bare pop-up)", bare_popup("SoPY_Comp"), false},
      {"a drop-down list as a tool window", with([](WindowAbove& w) {
         w.class_name = "DropDownList";
         w.tool_window = true;
         w.has_caption = false;
       }),
       false},
      {"a tool palette with a title bar", with([](WindowAbove& w) { w.tool_window = true; }), false},
      {"the terminal's own pop-up (keyboard wizard, order dialog), owned by its main window",
       with([](WindowAbove& w) { w.owned_by_visible = true; }), false},
      {"another on-screen keyboard that never activates", with([](WindowAbove& w) { w.no_activate = true; }),
       false},
      {"a click-through overlay", with([](WindowAbove& w) { w.click_through = true; }), false},
  };
  // The tooltip case in capitals shows that class names are compared without regard to case.
  for (const auto& c : cases) EXPECT_EQ(ShouldRiseAbove(c.window), c.rise) << c.what;
  // The class list is matched whole, not by its beginning.
  EXPECT_TRUE(ShouldRiseAbove(with([](WindowAbove& w) { w.class_name = "IMEX"; }))) << "IMEX";
  // Neither name is refused, though each is the start of a listed name, so a partial class name is
  // not enough to keep the keypad down.
  EXPECT_TRUE(ShouldRiseAbove(with([](WindowAbove& w) { w.class_name = "IM"; }))) << "IM";
}

}  // namespace
}  // namespace keypad
