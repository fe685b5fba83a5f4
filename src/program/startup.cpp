#include "program/startup.h"

#include "keys/code_buttons.h"
#include "media/click_sound.h"
#include "media/skins.h"
#include "place/saved_place.h"

namespace keypad {

void RunStartupSequence(Keypad& k) {
  RestoreSkin(k);
  k.startup.StartupPhaseReached(StartupPhase::kSkinApplied);
  RestoreSoundSwitch(k);
  k.window.SetWindowCaption(kWindowCaption);
  RestoreCodeButtons(k);
  k.startup.StartupPhaseReached(StartupPhase::kCodeButtonsRestored);
  k.window.AddTrayIcon();
  k.startup.StartupPhaseReached(StartupPhase::kTrayAdded);
  // Placed, scaled and arranged while still hidden, so that it appears
  // where it was left at once, painted once.
  const SavedPlace saved = ReadSavedPlace(k);
  k.window.SetKeypadSize(saved.size);
  k.window.PlaceForTheFirstTime(saved.has_place ? &saved.at : nullptr);
  RestoreArrangement(k, saved.arrangement);
  k.window.ShowForTheFirstTime();
  k.startup.StartupPhaseReached(StartupPhase::kShown);
}

}  // namespace keypad
