// The application icon: a keyboard (a dark rounded body with two rows of white
// key caps and a white space bar), drawn by code at each icon size so that
// every size is pixel-fitted rather than scaled down from a large picture.
#pragma once

#include <cstdint>
#include <vector>

namespace keypad {

// The sizes of the icon's images, in the order they are stored.
inline constexpr int kIconSizes[] = {16, 24, 32, 64, 128};

// One picture of `size` x `size` pixels, `size` one of kIconSizes (empty for
// any other): rows top first, 4 bytes a pixel in the order blue, green, red,
// alpha, alpha not premultiplied.
std::vector<std::uint8_t> RenderKeyboardIcon(int size);

// The .ico file: one 32-bit image with alpha per entry of kIconSizes, in that
// order, each a DIB (BITMAPINFOHEADER of double height, bottom-up pixels, then
// the 1-bit AND mask, set where the picture is fully transparent).
std::vector<std::uint8_t> AppIconFile();

}  // namespace keypad
