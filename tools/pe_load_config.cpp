/*
 * Patches a linked PE image so that data-directory entry 10 points at its load-configuration
 * structure, taking the structure's address from a linker map. ReadHeaders checks the MZ and PE
 * headers with bounds checks and records the file offsets it needs in Headers. FileOffsetOf turns
 * an RVA into a file offset by walking the section table. SetLoadConfigEntry converts the address
 * to an RVA, checks the alignment and the structure's Size, and only after every check writes the
 * entry and recomputes the checksum, so a failure leaves the image untouched.
 */
#include "pe_load_config.h"

#include <sstream>
#include <stdexcept>
#include <utility>

namespace keypad::tools {
namespace {

// The optional header's magic values for PE32 and PE32+.
constexpr std::uint16_t kPe32 = 0x10B, kPe32Plus = 0x20B;
// The load-configuration directory's index in the data directory.
constexpr std::size_t kLoadConfigEntry = 10;

// Little-endian read of `width` bytes with no bounds check; callers check first. For example,
// bytes 4C 01 with width 2 give 0x014C.
std::uint32_t Read(const std::vector<std::uint8_t>& bytes, std::size_t at, int width) {
  std::uint32_t value = 0;
  for (int i = width - 1; i >= 0; --i) value = value << 8 | bytes[at + i];
  return value;
}

void Write32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
  // Little-endian write of four bytes, the low byte first.
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

bool Fail(std::string* error, std::string why) {
  *error = std::move(why);
  return false;
}

std::string Hex(std::uint64_t value) {
  std::ostringstream text;
  text << "0x" << std::hex << value;
  return text.str();
}

// The parts of the headers this step reads or writes, as file offsets.
struct Headers {
  bool plus = false;  // PE32+ (x86-64)
  std::uint64_t image_base = 0;
  std::size_t checksum = 0;
  std::size_t entry = 0;  // data-directory entry 10
  std::size_t sections = 0;
  std::size_t section_count = 0;
};

bool ReadHeaders(const std::vector<std::uint8_t>& image, Headers* h, std::string* error) {
  // Written as n <= size - at, so that at + n cannot overflow.
  auto fits = [&](std::size_t at, std::size_t n) { return at <= image.size() && n <= image.size() - at; };
  if (!fits(0, 0x40) || image[0] != 'M' || image[1] != 'Z') return Fail(error, "not an MZ executable");
  // The PE header's offset is the 32-bit field at 0x3C of the MZ header.
  const std::size_t pe = Read(image, 0x3C, 4);
  // 24 covers the 4-byte signature and the 20-byte file header; the extra 2 bytes are the optional
  // header's magic.
  if (!fits(pe, 24 + 2) || Read(image, pe, 4) != 0x4550) return Fail(error, "no PE signature");
  // SizeOfOptionalHeader is the 16-bit field at pe + 20.
  const std::size_t optional = pe + 24, optional_size = Read(image, pe + 20, 2);
  const std::uint32_t magic = Read(image, optional, 2);
  if (magic != kPe32 && magic != kPe32Plus) return Fail(error, "optional header magic " + Hex(magic));
  h->plus = magic == kPe32Plus;
  // The data directory starts 96 bytes into a PE32 optional header and 112 into a PE32+;
  // NumberOfRvaAndSizes is the 4 bytes just before it.
  const std::size_t directories = optional + (h->plus ? 112 : 96);
  if (optional_size < directories - optional || !fits(optional, optional_size)) {
    return Fail(error, "optional header too short");
  }
  const std::size_t entries = Read(image, directories - 4, 4);
  // Entry 10 needs at least 11 entries of 8 bytes, both counted and inside the stated optional
  // header size.
  if (entries <= kLoadConfigEntry || optional_size < directories - optional + 8 * (kLoadConfigEntry + 1)) {
    return Fail(error, "no data-directory entry 10 (" + std::to_string(entries) + " entries)");
  }
  // PE32+ keeps an 8-byte ImageBase at offset 24; PE32 keeps 4 bytes at 28, after BaseOfData.
  h->image_base = h->plus ? Read(image, optional + 24, 4) | std::uint64_t{Read(image, optional + 28, 4)} << 32
                          : Read(image, optional + 28, 4);
  h->checksum = optional + 64;
  h->entry = directories + 8 * kLoadConfigEntry;
  // The section table follows the optional header, 40 bytes per section; NumberOfSections is at pe
  // + 6.
  h->sections = optional + optional_size;
  h->section_count = Read(image, pe + 6, 2);
  if (!fits(h->sections, 40 * h->section_count)) return Fail(error, "section table past the end");
  return true;
}

// The file offset of the `size` bytes at `rva`, if one section holds them in
// its file data.
bool FileOffsetOf(const std::vector<std::uint8_t>& image, const Headers& h, std::uint32_t rva,
                  std::uint32_t size, std::size_t* offset) {
  for (std::size_t i = 0; i < h.section_count; ++i) {
    const std::size_t s = h.sections + 40 * i;
    const std::uint64_t virtual_size = Read(image, s + 8, 4), start = Read(image, s + 12, 4),
                        raw_size = Read(image, s + 16, 4), raw_at = Read(image, s + 20, 4);
    // Only bytes present in the file count: the smaller of the virtual and raw sizes, or the raw
    // size when the virtual size is 0; virtual 0x1200 with raw 0x1400 holds 0x1200.
    const std::uint64_t held = virtual_size && virtual_size < raw_size ? virtual_size : raw_size;
    // 64-bit sums keep rva + size from wrapping.
    if (rva < start || rva + std::uint64_t{size} > start + held) continue;
    // A section that holds the range but claims data past the file's end fails outright; later
    // sections are not tried.
    if (raw_at + (rva - start) + size > image.size()) return false;
    *offset = static_cast<std::size_t>(raw_at + (rva - start));
    return true;
  }
  return false;
}

}  // namespace

bool FindMapSymbol(const std::string& map_text, const std::string& name, std::uint64_t* address,
                   std::string* error) {
  // A symbol's line: its address and its name, nothing else.
  std::istringstream lines(map_text);
  std::string line;
  int found = 0;
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    std::string first, second, more;
    // Only lines with exactly two words, the second being the name, are considered.
    if (!(words >> first >> second) || (words >> more) || second != name) continue;
    if (first.size() < 3 || first.compare(0, 2, "0x") != 0) continue;
    std::size_t used = 0;
    std::uint64_t value = 0;
    try {
      // stoull throws on a bad number; such lines are skipped.
      value = std::stoull(first.substr(2), &used, 16);
    } catch (const std::exception&) {
      continue;
    }
    // All digits must be consumed, so "0x12g" is rejected.
    if (used != first.size() - 2) continue;
    *address = value;
    // The last match's address is kept, but the count decides: two matches fail even if they
    // agree.
    ++found;
  }
  if (found != 1) {
    *error = name + (found ? " is defined " + std::to_string(found) + " times" : " is not in the map");
    return false;
  }
  return true;
}

bool SetLoadConfigEntry(std::vector<std::uint8_t>& image, std::uint64_t address, LoadConfigEntry* written,
                        std::string* error) {
  Headers h;
  if (!ReadHeaders(image, &h, error)) return false;
  // The RVA must fit in 32 bits above the image base.
  if (address < h.image_base || address - h.image_base > 0xFFFFFFFFu) {
    return Fail(error, Hex(address) + " is outside the image (based at " + Hex(h.image_base) + ")");
  }
  const auto rva = static_cast<std::uint32_t>(address - h.image_base);
  // Up to SEHandlerTable and SEHandlerCount; DependentLoadFlags is in the
  // WORD that older headers call Reserved1.
  const std::uint32_t least = h.plus ? 0x70 : 0x48, flags_at = h.plus ? 0x4E : 0x36,
                      alignment = h.plus ? 8 : 4;
  if (rva % alignment) return Fail(error, "the structure at " + Hex(rva) + " is not aligned");
  std::size_t at = 0;
  // The first mapping covers only the Size field, so it can be read before the structure's extent
  // is known.
  if (!FileOffsetOf(image, h, rva, 4, &at)) return Fail(error, "no section holds " + Hex(rva));
  const std::uint32_t size = Read(image, at, 4);
  if (size < least) {
    return Fail(error, "the structure's Size " + Hex(size) + " is less than " + Hex(least));
  }
  // The structure is mapped again with its stated Size; the same RVA gives the same offset.
  if (!FileOffsetOf(image, h, rva, size, &at)) {
    return Fail(error, "the structure's " + Hex(size) + " bytes at " + Hex(rva) + " leave its section");
  }
  const std::uint32_t old_rva = Read(image, h.entry, 4), old_size = Read(image, h.entry + 4, 4);
  // A newer linker fills the entry from the same symbol (on x86, for programs
  // marked as fit for Windows XP, with the size 0x40 that XP required); its
  // size is set to the structure's like any other.
  if ((old_rva || old_size) && old_rva != rva) {
    return Fail(error, "entry 10 already names " + Hex(old_rva) + " (" + Hex(old_size) + " bytes)");
  }
  Write32(image, h.entry, rva);
  Write32(image, h.entry + 4, size);
  // Recomputed after the entry is written, so the checksum covers the new bytes; a zero checksum
  // stays zero.
  if (Read(image, h.checksum, 4) != 0) Write32(image, h.checksum, PeChecksum(image, h.checksum));
  written->rva = rva;
  written->size = size;
  // DependentLoadFlags is read from the structure's file data, not from the entry.
  written->dependent_load_flags = static_cast<std::uint16_t>(Read(image, at + flags_at, 2));
  return true;
}

std::uint32_t PeChecksum(const std::vector<std::uint8_t>& image, std::size_t checksum_offset) {
  std::uint32_t sum = 0;
  for (std::size_t i = 0; i < image.size(); i += 2) {
    // The checksum field's four bytes are counted as zero by being skipped.
    if (i >= checksum_offset && i < checksum_offset + 4) continue;
    // With an odd length, the last byte is added alone as a low byte.
    sum += image[i] | (i + 1 < image.size() ? image[i + 1] << 8 : 0);
    // The carry is folded back after every word, so the sum stays within 17 bits.
    sum = (sum & 0xFFFF) + (sum >> 16);
  }
  // The file's length is added once, after the words.
  return sum + static_cast<std::uint32_t>(image.size());
}

}  // namespace keypad::tools
