#include "media/click_wave.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace keypad {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kRate = kClickSampleRate;

// The click opens with these exact values: the first instant of contact, which
// the tick below continues.
constexpr std::int16_t kOnset[10] = {16, 27, 40, 46, 42, 22, -10, -48, -98, -153};

// The contact tick: a 345 Hz swing growing linearly under a Gaussian window of
// 25 samples, fitted to the onset so the fixed values run on without a jump.
// It is gone after about 6 ms and carries well under 1% of the energy.
double Tick(int n) {
  const double window = std::exp(-(n / 25.0) * (n / 25.0));
  return (10.0 + 30.0 * n) * window * std::sin(2 * kPi * 345.0 * n / kRate + 116.0 * kPi / 180.0);
}

// The ring: a tone that settles from 760 to 700 Hz under a gamma envelope
// t^6 e^-6t (t in units of 35 ms): a soft 30 ms swell, loudest at 35 ms, then a
// decay to a few thousandths by 110 ms. Its spectrum is a narrow hump around
// 700 Hz, well inside 500..950 Hz.
std::vector<double> Ring() {
  std::vector<double> ring(kClickSampleCount);
  const double peak = 0.035 * kRate;
  double phase = 0;
  for (std::size_t n = 0; n < ring.size(); ++n) {
    const double t = n / peak;
    const double envelope = std::pow(t, 6) * std::exp(6 * (1 - t));
    ring[n] = envelope * std::sin(phase);
    const double frequency = 700.0 + 60.0 * std::exp(-(n / (0.020 * kRate)));
    phase += 2 * kPi * frequency / kRate;
  }
  return ring;
}

std::uint32_t Read32(const std::uint8_t* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t Read16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
bool IdIs(const std::uint8_t* p, const char* id) {
  return std::equal(p, p + 4, id);
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void Put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void PutId(std::vector<std::uint8_t>& out, const char* id) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(id[i]));
}

// The fields a player relies on must agree, or a device could be asked for a
// block size that splits frames.
bool FormatMakesSense(const WaveView& w) {
  if (w.format_size < 16 || w.channels == 0 || w.block_align == 0 || w.samples_per_sec == 0) return false;
  if (w.format_size >= 18 && 18u + Read16(w.format + 16) > w.format_size) return false;  // cbSize
  if (w.format_tag != 1) return true;  // other encodings: the device judges them
  const unsigned bits = w.bits_per_sample;
  if (bits != 8 && bits != 16 && bits != 24 && bits != 32) return false;
  if (w.block_align != w.channels * bits / 8) return false;
  return w.avg_bytes_per_sec == static_cast<std::uint64_t>(w.samples_per_sec) * w.block_align;
}

}  // namespace

std::vector<std::int16_t> ClickSamples() {
  std::vector<double> ring = Ring();
  std::vector<double> sound(kClickSampleCount);

  // Scale the ring so that the loudest sample of the whole click is 2640. The
  // tick shifts the maximum a little, so settle the scale in a few rounds.
  double gain = 2640.0;
  for (int round = 0; round < 8; ++round) {
    double loudest = 0;
    for (std::size_t n = 0; n < sound.size(); ++n) {
      sound[n] = Tick(static_cast<int>(n)) + gain * ring[n];
      loudest = std::max(loudest, std::fabs(sound[n]));
    }
    gain *= 2640.0 / loudest;
  }
  for (std::size_t n = 0; n < sound.size(); ++n) sound[n] = Tick(static_cast<int>(n)) + gain * ring[n];

  // A 5 ms half-cosine fade so the last sample is exactly zero: the device then
  // stops on silence instead of a step, which would be heard as a second tick.
  const std::size_t fade = static_cast<std::size_t>(0.005 * kRate);
  for (std::size_t i = 0; i < fade; ++i) {
    sound[sound.size() - fade + i] *= 0.5 * (1 + std::cos(kPi * (i + 1) / fade));
  }

  std::vector<std::int16_t> samples(sound.size());
  for (std::size_t n = 0; n < sound.size(); ++n) {
    samples[n] = static_cast<std::int16_t>(std::lround(std::clamp(sound[n], -32768.0, 32767.0)));
  }
  for (std::size_t n = 0; n < std::size(kOnset) && n < samples.size(); ++n) samples[n] = kOnset[n];
  return samples;
}

std::vector<std::uint8_t> ClickWaveFile() {
  const std::vector<std::int16_t> samples = ClickSamples();
  const auto data_bytes = static_cast<std::uint32_t>(2 * samples.size());
  std::vector<std::uint8_t> out;
  out.reserve(44 + data_bytes);
  PutId(out, "RIFF");
  Put32(out, 36 + data_bytes);
  PutId(out, "WAVE");
  PutId(out, "fmt ");
  Put32(out, 16);
  Put16(out, 1);  // PCM
  Put16(out, 1);  // mono
  Put32(out, kClickSampleRate);
  Put32(out, kClickSampleRate * 2);
  Put16(out, 2);
  Put16(out, 16);
  PutId(out, "data");
  Put32(out, data_bytes);
  for (std::int16_t s : samples) Put16(out, static_cast<std::uint16_t>(s));
  return out;
}

bool ParseWave(const std::uint8_t* data, std::size_t size, WaveView& out) {
  if (!data || size < 12 || !IdIs(data, "RIFF") || !IdIs(data + 8, "WAVE")) return false;
  const std::uint32_t riff_size = Read32(data + 4);
  if (riff_size < 4 || riff_size > size - 8) return false;
  const std::size_t end = 8 + static_cast<std::size_t>(riff_size);

  WaveView found;
  bool have_format = false;
  bool have_data = false;
  std::size_t pos = 12;
  while (pos < end) {
    if (end - pos < 8) return false;  // a chunk header cut short
    const std::uint8_t* header = data + pos;
    const std::uint32_t chunk_size = Read32(header + 4);
    if (chunk_size > end - pos - 8) return false;
    const std::uint8_t* body = header + 8;
    if (IdIs(header, "fmt ") && !have_format) {
      if (chunk_size < 16) return false;
      have_format = true;
      found.format = body;
      found.format_size = chunk_size;
      found.format_tag = Read16(body);
      found.channels = Read16(body + 2);
      found.samples_per_sec = Read32(body + 4);
      found.avg_bytes_per_sec = Read32(body + 8);
      found.block_align = Read16(body + 12);
      found.bits_per_sample = Read16(body + 14);
    } else if (IdIs(header, "data") && !have_data) {
      have_data = true;
      found.samples = body;
      found.sample_bytes = chunk_size;
    }
    // An odd-sized chunk is followed by a pad byte. Writers that leave it off
    // the last chunk are common enough to accept; the walk then ends one past
    // the RIFF body.
    pos += 8 + static_cast<std::size_t>(chunk_size) + (chunk_size & 1u);
  }
  if (!have_format || !have_data || !FormatMakesSense(found)) return false;
  out = found;
  return true;
}

}  // namespace keypad
