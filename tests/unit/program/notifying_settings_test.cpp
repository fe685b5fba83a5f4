#include "program/notifying_settings.h"

#include <gtest/gtest.h>

#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "fakes/fakes.h"
#include "program/startup.h"
#include "window/commands.h"

namespace keypad {
namespace {

using testing::Rig;
using Notices = std::vector<std::string>;

int Index(const char* name) {
  return FindControl(StandardEdition(), name);
}

const std::string kInUseNotice = "设置未能保存到 SN.ini|文件正被其他程序占用。本次更改只在程序关闭前有效。";

// The three changes a user saves: the sound switch, a skin arrow, a code button.
void ClickSoundSwitch(Rig& rig) {
  rig.window.At("选择框1").checked = !rig.window.At("选择框1").checked;  // the box toggles itself
  OnControlClicked(rig.keypad, Index("选择框1"));
}
void ClickNextSkin(Rig& rig) {
  OnControlClicked(rig.keypad, Index("按钮25"));
}
void SetUpCodeButton(Rig& rig, const std::string& name, const std::string& code) {
  rig.editor.user = [&](EditorTexts& t) {
    t = {name, code};
    return true;
  };
  OnControlRightReleased(rig.keypad, Index("自定义1"));
}

// A file held by another program: the first failed save is told, the ones that
// follow are not, whatever they save; a save that works ends the run, and the
// next failure is told again.
TEST(SaveNotice, OncePerRunOfFailures) {
  Rig rig;
  rig.settings.failure = FileError::kInUse;
  ClickSoundSwitch(rig);
  EXPECT_EQ(rig.window.notices, Notices{kInUseNotice});
  ClickSoundSwitch(rig);
  ClickNextSkin(rig);
  SetUpCodeButton(rig, "茅台", "600519");
  EXPECT_EQ(rig.window.notices.size(), 1u) << "one notice for the whole run of failures";

  rig.settings.failure = FileError::kNone;
  ClickNextSkin(rig);
  ClickSoundSwitch(rig);
  EXPECT_EQ(rig.window.notices.size(), 1u) << "saves that work tell nothing";

  rig.settings.failure = FileError::kReadOnly;
  SetUpCodeButton(rig, "平安", "000001");
  ASSERT_EQ(rig.window.notices.size(), 2u);
  EXPECT_EQ(rig.window.notices[1], "设置未能保存到 SN.ini|文件是只读的。本次更改只在程序关闭前有效。");
  EXPECT_TRUE(rig.boxes.messages.empty()) << "never a message box, which would take the foreground";
}

TEST(SaveNotice, EveryChangeTheUserSavesIsTold) {
  struct Case {
    const char* what;
    void (*change)(Rig&);
    std::string write;
  } cases[] = {
      {"sound switch", [](Rig& rig) { ClickSoundSwitch(rig); }, "write failed card/ling=1"},
      {"skin arrow", [](Rig& rig) { ClickNextSkin(rig); }, "write failed card/pifu=1"},
      {"code button", [](Rig& rig) { SetUpCodeButton(rig, "A", "600036"); },
       "write failed BT/bt10=A BT/bt11=600036"},
  };
  for (const auto& c : cases) {
    Rig rig;
    rig.settings.failure = FileError::kInUse;
    c.change(rig);
    EXPECT_EQ(rig.window.notices, Notices{kInUseNotice}) << c.what;
    EXPECT_EQ(rig.journal.back(), "notice 设置未能保存到 SN.ini") << c.what;
    EXPECT_EQ(rig.journal[rig.journal.size() - 2], c.write) << c.what;
  }
}

// The change stays in force for the run, as the notice says.
TEST(SaveNotice, FailedChangeStaysInForceForTheRun) {
  Rig rig;
  rig.settings.failure = FileError::kDiskFull;
  SetUpCodeButton(rig, "茅台", "600519");
  EXPECT_EQ(rig.window.At("自定义1").caption, "茅台");
  EXPECT_EQ(rig.window.At("自定义1").tag, "600519");
  ClickSoundSwitch(rig);
  EXPECT_TRUE(rig.values.sound_on);
  EXPECT_TRUE(rig.settings.values.empty());
  EXPECT_EQ(rig.window.notices, Notices{"设置未能保存到 SN.ini|磁盘已满。本次更改只在程序关闭前有效。"});
}

// The start-up's own write of the sound switch ("2" stored as "1") loses no
// choice of the user's when it fails: the next start comes to the same "1".
TEST(SaveNotice, StartUpWriteIsNotTold) {
  Rig rig;
  rig.settings.failure = FileError::kDenied;
  RunStartupSequence(rig.keypad);
  EXPECT_TRUE(rig.values.sound_on);
  EXPECT_TRUE(rig.window.notices.empty());
  // Nor does it count as the first failure of a run.
  ClickSoundSwitch(rig);
  EXPECT_EQ(rig.window.notices,
            Notices{"设置未能保存到 SN.ini|没有写入这个文件或文件夹的权限。本次更改只在程序关闭前有效。"});
}

// Each reason the user can act on has words of its own; every text says what
// the failure means for the change, and fits a balloon (255 characters).
TEST(SaveNotice, EachReasonHasItsOwnWords) {
  const FileError reasons[] = {FileError::kInUse, FileError::kReadOnly, FileError::kDenied,
                               FileError::kDiskFull, FileError::kFailed};
  const std::string meaning = "本次更改只在程序关闭前有效。";
  std::set<std::string> texts;
  for (FileError reason : reasons) {
    const std::string text = SaveNoticeText(reason);
    EXPECT_EQ(text.compare(text.size() - meaning.size(), meaning.size(), meaning), 0) << text;
    EXPECT_LT(text.size(), 120u) << text;  // GBK: two bytes a character
    texts.insert(text);
  }
  EXPECT_EQ(texts.size(), std::size(reasons));
  EXPECT_EQ(SaveNoticeText(FileError::kBadName), SaveNoticeText(FileError::kFailed));
}

}  // namespace
}  // namespace keypad
