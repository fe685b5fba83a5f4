// The readable source of the program's skins (src/media/skins.txt): one entry
// per skin with a number, a name and a small named palette, from which every
// colour of a Skin is derived. Portable; used by tools/make_skins and the tests.
//
// Entry syntax, one entry per line, continued on lines that start with a blank:
//   28 Graphite Blue: background #262C34, face #3A4350, ..., radius 6, style gradient shadow
// Lines whose first non-blank character is '#' are comments.
#pragma once

#include <string>
#include <vector>

#include "skin_format.h"

namespace skin_engine {

// What a table entry names; every colour of the skin follows from these.
struct Palette {
  Colour background;  // window background
  Colour face;        // button face at rest
  Colour hot;         // button face under the pointer
  Colour pressed;     // button face while held down
  Colour border;      // button border at rest
  Colour text;        // button caption
  Colour accent;      // hot and pressed borders, focus, check mark, caret
  Colour ink;         // text on the background: labels, check box captions, edit text
  Colour field;       // inside of edit boxes and check boxes
  Colour caption;     // caption bar
  Colour label;       // label background (defaults to the window background)
  int radius = 4;     // button corner radius, 0..kMaxCornerRadius
  bool gradient = false;
  bool gloss = false;
  bool shadow = false;
};

// The full skin for a palette.
Skin DeriveSkin(const std::string& name, const Palette& palette);

struct NumberedSkin {
  int number;
  Skin skin;
};

constexpr int kMaxTableNumber = 999;

// Parses a whole table into skins sorted by number. On the first fault returns
// false with `error` naming the line and the cause; `out` is then unspecified.
bool ParseSkinTable(const std::string& text, std::vector<NumberedSkin>& out, std::string& error);

}  // namespace skin_engine
