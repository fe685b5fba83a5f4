// Paints whatever skin and canvas the bytes describe. The painter works on a
// bare pixel buffer handed over by the Win32 side, so a stray write there
// corrupts the engine's heap inside the keypad: every write must stay on the
// canvas, whatever the skin, the control's size and its state.
//
// The bytes: one byte of choices, then the painting's parameters, then the
// skin, either a skin file for the parser or raw fields built into a skin
// directly (kept within the limits a skin file can carry, which is what
// the engine ever hands the painter). Short inputs read as zeros.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "skin_format.h"
#include "skin_paint.h"

namespace {

using namespace skin_engine;

class Bytes {
 public:
  Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  std::uint8_t U8() { return pos_ < size_ ? data_[pos_++] : 0; }
  std::uint16_t U16() { return static_cast<std::uint16_t>(U8() | (U8() << 8)); }
  std::int32_t I32() {
    std::uint32_t v = U16();
    v |= static_cast<std::uint32_t>(U16()) << 16;
    std::int32_t out;
    std::memcpy(&out, &v, sizeof out);
    return out;
  }
  double F64() {
    std::uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v |= static_cast<std::uint64_t>(U8()) << (8 * i);
    double out;
    std::memcpy(&out, &v, sizeof out);
    return out;
  }
  Colour Rgb() {
    const std::uint8_t r = U8(), g = U8();
    return Colour(r, g, U8());
  }
  const std::uint8_t* rest() const { return data_ + std::min(pos_, size_); }
  std::size_t rest_size() const { return pos_ < size_ ? size_ - pos_ : 0; }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
};

Skin BuildSkin(Bytes& in) {
  Skin s;
  s.name = "fuzz";
  s.window = {in.Rgb(), in.Rgb(), in.Rgb(), in.Rgb()};
  for (ButtonLook& look : s.button.looks) look = {in.Rgb(), in.Rgb(), in.Rgb(), in.Rgb()};
  s.button.corner_radius = in.U8() % (kMaxCornerRadius + 1);
  s.button.border_width = in.U8() % (kMaxBorderWidth + 1);
  s.button.pressed_shift = in.U8() % (kMaxPressedShift + 1);
  s.button.flags = in.U8() & kButtonKnownFlags;
  s.check = {in.Rgb(), in.Rgb(), in.Rgb(), in.Rgb(), in.Rgb(), in.Rgb()};
  s.label = {in.Rgb(), in.Rgb()};
  s.edit = {in.Rgb(), in.Rgb(), in.Rgb(), in.Rgb()};
  return s;
}

// A canvas with guard pixels on both sides in the same allocation: a write
// just off the canvas lands there (and is seen) rather than only in the
// sanitizer's red zone.
class GuardedCanvas {
 public:
  static constexpr std::uint32_t kGuard = 0xA5C3E1F0u;  // no 0x00RRGGBB pixel looks like it
  static constexpr int kGuardPixels = 64;
  static constexpr std::uint32_t kUnpainted = 0xEE000000u;

  GuardedCanvas(int width, int height)
      : width_(width), height_(height), buffer_(static_cast<std::size_t>(width) * height + 2 * kGuardPixels) {
    std::fill(buffer_.begin(), buffer_.end(), kGuard);
    std::fill(Begin(), End(), kUnpainted);
  }
  Canvas canvas() { return Canvas{Begin(), width_, height_}; }
  std::uint32_t* Begin() { return buffer_.data() + kGuardPixels; }
  std::uint32_t* End() { return Begin() + static_cast<std::size_t>(width_) * height_; }

  bool GuardsIntact() const {
    for (int i = 0; i < kGuardPixels; ++i) {
      if (buffer_[i] != kGuard || buffer_[buffer_.size() - 1 - i] != kGuard) return false;
    }
    return true;
  }
  // Every pixel written, and written as 0x00RRGGBB.
  bool AllPainted() {
    for (std::uint32_t* p = Begin(); p != End(); ++p) {
      if (*p >> 24) return false;
    }
    return true;
  }
  bool SamePixels(GuardedCanvas& other) { return std::equal(Begin(), End(), other.Begin(), other.End()); }

 private:
  int width_, height_;
  std::vector<std::uint32_t> buffer_;
};

void Check(bool ok) {
  if (!ok) std::abort();
}

// The keypad's widest control is 317 pixels wide. Zero sizes happen while a
// window is laid out.
constexpr int kMostPixels = 320;
// Painting twice to compare costs time; small canvases show the same faults.
constexpr int kMostPixelsTwice = 64 * 64;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Bytes in(data, size);
  const std::uint8_t choices = in.U8();
  const int width = in.U16() % (kMostPixels + 1);
  const int height = in.U16() % (kMostPixels + 1);

  ButtonPaint button;
  button.state = static_cast<ButtonState>(in.U8() % kButtonStateCount);
  const std::uint8_t button_bits = in.U8();
  button.focused = button_bits & 1;
  button.default_button = button_bits & 2;

  CheckPaint check;
  const std::uint8_t check_bits = in.U8();
  check.mark = static_cast<CheckPaint::Mark>(check_bits % 3);
  check.radio = check_bits & 0x04;
  check.hot = check_bits & 0x08;
  check.pressed = check_bits & 0x10;
  check.disabled = check_bits & 0x20;
  check.focused = check_bits & 0x40;
  check.box_on_right = check_bits & 0x80;
  check.box_size = in.I32();

  // The drawing primitives are public too: any box or tick, however placed
  // and sized, is cut to the canvas.
  RoundedBox box;
  box.left = in.F64();
  box.top = in.F64();
  box.right = in.F64();
  box.bottom = in.F64();
  box.radius = in.F64();
  box.border_width = in.F64();
  box.gloss = in.F64();
  box.filled = choices & 0x10;
  box.border = in.Rgb();
  box.fill_top = in.Rgb();
  box.fill_bottom = in.Rgb();
  const double tick_left = in.F64(), tick_top = in.F64(), tick_size = in.F64(), tick_thickness = in.F64();

  Skin skin;
  if (choices & 0x01) {
    // Through the parser: only what it accepts is a skin.
    std::vector<std::uint8_t> file(in.rest(), in.rest() + in.rest_size());
    if (!ParseSkin(file.empty() ? nullptr : file.data(), file.size(), skin)) return 0;
  } else {
    skin = BuildSkin(in);
  }

  // Each painter on a fresh canvas, and on small ones twice: the same pixels
  // both times, so nothing depends on memory never written.
  const bool twice = width * height <= kMostPixelsTwice;
  for (int kind = 0; kind < 3; ++kind) {
    GuardedCanvas first(width, height), second(twice ? width : 0, twice ? height : 0);
    for (GuardedCanvas* target : {&first, &second}) {
      if (target == &second && !twice) break;
      Canvas canvas = target->canvas();
      if (kind == 0) {
        PaintButton(canvas, skin, button);
      } else if (kind == 1) {
        const Rect text = PaintCheck(canvas, skin, check);
        // The caption beside the box stays on the control.
        Check(0 <= text.left && text.left <= text.right && text.right <= width);
        Check(text.top == 0 && text.bottom == height);
      } else {
        PaintLabel(canvas, skin);
      }
      Check(target->GuardsIntact());
      Check(target->AllPainted());
    }
    if (twice) Check(first.SamePixels(second));
  }

  GuardedCanvas shapes(width, height);
  Canvas canvas = shapes.canvas();
  if (choices & 0x20) DrawRoundedBox(canvas, box);
  if (choices & 0x40) DrawTick(canvas, tick_left, tick_top, tick_size, tick_thickness, box.border);
  Check(shapes.GuardsIntact());
  return 0;
}
