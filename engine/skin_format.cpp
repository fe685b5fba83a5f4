// The reader of the looks and the colour arithmetic: what the engine DLL
// needs, without the string library (skin_file.cpp has the rest).
#include "skin_format.h"

#include <cmath>
#include <cstring>
#include <utility>

namespace skin_engine {
namespace {

// Reads from a byte range that it never leaves: every Take checks the room first.
class Reader {
 public:
  Reader(const std::uint8_t* data, std::size_t size) : p_(data), left_(size) {}
  std::size_t left() const { return left_; }

  bool Bytes(std::size_t n, const std::uint8_t*& out) {
    if (n > left_) return false;
    out = p_;
    p_ += n;
    left_ -= n;
    return true;
  }
  bool U8(std::uint8_t& v) {
    const std::uint8_t* b;
    if (!Bytes(1, b)) return false;
    v = b[0];
    return true;
  }
  bool U16(std::uint16_t& v) {
    const std::uint8_t* b;
    if (!Bytes(2, b)) return false;
    v = static_cast<std::uint16_t>(b[0] | (b[1] << 8));
    return true;
  }
  bool U32(std::uint32_t& v) {
    const std::uint8_t* b;
    if (!Bytes(4, b)) return false;
    v = std::uint32_t{b[0]} | (std::uint32_t{b[1]} << 8) | (std::uint32_t{b[2]} << 16) |
        (std::uint32_t{b[3]} << 24);
    return true;
  }
  // 0x00RRGGBB; the top byte is reserved and must be zero.
  bool Col(Colour& c) {
    std::uint32_t v;
    if (!U32(v) || (v >> 24) != 0) return false;
    c = Colour::FromRgb(v);
    return true;
  }

 private:
  const std::uint8_t* p_;
  std::size_t left_;
};

bool ValidName(const std::uint8_t* s, std::size_t n) {
  if (n == 0 || n > kMaxNameLength) return false;
  for (std::size_t i = 0; i < n; ++i) {
    if (s[i] < 0x20 || s[i] > 0x7E) return false;
  }
  return s[0] != ' ' && s[n - 1] != ' ';
}

std::size_t PayloadSize(std::uint16_t id) {
  switch (id) {
    case kSectionWindow:
      return kWindowSize;
    case kSectionButton:
      return kButtonSize;
    case kSectionCheckBox:
      return kCheckBoxSize;
    case kSectionLabel:
      return kLabelSize;
    case kSectionEdit:
      return kEditSize;
    default:
      return 0;
  }
}

// Reads one section's payload, which the caller has already cut to its
// stated size. The name is checked here and taken by ParseSkin for a Skin.
bool ReadSection(std::uint16_t id, Reader& r, SkinLooks& skin) {
  switch (id) {
    case kSectionName: {
      const std::size_t n = r.left();
      const std::uint8_t* s;
      return r.Bytes(n, s) && ValidName(s, n);
    }
    case kSectionWindow:
      return r.Col(skin.window.background) && r.Col(skin.window.caption) && r.Col(skin.window.caption_text) &&
             r.Col(skin.window.frame);
    case kSectionButton: {
      for (auto& look : skin.button.looks) {
        if (!r.Col(look.face_top) || !r.Col(look.face_bottom) || !r.Col(look.border) || !r.Col(look.text)) {
          return false;
        }
      }
      auto& b = skin.button;
      return r.U8(b.corner_radius) && b.corner_radius <= kMaxCornerRadius && r.U8(b.border_width) &&
             b.border_width <= kMaxBorderWidth && r.U8(b.pressed_shift) &&
             b.pressed_shift <= kMaxPressedShift && r.U8(b.flags) && (b.flags & ~kButtonKnownFlags) == 0;
    }
    case kSectionCheckBox:
      return r.Col(skin.check.box) && r.Col(skin.check.border) && r.Col(skin.check.hot_border) &&
             r.Col(skin.check.mark) && r.Col(skin.check.text) && r.Col(skin.check.disabled_text);
    case kSectionLabel:
      return r.Col(skin.label.text) && r.Col(skin.label.background);
    case kSectionEdit:
      return r.Col(skin.edit.background) && r.Col(skin.edit.text) && r.Col(skin.edit.border) &&
             r.Col(skin.edit.caret);
    default:
      return false;
  }
}

double Linear(std::uint8_t channel) {
  double c = channel / 255.0;
  return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

}  // namespace

bool ParseSkin(const std::uint8_t* data, std::size_t size, SkinLooks& out) {
  if (data == nullptr || size < kHeaderSize || size > kMaxSkinSize) return false;
  Reader r(data, size);
  const std::uint8_t* magic;
  std::uint16_t version, count;
  std::uint32_t total;
  if (!r.Bytes(4, magic) || std::memcmp(magic, kMagic, 4) != 0) return false;
  if (!r.U16(version) || version != kFormatVersion) return false;
  if (!r.U16(count) || count != kSectionCount) return false;
  if (!r.U32(total) || total != size) return false;

  // Version 1 has exactly one section of each kind, in ascending order, which
  // makes the file canonical: one skin has one byte sequence.
  SkinLooks skin;
  for (std::uint16_t expected = 1; expected <= kSectionCount; ++expected) {
    std::uint16_t id, length;
    if (!r.U16(id) || id != expected || !r.U16(length)) return false;
    if (id != kSectionName && length != PayloadSize(id)) return false;
    const std::uint8_t* payload;
    if (!r.Bytes(length, payload)) return false;
    Reader section(payload, length);
    if (!ReadSection(id, section, skin) || section.left() != 0) return false;
  }
  if (r.left() != 0) return false;
  out = skin;
  return true;
}

Colour Mix(Colour a, Colour b, double t) {
  if (!(t > 0)) return a;  // also catches NaN
  if (t >= 1) return b;
  auto channel = [t](std::uint8_t x, std::uint8_t y) {
    return static_cast<std::uint8_t>(std::lround(x + (y - x) * t));
  };
  return Colour(channel(a.r, b.r), channel(a.g, b.g), channel(a.b, b.b));
}

double RelativeLuminance(Colour c) {
  return 0.2126 * Linear(c.r) + 0.7152 * Linear(c.g) + 0.0722 * Linear(c.b);
}

double ContrastRatio(Colour a, Colour b) {
  double la = RelativeLuminance(a), lb = RelativeLuminance(b);
  if (la < lb) std::swap(la, lb);
  return (la + 0.05) / (lb + 0.05);
}

}  // namespace skin_engine
