// The wave reader over any bytes: no crash, and whatever it accepts points
// inside the bytes it was given, so the player never reads past them.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "media/click_wave.h"

namespace {

void Check(bool ok) {
  if (!ok) abort();
}

bool Inside(const std::uint8_t* begin, std::size_t size, const std::uint8_t* p, std::size_t n) {
  return p >= begin && n <= size && static_cast<std::size_t>(p - begin) <= size - n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  keypad::WaveView view;
  if (!keypad::ParseWave(data, size, view)) return 0;
  Check(Inside(data, size, view.format, view.format_size));
  Check(Inside(data, size, view.samples, view.sample_bytes));
  Check(view.format_size >= 16 && view.channels != 0 && view.block_align != 0);
  return 0;
}
