#include "foundation/startup_clock_win32.h"

namespace keypad {

namespace {
constexpr int kPhases = static_cast<int>(StartupPhase::kCount);
ULONGLONG g_reached_us[kPhases];  // 0: not reached
}  // namespace

void MarkStartupPhase(StartupPhase phase) {
  LARGE_INTEGER now, frequency;
  QueryPerformanceCounter(&now);
  QueryPerformanceFrequency(&frequency);
  const ULONGLONG ticks = static_cast<ULONGLONG>(now.QuadPart), per_second = frequency.QuadPart;
  // Whole seconds and the rest apart, so that a counter of many days cannot overflow.
  g_reached_us[static_cast<int>(phase)] =
      ticks / per_second * 1000000 + ticks % per_second * 1000000 / per_second;
}

LRESULT StartupPhaseTime(WPARAM phase) {
  if (phase >= static_cast<WPARAM>(kPhases)) return 0;
  // Low 32 bits: an LRESULT is 32 bits in the 32-bit build.
  return static_cast<LRESULT>(static_cast<DWORD>(g_reached_us[phase]));
}

}  // namespace keypad
