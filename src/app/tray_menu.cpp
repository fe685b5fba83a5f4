#include "app/tray_menu.h"

namespace keypad {

namespace {

MenuItem Command(const char* text, TrayCommand command, bool checked = false, bool enabled = true) {
  MenuItem item;
  item.text = text;
  item.command = command;
  item.checked = checked;
  item.enabled = enabled;
  return item;
}

MenuItem Separator() {
  MenuItem item;
  item.kind = MenuItem::Kind::kSeparator;
  return item;
}

// The keypad's size on top of the monitor's scale is not there yet: the
// sizes are shown, the keypad's own one checked, the others not to be chosen.
MenuItem Sizes() {
  MenuItem item;
  item.kind = MenuItem::Kind::kSubmenu;
  item.text = "键盘大小";
  item.submenu = {Command("100%", TrayCommand::kSize100, true),
                  Command("125%", TrayCommand::kSize125, false, false),
                  Command("150%", TrayCommand::kSize150, false, false),
                  Command("175%", TrayCommand::kSize175, false, false),
                  Command("200%", TrayCommand::kSize200, false, false)};
  return item;
}

// The menu's owner (or the shell, or nothing) holds the foreground: nobody
// chose another program by clicking it to close the menu.
bool LeftWithUs(const ForegroundWindow& front) {
  return front.id == 0 || front.ours || IsShellTrayWindow(front.class_name);
}

void GiveBack(TrayMenuDesk& desk, std::uintptr_t typing_into) {
  if (typing_into != 0 && LeftWithUs(desk.Foreground()) && desk.IsWindowThere(typing_into))
    desk.BringForward(typing_into);
}

}  // namespace

std::vector<MenuItem> TrayMenuItems(const TrayMenuState& state) {
  return {Command(state.keypad_shown ? "隐藏键盘" : "显示键盘", TrayCommand::kShowOrHide),
          Separator(),
          Sizes(),
          Command("开机自动启动", TrayCommand::kStartWithWindows, state.starts_with_windows),
          Separator(),
          Command("退出", TrayCommand::kExit)};
}

void TrayMenu::Open(TrayMenuDesk& desk, std::uintptr_t typing_into) {
  if (open_) return;
  TrayMenuState state;
  state.keypad_shown = desk.KeypadShown();
  state.starts_with_windows = desk.StartsWithWindows();
  open_ = true;
  const TrayCommand chosen = desk.ShowMenu(TrayMenuItems(state));
  open_ = false;

  // Back first, so that what the command does next (a show, a notice, the
  // end) finds the terminal in front, as after a left click.
  GiveBack(desk, typing_into);
  switch (chosen) {
    case TrayCommand::kShowOrHide:
      desk.ShowOrHide();
      break;
    case TrayCommand::kStartWithWindows:
      desk.SetStartWithWindows(!state.starts_with_windows);
      break;
    case TrayCommand::kExit:
      desk.Close();
      break;
    case TrayCommand::kNone:
    case TrayCommand::kSize100:
    case TrayCommand::kSize125:
    case TrayCommand::kSize150:
    case TrayCommand::kSize175:
    case TrayCommand::kSize200:
      break;
  }
}

}  // namespace keypad
