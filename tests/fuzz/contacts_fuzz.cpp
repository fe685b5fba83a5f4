// Any stream of pointer messages, in any order the system or a broken driver
// might send them, read by the touch contacts: no crash, and the keypad is
// never left in a state a finger could not undo. A control is shown pressed
// or up only when it was not already, a repeat or a hold time is started only
// when none runs and stopped only when one does, only keys and check boxes
// click and only at a lift, and once the keypad is hidden nothing looks pressed, repeats or
// waits for a hold time.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>

#include "controls/contacts.h"
#include "controls/pointer_messages.h"

namespace {

void Check(bool ok) {
  if (!ok) abort();
}

class CheckingDesk : public keypad::ContactDesk {
 public:
  explicit CheckingDesk(const keypad::Edition& edition) : edition_(edition) {}

  void ShowPressed(int index, bool pressed) override {
    Check(Valid(index));
    Check(pressed ? pressed_.insert(index).second : pressed_.erase(index) == 1);
  }
  void Click(int index) override {
    Check(lifting_ && Valid(index) && edition_.controls[index].kind != keypad::ControlKind::kLabel);
  }
  void StartRepeat(int index) override {
    Check(Valid(index) && repeating_ < 0);
    repeating_ = index;
    went_out_ = -1;
  }
  void StopRepeat() override {
    Check(repeating_ >= 0);
    repeating_ = -1;
  }
  bool WentOutWhileHeld(int index) override { return index == went_out_; }
  void StartHoldTime(std::uint32_t contact) override { Check(timing_.insert(contact).second); }
  void StopHoldTime(std::uint32_t contact) override { Check(timing_.erase(contact) == 1); }
  void OpenEditor(int index) override {
    Check(Valid(index) && edition_.controls[index].action == keypad::Action::kCodeButton);
  }

  void RepeatSent() { went_out_ = repeating_; }
  // Only a contact's lift clicks: never a move, a cancel, a lost capture or a hide.
  bool lifting_ = false;
  bool Idle() const { return pressed_.empty() && repeating_ < 0 && timing_.empty(); }
  std::set<std::uint32_t> timing_;

 private:
  bool Valid(int index) const { return index >= 0 && index < static_cast<int>(edition_.controls.size()); }

  const keypad::Edition& edition_;
  std::set<int> pressed_;
  int repeating_ = -1;
  int went_out_ = -1;
};

}  // namespace

// Three bytes a step: what happens, to which of four contacts (with or
// without the cancelled flag), over which control.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const keypad::Edition& edition = keypad::StandardEdition();
  const int controls = static_cast<int>(edition.controls.size());
  CheckingDesk desk(edition);
  keypad::Contacts contacts(edition, desk);
  constexpr unsigned kMessages[] = {keypad::pointer::kEnter,  keypad::pointer::kDown,
                                    keypad::pointer::kUpdate, keypad::pointer::kUp,
                                    keypad::pointer::kLeave,  keypad::pointer::kCaptureChanged};
  constexpr int kKinds = static_cast<int>(sizeof kMessages / sizeof kMessages[0]);
  for (std::size_t i = 0; i + 3 <= size; i += 3) {
    const int what = data[i] % (kKinds + 3);
    const std::uint32_t contact = data[i + 1] & 3;
    const std::uintptr_t flags = data[i + 1] & 0x80 ? keypad::pointer::kCanceledFlag : 0;
    const int under = static_cast<int>(data[i + 2] % (controls + 1)) - 1;
    if (what < kKinds) {
      desk.lifting_ = kMessages[what] == keypad::pointer::kUp && !flags;
      keypad::pointer::Handle(contacts, kMessages[what], contact | flags << 16, under);
      desk.lifting_ = false;
    } else if (what == kKinds) {
      // A hold timer fires only while it runs, and once.
      if (desk.timing_.erase(contact) == 1) contacts.HoldTimeOver(contact);
    } else if (what == kKinds + 1) {
      desk.RepeatSent();
    } else {
      contacts.CancelAll();
      Check(desk.Idle() && !contacts.Any());
    }
  }
  contacts.CancelAll();
  Check(desk.Idle() && !contacts.Any());
  return 0;
}
