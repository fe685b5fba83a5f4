// The settings as the handlers keep them, with the user told from the tray
// icon when SN.ini cannot be read at start-up or a change cannot be saved.
#pragma once

#include <string>

#include "seam/wait.h"
#include "seam/window.h"
#include "settings/settings.h"
#include "settings/user_settings.h"

namespace keypad {

constexpr char kSaveNoticeTitle[] = "设置未能保存到 SN.ini";
constexpr char kUnreadNoticeTitle[] = "未能读取 SN.ini 中的设置";

class NotifyingSettings : public UserSettings {
 public:
  NotifyingSettings(Settings& settings, MessageWait& wait, Window& window)
      : settings_(settings), wait_(wait), window_(window) {}

  // A file that is there but cannot be read (held open, sharing no reading,
  // by a backup, a virus scanner or an editor saving it) is tried again a
  // few times, briefly. If it stays unreadable the user is told once, and
  // the reads of the start-up that follow try only once each, so that a file
  // held for long holds up the start-up once.
  StoredValues ReadAtStartup(const std::string& section, const SettingValues& keys) override;
  // A failed save is told once for each run of failures, not once per click,
  // so that a file held by another program does not bring a notice with
  // every click. A save that succeeds ends the run; the next failure is told
  // again.
  bool Save(const std::string& section, const SettingValues& values) override;
  bool StoreDefault(const std::string& section, const SettingValues& values) override;

 private:
  Settings& settings_;
  MessageWait& wait_;
  Window& window_;
  bool saves_failing_ = false;                       // the last save failed and the user has been told
  FileError startup_unreadable_ = FileError::kNone;  // why a start-up read gave up (told)
};

// What the notices say: the reason, then what it means for the settings.
std::string SaveNoticeText(FileError why);
std::string UnreadNoticeText(FileError why);

}  // namespace keypad
