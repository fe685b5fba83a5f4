// The keypad laid out at a scale: every control, font and icon at the DPI of
// its monitor times the keypad's size, the arrangement the handlers set, and
// the window's outer size around it. It is the window the place keeper moves
// across monitors of other scales (ScaledWindow), and it keeps the keypad's
// place (PlaceKeeper).
#pragma once

#include <windows.h>

#include <functional>
#include <vector>

#include "place/place_win32.h"
#include "place/scale_moves.h"
#include "place/scale_win32.h"
#include "seam/keypad.h"

namespace keypad {

class KeypadLayout : private ScaledWindow {
 public:
  // `base` is the edition's table at 96 DPI; `edition` the same at the
  // keypad's DPI, which the handlers read and this keeps current.
  KeypadLayout(const Edition& base, Edition& edition) : base_(base), edition_(edition) {}
  KeypadLayout(const KeypadLayout&) = delete;
  KeypadLayout& operator=(const KeypadLayout&) = delete;

  // Before the window is made: laid out for the primary monitor, where it
  // first comes up, at its design size, with the window's icons.
  void LayOutForPrimaryMonitor(HINSTANCE instance);
  // The window (from its first message on, so that its frame can be asked
  // for) and its controls, by the index of the edition's table.
  void SetWindow(HWND window, const std::vector<HWND>* controls);
  void Attach(Keypad& keypad) { keypad_ = &keypad; }
  // What is laid out with the keypad's controls at each new scale.
  void AlsoLayOut(std::function<void(const Edition&)> lay_out) { also_lay_out_ = std::move(lay_out); }
  // Shown: a size set from now on is taken at once, and the trader's moves
  // are kept.
  void Start();

  // The table at the keypad's DPI now.
  const Edition& edition() const { return edition_; }
  ControlScale& scale() { return scale_; }
  PlaceKeeper& place() { return place_; }

  // The arrangement's outer size as the table gives it at the keypad's DPI:
  // what the handlers set and read back, never the window's own rectangle,
  // which has the frame of the monitor's scale.
  Size OuterSize() const { return laid_out_; }
  void SetOuterSize(int width, int height);
  int KeypadSize() const { return size_; }
  // At the new size the arrangement stays, the top-left corner stays, and
  // the keypad is kept on a screen.
  void SetKeypadSize(int percent);
  void PlaceForTheFirstTime(const Point* place);
  // Runs a handler that may set the width, the height and the captions one
  // by one: the window takes a new size once, with all of them in place.
  template <typename Handler>
  void SizedOnce(Handler handler) {
    const Size before = laid_out_;
    const bool was_recording = recording_sizes_;
    recording_sizes_ = true;
    handler();
    recording_sizes_ = was_recording;
    if (laid_out_.width != before.width || laid_out_.height != before.height) ApplyLaidOutSize();
  }
  // The largest outer size any arrangement has at the scale laid out.
  Size LargestOuterSize();

 private:
  // ScaledWindow
  Size SizeAt(int dpi) override;
  // The monitor's DPI the keypad was last laid out for (its own is that
  // times its size).
  int LaidOutDpi() override { return monitor_dpi_; }
  void LayOut(int dpi) override;
  Rect Bounds() override;
  void SetBounds(const Rect& bounds) override;

  void KeepArrangement(const Edition& before);
  void ApplyLaidOutSize();
  Size OuterSizeOn(Size table, int monitor_dpi);

  const Edition& base_;
  Edition& edition_;
  HWND window_ = nullptr;
  Keypad* keypad_ = nullptr;
  std::function<void(const Edition&)> also_lay_out_;
  ControlScale scale_;
  PlaceKeeper place_{*this};
  bool started_ = false;
  bool arranged_ = false;  // sized for the edition: a change of scale keeps its arrangement
  int size_ = 100;         // the keypad's size on top of the monitor's scale, percent
  int monitor_dpi_ = 96;   // the scale of the monitor it is laid out for
  Size laid_out_;
  bool recording_sizes_ = false;  // inside a layout or a handler: sizes are only recorded
};

}  // namespace keypad
