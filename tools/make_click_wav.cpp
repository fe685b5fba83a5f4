// make_click_wav <out.wav>: writes the click sound that the program embeds.
#include <cstdio>
#include <vector>

#include "media/click_wave.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_click_wav <out.wav>\n");
    return 2;
  }
  const std::vector<std::uint8_t> file = keypad::ClickWaveFile();
  std::FILE* out = std::fopen(argv[1], "wb");
  if (!out) {
    std::perror(argv[1]);
    return 1;
  }
  const bool written = std::fwrite(file.data(), 1, file.size(), out) == file.size();
  if (std::fclose(out) != 0 || !written) {
    std::perror(argv[1]);
    std::remove(argv[1]);
    return 1;
  }
  return 0;
}
