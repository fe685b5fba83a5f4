// The desktop as a pinned key sees it: the window in front, whether the
// pinned one is still there, and bringing it forward.
#pragma once

#include "app/pinned_keys.h"

namespace keypad {

class Win32KeyDesk : public KeyDesk {
 public:
  std::uintptr_t Foreground() override;
  bool IsWindowThere(std::uintptr_t window) override;
  bool BelongsTo(std::uintptr_t window, std::uintptr_t owner) override;
  bool BringForward(std::uintptr_t window) override;
};

}  // namespace keypad
