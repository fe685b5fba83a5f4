/*
 * Turns the readable skin table into numbered Skins. ParseSkinTable splits the text into lines,
 * joins each continuation line onto the entry above it and reads each header's number and name. It
 * then checks the entries in table order, rejecting a repeated number, and parses each one.
 * ParseEntry reads an entry's comma-separated items into a Palette, and DeriveSkin fills every
 * part of a Skin from that palette. Derived colours are chosen by contrast ratio, and the first
 * fault stops everything with an error naming its line.
 */
#include "skin_table.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <sstream>

namespace skin_engine {
namespace {

const Colour kWhite(255, 255, 255);
const Colour kBlack(0, 0, 0);
const Colour kNearBlack(0x14, 0x14, 0x14);

// Text must stay readable on every face; disabled captions are dimmed only as
// far as this keeps them, with a little room above the 4.5:1 the tests demand.
constexpr double kDimmedContrast = 4.6;
// Marks and carets are graphics, not text: 3:1 is enough for them.
constexpr double kGraphicContrast = 3.0;

// Strips spaces, tabs and carriage returns from both ends, so text with CRLF line endings parses
// like LF text; an all-blank string gives "".
std::string Trim(const std::string& s) {
  std::size_t b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return "";
  std::size_t e = s.find_last_not_of(" \t\r");
  return s.substr(b, e - b + 1);
}

// Accepts only '#' followed by exactly six hex digits of either case, so "#262C34" gives 0x262C34;
// `out` is written only on success.
bool ParseColour(const std::string& s, Colour& out) {
  if (s.size() != 7 || s[0] != '#') return false;
  std::uint32_t v = 0;
  for (std::size_t i = 1; i < 7; ++i) {
    char c = s[i];
    int d = std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
            : (c >= 'a' && c <= 'f')                    ? c - 'a' + 10
            : (c >= 'A' && c <= 'F')                    ? c - 'A' + 10
                                                        : -1;
    if (d < 0) return false;
    v = v * 16 + static_cast<std::uint32_t>(d);
  }
  out = Colour::FromRgb(v);
  return true;
}

// Digits only, with no sign, and at most four of them, so the value cannot pass 9999 before the
// range check. "06" reads as 6, and `out` is left untouched on failure.
bool ParseInt(const std::string& s, int lo, int hi, int& out) {
  if (s.empty() || s.size() > 4) return false;
  int v = 0;
  for (char c : s) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    v = v * 10 + (c - '0');
  }
  if (v < lo || v > hi) return false;
  out = v;
  return true;
}

// `from` dimmed toward `toward` as far as it keeps kDimmedContrast on every one of `grounds`.
Colour Dimmed(Colour from, Colour toward, const std::vector<Colour>& grounds) {
  // The mix weight starts at 0.60 (step 30 × 0.02) and falls by 0.02 down to 0.02. The first
  // weight that passes is the strongest dimming that keeps the contrast on every ground. If none
  // passes, the text stays undimmed.
  for (int step = 30; step > 0; --step) {
    Colour c = Mix(from, toward, step * 0.02);
    bool ok = std::all_of(grounds.begin(), grounds.end(),
                          [c](Colour g) { return ContrastRatio(c, g) >= kDimmedContrast; });
    if (ok) return c;
  }
  return from;
}

// Only the preferred colour is checked; the fallback is returned whatever its contrast.
Colour GraphicOn(Colour preferred, Colour fallback, Colour ground) {
  return ContrastRatio(preferred, ground) >= kGraphicContrast ? preferred : fallback;
}

// Without a gradient both ends are the flat face. With one, the face at rest mixes 0.08 toward
// white at the top and toward black at the bottom. The inset face reverses this: 0.08 toward black
// at the top and 0.05 toward white at the bottom.
ButtonLook Look(Colour face, Colour border, Colour text, bool gradient, bool inset) {
  ButtonLook look;
  look.face_top = look.face_bottom = face;
  if (gradient) {
    // Lit from above at rest; a pressed face is lit from below, as if sunk in.
    look.face_top = inset ? Mix(face, kBlack, 0.08) : Mix(face, kWhite, 0.08);
    look.face_bottom = inset ? Mix(face, kWhite, 0.05) : Mix(face, kBlack, 0.08);
  }
  look.border = border;
  look.text = text;
  return look;
}

struct Entry {
  // The header's line; every error about the entry names it, even when the fault sits on a
  // continuation line.
  int line = 0;
  std::string text;  // everything after the header, continuation lines joined with commas
  int number = 0;
  std::string name;
};

// Returns false so that callers can write `return Fail(...)`.
bool Fail(std::string& error, int line, const std::string& why) {
  error = "line " + std::to_string(line) + ": " + why;
  return false;
}

bool ParseEntry(const Entry& e, Skin& out, std::string& error) {
  Palette p;
  enum Key { kBackground, kFace, kHot, kPressed, kBorder, kText, kAccent, kInk, kField, kCaption, kLabel };
  static const std::map<std::string, Key> kColourKeys = {
      {"background", kBackground}, {"face", kFace},       {"hot", kHot},       {"pressed", kPressed},
      {"border", kBorder},         {"text", kText},       {"accent", kAccent}, {"ink", kInk},
      {"field", kField},           {"caption", kCaption}, {"label", kLabel}};
  // The order must match the Key enum, because kColourKeys maps a name to its index in this array.
  Colour* slots[] = {&p.background, &p.face, &p.hot,   &p.pressed, &p.border, &p.text,
                     &p.accent,     &p.ink,  &p.field, &p.caption, &p.label};
  std::map<std::string, bool> seen;

  std::stringstream items(e.text);
  std::string item;
  // Empty items are skipped, so trailing commas and the commas that join continuation lines do no
  // harm.
  while (std::getline(items, item, ',')) {
    item = Trim(item);
    if (item.empty()) continue;
    std::stringstream words(item);
    std::string key, value;
    words >> key;
    // operator[] inserts false for a new key. A key is marked before it is known to be valid, but
    // an unknown key fails just below anyway.
    if (seen[key])
      return Fail(error, e.line, "skin " + std::to_string(e.number) + ": '" + key + "' given twice");
    seen[key] = true;
    auto colour = kColourKeys.find(key);
    if (colour != kColourKeys.end()) {
      std::string extra;
      // Exactly one word must follow the key; a second word fails as surely as a bad colour does.
      if (!(words >> value) || (words >> extra) || !ParseColour(value, *slots[colour->second])) {
        return Fail(error, e.line,
                    "skin " + std::to_string(e.number) + ": '" + key + "' needs one #RRGGBB colour");
      }
    } else if (key == "radius") {
      std::string extra;
      if (!(words >> value) || (words >> extra) || !ParseInt(value, 0, kMaxCornerRadius, p.radius)) {
        return Fail(
            error, e.line,
            "skin " + std::to_string(e.number) + ": radius must be 0.." + std::to_string(kMaxCornerRadius));
      }
    } else if (key == "style") {
      bool any = false;
      while (words >> value) {
        any = true;
        // "flat" sets nothing. Style words add up, so "style gradient shadow" sets both flags, and
        // "flat" alongside "gradient" still gives a gradient.
        if (value == "flat") {
        } else if (value == "gradient") {
          p.gradient = true;
        } else if (value == "gloss") {
          p.gloss = true;
        } else if (value == "shadow") {
          p.shadow = true;
        } else {
          return Fail(error, e.line, "skin " + std::to_string(e.number) + ": unknown style '" + value + "'");
        }
      }
      if (!any) return Fail(error, e.line, "skin " + std::to_string(e.number) + ": empty style");
    } else {
      return Fail(error, e.line, "skin " + std::to_string(e.number) + ": unknown key '" + key + "'");
    }
  }
  // Every colour except label is required. Radius and style may be left out: the radius then keeps
  // Palette's default of 4 and all style flags stay false.
  for (const auto& k : kColourKeys) {
    if (k.first != "label" && !seen[k.first]) {
      return Fail(error, e.line, "skin " + std::to_string(e.number) + ": '" + k.first + "' is missing");
    }
  }
  if (!seen["label"]) p.label = p.background;
  out = DeriveSkin(e.name, p);
  return true;
}

bool ParseHeader(const std::string& line, int line_number, Entry& e, std::string& error) {
  // The header ends at the first colon, so a name can never contain one.
  std::size_t colon = line.find(':');
  if (colon == std::string::npos) return Fail(error, line_number, "expected '<number> <name>: <palette>'");
  std::string head = Trim(line.substr(0, colon));
  std::size_t space = head.find_first_of(" \t");
  if (space == std::string::npos) return Fail(error, line_number, "a skin needs a number and a name");
  if (!ParseInt(head.substr(0, space), 1, kMaxTableNumber, e.number)) {
    return Fail(error, line_number, "skin number must be 1.." + std::to_string(kMaxTableNumber));
  }
  // The name is everything after the first blank, trimmed, so it may hold spaces, as "Graphite
  // Blue" does.
  e.name = Trim(head.substr(space));
  bool printable = std::all_of(e.name.begin(), e.name.end(), [](char c) { return c >= 0x20 && c <= 0x7E; });
  if (e.name.empty() || e.name.size() > kMaxNameLength || !printable) {
    return Fail(error, line_number,
                "skin name must be 1.." + std::to_string(kMaxNameLength) + " ASCII characters");
  }
  e.line = line_number;
  e.text = line.substr(colon + 1);
  return true;
}

}  // namespace

Skin DeriveSkin(const std::string& name, const Palette& p) {
  Skin s;
  s.name = name;

  s.window.background = p.background;
  s.window.caption = p.caption;
  // Whichever of white and near-black contrasts more with the caption bar wins; a tie goes to
  // white.
  s.window.caption_text =
      ContrastRatio(kWhite, p.caption) >= ContrastRatio(kNearBlack, p.caption) ? kWhite : kNearBlack;
  s.window.frame = p.caption;

  auto& b = s.button;
  b.looks[kNormal] = Look(p.face, p.border, p.text, p.gradient, false);
  b.looks[kHot] = Look(p.hot, p.accent, p.text, p.gradient, false);
  b.looks[kPressed] = Look(p.pressed, p.accent, p.text, p.gradient, true);
  ButtonLook& off = b.looks[kDisabled];
  // The disabled face and border are mixed with the window background at 0.55, and disabled text
  // is then dimmed toward its own top face. That text must stay readable on both ends of the face.
  off = Look(Mix(p.face, p.background, 0.55), Mix(p.border, p.background, 0.55), p.text, p.gradient, false);
  off.text = Dimmed(p.text, off.face_top, {off.face_top, off.face_bottom});
  b.corner_radius = static_cast<std::uint8_t>(p.radius);
  // The border width and pressed shift are fixed at one pixel for every skin; the table has no key
  // for them.
  b.border_width = 1;
  b.pressed_shift = 1;
  b.flags = static_cast<std::uint8_t>((p.gloss ? kButtonGloss : 0) | (p.shadow ? kButtonShadow : 0));

  Colour quiet = Mix(p.ink, p.background, 0.45);  // frames that should be seen but not stand out
  s.check.box = p.field;
  s.check.border = quiet;
  s.check.hot_border = p.accent;
  // The check mark and the caret take the accent unless it falls below 3:1 on the field; the ink
  // is used instead.
  s.check.mark = GraphicOn(p.accent, p.ink, p.field);
  s.check.text = p.ink;
  s.check.disabled_text = Dimmed(p.ink, p.background, {p.background});

  s.label.text = p.ink;
  s.label.background = p.label;

  s.edit.background = p.field;
  s.edit.text = p.ink;
  s.edit.border = quiet;
  s.edit.caret = GraphicOn(p.accent, p.ink, p.field);
  return s;
}

bool ParseSkinTable(const std::string& text, std::vector<NumberedSkin>& out, std::string& error) {
  std::vector<Entry> entries;
  std::stringstream lines(text);
  std::string line;
  int number = 0;
  // Line numbers are 1-based and count every line, including blank and comment lines, so errors
  // match the file.
  while (std::getline(lines, line)) {
    ++number;
    std::string trimmed = Trim(line);
    // This test comes before the continuation test, so an indented blank or '#' line is skipped
    // rather than joined.
    if (trimmed.empty() || trimmed[0] == '#') continue;
    if (line[0] == ' ' || line[0] == '\t') {
      if (entries.empty()) return Fail(error, number, "continuation line before the first skin");
      // The comma separates the continuation's items from the previous line's last item even when
      // that line ends without one.
      entries.back().text += "," + line;
      continue;
    }
    Entry e;
    if (!ParseHeader(line, number, e, error)) return false;
    entries.push_back(e);
  }

  // A fault in the header pass returns before this point, so `out` is cleared only once every
  // header has parsed.
  out.clear();
  // Maps a skin number to its first line, so the duplicate error can name both lines.
  std::map<int, int> lines_of;
  for (const Entry& e : entries) {
    auto twice = lines_of.find(e.number);
    if (twice != lines_of.end()) {
      return Fail(error, e.line,
                  "skin " + std::to_string(e.number) + " is also on line " + std::to_string(twice->second));
    }
    lines_of[e.number] = e.line;
    NumberedSkin n{e.number, Skin()};
    if (!ParseEntry(e, n.skin, error)) return false;
    out.push_back(std::move(n));
  }
  // Sorting happens after parsing, so the table's entries may appear in any order of number.
  std::sort(out.begin(), out.end(),
            [](const NumberedSkin& a, const NumberedSkin& b) { return a.number < b.number; });
  return true;
}

}  // namespace skin_engine
