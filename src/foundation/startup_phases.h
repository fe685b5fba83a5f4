// The marks the start-up leaves on its way, so that a benchmark can see where
// its time goes from inside the program. Shared by the program and the bench.
#pragma once

namespace keypad {

// In the order they are reached.
enum class StartupPhase {
  kEntered,              // the program's own code begins (loading is done)
  kWindowCreated,        // the hidden main window and its controls exist
  kSkinApplied,          // the engine written if missing, bound, the saved skin attached
  kCodeButtonsRestored,  // sound switch, caption and the twelve code buttons set
  kTrayAdded,            // the tray icon is there
  kShown,                // shown at its normal size, non-activating: start-up is over
  kCount,
};

// Where the start-up tells how far it has got; only a benchmark looks.
class StartupMarks {
 public:
  virtual ~StartupMarks() = default;
  virtual void StartupPhaseReached(StartupPhase phase) = 0;
};

// A registered window message that the main window answers with the time a
// phase (wParam) was reached: the performance counter in microseconds, its
// low 32 bits, the same clock in every process; 0 if not reached yet.
constexpr wchar_t kStartupPhaseMessage[] = L"MirevakStartupPhase";

}  // namespace keypad
