#include "program/notifying_settings.h"

namespace keypad {

namespace {

// A quarter of a second in all: long enough for a program that only passes
// over the file, short enough that a start-up is not held up noticeably.
constexpr int kTries = 6;
constexpr int kPauseMs = 50;

enum class Access { kRead, kWrite };

// Why the file failed the keypad, in the user's words. A reason that cannot
// come of the one access (a read-only file, a full disk when reading) has the
// general words of that access.
const char* Reason(FileError why, Access access) {
  const bool reading = access == Access::kRead;
  switch (why) {
    case FileError::kInUse:
      return "文件正被其他程序占用。";
    case FileError::kDenied:
      return reading ? "没有读取这个文件的权限。" : "没有写入这个文件或文件夹的权限。";
    case FileError::kReadOnly:
      if (!reading) return "文件是只读的。";
      break;
    case FileError::kDiskFull:
      if (!reading) return "磁盘已满。";
      break;
    case FileError::kNone:
    case FileError::kBadName:
    case FileError::kFailed:
      break;
  }
  return reading ? "无法读取文件。" : "无法写入文件。";
}

}  // namespace

std::string UnreadNoticeText(FileError why) {
  return std::string(Reason(why, Access::kRead)) +
         "本次运行使用默认设置；文件中保存的设置没有改动，下次启动时仍会读取。";
}

std::string SaveNoticeText(FileError why) {
  return std::string(Reason(why, Access::kWrite)) + "本次更改只在程序关闭前有效。";
}

StoredValues NotifyingSettings::ReadAtStartup(const std::string& section, const SettingValues& keys) {
  const bool given_up = startup_unreadable_ != FileError::kNone;
  const int tries = given_up ? 1 : kTries;
  StoredValues stored = settings_.ReadStored(section, keys);
  for (int tried = 1; tried < tries && stored.unreadable != FileError::kNone; ++tried) {
    // The window is not shown yet, so no click can come in meanwhile.
    wait_.WaitWithMessages(kPauseMs);
    stored = settings_.ReadStored(section, keys);
  }
  if (stored.unreadable != FileError::kNone && !given_up) {
    startup_unreadable_ = stored.unreadable;
    window_.ShowTrayNotice(kUnreadNoticeTitle, UnreadNoticeText(stored.unreadable));
  }
  return stored;
}

bool NotifyingSettings::Save(const std::string& section, const SettingValues& values) {
  const FileError error = settings_.WriteSettings(section, values);
  if (error == FileError::kNone) {
    saves_failing_ = false;
    return true;
  }
  if (!saves_failing_) window_.ShowTrayNotice(kSaveNoticeTitle, SaveNoticeText(error));
  saves_failing_ = true;
  return false;
}

bool NotifyingSettings::StoreDefault(const std::string& section, const SettingValues& values) {
  return settings_.WriteSettings(section, values) == FileError::kNone;
}

}  // namespace keypad
