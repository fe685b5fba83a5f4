// Touch contacts on the keypad's controls, read as pointers (Windows 8 and
// later): the system's side of Contacts. A contact that lands on a key or a
// check box is the keypad's own from its WM_POINTERDOWN to its lift, and its
// messages never reach the system's default handling, which would make mouse
// input of the primary one -- so a second finger types too, a palm resting
// elsewhere blocks nothing, and the mouse pointer stays where it was. The
// mouse and the pen keep the buttons' own path.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

#include "controls/contacts.h"
#include "editions/edition.h"
#include "foundation/window_messages.h"
#include "keys/held_key_win32.h"
#include "seam/keypad.h"

namespace keypad {

class TouchContacts : private ContactDesk {
 public:
  // `edition` is the table at the keypad's DPI, which its layout keeps current.
  explicit TouchContacts(const Edition& edition);
  TouchContacts(const TouchContacts&) = delete;
  TouchContacts& operator=(const TouchContacts&) = delete;

  // The keypad's window, which carries the hold timers and takes the clicks,
  // and its controls by the table's index.
  void SetWindows(HWND keypad, const std::vector<HWND>* controls);
  // A pointer message to the control at `index`: true where the keypad took
  // it, and the control answers 0 without its own handling.
  bool OnPointerMessage(int index, UINT msg, WPARAM wp, LPARAM lp);
  // One of the keypad's timers fired: true where it was a contact's hold time
  // or the pace of a key a contact holds (which sends nothing before the
  // keypad is attached).
  bool OnTimer(UINT_PTR timer, Keypad* k);
  // The keypad is hidden or closing: every contact ends, sending nothing.
  void CancelAll() { contacts_.CancelAll(); }

 private:
  void ShowPressed(int index, bool pressed) override;
  void Click(int index) override;
  void StartRepeat(int index) override;
  void StopRepeat() override;
  bool WentOutWhileHeld(int index) override;
  void StartHoldTime(std::uint32_t contact) override;
  void StopHoldTime(std::uint32_t contact) override;
  void OpenEditor(int index) override;

  HWND Control(int index) const;

  const Edition& edition_;
  HeldKeyInput held_key_{kTouchHeldKeyTimer};
  Contacts contacts_;
  HWND keypad_ = nullptr;
  const std::vector<HWND>* controls_ = nullptr;
};

}  // namespace keypad
