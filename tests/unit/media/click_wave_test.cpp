/*
 * Checks the generated click sound and the WAVE reader. The click tests read ClickWaveFile as a
 * 44-byte header followed by 16-bit little-endian mono samples at 11025 Hz. They check that those
 * samples equal ClickSamples and test their onset, peak time and level, fade to silence and
 * spectrum. The ParseWave tests build RIFF files from small chunks. Accepted files must yield a
 * WaveView pointing into the given buffer, and rejected ones must leave its sample_bytes
 * untouched.
 */
#include "media/click_wave.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

namespace keypad {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Samples begin after the 44-byte header. Each byte pair is read little-endian and cast to int16
// to restore the sign, so 0xF0 0xFF gives -16. A lone trailing byte is skipped by the i + 1 bound.
std::vector<int> SamplesOf(const Bytes& file) {
  std::vector<int> samples;
  for (std::size_t i = 44; i + 1 < file.size(); i += 2) {
    samples.push_back(static_cast<std::int16_t>(file[i] | (file[i + 1] << 8)));
  }
  return samples;
}

const double kTwoPi = 2 * std::acos(-1.0);

// Turns a sample index into milliseconds at 11025 Hz: sample 441 is 40 ms.
double Millis(std::size_t n) {
  return 1000.0 * n / 11025;
}

TEST(ClickWave, HeaderIsTheCanonicalPcmLayout) {
  const Bytes file = ClickWaveFile();
  // 2588 bytes are the 44-byte header plus 2544 bytes of samples, which makes 1272 samples at two
  // bytes each.
  ASSERT_EQ(file.size(), 2588u);
  const Bytes header = {
      'R',  'I',  'F', 'F', 0x14, 0x0A, 0,   0,    // 2580 = file length - 8
      'W',  'A',  'V', 'E', 'f',  'm',  't', ' ',  //
      16,   0,    0,   0,                          // fmt size
      1,    0,                                     // PCM
      1,    0,                                     // mono
      0x11, 0x2B, 0,   0,                          // 11025 Hz
      0x22, 0x56, 0,   0,                          // 22050 bytes per second
      2,    0,    16,  0,                          // block align, bits
      'd',  'a',  't', 'a', 0xF0, 0x09, 0,   0,    // 2544 bytes of samples
  };
  EXPECT_EQ(Bytes(file.begin(), file.begin() + 44), header);
  EXPECT_EQ(SamplesOf(file).size(), kClickSampleCount);
}

TEST(ClickWave, FileCarriesTheGeneratedSamples) {
  const std::vector<std::int16_t> samples = ClickSamples();
  const std::vector<int> in_file = SamplesOf(ClickWaveFile());
  ASSERT_EQ(samples.size(), in_file.size());
  for (std::size_t n = 0; n < samples.size(); ++n) ASSERT_EQ(samples[n], in_file[n]) << "sample " << n;
}

TEST(ClickWave, StartsWithTheOnset) {
  const std::vector<int> s = SamplesOf(ClickWaveFile());
  EXPECT_EQ(std::vector<int>(s.begin(), s.begin() + 10),
            (std::vector<int>{16, 27, 40, 46, 42, 22, -10, -48, -98, -153}));
  // The onset runs on smoothly: no step at the seam to the computed part.
  EXPECT_LT(std::abs(s[10] - s[9]), 80);
}

TEST(ClickWave, LoudestBetween30And40Ms) {
  const std::vector<int> s = SamplesOf(ClickWaveFile());
  std::size_t loudest = 0;
  int highest = 0, lowest = 0;
  for (std::size_t n = 0; n < s.size(); ++n) {
    // Strict > keeps the earliest sample when several share the largest magnitude.
    if (std::abs(s[n]) > std::abs(s[loudest])) loudest = n;
    highest = std::max(highest, s[n]);
    lowest = std::min(lowest, s[n]);
  }
  // 30 to 40 ms are samples 331 to 441.
  EXPECT_GE(Millis(loudest), 30.0);
  EXPECT_LE(Millis(loudest), 40.0);
  // Peaks of about +-2640 on both sides: a soft click, far from clipping.
  EXPECT_NEAR(highest, 2640, 60);
  EXPECT_NEAR(lowest, -2640, 60);
}

TEST(ClickWave, QuietFrom110MsOn) {
  const std::vector<int> s = SamplesOf(ClickWaveFile());
  // 0.110 × 11025 is 1212.75, rounded up to 1213, so every sample from 1213 to the last, 1271,
  // must stay under 20 in size.
  const auto from = static_cast<std::size_t>(std::ceil(0.110 * 11025));
  for (std::size_t n = from; n < s.size(); ++n) ASSERT_LT(std::abs(s[n]), 20) << "sample " << n;
  EXPECT_EQ(s.back(), 0);  // ends on silence, no step when the device stops
  // ...but it is not silent before: it still rings at 90 ms.
  int at_90ms = 0;
  // Samples 980 to 999 span about 88.9 to 90.6 ms.
  for (std::size_t n = 980; n < 1000; ++n) at_90ms = std::max(at_90ms, std::abs(s[n]));
  EXPECT_GT(at_90ms, 20);
}

TEST(ClickWave, MostEnergyBetween500And950Hz) {
  const std::vector<int> s = SamplesOf(ClickWaveFile());
  const std::size_t n_total = s.size();
  double total = 0, band = 0;
  // A direct DFT over bins 0 to N/2. With N = 1272 each bin is about 8.67 Hz wide, so 500 to 950
  // Hz covers bins 58 to 109. Taking (k × n) mod N keeps the angle below 2π, so it stays precise.
  for (std::size_t k = 0; k <= n_total / 2; ++k) {
    double re = 0, im = 0;
    for (std::size_t n = 0; n < n_total; ++n) {
      const double angle = kTwoPi * static_cast<double>((k * n) % n_total) / n_total;
      re += s[n] * std::cos(angle);
      im -= s[n] * std::sin(angle);
    }
    // Bins above N/2 mirror these and are left out of both sums.
    const double energy = re * re + im * im;
    const double hz = 11025.0 * k / n_total;
    total += energy;
    if (hz >= 500 && hz <= 950) band += energy;
  }
  EXPECT_GT(band / total, 0.5);
}

// ---- ParseWave ---------------------------------------------------------------

Bytes Chunk(const std::string& id, const Bytes& body, bool pad = true) {
  // Writes the four-letter id, then the body length as 32-bit little-endian, then the body. When
  // pad is set and the body is odd, one zero byte follows that the length does not count; pad
  // false builds chunks missing it.
  Bytes out(id.begin(), id.end());
  const auto size = static_cast<std::uint32_t>(body.size());
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(size >> (8 * i)));
  out.insert(out.end(), body.begin(), body.end());
  if (pad && (body.size() & 1)) out.push_back(0);
  return out;
}

Bytes Riff(const std::vector<Bytes>& chunks) {
  Bytes body = {'W', 'A', 'V', 'E'};
  for (const Bytes& c : chunks) body.insert(body.end(), c.begin(), c.end());
  // The RIFF wrapper is never padded. Riff of the default fmt chunk and the 6-byte data chunk is
  // 12 + 24 + 14 = 50 bytes, with the samples at 44.
  return Chunk("RIFF", body, false);
}

// fmt body: PCM, channels, rate, avg, align, bits.
Bytes Fmt(std::uint16_t tag = 1, std::uint16_t channels = 1, std::uint32_t rate = 11025,
          std::uint32_t avg = 22050, std::uint16_t align = 2, std::uint16_t bits = 16) {
  Bytes b;
  auto put = [&b](std::uint32_t v, int n) {
    for (int i = 0; i < n; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  };
  // The defaults describe the click's own format, where avg equals rate × align: 11025 × 2 =
  // 22050.
  put(tag, 2), put(channels, 2), put(rate, 4), put(avg, 4), put(align, 2), put(bits, 2);
  return b;
}

// Six bytes, an even count, so the data chunk needs no pad.
const Bytes kSamples = {1, 2, 3, 4, 5, 6};

// A copy of `b` with the 32-bit little-endian field at `at` replaced.
Bytes WithU32(Bytes b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
  return b;
}
Bytes WithText(Bytes b, std::size_t at, const std::string& text) {
  std::copy(text.begin(), text.end(), b.begin() + at);
  return b;
}
Bytes FirstBytes(const Bytes& b, std::size_t n) {
  return Bytes(b.begin(), b.begin() + n);
}
Bytes Appended(Bytes b, std::size_t n) {
  // 0xEE keeps stray bytes from passing for zero padding.
  b.insert(b.end(), n, 0xEE);
  return b;
}

TEST(ParseWave, ReadsTheClickFile) {
  const Bytes file = ClickWaveFile();
  WaveView w;
  ASSERT_TRUE(ParseWave(file.data(), file.size(), w));
  EXPECT_EQ(w.format_tag, 1);
  EXPECT_EQ(w.channels, 1);
  EXPECT_EQ(w.samples_per_sec, 11025u);
  EXPECT_EQ(w.avg_bytes_per_sec, 22050u);
  EXPECT_EQ(w.block_align, 2);
  EXPECT_EQ(w.bits_per_sample, 16);
  // The fmt body starts at 20, after the 12-byte RIFF header and the 8-byte chunk header.
  EXPECT_EQ(w.format, file.data() + 20);
  EXPECT_EQ(w.format_size, 16u);
  EXPECT_EQ(w.samples, file.data() + 44);
  EXPECT_EQ(w.sample_bytes, 2544u);
}

TEST(ParseWave, AcceptsOrRejectsEachShape) {
  const Bytes click = ClickWaveFile();
  const Bytes fmt = Chunk("fmt ", Fmt());
  const Bytes data = Chunk("data", kSamples);
  const Bytes odd_list = Chunk("LIST", {'a', 'b', 'c'});
  const Bytes odd_list_unpadded = Chunk("LIST", {'a', 'b', 'c'}, false);
  const Bytes pcm_with_cb_size = Chunk("fmt ", [] {
    Bytes f = Fmt();
    f.insert(f.end(), {4, 0});  // cbSize 4, but no extra bytes follow
    return f;
  }());
  // Bytes past the RIFF body are accepted, as the appended click case shows. The stray case
  // rewrites the RIFF size to take them in, leaving a 3-byte tail inside the body, too short for a
  // chunk header.
  const Bytes three_stray = Appended(Riff({fmt, data}), 3);

  // data_at follows from the chunk sizes. With data first it is 12 + 8 = 20. After the padded
  // 3-byte LIST (12 bytes) and the 24-byte fmt chunk, it is 12 + 12 + 24 + 8 = 56.
  struct Case {
    const char* what;
    Bytes file;
    bool ok;
    std::size_t data_at = 0;  // where the samples must be found when ok
    std::size_t data_bytes = 0;
  } cases[] = {
      // Shapes real writers produce.
      {"plain", Riff({fmt, data}), true, 44, 6},
      {"data before fmt", Riff({data, fmt}), true, 20, 6},
      {"odd chunk before fmt, padded", Riff({odd_list, fmt, data}), true, 56, 6},
      {"odd data chunk last, pad missing",
       Riff({Chunk("fmt ", Fmt(1, 1, 8000, 8000, 1, 8)), Chunk("data", {1, 2, 3}, false)}), true, 44, 3},
      {"chunk after data", Riff({fmt, data, Chunk("LIST", {})}), true, 44, 6},
      {"first of two data chunks", Riff({fmt, data, Chunk("data", {9, 9})}), true, 44, 6},
      {"empty data chunk", Riff({fmt, Chunk("data", {})}), true, 44, 0},
      {"bytes after the RIFF body", Appended(click, 3), true, 44, 2544},
      {"stereo 8 bits", Riff({Chunk("fmt ", Fmt(1, 2, 22050, 44100, 2, 8)), data}), true, 44, 6},
      {"not PCM", Riff({Chunk("fmt ", Fmt(85, 1, 11025, 2000, 1, 0)), data}), true, 44, 6},
      // Damaged or hostile ones.
      {"no bytes", Bytes{}, false},
      {"header cut short", FirstBytes(click, 11), false},
      {"cut after the fmt chunk", FirstBytes(click, 36), false},
      {"cut inside the samples", FirstBytes(click, click.size() - 1), false},
      {"RIFX, not RIFF", WithText(click, 0, "RIFX"), false},
      {"AVI , not WAVE", WithText(click, 8, "AVI "), false},
      {"RIFF size below 4", WithU32(Riff({}), 4, 2), false},
      {"data size past the end", WithU32(click, 40, 2546), false},
      {"fmt size near 4 GiB", WithU32(click, 16, 0xFFFFFFF8u), false},
      {"stray bytes after the last chunk",
       WithU32(three_stray, 4, static_cast<std::uint32_t>(three_stray.size() - 8)), false},
      {"odd chunk before fmt, pad missing", Riff({odd_list_unpadded, fmt, data}), false},
      {"no data chunk", Riff({fmt, Chunk("date", kSamples)}), false},
      {"no fmt chunk", Riff({data}), false},
      {"fmt too short", Riff({Chunk("fmt ", Bytes(14, 1)), data}), false},
      {"fmt cbSize past the chunk", Riff({pcm_with_cb_size, data}), false},
      {"no channels", Riff({Chunk("fmt ", Fmt(1, 0, 11025, 0, 0, 16)), data}), false},
      {"PCM block align not channels x bytes", Riff({Chunk("fmt ", Fmt(1, 1, 11025, 33075, 3, 16)), data}),
       false},
      {"PCM byte rate not rate x align", Riff({Chunk("fmt ", Fmt(1, 1, 11025, 11025, 2, 16)), data}), false},
      {"PCM 12 bits", Riff({Chunk("fmt ", Fmt(1, 1, 11025, 16538, 1, 12)), data}), false},
      {"no sample rate", Riff({Chunk("fmt ", Fmt(1, 1, 0, 0, 2, 16)), data}), false},
  };
  for (const Case& c : cases) {
    WaveView w;
    w.sample_bytes = 12345;  // must stay as it is on failure
    EXPECT_EQ(ParseWave(c.file.data(), c.file.size(), w), c.ok) << c.what;
    if (c.ok) {
      EXPECT_EQ(w.samples, c.file.data() + c.data_at) << c.what;
      EXPECT_EQ(w.sample_bytes, c.data_bytes) << c.what;
    } else {
      EXPECT_EQ(w.sample_bytes, 12345u) << c.what;
    }
  }
}

TEST(ParseWave, NeverReadsPastTheGivenLength) {
  // Every prefix of a valid file: a truncated resource is rejected, never read
  // beyond its end (the sanitizers watch the copies, which end exactly there).
  const Bytes click = ClickWaveFile();
  // n runs from 0 to one byte short of the file, so every truncation point, the empty input
  // included, must be rejected.
  for (std::size_t n = 0; n < click.size(); ++n) {
    Bytes prefix(click.begin(), click.begin() + n);
    WaveView w;
    ASSERT_FALSE(ParseWave(prefix.data(), prefix.size(), w)) << n << " bytes";
  }
  WaveView w;
  // A null pointer with a nonzero length must be rejected as well.
  EXPECT_FALSE(ParseWave(nullptr, 100, w));
}

}  // namespace
}  // namespace keypad
