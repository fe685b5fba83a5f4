// The keypad's own moves where monitors differ in scale: it takes the scale
// of the monitor it comes to lie on before it gets there (a hidden keypad is
// never painted at another monitor's scale, a shown one never flips), and
// when the system tells it of a change of scale during such a move, the
// place the keypad asked for wins over the system's suggestion.
#pragma once

#include <vector>

#include "place/monitor_scale.h"

namespace keypad {

// What these moves may do to the keypad's window.
class ScaledWindow {
 public:
  virtual ~ScaledWindow() = default;
  // The outer size of the arrangement shown, at `dpi` (the monitor's), with
  // the frame the system draws at that scale.
  virtual Size SizeAt(int dpi) = 0;
  // The DPI the controls, fonts and icons are laid out for now.
  virtual int LaidOutDpi() = 0;
  // Every control, font and icon at `dpi`, and the arrangement kept at that
  // scale. The window keeps its rectangle: the next SetBounds gives it its
  // size there (SizeAt), so that one call both sizes and moves it.
  virtual void LayOut(int dpi) = 0;
  virtual Rect Bounds() = 0;
  // Moves and sizes the window in one call. The system may tell of a change
  // of scale (OnScaleChanged) before this returns, as Windows sends
  // WM_DPICHANGED from inside the SetWindowPos that takes a window onto a
  // monitor of another scale.
  virtual void SetBounds(const Rect& bounds) = 0;
};

class ScaleMoves {
 public:
  explicit ScaleMoves(ScaledWindow& window) : window_(window) {}
  ScaleMoves(const ScaleMoves&) = delete;
  ScaleMoves& operator=(const ScaleMoves&) = delete;

  // The keypad moves itself to have its top-left corner at `corner`. It takes
  // the scale of the monitor it comes onto where that is another monitor than
  // the one it was last laid out on, or that monitor's scale changed since.
  void MoveTo(Point corner, const std::vector<Monitor>& monitors);
  // One step of the trader's drag with the pointer at `pointer`
  // (PlaceWhileDragged).
  void DragTo(Point pointer, const Grab& grab, const std::vector<Monitor>& monitors);
  // The system gives the window `dpi` and suggests `suggested` for it. During
  // a move of the keypad's own the corner it asked for wins, and the move
  // sizes it once its own call returns; otherwise it goes to the
  // suggestion's corner. Either way at the arrangement's size at `dpi`, and
  // never by a move from inside the one that is under way.
  void OnScaleChanged(int dpi, const Rect& suggested, const std::vector<Monitor>& monitors);

  // Whether one of the moves above is under way.
  bool moving() const { return moving_; }

 private:
  std::vector<Monitor> AsLaidOut(const std::vector<Monitor>& monitors);
  void Place(const Rect& bounds, int dpi, const std::vector<Monitor>& monitors);
  // One move to `corner` at the size for the scale laid out, during which
  // any further change told is only laid out.
  void SizeForTheToldScale(Point corner);
  void Remember(const std::vector<Monitor>& monitors);

  ScaledWindow& window_;
  bool moving_ = false;
  bool changing_ = false;  // inside the move a told change of scale makes
  Point requested_;        // the corner the move under way asked for
  // The monitor the keypad was last laid out on, and its scale then.
  bool has_home_ = false;
  Rect home_area_;
  int home_dpi_ = 0;
};

}  // namespace keypad
