// The one rounding rule by which the keypad and its skin engine map a pixel
// value from one display scale to another: value * to / from, rounded to the
// nearest pixel with halves away from zero, which is what MulDiv gives and
// what Windows itself scales by. 96 DPI is the scale Windows calls 100 %.
// No dependencies: the skin engine, a DLL of its own, includes it too.
#pragma once

#include <cstdint>

namespace keypad {

constexpr int kBaseDpi = 96;

constexpr int ScaleBetweenDpis(int value, int from_dpi, int to_dpi) {
  if (from_dpi <= 0) return value;
  const std::int64_t product = static_cast<std::int64_t>(value) * to_dpi;
  const std::int64_t half = from_dpi / 2;
  // Integer division truncates toward zero, so adding half of the divisor
  // away from zero rounds halves away from zero.
  return static_cast<int>((product >= 0 ? product + half : product - half) / from_dpi);
}

// From the tables' 96 DPI to `dpi`.
constexpr int ScaleToDpi(int value, int dpi) {
  return ScaleBetweenDpis(value, kBaseDpi, dpi);
}

// The width (or height) of a piece that starts at `start`, scaled by its two
// edges rather than by itself: pieces that touch at 96 DPI touch at any DPI,
// and none grows into its neighbour.
constexpr int ScaleExtentToDpi(int start, int extent, int dpi) {
  return ScaleToDpi(start + extent, dpi) - ScaleToDpi(start, dpi);
}

}  // namespace keypad
