#include "skin_format.h"

#include <cmath>
#include <cstring>
#include <utility>

namespace skin_engine {
namespace {

constexpr std::size_t kColourSize = 4;
constexpr std::size_t kWindowSize = 4 * kColourSize;
constexpr std::size_t kButtonSize = kButtonStateCount * 4 * kColourSize + 4;
constexpr std::size_t kCheckBoxSize = 6 * kColourSize;
constexpr std::size_t kLabelSize = 2 * kColourSize;
constexpr std::size_t kEditSize = 4 * kColourSize;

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

class Writer {
 public:
  void U8(std::uint8_t v) { out_.push_back(v); }
  void U16(std::uint16_t v) {
    out_.push_back(static_cast<std::uint8_t>(v));
    out_.push_back(static_cast<std::uint8_t>(v >> 8));
  }
  void U32(std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  }
  void Col(Colour c) { U32(c.Rgb()); }
  void Section(SectionId id, std::size_t size) {
    U16(id);
    U16(static_cast<std::uint16_t>(size));
  }
  void Bytes(const void* p, std::size_t n) {
    const auto* b = static_cast<const std::uint8_t*>(p);
    out_.insert(out_.end(), b, b + n);
  }
  std::vector<std::uint8_t>& out() { return out_; }

 private:
  std::vector<std::uint8_t> out_;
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

// Reads one section's payload, which the caller has already cut to its stated size.
bool ReadSection(std::uint16_t id, Reader& r, Skin& skin) {
  switch (id) {
    case kSectionName: {
      const std::size_t n = r.left();
      const std::uint8_t* s;
      if (!r.Bytes(n, s) || !ValidName(s, n)) return false;
      skin.name.assign(reinterpret_cast<const char*>(s), n);
      return true;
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

bool operator==(const Skin& a, const Skin& b) {
  const auto& aw = a.window;
  const auto& bw = b.window;
  const auto& ab = a.button;
  const auto& bb = b.button;
  const auto& ac = a.check;
  const auto& bc = b.check;
  return a.name == b.name && aw.background == bw.background && aw.caption == bw.caption &&
         aw.caption_text == bw.caption_text && aw.frame == bw.frame && ab.looks == bb.looks &&
         ab.corner_radius == bb.corner_radius && ab.border_width == bb.border_width &&
         ab.pressed_shift == bb.pressed_shift && ab.flags == bb.flags && ac.box == bc.box &&
         ac.border == bc.border && ac.hot_border == bc.hot_border && ac.mark == bc.mark &&
         ac.text == bc.text && ac.disabled_text == bc.disabled_text && a.label.text == b.label.text &&
         a.label.background == b.label.background && a.edit.background == b.edit.background &&
         a.edit.text == b.edit.text && a.edit.border == b.edit.border && a.edit.caret == b.edit.caret;
}

bool ParseSkin(const std::uint8_t* data, std::size_t size, Skin& out) {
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
  Skin skin;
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
  out = std::move(skin);
  return true;
}

std::vector<std::uint8_t> SerializeSkin(const Skin& skin) {
  Writer w;
  w.Bytes(kMagic, sizeof kMagic);
  w.U16(kFormatVersion);
  w.U16(kSectionCount);
  w.U32(0);  // total length, patched below

  // A name the reader would refuse is cut to the section's limit so the length
  // field cannot wrap; the reader still rejects it for its content.
  std::size_t name_length = skin.name.size() < 0xFFFF ? skin.name.size() : 0xFFFF;
  w.Section(kSectionName, name_length);
  w.Bytes(skin.name.data(), name_length);

  w.Section(kSectionWindow, kWindowSize);
  w.Col(skin.window.background);
  w.Col(skin.window.caption);
  w.Col(skin.window.caption_text);
  w.Col(skin.window.frame);

  w.Section(kSectionButton, kButtonSize);
  for (const auto& look : skin.button.looks) {
    w.Col(look.face_top);
    w.Col(look.face_bottom);
    w.Col(look.border);
    w.Col(look.text);
  }
  w.U8(skin.button.corner_radius);
  w.U8(skin.button.border_width);
  w.U8(skin.button.pressed_shift);
  w.U8(skin.button.flags);

  w.Section(kSectionCheckBox, kCheckBoxSize);
  w.Col(skin.check.box);
  w.Col(skin.check.border);
  w.Col(skin.check.hot_border);
  w.Col(skin.check.mark);
  w.Col(skin.check.text);
  w.Col(skin.check.disabled_text);

  w.Section(kSectionLabel, kLabelSize);
  w.Col(skin.label.text);
  w.Col(skin.label.background);

  w.Section(kSectionEdit, kEditSize);
  w.Col(skin.edit.background);
  w.Col(skin.edit.text);
  w.Col(skin.edit.border);
  w.Col(skin.edit.caret);

  auto& out = w.out();
  std::uint32_t total = static_cast<std::uint32_t>(out.size());
  for (int i = 0; i < 4; ++i) out[8 + i] = static_cast<std::uint8_t>(total >> (8 * i));
  return std::move(out);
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
