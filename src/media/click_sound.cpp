#include "media/click_sound.h"

namespace keypad {

namespace {
const char kSoundCheckBox[] = "选择框1";
}  // namespace

void PlayClick(Keypad& k) {
  if (k.values.sound_on) k.click.StartClick();
}

void RestoreSoundSwitch(Keypad& k) {
  const StoredValues stored = k.user_settings.ReadAtStartup("card", {{"ling", "2"}});
  std::string value = stored.values.front();
  if (value == "2") {
    // Nothing stored yet, so the default is stored. Not when the file could
    // not be read: then "2" is only the fallback, and the file may well hold
    // the user's "0", which a write made once the file is free would replace.
    if (stored.unreadable == FileError::kNone) k.user_settings.StoreDefault("card", {{"ling", "1"}});
    value = "1";
  }
  k.values.sound_on = value == "1";
  k.window.SetChecked(kSoundCheckBox, k.values.sound_on);
}

void OnSoundSwitchClicked(Keypad& k, const std::string& check_box) {
  k.values.sound_on = k.window.Checked(check_box);
  k.user_settings.Save("card", {{"ling", k.values.sound_on ? "1" : "0"}});
}

}  // namespace keypad
