/*
 * Reads and writes the keypad's stored place and arrangement in one settings section named for the
 * edition. ReadSavedPlace asks for five keys, each defaulting to empty, and hands their texts in
 * that order to ParseSavedPlace, which checks each one on its own. SavePlace writes only x and y,
 * and SaveArrangement only the two toggles, so each save leaves the other keys as they were
 * stored.
 */
#include "place/saved_place.h"

#include <cstdlib>

#include "place/keypad_size.h"
#include "settings/numbers.h"

namespace keypad {

namespace {

// Beyond this no virtual screen reaches: such a value was never a place.
constexpr long kFarthest = 32767;

// A plain decimal number, an optional minus sign and at most five digits.
bool ParseCoordinate(const std::string& text, int* value) {
  // The sign is skipped before the digits are counted, so "-" alone has zero digits and fails,
  // while "-12345" passes with five.
  size_t i = text.size() > 0 && text[0] == '-' ? 1 : 0;
  const size_t digits = text.size() - i;
  if (digits == 0 || digits > 5) return false;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
  }
  const long number = std::strtol(text.c_str(), nullptr, 10);
  // Five digits always fit a long, so strtol cannot overflow here, but this bound still rejects a
  // value such as 40000.
  if (number < -kFarthest || number > kFarthest) return false;
  *value = static_cast<int>(number);
  return true;
}

bool IsOn(const std::string& text) {
  return text == "1";
}

}  // namespace

std::string PlaceSection(const Edition& edition) {
  return std::string("place.") + edition.id;
}

SavedPlace ParseSavedPlace(const std::string& x, const std::string& y, const std::string& compact,
                           const std::string& extended, const std::string& size) {
  SavedPlace saved;
  // A good x followed by a bad y has already been stored in at.x, hence the reset below.
  saved.has_place = ParseCoordinate(x, &saved.at.x) && ParseCoordinate(y, &saved.at.y);
  if (!saved.has_place) saved.at = {};
  // "0", "1" or, as anything else, absent: the normal arrangement.
  saved.arrangement.compact = IsOn(compact);
  saved.arrangement.extended = IsOn(extended);
  saved.size = ParseKeypadSize(size);
  return saved;
}

SavedPlace ReadSavedPlace(Keypad& k) {
  const std::vector<std::string> v =
      k.user_settings
          .ReadAtStartup(PlaceSection(k.edition),
                         {{"x", ""}, {"y", ""}, {"compact", ""}, {"extended", ""}, {"size", ""}})
          .values;
  return ParseSavedPlace(v[0], v[1], v[2], v[3], v[4]);
}

void SavePlace(Keypad& k, Point at) {
  k.user_settings.Save(PlaceSection(k.edition), {{"x", NumberToText(at.x)}, {"y", NumberToText(at.y)}});
}

void SaveArrangement(Keypad& k) {
  const Arrangement now = CurrentArrangement(k);
  k.user_settings.Save(PlaceSection(k.edition),
                       {{"compact", now.compact ? "1" : "0"}, {"extended", now.extended ? "1" : "0"}});
}

}  // namespace keypad
