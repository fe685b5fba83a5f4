/*
 * FindControl scans the controls in creation order and returns the index of the first whose name
 * equals name, or -1.
 */
#include "editions/edition.h"

namespace keypad {

int FindControl(const Edition& edition, const std::string& name) {
  for (size_t i = 0; i < edition.controls.size(); ++i) {
    if (name == edition.controls[i].name) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace keypad
