// Points a linked PE image's data-directory entry 10 (the load-configuration
// directory) at the structure the program defines as `_load_config_used`.
//
// The GNU linker of Debian 12 (2.40) links that structure into .rdata but
// leaves the entry empty, so Windows never reads it; newer linkers, and
// Microsoft's, fill the entry from the symbol. The structure's address comes
// from the linker's map file, because the shipped programs carry no symbols.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace keypad::tools {

// The address (VMA, image base included) that a GNU ld map file gives the
// global symbol `name`, spelled as in C (ld prints i386 names without the
// leading underscore the compiler adds). Fails unless it is there once.
bool FindMapSymbol(const std::string& map_text, const std::string& name, std::uint64_t* address,
                   std::string* error);

// What entry 10 says and what the structure it points at holds.
struct LoadConfigEntry {
  std::uint32_t rva = 0;
  std::uint32_t size = 0;  // the data-directory size: the structure's own Size field
  std::uint16_t dependent_load_flags = 0;
};

// Sets entry 10 of the PE32 or PE32+ `image` to the load-configuration
// structure at `address`: its RVA and the Size the structure states, which
// must cover at least the fields Windows 7 knew (up to the SafeSEH table and
// count) and lie inside one section's file data. The header checksum is
// recomputed when the linker had set one. An entry that already points there
// gets the same size; one pointing elsewhere is an error. `image` is unchanged
// on failure.
bool SetLoadConfigEntry(std::vector<std::uint8_t>& image, std::uint64_t address, LoadConfigEntry* written,
                        std::string* error);

// The PE header checksum of `image`, the 32-bit field at `checksum_offset`
// counted as zero: the 16-bit little-endian words summed with the carries
// folded back in, plus the file's length.
std::uint32_t PeChecksum(const std::vector<std::uint8_t>& image, std::size_t checksum_offset);

}  // namespace keypad::tools
