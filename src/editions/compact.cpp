// The compact build: smaller keys in the system's GUI font, 253 x 360 (486
// extended), and the target line of 18 below them.
#include "editions/edition.h"
#include "foundation/virtual_keys.h"

namespace keypad {
namespace {

// Stock: ScaleEdition leaves the zero height and weight alone, and the window layer sizes the
// system's GUI font for the DPI.
constexpr FontSpec kGui{true, 0, 0};
// A font of its own at a character height of 12 and normal weight 400, used only by the three skin
// controls; its height is scaled with the DPI.
constexpr FontSpec kSmall{false, -12, 400};
constexpr auto B = ControlKind::kButton;
// One line of the GUI font, with a pixel above and below.
constexpr int kLine = 18;

Edition MakeCompact() {
  using A = Action;
  Edition e;
  e.id = "compact";
  e.design_width = 480;
  e.design_height = 613;
  e.width = 253;
  // Every height includes the target line: 360 + 18 gives 378 pixels at 96 DPI, and the extended
  // one 486 + 18 gives 504.
  e.normal_height = 360 + kLine;
  e.extended_height = 486 + kLine;
  // The compact arrangement is wider than the normal one (304 against 253) and only 180 + 18 = 198
  // high.
  e.compact_width = 304;
  e.compact_height = 180 + kLine;
  e.line_height = kLine;
  e.line_font = kGui;
  // The code buttons carry slot numbers matching their names (1..9, 11..13); 按钮20 is 70 high to
  // span the rows at 225 and 262, ending at 295 with them. Names count only within this table:
  // here 按钮26 is Ctrl+Z and 按钮31 INSERT, the other way round from the standard table.
  e.controls = {
      {"自定义10", B, 3, 3, 56, 33, "ESC", kGui, A::kKey, vk::kEscape},
      {"自定义11", B, 64, 3, 56, 33, "自定义", kGui, A::kCodeButton, 11},
      {"自定义12", B, 125, 3, 56, 33, "自定义", kGui, A::kCodeButton, 12},
      {"自定义13", B, 188, 3, 56, 33, "自定义", kGui, A::kCodeButton, 13},
      {"按钮26", B, 64, 304, 56, 20, "Ctrl+Z", kGui, A::kChord, vk::Chord(vk::kZ, vk::kControl)},
      {"按钮25", B, 80, 367, 32, 24, "▼", kSmall, A::kSkinNext, 0},
      {"标签1", ControlKind::kLabel, 40, 367, 51, 24, "皮肤33", kSmall, A::kNone, 0},
      {"按钮28", B, 3, 367, 32, 24, "▲", kSmall, A::kSkinPrevious, 0},
      {"自定义9", B, 188, 413, 56, 34, "自定义", kGui, A::kCodeButton, 9},
      {"自定义6", B, 125, 413, 56, 34, "自定义", kGui, A::kCodeButton, 6},
      {"自定义4", B, 125, 334, 56, 34, "自定义", kGui, A::kCodeButton, 4},
      {"自定义7", B, 188, 334, 56, 34, "自定义", kGui, A::kCodeButton, 7},
      {"自定义8", B, 188, 373, 56, 34, "自定义", kGui, A::kCodeButton, 8},
      {"自定义5", B, 125, 373, 56, 34, "自定义", kGui, A::kCodeButton, 5},
      {"按钮32", B, 188, 304, 56, 20, "DEL", kGui, A::kKey, vk::kDelete},
      {"按钮31", B, 3, 304, 56, 20, "INSERT", kGui, A::kKey, vk::kInsert},
      {"帮助", B, 3, 425, 48, 24, "QQ帮助", kGui, A::kHelp, 0},
      {"按钮27", B, 3, 334, 112, 27, "F12打开交易委托", kGui, A::kKey, vk::kF12},
      {"选择框1", ControlKind::kCheckBox, 61, 433, 62, 16, "提示音", kGui, A::kSoundSwitch, 0},
      {"扩展功能按钮", B, 125, 304, 56, 20, "扩展▼", kGui, A::kHeightToggle, 0},
      {"自定义1", B, 3, 40, 56, 33, "自定义", kGui, A::kCodeButton, 1},
      {"自定义2", B, 64, 40, 56, 33, "自定义", kGui, A::kCodeButton, 2},
      {"自定义3", B, 125, 40, 56, 33, "自定义", kGui, A::kCodeButton, 3},
      {"按钮24", B, 3, 225, 56, 33, "精简▲", kGui, A::kLayoutToggle, 0},
      {"按钮23", B, 188, 188, 56, 33, "↓下翻", kGui, A::kKey, vk::kNext},
      {"按钮22", B, 188, 151, 56, 33, "↑上翻", kGui, A::kKey, vk::kPrior},
      {"按钮21", B, 125, 188, 56, 33, "←回撤", kGui, A::kKey, vk::kBack},
      {"按钮20", B, 188, 225, 56, 70, "回车键", kGui, A::kKey, vk::kReturn},
      {"按钮5", B, 125, 262, 56, 33, "→", kGui, A::kKey, vk::kRight},
      {"按钮4", B, 64, 225, 56, 33, "↑", kGui, A::kKey, vk::kUp},
      {"按钮3", B, 64, 262, 56, 33, "↓", kGui, A::kKey, vk::kDown},
      {"按钮2", B, 3, 262, 56, 33, "←", kGui, A::kKey, vk::kLeft},
      {"按钮19", B, 64, 151, 56, 33, "2", kGui, A::kKey, vk::Digit(2)},
      {"按钮18", B, 64, 188, 56, 33, "．", kGui, A::kKey, vk::kDecimal},
      {"按钮17", B, 3, 188, 56, 33, "0", kGui, A::kKey, vk::Digit(0)},
      {"按钮16", B, 125, 151, 56, 33, "3", kGui, A::kKey, vk::Digit(3)},
      {"按钮15", B, 3, 114, 56, 33, "4", kGui, A::kKey, vk::Digit(4)},
      {"按钮14", B, 64, 114, 56, 33, "5", kGui, A::kKey, vk::Digit(5)},
      {"按钮13", B, 125, 114, 56, 33, "6", kGui, A::kKey, vk::Digit(6)},
      {"按钮12", B, 3, 151, 56, 33, "1", kGui, A::kKey, vk::Digit(1)},
      {"按钮11", B, 125, 77, 56, 33, "9", kGui, A::kKey, vk::Digit(9)},
      {"按钮10", B, 64, 77, 56, 33, "8", kGui, A::kKey, vk::Digit(8)},
      {"按钮9", B, 3, 77, 56, 33, "7", kGui, A::kKey, vk::Digit(7)},
      {"按钮8", B, 125, 225, 56, 33, "F6自选股", kGui, A::kKey, vk::kF6},
      {"按钮7", B, 188, 77, 56, 33, "F4深证", kGui, A::kKey, vk::kF4},
      {"按钮6", B, 188, 40, 56, 33, "F3上证", kGui, A::kKey, vk::kF3},
      {"按钮1", B, 188, 114, 56, 33, "F5", kGui, A::kKey, vk::kF5},
  };
  // The digit keys 1 to 9 and 自定义2, ten controls in all; 0 and the decimal point stay visible in
  // the compact arrangement.
  e.compact_hidden = {"自定义2", "按钮9",  "按钮10", "按钮11", "按钮13",
                      "按钮14",  "按钮15", "按钮12", "按钮19", "按钮16"};
  // Nineteen controls packed into a grid of columns 1, 61, 121, 181, 241 and rows 1, 38, 75, 112;
  // the last column ends at 241 + 56 = 297, inside the compact width of 304.
  e.compact_moves = {
      {"自定义10", 1, 1}, {"自定义11", 61, 1}, {"自定义12", 121, 1}, {"自定义3", 181, 1},
      {"自定义1", 1, 38}, {"按钮8", 121, 75},  {"自定义13", 61, 38}, {"按钮6", 121, 38},
      {"按钮7", 181, 38}, {"按钮1", 241, 38},  {"按钮24", 1, 75},    {"按钮4", 61, 75},
      {"按钮21", 241, 1}, {"按钮22", 181, 75}, {"按钮20", 241, 75},  {"按钮2", 1, 112},
      {"按钮3", 61, 112}, {"按钮5", 121, 112}, {"按钮23", 181, 112},
  };
  // The same nineteen names as compact_moves, listed here rather than derived and in another
  // order; each goes back to its place in controls.
  e.normal_moves = {"自定义10", "自定义11", "自定义12", "自定义13", "自定义1", "自定义3", "按钮6",
                    "按钮7",    "按钮1",    "按钮22",   "按钮21",   "按钮23",  "按钮24",  "按钮4",
                    "按钮8",    "按钮20",   "按钮2",    "按钮3",    "按钮5"};
  return e;
}

}  // namespace

const Edition& CompactEdition() {
  // Built on the first call; C++ initializes a function-local static once even with concurrent
  // callers, and the reference stays valid until exit.
  static const Edition edition = MakeCompact();
  return edition;
}

}  // namespace keypad
