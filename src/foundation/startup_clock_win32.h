// When each start-up phase was reached, kept for a benchmark to ask the main
// window about (kStartupPhaseMessage).
#pragma once

#include <windows.h>

#include "foundation/startup_phases.h"

namespace keypad {

void MarkStartupPhase(StartupPhase phase);
// The answer to kStartupPhaseMessage for the phase numbered `phase`.
LRESULT StartupPhaseTime(WPARAM phase);

class Win32StartupMarks : public StartupMarks {
 public:
  void StartupPhaseReached(StartupPhase phase) override { MarkStartupPhase(phase); }
};

}  // namespace keypad
