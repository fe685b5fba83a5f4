#include "keys/send_keys.h"

namespace keypad {

void SendKey(KeyOutput& out, int key, int mode) {
  if (mode != 2) out.KeyEvent(key, false);
  if (mode != 1) out.KeyEvent(key, true);
}

void SendChord(KeyOutput& out, int key1, int key2, int key3, int key4) {
  if (key4 != 0) out.KeyEvent(key4, false);
  if (key3 != 0) out.KeyEvent(key3, false);
  out.KeyEvent(key2, false);
  out.KeyEvent(key1, false);
  if (key4 != 0) out.KeyEvent(key4, true);
  if (key3 != 0) out.KeyEvent(key3, true);
  out.KeyEvent(key2, true);
  out.KeyEvent(key1, true);
}

}  // namespace keypad
