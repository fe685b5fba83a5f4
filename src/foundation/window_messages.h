// The keypad's own message and timer numbers, for its main window: the
// messages the window posts or sends itself, and the timers it runs. Every
// one is written here once, so no two concerns can pick the same number.
// (The tray's callback message is in shared_names.h: the test programs post
// it too.)
#pragma once

#include <windows.h>

#include "foundation/shared_names.h"

namespace keypad {

// ---- messages (WM_APP + n) ---------------------------------------------------------------

// A code button was right-clicked; wParam: its control index. Opened from
// the main window's queue rather than inside the button's own message, so a
// typing code button's wait runs the editor like any message.
constexpr UINT kEditCodeButton = WM_APP + 1;
// A click's sound is queued (media/click_queue_win32).
constexpr UINT kPlayQueuedClicks = WM_APP + 2;
// The foreground moved to another program: look at once whether a window
// buries the keypad (other_windows/stay_on_top_win32).
constexpr UINT kCheckOnTop = WM_APP + 3;
// The title of the window in front changed: the target line looks again
// (target/target_line_win32).
constexpr UINT kTargetLineLook = WM_APP + 4;
// The target line was tapped: it pins or unpins.
constexpr UINT kTargetLineTapped = WM_APP + 5;
// The Task Scheduler answered on the worker's thread; wParam: the packed
// answer (tray/autostart_task_win32).
constexpr UINT kAutostartAnswered = WM_APP + 6;
// A touch contact lifted over the control it pressed; wParam: the control's
// index. Handled from the main window's queue, as a right click's editor is,
// so that a code button's wait does not run inside the contacts' own message.
constexpr UINT kContactClicked = WM_APP + 7;

// ---- the tray menu's items --------------------------------------------------------------

// An item's id is this plus its command's number (tray/tray_menu.h). The menu
// returns the id chosen rather than sending WM_COMMAND, so these never meet
// the controls' ids; apart from them all the same.
constexpr UINT kFirstTrayMenuId = 0x7000;

static_assert(kTrayMessage == WM_APP + 100, "the tray message is one of the program's own");

// ---- timers (all on the main window) -------------------------------------------------------

// Whether a window buries the keypad, looked at every so often.
constexpr UINT_PTR kOnTopTimer = 1;
// The pace of a held key. On the main window, not on the key's own: the
// system's button class may run timers of its own on its windows, and a
// message meant for one of them must never be taken for ours.
constexpr UINT_PTR kHeldKeyTimer = 2;
// The same for a key held by a touch contact.
constexpr UINT_PTR kTouchHeldKeyTimer = 8;
// A move the system makes at the user's hand (a window manager's drag) is
// kept once the pointer's button is up: looked at every so often meanwhile.
constexpr UINT_PTR kPlaceTimer = 3;
// The displays changed: looked at once they have settled.
constexpr UINT_PTR kDisplaysTimer = 4;
// Where the system reports no other program's change of the foreground
// (Wine), the target line looks at the window in front this often.
constexpr UINT_PTR kTargetLineTimer = 5;
// A notice on the target line ends.
constexpr UINT_PTR kTargetLineNoticeTimer = 6;
// A change of the start-with-Windows task is still unanswered.
constexpr UINT_PTR kAutostartTimer = 7;
// A touch contact's press-and-hold time: one timer per contact, numbered from
// here by the contact's pointer id (a 16-bit number).
constexpr UINT_PTR kContactHoldTimers = 0x10000;

}  // namespace keypad
