#include "controls/pointer_messages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace keypad {
namespace {

// Only what went out: clicks and editors.
class SentKeys : public ContactDesk {
 public:
  explicit SentKeys(const Edition& edition) : edition_(edition) {}
  void ShowPressed(int, bool) override {}
  void Click(int index) override { sent.push_back(edition_.controls[index].name); }
  void StartRepeat(int) override {}
  void StopRepeat() override {}
  bool WentOutWhileHeld(int) override { return false; }
  void StartHoldTime(std::uint32_t) override {}
  void StopHoldTime(std::uint32_t) override {}
  void OpenEditor(int) override {}
  std::vector<std::string> sent;

 private:
  const Edition& edition_;
};

// wParam as Windows packs it: the pointer's id, its message flags above.
constexpr std::uintptr_t kInContact = 0x2 | 0x4 | 0x10;  // in range, in contact, first button
constexpr std::uintptr_t kNew = 0x1;
constexpr std::uintptr_t kPrimary = 0x2000;
std::uintptr_t Param(std::uint32_t id, std::uintptr_t flags) {
  return id | (flags << 16);
}

struct Message {
  unsigned message;
  std::uint32_t id;
  std::uintptr_t flags;
  const char* under;  // "" for none
  bool taken;
};

TEST(PointerMessages, TheKeypadTakesTheContactsOnItsKeysAndLeavesTheRest) {
  const Edition& e = StandardEdition();
  const struct {
    const char* what;
    std::vector<Message> messages;
    std::vector<std::string> sent;
  } cases[] = {
      {"a secondary contact on a key while a palm rests on the background",
       {{pointer::kDown, 1, kNew | kInContact | kPrimary, "", false},
        {pointer::kDown, 2, kNew | kInContact, "按钮12", true},
        {pointer::kUpdate, 1, kInContact | kPrimary, "", false},
        {pointer::kUpdate, 2, kInContact, "按钮12", true},
        {pointer::kUp, 2, 0x2, "按钮12", true},
        {pointer::kUp, 1, 0x2 | kPrimary, "", false}},
       {"按钮12"}},
      {"a contact on a key is the keypad's from its coming to its going, one on the background the system's",
       {{pointer::kEnter, 1, kNew | 0x2 | kPrimary, "", false},
        {pointer::kDown, 1, kNew | kInContact | kPrimary, "", false},
        {pointer::kEnter, 2, kNew | 0x2, "按钮12", true},
        {pointer::kDown, 2, kNew | kInContact, "按钮12", true},
        {pointer::kUp, 2, 0x2, "按钮12", true},
        {pointer::kLeave, 2, 0, "按钮12", true},
        {pointer::kUp, 1, 0x2 | kPrimary, "", false},
        {pointer::kLeave, 1, kPrimary, "", false}},
       {"按钮12"}},
      {"a contact the system cancelled sends nothing",
       {{pointer::kDown, 3, kNew | kInContact | kPrimary, "按钮12", true},
        {pointer::kUp, 3, pointer::kCanceledFlag | kPrimary, "按钮12", true}},
       {}},
      {"a contact whose capture went elsewhere sends nothing",
       {{pointer::kDown, 4, kNew | kInContact | kPrimary, "按钮12", true},
        {pointer::kCaptureChanged, 4, 0, "按钮12", true},
        {pointer::kUp, 4, kPrimary, "按钮12", false}},
       {}},
      {"a message of a pointer that never came down here is left alone",
       {{pointer::kUpdate, 9, kInContact, "按钮12", false}, {pointer::kUp, 9, 0, "按钮12", false}},
       {}},
      {"no other message is a pointer's", {{0x0201 /* WM_LBUTTONDOWN */, 1, 0, "按钮12", false}}, {}},
  };
  for (const auto& c : cases) {
    SentKeys desk(e);
    Contacts contacts(e, desk);
    for (const Message& m : c.messages) {
      const int under = *m.under ? FindControl(e, m.under) : -1;
      EXPECT_EQ(pointer::Handle(contacts, m.message, Param(m.id, m.flags), under), m.taken)
          << c.what << ": message " << std::hex << m.message << " of contact " << std::dec << m.id;
    }
    EXPECT_EQ(desk.sent, c.sent) << c.what;
    EXPECT_FALSE(contacts.Any()) << c.what;
  }
}

}  // namespace
}  // namespace keypad
