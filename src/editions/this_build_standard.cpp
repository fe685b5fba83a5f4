/*
 * Linked into the standard exe, where ThisEdition returns the StandardEdition table.
 */
#include "editions/edition.h"

namespace keypad {
const Edition& ThisEdition() {
  return StandardEdition();
}
}  // namespace keypad
