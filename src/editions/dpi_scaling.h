// The edition tables are in pixels at 96 DPI, the scale Windows calls 100 %.
// On a display of another scale the keypad keeps its physical size and draws
// sharp: every pixel value of the table is mapped to the window's DPI here,
// and only here, so nothing is scaled twice and nothing stays at 96.
#pragma once

#include "editions/edition.h"
#include "foundation/dpi_rule.h"

namespace keypad {

// The edition with every size, place and font height at `dpi`. Rectangles are
// scaled by their edges (left, top, right, bottom), so controls that touch at
// 96 still touch and none overlaps a neighbour it did not overlap at 96.
// A stock font keeps its table entry: the window layer sizes it for `dpi`.
Edition ScaleEdition(const Edition& base, int dpi);

}  // namespace keypad
