/*
 * Tests TraderMoves, which is told each move through Moved and each display change through
 * DisplaysChanged. Rested then answers whether the moves since the last rest were a drag to keep.
 * Each case is a script of Steps replayed on a fresh object, and the verdict comes from the last
 * rest.
 */
#include "place/trader_moves.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace keypad {
namespace {

// One thing the keypad sees: a move, a change of the displays, or the rest
// that ends the moves (the last step of each case).
struct Step {
  // kind chooses which of the three calls a step replays. move is read only for kMove, and
  // button_down and min_max only for kRest.
  enum Kind { kMove, kDisplays, kRest } kind;
  SeenMove move;
  bool button_down = false;
  bool min_max = false;
};

Step Move(MoveHand hand, bool down, bool over, bool min_max = false) {
  // The fifth field of SeenMove is false here. Only WineMove sets it.
  return {Step::kMove, {hand, down, over, min_max, false}};
}
// Under Wine, where a window manager's drag hides the button.
Step WineMove(bool over, bool min_max = false) {
  // Under Wine the button reads as up, so being over the window is what decides: over is kept,
  // elsewhere is not.
  return {Step::kMove, {MoveHand::kNone, false, over, min_max, true}};
}
Step Displays() {
  return {Step::kDisplays, {}};
}
Step Rest(bool down = false, bool min_max = false) {
  return {Step::kRest, {}, down, min_max};
}

// kNone stands for the window manager's hand in the cases below.
constexpr MoveHand kWm = MoveHand::kNone;

TEST(TraderMoves, KeepsOnlyTheTradersDrags) {
  // In these cases, kOwnDrag and kSystemLoop are kept, and kNone is kept only with the button down
  // over the window. A later kNone move with the button up spoils the drag, while a kItself move
  // does not. Ending at min_max, or a display change between the drag and its rest, drops the
  // drag. A change before a new drag does not.
  const struct {
    const char* what;
    std::vector<Step> steps;
    bool kept;
  } cases[] = {
      {"the keypad's own drag", {Move(MoveHand::kOwnDrag, true, true), Rest()}, true},
      {"the system's move loop", {Move(MoveHand::kSystemLoop, true, true), Rest()}, true},
      {"the system's move loop from the keyboard (button up)",
       {Move(MoveHand::kSystemLoop, false, false), Rest()},
       true},
      {"a window manager's drag: moves with the button down over it",
       {Move(kWm, true, true), Move(kWm, true, true), Rest()},
       true},
      {"a move of the keypad's own", {Move(MoveHand::kItself, false, false), Rest()}, false},
      {"the system's move with the button up", {Move(kWm, false, true), Rest()}, false},
      {"the system's move while the button is down elsewhere", {Move(kWm, true, false), Rest()}, false},
      {"a drag followed by the system's move before the rest",
       {Move(kWm, true, true), Move(kWm, false, false), Rest()},
       false},
      {"a drag, then a move of the keypad's own: the drag stays kept",
       {Move(MoveHand::kOwnDrag, true, true), Move(MoveHand::kItself, false, false), Rest()},
       true},
      {"minimised (-32000, -32000)", {Move(kWm, true, true, true), Rest(false, true)}, false},
      {"a drag that ends maximised", {Move(MoveHand::kSystemLoop, true, true), Rest(false, true)}, false},
      {"a display change after the drag, before its rest",
       {Move(kWm, true, true), Displays(), Rest()},
       false},
      {"the system's move long after a display change", {Displays(), Move(kWm, false, false), Rest()}, false},
      {"a new drag after a display change", {Displays(), Move(MoveHand::kOwnDrag, true, true), Rest()}, true},
      {"nothing moved", {Rest()}, false},
      {"a window manager's drag under Wine: the pointer left over it", {WineMove(true), Rest()}, true},
      {"a move under Wine with the pointer elsewhere", {WineMove(false), Rest()}, false},
      {"minimised under Wine", {WineMove(true, true), Rest(false, true)}, false},
      {"under Wine, a display change after the drag", {WineMove(true), Displays(), Rest()}, false},
  };
  // A new object per case, so no pending state carries over. kept stays false if a script has no
  // rest.
  for (const auto& c : cases) {
    TraderMoves moves;
    bool kept = false;
    for (const Step& s : c.steps) {
      if (s.kind == Step::kMove) moves.Moved(s.move);
      if (s.kind == Step::kDisplays) moves.DisplaysChanged();
      if (s.kind == Step::kRest) kept = moves.Rested(s.button_down, s.min_max);
    }
    EXPECT_EQ(kept, c.kept) << c.what;
  }
}

TEST(TraderMoves, WaitsForTheButtonAndKeepsOnce) {
  TraderMoves moves;
  moves.Moved({MoveHand::kNone, true, true, false, false});
  // With the button still held, Rested answers false but the drag stays pending.
  EXPECT_FALSE(moves.Rested(true, false)) << "still held: not yet";
  EXPECT_TRUE(moves.pending());
  EXPECT_TRUE(moves.Rested(false, false)) << "kept once the button is up";
  // A second rest finds nothing left, so the drag is kept once.
  EXPECT_FALSE(moves.Rested(false, false)) << "and only once";
}

}  // namespace
}  // namespace keypad
