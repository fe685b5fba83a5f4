#include "target/target_line.h"

#include <gtest/gtest.h>

#include <string>

namespace keypad {
namespace {

// One pixel per byte: an ASCII character is 1 wide, a Chinese one 2, a
// four-byte GB18030 character 4; the cuts below count bytes.
int Bytes(const std::string& text) {
  return static_cast<int>(text.size());
}

constexpr int kWide = 1000;

WindowInFront Window(std::uintptr_t id, const std::string& title,
                     const std::string& class_name = "Terminal") {
  WindowInFront w;
  w.id = id;
  w.title = title;
  w.class_name = class_name;
  return w;
}

LineLook LookWith(const WindowInFront& front) {
  TargetLine line;
  line.InFront(front);
  return line.Look(kWide, Bytes);
}

const char kNowhere[] = "无处可输，请先点交易软件的输入框";

// What the line says for each kind of window in front.
TEST(TargetLine, SaysWhereTheNextKeyLands) {
  WindowInFront keypad = Window(5, "Mirevak3.2", "MirevakKeypad");
  keypad.keypad = keypad.ours = true;
  WindowInFront editor = Window(6, "自定义按钮", "MirevakButtonEditor");
  editor.ours = true;
  WindowInFront box = Window(7, "提示", "#32770");
  box.ours = true;
  const struct {
    const char* what;
    WindowInFront front;
    std::string want;
  } cases[] = {
      {"a titled window", Window(1, "通达信金融终端"), "→ 通达信金融终端"},
      {"a window without a title", Window(1, ""), "→ （无标题的窗口）"},
      {"no window in front", WindowInFront(), kNowhere},
      {"the desktop", Window(2, "Program Manager", "Progman"), kNowhere},
      {"the desktop behind the icons", Window(2, "", "WorkerW"), kNowhere},
      {"the desktop window", Window(2, "", "#32769"), kNowhere},
      {"the taskbar", Window(3, "", "Shell_TrayWnd"), kNowhere},
      {"a second monitor's taskbar", Window(3, "", "Shell_SecondaryTrayWnd"), kNowhere},
      {"the keypad itself", keypad, kNowhere},
      // The keys go into the keypad's own editor and boxes, as they would.
      {"the keypad's editor", editor, "→ 自定义按钮"},
      {"the keypad's message box", box, "→ 提示"},
  };
  for (const auto& c : cases) {
    const LineLook look = LookWith(c.front);
    EXPECT_EQ(look.text, c.want) << c.what;
    EXPECT_FALSE(look.pinned) << c.what;
  }
}

TEST(FitToWidth, CutsWholeCharactersAndEndsWithTheEllipsis) {
  const std::string four = "\x81\x30\x81\x30";  // one four-byte GB18030 character
  const struct {
    const char* what;
    std::string prefix, title;
    int width;
    std::string want;
  } cases[] = {
      {"fits", "→ ", "ABC", 6, "→ ABC"},
      {"one byte short", "→ ", "ABCD", 6, "→ A…"},
      {"never half a Chinese character", "→ ", "上证指数", 8, "→ 上…"},
      {"the cut falls on a character's end", "→ ", "上证指数", 9, "→ 上证…"},
      {"never part of a four-byte character", "→ ", "A" + four + "B", 8, "→ A…"},
      {"a four-byte character whole", "→ ", "A" + four + "BCD", 10, "→ A" + four + "…"},
      {"not even the ellipsis fits: the prefix alone", "→ ", "ABC", 4, "→ "},
      {"a notice without a prefix", "", "代码未输完：另一个窗口到了前面", 12, "代码未输完…"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FitToWidth(c.prefix, c.title, c.width, Bytes), c.want) << c.what;
    EXPECT_LE(Bytes(FitToWidth(c.prefix, c.title, c.width, Bytes)), std::max(c.width, Bytes(c.prefix)))
        << c.what;
  }
}

TEST(TargetLine, ATapPinsTheWindowShownAndAnotherUnpins) {
  TargetLine line;
  line.InFront(WindowInFront());
  EXPECT_FALSE(line.Tap()) << "nothing to pin where the keys land nowhere";
  EXPECT_EQ(line.pinned(), 0u);

  line.InFront(Window(1, "交易终端"));
  EXPECT_TRUE(line.Tap());
  EXPECT_EQ(line.pinned(), 1u);
  // Another window in front: the line still shows where the keys will land.
  line.InFront(Window(2, "聊天"));
  EXPECT_EQ(line.Look(kWide, Bytes), (LineLook{"★钉住→ 交易终端", true}));
  // The pinned window's title followed while it is not in front.
  line.PinnedSeen(Window(1, "交易终端 - 600519"), true);
  EXPECT_EQ(line.Look(kWide, Bytes).text, "★钉住→ 交易终端 - 600519");
  line.PinnedSeen(Window(3, "别的"), true);
  EXPECT_EQ(line.Look(kWide, Bytes).text, "★钉住→ 交易终端 - 600519")
      << "another window's title is not the pin's";

  EXPECT_TRUE(line.Tap());
  EXPECT_EQ(line.pinned(), 0u);
  EXPECT_EQ(line.Look(kWide, Bytes), (LineLook{"→ 聊天", false}));
}

TEST(TargetLine, NoticesForAFewSecondsThenWhatItShowedBefore) {
  TargetLine line;
  line.InFront(Window(1, "交易终端"));
  ASSERT_TRUE(line.Tap());
  line.PinnedSeen(Window(1, ""), false);
  EXPECT_EQ(line.Look(kWide, Bytes), (LineLook{"★钉住的窗口已关闭，点此取消", true}));

  const struct {
    Notice notice;
    const char* text;
  } notices[] = {
      {Notice::kCodeStopped, "代码未输完：另一个窗口到了前面"},
      {Notice::kPinnedGone, "钉住的窗口已关闭，按键未发送"},
      {Notice::kPinRefused, "切不到钉住的窗口，按键未发送"},
      {Notice::kNowhere, "无处可输，按键未发送"},
  };
  for (const auto& n : notices) {
    line.Tell(n.notice);
    EXPECT_EQ(line.Look(kWide, Bytes).text, n.text);
  }
  line.NoticeOver();
  EXPECT_EQ(line.Look(kWide, Bytes).text, "★钉住的窗口已关闭，点此取消");
  // A tap ends a notice at once, and unpins.
  line.Tell(Notice::kPinRefused);
  EXPECT_TRUE(line.Tap());
  EXPECT_EQ(line.Look(kWide, Bytes), (LineLook{"→ 交易终端", false}));
}

// A title change asks for one look where the line could show it: the window
// in front's or the pinned one's; any other window's, and every change after
// the first until the look has run, cost nothing.
TEST(TitleChangeNeedsLook, OnlyTheWindowShownAndOneLookPerBurst) {
  const struct {
    const char* what;
    std::uintptr_t window, in_front, pinned;
    bool asked, want;
  } cases[] = {
      {"the window in front", 5, 5, 0, false, true},
      {"the pinned window, behind", 7, 5, 7, false, true},
      {"another window", 9, 5, 7, false, false},
      {"another window, unpinned", 9, 5, 0, false, false},
      {"the window in front, a look on its way", 5, 5, 0, true, false},
      {"no window", 0, 0, 0, false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TitleChangeNeedsLook(c.window, c.in_front, c.pinned, c.asked), c.want) << c.what;
  }
}

}  // namespace
}  // namespace keypad
