#include "media/click_sound_win32.h"

// clang-format off
#include <windows.h>
#include <mmsystem.h>
// clang-format on

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include "foundation/bind_by_name_win32.h"
#include "media/click_playing.h"
#include "media/click_wave.h"
#include "media/resource_ids.h"
#include "media/resources_win32.h"

namespace keypad {
namespace {

// Larger blocks are not needed: the click fits in one. Longer sounds are cut
// into blocks of whole frames no larger than this.
constexpr std::size_t kMaxBlockBytes = 15360;

// The waveform-audio functions, taken from the system folder's winmm.dll at
// the first playing rather than imported: winmm is no "known DLL", so an
// import would be looked for beside the exe first, where the elevated program
// must not take a library from. Null members: no sound.
struct WaveOut {
  decltype(&::waveOutGetNumDevs) get_num_devs;
  decltype(&::waveOutOpen) open;
  decltype(&::waveOutPrepareHeader) prepare_header;
  decltype(&::waveOutWrite) write;
  decltype(&::waveOutUnprepareHeader) unprepare_header;
  decltype(&::waveOutReset) reset;
  decltype(&::waveOutClose) close;
};

template <typename Function>
bool Take(Function* function, const char* name) {
  return FindSystemFunction(function, "winmm.dll", name);
}

WaveOut BindWaveOut() {
  WaveOut w{};
  const bool all = Take(&w.get_num_devs, "waveOutGetNumDevs") && Take(&w.open, "waveOutOpen") &&
                   Take(&w.prepare_header, "waveOutPrepareHeader") && Take(&w.write, "waveOutWrite") &&
                   Take(&w.unprepare_header, "waveOutUnprepareHeader") && Take(&w.reset, "waveOutReset") &&
                   Take(&w.close, "waveOutClose");
  return all ? w : WaveOut{};
}

// Bound on the interface thread before the first worker starts; the workers
// only read it.
const WaveOut& Wave() {
  static const WaveOut wave = BindWaveOut();
  return wave;
}

// Every playing from the click that starts it until its worker thread has
// gone, shared by all clicks of the process.
PlayingLimit g_limit(kMostPlayingsAtOnce);
// The workers not yet seen to have gone, by their handles. A place is given
// back when the thread has really ended, not when it is about to: a thread
// takes a while to wind down, and quick clicks would otherwise pile up
// threads on their way out beyond the limit. Touched by the interface thread
// alone (PlayWaveAsync).
HANDLE g_workers[kMostPlayingsAtOnce];
int g_worker_count = 0;

void ReapEndedWorkers() {
  for (int i = 0; i < g_worker_count;) {
    if (WaitForSingleObject(g_workers[i], 0) == WAIT_OBJECT_0) {
      CloseHandle(g_workers[i]);
      g_workers[i] = g_workers[--g_worker_count];
      g_limit.Ended();
    } else {
      ++i;
    }
  }
}

// Everything one playing owns. Created on the calling thread, handed to its
// worker, freed by the worker when the device is closed (and never, if the
// device is abandoned with the blocks and this playing's address).
struct Playing {
  std::unique_ptr<std::uint8_t[]> format;  // a WAVEFORMATEX and its extra bytes
  HWAVEOUT device = nullptr;
  HANDLE block_done = nullptr;  // auto-reset; set by the callback on each WOM_DONE
  LONG blocks_done = 0;         // only through Interlocked*
  std::unique_ptr<std::uint8_t[]> samples;
  std::unique_ptr<WAVEHDR[]> headers;
  std::size_t block_count = 0;
  DWORD length_ms = 0;

  ~Playing() {
    if (block_done) CloseHandle(block_done);
  }
};

// Runs on a thread of the audio system, where only a few calls are allowed;
// SetEvent is one of them.
void CALLBACK OnDeviceEvent(HWAVEOUT, UINT message, DWORD_PTR instance, DWORD_PTR, DWORD_PTR) {
  if (message != WOM_DONE) return;
  auto* playing = reinterpret_cast<Playing*>(instance);
  SetEvent(playing->block_done);
  // The count goes up last: once the worker sees every block counted it
  // frees the playing, so nothing here may touch it after this.
  InterlockedIncrement(&playing->blocks_done);
}

// One playing's device for FinishPlaying.
class OpenDevice : public PlayingDevice {
 public:
  OpenDevice(Playing& p, std::size_t written) : p_(p), written_(written) {}
  std::size_t BlocksDone() override {
    return static_cast<std::size_t>(InterlockedCompareExchange(&p_.blocks_done, 0, 0));
  }
  void WaitForBlock(std::uint32_t ms) override { WaitForSingleObject(p_.block_done, ms); }
  std::uint32_t NowMs() override { return GetTickCount(); }
  void Reset() override { Wave().reset(p_.device); }
  bool ReleaseAndClose() override {
    for (std::size_t i = 0; i < written_; ++i)
      Wave().unprepare_header(p_.device, &p_.headers[i], sizeof(WAVEHDR));
    return Wave().close(p_.device) != WAVERR_STILLPLAYING;
  }

 private:
  Playing& p_;
  const std::size_t written_;
};

// The device is opened here rather than by the caller: opening can take tens of
// milliseconds (longer while an audio endpoint wakes up or hangs), and the
// caller is the interface thread with keystrokes to send.
DWORD WINAPI PlayOnWorker(void* argument) {
  std::unique_ptr<Playing> p(static_cast<Playing*>(argument));
  if (Wave().open(&p->device, WAVE_MAPPER, reinterpret_cast<const WAVEFORMATEX*>(p->format.get()),
                  reinterpret_cast<DWORD_PTR>(&OnDeviceEvent), reinterpret_cast<DWORD_PTR>(p.get()),
                  CALLBACK_FUNCTION) != MMSYSERR_NOERROR) {
    return 0;  // no device for this format: silent
  }
  std::size_t written = 0;
  for (std::size_t i = 0; i < p->block_count; ++i) {
    WAVEHDR& block = p->headers[i];
    if (Wave().prepare_header(p->device, &block, sizeof block) != MMSYSERR_NOERROR) break;
    if (Wave().write(p->device, &block, sizeof block) != MMSYSERR_NOERROR) {
      Wave().unprepare_header(p->device, &block, sizeof block);
      break;
    }
    ++written;
  }
  OpenDevice device(*p, written);
  const PlayingEnd end = FinishPlaying(device, written, p->length_ms);
  if (end == PlayingEnd::kAbandoned) {
    // The device may still write to the blocks and call back with this
    // playing: it stays allocated for good, and keeps its place in the limit
    // so that a device that swallows playings cannot cost more than a few.
    p.release();
    g_limit.Abandoned();
  }
  return 0;
}

// The format as waveOutOpen wants it: a WAVEFORMATEX, with the extra bytes the
// file declares after it (ParseWave has checked they are there).
std::unique_ptr<std::uint8_t[]> DeviceFormat(const WaveView& view) {
  const std::size_t extra = view.format_size >= 18 ? view.format[16] | (view.format[17] << 8) : 0;
  const std::size_t size = sizeof(WAVEFORMATEX) + extra;
  std::unique_ptr<std::uint8_t[]> format(new (std::nothrow) std::uint8_t[size]());
  if (!format) return nullptr;
  std::memcpy(format.get(), view.format, std::min(view.format_size, size));
  reinterpret_cast<WAVEFORMATEX*>(format.get())->cbSize = static_cast<WORD>(extra);
  return format;
}

}  // namespace

void PlayWaveAsync(const std::uint8_t* wave, std::size_t size) {
  WaveView view;
  if (!ParseWave(wave, size, view)) return;
  // Whole frames only: a device may refuse a block that splits one.
  const std::size_t block_bytes = kMaxBlockBytes - kMaxBlockBytes % view.block_align;
  const std::size_t sample_bytes = view.sample_bytes - view.sample_bytes % view.block_align;
  if (block_bytes == 0 || sample_bytes == 0) return;
  if (!Wave().get_num_devs || Wave().get_num_devs() < 1) return;
  // Beyond the limit the click is silent; the key it goes with is already out.
  ReapEndedWorkers();
  if (!g_limit.TryStart()) return;
  // Until the worker owns the playing, every way out gives the place back.
  struct Place {
    bool handed_over = false;
    ~Place() {
      if (!handed_over) g_limit.Ended();
    }
  } place;

  std::unique_ptr<Playing> p(new (std::nothrow) Playing);
  if (!p) return;
  p->samples.reset(new (std::nothrow) std::uint8_t[sample_bytes]);
  p->block_count = (sample_bytes + block_bytes - 1) / block_bytes;
  p->headers.reset(new (std::nothrow) WAVEHDR[p->block_count]());
  p->block_done = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  p->format = DeviceFormat(view);
  if (!p->samples || !p->headers || !p->block_done || !p->format) return;

  std::memcpy(p->samples.get(), view.samples, sample_bytes);
  for (std::size_t i = 0; i < p->block_count; ++i) {
    const std::size_t offset = i * block_bytes;
    p->headers[i].lpData = reinterpret_cast<LPSTR>(p->samples.get() + offset);
    p->headers[i].dwBufferLength = static_cast<DWORD>(std::min(block_bytes, sample_bytes - offset));
  }
  if (view.avg_bytes_per_sec) {
    p->length_ms = static_cast<DWORD>(sample_bytes * 1000ull / view.avg_bytes_per_sec);
  }

  HANDLE worker =
      CreateThread(nullptr, 64 * 1024, &PlayOnWorker, p.get(), STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
  if (!worker) return;
  p.release();  // the worker owns it now
  // Each worker listed holds a place, and there are no more places than slots.
  g_workers[g_worker_count++] = worker;
  place.handed_over = true;
}

void PlayClickResource() {
  const ResourceSpan wave = FindResourceBytes(IDR_CLICK_WAV);
  if (wave.data) PlayWaveAsync(wave.data, wave.size);
}

}  // namespace keypad
