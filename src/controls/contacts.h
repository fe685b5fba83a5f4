// Touch contacts over the keypad's keys, each a finger of its own. Windows
// turns only the primary touch into mouse input for a window that does not
// read touch itself: a second finger that lands before the first lifts, or
// any finger while a palm rests on the screen, would type nothing. Read as
// pointers, every contact on a key behaves as a tap does with the mouse: its
// key shows pressed while the contact is on it and goes out at the lift over
// the same key; a contact that slides off sends nothing.
//
// Overlapping contacts on different keys each give their key, in the order
// they lift; contacts on one key give it once. A repeatable key held by its
// contact repeats (the keys' own hold, keys/key_repeat.h); another contact
// that presses a key stops that repeat. A code button held still by its
// contact for the press-and-hold time (below) opens its editor instead of
// typing. A cancelled contact (the system took it for a gesture, or lost it)
// sends nothing.
#pragma once

#include <cstdint>
#include <vector>

#include "editions/edition.h"

namespace keypad {

// How long a code button's contact is held still to open its editor. Windows
// offers no documented way to read its own press-and-hold time for touch (it
// keeps it as undocumented slider positions), so the keypad holds its own,
// well beyond a trader's tap.
constexpr int kPressAndHoldMs = 800;

// What the contacts may do to the keypad.
class ContactDesk {
 public:
  virtual ~ContactDesk() = default;
  // The control at `index` looks pressed, or no longer.
  virtual void ShowPressed(int index, bool pressed) = 0;
  // The control's click, as a mouse click's at the lift: the key goes out,
  // the check box toggles.
  virtual void Click(int index) = 0;
  // The repeatable key at `index` is held by a contact: its repeat starts at
  // the keyboard's delay. Stopped, no more keys go out while held.
  virtual void StartRepeat(int index) = 0;
  virtual void StopRepeat() = 0;
  // Whether the key at `index` went out while held, so its lift sends nothing.
  virtual bool WentOutWhileHeld(int index) = 0;
  // The system's press-and-hold time for the contact starts, or is called off.
  virtual void StartHoldTime(std::uint32_t contact) = 0;
  virtual void StopHoldTime(std::uint32_t contact) = 0;
  // A code button held: its editor opens, as at a right click.
  virtual void OpenEditor(int index) = 0;
};

class Contacts {
 public:
  Contacts(const Edition& edition, ContactDesk& desk) : edition_(edition), desk_(desk) {}

  // Whether a contact that lands on the control at `index` (-1: none) is
  // read here: on a button or a check box. Elsewhere (the background, the
  // label, the target line, the caption) the system's own handling keeps it,
  // so a tap or a drag does there what it does with the mouse.
  bool Takes(int index) const;

  // A contact landed on the control at `index` (one Takes).
  void Down(std::uint32_t contact, int index);
  // The contact moved; `under` is the control under it now (-1: none).
  void Moved(std::uint32_t contact, int under);
  // The contact lifted over `under`.
  void Up(std::uint32_t contact, int under);
  // The contact was cancelled, or the keypad lost it.
  void Cancelled(std::uint32_t contact);
  // The press-and-hold time of the contact ran out.
  void HoldTimeOver(std::uint32_t contact);
  // The keypad is hidden or closing: every contact ends and sends nothing.
  void CancelAll();

  // Whether a contact is still on the key at `index` (a repeat goes on).
  bool OnKey(int index) const;
  // Whether any contact is down, or this one.
  bool Any() const { return !contacts_.empty(); }
  bool Has(std::uint32_t contact) const;

 private:
  struct Contact {
    std::uint32_t id;
    int index;         // the control it landed on
    bool over = true;  // still over that control
    bool timing = false;
    bool edited = false;    // held long: the editor opened instead of a key
    bool went_out = false;  // its key went out while held: the lift sends nothing more
  };
  Contact* Find(std::uint32_t contact);
  // Ends the contact; `sends`: it lifted over its control.
  void End(std::uint32_t contact, bool sends);
  bool OthersOn(int index, std::uint32_t but) const;
  bool Given(int index) const;
  // The repeat stops, remembering on its contact whether its key went out:
  // the held key forgets that at the next hold, which another finger may
  // start before this one lifts.
  void StopRepeat();
  // Tells the desk when the control at `index` comes to look pressed or not.
  void Look(int index);

  const Edition& edition_;
  ContactDesk& desk_;
  std::vector<Contact> contacts_;
  std::vector<int> given_;  // keys that went out once while contacts are still on them
  std::vector<int> shown_;  // controls shown pressed
  std::uint32_t repeating_ = 0;
  bool repeat_ = false;
};

}  // namespace keypad
