// The names by which the tests find target.exe's window and its edit box.
#pragma once

namespace e2e_target {

constexpr wchar_t kClass[] = L"KeypadE2ETarget";
constexpr int kEditId = 100;

// Posted to the target's window: opens one of the passing windows a terminal
// opens (wParam: which, lParam: the screen point, x in the low word), and
// closes it again. The menu's loop runs inside the open message.
constexpr unsigned int kOpenPassingWindow = 0x8000 + 10;  // WM_APP + 10
constexpr unsigned int kClosePassingWindow = 0x8000 + 11;
enum PassingWindow : unsigned { kMenu = 1, kDropDownList = 2, kTooltip = 3 };

}  // namespace e2e_target
