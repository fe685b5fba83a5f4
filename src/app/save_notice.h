// Saving what the user changed, and telling the user when it could not be saved.
#pragma once

#include <string>

#include "app/window.h"
#include "settings/change_saver.h"
#include "settings/settings.h"

namespace keypad {

constexpr char kSaveNoticeTitle[] = "设置未能保存到 SN.ini";

// Saves each change, and when that fails tells the user by a tray notice:
// once for each run of failures, not once per click, so that a file held by
// another program does not bring a notice with every click. A save that
// succeeds ends the run; the next failure is told again.
class NotifyingSaver : public ChangeSaver {
 public:
  NotifyingSaver(Settings& settings, Window& window) : settings_(settings), window_(window) {}
  bool Save(const std::string& section, const SettingValues& values) override;

 private:
  Settings& settings_;
  Window& window_;
  bool failing_ = false;  // the last save failed and the user has been told
};

// What the notice says: the reason, then what it means for the change.
std::string SaveNoticeText(SaveError error);

}  // namespace keypad
