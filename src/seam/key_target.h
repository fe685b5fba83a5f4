// Where the keys are meant to go, asked before they go out.
#pragma once

namespace keypad {

class KeyTarget {
 public:
  virtual ~KeyTarget() = default;
  // Before a key, a code's first digit or a held key's first key: makes the
  // window the keys are meant for the one in front, where the trader pinned
  // one. False: nothing may go out (the line says why).
  virtual bool MakeReady() = 0;
  // A code stopped because another window came to the front: told on the line.
  virtual void CodeStopped() = 0;
};

}  // namespace keypad
