#include "app/notifying_settings.h"

namespace keypad {

namespace {

// A quarter of a second in all: long enough for a program that only passes
// over the file, short enough that a start-up is not held up noticeably.
constexpr int kTries = 6;
constexpr int kPauseMs = 50;

const char* UnreadReason(SaveError why) {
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
  return std::string(UnreadReason(why)) +
         "本次运行使用默认设置；文件中保存的设置没有改动，下次启动时仍会读取。";
}

StoredValues NotifyingSettings::ReadAtStartup(const std::string& section, const SettingValues& keys) {
  const bool given_up = startup_unreadable_ != SaveError::kNone;
  const int tries = given_up ? 1 : kTries;
  StoredValues stored = settings_.ReadStored(section, keys);
  for (int tried = 1; tried < tries && stored.unreadable != SaveError::kNone; ++tried) {
    // The window is not shown yet, so no click can come in meanwhile.
    wait_.WaitWithMessages(kPauseMs);
    stored = settings_.ReadStored(section, keys);
  }
  if (stored.unreadable != SaveError::kNone && !given_up) {
    startup_unreadable_ = stored.unreadable;
    window_.ShowTrayNotice(kUnreadNoticeTitle, UnreadNoticeText(stored.unreadable));
  }
  return stored;
}

namespace {

const char* Reason(SaveError error) {
  switch (error) {
    case SaveError::kInUse:
      return "文件正被其他程序占用。";
    case SaveError::kReadOnly:
      return "文件是只读的。";
    case SaveError::kDenied:
      return "没有写入这个文件或文件夹的权限。";
    case SaveError::kDiskFull:
      return "磁盘已满。";
    case SaveError::kNone:
    case SaveError::kBadName:
    case SaveError::kFailed:
      break;
  }
  return "无法写入文件。";
}

}  // namespace

std::string SaveNoticeText(SaveError error) {
  return std::string(Reason(error)) + "本次更改只在程序关闭前有效。";
}

bool NotifyingSettings::Save(const std::string& section, const SettingValues& values) {
  const SaveError error = settings_.WriteSettings(section, values);
  if (error == SaveError::kNone) {
    saves_failing_ = false;
    return true;
  }
  if (!saves_failing_) window_.ShowTrayNotice(kSaveNoticeTitle, SaveNoticeText(error));
  saves_failing_ = true;
  return false;
}

}  // namespace keypad
