// make_click_wav <out.wav>: writes the click sound that the program embeds.
#include <cstdio>

#include "asset_file.h"
#include "media/click_wave.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_click_wav <out.wav>\n");
    return 2;
  }
  return keypad::tools::WriteAsset(argv[1], keypad::ClickWaveFile());
}
