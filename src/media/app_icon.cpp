#include "media/app_icon.h"

#include <algorithm>
#include <cmath>

namespace keypad {
namespace {

// The keyboard at one size, in whole pixels. Keys are laid on a grid of
// `columns` x 2 with the space bar in a third row below; every key edge falls
// on a pixel boundary so the caps stay crisp and only the rounded corners are
// smoothed. body width = 2 pad_x + columns key + (columns - 1) gap, and the
// body is centred.
struct Layout {
  int size;
  int columns;
  int key;  // key caps are square
  int gap;
  int pad_x, pad_y;
  double body_radius;
  double key_radius;
  int bar_from, bar_to;  // the space bar spans these columns
  bool shaded;           // body gradient and light rim; too fine below 32 px
  bool lips;             // key caps with a grey lower edge; a 1-pixel lip greys a small cap
};

constexpr Layout kLayouts[] = {
    {16, 5, 2, 1, 1, 1, 2.0, 0.0, 1, 3, false, false},  {24, 5, 3, 1, 2, 2, 2.5, 0.0, 1, 3, false, false},
    {32, 5, 4, 2, 2, 2, 3.5, 0.8, 1, 3, true, false},   {64, 6, 8, 2, 3, 4, 7.0, 1.6, 1, 4, true, true},
    {128, 7, 14, 3, 5, 6, 12.0, 3.0, 1, 5, true, true},
};

struct Color {
  double r, g, b;
};

Color Mix(Color a, Color b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

constexpr Color kBodyTop = {0x3C, 0x44, 0x52};
constexpr Color kBodyBottom = {0x1E, 0x22, 0x29};
constexpr Color kBodyFlat = {0x2A, 0x2F, 0x38};
constexpr Color kRim = {0x68, 0x72, 0x84};
constexpr Color kCap = {0xFF, 0xFF, 0xFF};
constexpr Color kCapLip = {0xC4, 0xCA, 0xD4};

struct Box {
  double left, top, right, bottom, radius;
};

// Signed distance from the pixel centre (x, y) to the edge of a rounded box,
// negative inside. 0.5 - distance, clamped, is the share of the pixel the box
// covers: exact for edges on pixel boundaries, close enough on the arcs.
double Coverage(const Box& b, double x, double y) {
  const double cx = (b.left + b.right) / 2, cy = (b.top + b.bottom) / 2;
  const double hx = (b.right - b.left) / 2 - b.radius, hy = (b.bottom - b.top) / 2 - b.radius;
  const double qx = std::fabs(x - cx) - hx, qy = std::fabs(y - cy) - hy;
  const double outside = std::hypot(std::max(qx, 0.0), std::max(qy, 0.0));
  const double distance = outside + std::min(std::max(qx, qy), 0.0) - b.radius;
  return std::clamp(0.5 - distance, 0.0, 1.0);
}

// A canvas of premultiplied colour in 0..255 and alpha in 0..1.
class Canvas {
 public:
  explicit Canvas(int size) : size_(size), pixels_(static_cast<std::size_t>(size) * size) {}

  // Paints `box` over what is there, with a colour that may vary by row.
  template <typename Shade>
  void Fill(const Box& box, Shade shade) {
    const int x0 = std::max(0, static_cast<int>(std::floor(box.left)));
    const int x1 = std::min(size_, static_cast<int>(std::ceil(box.right)));
    const int y0 = std::max(0, static_cast<int>(std::floor(box.top)));
    const int y1 = std::min(size_, static_cast<int>(std::ceil(box.bottom)));
    for (int y = y0; y < y1; ++y) {
      const Color c = shade(y + 0.5);
      for (int x = x0; x < x1; ++x) {
        const double a = Coverage(box, x + 0.5, y + 0.5);
        if (a <= 0) continue;
        Pixel& p = pixels_[static_cast<std::size_t>(y) * size_ + x];
        p.r = c.r * a + p.r * (1 - a);
        p.g = c.g * a + p.g * (1 - a);
        p.b = c.b * a + p.b * (1 - a);
        p.a = a + p.a * (1 - a);
      }
    }
  }
  void Fill(const Box& box, Color c) {
    Fill(box, [c](double) { return c; });
  }

  std::vector<std::uint8_t> Bgra() const {
    std::vector<std::uint8_t> out;
    out.reserve(pixels_.size() * 4);
    auto byte = [](double v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0, 255.0))); };
    for (const Pixel& p : pixels_) {
      const double a = p.a > 0 ? p.a : 1;  // undo the premultiplication
      out.push_back(byte(p.b / a));
      out.push_back(byte(p.g / a));
      out.push_back(byte(p.r / a));
      out.push_back(byte(p.a * 255));
    }
    return out;
  }

 private:
  struct Pixel {
    double r = 0, g = 0, b = 0, a = 0;
  };
  int size_;
  std::vector<Pixel> pixels_;
};

void DrawKey(Canvas& canvas, const Layout& l, const Box& cap) {
  if (!l.lips) {
    canvas.Fill(cap, kCap);
    return;
  }
  // A cap seen slightly from above: its lower edge shows as a grey lip.
  const double lip = std::max(1.0, std::round(l.key / 7.0));
  canvas.Fill(cap, kCapLip);
  canvas.Fill({cap.left, cap.top, cap.right, cap.bottom - lip, cap.radius}, kCap);
}

void PutU16(std::vector<std::uint8_t>& out, unsigned v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

}  // namespace

std::vector<std::uint8_t> RenderKeyboardIcon(int size) {
  const Layout* found = nullptr;
  for (const Layout& l : kLayouts) {
    if (l.size == size) found = &l;
  }
  if (!found) return {};
  const Layout& l = *found;

  const int keys_w = l.columns * l.key + (l.columns - 1) * l.gap;
  const int body_w = 2 * l.pad_x + keys_w;
  const int body_h = 2 * l.pad_y + 3 * l.key + 2 * l.gap;
  const int body_x = (size - body_w) / 2;
  const int body_y = (size - body_h) / 2;
  const Box body = {double(body_x), double(body_y), double(body_x + body_w), double(body_y + body_h),
                    l.body_radius};

  Canvas canvas(size);
  if (l.shaded) {
    // A light rim keeps the dark body visible on a dark taskbar.
    canvas.Fill(body, kRim);
    const Box inner = {body.left + 1, body.top + 1, body.right - 1, body.bottom - 1, l.body_radius - 1};
    canvas.Fill(inner, [&](double y) { return Mix(kBodyTop, kBodyBottom, (y - body.top) / body_h); });
  } else {
    canvas.Fill(body, kBodyFlat);
  }

  const int keys_x = body_x + l.pad_x;
  const int keys_y = body_y + l.pad_y;
  for (int row = 0; row < 2; ++row) {
    for (int column = 0; column < l.columns; ++column) {
      const double x = keys_x + column * (l.key + l.gap);
      const double y = keys_y + row * (l.key + l.gap);
      DrawKey(canvas, l, {x, y, x + l.key, y + l.key, l.key_radius});
    }
  }
  const double bar_y = keys_y + 2 * (l.key + l.gap);
  const double bar_x = keys_x + l.bar_from * (l.key + l.gap);
  const double bar_right = keys_x + l.bar_to * (l.key + l.gap) + l.key;
  DrawKey(canvas, l, {bar_x, bar_y, bar_right, bar_y + l.key, l.key_radius});
  return canvas.Bgra();
}

std::vector<std::uint8_t> AppIconFile() {
  constexpr int kCount = sizeof(kIconSizes) / sizeof(kIconSizes[0]);
  std::vector<std::vector<std::uint8_t>> images;
  for (int size : kIconSizes) {
    const std::vector<std::uint8_t> bgra = RenderKeyboardIcon(size);
    const std::size_t mask_stride = ((size + 31) / 32) * 4;
    std::vector<std::uint8_t> image;
    PutU32(image, 40);  // BITMAPINFOHEADER
    PutU32(image, size);
    PutU32(image, 2 * size);  // the colour rows and the mask rows
    PutU16(image, 1);
    PutU16(image, 32);
    PutU32(image, 0);  // BI_RGB
    PutU32(image, static_cast<std::uint32_t>(bgra.size() + mask_stride * size));
    for (int i = 0; i < 4; ++i) PutU32(image, 0);
    for (int y = size - 1; y >= 0; --y) {  // bottom-up
      const auto row = bgra.begin() + static_cast<std::ptrdiff_t>(y) * size * 4;
      image.insert(image.end(), row, row + size * 4);
    }
    // The AND mask serves readers that ignore alpha: 1 = transparent.
    for (int y = size - 1; y >= 0; --y) {
      std::vector<std::uint8_t> mask_row(mask_stride, 0);
      for (int x = 0; x < size; ++x) {
        if (bgra[(static_cast<std::size_t>(y) * size + x) * 4 + 3] == 0) mask_row[x / 8] |= 0x80 >> (x % 8);
      }
      image.insert(image.end(), mask_row.begin(), mask_row.end());
    }
    images.push_back(std::move(image));
  }

  std::vector<std::uint8_t> out;
  PutU16(out, 0);  // reserved
  PutU16(out, 1);  // icon
  PutU16(out, kCount);
  std::uint32_t offset = 6 + 16 * kCount;
  for (int i = 0; i < kCount; ++i) {
    const int size = kIconSizes[i];
    out.push_back(static_cast<std::uint8_t>(size >= 256 ? 0 : size));  // width
    out.push_back(static_cast<std::uint8_t>(size >= 256 ? 0 : size));  // height
    out.push_back(0);                                                  // no palette
    out.push_back(0);
    PutU16(out, 1);   // planes
    PutU16(out, 32);  // bits per pixel
    PutU32(out, static_cast<std::uint32_t>(images[i].size()));
    PutU32(out, offset);
    offset += static_cast<std::uint32_t>(images[i].size());
  }
  for (const auto& image : images) out.insert(out.end(), image.begin(), image.end());
  return out;
}

}  // namespace keypad
