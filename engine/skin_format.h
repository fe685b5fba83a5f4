// The skin file format of SkinH_EL.dll (".SHE", version 1) and the colour
// arithmetic the painter and the skin table share. Portable: no Windows headers.
// engine/FORMAT.md describes the bytes field by field.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace skin_engine {

struct Colour {
  std::uint8_t r = 0, g = 0, b = 0;

  constexpr Colour() = default;
  constexpr Colour(std::uint8_t red, std::uint8_t green, std::uint8_t blue) : r(red), g(green), b(blue) {}
  // 0xRRGGBB, the way colours are written in the skin table.
  static constexpr Colour FromRgb(std::uint32_t rgb) {
    return Colour(static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
                  static_cast<std::uint8_t>(rgb));
  }
  constexpr std::uint32_t Rgb() const { return (std::uint32_t{r} << 16) | (std::uint32_t{g} << 8) | b; }
  friend constexpr bool operator==(Colour a, Colour b) { return a.r == b.r && a.g == b.g && a.b == b.b; }
  friend constexpr bool operator!=(Colour a, Colour b) { return !(a == b); }
};

// The four looks of a push button, in file order.
enum ButtonState { kNormal = 0, kHot = 1, kPressed = 2, kDisabled = 3, kButtonStateCount = 4 };

struct ButtonLook {
  Colour face_top, face_bottom;  // vertical gradient; equal colours give a flat face
  Colour border;
  Colour text;
  friend bool operator==(const ButtonLook& a, const ButtonLook& b) {
    return a.face_top == b.face_top && a.face_bottom == b.face_bottom && a.border == b.border &&
           a.text == b.text;
  }
};

// Flags of the button section.
constexpr std::uint8_t kButtonGloss = 0x01;   // a soft light band over the upper half of the face
constexpr std::uint8_t kButtonShadow = 0x02;  // a one-pixel drop shadow that a pressed button covers
constexpr std::uint8_t kButtonKnownFlags = kButtonGloss | kButtonShadow;

// Limits a version-1 skin must keep.
constexpr std::size_t kMaxNameLength = 40;
constexpr int kMaxCornerRadius = 16;
constexpr int kMaxBorderWidth = 3;
constexpr int kMaxPressedShift = 2;

// Everything of a skin that shows: plain values, copied without allocating,
// which is all the engine DLL keeps and paints from.
struct SkinLooks {
  struct Window {
    Colour background;    // client area of every window, static text background
    Colour caption;       // caption bar (where the system lets us colour it)
    Colour caption_text;  // caption bar text
    Colour frame;         // window border line
  } window;

  struct Button {
    std::array<ButtonLook, kButtonStateCount> looks;  // indexed by ButtonState
    std::uint8_t corner_radius = 0;                   // 0..kMaxCornerRadius pixels
    std::uint8_t border_width = 1;                    // 0..kMaxBorderWidth pixels
    std::uint8_t pressed_shift = 0;  // 0..kMaxPressedShift: text moves down-right when pressed
    std::uint8_t flags = 0;          // kButtonGloss | kButtonShadow
  } button;

  struct CheckBox {
    Colour box;            // inside of the box
    Colour border;         // frame of the box
    Colour hot_border;     // frame under the pointer or with the focus
    Colour mark;           // the tick (and the dot of a radio button)
    Colour text;           // caption
    Colour disabled_text;  // caption of a disabled box
  } check;

  struct Label {
    Colour text;
    Colour background;
  } label;

  struct Edit {
    Colour background;
    Colour text;
    Colour border;
    Colour caret;
  } edit;
};

// A whole skin: its looks and its name.
struct Skin : SkinLooks {
  std::string name;  // printable ASCII, 1..kMaxNameLength bytes, no blank at either end
};

bool operator==(const Skin& a, const Skin& b);
inline bool operator!=(const Skin& a, const Skin& b) {
  return !(a == b);
}

// File layout constants (see FORMAT.md).
constexpr std::uint8_t kMagic[4] = {'.', 'S', 'H', 'E'};
constexpr std::uint16_t kFormatVersion = 1;
constexpr std::size_t kHeaderSize = 12;
constexpr std::size_t kSectionHeaderSize = 4;
constexpr std::size_t kMaxSkinSize = 1024;  // every version-1 skin is far below this
// The sizes of the sections' bodies, shared by the reader and the writer.
constexpr std::size_t kColourSize = 4;
constexpr std::size_t kWindowSize = 4 * kColourSize;
constexpr std::size_t kButtonSize = kButtonStateCount * 4 * kColourSize + 4;
constexpr std::size_t kCheckBoxSize = 6 * kColourSize;
constexpr std::size_t kLabelSize = 2 * kColourSize;
constexpr std::size_t kEditSize = 4 * kColourSize;
enum SectionId : std::uint16_t {
  kSectionName = 1,
  kSectionWindow = 2,
  kSectionButton = 3,
  kSectionCheckBox = 4,
  kSectionLabel = 5,
  kSectionEdit = 6,
};
constexpr std::uint16_t kSectionCount = 6;

// Strict reader: true and `out` filled only when `data` is exactly one valid
// version-1 skin of `size` bytes. On false `out` is left as it was. Never reads
// outside [data, data + size); a null `data` is allowed only with size 0.
bool ParseSkin(const std::uint8_t* data, std::size_t size, Skin& out);
// The same reader, just as strict about the name, for a caller that keeps
// only the looks (the engine DLL, which does without the string library).
bool ParseSkin(const std::uint8_t* data, std::size_t size, SkinLooks& out);

// The canonical bytes of `skin`. For any buffer that ParseSkin accepts,
// SerializeSkin of the result gives back the same bytes. A skin that breaks the
// limits above gives bytes that ParseSkin rejects.
std::vector<std::uint8_t> SerializeSkin(const Skin& skin);

// Colour arithmetic.
// `a` moved toward `b` by `t` (0 gives a, 1 gives b), rounded to nearest.
Colour Mix(Colour a, Colour b, double t);
// Relative luminance as WCAG 2 defines it, 0 (black) to 1 (white).
double RelativeLuminance(Colour c);
// WCAG 2 contrast ratio, 1 (same luminance) to 21 (black on white); symmetric.
double ContrastRatio(Colour a, Colour b);

}  // namespace skin_engine
