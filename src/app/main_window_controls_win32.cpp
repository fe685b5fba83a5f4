// What a handler may do to the main window (the Window seam): its controls'
// captions, tags and check marks, by name, and its outer size.
#include "app/main_window_win32.h"
#include "app/text_win32.h"

namespace keypad {

// Position in the edition's table, negative for an unknown name; controls_ and tags_ are indexed
// the same way.
int MainWindow::Index(const std::string& name) const {
  return FindControl(edition_, name);
}

// Null for an unknown name, so the system calls below act on no window and the setters change
// nothing.
HWND MainWindow::Control(const std::string& name) const {
  const int i = Index(name);
  return i < 0 ? nullptr : controls_[i];
}

std::string MainWindow::Caption(const std::string& control) {
  HWND h = Control(control);
  if (!h) return {};
  // One extra character for the terminating null. The string is then cut to the count
  // GetWindowTextW actually copied.
  std::wstring text(GetWindowTextLengthW(h) + 1, L'\0');
  text.resize(GetWindowTextW(h, text.data(), static_cast<int>(text.size())));
  return Narrow(text);
}

void MainWindow::SetCaption(const std::string& control, const std::string& text) {
  SetWindowTextW(Control(control), Widen(text).c_str());
}

// Tags are kept only in this object's table, not in the control; an unknown name reads as empty.
std::string MainWindow::Tag(const std::string& control) {
  const int i = Index(control);
  return i < 0 ? std::string() : tags_[i];
}

void MainWindow::SetTag(const std::string& control, const std::string& text) {
  const int i = Index(control);
  // Setting the tag of an unknown name is ignored.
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
  // Left and top are in the parent's client coordinates; SWP_NOSIZE keeps the control's size.
  SetWindowPos(Control(control), nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The outer size includes border and title bar: a rect from 100,50 to 420,290 gives 320 by 240.
Size MainWindow::OuterSize() {
  RECT rc;
  GetWindowRect(hwnd_, &rc);
  return {rc.right - rc.left, rc.bottom - rc.top};
}

void MainWindow::SetOuterSize(int width, int height) {
  SetWindowPos(hwnd_, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Each one-sided setter reads the current outer size first, so the other dimension stays as it is.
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
