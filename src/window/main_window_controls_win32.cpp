// What a handler may do to the main window (the Window seam): its controls'
// captions, tags and check marks, by name, and its outer size.
#include <algorithm>

#include "foundation/dpi_win32.h"
#include "foundation/text_win32.h"
#include "place/keypad_size.h"
#include "place/layout_modes.h"
#include "place/window_frame.h"
#include "window/commands.h"
#include "window/main_window_win32.h"

namespace keypad {

int MainWindow::Index(const std::string& name) const {
  return FindControl(edition_, name);
}

HWND MainWindow::Control(const std::string& name) const {
  const int i = Index(name);
  return i < 0 ? nullptr : controls_[i];
}

std::string MainWindow::Caption(const std::string& control) {
  HWND h = Control(control);
  if (!h) return {};
  std::wstring text(GetWindowTextLengthW(h) + 1, L'\0');
  text.resize(GetWindowTextW(h, text.data(), static_cast<int>(text.size())));
  return Narrow(text);
}

void MainWindow::SetCaption(const std::string& control, const std::string& text) {
  SetWindowTextW(Control(control), Widen(text).c_str());
}

std::string MainWindow::Tag(const std::string& control) {
  const int i = Index(control);
  return i < 0 ? std::string() : tags_[i];
}

void MainWindow::SetTag(const std::string& control, const std::string& text) {
  const int i = Index(control);
  if (i >= 0) tags_[i] = text;
}

bool MainWindow::Checked(const std::string& control) {
  return SendMessageW(Control(control), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void MainWindow::SetChecked(const std::string& control, bool checked) {
  SendMessageW(Control(control), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

void MainWindow::ShowControl(const std::string& control, bool show) {
  ShowWindow(Control(control), show ? SW_SHOW : SW_HIDE);
}

void MainWindow::MoveControl(const std::string& control, int left, int top) {
  SetWindowPos(Control(control), nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

Size MainWindow::OuterSize() {
  return laid_out_;
}

// Recorded; the window takes it in one move of its own, at the scale of the
// monitor it then lies on: at once, or once the layout or the handler under
// way has set every size and caption (a change of scale the move brings
// then finds the arrangement whole), or before the first show at the show.
void MainWindow::SetOuterSize(int width, int height) {
  laid_out_ = {width, height};
  if (!recording_sizes_ && started_) ApplyLaidOutSize();
}

// A toggle sets the width, the height and the captions one by one: the
// window takes its new size once, with all of them in place.
void MainWindow::ClickControl(int index) {
  const Size before = laid_out_;
  const bool was_recording = recording_sizes_;
  recording_sizes_ = true;
  OnControlClicked(*keypad_, index);
  recording_sizes_ = was_recording;
  if (laid_out_.width != before.width || laid_out_.height != before.height) ApplyLaidOutSize();
}

// At the new scale, recorded only: the move that follows gives the window
// its size there.
void MainWindow::KeepArrangement(const Edition& before) {
  const bool was_recording = recording_sizes_;
  recording_sizes_ = true;
  KeepLayoutAcrossDpiChange(*keypad_, before);
  recording_sizes_ = was_recording;
}

void MainWindow::ApplyLaidOutSize() {
  const Rect now = Bounds();
  place_.MoveItself(now.left, now.top);
}

Size MainWindow::OuterSizeOn(Size table, int monitor_dpi) {
  return OuterSizeOnMonitor(table, KeypadDpi(monitor_dpi, size_), WindowFrameAt(hwnd_, monitor_dpi),
                            monitor_dpi);
}

Size MainWindow::LargestOuterSize() {
  const Edition& e = edition_;
  return OuterSizeOn({std::max({e.width, e.compact_width, e.design_width}),
                      std::max({e.extended_height, e.compact_height, e.design_height})},
                     monitor_dpi_);
}

void MainWindow::SetOuterWidth(int width) {
  SetOuterSize(width, OuterSize().height);
}
void MainWindow::SetOuterHeight(int height) {
  SetOuterSize(OuterSize().width, height);
}

void MainWindow::SetWindowCaption(const std::string& text) {
  SetWindowTextW(hwnd_, Widen(text).c_str());
}

}  // namespace keypad
