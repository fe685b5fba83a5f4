/*
 * Copies an edition and maps each of its pixel values and non-stock font heights from 96 DPI to
 * dpi through ScaleToDpi, leaving the base table as it was.
 */
#include "editions/dpi_scaling.h"

namespace keypad {

Edition ScaleEdition(const Edition& base, int dpi) {
  const auto s = [dpi](int value) { return ScaleToDpi(value, dpi); };
  Edition e = base;
  e.dpi = dpi;
  e.design_width = s(base.design_width);
  e.design_height = s(base.design_height);
  e.width = s(base.width);
  e.normal_height = s(base.normal_height);
  e.extended_height = s(base.extended_height);
  e.compact_width = s(base.compact_width);
  e.compact_height = s(base.compact_height);
  e.line_height = s(base.line_height);
  if (!e.line_font.stock) e.line_font.height = s(e.line_font.height);
  for (ControlSpec& c : e.controls) {
    // Width and height must be computed from the unscaled left and top, before those are
    // overwritten: left 3 with width 56 at 144 DPI gives 89 - 5 = 84.
    c.width = ScaleExtentToDpi(c.left, c.width, dpi);
    c.height = ScaleExtentToDpi(c.top, c.height, dpi);
    c.left = s(c.left);
    c.top = s(c.top);
    if (!c.font.stock) c.font.height = s(c.font.height);
  }
  for (Placement& m : e.compact_moves) {
    m.left = s(m.left);
    m.top = s(m.top);
  }
  return e;
}

}  // namespace keypad
