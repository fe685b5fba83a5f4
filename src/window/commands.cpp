#include "window/commands.h"

#include "keys/code_buttons.h"
#include "keys/fixed_keys.h"
#include "media/click_sound.h"
#include "media/skins.h"
#include "place/layout_modes.h"

namespace keypad {

void OnControlClicked(Keypad& k, int index) {
  const ControlSpec& c = k.edition.controls.at(index);
  switch (c.action) {
    case Action::kKey:
    case Action::kChord:
      PressFixedKey(k, c);
      break;
    case Action::kCodeButton:
      TypeCode(k, c.name);
      break;
    case Action::kLayoutToggle:
      ToggleLayout(k);
      break;
    case Action::kHeightToggle:
      ToggleExtendedHeight(k);
      break;
    case Action::kSkinPrevious:
      OnPreviousSkin(k);
      break;
    case Action::kSkinNext:
      OnNextSkin(k);
      break;
    case Action::kHelp:
      k.shell.OpenLink(kHelpLink);
      break;
    case Action::kSoundSwitch:
      OnSoundSwitchClicked(k, c.name);
      break;
    case Action::kNone:
      break;
  }
}

void OnControlRightReleased(Keypad& k, int index) {
  const ControlSpec& c = k.edition.controls.at(index);
  if (c.action == Action::kCodeButton) EditCodeButton(k, c.name, SlotKey(c.param));
}

}  // namespace keypad
