#include "place/keypad_layout_win32.h"

#include <algorithm>

#include "editions/dpi_scaling.h"
#include "foundation/dpi_win32.h"
#include "foundation/shared_names.h"
#include "place/keypad_size.h"
#include "place/layout_modes.h"
#include "place/window_frame.h"

namespace keypad {

void KeypadLayout::LayOutForPrimaryMonitor(HINSTANCE instance) {
  monitor_dpi_ = PrimaryMonitorDpi();
  edition_ = ScaleEdition(base_, KeypadDpi(monitor_dpi_, size_));
  laid_out_ = {edition_.design_width, edition_.design_height};
  scale_.LoadIcons(instance, edition_.dpi);
}

void KeypadLayout::SetWindow(HWND window, const std::vector<HWND>* controls) {
  window_ = window;
  place_.SetWindow(window);
  scale_.Attach(window, controls);
}

void KeypadLayout::Start() {
  started_ = true;
  if (keypad_) place_.Start(*keypad_);
}

// Laid out for another scale (dragged onto a display of another one, or the
// scale of this one changed): every control gets its place, size and font
// from the table at the new DPI, and the arrangement and height mode stay as
// the user left them, at their size for the new scale (the height mode is
// read from the size laid out before). Nothing here activates, moves or
// sizes the window: the move that follows gives it its size there.
void KeypadLayout::LayOut(int dpi) {
  if (dpi <= 0) return;
  const Edition before = edition_;
  monitor_dpi_ = dpi;
  edition_ = ScaleEdition(base_, KeypadDpi(dpi, size_));
  // The skin engine paints the keypad's controls at the keypad's own scale.
  SetPropW(window_, kScaleProperty, reinterpret_cast<HANDLE>(static_cast<INT_PTR>(edition_.dpi)));
  RedrawSuspended redraw(window_);
  scale_.LayOut(edition_);
  if (also_lay_out_) also_lay_out_(edition_);
  if (arranged_ && keypad_) {
    KeepArrangement(before);
  } else {
    // Still coming up: at its design size until start-up gives it the normal one.
    laid_out_ = {edition_.design_width, edition_.design_height};
  }
}

Size KeypadLayout::SizeAt(int dpi) {
  const Edition at = ScaleEdition(base_, KeypadDpi(dpi, size_));
  if (!arranged_ || !keypad_) return OuterSizeOn({at.design_width, at.design_height}, dpi);
  const Arrangement now = CurrentArrangement(*keypad_);
  if (now.compact) return OuterSizeOn({at.compact_width, at.compact_height}, dpi);
  return OuterSizeOn({at.width, now.extended ? at.extended_height : at.normal_height}, dpi);
}

Rect KeypadLayout::Bounds() {
  RECT r{};
  GetWindowRect(window_, &r);
  return {r.left, r.top, r.right, r.bottom};
}

void KeypadLayout::SetBounds(const Rect& bounds) {
  SetWindowPos(window_, nullptr, bounds.left, bounds.top, bounds.width(), bounds.height(),
               SWP_NOZORDER | SWP_NOACTIVATE);
}

// Recorded; the window takes it in one move of its own, at the scale of the
// monitor it then lies on: at once, or once the layout or the handler under
// way has set every size and caption (a change of scale the move brings
// then finds the arrangement whole), or before the first show at the show.
void KeypadLayout::SetOuterSize(int width, int height) {
  laid_out_ = {width, height};
  if (!recording_sizes_ && started_) ApplyLaidOutSize();
}

// At the new scale, recorded only: the move that follows gives the window
// its size there.
void KeypadLayout::KeepArrangement(const Edition& before) {
  const bool was_recording = recording_sizes_;
  recording_sizes_ = true;
  KeepLayoutAcrossDpiChange(*keypad_, before);
  recording_sizes_ = was_recording;
}

// The window at the size laid out, in one move of its own.
void KeypadLayout::ApplyLaidOutSize() {
  const Rect now = Bounds();
  place_.MoveItself(now.left, now.top);
}

// `table`, an outer size of the table at the keypad's DPI on a monitor of
// `monitor_dpi`, as the window's outer size there (place/window_frame.h).
Size KeypadLayout::OuterSizeOn(Size table, int monitor_dpi) {
  return OuterSizeOnMonitor(table, KeypadDpi(monitor_dpi, size_), WindowFrameAt(window_, monitor_dpi),
                            monitor_dpi);
}

Size KeypadLayout::LargestOuterSize() {
  const Edition& e = edition_;
  return OuterSizeOn({std::max({e.width, e.compact_width, e.design_width}),
                      std::max({e.extended_height, e.compact_height, e.design_height})},
                     monitor_dpi_);
}

// Still hidden before its first placing, it is laid out at the size the
// placing then gives it.
void KeypadLayout::SetKeypadSize(int percent) {
  if (percent == size_) return;
  size_ = percent;
  LayOut(monitor_dpi_);
  if (started_) place_.SettleOnScreen();
}

// Sized and moved while hidden, in one move, so that nothing is painted at
// the design size or at another monitor's scale: at the normal size, at the
// scale of the monitor where the keypad at that size will lie.
void KeypadLayout::PlaceForTheFirstTime(const Point* place) {
  laid_out_ = {edition_.width, edition_.normal_height};
  arranged_ = true;
  const Rect now_at = Bounds();
  const Point at = place ? *place : Point{now_at.left, now_at.top};
  place_.MoveItself(at.x, at.y);
}

}  // namespace keypad
