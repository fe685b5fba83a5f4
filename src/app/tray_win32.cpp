#include "app/tray_win32.h"

#include <shellapi.h>

#include "app/dpi_win32.h"
#include "app/shared_names.h"
#include "app/text_win32.h"
#include "media/resource_ids.h"

namespace keypad {

namespace {

constexpr char kTrayTip[] = "虚拟功能键";

}  // namespace

HICON LoadAppIcon(HINSTANCE instance, int size) {
  return static_cast<HICON>(
      LoadImageW(instance, MAKEINTRESOURCEW(IDI_KEYPAD), IMAGE_ICON, size, size, LR_DEFAULTCOLOR));
}

TrayIcon::~TrayIcon() {
  if (icon_) DestroyIcon(icon_);
}

void TrayIcon::Add() {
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
  NOTIFYICONDATAW data = {};
  data.cbSize = NOTIFYICONDATAW_V1_SIZE;
  data.hWnd = owner_;
  data.uID = kTrayId;
  data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
  data.uCallbackMessage = kTrayMessage;
  data.hIcon = icon_;
  lstrcpynW(data.szTip, Widen(kTrayTip).c_str(), 63);
  added_ = Shell_NotifyIconW(NIM_ADD, &data) != FALSE;
  ShowPendingNotice();
}

void TrayIcon::Remove() {
  NOTIFYICONDATAW data = {};
  data.cbSize = NOTIFYICONDATAW_V1_SIZE;
  data.hWnd = owner_;
  data.uID = kTrayId;
  Shell_NotifyIconW(NIM_DELETE, &data);
}

void TrayIcon::ShowNotice(const std::string& title, const std::string& text) {
  notice_title_ = title;
  notice_text_ = text;
  notice_pending_ = true;
  ShowPendingNotice();
}

void TrayIcon::ShowPendingNotice() {
  if (!notice_pending_ || !added_) return;
  // A balloon from the icon: unlike a message box it neither activates the
  // keypad nor takes the foreground from the terminal.
  NOTIFYICONDATAW data = {};
  data.cbSize = NOTIFYICONDATAW_V2_SIZE;
  data.hWnd = owner_;
  data.uID = kTrayId;
  data.uFlags = NIF_INFO;
  data.dwInfoFlags = NIIF_WARNING;
  lstrcpynW(data.szInfoTitle, Widen(notice_title_).c_str(), ARRAYSIZE(data.szInfoTitle));
  lstrcpynW(data.szInfo, Widen(notice_text_).c_str(), ARRAYSIZE(data.szInfo));
  // A shell that is not there yet gets it with the icon, when it announces itself.
  if (Shell_NotifyIconW(NIM_MODIFY, &data)) notice_pending_ = false;
}

}  // namespace keypad
