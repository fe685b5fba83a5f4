// How long to wait for the lock that every user of SN.ini shares.
#pragma once

namespace keypad {

// A load or a replace by another keypad holds the lock for milliseconds, so a
// full wait that runs out means its holder is hung. The waits that follow are
// short then, so that each click does not hang too; but not nothing, as the
// hung holder may come back and go on with ordinary millisecond-long loads,
// which a wait of 0 would take for a hang and report as a file in use. The
// first lock had again ends it.
class LockWaits {
 public:
  // Milliseconds the next wait may take.
  unsigned long NextWaitMs() const;
  // What that wait came to: the lock had, or the time run out.
  void Record(bool had);

 private:
  bool holder_hung_ = false;
};

}  // namespace keypad
