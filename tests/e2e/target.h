// The names by which the tests find target.exe's window and its edit box.
#pragma once

namespace e2e_target {

constexpr wchar_t kClass[] = L"KeypadE2ETarget";
constexpr int kEditId = 100;

// Posted to the target's window: opens one of the windows a terminal opens
// above the others (wParam: which, lParam: the screen point, x in the low
// word), and closes it again. The loops of the menu and of the alert run
// inside the open message.
constexpr unsigned int kOpenPassingWindow = 0x8000 + 10;  // WM_APP + 10
constexpr unsigned int kClosePassingWindow = 0x8000 + 11;
// Sent to the target's window: the lParam of the last WM_KEYDOWN (lParam 0)
// or WM_KEYUP (lParam 1) its thread got for virtual key wParam, 0 when none
// since the last kForgetKeys.
constexpr unsigned int kKeyMessageLParam = 0x8000 + 12;
constexpr unsigned int kForgetKeys = 0x8000 + 13;
// Sent to the target's window, answered by its thread about its own keyboard
// layout: kLoadLayout loads and activates the layout of number wParam (0x40C:
// "0000040C", French) with LoadKeyboardLayoutW and answers the HKL it gave;
// kThreadLayout answers GetKeyboardLayout(0); kScanCodeInThreadLayout the
// scan code of virtual key wParam in that layout (MapVirtualKeyExW).
constexpr unsigned int kLoadLayout = 0x8000 + 14;
constexpr unsigned int kThreadLayout = 0x8000 + 15;
constexpr unsigned int kScanCodeInThreadLayout = 0x8000 + 16;
// Posted to the target's window: its thread stops answering messages for
// wParam milliseconds, as a terminal that hangs.
constexpr unsigned int kStopAnswering = 0x8000 + 17;
enum PassingWindow : unsigned {
  kMenu = 1,
  kDropDownList = 2,
  kTooltip = 3,
  // An alert: MessageBox without an owner, MB_TOPMOST | MB_SYSTEMMODAL (at
  // the middle of the screen, whatever the point).
  kAlert = 4,
  // A topmost main window with a title bar, owned by a shown application
  // window of 0 x 0 pixels, as older Delphi programs make their main form.
  kFormOfEmptyOwner = 5,
  // A bare pop-up: unowned, topmost, no title bar, not a tool window, shown
  // without activation.
  kBarePopup = 6,
  // A borderless, topmost window over the whole screen, in the foreground.
  kFullScreen = 7,
};

}  // namespace e2e_target
