// make_icon <out.ico>: writes the application icon that the program embeds.
#include <cstdio>

#include "asset_file.h"
#include "media/app_icon.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_icon <out.ico>\n");
    return 2;
  }
  return keypad::tools::WriteAsset(argv[1], keypad::AppIconFile());
}
