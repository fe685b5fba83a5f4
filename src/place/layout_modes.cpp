/*
 * Runs the height and layout toggles on the keypad's window and reads both states back from the
 * window itself: the height from its outer height, the layout from the layout button's caption.
 * Entering the compact layout stores the outer size in k.values.saved_size. Leaving it restores
 * that size, and a scale change rewrites it, so that one field links the toggles, the arrangement
 * read-back and the DPI change.
 */
#include "place/layout_modes.h"

#include "media/click_sound.h"
#include "place/saved_place.h"

namespace keypad {

namespace {

const char kHeightButton[] = "扩展功能按钮";
const char kLayoutButton[] = "按钮24";
const char kExtendCaption[] = "扩展▼";
const char kShortenCaption[] = "扩展▲";
const char kCompactCaption[] = "精简▲";
const char kNormalCaption[] = "常规▼";

void MoveToCompactPlaces(Keypad& k) {
  const Edition& e = k.edition;
  for (const Placement& m : e.compact_moves) k.window.MoveControl(m.name, m.left, m.top);
  k.window.SetOuterWidth(e.compact_width);
  k.window.SetOuterHeight(e.compact_height);
}

void EnterCompactLayout(Keypad& k) {
  // Taken before anything moves, so leaving the compact layout restores the normal size with its
  // height mode.
  k.values.saved_size = k.window.OuterSize();
  for (const char* name : k.edition.compact_hidden) k.window.ShowControl(name, false);
  MoveToCompactPlaces(k);
}

void LeaveCompactLayout(Keypad& k) {
  const Edition& e = k.edition;
  for (const char* name : e.compact_hidden) k.window.ShowControl(name, true);
  for (const char* name : e.normal_moves) {
    const ControlSpec& c = e.controls.at(FindControl(e, name));
    k.window.MoveControl(name, c.left, c.top);
  }
  k.window.SetOuterWidth(k.values.saved_size.width);
  k.window.SetOuterHeight(k.values.saved_size.height);
}

void ChangeHeight(Keypad& k) {
  // Only exactly normal_height extends; any other height counts as extended and goes back to
  // normal.
  if (k.window.OuterSize().height == k.edition.normal_height) {
    k.window.SetOuterHeight(k.edition.extended_height);
    k.window.SetCaption(kHeightButton, kShortenCaption);
  } else {
    k.window.SetOuterHeight(k.edition.normal_height);
    k.window.SetCaption(kHeightButton, kExtendCaption);
  }
}

void ChangeLayout(Keypad& k) {
  // The caption names the layout the button offers, so showing the compact caption means the
  // normal layout is current.
  if (k.window.Caption(kLayoutButton) == kCompactCaption) {
    EnterCompactLayout(k);
    k.window.SetCaption(kLayoutButton, kNormalCaption);
  } else {
    LeaveCompactLayout(k);
    k.window.SetCaption(kLayoutButton, kCompactCaption);
  }
}

}  // namespace

void ToggleExtendedHeight(Keypad& k) {
  ChangeHeight(k);
  PlayClick(k);
  SaveArrangement(k);
}

Arrangement CurrentArrangement(Keypad& k) {
  Arrangement now;
  now.compact = k.window.Caption(kLayoutButton) != kCompactCaption;
  // In the compact layout the outer size is the compact one, so the height mode comes from the
  // size it returns to.
  const Size normal_size = now.compact ? k.values.saved_size : k.window.OuterSize();
  now.extended = normal_size.height != k.edition.normal_height;
  return now;
}

void RestoreArrangement(Keypad& k, Arrangement wanted) {
  // Height first: entering the compact layout then saves the extended size, so leaving it later
  // returns to that height.
  if (wanted.extended) ChangeHeight(k);
  if (wanted.compact) ChangeLayout(k);
}

void KeepLayoutAcrossDpiChange(Keypad& k, const Edition& before) {
  const Edition& e = k.edition;
  const bool compact = k.window.Caption(kLayoutButton) != kCompactCaption;
  // The height mode the user chose; in the compact arrangement it is the one
  // the saved size returns to. Any height but the normal one is the extended.
  const Size normal_size = compact ? k.values.saved_size : k.window.OuterSize();
  const int height = normal_size.height == before.normal_height ? e.normal_height : e.extended_height;
  if (compact) {
    // Hidden controls stay hidden; the moved ones go to their new places.
    k.values.saved_size = {e.width, height};
    MoveToCompactPlaces(k);
  } else {
    k.window.SetOuterWidth(e.width);
    k.window.SetOuterHeight(height);
  }
}

void ToggleLayout(Keypad& k) {
  PlayClick(k);
  ChangeLayout(k);
  SaveArrangement(k);
}

}  // namespace keypad
