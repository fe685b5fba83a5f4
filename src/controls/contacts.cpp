#include "controls/contacts.h"

#include <algorithm>

#include "keys/key_repeat.h"

namespace keypad {

bool Contacts::Takes(int index) const {
  if (index < 0 || index >= static_cast<int>(edition_.controls.size())) return false;
  const ControlKind kind = edition_.controls[index].kind;
  return kind == ControlKind::kButton || kind == ControlKind::kCheckBox;
}

Contacts::Contact* Contacts::Find(std::uint32_t contact) {
  for (Contact& c : contacts_) {
    if (c.id == contact) return &c;
  }
  return nullptr;
}

bool Contacts::Has(std::uint32_t contact) const {
  return std::any_of(contacts_.begin(), contacts_.end(), [&](const Contact& c) { return c.id == contact; });
}

bool Contacts::OthersOn(int index, std::uint32_t but) const {
  return std::any_of(contacts_.begin(), contacts_.end(),
                     [&](const Contact& c) { return c.id != but && c.index == index; });
}

bool Contacts::Given(int index) const {
  return std::find(given_.begin(), given_.end(), index) != given_.end();
}

bool Contacts::OnKey(int index) const {
  return std::any_of(contacts_.begin(), contacts_.end(),
                     [&](const Contact& c) { return c.index == index && c.over; });
}

void Contacts::Down(std::uint32_t contact, int index) {
  if (!Takes(index)) return;
  if (Find(contact)) End(contact, false);  // the system lost its lift
  const bool first_on_key = !OthersOn(index, contact);
  contacts_.push_back({contact, index});
  // A finger that presses a key stops a key another finger holds (counted
  // on, so a held key that went out is not given again by this one).
  StopRepeat();
  Look(index);
  Contact& c = contacts_.back();
  const ControlSpec& control = edition_.controls[index];
  if (first_on_key && RepeatsWhenHeld(control)) {
    repeat_ = true;
    repeating_ = contact;
    desk_.StartRepeat(index);
  }
  if (control.action == Action::kCodeButton) {
    c.timing = true;
    desk_.StartHoldTime(contact);
  }
}

void Contacts::Moved(std::uint32_t contact, int under) {
  Contact* c = Find(contact);
  if (!c) return;
  const bool over = under == c->index;
  if (over == c->over) return;
  c->over = over;
  Look(c->index);
  if (!over) {
    // Slid off: nothing goes out, however long it was held.
    if (repeating_ == contact) StopRepeat();
    if (c->timing) {
      c->timing = false;
      desk_.StopHoldTime(contact);
    }
  }
}

// A control looks pressed while a contact is over it, but for one whose
// editor opened: told only when that changes.
void Contacts::Look(int index) {
  const bool pressed = std::any_of(contacts_.begin(), contacts_.end(),
                                   [&](const Contact& c) { return c.index == index && c.over && !c.edited; });
  const auto shown = std::find(shown_.begin(), shown_.end(), index);
  if (pressed == (shown != shown_.end())) return;
  if (pressed) {
    shown_.push_back(index);
  } else {
    shown_.erase(shown);
  }
  desk_.ShowPressed(index, pressed);
}

void Contacts::StopRepeat() {
  if (!repeat_) return;
  repeat_ = false;
  if (Contact* c = Find(repeating_); c && desk_.WentOutWhileHeld(c->index)) {
    c->went_out = true;
    // Another finger on the same key gives it no second time.
    if (OthersOn(c->index, c->id) && !Given(c->index)) given_.push_back(c->index);
  }
  desk_.StopRepeat();
}

void Contacts::CancelAll() {
  while (!contacts_.empty()) End(contacts_.back().id, false);
}

void Contacts::Up(std::uint32_t contact, int under) {
  Contact* c = Find(contact);
  if (!c) return;
  End(contact, under == c->index);
}

void Contacts::Cancelled(std::uint32_t contact) {
  End(contact, false);
}

void Contacts::HoldTimeOver(std::uint32_t contact) {
  Contact* c = Find(contact);
  if (!c || !c->timing) return;
  c->timing = false;
  if (!c->over) return;
  c->edited = true;
  const int index = c->index;
  Look(index);
  desk_.OpenEditor(index);
}

void Contacts::End(std::uint32_t contact, bool sends) {
  if (!Find(contact)) return;
  // A key that went out while held sends nothing more at its lift.
  if (repeat_ && repeating_ == contact) StopRepeat();
  const auto it =
      std::find_if(contacts_.begin(), contacts_.end(), [&](const Contact& c) { return c.id == contact; });
  const Contact c = *it;
  contacts_.erase(it);
  if (c.timing) desk_.StopHoldTime(contact);
  const bool click = sends && c.over && !c.edited && !c.went_out && !Given(c.index);
  Look(c.index);
  const bool others_on = OthersOn(c.index, contact);
  if (click) {
    if (others_on) given_.push_back(c.index);
    desk_.Click(c.index);
  }
  if (!others_on) given_.erase(std::remove(given_.begin(), given_.end(), c.index), given_.end());
}

}  // namespace keypad
