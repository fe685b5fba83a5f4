/*
 * Steps a saved skin number around a ring that skips 3, 5 and 22, shows it in the window's
 * caption, hands that skin's data to the engine and saves it under card/pifu. At start-up the
 * caption is set before the skin is applied; a step applies the skin first, then sets the caption
 * and saves.
 */
#include "media/skins.h"

#include <climits>

#include "settings/numbers.h"

namespace keypad {

namespace {

const char kSkinLabel[] = "标签1";

void ShowAndStore(Keypad& k) {
  ApplySkin(k, k.values.skin_number);
  k.window.SetCaption(kSkinLabel, SkinLabel(k.values.skin_number));
  k.user_settings.Save("card", {{"pifu", NumberToText(k.values.skin_number)}});
}

}  // namespace

// From 33 the step gives 34, past kSkinCount, so it wraps to 1; from 2 it gives 3, which becomes
// 4.
int NextSkinNumber(int number) {
  // Saturating: a stored number at the top of the range must not overflow.
  int n = number == INT_MAX ? number : number + 1;
  if (n == 22) n = 23;
  if (n == 3) n = 4;
  if (n == 5) n = 6;
  if (n > kSkinCount) n = 1;
  return n;
}

// From 1 the step gives 0, which wraps to kSkinCount (33); from 23 it gives 22, which becomes 21.
int PreviousSkinNumber(int number) {
  int n = number == INT_MIN ? number : number - 1;
  if (n == 22) n = 21;
  if (n == 3) n = 2;
  if (n == 5) n = 4;
  if (n < 1) n = kSkinCount;
  return n;
}

std::string SkinLabel(int number) {
  return "皮肤" + NumberToText(number);
}

void ApplySkin(Keypad& k, int number) {
  k.skin_engine.EnsureSkinEngine();
  if (number >= 1 && number <= kSkinCount) {
    const std::vector<std::uint8_t> data = k.skin_engine.SkinData(number);
    k.skin_engine.AttachSkin(data.data(), data.size());
  } else {
    k.skin_engine.AttachSkin(nullptr, 0);
  }
}

void RestoreSkin(Keypad& k) {
  k.values.skin_number = TextToNumber(k.user_settings.ReadAtStartup("card", {{"pifu", "28"}}).values.front());
  k.window.SetCaption(kSkinLabel, SkinLabel(k.values.skin_number));
  ApplySkin(k, k.values.skin_number);
}

void OnNextSkin(Keypad& k) {
  k.values.skin_number = NextSkinNumber(k.values.skin_number);
  ShowAndStore(k);
}

void OnPreviousSkin(Keypad& k) {
  k.values.skin_number = PreviousSkinNumber(k.values.skin_number);
  ShowAndStore(k);
}

}  // namespace keypad
