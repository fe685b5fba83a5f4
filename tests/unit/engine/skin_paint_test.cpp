/*
 * Tests the painters that draw skinned controls into a buffer of 32-bit pixels. PaintButton,
 * PaintCheck and PaintLabel each paint a whole canvas from a Skin and return the rectangle left
 * for the caption. DrawRoundedBox and DrawTick are the lower-level shapes. Each picture starts
 * filled with kShadowless, a colour no skin here uses, so a pixel still holding it was never
 * painted. Tests read single pixels at known places, often on the middle column where edges are
 * straight, and compare them with skin colours or with values from Mix and FaceAt. The DPI tests
 * check that every distance scales with dpi / 96.
 */
#include "skin_paint.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace skin_engine {
namespace {

// The label below uses this same colour as its background, so by default a label paints no chip of
// its own.
const Colour kBackground = Colour::FromRgb(0x202830);
// The fill of every fresh picture, used to tell unpainted pixels from painted ones.
const Colour kShadowless = Colour::FromRgb(0x123456);

Skin FlatSkin() {
  Skin s;
  s.name = "Paint";
  s.window.background = kBackground;
  // One look per button state, in state order. Each look's first two colours are equal, so the
  // face is one flat colour wherever a test reads face_top.
  ButtonLook looks[] = {
      {Colour::FromRgb(0x404040), Colour::FromRgb(0x404040), Colour::FromRgb(0x808080),
       Colour(255, 255, 255)},
      {Colour::FromRgb(0x505050), Colour::FromRgb(0x505050), Colour::FromRgb(0x3399FF),
       Colour(255, 255, 255)},
      {Colour::FromRgb(0x2060A0), Colour::FromRgb(0x2060A0), Colour::FromRgb(0x3399FF),
       Colour(255, 255, 255)},
      {Colour::FromRgb(0x303030), Colour::FromRgb(0x303030), Colour::FromRgb(0x404040),
       Colour(180, 180, 180)},
  };
  for (int i = 0; i < kButtonStateCount; ++i) s.button.looks[i] = looks[i];
  s.button.corner_radius = 6;
  s.button.border_width = 1;
  s.button.pressed_shift = 1;
  // FlatSkin leaves the button flags and the edit colours at their defaults. Tests that need
  // shadow or gloss set the flags themselves.
  s.check = {Colour::FromRgb(0x101010), Colour::FromRgb(0x909090), Colour::FromRgb(0x3399FF),
             Colour::FromRgb(0x33CC66), Colour(230, 230, 230),     Colour(160, 160, 160)};
  s.label = {Colour(230, 230, 230), kBackground};
  return s;
}

struct Picture {
  // pixels is declared before canvas, so it is built first and canvas receives a valid data()
  // pointer. A copied Picture's canvas would still point at the original's pixels.
  std::vector<std::uint32_t> pixels;
  Canvas canvas;
  Picture(int w, int h)
      : pixels(static_cast<std::size_t>(w * h), kShadowless.Rgb()), canvas{pixels.data(), w, h} {}
  Colour At(int x, int y) const { return canvas.At(x, y); }
};

TEST(PaintButton, RoundedFaceWithBorderOnTheBackground) {
  Skin s = FlatSkin();
  Picture p(72, 40);
  Rect text = PaintButton(p.canvas, s, {kNormal, false, false});
  EXPECT_EQ(p.At(0, 0), kBackground);  // outside the rounded corner
  EXPECT_EQ(p.At(71, 39), kBackground);
  EXPECT_EQ(p.At(36, 0), s.button.looks[kNormal].border);
  EXPECT_EQ(p.At(0, 20), s.button.looks[kNormal].border);
  EXPECT_EQ(p.At(36, 20), s.button.looks[kNormal].face_top);
  // left 3 is the 1-pixel border plus a 2-pixel text inset, and right 69 is 72 - 3. top 1 and
  // bottom 39 lie just inside the 1-pixel border.
  EXPECT_EQ(text, (Rect{3, 1, 69, 39}));
}

TEST(PaintButton, EachStateShowsItsOwnLook) {
  Skin s = FlatSkin();
  for (int st = 0; st < kButtonStateCount; ++st) {
    Picture p(72, 40);
    PaintButton(p.canvas, s, {static_cast<ButtonState>(st), false, false});
    EXPECT_EQ(p.At(36, 20), s.button.looks[st].face_top) << st;
    // Row 1, just inside the 1-pixel border, already shows the face when the button is neither
    // focused nor default.
    EXPECT_EQ(p.At(36, 1), s.button.looks[st].face_top) << st;
  }
}

TEST(PaintButton, PressingCoversTheShadowAndMovesTheCaption) {
  Skin s = FlatSkin();
  s.button.flags = kButtonShadow;
  Picture rest(72, 40), held(72, 40);
  Rect rest_text = PaintButton(rest.canvas, s, {kNormal, false, false});
  Rect held_text = PaintButton(held.canvas, s, {kPressed, false, false});
  // At rest the face stands on a shadow line; pressed, it sits one pixel lower.
  EXPECT_EQ(rest.At(36, 0), s.button.looks[kNormal].border);
  // At rest the bottom row is the shadow line, which is neither border nor background, so the face
  // ends one row higher.
  EXPECT_NE(rest.At(36, 39), s.button.looks[kNormal].border);
  EXPECT_NE(rest.At(36, 39), kBackground);
  // Pressed, the face drops onto the shadow's row. Row 0 shows background, and the border moves to
  // row 39.
  EXPECT_EQ(held.At(36, 0), kBackground);
  EXPECT_EQ(held.At(36, 39), s.button.looks[kPressed].border);
  // The caption moves down by the shadow's one row plus pressed_shift, and right by pressed_shift
  // alone. With a shift of 1 that is 2 down and 1 across.
  EXPECT_EQ(held_text.top - rest_text.top, 1 + s.button.pressed_shift);
  EXPECT_EQ(held_text.left - rest_text.left, s.button.pressed_shift);
}

TEST(PaintButton, FocusAndDefaultShowOnTheBorder) {
  Skin s = FlatSkin();
  Picture focused(72, 40), plain(72, 40), def(72, 40);
  PaintButton(focused.canvas, s, {kNormal, true, false});
  PaintButton(plain.canvas, s, {kNormal, false, false});
  Rect def_text = PaintButton(def.canvas, s, {kNormal, false, true});
  // Focus: a ring inside the border, not the hot border itself.
  EXPECT_EQ(focused.At(36, 0), s.button.looks[kNormal].border);
  EXPECT_EQ(focused.At(36, 1), s.button.looks[kNormal].face_top);
  // The focus ring is the face row after the border, row 2. Its colour is face_bottom mixed 0.7 of
  // the way toward the hot state's border.
  EXPECT_EQ(focused.At(36, 2), Mix(s.button.looks[kNormal].face_bottom, s.button.looks[kHot].border, 0.7));
  EXPECT_EQ(focused.At(36, 20), s.button.looks[kNormal].face_top);
  EXPECT_EQ(plain.At(36, 2), s.button.looks[kNormal].face_top);
  EXPECT_EQ(def.At(36, 1), s.button.looks[kNormal].border);  // two pixels of border
  // A default button's border is two pixels, so the caption starts at 2 + 2 = 4.
  EXPECT_EQ(def_text.left, 4);
}

TEST(PaintButton, GlossLightensOnlyTheUpperHalfAtRest) {
  Skin s = FlatSkin();
  s.button.flags = kButtonGloss;
  Picture rest(72, 40), held(72, 40);
  PaintButton(rest.canvas, s, {kNormal, false, false});
  PaintButton(held.canvas, s, {kPressed, false, false});
  EXPECT_GT(RelativeLuminance(rest.At(36, 4)), RelativeLuminance(s.button.looks[kNormal].face_top));
  EXPECT_EQ(rest.At(36, 30), s.button.looks[kNormal].face_top);
  // Row 4 is sampled at its pixel centre, 4.5 rows out of 40, as FaceAt's fraction of the height.
  EXPECT_EQ(rest.At(36, 4), FaceAt(s, kNormal, 4.5 / 40));
  // Pressed, the upper half shows the plain face, without gloss.
  EXPECT_EQ(held.At(36, 4), s.button.looks[kPressed].face_top);
}

TEST(PaintButton, GradientRunsFromTopToBottom) {
  Skin s = FlatSkin();
  s.button.looks[kNormal].face_top = Colour::FromRgb(0x606060);
  s.button.looks[kNormal].face_bottom = Colour::FromRgb(0x202020);
  Picture p(20, 100);
  PaintButton(p.canvas, s, {kNormal, false, false});
  EXPECT_GT(RelativeLuminance(p.At(10, 10)), RelativeLuminance(p.At(10, 50)));
  EXPECT_GT(RelativeLuminance(p.At(10, 50)), RelativeLuminance(p.At(10, 90)));
  // As with gloss, row 50's colour is the face at its centre, 50.5 / 100 of the height.
  EXPECT_EQ(p.At(10, 50), FaceAt(s, kNormal, 50.5 / 100));
}

TEST(PaintButton, TinyAndEmptyCanvasesAreSafe) {
  Skin s = FlatSkin();
  s.button.flags = kButtonShadow | kButtonGloss;
  s.button.border_width = kMaxBorderWidth;
  // The sizes include canvases with no width or no height. The widest border alone is thicker than
  // most of them.
  for (auto [w, h] : {std::pair{1, 1}, {2, 1}, {1, 5}, {3, 3}, {0, 0}, {0, 7}}) {
    Picture p(w, h);
    for (int st = 0; st < kButtonStateCount; ++st) {
      // Every state is painted with focus and default both set, so every inset the painter
      // subtracts applies at once.
      const Rect r = PaintButton(p.canvas, s, {static_cast<ButtonState>(st), true, true});
      // The caption's place: inside the canvas and never turned inside out,
      // which the text drawing would take for a huge or negative extent.
      const std::string where = std::to_string(w) + " x " + std::to_string(h) + ", state " +
                                std::to_string(st) + ": (" + std::to_string(r.left) + ", " +
                                std::to_string(r.top) + ") - (" + std::to_string(r.right) + ", " +
                                std::to_string(r.bottom) + ")";
      EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.right <= w && r.bottom <= h) << where;
      EXPECT_TRUE(r.left <= r.right && r.top <= r.bottom) << where;
    }
  }
}

TEST(PaintCheck, MarkAppearsOnlyInsideTheBox) {
  Skin s = FlatSkin();
  CheckPaint paint;
  // The caller sets the box's side in pixels. On the 16-pixel-high canvas a 14-pixel box sits one
  // row down, which is why changed pixels start at y = 1.
  paint.box_size = 14;
  Picture off(78, 16), on(78, 16);
  Rect text = PaintCheck(off.canvas, s, paint);
  paint.mark = CheckPaint::kChecked;
  PaintCheck(on.canvas, s, paint);
  EXPECT_EQ(off.At(7, 8), s.check.box);
  int changed = 0;
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 78; ++x) {
      if (off.At(x, y) != on.At(x, y)) {
        ++changed;
        // Every pixel the mark changes must lie inside the box's columns and rows.
        EXPECT_LT(x, 14);
        EXPECT_GE(y, 1);
      }
    }
  }
  // More than ten changed pixels show that a mark was actually drawn.
  EXPECT_GT(changed, 10);
  // The caption starts after the box plus a 4-pixel gap.
  EXPECT_EQ(text.left, 14 + 4);
  EXPECT_EQ(text.right, 78);
  EXPECT_EQ(off.At(40, 8), kBackground);  // the caption's place is left to the text
}

TEST(PaintCheck, BoxOnTheRightAndRadioDot) {
  Skin s = FlatSkin();
  CheckPaint paint;
  paint.box_size = 12;
  paint.box_on_right = true;
  paint.radio = true;
  paint.mark = CheckPaint::kChecked;
  Picture p(60, 12);
  Rect text = PaintCheck(p.canvas, s, paint);
  EXPECT_EQ(text.left, 0);
  // With the box on the right, the caption ends before the box and its gap: 60 - 12 - 4 = 44.
  EXPECT_EQ(text.right, 60 - 12 - 4);
  // The box spans columns 48 to 59, so (54, 6) is the middle of the 12-pixel dot.
  EXPECT_EQ(p.At(54, 6), s.check.mark);  // centre of the dot
  EXPECT_EQ(p.At(48, 0), kBackground);   // round, so the corner stays clear
}

TEST(PaintCheck, StatesChangeTheFrameAndFill) {
  Skin s = FlatSkin();
  CheckPaint paint;
  paint.box_size = 14;
  auto frame_at = [&](CheckPaint c) {
    Picture p(40, 14);
    PaintCheck(p.canvas, s, c);
    // Returns the frame at the box's top middle and the fill at its centre, for a 14-pixel box.
    return std::pair{p.At(7, 0), p.At(7, 7)};
  };
  EXPECT_EQ(frame_at(paint).first, s.check.border);
  CheckPaint hot = paint;
  hot.hot = true;
  EXPECT_EQ(frame_at(hot).first, s.check.hot_border);
  CheckPaint focused = paint;
  focused.focused = true;
  // Focus puts the frame halfway between the plain and the hot border.
  EXPECT_EQ(frame_at(focused).first, Mix(s.check.border, s.check.hot_border, 0.5));
  CheckPaint pressed = paint;
  pressed.pressed = true;
  EXPECT_NE(frame_at(pressed).second, s.check.box);
  CheckPaint disabled = paint;
  disabled.disabled = true;
  // A disabled box's fill is half-mixed with the window background.
  EXPECT_EQ(frame_at(disabled).second, Mix(s.check.box, kBackground, 0.5));
  EXPECT_EQ(CheckTextColour(s, true), s.check.disabled_text);
  EXPECT_EQ(CheckTextColour(s, false), s.check.text);
}

TEST(PaintLabel, ChipOnlyWhenItsBackgroundDiffers) {
  Skin s = FlatSkin();
  Picture same(51, 24);
  PaintLabel(same.canvas, s);
  // A label whose background matches the window's leaves every pixel the window colour, drawing no
  // chip.
  for (std::uint32_t px : same.pixels) EXPECT_EQ(px, kBackground.Rgb());
  s.label.background = Colour::FromRgb(0x334455);
  Picture chip(51, 24);
  Rect text = PaintLabel(chip.canvas, s);
  EXPECT_EQ(chip.At(25, 12), s.label.background);
  EXPECT_EQ(chip.At(0, 0), kBackground);
  // The chip's caption area is inset one pixel on each side horizontally and keeps the full
  // height.
  EXPECT_EQ(text, (Rect{1, 0, 50, 24}));
}

// At a whole multiple of 96 DPI a control is the same picture, every pixel
// distance of the skin and the painter times the multiple: a button twice the
// size at 192 DPI has twice the border, shadow, pressed shift and text margins.
TEST(PaintAtDpi, TwiceTheDpiIsTwiceEveryDistance) {
  Skin s = FlatSkin();
  s.button.flags = kButtonShadow;
  s.button.border_width = 2;
  for (ButtonState state : {kNormal, kPressed}) {
    for (bool default_button : {false, true}) {
      Picture small(72, 40), big(144, 80);
      const Rect a = PaintButton(small.canvas, s, {state, true, default_button});
      // The fourth field is the DPI. The calls above that omit it are compared as the one-times
      // picture.
      const Rect b = PaintButton(big.canvas, s, {state, true, default_button, 192});
      // Every edge of the caption rectangle doubles, including the shadow and pressed offsets.
      EXPECT_EQ(b, (Rect{2 * a.left, 2 * a.top, 2 * a.right, 2 * a.bottom})) << state << default_button;
      // Along the middle column, each pixel at 96 is two at 192 (the edges
      // are straight there, so no smoothing blurs the comparison).
      for (int y = 0; y < 40; ++y) {
        EXPECT_EQ(big.At(72, 2 * y), small.At(36, y)) << "row " << y << " state " << state;
        EXPECT_EQ(big.At(72, 2 * y + 1), small.At(36, y)) << "row " << y << " state " << state;
      }
    }
  }
  // The check box: its box is sized by the caller from the font, which is
  // twice as high at 192 DPI too.
  CheckPaint check;
  check.box_size = 15;
  Picture small(78, 15), big(156, 30);
  const Rect a = PaintCheck(small.canvas, s, check);
  check.box_size = 30;
  check.dpi = 192;
  const Rect b = PaintCheck(big.canvas, s, check);
  EXPECT_EQ(b.left, 2 * a.left);
  for (int x = 0; x < 4; ++x) {
    // x / 2 maps each pair of big columns to one small column. Big row 14 matches small row 7, the
    // frame's row at half the height.
    EXPECT_EQ(big.At(x, 14), small.At(x / 2, 7)) << x;  // the box's frame, twice as thick
  }
  s.label.background = Colour::FromRgb(0x334455);
  Picture label(102, 48);
  // The label's 1-pixel inset becomes 2, so the caption spans 2 to 102 - 2 = 100.
  EXPECT_EQ(PaintLabel(label.canvas, s, 192), (Rect{2, 0, 100, 48}));
}

// At 144 DPI the distances grow by half, rounded as the program rounds.
TEST(PaintAtDpi, OneAndAHalfRoundsHalvesUp) {
  Skin s = FlatSkin();  // border 1, pressed shift 1, radius 6
  Picture held(108, 60);
  const Rect text = PaintButton(held.canvas, s, {kPressed, false, false, 144});
  // Border 1.5 -> 2, text inset 2 px -> 3, pressed shift 1.5 -> 2.
  EXPECT_EQ(text, (Rect{2 + 3 + 2, 2 + 2, 108 - 2 - 3 + 2, 60 - 2 + 2}));
  // Rows 0 and 1 are the rounded-up border. No shadow flag is set, so pressing adds no shadow row.
  EXPECT_EQ(held.At(54, 1), s.button.looks[kPressed].border);
  EXPECT_EQ(held.At(54, 2), s.button.looks[kPressed].face_top);
}

TEST(DrawRoundedBox, ClipsToTheCanvas) {
  Picture p(10, 10);
  RoundedBox box;
  // The box hangs off every side, and its radius and border are far larger than the box itself, so
  // all of it must be clipped.
  box.left = -20;
  box.top = -5;
  box.right = 30;
  box.bottom = 4;
  box.radius = 100;
  box.border_width = 50;
  box.fill_top = box.fill_bottom = Colour(1, 2, 3);
  box.border = Colour(9, 9, 9);
  DrawRoundedBox(p.canvas, box);
  // The box ends at y = 4, so row 9 must keep its first fill.
  EXPECT_EQ(p.At(5, 9), kShadowless);  // below the box: untouched
  EXPECT_NE(p.At(5, 1), kShadowless);
}

TEST(DrawShapes, EdgesBeyondAnyPixelOrNoNumberAtAll) {
  const double kHuge = 1e300, kInf = HUGE_VAL, kNaN = std::nan("");
  const Colour kFill(1, 2, 3);
  struct Case {
    const char* what;
    double left, top, right, bottom, radius;
    bool painted;  // the middle of the 10 x 10 canvas
  } boxes[] = {
      {"a box reaching far past both sides", -kHuge, 0, kHuge, 10, 2, true},
      {"a box far off the canvas", kHuge / 2, 0, kHuge, 10, 2, false},
      {"an infinite box", -kInf, 0, kInf, 10, 2, false},
      {"a box with a NaN edge", kNaN, 0, 10, 10, 2, false},
      {"a box with a NaN radius", 0, 0, 10, 10, kNaN, false},
      {"a box with an infinite radius", 0, 0, 10, 10, kInf, true},
  };
  for (const Case& c : boxes) {
    SCOPED_TRACE(c.what);
    Picture p(10, 10);
    RoundedBox box;
    box.left = c.left;
    box.top = c.top;
    box.right = c.right;
    box.bottom = c.bottom;
    box.radius = c.radius;
    box.fill_top = box.fill_bottom = kFill;
    DrawRoundedBox(p.canvas, box);
    // Each case says whether the canvas centre must end up filled. A huge but finite box reaching
    // across is filled; an infinite or NaN box is not.
    EXPECT_EQ(p.At(5, 5) == kFill, c.painted);
  }
  const struct Tick {
    const char* what;
    double left, top, size, thickness;
  } ticks[] = {
      {"a tick larger than any canvas", -kHuge, -kHuge, 3 * kHuge, 2},
      {"an infinite tick", 0, 0, kInf, 2},
      {"a tick with a NaN corner", kNaN, 0, 10, 2},
      {"a tick of NaN thickness", 0, 0, 10, kNaN},
  };
  for (const Tick& t : ticks) {
    SCOPED_TRACE(t.what);
    Picture p(10, 10);
    DrawTick(p.canvas, t.left, t.top, t.size, t.thickness, kFill);
    for (int y = 0; y < 10; ++y) {
      // For these degenerate ticks, each pixel must stay unpainted or be exactly kFill. No partly
      // blended colour may come out of NaN or overflowing arithmetic.
      for (int x = 0; x < 10; ++x) ASSERT_TRUE(p.At(x, y) == kShadowless || p.At(x, y) == kFill);
    }
  }
}

}  // namespace
}  // namespace skin_engine
