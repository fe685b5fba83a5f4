#include "skin_paint.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "foundation/dpi_rule.h"

namespace skin_engine {
namespace {

const Colour kWhite(255, 255, 255);
const Colour kBlack(0, 0, 0);

void Blend(Canvas& canvas, int x, int y, Colour colour, double alpha) {
  if (alpha <= 0) return;
  std::uint32_t& px = canvas.pixels[y * canvas.width + x];
  Colour mixed = alpha >= 1 ? colour : Mix(Colour::FromRgb(px & 0xFFFFFF), colour, alpha);
  px = mixed.Rgb();
}

// Signed distance from (px, py) to the outline of a rounded rectangle centred
// at (cx, cy) with half sizes (hx, hy): negative inside.
double RoundedBoxDistance(double px, double py, double cx, double cy, double hx, double hy, double r) {
  double qx = std::fabs(px - cx) - (hx - r);
  double qy = std::fabs(py - cy) - (hy - r);
  double outside = std::hypot(std::max(qx, 0.0), std::max(qy, 0.0));
  double inside = std::min(std::max(qx, qy), 0.0);
  return outside + inside - r;
}

double Coverage(double distance) {
  return std::clamp(0.5 - distance, 0.0, 1.0);
}

double SegmentDistance(double px, double py, double ax, double ay, double bx, double by) {
  double dx = bx - ax, dy = by - ay;
  double t = ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy);
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(px - (ax + t * dx), py - (ay + t * dy));
}

// A pixel edge cut to 0..limit before it becomes an int: an edge far off the
// canvas has no int of its own.
int EdgeOnCanvas(double edge, int limit) {
  if (edge <= 0) return 0;
  if (edge >= limit) return limit;
  return static_cast<int>(edge);
}

// The pixel columns and rows a shape between these edges can touch, cut to the canvas.
Rect Touched(const Canvas& canvas, double left, double top, double right, double bottom) {
  Rect r;
  r.left = EdgeOnCanvas(std::floor(left), canvas.width);
  r.top = EdgeOnCanvas(std::floor(top), canvas.height);
  r.right = EdgeOnCanvas(std::ceil(right), canvas.width);
  r.bottom = EdgeOnCanvas(std::ceil(bottom), canvas.height);
  return r;
}

// A shape with a size or place that is no finite number has no pixels to
// cover; its distances would be NaN.
bool AllFinite(std::initializer_list<double> values) {
  for (double v : values) {
    if (!std::isfinite(v)) return false;
  }
  return true;
}

constexpr double kGlossStrength = 0.22;

double GlossOf(const SkinLooks& skin, ButtonState state) {
  bool lit = (skin.button.flags & kButtonGloss) && (state == kNormal || state == kHot);
  return lit ? kGlossStrength : 0;
}

}  // namespace

Colour GradientAt(Colour top, Colour bottom, double gloss, double t) {
  t = std::clamp(t, 0.0, 1.0);
  Colour c = Mix(top, bottom, t);
  if (gloss > 0 && t < 0.5) c = Mix(c, kWhite, gloss * (1 - t / 0.5));
  return c;
}

Colour FaceAt(const SkinLooks& skin, ButtonState state, double t) {
  const ButtonLook& look = skin.button.looks[state];
  return GradientAt(look.face_top, look.face_bottom, GlossOf(skin, state), t);
}

void FillCanvas(Canvas& canvas, Colour colour) {
  std::fill(canvas.pixels, canvas.pixels + canvas.width * canvas.height, colour.Rgb());
}

void DrawRoundedBox(Canvas& canvas, const RoundedBox& box) {
  // An infinite radius or border is cut to the box below; NaN has no size at all.
  if (!AllFinite({box.left, box.top, box.right, box.bottom}) || std::isnan(box.radius) ||
      std::isnan(box.border_width)) {
    return;
  }
  double w = box.right - box.left, h = box.bottom - box.top;
  if (!(w > 0 && h > 0 && std::isfinite(w) && std::isfinite(h))) return;
  double hx = w / 2, hy = h / 2, cx = box.left + hx, cy = box.top + hy;
  double r = std::clamp(box.radius, 0.0, std::min(hx, hy));
  double bw = std::clamp(box.border_width, 0.0, std::min(hx, hy));
  double ir = std::max(r - bw, 0.0);
  Rect area = Touched(canvas, box.left, box.top, box.right, box.bottom);
  for (int y = area.top; y < area.bottom; ++y) {
    double py = y + 0.5;
    double t = std::clamp((py - box.top) / h, 0.0, 1.0);
    Colour fill = GradientAt(box.fill_top, box.fill_bottom, box.gloss, t);
    for (int x = area.left; x < area.right; ++x) {
      double px = x + 0.5;
      double outer = Coverage(RoundedBoxDistance(px, py, cx, cy, hx, hy, r));
      if (outer <= 0) continue;
      double inner = bw > 0 ? Coverage(RoundedBoxDistance(px, py, cx, cy, hx - bw, hy - bw, ir)) : outer;
      inner = std::min(inner, outer);
      if (!box.filled) {
        Blend(canvas, x, y, box.border, outer - inner);
        continue;
      }
      // Border and fill share the pixel in proportion to their coverage.
      Colour c = outer > inner ? Mix(box.border, fill, inner / outer) : fill;
      Blend(canvas, x, y, c, outer);
    }
  }
}

void DrawTick(Canvas& canvas, double left, double top, double size, double thickness, Colour colour) {
  if (!AllFinite({left, top, size, thickness, left + size, top + size})) return;
  const double ax = left + 0.24 * size, ay = top + 0.53 * size;
  const double bx = left + 0.43 * size, by = top + 0.72 * size;
  const double cx = left + 0.77 * size, cy = top + 0.30 * size;
  const double half = thickness / 2;
  Rect area = Touched(canvas, left, top, left + size, top + size);
  for (int y = area.top; y < area.bottom; ++y) {
    for (int x = area.left; x < area.right; ++x) {
      double px = x + 0.5, py = y + 0.5;
      double d = std::min(SegmentDistance(px, py, ax, ay, bx, by), SegmentDistance(px, py, bx, by, cx, cy));
      Blend(canvas, x, y, colour, Coverage(d - half));
    }
  }
}

Rect PaintButton(Canvas& canvas, const SkinLooks& skin, const ButtonPaint& paint) {
  const auto px = [&paint](int value) { return keypad::ScaleToDpi(value, paint.dpi); };
  const auto& b = skin.button;
  const ButtonLook& look = b.looks[paint.state];
  const bool pressed = paint.state == kPressed;
  const double w = canvas.width, h = canvas.height;
  FillCanvas(canvas, skin.window.background);

  // With a shadow the face stands one pixel above it; pressing pushes the face
  // down onto the shadow's place, which a touch user sees as the key going in.
  double face_top = 0, face_bottom = h;
  if (b.flags & kButtonShadow) {
    if (pressed) {
      face_top = px(1);
    } else {
      face_bottom = h - px(1);
      RoundedBox shadow;
      shadow.left = 0;
      shadow.top = px(1);
      shadow.right = w;
      shadow.bottom = h;
      shadow.radius = px(b.corner_radius);
      shadow.fill_top = shadow.fill_bottom = Mix(skin.window.background, kBlack, 0.45);
      DrawRoundedBox(canvas, shadow);
    }
  }

  RoundedBox face;
  face.left = 0;
  face.top = face_top;
  face.right = w;
  face.bottom = face_bottom;
  face.radius = px(b.corner_radius);
  face.border_width = px(std::min(b.border_width + (paint.default_button ? 1 : 0), kMaxBorderWidth));
  face.border = look.border;
  face.fill_top = look.face_top;
  face.fill_bottom = look.face_bottom;
  face.gloss = GlossOf(skin, paint.state);
  DrawRoundedBox(canvas, face);

  // The focus ring is quieter than the hot border, so that a button clicked
  // last does not look as if the pointer were still on it.
  if (paint.focused && paint.state != kDisabled) {
    RoundedBox ring = face;
    const double inset = face.border_width + px(1);
    ring.left += inset;
    ring.top += inset;
    ring.right -= inset;
    ring.bottom -= inset;
    ring.radius = std::max(0.0, face.radius - inset);
    ring.border_width = px(1);
    ring.border = Mix(look.face_bottom, b.looks[kHot].border, 0.7);
    ring.filled = false;
    DrawRoundedBox(canvas, ring);
  }

  const int inset = static_cast<int>(face.border_width) + px(2);
  Rect text;
  text.left = inset;
  text.right = canvas.width - inset;
  text.top = static_cast<int>(face_top) + static_cast<int>(face.border_width);
  text.bottom = static_cast<int>(face_bottom) - static_cast<int>(face.border_width);
  if (pressed) {
    const int shift = px(b.pressed_shift);
    text.left += shift;
    text.right += shift;
    text.top += shift;
    text.bottom += shift;
  }
  // On a button smaller than its borders the caption gets an empty place
  // inside it, never one turned inside out or reaching past its edges.
  text.left = std::clamp(text.left, 0, canvas.width);
  text.right = std::clamp(text.right, text.left, canvas.width);
  text.top = std::clamp(text.top, 0, canvas.height);
  text.bottom = std::clamp(text.bottom, text.top, canvas.height);
  return text;
}

Rect PaintCheck(Canvas& canvas, const SkinLooks& skin, const CheckPaint& paint) {
  const auto px = [&paint](int value) { return keypad::ScaleToDpi(value, paint.dpi); };
  const auto& c = skin.check;
  const Colour bg = skin.window.background;
  FillCanvas(canvas, bg);
  const int size = std::max(0, std::min({paint.box_size, canvas.width, canvas.height}));
  const int gap = std::max(px(4), size / 3);
  const int box_left = paint.box_on_right ? canvas.width - size : 0;
  const int box_top = (canvas.height - size) / 2;

  Colour box = c.box, border = c.border, mark = c.mark;
  // Focus alone gets half the hot colour: a box clicked last should not look hovered.
  if (paint.focused) border = Mix(c.border, c.hot_border, 0.5);
  if (paint.hot || paint.pressed) border = c.hot_border;
  if (paint.pressed) box = Mix(box, c.mark, 0.18);
  if (paint.disabled) {
    box = Mix(box, bg, 0.5);
    border = Mix(c.border, bg, 0.5);
    mark = Mix(mark, bg, 0.5);
  }

  RoundedBox frame;
  frame.left = box_left;
  frame.top = box_top;
  frame.right = box_left + size;
  frame.bottom = box_top + size;
  frame.radius = paint.radio ? size / 2.0 : std::min(size / 4.0, px(4 + skin.button.corner_radius) / 4.0);
  frame.border_width = px(1);
  frame.border = border;
  frame.fill_top = frame.fill_bottom = box;
  DrawRoundedBox(canvas, frame);

  if (paint.mark == CheckPaint::kChecked && paint.radio) {
    RoundedBox dot;
    double d = size * 0.5, off = (size - d) / 2;
    dot.left = box_left + off;
    dot.top = box_top + off;
    dot.right = dot.left + d;
    dot.bottom = dot.top + d;
    dot.radius = d / 2;
    dot.fill_top = dot.fill_bottom = mark;
    DrawRoundedBox(canvas, dot);
  } else if (paint.mark == CheckPaint::kChecked) {
    DrawTick(canvas, box_left, box_top, size, std::max(1.6, size / 7.0), mark);
  } else if (paint.mark == CheckPaint::kMixed) {
    RoundedBox bar;
    double bh = std::max(2.0, size / 6.0);
    bar.left = box_left + size * 0.25;
    bar.right = box_left + size * 0.75;
    bar.top = box_top + (size - bh) / 2;
    bar.bottom = bar.top + bh;
    bar.fill_top = bar.fill_bottom = mark;
    DrawRoundedBox(canvas, bar);
  }

  Rect text;
  text.top = 0;
  text.bottom = canvas.height;
  if (paint.box_on_right) {
    text.left = 0;
    text.right = std::max(0, box_left - gap);
  } else {
    text.left = std::min(canvas.width, size + gap);
    text.right = canvas.width;
  }
  return text;
}

Rect PaintLabel(Canvas& canvas, const SkinLooks& skin, int dpi, bool marked) {
  const auto px = [dpi](int value) { return keypad::ScaleToDpi(value, dpi); };
  FillCanvas(canvas, skin.window.background);
  if (marked || skin.label.background != skin.window.background) {
    RoundedBox chip;
    chip.right = canvas.width;
    chip.bottom = canvas.height;
    chip.radius = std::min<double>(px(skin.button.corner_radius), canvas.height / 2.0);
    chip.fill_top = chip.fill_bottom = marked ? skin.label.text : skin.label.background;
    DrawRoundedBox(canvas, chip);
  }
  Rect text;
  text.left = px(1);
  text.right = canvas.width - px(1);
  text.bottom = canvas.height;
  return text;
}

}  // namespace skin_engine
