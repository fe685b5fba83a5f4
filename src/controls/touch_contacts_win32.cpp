#include "controls/touch_contacts_win32.h"

#include <windowsx.h>

#include "controls/pointer_kind_win32.h"
#include "controls/pointer_messages.h"
#include "controls/touch_win32.h"
#include "foundation/window_messages.h"

namespace keypad {

TouchContacts::TouchContacts(const Edition& edition) : edition_(edition), contacts_(edition, *this) {}

void TouchContacts::SetWindows(HWND keypad, const std::vector<HWND>* controls) {
  keypad_ = keypad;
  controls_ = controls;
  held_key_.SetWindow(keypad);
}

bool TouchContacts::OnPointerMessage(int index, UINT msg, WPARAM wp, LPARAM lp) {
  const std::uint32_t id = LOWORD(wp);
  // Only a touch is read here: the mouse and the pen keep the buttons' own
  // path. Its entering and leaving go where its landing goes, to the control
  // they are sent to; everything after its landing follows the contact
  // (which the contacts know).
  const bool comes_or_goes = msg == pointer::kEnter || msg == pointer::kLeave;
  if ((msg == pointer::kDown || comes_or_goes) && PointerKindOf(id) != pointer::Kind::kTouch) return false;
  // A lost capture carries no point; the contact ends there anyway.
  int under = index;
  if (!comes_or_goes && msg != pointer::kCaptureChanged)
    under = ControlIndexAt(keypad_, {GET_X_LPARAM(lp), GET_Y_LPARAM(lp)});
  return pointer::Handle(contacts_, msg, wp, under);
}

bool TouchContacts::OnTimer(UINT_PTR timer, Keypad* k) {
  if (held_key_.OnTimer(timer, k)) return true;
  if (timer < kContactHoldTimers || timer > kContactHoldTimers + 0xFFFF) return false;
  KillTimer(keypad_, timer);
  contacts_.HoldTimeOver(static_cast<std::uint32_t>(timer - kContactHoldTimers));
  return true;
}

HWND TouchContacts::Control(int index) const {
  return controls_ && index >= 0 && index < static_cast<int>(controls_->size()) ? (*controls_)[index]
                                                                                : nullptr;
}

// The pushed look the button takes under the mouse, without the capture and
// the focus a mouse press brings.
void TouchContacts::ShowPressed(int index, bool pressed) {
  SendMessageW(Control(index), BM_SETSTATE, pressed ? TRUE : FALSE, 0);
}

// What the button's own click at a mouse lift does: a check box toggles, and
// the keypad hears of the click.
void TouchContacts::Click(int index) {
  HWND control = Control(index);
  if (!control) return;
  if (edition_.controls[index].kind == ControlKind::kCheckBox) {
    const bool checked = SendMessageW(control, BM_GETCHECK, 0, 0) == BST_CHECKED;
    SendMessageW(control, BM_SETCHECK, checked ? BST_UNCHECKED : BST_CHECKED, 0);
  }
  PostMessageW(keypad_, kContactClicked, static_cast<WPARAM>(index), 0);
}

void TouchContacts::StartRepeat(int index) {
  held_key_.Touched(edition_, index, [this, index] { return contacts_.OnKey(index); });
}

void TouchContacts::StopRepeat() {
  held_key_.Stop();
}

bool TouchContacts::WentOutWhileHeld(int index) {
  return !held_key_.ClickSends(index);
}

void TouchContacts::StartHoldTime(std::uint32_t contact) {
  SetTimer(keypad_, kContactHoldTimers + contact, kPressAndHoldMs, nullptr);
}

void TouchContacts::StopHoldTime(std::uint32_t contact) {
  KillTimer(keypad_, kContactHoldTimers + contact);
}

// As at a right click: from the main window's queue.
void TouchContacts::OpenEditor(int index) {
  PostMessageW(keypad_, kEditCodeButton, static_cast<WPARAM>(index), 0);
}

}  // namespace keypad
