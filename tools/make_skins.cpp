// make_skins <skins.txt> <outdir>: writes skin1.she ... skin33.she, the
// program's 33 skins in the engine's format, from the readable skin table.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

#include "skin_format.h"
#include "skin_table.h"

namespace {

// The number of skins the table must hold; it also fixes the file names skin1.she to skin33.she.
constexpr int kSkinCount = 33;

bool WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // A file that failed to open leaves the stream failed, so the flush result covers open, write
  // and flush alike.
  return static_cast<bool>(out.flush());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: make_skins <skins.txt> <outdir>\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::cerr << "make_skins: cannot read " << argv[1] << "\n";
    return 1;
  }
  std::stringstream text;
  // Reads the whole table into memory through the stream buffer before parsing.
  text << in.rdbuf();

  std::vector<skin_engine::NumberedSkin> skins;
  std::string error;
  if (!skin_engine::ParseSkinTable(text.str(), skins, error)) {
    std::cerr << argv[1] << ": " << error << "\n";
    return 1;
  }
  // The program embeds exactly the numbers 1..33, so the table must have each once.
  if (skins.size() != kSkinCount || skins.front().number != 1 || skins.back().number != kSkinCount) {
    std::cerr << argv[1] << ": the table must hold the skins 1 to " << kSkinCount << ", each once\n";
    return 1;
  }
  for (const auto& s : skins) {
    // Each skin is serialized, parsed back and compared with the original, so a skin the format
    // cannot hold stops the run before its file is written; files written for earlier skins stay.
    std::vector<std::uint8_t> bytes = skin_engine::SerializeSkin(s.skin);
    skin_engine::Skin check;
    if (!skin_engine::ParseSkin(bytes.data(), bytes.size(), check) || check != s.skin) {
      std::cerr << argv[1] << ": skin " << s.number << " (" << s.skin.name << ") does not fit the format\n";
      return 1;
    }
    // The output directory is used as given and must already exist.
    std::string path = std::string(argv[2]) + "/skin" + std::to_string(s.number) + ".she";
    if (!WriteFile(path, bytes)) {
      std::cerr << "make_skins: cannot write " << path << "\n";
      return 1;
    }
  }
  // Success only after all 33 files were written.
  return 0;
}
