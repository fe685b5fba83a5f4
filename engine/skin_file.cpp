// A whole skin file: the name as well as the looks, and the writer. Used by
// the build's skin compiler and the tests; the engine DLL leaves this file
// out, and with it the string library.
#include <utility>

#include "skin_format.h"

namespace skin_engine {
namespace {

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
  SkinLooks looks;
  if (!ParseSkin(data, size, looks)) return false;
  // A valid skin begins with its name section right after the header.
  const std::size_t length = data[kHeaderSize + 2] | (data[kHeaderSize + 3] << 8);
  out.name.assign(reinterpret_cast<const char*>(data + kHeaderSize + kSectionHeaderSize), length);
  static_cast<SkinLooks&>(out) = looks;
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

}  // namespace skin_engine
