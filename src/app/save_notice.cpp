#include "app/save_notice.h"

namespace keypad {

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

bool NotifyingSaver::Save(const std::string& section, const SettingValues& values) {
  const SaveError error = settings_.WriteSettings(section, values);
  if (error == SaveError::kNone) {
    failing_ = false;
    return true;
  }
  if (!failing_) window_.ShowTrayNotice(kSaveNoticeTitle, SaveNoticeText(error));
  failing_ = true;
  return false;
}

}  // namespace keypad
