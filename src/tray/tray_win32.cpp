#include "tray/tray_win32.h"

#include <shellapi.h>

#include "foundation/dpi_win32.h"
#include "foundation/shared_names.h"
#include "foundation/text_win32.h"
#include "media/app_icon_win32.h"

namespace keypad {

namespace {

constexpr char kTrayTip[] = "虚拟功能键";

NOTIFYICONDATAW IconData(HWND owner, DWORD size) {
  NOTIFYICONDATAW data = {};
  data.cbSize = size;
  data.hWnd = owner;
  data.uID = kTrayId;
  return data;
}

}  // namespace

Win32NotificationArea::~Win32NotificationArea() {
  if (icon_) DestroyIcon(icon_);
}

// The icon, its tip and its callback message.
bool Win32NotificationArea::Notify(DWORD what) {
  if (!owner_) return false;
  // The notification area is on the primary monitor: the small icon's size
  // there, from the icon's five images (a restarted taskbar, which also comes
  // with a change of scale, gets it anew at the size of the moment).
  const int size = SystemMetricForDpi(SM_CXSMICON, PrimaryMonitorDpi());
  if (icon_ && size != icon_size_) {
    DestroyIcon(icon_);
    icon_ = nullptr;
  }
  if (!icon_) {
    icon_ = LoadAppIcon(GetModuleHandleW(nullptr), size);
    icon_size_ = size;
  }
  NOTIFYICONDATAW data = IconData(owner_, NOTIFYICONDATAW_V1_SIZE);
  data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
  data.uCallbackMessage = kTrayMessage;
  data.hIcon = icon_;
  lstrcpynW(data.szTip, Widen(kTrayTip).c_str(), 63);
  return Shell_NotifyIconW(what, &data) != FALSE;
}

bool Win32NotificationArea::AddIcon() {
  return Notify(NIM_ADD);
}

bool Win32NotificationArea::ModifyIcon() {
  return Notify(NIM_MODIFY);
}

void Win32NotificationArea::DeleteIcon() {
  if (!owner_) return;
  NOTIFYICONDATAW data = IconData(owner_, NOTIFYICONDATAW_V1_SIZE);
  Shell_NotifyIconW(NIM_DELETE, &data);
}

// A balloon from the icon: unlike a message box it neither activates the
// keypad nor takes the foreground from the terminal.
bool Win32NotificationArea::ShowBalloon(const std::string& title, const std::string& text) {
  if (!owner_) return false;
  NOTIFYICONDATAW data = IconData(owner_, NOTIFYICONDATAW_V2_SIZE);
  data.uFlags = NIF_INFO;
  data.dwInfoFlags = NIIF_WARNING;
  lstrcpynW(data.szInfoTitle, Widen(title).c_str(), ARRAYSIZE(data.szInfoTitle));
  lstrcpynW(data.szInfo, Widen(text).c_str(), ARRAYSIZE(data.szInfo));
  return Shell_NotifyIconW(NIM_MODIFY, &data) != FALSE;
}

}  // namespace keypad
