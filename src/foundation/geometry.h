// Sizes, points and rectangles in pixels, as every room measures the
// keypad and the screens.
#pragma once

namespace keypad {

struct Size {
  int width = 0, height = 0;
};

struct Point {
  int x = 0, y = 0;
};

// A rectangle in the virtual screen's pixels; right and bottom lie just
// outside it.
struct Rect {
  int left = 0, top = 0, right = 0, bottom = 0;
  int width() const { return right - left; }
  int height() const { return bottom - top; }
};

// How far the system's frame reaches out from the client area on each side,
// in pixels at one DPI.
struct FrameThickness {
  int left = 0, top = 0, right = 0, bottom = 0;
  int width() const { return left + right; }
  int height() const { return top + bottom; }
};

}  // namespace keypad
