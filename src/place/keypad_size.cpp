/*
 * Parses a stored keypad size, turns a monitor's DPI into the keypad's, and applies and saves a
 * newly chosen size.
 */
#include "place/keypad_size.h"

#include "place/saved_place.h"
#include "settings/numbers.h"

namespace keypad {

int ParseKeypadSize(const std::string& text) {
  for (int size : kKeypadSizes) {
    if (text == std::to_string(size)) return size;
  }
  return kNormalKeypadSize;
}

int KeypadDpi(int monitor_dpi, int size_percent) {
  // Rounds half up: 96 DPI at 125 % gives (12000 + 50) / 100 = 120.
  return (monitor_dpi * size_percent + 50) / 100;
}

void ChangeKeypadSize(Keypad& k, int size_percent) {
  if (size_percent == k.window.KeypadSize()) return;
  k.window.SetKeypadSize(size_percent);
  k.user_settings.Save(PlaceSection(k.edition), {{"size", NumberToText(size_percent)}});
}

}  // namespace keypad
