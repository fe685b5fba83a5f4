#include "media/pending_clicks.h"

namespace keypad {

bool PendingClicks::Add() {
  ++count_;
  if (reminder_on_its_way_) return false;
  reminder_on_its_way_ = true;
  return true;
}

int PendingClicks::TakeAll() {
  const int n = count_;
  count_ = 0;
  reminder_on_its_way_ = false;
  return n;
}

}  // namespace keypad
