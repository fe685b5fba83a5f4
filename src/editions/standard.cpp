// The standard build: big bold keys, 317 x 434 (590 extended), and the
// target line of 22 below them.
#include "editions/edition.h"
#include "foundation/virtual_keys.h"

namespace keypad {
namespace {

// Bold (700) at a character height of 16, the font of almost every key and of the target line; not
// stock, so ScaleEdition scales it, -16 becoming -24 at 144 DPI.
constexpr FontSpec kBold16{false, -16, 700};
// The same at 14, for the F6 key and the three skin controls.
constexpr FontSpec kBold14{false, -14, 700};
constexpr auto B = ControlKind::kButton;
// One line of the bold 16 font, with a pixel above and below.
constexpr int kLine = 22;

// Builds the whole table once; StandardEdition keeps the result.
Edition MakeStandard() {
  using A = Action;
  Edition e;
  e.id = "standard";
  e.design_width = 537;
  e.design_height = 586;
  e.width = 317;
  // 434 + 22 = 456 at 96 DPI, and extended 590 + 22 = 612: every height includes the target line.
  e.normal_height = 434 + kLine;
  e.extended_height = 590 + kLine;
  // Compact: 390 wide, 216 + 22 = 238 high.
  e.compact_width = 390;
  e.compact_height = 216 + kLine;
  e.line_height = kLine;
  // The target line uses kBold16, so unlike in the compact table its font height is scaled with
  // the DPI.
  e.line_font = kBold16;
  // Four columns at 4, 80, 156, 235 and rows 44 apart from 4 to 224; the code buttons carry slot
  // numbers matching their names. 按钮20 is 84 high, 270 to 354, spanning the rows of ↑ and ←, and
  // 按钮27 is 148 wide, covering two columns from 4 to 152.
  e.controls = {
      {"自定义10", B, 4, 4, 72, 40, "ESC", kBold16, A::kKey, vk::kEscape},
      {"自定义11", B, 80, 4, 72, 40, "自定义", kBold16, A::kCodeButton, 11},
      {"自定义12", B, 156, 4, 72, 40, "自定义", kBold16, A::kCodeButton, 12},
      {"自定义13", B, 235, 4, 72, 40, "自定义", kBold16, A::kCodeButton, 13},
      {"自定义1", B, 4, 48, 72, 40, "自定义", kBold16, A::kCodeButton, 1},
      {"自定义2", B, 80, 48, 72, 40, "自定义", kBold16, A::kCodeButton, 2},
      {"自定义3", B, 156, 48, 72, 40, "自定义", kBold16, A::kCodeButton, 3},
      {"按钮6", B, 235, 48, 72, 40, "F3上证", kBold16, A::kKey, vk::kF3},
      {"按钮9", B, 4, 92, 72, 40, "7", kBold16, A::kKey, vk::Digit(7)},
      {"按钮10", B, 80, 92, 72, 40, "8", kBold16, A::kKey, vk::Digit(8)},
      {"按钮11", B, 156, 92, 72, 40, "9", kBold16, A::kKey, vk::Digit(9)},
      {"按钮7", B, 235, 92, 72, 40, "F4深证", kBold16, A::kKey, vk::kF4},
      {"按钮15", B, 4, 136, 72, 40, "4", kBold16, A::kKey, vk::Digit(4)},
      {"按钮14", B, 80, 136, 72, 40, "5", kBold16, A::kKey, vk::Digit(5)},
      {"按钮13", B, 156, 136, 72, 40, "6", kBold16, A::kKey, vk::Digit(6)},
      {"按钮1", B, 235, 136, 72, 40, "F5", kBold16, A::kKey, vk::kF5},
      {"按钮12", B, 4, 180, 72, 40, "1", kBold16, A::kKey, vk::Digit(1)},
      {"按钮19", B, 80, 180, 72, 40, "2", kBold16, A::kKey, vk::Digit(2)},
      {"按钮16", B, 156, 180, 72, 40, "3", kBold16, A::kKey, vk::Digit(3)},
      {"按钮22", B, 235, 180, 72, 40, "↑上翻", kBold16, A::kKey, vk::kPrior},
      {"按钮17", B, 4, 224, 72, 40, "0", kBold16, A::kKey, vk::Digit(0)},
      {"按钮18", B, 80, 224, 72, 40, "．", kBold16, A::kKey, vk::kDecimal},
      {"按钮21", B, 156, 224, 72, 40, "←回撤", kBold16, A::kKey, vk::kBack},
      {"按钮23", B, 235, 225, 72, 40, "↓下翻", kBold16, A::kKey, vk::kNext},
      {"按钮24", B, 4, 269, 72, 40, "精简▲", kBold16, A::kLayoutToggle, 0},
      {"按钮4", B, 80, 269, 72, 40, "↑", kBold16, A::kKey, vk::kUp},
      {"按钮8", B, 156, 269, 72, 40, "F6自选股", kBold14, A::kKey, vk::kF6},
      {"按钮20", B, 235, 270, 72, 84, "回车键", kBold16, A::kKey, vk::kReturn},
      {"按钮2", B, 4, 315, 72, 40, "←", kBold16, A::kKey, vk::kLeft},
      {"按钮3", B, 80, 315, 72, 40, "↓", kBold16, A::kKey, vk::kDown},
      {"按钮5", B, 156, 315, 72, 40, "→", kBold16, A::kKey, vk::kRight},
      {"按钮26", B, 4, 365, 72, 30, "INSERT", kBold16, A::kKey, vk::kInsert},
      {"按钮31", B, 80, 365, 72, 30, "Ctrl+Z", kBold16, A::kChord, vk::Chord(vk::kZ, vk::kControl)},
      {"扩展功能按钮", B, 156, 365, 72, 30, "扩展▼", kBold16, A::kHeightToggle, 0},
      {"按钮32", B, 235, 365, 72, 30, "DEL", kBold16, A::kKey, vk::kDelete},
      {"按钮27", B, 4, 407, 148, 34, "F12打开交易委托", kBold16, A::kKey, vk::kF12},
      {"自定义4", B, 156, 407, 72, 40, "自定义", kBold16, A::kCodeButton, 4},
      {"自定义7", B, 235, 407, 72, 40, "自定义", kBold16, A::kCodeButton, 7},
      {"按钮28", B, 16, 447, 32, 24, "▲", kBold14, A::kSkinPrevious, 0},
      {"标签1", ControlKind::kLabel, 53, 447, 51, 24, "皮肤33", kBold14, A::kNone, 0},
      {"按钮25", B, 103, 447, 32, 24, "▼", kBold14, A::kSkinNext, 0},
      {"自定义5", B, 156, 457, 72, 40, "自定义", kBold16, A::kCodeButton, 5},
      {"自定义8", B, 235, 457, 72, 40, "自定义", kBold16, A::kCodeButton, 8},
      {"自定义6", B, 156, 508, 72, 40, "自定义", kBold16, A::kCodeButton, 6},
      {"自定义9", B, 235, 508, 72, 40, "自定义", kBold16, A::kCodeButton, 9},
      {"扩展功能按钮1", B, 4, 513, 68, 34, "QQ帮助", kBold16, A::kHelp, 0},
      {"选择框1", ControlKind::kCheckBox, 77, 529, 78, 16, "提示音", kBold16, A::kSoundSwitch, 0},
  };
  // The same ten names as the compact table: the digit keys 1 to 9 and 自定义2.
  e.compact_hidden = {"自定义2", "按钮9",  "按钮10", "按钮11", "按钮13",
                      "按钮14",  "按钮15", "按钮12", "按钮19", "按钮16"};
  // Fifteen moves into columns 4, 80, 156, 232, 308 and rows 4, 48, 92, 136; 自定义10, 11, 12 and 1
  // are not listed and stay at their table places, which already fit this grid. The last column
  // ends at 308 + 72 = 380, inside the compact width of 390.
  e.compact_moves = {
      {"自定义3", 232, 4}, {"按钮8", 156, 92},  {"自定义13", 80, 48}, {"按钮6", 156, 48},
      {"按钮7", 232, 48},  {"按钮1", 308, 48},  {"按钮24", 4, 92},    {"按钮4", 80, 92},
      {"按钮21", 308, 4},  {"按钮22", 232, 92}, {"按钮20", 308, 92},  {"按钮2", 4, 136},
      {"按钮3", 80, 136},  {"按钮5", 156, 136}, {"按钮23", 232, 136},
  };
  // Leaving the compact arrangement moves the same controls back, in the same order.
  for (const auto& m : e.compact_moves) e.normal_moves.push_back(m.name);
  return e;
}

}  // namespace

const Edition& StandardEdition() {
  // Initialized once, on the first call, even with concurrent callers; the reference stays valid
  // until exit.
  static const Edition edition = MakeStandard();
  return edition;
}

}  // namespace keypad
