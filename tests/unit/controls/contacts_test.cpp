#include "controls/contacts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace keypad {
namespace {

// Records what the contacts do, by control name.
class FakeContactDesk : public ContactDesk {
 public:
  explicit FakeContactDesk(const Edition& edition) : edition_(edition) {}
  void ShowPressed(int index, bool pressed) override { Log((pressed ? "down " : "up ") + Name(index)); }
  void Click(int index) override { Log("click " + Name(index)); }
  // As the held key does: a new hold forgets what the last one sent.
  void StartRepeat(int index) override {
    repeating_ = index;
    went_out_ = -1;
    Log("repeat " + Name(index));
  }
  void StopRepeat() override {
    repeating_ = -1;
    Log("stop repeat");
  }
  bool WentOutWhileHeld(int index) override { return index == went_out_; }
  void StartHoldTime(std::uint32_t contact) override { Log("hold time " + std::to_string(contact)); }
  void StopHoldTime(std::uint32_t contact) override { Log("hold time off " + std::to_string(contact)); }
  void OpenEditor(int index) override { Log("editor " + Name(index)); }

  // The repeat sent its first key (the keyboard's delay ran out).
  void RepeatSent() { went_out_ = repeating_; }

  std::vector<std::string> log;

 private:
  std::string Name(int index) const { return edition_.controls[index].name; }
  void Log(const std::string& line) { log.push_back(line); }

  const Edition& edition_;
  int repeating_ = -1;
  int went_out_ = -1;
};

// One step of a sequence as Windows delivers it: WM_POINTERDOWN,
// WM_POINTERUPDATE, WM_POINTERUP (over a control, "" for none), a cancelled
// contact or a lost capture, the press-and-hold time running out, and the
// held key's first repeat.
struct Step {
  // 'D' down, 'M' moved, 'U' up, 'C' cancelled, 'H' hold time over, 'R' repeat
  // sent, 'X' the keypad hidden
  char what;
  std::uint32_t contact;
  const char* control;
};

struct Case {
  const char* what;
  std::vector<Step> steps;
  std::vector<std::string> want;
};

TEST(Contacts, EachContactIsAFingerOfItsOwn) {
  const Edition& e = StandardEdition();
  const Case cases[] = {
      {"two overlapping contacts on two keys each give their key, in the order they lift",
       {{'D', 1, "按钮12"}, {'D', 2, "按钮19"}, {'U', 1, "按钮12"}, {'U', 2, "按钮19"}},
       {"down 按钮12", "down 按钮19", "up 按钮12", "click 按钮12", "up 按钮19", "click 按钮19"}},
      {"the second lifts first",
       {{'D', 1, "按钮12"}, {'D', 2, "按钮19"}, {'U', 2, "按钮19"}, {'U', 1, "按钮12"}},
       {"down 按钮12", "down 按钮19", "up 按钮19", "click 按钮19", "up 按钮12", "click 按钮12"}},
      {"two contacts on one key give it once",
       {{'D', 1, "按钮12"}, {'D', 2, "按钮12"}, {'U', 1, "按钮12"}, {'U', 2, "按钮12"}},
       {"down 按钮12", "click 按钮12", "up 按钮12"}},
      {"a palm resting on the background is not read here: the tap beside it types",
       {{'D', 1, ""}, {'D', 2, "按钮12"}, {'U', 2, "按钮12"}},
       {"down 按钮12", "up 按钮12", "click 按钮12"}},
      {"a contact that slides off sends nothing, and shows the key up",
       {{'D', 1, "按钮12"}, {'M', 1, "按钮19"}, {'U', 1, "按钮19"}},
       {"down 按钮12", "up 按钮12"}},
      {"one that slides off and back sends its key",
       {{'D', 1, "按钮12"}, {'M', 1, ""}, {'M', 1, "按钮12"}, {'U', 1, "按钮12"}},
       {"down 按钮12", "up 按钮12", "down 按钮12", "up 按钮12", "click 按钮12"}},
      {"a contact that lands on one key and lifts on another sends nothing",
       {{'D', 1, "按钮12"}, {'U', 1, "按钮19"}},
       {"down 按钮12", "up 按钮12"}},
      {"a cancelled contact sends nothing", {{'D', 1, "按钮12"}, {'C', 1, ""}}, {"down 按钮12", "up 按钮12"}},
      {"a held arrow repeats until a second finger taps a key, which types",
       {{'D', 1, "按钮2"}, {'R', 1, ""}, {'D', 2, "按钮12"}, {'U', 2, "按钮12"}, {'U', 1, "按钮2"}},
       {"down 按钮2", "repeat 按钮2", "stop repeat", "down 按钮12", "up 按钮12", "click 按钮12", "up 按钮2"}},
      {"a held arrow stops when a second finger holds another, and its lift sends nothing more",
       {{'D', 1, "按钮2"},
        {'R', 1, ""},
        {'D', 2, "按钮3"},
        {'U', 1, "按钮2"},
        {'R', 2, ""},
        {'U', 2, "按钮3"}},
       {"down 按钮2", "repeat 按钮2", "stop repeat", "down 按钮3", "repeat 按钮3", "up 按钮2", "stop repeat",
        "up 按钮3"}},
      {"a second finger on a held arrow that went out gives it no second time",
       {{'D', 1, "按钮2"}, {'R', 1, ""}, {'D', 2, "按钮2"}, {'U', 1, "按钮2"}, {'U', 2, "按钮2"}},
       {"down 按钮2", "repeat 按钮2", "stop repeat", "up 按钮2"}},
      {"an arrow lifted before the delay is one click",
       {{'D', 1, "按钮2"}, {'U', 1, "按钮2"}},
       {"down 按钮2", "repeat 按钮2", "stop repeat", "up 按钮2", "click 按钮2"}},
      {"an arrow held and slid off stops at once",
       {{'D', 1, "按钮2"}, {'R', 1, ""}, {'M', 1, ""}, {'U', 1, ""}},
       {"down 按钮2", "repeat 按钮2", "up 按钮2", "stop repeat"}},
      {"a code button held for the press-and-hold time opens its editor, and types nothing",
       {{'D', 1, "自定义1"}, {'H', 1, ""}, {'U', 1, "自定义1"}},
       {"down 自定义1", "hold time 1", "up 自定义1", "editor 自定义1"}},
      {"a code button whose editor opened stays up as its contact slides off and back, and types nothing",
       {{'D', 1, "自定义1"}, {'H', 1, ""}, {'M', 1, ""}, {'M', 1, "自定义1"}, {'U', 1, "自定义1"}},
       {"down 自定义1", "hold time 1", "up 自定义1", "editor 自定义1"}},
      {"a shorter touch on a code button types the code",
       {{'D', 1, "自定义1"}, {'U', 1, "自定义1"}},
       {"down 自定义1", "hold time 1", "hold time off 1", "up 自定义1", "click 自定义1"}},
      {"a code button's contact that slides off is no hold",
       {{'D', 1, "自定义1"}, {'M', 1, ""}, {'H', 1, ""}, {'U', 1, ""}},
       {"down 自定义1", "hold time 1", "up 自定义1", "hold time off 1"}},
      {"a check box toggles at the lift",
       {{'D', 1, "选择框1"}, {'U', 1, "选择框1"}},
       {"down 选择框1", "up 选择框1", "click 选择框1"}},
      {"the keypad hidden under two fingers, one holding an arrow: nothing goes out at their lifts",
       {{'D', 1, "按钮2"}, {'D', 2, "自定义1"}, {'X', 0, ""}, {'U', 1, "按钮2"}, {'U', 2, "自定义1"}},
       {"down 按钮2", "repeat 按钮2", "stop repeat", "down 自定义1", "hold time 2", "hold time off 2",
        "up 自定义1", "up 按钮2"}},
      {"the skin label is not read here", {{'D', 1, "标签1"}, {'U', 1, "标签1"}}, {}},
  };
  for (const Case& c : cases) {
    FakeContactDesk desk(e);
    Contacts contacts(e, desk);
    for (const Step& s : c.steps) {
      const int at = *s.control ? FindControl(e, s.control) : -1;
      switch (s.what) {
        case 'D':
          if (contacts.Takes(at)) contacts.Down(s.contact, at);
          break;
        case 'M':
          contacts.Moved(s.contact, at);
          break;
        case 'U':
          contacts.Up(s.contact, at);
          break;
        case 'C':
          contacts.Cancelled(s.contact);
          break;
        case 'H':
          contacts.HoldTimeOver(s.contact);
          break;
        case 'R':
          desk.RepeatSent();
          break;
        case 'X':
          contacts.CancelAll();
          break;
      }
    }
    EXPECT_EQ(desk.log, c.want) << c.what;
    EXPECT_FALSE(contacts.Any()) << c.what;
  }
}

}  // namespace
}  // namespace keypad
