#include "app/startup_reads.h"

namespace keypad {

namespace {

// A quarter of a second in all: long enough for a program that only passes
// over the file, short enough that a start-up is not held up noticeably.
constexpr int kTries = 6;
constexpr int kPauseMs = 50;

const char* Reason(SaveError why) {
  switch (why) {
    case SaveError::kInUse:
      return "文件正被其他程序占用。";
    case SaveError::kDenied:
      return "没有读取这个文件的权限。";
    default:
      break;
  }
  return "无法读取文件。";
}

}  // namespace

std::string UnreadNoticeText(SaveError why) {
  return std::string(Reason(why)) + "本次运行使用默认设置；文件中保存的设置没有改动，下次启动时仍会读取。";
}

StoredValues ReadAtStartup(Keypad& k, const std::string& section, const SettingValues& keys) {
  const bool given_up = k.values.startup_unreadable != SaveError::kNone;
  const int tries = given_up ? 1 : kTries;
  StoredValues stored = k.settings.ReadStored(section, keys);
  for (int tried = 1; tried < tries && stored.unreadable != SaveError::kNone; ++tried) {
    // The window is not shown yet, so no click can come in meanwhile.
    k.wait.WaitWithMessages(kPauseMs);
    stored = k.settings.ReadStored(section, keys);
  }
  if (stored.unreadable != SaveError::kNone && !given_up) {
    k.values.startup_unreadable = stored.unreadable;
    k.window.ShowTrayNotice(kUnreadNoticeTitle, UnreadNoticeText(stored.unreadable));
  }
  return stored;
}

}  // namespace keypad
