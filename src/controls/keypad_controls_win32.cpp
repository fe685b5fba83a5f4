#include "controls/keypad_controls_win32.h"

#include "controls/label_win32.h"
#include "controls/pointer_messages.h"
#include "controls/touch.h"
#include "controls/touch_win32.h"
#include "foundation/text_win32.h"
#include "foundation/window_messages.h"

namespace keypad {

namespace {

DWORD ControlStyle(ControlKind kind) {
  const DWORD common = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;
  switch (kind) {
    case ControlKind::kButton:
      return common | WS_TABSTOP | BS_PUSHBUTTON | BS_CENTER | BS_VCENTER | BS_MULTILINE;
    case ControlKind::kCheckBox:
      return common | WS_TABSTOP | BS_AUTOCHECKBOX | BS_MULTILINE;
    case ControlKind::kLabel:
      return common;
  }
  return common;
}

}  // namespace

KeypadControls::KeypadControls(const Edition& edition, HeldKeyInput& held_key)
    : edition_(edition),
      held_key_(held_key),
      touch_(edition),
      tags_(edition.controls.size()),
      control_procs_(edition.controls.size()) {}

void KeypadControls::Create(HWND keypad, HINSTANCE instance, WNDPROC subclass, ControlScale& scale) {
  keypad_ = keypad;
  touch_.SetWindows(keypad, &controls_);
  RegisterLabelClass(instance);
  for (size_t i = 0; i < edition_.controls.size(); ++i) {
    const ControlSpec& c = edition_.controls[i];
    const wchar_t* cls = c.kind == ControlKind::kLabel ? kLabelClass : L"BUTTON";
    HWND control = CreateWindowExW(
        0, cls, Widen(c.caption).c_str(), ControlStyle(c.kind), c.left, c.top, c.width, c.height, keypad,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(kFirstControlId + i)), instance, nullptr);
    // In front of the control's own procedure, which is kept here: comctl32's
    // subclass chain would look its data up as a window property on every
    // message, under Wine a round trip to the server each.
    control_procs_[i] = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(subclass)));
    // The same answer for a touch as OnMessage gives.
    HoldGestureStatus(control, touch::GestureStatus(c));
    controls_.push_back(control);
    scale.SetFont(i, edition_);
  }
}

LRESULT KeypadControls::OnMessage(int index, HWND control, UINT msg, WPARAM wp, LPARAM lp) {
  const WNDPROC own = control_procs_[index];
  switch (msg) {
    case touch::kQuerySystemGestureStatus:
      return touch::GestureStatus(edition_.controls[index]);
    case pointer::kActivate:
      // Asked of the control under a pointer; the system's default handling
      // passes it on to the keypad, which is never activated, but not every
      // system's does.
      if (started_) return pointer::kNoActivate;
      break;
    case pointer::kEnter:
    case pointer::kDown:
    case pointer::kUpdate:
    case pointer::kUp:
    case pointer::kLeave:
    case pointer::kCaptureChanged:
      // A touch taken here must not reach the system's default handling,
      // which would make mouse input of it.
      if (started_ && touch_.OnPointerMessage(index, msg, wp, lp)) return 0;
      break;
    case WM_RBUTTONUP:
      // Opened from the main window's queue rather than inside this button's
      // message, so a typing code button's wait runs the editor like any message.
      if (edition_.controls[index].action == Action::kCodeButton)
        PostMessageW(keypad_, kEditCodeButton, index, 0);
      break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      // The button presses itself (and takes the pointer) first.
      const LRESULT result = CallWindowProcW(own, control, msg, wp, lp);
      if (started_) held_key_.Pressed(edition_, index, control);
      return result;
    }
    case WM_LBUTTONUP: {
      // The click the lift brings (if any) comes inside the button's own
      // handling, and finds out there whether the held key already went out.
      held_key_.Lifting();
      const LRESULT result = CallWindowProcW(own, control, msg, wp, lp);
      held_key_.Lifted();
      return result;
    }
    case WM_CAPTURECHANGED:
    case WM_SHOWWINDOW:
    case WM_DESTROY:
      // Only the held key's own loss of the pointer, hiding or end ends its
      // hold; such a message to any other control leaves it alone.
      held_key_.ControlLost(index);
      break;
  }
  return CallWindowProcW(own, control, msg, wp, lp);
}

int KeypadControls::Index(const std::string& name) const {
  return FindControl(edition_, name);
}

HWND KeypadControls::Control(const std::string& name) const {
  const int i = Index(name);
  return i < 0 ? nullptr : controls_[i];
}

std::string KeypadControls::Caption(const std::string& control) const {
  HWND h = Control(control);
  if (!h) return {};
  std::wstring text(GetWindowTextLengthW(h) + 1, L'\0');
  text.resize(GetWindowTextW(h, text.data(), static_cast<int>(text.size())));
  return Narrow(text);
}

void KeypadControls::SetCaption(const std::string& control, const std::string& text) {
  SetWindowTextW(Control(control), Widen(text).c_str());
}

std::string KeypadControls::Tag(const std::string& control) const {
  const int i = Index(control);
  return i < 0 ? std::string() : tags_[i];
}

void KeypadControls::SetTag(const std::string& control, const std::string& text) {
  const int i = Index(control);
  if (i >= 0) tags_[i] = text;
}

bool KeypadControls::Checked(const std::string& control) const {
  return SendMessageW(Control(control), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void KeypadControls::SetChecked(const std::string& control, bool checked) {
  SendMessageW(Control(control), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

void KeypadControls::Show(const std::string& control, bool show) {
  ShowWindow(Control(control), show ? SW_SHOW : SW_HIDE);
}

void KeypadControls::Move(const std::string& control, int left, int top) {
  SetWindowPos(Control(control), nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace keypad
