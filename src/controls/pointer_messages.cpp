#include "controls/pointer_messages.h"

namespace keypad::pointer {

Kind KindOfInputType(std::uint32_t type) {
  switch (type) {
    case 2:  // PT_TOUCH
      return Kind::kTouch;
    case 3:  // PT_PEN
      return Kind::kPen;
    case 4:  // PT_MOUSE
    case 5:  // PT_TOUCHPAD: it moves the mouse pointer, and is read as the mouse
      return Kind::kMouse;
  }
  return Kind::kOther;
}

bool Handle(Contacts& contacts, unsigned message, std::uintptr_t wparam, int under) {
  const std::uint32_t contact = static_cast<std::uint32_t>(wparam & 0xFFFF);
  const std::uint32_t flags = static_cast<std::uint32_t>((wparam >> 16) & 0xFFFF);
  switch (message) {
    case kDown:
      if (!contacts.Takes(under)) return false;
      contacts.Down(contact, under);
      return true;
    case kEnter:
    case kLeave:
      // Nothing to do, but taken as the contact's other messages are.
      return contacts.Takes(under);
    case kUpdate:
    case kUp:
    case kCaptureChanged:
      if (!contacts.Has(contact)) return false;
      // Cancelled, or its window lost it: nothing goes out.
      if (message == kCaptureChanged || (flags & kCanceledFlag)) {
        contacts.Cancelled(contact);
      } else if (message == kUpdate) {
        contacts.Moved(contact, under);
      } else {
        contacts.Up(contact, under);
      }
      return true;
  }
  return false;
}

}  // namespace keypad::pointer
