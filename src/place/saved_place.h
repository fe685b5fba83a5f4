// Where the trader left the keypad, and in which arrangement: kept in SN.ini,
// in a section of each build's own ("place.standard", "place.compact"), so
// that the two programs in one folder each come back where they were.
//
// Written only by the trader's own hand: the end of a move of the keypad and
// a change of a toggle. A first start adds nothing, and a move the keypad
// makes by itself (onto a screen, to another scale) is not a choice to keep.
#pragma once

#include <string>

#include "place/layout_modes.h"
#include "seam/keypad.h"

namespace keypad {

struct SavedPlace {
  bool has_place = false;  // x and y both stored and sound
  Point at;                // the window's outer top-left corner, virtual-screen pixels
  Arrangement arrangement;
  int size = 100;  // the keypad's size on top of the monitor's scale, in percent
};

// The section of the build's own.
std::string PlaceSection(const Edition& edition);

// Each value that is not sound counts as absent, and so as a fresh start: a
// place needs both coordinates as plain decimal numbers a virtual screen can
// hold (a hand-edited far place is sound; it is brought onto a screen); a
// toggle is "1" or "0"; a size one of the menu's.
SavedPlace ParseSavedPlace(const std::string& x, const std::string& y, const std::string& compact,
                           const std::string& extended, const std::string& size = "");

// Read with the start-up's other settings.
SavedPlace ReadSavedPlace(Keypad& k);

// The trader moved the keypad: its new top-left corner is kept.
void SavePlace(Keypad& k, Point at);
// A toggle changed: the arrangement now shown is kept.
void SaveArrangement(Keypad& k);

}  // namespace keypad
