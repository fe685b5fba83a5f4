// What the keypad answers when the system asks which gestures a touch on it
// may start (WM_TABLET_QUERYSYSTEMGESTURESTATUS, asked of the window under
// the finger). With press-and-hold on, the system holds back a touch's
// mouse-down until it knows the touch is not the start of a press-and-hold
// (the touch form of a right click): the button shows no pressed look while
// touched, and a touch held a little long becomes a right click -- on a fixed
// key, a key lost. So every control but the code buttons, and the window's
// background (where a press moves the window), turn it off; the code buttons
// keep it, as a long touch is the right click that opens their editor.
// Flicks (quick strokes the system turns into scrolling or paging keys) are
// off everywhere: a finger sliding off a key must not type anything.
#pragma once

#include <cstdint>

#include "editions/edition.h"

namespace keypad::touch {

// The system's question (tpcshrd.h; lParam: the touch's screen point), and
// the window property its default answer is read from.
constexpr unsigned kQuerySystemGestureStatus = 0x02CC;  // WM_TABLET_QUERYSYSTEMGESTURESTATUS
constexpr wchar_t kGestureProperty[] = L"MicrosoftTabletPenServiceProperty";

constexpr std::uint32_t kDisablePressAndHold = 0x00000001;  // TABLET_DISABLE_PRESSANDHOLD
constexpr std::uint32_t kDisableFlicks = 0x00010000;        // TABLET_DISABLE_FLICKS

// The answer of the control.
std::uint32_t GestureStatus(const ControlSpec& control);
// The answer of the main window, for its own background.
std::uint32_t BackgroundGestureStatus();
// The main window's answer for a touch on the control at `index` (-1, or
// any index that names no control: the background). The system may ask the
// main window about a point over one of its controls, and the answer must be
// the one the control under the finger gives.
std::uint32_t GestureStatusAt(const Edition& edition, int index);

}  // namespace keypad::touch
