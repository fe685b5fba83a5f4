// set_load_config <program.exe> <program.map>: after the link, points the
// program's data-directory entry 10 at its `_load_config_used` (found in the
// linker's map), so that Windows reads the load configuration the program
// defines (pe_load_config.h). Rewrites the file in place and says what it set.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "asset_file.h"
#include "pe_load_config.h"

namespace {

bool ReadFile(const char* path, std::string* bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: set_load_config <program.exe> <program.map>\n");
    return 2;
  }
  const char *exe = argv[1], *map = argv[2];
  std::string exe_bytes, map_text, error;
  if (!ReadFile(exe, &exe_bytes) || !ReadFile(map, &map_text)) {
    std::fprintf(stderr, "set_load_config: cannot read %s or %s\n", exe, map);
    return 1;
  }
  std::uint64_t address = 0;
  std::vector<std::uint8_t> image(exe_bytes.begin(), exe_bytes.end());
  keypad::tools::LoadConfigEntry entry;
  if (!keypad::tools::FindMapSymbol(map_text, "_load_config_used", &address, &error) ||
      !keypad::tools::SetLoadConfigEntry(image, address, &entry, &error)) {
    std::fprintf(stderr, "set_load_config: %s: %s\n", exe, error.c_str());
    return 1;
  }
  if (keypad::tools::WriteAsset(exe, image) != 0) return 1;
  std::printf("set_load_config: %s: load configuration at RVA 0x%x, 0x%x bytes, DependentLoadFlags 0x%x\n",
              exe, entry.rva, entry.size, entry.dependent_load_flags);
  return 0;
}
