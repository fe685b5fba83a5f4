#include "keys/code_buttons.h"

#include <iterator>

#include "foundation/virtual_keys.h"
#include "keys/send_keys.h"
#include "media/click_sound.h"

namespace keypad {

namespace {

const char kDefaultName[] = "自定义";
const char kNoCodeText[] = "请先右键点击按钮设置自定义股票代码信息！";
const char kNoCodeTitle[] = "提示";
const char kNotDigitText[] = "遇到非数字";
const char kNotDigitTitle[] = "错误";
constexpr int kPaceMs = 60;
// How long the window before the code's own box may take to be in front
// again once the box has closed, looked at every few milliseconds.
constexpr int kBoxClosingMs = 300;
constexpr int kBoxClosingStepMs = 10;

// A box of the code's own (a character that is no digit) had the front while
// it was open. As it closes the system gives the front back to the window
// before it in its own time (under Wine a moment later): the code's window
// is waited for, not taken as another that came forward.
void AwaitFrontAfterBox(Keypad& k, std::uintptr_t target) {
  for (int waited = 0; waited < kBoxClosingMs && k.keys.WindowInFront() != target;
       waited += kBoxClosingStepMs) {
    k.wait.WaitWithMessages(kBoxClosingStepMs);
  }
}

bool IsDigit(const std::string& character) {
  return character.size() == 1 && character[0] >= '0' && character[0] <= '9';
}

}  // namespace

std::string SlotKey(int slot) {
  return "bt" + std::to_string(slot);
}

int DigitToKey(Keypad& k, const std::string& character) {
  if (IsDigit(character)) return vk::Digit(character[0] - '0');
  k.boxes.ShowMessage(kNotDigitText, kNotDigitTitle, false);
  return 0;
}

void TypeCode(Keypad& k, const std::string& button) {
  if (k.window.Tag(button).empty()) {
    PlayClick(k);
    k.boxes.ShowMessage(kNoCodeText, kNoCodeTitle, true);
    return;
  }
  // The code's window is the one in front as its first digit goes out (the
  // pinned one brought forward first). A window that comes to the front
  // while the code is typed (an order confirmation, a chat the trader
  // touched) gets neither the rest nor the Enter, which would press its
  // default button: the code stops there, and the line says so. The click
  // means the code goes out: one that may not (nowhere to type, the pinned
  // window not to be had) makes no sound.
  if (!k.target.MakeReady()) return;
  PlayClick(k);
  const std::uintptr_t target = k.keys.WindowInFront();
  // The length is taken once, but each character is read afresh: the editor
  // may change the code while we wait between characters.
  const size_t length = k.window.Tag(button).size();
  for (size_t i = 0; i < length; ++i) {
    const std::string code = k.window.Tag(button);
    const std::string character = i < code.size() ? code.substr(i, 1) : std::string();
    const int key = DigitToKey(k, character);
    if (!IsDigit(character)) AwaitFrontAfterBox(k, target);
    if (k.keys.WindowInFront() != target) return k.target.CodeStopped();
    SendKey(k.keys, key, 0);
    k.wait.WaitWithMessages(kPaceMs);
  }
  k.wait.WaitWithMessages(kPaceMs);
  if (k.keys.WindowInFront() != target) return k.target.CodeStopped();
  SendKey(k.keys, vk::kReturn, 0);
}

void EditCodeButton(Keypad& k, const std::string& button, const std::string& slot_key) {
  k.values.edited = {button, slot_key};
  EditorTexts texts{k.window.Caption(button), k.window.Tag(button)};
  if (!k.editor.RunButtonEditor(texts)) return;

  const EditedButton& edited = k.values.edited;
  k.window.SetCaption(edited.control, texts.name.empty() ? texts.code : texts.name);
  k.window.SetTag(edited.control, texts.code);
  // One change of the file: the name is never stored without its code.
  k.user_settings.Save("BT", {{edited.slot_key + "0", texts.name}, {edited.slot_key + "1", texts.code}});
}

void RestoreCodeButtons(Keypad& k) {
  static const int kSlots[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13};
  // Every name and code in one read: one look at the file instead of 24.
  SettingValues keys;
  for (int slot : kSlots) {
    keys.push_back({SlotKey(slot) + "0", kDefaultName});
    keys.push_back({SlotKey(slot) + "1", ""});
  }
  const std::vector<std::string> values = k.user_settings.ReadAtStartup("BT", keys).values;
  for (size_t i = 0; i < std::size(kSlots); ++i) {
    const std::string button = "自定义" + std::to_string(kSlots[i]);
    k.window.SetCaption(button, values[2 * i]);
    k.window.SetTag(button, values[2 * i + 1]);
  }
}

}  // namespace keypad
