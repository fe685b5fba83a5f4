/*
 * Linked into the compact exe, where ThisEdition returns the CompactEdition table.
 */
#include "editions/edition.h"

namespace keypad {
const Edition& ThisEdition() {
  return CompactEdition();
}
}  // namespace keypad
