/*
 * Switches the main window between normal and extended height, and between the normal and compact
 * arrangement. The edition's tables say which controls hide, where they move and what size the
 * window takes. Each toggle plays a click: after resizing for the height, before rearranging for
 * the layout.
 */
#include "app/layout_modes.h"

#include "media/click_sound.h"

namespace keypad {

namespace {

const char kHeightButton[] = "扩展功能按钮";
const char kLayoutButton[] = "按钮24";
const char kExtendCaption[] = "扩展▼";
const char kShortenCaption[] = "扩展▲";
const char kCompactCaption[] = "精简▲";
const char kNormalCaption[] = "常规▼";

void EnterCompactLayout(Keypad& k) {
  const Edition& e = k.edition;
  // The size before compacting is kept so LeaveCompactLayout returns to it, extended height
  // included.
  k.values.saved_size = k.window.OuterSize();
  for (const char* name : e.compact_hidden) k.window.ShowControl(name, false);
  for (const Placement& m : e.compact_moves) k.window.MoveControl(m.name, m.left, m.top);
  k.window.SetOuterWidth(e.compact_width);
  k.window.SetOuterHeight(e.compact_height);
}

void LeaveCompactLayout(Keypad& k) {
  const Edition& e = k.edition;
  for (const char* name : e.compact_hidden) k.window.ShowControl(name, true);
  for (const char* name : e.normal_moves) {
    // Every name in normal_moves must be in the edition's controls; `at` checks the index that
    // FindControl gives.
    const ControlSpec& c = e.controls.at(FindControl(e, name));
    k.window.MoveControl(name, c.left, c.top);
  }
  k.window.SetOuterWidth(k.values.saved_size.width);
  k.window.SetOuterHeight(k.values.saved_size.height);
}

}  // namespace

void ToggleExtendedHeight(Keypad& k) {
  // Any height other than exactly normal_height is taken back to normal_height, not only the
  // extended one.
  if (k.window.OuterSize().height == k.edition.normal_height) {
    k.window.SetOuterHeight(k.edition.extended_height);
    k.window.SetCaption(kHeightButton, kShortenCaption);
  } else {
    k.window.SetOuterHeight(k.edition.normal_height);
    k.window.SetCaption(kHeightButton, kExtendCaption);
  }
  PlayClick(k);
}

void ToggleLayout(Keypad& k) {
  PlayClick(k);
  // The caption reads 精簡▲ while the normal arrangement shows, so this press compacts and the
  // caption turns to 常规▼.
  if (k.window.Caption(kLayoutButton) == kCompactCaption) {
    EnterCompactLayout(k);
    k.window.SetCaption(kLayoutButton, kNormalCaption);
  } else {
    LeaveCompactLayout(k);
    k.window.SetCaption(kLayoutButton, kCompactCaption);
  }
}

}  // namespace keypad
