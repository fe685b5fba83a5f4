// The keypad's controls, fonts and window icons at a scale: where they are
// made, and again whenever the keypad takes on another scale.
#pragma once

#include <windows.h>

#include <vector>

#include "editions/edition.h"
#include "seam/window.h"

namespace keypad {

// Redrawing a shown window stays off between the two calls, so that many
// changes appear at once. A hidden window is left alone: WM_SETREDRAW TRUE
// makes any window visible (it sets WS_VISIBLE), and a keypad the user hid
// from the tray would count as shown without being on the screen.
// A font made from the table's description at `dpi`, for the caller to
// delete; null where the stock GUI font serves as it is.
HFONT MakeFont(const FontSpec& spec, int dpi);

// The system cuts a window to the screen's size: a keypad made larger than a
// small screen (a large 键盘大小, the extended height at a high scale) keeps
// its whole size, its top-left corner on the screen. `largest` is the
// largest outer size any of its arrangements has.
void AllowEveryOwnSize(MINMAXINFO& limits, Size largest);

class RedrawSuspended {
 public:
  explicit RedrawSuspended(HWND window);
  ~RedrawSuspended();
  RedrawSuspended(const RedrawSuspended&) = delete;
  RedrawSuspended& operator=(const RedrawSuspended&) = delete;

 private:
  HWND window_;
};

class ControlScale {
 public:
  ControlScale() = default;
  ~ControlScale();
  ControlScale(const ControlScale&) = delete;
  ControlScale& operator=(const ControlScale&) = delete;

  // The window and its controls, by the index of the edition's table.
  void Attach(HWND window, const std::vector<HWND>* controls) {
    window_ = window;
    controls_ = controls;
  }
  // The window's icons at the sizes of `dpi`; before the window is made they
  // are kept for it.
  void LoadIcons(HINSTANCE instance, int dpi);
  void SetIconsOf(HWND window) const;
  // The control's font as the table gives it at the table's DPI.
  void SetFont(size_t index, const Edition& edition);
  // Every control at its table place and size, with its font, and the
  // icons, all at `edition`'s DPI.
  void LayOut(const Edition& edition);

 private:
  HWND window_ = nullptr;
  const std::vector<HWND>* controls_ = nullptr;
  std::vector<HFONT> fonts_;  // each control's, by index; null where it has the stock one
  HICON big_icon_ = nullptr;
  HICON small_icon_ = nullptr;
};

}  // namespace keypad
