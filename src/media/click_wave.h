// The click sound as data: its samples, the wave file embedded in the program,
// and the reader that finds the format and the samples in a wave file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace keypad {

inline constexpr std::size_t kClickSampleCount = 1272;
inline constexpr std::uint32_t kClickSampleRate = 11025;
inline constexpr std::size_t kClickWaveFileSize = 44 + 2 * kClickSampleCount;  // 2588

// The 1272 mono samples of the click, 11025 Hz: a soft tick that swells into a
// short 700 Hz ring, loudest near 35 ms and silent from about 110 ms on.
// Computed, not stored; the same on every run.
std::vector<std::int16_t> ClickSamples();

// The whole click file: a canonical 44-byte PCM header (mono, 11025 Hz, 16 bits)
// followed by ClickSamples() little-endian.
std::vector<std::uint8_t> ClickWaveFile();

// What ParseWave finds in a wave file. The pointers point into the parsed bytes.
struct WaveView {
  std::uint16_t format_tag = 0;  // 1 = PCM
  std::uint16_t channels = 0;
  std::uint32_t samples_per_sec = 0;
  std::uint32_t avg_bytes_per_sec = 0;
  std::uint16_t block_align = 0;
  std::uint16_t bits_per_sample = 0;
  const std::uint8_t* format = nullptr;   // body of the "fmt " chunk, as a WAVEFORMAT(EX) begins
  std::size_t format_size = 0;            // 16 or more
  const std::uint8_t* samples = nullptr;  // body of the "data" chunk
  std::size_t sample_bytes = 0;
};

// Locates the "fmt " and "data" chunks of a RIFF/WAVE file held in memory.
// False, leaving `out` untouched, for anything that is not a well-formed wave
// file: no "RIFF" at 0 or "WAVE" at 8, a RIFF size past the end of the bytes, a
// chunk reaching past the RIFF body, stray bytes after the last chunk, either
// chunk missing, or a format whose fields contradict each other. Chunks are
// walked with their pad byte after an odd size; the first of duplicate chunks
// counts.
bool ParseWave(const std::uint8_t* data, std::size_t size, WaveView& out);

}  // namespace keypad
