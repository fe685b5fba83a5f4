// The device side of the click: plays a wave file through the waveform-audio
// functions, each playing on its own device handle and worker thread, so quick
// clicks overlap instead of cutting each other short (PlaySound cannot do that).
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>

#include "seam/click_device.h"

namespace keypad {

// Starts one playing of the click embedded as RCDATA IDR_CLICK_WAV and returns
// at once. Silent, leaving no thread behind, when the resource is not a usable
// wave file, there is no wave-output device or the device refuses the format,
// and when kMostPlayingsAtOnce playings are alive already. A playing whose
// device will not hand its blocks back ends its thread all the same, a few
// seconds after its sound's length (see FinishPlaying).
void PlayClickResource();

// Starts the click just after the click's message has returned, through a
// reminder posted to the main window (see click_queue_win32.h).
class Win32ClickDevice : public ClickDevice {
 public:
  explicit Win32ClickDevice(HWND main_window) : main_window_(main_window) {}
  void StartClick() override;

 private:
  HWND main_window_;
};

// The same for any wave file in memory; its samples are copied before this
// returns, so the bytes need not outlive the call. Called from the interface
// thread alone.
void PlayWaveAsync(const std::uint8_t* wave, std::size_t size);

}  // namespace keypad
