// The pixel side of painting a skinned control: faces, borders, boxes, ticks,
// anti-aliased, into a plain pixel buffer. Text is left to the caller (the
// Win32 painter draws it with the control's own font into the rectangle these
// functions return). Portable, so the looks are tested without a screen.
#pragma once

#include <cstdint>

#include "skin_format.h"

namespace skin_engine {

// Top-down rows of 0x00RRGGBB pixels: the memory layout of a 32-bit Windows DIB section.
struct Canvas {
  std::uint32_t* pixels;
  int width, height;

  Colour At(int x, int y) const { return Colour::FromRgb(pixels[y * width + x] & 0xFFFFFF); }
};

struct Rect {
  int left = 0, top = 0, right = 0, bottom = 0;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  friend bool operator==(const Rect& a, const Rect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
  }
};

void FillCanvas(Canvas& canvas, Colour colour);

// The colour of a vertical gradient at relative height t (0 top, 1 bottom),
// with a light band of strength `gloss` that fades out at the middle.
Colour GradientAt(Colour top, Colour bottom, double gloss, double t);
// A button face's colour at relative height t in the given state, as PaintButton draws it.
Colour FaceAt(const SkinLooks& skin, ButtonState state, double t);

// A rounded rectangle between pixel edges, framed by `border_width` pixels of
// `border` and filled with a vertical gradient; blended over what is there.
struct RoundedBox {
  double left = 0, top = 0, right = 0, bottom = 0;
  double radius = 0;
  double border_width = 0;
  Colour border;
  Colour fill_top, fill_bottom;
  double gloss = 0;    // 0..1: strength of a light band fading out at the middle
  bool filled = true;  // false draws the border alone and leaves the inside as it is
};
void DrawRoundedBox(Canvas& canvas, const RoundedBox& box);

// A tick inside the square (left, top, size), strokes `thickness` pixels wide.
void DrawTick(Canvas& canvas, double left, double top, double size, double thickness, Colour colour);

// The skin's sizes (corner radius, border, pressed shift) and the painter's
// own small distances are pixels at 96 DPI; each paint says the DPI of the
// window it paints, and they are scaled to it by the program's one rule.
struct ButtonPaint {
  ButtonState state = kNormal;
  bool focused = false;         // keyboard focus shown: a thin ring inside the border
  bool default_button = false;  // one pixel more border
  int dpi = 96;
};
// Paints a whole push button over the canvas (its background first) and
// returns where its caption goes.
Rect PaintButton(Canvas& canvas, const SkinLooks& skin, const ButtonPaint& paint);

struct CheckPaint {
  enum Mark { kEmpty, kChecked, kMixed } mark = kEmpty;
  bool radio = false;
  bool hot = false;
  bool pressed = false;
  bool disabled = false;
  bool focused = false;
  bool box_on_right = false;
  int box_size = 13;  // in pixels at `dpi`
  int dpi = 96;
};
// Paints a check box or radio button (box and mark on the window background)
// and returns where its caption goes.
Rect PaintCheck(Canvas& canvas, const SkinLooks& skin, const CheckPaint& paint);

// Paints a label's background and returns where its text goes. A marked
// label (the keypad's target line while the keys are pinned) is the resting
// label inverted: its text colour fills the chip, and its background writes
// on it. So it stands apart from the resting line, and reads, as well as the
// label's own text does on its background, under every skin.
Rect PaintLabel(Canvas& canvas, const SkinLooks& skin, int dpi = 96, bool marked = false);

// The text colour of a label.
inline Colour LabelTextColour(const SkinLooks& skin, bool marked) {
  return marked ? skin.label.background : skin.label.text;
}

// The text colour of a check box caption in the given state.
inline Colour CheckTextColour(const SkinLooks& skin, bool disabled) {
  return disabled ? skin.check.disabled_text : skin.check.text;
}

}  // namespace skin_engine
