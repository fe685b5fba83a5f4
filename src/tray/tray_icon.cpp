#include "tray/tray_icon.h"

namespace keypad {

void TrayIcon::Add() {
  wanted_ = true;
  Put();
}

void TrayIcon::OnTaskbarCreated() {
  if (!wanted_) return;
  // Deleted first: the announcement also comes with a change of scale, when
  // the shell still has the icon, and the icon is to be remade at the new size.
  area_.DeleteIcon();
  added_ = false;
  Put();
}

void TrayIcon::Remove() {
  wanted_ = false;
  area_.DeleteIcon();
  added_ = false;
  notice_pending_ = false;
}

void TrayIcon::ShowNotice(const std::string& title, const std::string& text) {
  notice_title_ = title;
  notice_text_ = text;
  notice_pending_ = true;
  ShowPendingNotice();
}

// An add the shell refuses may only mean that the icon is there already (the
// shell took an earlier add); whether it is, a modify tells.
void TrayIcon::Put() {
  added_ = area_.AddIcon() || area_.ModifyIcon();
  ShowPendingNotice();
}

void TrayIcon::ShowPendingNotice() {
  if (!notice_pending_ || !added_) return;
  // A shell that is not there yet gets it with the icon, when it announces itself.
  if (area_.ShowBalloon(notice_title_, notice_text_)) notice_pending_ = false;
}

}  // namespace keypad
