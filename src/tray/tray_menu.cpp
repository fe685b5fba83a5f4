#include "tray/tray_menu.h"

#include "place/keypad_size.h"
#include "tray/autostart_task.h"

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

constexpr TrayCommand kSizeCommands[] = {TrayCommand::kSize100, TrayCommand::kSize125, TrayCommand::kSize150,
                                         TrayCommand::kSize175, TrayCommand::kSize200};
static_assert(sizeof kSizeCommands / sizeof kSizeCommands[0] == sizeof kKeypadSizes / sizeof kKeypadSizes[0],
              "one command for each size");

// The sizes on top of the monitor's scale, the keypad's own one checked.
MenuItem Sizes(int now) {
  MenuItem item;
  item.kind = MenuItem::Kind::kSubmenu;
  item.text = "键盘大小";
  for (size_t i = 0; i < sizeof kKeypadSizes / sizeof kKeypadSizes[0]; ++i) {
    const std::string text = std::to_string(kKeypadSizes[i]) + "%";
    item.submenu.push_back(Command(text.c_str(), kSizeCommands[i], kKeypadSizes[i] == now));
  }
  return item;
}

// Checked while the task is set; where the user cannot have it, saying why,
// greyed and never checked.
MenuItem StartWithWindows(const TrayMenuState& state) {
  if (!state.start_with_windows_available)
    return Command(kAutostartNotAvailable, TrayCommand::kStartWithWindows, false, false);
  return Command("开机自动启动", TrayCommand::kStartWithWindows, state.starts_with_windows);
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

int SizeChosen(TrayCommand command) {
  for (size_t i = 0; i < sizeof kSizeCommands / sizeof kSizeCommands[0]; ++i) {
    if (kSizeCommands[i] == command) return kKeypadSizes[i];
  }
  return 0;
}

std::vector<MenuItem> TrayMenuItems(const TrayMenuState& state) {
  return {Command(state.keypad_shown ? "隐藏键盘" : "显示键盘", TrayCommand::kShowOrHide),
          Separator(),
          Sizes(state.keypad_size),
          StartWithWindows(state),
          Separator(),
          Command("退出", TrayCommand::kExit)};
}

void TrayMenu::Open(TrayMenuDesk& desk, std::uintptr_t typing_into) {
  if (open_) return;
  TrayMenuState state;
  state.keypad_shown = desk.KeypadShown();
  state.starts_with_windows = desk.StartsWithWindows();
  state.keypad_size = desk.KeypadSize();
  state.start_with_windows_available = desk.CanStartWithWindows();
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
    case TrayCommand::kSize100:
    case TrayCommand::kSize125:
    case TrayCommand::kSize150:
    case TrayCommand::kSize175:
    case TrayCommand::kSize200:
      desk.ChangeKeypadSize(SizeChosen(chosen));
      break;
    case TrayCommand::kNone:
      break;
  }
}

}  // namespace keypad
