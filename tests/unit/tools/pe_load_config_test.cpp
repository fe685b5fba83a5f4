/*
 * Tests a build step that points a linked Windows program's data-directory entry 10 at its
 * load-configuration structure, the PE checksum that step keeps current, and the search of a GNU
 * ld map for a symbol's address. Image builds a minimal PE32 or PE32+ byte buffer with one section
 * holding the structure. Each parameterized test runs SetLoadConfigEntry on it and compares the
 * bytes. Refusal cases spoil one field of a fresh Image and require both an error fragment and an
 * untouched buffer.
 */
#include "pe_load_config.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace keypad::tools {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Writes the low width bytes of value little-endian, with no bounds check; Put(b, 0, 0x4550, 4)
// stores 50 45 00 00.
void Put(Bytes& b, std::size_t at, std::uint64_t value, int width) {
  for (int i = 0; i < width; ++i) b[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

std::uint64_t Get(const Bytes& b, std::size_t at, int width) {
  std::uint64_t value = 0;
  // Walks from the highest byte down, shifting left each step, so 50 45 00 00 reads back as
  // 0x4550.
  for (int i = width - 1; i >= 0; --i) value = value << 8 | b[at + i];
  return value;
}

// A linked program as the linker leaves it, reduced to what the step reads:
// the headers, one section (.rdata, RVA 0x1000, 0x200 bytes at file offset
// 0x200) and in it, at RVA 0x1040, a load-configuration structure whose Size
// is the one of the Windows 7 headers and whose DependentLoadFlags is 0x800.
struct Image {
  bool plus = false;           // PE32+
  // Headers fill up to 0x200 and section data runs from 0x200 to 0x400, so 0x400 to 0x500 lies in
  // no section.
  Bytes bytes = Bytes(0x500);  // and 0x100 bytes of no section at the end

  // The optional header follows the 4-byte signature and the 20-byte file header.
  static constexpr std::size_t kPe = 0x40, kOptional = kPe + 24;
  static constexpr std::uint32_t kSection = 0x1000, kSectionFile = 0x200, kStructure = 0x1040;

  explicit Image(bool pe32_plus) : plus(pe32_plus) {
    Bytes& b = bytes;
    b[0] = 'M', b[1] = 'Z';
    // The offset at 0x3C tells the reader where the PE signature starts.
    Put(b, 0x3C, kPe, 4);
    Put(b, kPe, 0x4550, 4);
    Put(b, kPe + 4, plus ? 0x8664 : 0x14C, 2);
    Put(b, kPe + 6, 1, 2);                  // one section
    Put(b, kPe + 20, plus ? 240 : 224, 2);  // optional header with 16 directories
    Put(b, kOptional, plus ? 0x20B : 0x10B, 2);
    if (plus) {
      // PE32+ keeps an 8-byte ImageBase at offset 24; PE32 has BaseOfData there, which pushes its
      // 4-byte ImageBase to 28.
      Put(b, kOptional + 24, ImageBase(), 8);
    } else {
      Put(b, kOptional + 28, ImageBase(), 4);
    }
    // NumberOfRvaAndSizes sits just before the directory array, so a case that lowers it to 10
    // leaves no entry 10.
    Put(b, Directories() - 4, 16, 4);
    const std::size_t section = kOptional + (plus ? 240 : 224);
    std::copy_n(".rdata", 6, b.begin() + section);
    // VirtualSize, VirtualAddress, SizeOfRawData and PointerToRawData map RVAs 0x1000 to 0x1200
    // onto file offsets 0x200 to 0x400.
    Put(b, section + 8, 0x200, 4);
    Put(b, section + 12, kSection, 4);
    Put(b, section + 16, 0x200, 4);
    Put(b, section + 20, kSectionFile, 4);
    PutStructure(kStructure, StructureSize());
  }

  std::uint64_t ImageBase() const { return plus ? 0x140000000u : 0x400000u; }
  // This Size is written at the structure's start; the step must copy it into entry 10.
  std::uint32_t StructureSize() const { return plus ? 0x70 : 0x48; }
  std::size_t Directories() const { return kOptional + (plus ? 112 : 96); }
  // Each directory entry is an RVA and a size of 4 bytes each, so entry 10 starts 80 bytes into
  // the array.
  std::size_t Entry10() const { return Directories() + 8 * 10; }
  // The CheckSum field is at offset 64 in both layouts, and the constructor leaves it zero.
  std::size_t Checksum() const { return kOptional + 64; }
  // Gives the absolute address a map file would list, e.g. 0x400000 + 0x1040 = 0x401040 for PE32.
  std::uint64_t Address(std::uint32_t rva) const { return ImageBase() + rva; }

  void PutStructure(std::uint32_t rva, std::uint32_t size) {
    // Maps the RVA through the one section: 0x1040 becomes 0x200 + 0x40 = 0x240.
    const std::size_t at = kSectionFile + (rva - kSection);
    Put(bytes, at, size, 4);
    // DependentLoadFlags sits at 0x36 in the PE32 layout and at 0x4E in PE32+.
    Put(bytes, at + (plus ? 0x4E : 0x36), 0x800, 2);
  }
};

class LoadConfigEntryTest : public testing::TestWithParam<bool> {};

// false runs the PE32 layout and true runs PE32+; the lambda turns the bool into a readable suffix
// for the test name.
INSTANTIATE_TEST_SUITE_P(Pe32AndPe32Plus, LoadConfigEntryTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                           return info.param ? "Pe32Plus" : "Pe32";
                         });

TEST_P(LoadConfigEntryTest, PointsEntry10AtTheStructureWithItsOwnSize) {
  Image image(GetParam());
  // The expected image differs from the input only in entry 10's RVA and size.
  Bytes expected = image.bytes;
  Put(expected, image.Entry10(), Image::kStructure, 4);
  Put(expected, image.Entry10() + 4, image.StructureSize(), 4);

  LoadConfigEntry written;
  std::string error;
  ASSERT_TRUE(SetLoadConfigEntry(image.bytes, image.Address(Image::kStructure), &written, &error)) << error;
  EXPECT_EQ(image.bytes, expected) << "entry 10 alone changes; a zero checksum stays zero";
  EXPECT_EQ(written.rva, Image::kStructure);
  EXPECT_EQ(written.size, image.StructureSize());
  EXPECT_EQ(written.dependent_load_flags, 0x800);
}

TEST_P(LoadConfigEntryTest, BringsTheLinkersChecksumUpToDate) {
  Image image(GetParam());
  // PeChecksum skips the field at the given offset, so the value written here is valid for the
  // unchanged image.
  Put(image.bytes, image.Checksum(), PeChecksum(image.bytes, image.Checksum()), 4);
  LoadConfigEntry written;
  std::string error;
  ASSERT_TRUE(SetLoadConfigEntry(image.bytes, image.Address(Image::kStructure), &written, &error)) << error;
  const std::uint64_t checksum = Get(image.bytes, image.Checksum(), 4);
  EXPECT_NE(checksum, 0u);
  // Recomputing over the changed bytes shows the step rewrote a checksum that was nonzero before.
  EXPECT_EQ(checksum, PeChecksum(image.bytes, image.Checksum()));
}

TEST_P(LoadConfigEntryTest, SecondRunChangesNothing) {
  Image image(GetParam());
  LoadConfigEntry written;
  std::string error;
  ASSERT_TRUE(SetLoadConfigEntry(image.bytes, image.Address(Image::kStructure), &written, &error)) << error;
  const Bytes once = image.bytes;
  ASSERT_TRUE(SetLoadConfigEntry(image.bytes, image.Address(Image::kStructure), &written, &error)) << error;
  EXPECT_EQ(image.bytes, once);
}

TEST_P(LoadConfigEntryTest, TakesTheStructuresSizeWhereANewerLinkerSetTheEntry) {
  Image image(GetParam());
  // Entry 10 already names the right RVA but with a smaller size; the step overwrites that size
  // rather than refusing.
  Put(image.bytes, image.Entry10(), Image::kStructure, 4);
  Put(image.bytes, image.Entry10() + 4, 0x40, 4);  // what binutils 2.41 writes for programs fit for XP
  LoadConfigEntry written;
  std::string error;
  ASSERT_TRUE(SetLoadConfigEntry(image.bytes, image.Address(Image::kStructure), &written, &error)) << error;
  EXPECT_EQ(Get(image.bytes, image.Entry10(), 4), Image::kStructure);
  EXPECT_EQ(Get(image.bytes, image.Entry10() + 4, 4), image.StructureSize());
}

// What must stop the build: the image is left as it was and the error says why.
TEST_P(LoadConfigEntryTest, RefusesWhatWindowsCouldNotReadAsALoadConfiguration) {
  struct Case {
    const char* what;
    // spoil alters the fresh image before the call.
    void (*spoil)(Image&);
    // rva 0 selects an address below the image base.
    std::uint32_t rva;
    const char* error;
  };
  const Case cases[] = {
      {"address below the image base", [](Image&) {}, 0, "outside the image"},
      {"address in no section", [](Image&) {}, 0x3000, "no section holds"},
      {"address in the headers", [](Image&) {}, 0x100, "no section holds"},
      {"structure not aligned", [](Image& i) { i.PutStructure(0x1042, i.StructureSize()); }, 0x1042,
       "not aligned"},
      {"Size short of the SafeSEH fields", [](Image& i) { i.PutStructure(0x1040, i.StructureSize() - 4); },
       0x1040, "less than"},
      {"structure running past its section's data",
       [](Image& i) { i.PutStructure(0x11E0, i.StructureSize()); }, 0x11E0, "leave its section"},
      {"entry 10 naming another structure", [](Image& i) { Put(i.bytes, i.Entry10(), 0x1100, 4); }, 0x1040,
       "already names"},
      {"not an executable", [](Image& i) { i.bytes[0] = 'X'; }, 0x1040, "not an MZ"},
      {"no PE signature", [](Image& i) { i.bytes[Image::kPe] = 'X'; }, 0x1040, "no PE signature"},
      {"a ROM image", [](Image& i) { Put(i.bytes, Image::kOptional, 0x107, 2); }, 0x1040, "magic"},
      {"ten data directories", [](Image& i) { Put(i.bytes, i.Directories() - 4, 10, 4); }, 0x1040,
       "no data-directory entry 10"},
      {"section table past the end", [](Image& i) { Put(i.bytes, Image::kPe + 6, 40, 2); }, 0x1040,
       "section table"},
      {"truncated file", [](Image& i) { i.bytes.resize(0x30); }, 0x1040, "not an MZ"},
  };
  // A new Image for each case keeps one spoiled field from reaching the next case.
  for (const Case& c : cases) {
    Image image(GetParam());
    c.spoil(image);
    const Bytes before = image.bytes;
    // 0x1000 below the base cannot convert to an RVA. The 0x3000 case lies past the section's end
    // at 0x1200. In the 0x11E0 case, the structure's Size pushes it past 0x1200.
    const std::uint64_t address = c.rva ? image.Address(c.rva) : image.ImageBase() - 0x1000;
    LoadConfigEntry written;
    std::string error;
    EXPECT_FALSE(SetLoadConfigEntry(image.bytes, address, &written, &error)) << c.what;
    EXPECT_NE(error.find(c.error), std::string::npos) << c.what << ": " << error;
    EXPECT_EQ(image.bytes, before) << c.what;
  }
}

// Adds the bytes as little-endian 16-bit words, folds each carry back into the low 16 bits, then
// adds the file length. For example, 0xFFFF + 0x0002 = 0x10001 folds to 0x0002, and adding 4 gives
// 6.
TEST(PeChecksum, SumsWordsWithEndAroundCarryPlusTheLength) {
  struct Case {
    const char* what;
    Bytes bytes;
    std::size_t checksum_at;
    std::uint32_t expected;
  };
  const Case cases[] = {
      {"empty", {}, 0, 0},
      {"two words", {0x01, 0x00, 0x02, 0x00}, 100, 3 + 4},
      {"carry folded back", {0xFF, 0xFF, 0x02, 0x00}, 100, 0x0002 + 4},
      {"odd last byte as a low byte", {0x01, 0x00, 0x05}, 100, 6 + 3},
      {"checksum field not counted", {0x01, 0x00, 0xAA, 0xBB, 0xCC, 0xDD, 0x02, 0x00}, 2, 3 + 8},
  };
  // In the last case the four bytes at offset 2 are skipped: the words 1 + 2 = 3, and adding the
  // length 8 gives 11.
  for (const Case& c : cases) EXPECT_EQ(PeChecksum(c.bytes, c.checksum_at), c.expected) << c.what;
}

// Lines as GNU ld 2.40 writes them for the two processors.
const char kMap[] =
    " .rdata         0x00404060       0x60 CMakeFiles/keypad.dir/src/app/load_config_win32.cpp.obj\n"
    "                0x00404060                _load_config_used\n"
    "                0x004040c4                _tls_used\n"
    "                0x0000000140004000                __load_config_used\n"
    "                0x0000000140004008                _load_config_used_x\n"
    "                0x0000000140004010                _load_config_used = .\n"
    " *(.rdata$*)\n";

// Only whole-name matches count, so "_load_config_used" ignores "__load_config_used",
// "_load_config_used_x" and the "= ." assignment line.
TEST(FindMapSymbol, FindsTheOneLineOfAddressAndName) {
  std::uint64_t address = 0;
  std::string error;
  ASSERT_TRUE(FindMapSymbol(kMap, "_load_config_used", &address, &error)) << error;
  EXPECT_EQ(address, 0x404060u);
  ASSERT_TRUE(FindMapSymbol(kMap, "__load_config_used", &address, &error)) << error;
  EXPECT_EQ(address, 0x140004000u);
}

TEST(FindMapSymbol, FailsUnlessTheSymbolIsThereOnce) {
  const struct {
    const char* what;
    std::string map;
    const char* error;
  } cases[] = {
      {"absent", " .rdata 0x00404000 0x44 crtbegin.o\n", "not in the map"},
      {"only as an assignment", "                0x00404060                _load_config_used = .\n",
       "not in the map"},
      {"not a hexadecimal address", "                0x0040z060                _load_config_used\n",
       "not in the map"},
      {"defined twice", std::string(kMap) + "                0x00405000                _load_config_used\n",
       "2 times"},
  };
  for (const auto& c : cases) {
    std::uint64_t address = 0;
    std::string error;
    // A definition found twice is refused, and the error gives the count, rather than either
    // address being taken.
    EXPECT_FALSE(FindMapSymbol(c.map, "_load_config_used", &address, &error)) << c.what;
    EXPECT_NE(error.find(c.error), std::string::npos) << c.what << ": " << error;
  }
}

}  // namespace
}  // namespace keypad::tools
