// Clicks whose sound is still to be started. A click sends its key first and
// leaves starting the sound (a worker thread, an event, the device count) to
// the interface thread's next free moment, through one reminder posted to its
// own queue. Any number of clicks share that one reminder; none is forgotten,
// and when no reminder can be posted the caller plays them at once.
#pragma once

namespace keypad {

class PendingClicks {
 public:
  // One more click wants its sound. True when the caller must post a
  // reminder: none is on its way yet.
  bool Add();
  // The reminder has arrived, or could not be posted: how many sounds to start
  // now. They are forgotten here, and the next click asks for a new reminder.
  int TakeAll();

  int pending() const { return count_; }

 private:
  int count_ = 0;
  bool reminder_on_its_way_ = false;
};

}  // namespace keypad
