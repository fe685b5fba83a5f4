// The system's pointer messages (Windows 8 and later) as the contacts read
// them: which contact, what happened to it, and whether the keypad takes it
// rather than letting the system turn it into mouse input.
#pragma once

#include <cstdint>

#include "controls/contacts.h"

namespace keypad::pointer {

// winuser.h, named here so the program builds with any SDK version.
constexpr unsigned kUpdate = 0x0245;          // WM_POINTERUPDATE
constexpr unsigned kDown = 0x0246;            // WM_POINTERDOWN
constexpr unsigned kUp = 0x0247;              // WM_POINTERUP
constexpr unsigned kCaptureChanged = 0x024C;  // WM_POINTERCAPTURECHANGED
// A contact comes over a window just before it lands, and leaves it after
// its lift.
constexpr unsigned kEnter = 0x0249;  // WM_POINTERENTER
constexpr unsigned kLeave = 0x024A;  // WM_POINTERLEAVE
// Asked of the window under a pointer that would activate it, and the answer
// that it does not (PA_NOACTIVATE).
constexpr unsigned kActivate = 0x024B;  // WM_POINTERACTIVATE
constexpr long kNoActivate = 3;
// The high word of wParam: the message's flags.
constexpr std::uint32_t kCanceledFlag = 0x8000;  // POINTER_MESSAGE_FLAG_CANCELED

// What kind of device a pointer is.
enum class Kind { kOther, kTouch, kPen, kMouse };
// The system's POINTER_INPUT_TYPE (PT_TOUCH ...) as a Kind.
Kind KindOfInputType(std::uint32_t type);

// Hands one pointer message of a touch contact to `contacts`: `under` is the
// control under the contact's point (-1: none); for its entering and leaving,
// the control they are sent to. Every message of a contact goes one way, all
// to the keypad or all to the system's default handling: Windows leaves
// undefined what it makes of a pointer whose messages are only partly taken. True where the keypad took
// the message, which must then not reach the system's default handling (it
// would make mouse input of the primary contact); false where the message is
// none of these, or the contact is not the keypad's to read (it landed on the
// background, the label, the line: the system's handling does what a tap or
// drag does there).
bool Handle(Contacts& contacts, unsigned message, std::uintptr_t wparam, int under);

}  // namespace keypad::pointer
