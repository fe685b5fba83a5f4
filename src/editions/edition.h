// The geometry, fonts and names of one build of the keypad. The logic never
// hard-codes a place or a size: it reads the edition it was linked with.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace keypad {

enum class ControlKind { kButton, kCheckBox, kLabel };

// What a left click on the control does.
enum class Action {
  kNone,          // the skin label
  kKey,           // param: virtual-key code, sent with SendKey
  kChord,         // param: key1 | key2 << 8, sent with SendChord
  kCodeButton,    // param: slot number, 1..9 or 11..13
  kLayoutToggle,  // normal <-> compact arrangement
  kHeightToggle,  // normal <-> extended height
  kSkinPrevious,
  kSkinNext,
  kHelp,
  kSoundSwitch,
};

struct FontSpec {
  bool stock;  // the system's DEFAULT_GUI_FONT instead of a font of its own
  int height;  // LOGFONT height (negative: character height)
  int weight;
};

struct ControlSpec {
  const char* name;  // GBK
  ControlKind kind;
  int left, top, width, height;
  const char* caption;  // GBK
  FontSpec font;
  Action action;
  int param;
};

struct Placement {
  const char* name;
  int left, top;
};

struct Edition {
  const char* id;  // "standard" or "compact"
  int dpi = 96;    // the display scale these pixels are for (see dpi_scaling.h)
  int design_width, design_height;
  int width, normal_height, extended_height;
  int compact_width, compact_height;
  // The target line along the bottom edge, one line of the edition's font:
  // every height above includes it, below the keys' own.
  int line_height = 0;
  FontSpec line_font{true, 0, 0};
  std::vector<ControlSpec> controls;        // in creation order
  std::vector<const char*> compact_hidden;  // hidden (and shown again) in this order
  std::vector<Placement> compact_moves;     // moved, in this order, when entering compact
  std::vector<const char*> normal_moves;    // moved back, in this order, to their table places
};

const Edition& StandardEdition();
const Edition& CompactEdition();

// The edition this executable was built as; each exe links exactly one definition.
const Edition& ThisEdition();

// Index of the control called `name`, or -1.
int FindControl(const Edition& edition, const std::string& name);

}  // namespace keypad
