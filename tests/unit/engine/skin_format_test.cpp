/*
 * Checks the skin file writer and reader against each other. A sample skin with a distinct colour
 * in every field is serialized, parsed back and compared. Its bytes are then edited field by
 * field, truncated, bit-flipped and oversized, to show that both ParseSkin overloads accept and
 * reject exactly the same inputs: the one filling a whole Skin and the one filling only SkinLooks.
 * Byte positions come from walking section headers onward from the fixed file header. The last
 * tests cover the colour helpers: contrast ratio, relative luminance and Mix.
 */
#include "skin_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace skin_engine {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A skin whose every colour is different, so a field read into the wrong place shows.
Skin SampleSkin() {
  Skin s;
  s.name = "Test Skin";
  // Each call adds 0x030507 to a running value: the first colour is 0x132537, the second 0x162A3E,
  // and so on. The 0xFFFFFF mask keeps every value within 24 bits, so no colour carries a top
  // byte.
  std::uint32_t next = 0x102030;
  auto c = [&next]() {
    next += 0x030507;
    return Colour::FromRgb(next & 0xFFFFFF);
  };
  s.window = {c(), c(), c(), c()};
  for (auto& look : s.button.looks) look = {c(), c(), c(), c()};
  s.button.corner_radius = 6;
  s.button.border_width = 1;
  s.button.pressed_shift = 1;
  // A nonzero flags value makes the round trip prove that the flags byte is written and read back.
  s.button.flags = kButtonShadow;
  s.check = {c(), c(), c(), c(), c(), c()};
  s.label = {c(), c()};
  s.edit = {c(), c(), c(), c()};
  return s;
}

// Offsets into SampleSkin's bytes: header, then sections in id order.
constexpr std::size_t kNameSection = kHeaderSize;
// The name section comes first because it has the lowest id, so its payload starts right after its
// own section header.
constexpr std::size_t kNamePayload = kNameSection + kSectionHeaderSize;
std::size_t SectionOffset(const Bytes& b, int id) {
  std::size_t at = kHeaderSize;
  // A section header keeps its payload length as a little-endian u16 in bytes 2 and 3. The loop
  // skips id - 1 whole sections, which counts on the sections being stored in id order from 1. For
  // id 1 nothing is skipped and kHeaderSize is returned.
  for (int i = 1; i < id; ++i) at += kSectionHeaderSize + (b[at + 2] | (b[at + 3] << 8));
  return at;
}

// Writes v low byte first. There is no bounds check, so at + 1 must lie inside b.
void PutU16(Bytes& b, std::size_t at, std::uint16_t v) {
  b[at] = static_cast<std::uint8_t>(v);
  b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
// Writes the four bytes of v, least significant first, at at through at + 3.
void PutU32(Bytes& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// Both readers: the one that keeps the looks alone (the engine's) must be
// exactly as strict as the full one.
bool Parses(const Bytes& b) {
  // A disagreement between the two readers is recorded as a non-fatal failure. The full reader's
  // verdict is returned, so callers still assert on acceptance.
  Skin s;
  SkinLooks looks;
  const bool full = ParseSkin(b.data(), b.size(), s);
  EXPECT_EQ(ParseSkin(b.data(), b.size(), looks), full);
  return full;
}

TEST(SkinFormat, RoundTripKeepsEveryField) {
  Skin in = SampleSkin();
  Bytes bytes = SerializeSkin(in);
  // The expected size is a fixed 168 bytes plus one byte per name character.
  ASSERT_EQ(bytes.size(), 168 + in.name.size());
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), ".SHE");
  // The format version is a little-endian u16 at offset 4. The section count follows at offset 6.
  EXPECT_EQ(bytes[4] | (bytes[5] << 8), kFormatVersion);
  // The u32 at offset 8 must equal the whole buffer's size.
  EXPECT_EQ(bytes[8] | (bytes[9] << 8) | (bytes[10] << 16) | (bytes[11] << 24),
            static_cast<int>(bytes.size()));
  Skin out;
  ASSERT_TRUE(ParseSkin(bytes.data(), bytes.size(), out));
  EXPECT_TRUE(out == in);
  // Writing the parsed skin again gives identical bytes, so a skin has only one encoding.
  EXPECT_EQ(SerializeSkin(out), bytes);
}

TEST(SkinFormat, ColoursAreLittleEndianRgbWithAZeroTopByte) {
  Skin s = SampleSkin();
  s.window.background = Colour(0x12, 0x34, 0x56);
  Bytes b = SerializeSkin(s);
  // The background is the window section's first colour, so it starts right after that section's
  // header.
  std::size_t at = SectionOffset(b, kSectionWindow) + kSectionHeaderSize;
  // 0x123456 is stored low byte first: blue 0x56, green 0x34, red 0x12, then a zero byte.
  EXPECT_EQ(Bytes(b.begin() + at, b.begin() + at + 4), (Bytes{0x56, 0x34, 0x12, 0x00}));
}

TEST(SkinFormat, LimitsThemselvesAreAccepted) {
  struct Case {
    const char* what;
    std::function<void(Skin&)> change;
  } cases[] = {
      {"one-letter name", [](Skin& s) { s.name = "x"; }},
      {"longest name", [](Skin& s) { s.name = std::string(kMaxNameLength, 'n'); }},
      {"name with inner blanks and punctuation", [](Skin& s) { s.name = "A b ~!"; }},
      {"square corners", [](Skin& s) { s.button.corner_radius = 0; }},
      {"largest radius", [](Skin& s) { s.button.corner_radius = kMaxCornerRadius; }},
      {"no border", [](Skin& s) { s.button.border_width = 0; }},
      {"widest border", [](Skin& s) { s.button.border_width = kMaxBorderWidth; }},
      {"largest shift", [](Skin& s) { s.button.pressed_shift = kMaxPressedShift; }},
      {"all flags", [](Skin& s) { s.button.flags = kButtonKnownFlags; }},
      {"white and black",
       [](Skin& s) { s.window.background = Colour(255, 255, 255), s.edit.text = Colour(); }},
  };
  for (const auto& c : cases) {
    Skin in = SampleSkin();
    // Every case changes a fresh copy of the sample, so no change carries over into the next case.
    c.change(in);
    Bytes b = SerializeSkin(in);
    Skin out;
    // Acceptance alone is not enough: the parsed skin must also equal the changed input. The
    // case's name labels any failure.
    EXPECT_TRUE(ParseSkin(b.data(), b.size(), out) && out == in) << c.what;
  }
}

TEST(SkinFormat, SkinsBreakingTheLimitsSerializeToRejectedBytes) {
  struct Case {
    const char* what;
    std::function<void(Skin&)> change;
  } cases[] = {
      {"empty name", [](Skin& s) { s.name.clear(); }},
      {"name one too long", [](Skin& s) { s.name = std::string(kMaxNameLength + 1, 'n'); }},
      {"name far too long", [](Skin& s) { s.name = std::string(5000, 'n'); }},
      {"leading blank", [](Skin& s) { s.name = " Name"; }},
      {"trailing blank", [](Skin& s) { s.name = "Name "; }},
      {"control character", [](Skin& s) { s.name = "Na\tme"; }},
      {"NUL in the name", [](Skin& s) { s.name = std::string("Na\0me", 5); }},
      {"byte above ASCII", [](Skin& s) { s.name = "Na\xB0me"; }},
      {"radius too large", [](Skin& s) { s.button.corner_radius = kMaxCornerRadius + 1; }},
      {"border too wide", [](Skin& s) { s.button.border_width = kMaxBorderWidth + 1; }},
      {"shift too large", [](Skin& s) { s.button.pressed_shift = kMaxPressedShift + 1; }},
      {"unknown flag", [](Skin& s) { s.button.flags = 0x04; }},
      {"top flag", [](Skin& s) { s.button.flags = 0x80 | kButtonGloss; }},
  };
  for (const auto& c : cases) {
    Skin s = SampleSkin();
    c.change(s);
    // The writer does not refuse out-of-range fields. It emits the bytes, and both readers must
    // reject them.
    EXPECT_FALSE(Parses(SerializeSkin(s))) << c.what;
  }
}

TEST(SkinFormat, MalformedBytesAreRejected) {
  const Bytes good = SerializeSkin(SampleSkin());
  // These offsets are taken from the unedited bytes and captured by the lambdas that use them. The
  // cases that edit data before those sections do not use them.
  const std::size_t button = SectionOffset(good, kSectionButton);
  const std::size_t edit = SectionOffset(good, kSectionEdit);
  struct Case {
    const char* what;
    std::function<void(Bytes&)> change;
  } cases[] = {
      {"magic lower case", [](Bytes& b) { b[1] = 's'; }},
      {"magic without dot", [](Bytes& b) { b[0] = 'X'; }},
      {"magic last byte", [](Bytes& b) { b[3] = 'F'; }},
      {"version 0", [](Bytes& b) { PutU16(b, 4, 0); }},
      {"version 2", [](Bytes& b) { PutU16(b, 4, 2); }},
      {"version FFFF", [](Bytes& b) { PutU16(b, 4, 0xFFFF); }},
      {"five sections", [](Bytes& b) { PutU16(b, 6, 5); }},
      {"seven sections", [](Bytes& b) { PutU16(b, 6, 7); }},
      {"length one short", [](Bytes& b) { PutU32(b, 8, static_cast<std::uint32_t>(b.size() - 1)); }},
      {"length one long", [](Bytes& b) { PutU32(b, 8, static_cast<std::uint32_t>(b.size() + 1)); }},
      {"length huge", [](Bytes& b) { PutU32(b, 8, 0xFFFFFFFF); }},
      {"trailing byte counted in the length",
       [](Bytes& b) {
         // The extra byte is also counted in the length field, so the length check cannot catch
         // it. The reader must refuse bytes that no section covers.
         b.push_back(0);
         PutU32(b, 8, static_cast<std::uint32_t>(b.size()));
       }},
      {"unknown section id", [](Bytes& b) { PutU16(b, kNameSection, 7); }},
      {"section id zero", [](Bytes& b) { PutU16(b, kNameSection, 0); }},
      {"sections out of order", [](Bytes& b) { PutU16(b, kNameSection, kSectionWindow); }},
      {"name section reaching past the end", [](Bytes& b) { PutU16(b, kNameSection + 2, 0xFFFF); }},
      {"name section of length zero", [](Bytes& b) { PutU16(b, kNameSection + 2, 0); }},
      {"name byte turned into a control character", [](Bytes& b) { b[kNamePayload + 2] = 0x07; }},
      {"window section one byte longer",
       [](Bytes& b) {
         std::size_t at = SectionOffset(b, kSectionWindow);
         // 17 is one more than the window section's 16 payload bytes, which hold four 4-byte
         // colours.
         PutU16(b, at + 2, 17);
         b.insert(b.begin() + static_cast<long>(at + kSectionHeaderSize), 0);
         // Both length fields are updated, so only the section's fixed size can reject the change.
         PutU32(b, 8, static_cast<std::uint32_t>(b.size()));
       }},
      {"edit section one byte shorter",
       [edit](Bytes& b) {
         // Edit is the last section, so dropping the buffer's final byte removes exactly one byte
         // of its payload.
         PutU16(b, edit + 2, 15);
         b.pop_back();
         PutU32(b, 8, static_cast<std::uint32_t>(b.size()));
       }},
      {"reserved colour byte set", [button](Bytes& b) { b[button + kSectionHeaderSize + 3] = 1; }},
      {"reserved byte of the last colour set", [](Bytes& b) { b.back() = 0xFF; }},
      {"radius byte too large", [button](Bytes& b) { b[button + kSectionHeaderSize + 64] = 200; }},
      {"flags byte with an unknown bit", [button](Bytes& b) { b[button + kSectionHeaderSize + 67] |= 0x10; }},
  };
  for (const auto& c : cases) {
    Bytes b = good;
    c.change(b);
    EXPECT_FALSE(Parses(b)) << c.what;
  }
}

TEST(SkinFormat, EveryTruncationIsRejected) {
  const Bytes good = SerializeSkin(SampleSkin());
  for (std::size_t n = 0; n < good.size(); ++n) {
    // A copy of exactly n bytes, so the sanitizer sees any read past the end.
    Bytes cut(good.begin(), good.begin() + static_cast<long>(n));
    Skin s;
    SkinLooks looks;
    // An empty copy is passed as nullptr with length 0, since data() of an empty vector may or may
    // not be null.
    EXPECT_FALSE(ParseSkin(cut.empty() ? nullptr : cut.data(), n, s)) << n << " bytes";
    EXPECT_FALSE(ParseSkin(cut.empty() ? nullptr : cut.data(), n, looks)) << n << " bytes";
  }
}

TEST(SkinFormat, NullOrOversizedInputIsRejected) {
  Skin s;
  EXPECT_FALSE(ParseSkin(nullptr, 0, s));
  // A null pointer with a nonzero length must be refused without reading from it.
  EXPECT_FALSE(ParseSkin(nullptr, 200, s));
  Bytes big(kMaxSkinSize + 1, 0);
  std::copy(std::begin(kMagic), std::end(kMagic), big.begin());
  // The buffer has a correct magic and a matching length field, so only its size can reject it.
  PutU32(big, 8, static_cast<std::uint32_t>(big.size()));
  EXPECT_FALSE(ParseSkin(big.data(), big.size(), s));
}

TEST(SkinFormat, ARejectedBufferLeavesTheSkinAlone) {
  Skin kept = SampleSkin();
  kept.name = "Kept";
  Skin target = kept;
  Bytes b = SerializeSkin(SampleSkin());
  b.back() = 0x01;  // the last colour's reserved byte: refused after every other field was read
  EXPECT_FALSE(ParseSkin(b.data(), b.size(), target));
  // The target is compared whole. A rejected parse must not have written any field, even though
  // every field before the failing byte was valid.
  EXPECT_TRUE(target == kept);
}

// The format is canonical: any change to a valid file is either rejected or
// read as a different skin that writes back to exactly the changed bytes.
TEST(SkinFormat, EverySingleByteChangeIsRejectedOrCanonical) {
  // The three masks flip the lowest bit, the top bit, and all eight bits of each byte in turn.
  const Bytes good = SerializeSkin(SampleSkin());
  int accepted = 0;
  for (std::size_t i = 0; i < good.size(); ++i) {
    for (std::uint8_t x : {0x01, 0x80, 0xFF}) {
      Bytes b = good;
      b[i] ^= x;
      Skin s;
      SkinLooks looks;
      const bool full = ParseSkin(b.data(), b.size(), s);
      // ASSERT stops the scan at the first byte where the two readers disagree.
      ASSERT_EQ(ParseSkin(b.data(), b.size(), looks), full) << "byte " << i;
      if (full) {
        ++accepted;
        // An accepted change must write back to exactly the changed bytes.
        EXPECT_EQ(SerializeSkin(s), b) << "byte " << i;
        Skin from_looks;
        // SkinLooks is a base of Skin. Assigning through this reference copies only the looks, and
        // the name comes from the full parse. The two must then make up the same skin.
        static_cast<SkinLooks&>(from_looks) = looks;
        from_looks.name = s.name;
        EXPECT_TRUE(from_looks == s) << "byte " << i;
      }
    }
  }
  EXPECT_GT(accepted, 0);  // colour bytes are free, so some changes must be read
}

TEST(ColourMath, ContrastRatioFollowsWcag) {
  const Colour white(255, 255, 255), black(0, 0, 0);
  struct Case {
    Colour a, b;
    double ratio;
  } cases[] = {
      {black, white, 21.0},
      {white, white, 1.0},
      {Colour::FromRgb(0x767676), white, 4.54},  // the lightest grey that passes AA on white
      {Colour::FromRgb(0x777777), white, 4.48},  // and the first that does not
      {Colour::FromRgb(0xFF0000), white, 4.00},
      {Colour::FromRgb(0x0000FF), white, 8.59},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(ContrastRatio(c.a, c.b), c.ratio, 0.01) << std::hex << c.a.Rgb();
    // The ratio does not depend on argument order.
    EXPECT_DOUBLE_EQ(ContrastRatio(c.a, c.b), ContrastRatio(c.b, c.a));
  }
  EXPECT_DOUBLE_EQ(RelativeLuminance(black), 0.0);
  EXPECT_DOUBLE_EQ(RelativeLuminance(white), 1.0);
}

TEST(ColourMath, MixMovesFromOneColourToTheOther) {
  const Colour a(0, 100, 200), b(255, 0, 100);
  EXPECT_EQ(Mix(a, b, 0), a);
  EXPECT_EQ(Mix(a, b, 1), b);
  // Halfway from 0 to 255 is 127.5, expected as 128. 100 to 0 gives 50, and 200 to 100 gives 150.
  EXPECT_EQ(Mix(a, b, 0.5), Colour(128, 50, 150));
  // A weight outside 0 to 1 is clamped, so -3 gives a and 7 gives b.
  EXPECT_EQ(Mix(a, b, -3), a);
  EXPECT_EQ(Mix(a, b, 7), b);
  // A NaN weight is expected to give the first colour, as a weight of 0 would.
  EXPECT_EQ(Mix(a, b, std::nan("")), a);
}

}  // namespace
}  // namespace skin_engine
