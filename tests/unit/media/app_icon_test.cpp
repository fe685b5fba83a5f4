#include "media/app_icon.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>

namespace keypad {
namespace {

using Bytes = std::vector<std::uint8_t>;

std::uint32_t U32(const Bytes& b, std::size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}
unsigned U16(const Bytes& b, std::size_t at) {
  return b[at] | (b[at + 1] << 8);
}

constexpr int kSizes[] = {16, 24, 32, 64, 128};

TEST(AppIcon, DirectoryListsFiveSizesInOrder) {
  const Bytes ico = AppIconFile();
  ASSERT_GE(ico.size(), 6u + 5 * 16);
  EXPECT_EQ(U16(ico, 0), 0u);  // reserved
  EXPECT_EQ(U16(ico, 2), 1u);  // an icon, not a cursor
  ASSERT_EQ(U16(ico, 4), 5u);

  std::uint32_t expected_offset = 6 + 5 * 16;
  for (int i = 0; i < 5; ++i) {
    const std::size_t e = 6 + 16 * i;
    const int size = kSizes[i];
    SCOPED_TRACE("entry " + std::to_string(i));
    EXPECT_EQ(ico[e], size);
    EXPECT_EQ(ico[e + 1], size);
    EXPECT_EQ(ico[e + 2], 0);  // no palette
    EXPECT_EQ(ico[e + 3], 0);
    EXPECT_EQ(U16(ico, e + 4), 1u);  // planes
    EXPECT_EQ(U16(ico, e + 6), 32u);
    const std::uint32_t bytes = U32(ico, e + 8);
    const std::uint32_t offset = U32(ico, e + 12);
    EXPECT_EQ(offset, expected_offset) << "images are packed in directory order";
    const std::uint32_t mask_stride = ((size + 31) / 32) * 4;
    EXPECT_EQ(bytes, 40u + 4u * size * size + mask_stride * size);
    ASSERT_LE(std::size_t{offset} + bytes, ico.size());

    // The DIB header of the image: double height (colour rows, then mask rows).
    EXPECT_EQ(U32(ico, offset), 40u);
    EXPECT_EQ(U32(ico, offset + 4), std::uint32_t(size));
    EXPECT_EQ(U32(ico, offset + 8), std::uint32_t(2 * size));
    EXPECT_EQ(U16(ico, offset + 12), 1u);
    EXPECT_EQ(U16(ico, offset + 14), 32u);
    EXPECT_EQ(U32(ico, offset + 16), 0u);  // BI_RGB
    expected_offset = offset + bytes;
  }
  EXPECT_EQ(expected_offset, ico.size()) << "nothing after the last image";
}

// The image of entry `i` as stored, turned top-down: BGRA per pixel.
Bytes StoredPixels(const Bytes& ico, int i, Bytes* and_mask) {
  const int size = kSizes[i];
  const std::size_t pixels_at = U32(ico, 6 + 16 * i + 12) + 40;
  const std::size_t mask_stride = ((size + 31) / 32) * 4;
  Bytes top_down;
  for (int y = size - 1; y >= 0; --y) {
    const auto row = ico.begin() + pixels_at + std::size_t(y) * size * 4;
    top_down.insert(top_down.end(), row, row + size * 4);
  }
  and_mask->clear();
  const std::size_t mask_at = pixels_at + std::size_t(size) * size * 4;
  for (int y = size - 1; y >= 0; --y) {
    for (int x = 0; x < size; ++x) {
      and_mask->push_back((ico[mask_at + y * mask_stride + x / 8] >> (7 - x % 8)) & 1);
    }
  }
  return top_down;
}

TEST(AppIcon, StoresTheRenderedPicturesWithAMatchingMask) {
  const Bytes ico = AppIconFile();
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(kSizes[i]);
    Bytes mask;
    const Bytes stored = StoredPixels(ico, i, &mask);
    EXPECT_EQ(stored, RenderKeyboardIcon(kSizes[i])) << "rows must be stored bottom-up";
    for (std::size_t p = 0; p < mask.size(); ++p) {
      ASSERT_EQ(mask[p], stored[p * 4 + 3] == 0 ? 1 : 0) << "pixel " << p;
    }
  }
}

struct Pixel {
  int b, g, r, a;
};

class Picture {
 public:
  explicit Picture(int size) : size(size), bgra(RenderKeyboardIcon(size)) {}
  Pixel At(int x, int y) const {
    const std::size_t p = (std::size_t(y) * size + x) * 4;
    return {bgra[p], bgra[p + 1], bgra[p + 2], bgra[p + 3]};
  }
  bool White(int x, int y) const {
    const Pixel p = At(x, y);
    return p.a == 255 && p.r >= 240 && p.g >= 240 && p.b >= 240;
  }
  // Runs of white pixels along row y, as their lengths.
  std::vector<int> WhiteRuns(int y) const {
    std::vector<int> runs;
    int run = 0;
    for (int x = 0; x <= size; ++x) {
      if (x < size && White(x, y)) {
        ++run;
      } else if (run > 0) {
        runs.push_back(run);
        run = 0;
      }
    }
    return runs;
  }
  int size;
  Bytes bgra;
};

TEST(AppIcon, TransparentCornersOpaqueDarkBodySoftEdges) {
  for (int size : kSizes) {
    SCOPED_TRACE(size);
    const Picture pic(size);
    ASSERT_EQ(pic.bgra.size(), std::size_t(size) * size * 4);
    for (auto [x, y] : {std::pair{0, 0}, {size - 1, 0}, {0, size - 1}, {size - 1, size - 1}}) {
      EXPECT_EQ(pic.At(x, y).a, 0) << x << "," << y;
    }
    int opaque_dark = 0, partial = 0;
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        const Pixel p = pic.At(x, y);
        if (p.a == 255 && std::max({p.r, p.g, p.b}) < 100) ++opaque_dark;
        if (p.a > 0 && p.a < 255) ++partial;
      }
    }
    EXPECT_GT(opaque_dark, size * size / 8) << "a dark body";
    EXPECT_GT(partial, 0) << "the rounded corners are smoothed";
    EXPECT_LT(partial, size * 2) << "only the outline is half transparent";
  }
}

// Reading the picture row by row from the top must give: a band of rows
// crossing the first row of key caps, a band crossing the second, then a band
// crossing one long bar, each band separated by rows of no white.
TEST(AppIcon, TwoRowsOfWhiteKeyCapsAndASpaceBar) {
  for (int size : kSizes) {
    SCOPED_TRACE(size);
    const Picture pic(size);
    std::string bands;  // one letter per band: k = key caps, b = space bar, ? = other
    char current = 0;
    for (int y = 0; y < size; ++y) {
      const std::vector<int> runs = pic.WhiteRuns(y);
      char kind = 0;
      if (runs.size() >= 4) {
        kind = 'k';
      } else if (runs.size() == 1 && runs[0] >= size / 3) {
        kind = 'b';
      } else if (!runs.empty()) {
        kind = '?';
      }
      if (kind != current && kind != 0) bands += kind;
      current = kind;
    }
    EXPECT_EQ(bands, "kkb");
  }
}

TEST(AppIcon, KeyCapsStayLegibleAt16Pixels) {
  // Every cap of the small icon is a separate white block with dark between:
  // five caps in each key row, each at least 2 x 2 pixels.
  const Picture pic(16);
  int key_rows = 0;
  for (int y = 0; y < 16; ++y) {
    const std::vector<int> runs = pic.WhiteRuns(y);
    if (runs.size() < 4) continue;
    ++key_rows;
    EXPECT_EQ(runs.size(), 5u) << "row " << y;
    for (int run : runs) EXPECT_GE(run, 2) << "row " << y;
  }
  EXPECT_EQ(key_rows, 4) << "two rows of caps, each 2 pixels high";
}

TEST(AppIcon, OnlyTheIconSizesAreDrawn) {
  for (int size : {0, 15, 20, 48, 256}) EXPECT_TRUE(RenderKeyboardIcon(size).empty()) << size;
}

}  // namespace
}  // namespace keypad
