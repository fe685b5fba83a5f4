// The keypad's controls, made from the edition's table: buttons, check boxes
// and skin labels, addressed by their names. Each one's messages pass through
// the keypad first, so that a press can start a held key, a right click can
// open a code button's editor, a touch gets the keypad's answer before the
// control's own handling and each touch contact is read as a finger of its own.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "controls/touch_contacts_win32.h"
#include "editions/edition.h"
#include "keys/held_key_win32.h"
#include "place/scale_win32.h"

namespace keypad {

class KeypadControls {
 public:
  // `edition` is the table at the keypad's DPI, which its layout keeps current.
  KeypadControls(const Edition& edition, HeldKeyInput& held_key);
  KeypadControls(const KeypadControls&) = delete;
  KeypadControls& operator=(const KeypadControls&) = delete;

  // Made on `keypad`, each with `subclass` in front of its own procedure
  // (which hands the message on to OnMessage) and with its font from `scale`.
  void Create(HWND keypad, HINSTANCE instance, WNDPROC subclass, ControlScale& scale);
  // From the end of start-up on, a press may start a held key.
  void Start() { started_ = true; }
  // A message to the control at `index`, before its own procedure has it.
  LRESULT OnMessage(int index, HWND control, UINT msg, WPARAM wp, LPARAM lp);
  // One of the keypad's timers fired: true where it was the controls' own.
  bool OnTimer(UINT_PTR timer, Keypad* k) { return touch_.OnTimer(timer, k); }
  // The keypad is hidden or closing: no touch on a control sends anything more.
  void Stop() { touch_.CancelAll(); }

  // By the index of the edition's table.
  const std::vector<HWND>& handles() const { return controls_; }
  int count() const { return static_cast<int>(controls_.size()); }

  // What a handler may do to a control, by its name (GBK); a name the table
  // does not have reads as empty and changes nothing.
  std::string Caption(const std::string& control) const;
  void SetCaption(const std::string& control, const std::string& text);
  std::string Tag(const std::string& control) const;
  void SetTag(const std::string& control, const std::string& text);
  bool Checked(const std::string& control) const;
  void SetChecked(const std::string& control, bool checked);
  void Show(const std::string& control, bool show);
  void Move(const std::string& control, int left, int top);

 private:
  int Index(const std::string& name) const;
  HWND Control(const std::string& name) const;

  const Edition& edition_;
  HeldKeyInput& held_key_;
  TouchContacts touch_;
  HWND keypad_ = nullptr;
  std::vector<HWND> controls_;
  std::vector<std::string> tags_;
  std::vector<WNDPROC> control_procs_;  // each control's own procedure, by control index
  bool started_ = false;
};

}  // namespace keypad
