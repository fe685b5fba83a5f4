#include "media/click_sound.h"

namespace keypad {

namespace {
const char kSoundCheckBox[] = "选择框1";
}  // namespace

void PlayClick(Keypad& k) {
  if (k.values.sound_on) k.click.StartClick();
}

void RestoreSoundSwitch(Keypad& k) {
  std::string value = k.settings.ReadSetting("card", "ling", "2");
  if (value == "2") {
    // Not told when it fails: nothing the user chose is lost, as the next
    // start finds "2" again and comes to the same "1".
    k.settings.WriteSetting("card", "ling", "1");
    value = "1";
  }
  k.values.sound_on = value == "1";
  k.window.SetChecked(kSoundCheckBox, k.values.sound_on);
}

void OnSoundSwitchClicked(Keypad& k, const std::string& check_box) {
  k.values.sound_on = k.window.Checked(check_box);
  k.saver.Save("card", {{"ling", k.values.sound_on ? "1" : "0"}});
}

}  // namespace keypad
