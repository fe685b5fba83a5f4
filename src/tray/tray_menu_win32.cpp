#include "tray/tray_menu_win32.h"

#include "foundation/text_win32.h"
#include "foundation/window_messages.h"

namespace keypad {

namespace {

HMENU MakeMenu(const std::vector<MenuItem>& items) {
  HMENU menu = CreatePopupMenu();
  if (!menu) return nullptr;
  for (const MenuItem& item : items) {
    const std::wstring text = Widen(item.text);
    UINT flags = (item.enabled ? MF_ENABLED : MF_GRAYED) | (item.checked ? MF_CHECKED : MF_UNCHECKED);
    switch (item.kind) {
      case MenuItem::Kind::kSeparator:
        AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        break;
      case MenuItem::Kind::kSubmenu:
        if (HMENU submenu = MakeMenu(item.submenu)) {
          // Destroyed with the menu it is appended to.
          AppendMenuW(menu, flags | MF_POPUP, reinterpret_cast<UINT_PTR>(submenu), text.c_str());
        }
        break;
      case MenuItem::Kind::kCommand:
        AppendMenuW(menu, flags | MF_STRING, kFirstTrayMenuId + static_cast<UINT>(item.command),
                    text.c_str());
        break;
    }
  }
  return menu;
}

}  // namespace

void TrayMenuWin32::Open() {
  // Where the system reported no change since the click (Wine reports
  // none), the window in front before the click is still in front.
  toggle_.NoticeForeground();
  menu_.Open(*this, toggle_.typing_into());
}

void TrayMenuWin32::SetStartWithWindows(bool on) {
  autostart_.Choose(on);
  if (autostart_.waiting()) SetTimer(keypad_, kAutostartTimer, kAutostartAnswerWaitMs, nullptr);
}

void TrayMenuWin32::Answered(std::uintptr_t packed) {
  autostart_.Answered(UnpackedAnswer(packed));
  if (!autostart_.waiting()) KillTimer(keypad_, kAutostartTimer);
}

bool TrayMenuWin32::OnTimer(UINT_PTR timer) {
  if (timer != kAutostartTimer) return false;
  KillTimer(keypad_, kAutostartTimer);
  autostart_.NoAnswer();
  return true;
}

TrayCommand TrayMenuWin32::ShowMenu(const std::vector<MenuItem>& items) {
  HMENU menu = MakeMenu(items);
  if (!menu) return TrayCommand::kNone;
  // Without the foreground the menu would stay open at a click elsewhere or
  // Esc. Windows grants it: the shell lets the icon's owner take it at its
  // click.
  SetForegroundWindow(owner_);
  POINT at{};
  GetCursorPos(&at);
  const UINT align = GetSystemMetrics(SM_MENUDROPALIGNMENT) ? TPM_RIGHTALIGN : TPM_LEFTALIGN;
  const UINT chosen = static_cast<UINT>(
      TrackPopupMenuEx(menu, align | TPM_BOTTOMALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD | TPM_NONOTIFY, at.x,
                       at.y, owner_, nullptr));
  // The switch of tasks Windows needs before the menu's next opening closes
  // it as it should (the documented companion of the foreground above).
  PostMessageW(owner_, WM_NULL, 0, 0);
  DestroyMenu(menu);
  if (chosen < kFirstTrayMenuId || chosen > kFirstTrayMenuId + static_cast<UINT>(TrayCommand::kExit))
    return TrayCommand::kNone;
  return static_cast<TrayCommand>(chosen - kFirstTrayMenuId);
}

// Granted on Windows while the menu's owner, in this process, is in front;
// refused once the trader has clicked into another program.
bool TrayMenuWin32::BringForward(std::uintptr_t window) {
  return SetForegroundWindow(reinterpret_cast<HWND>(window)) != FALSE;
}

// As the close button does: the system's close command, posted so that it
// comes after the menu's own messages.
void TrayMenuWin32::Close() {
  PostMessageW(keypad_, WM_SYSCOMMAND, SC_CLOSE, 0);
}

}  // namespace keypad
