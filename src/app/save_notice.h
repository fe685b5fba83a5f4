// Saving what the user changed, and telling the user when it could not be saved.
#pragma once

#include <string>

#include "app/keypad.h"

namespace keypad {

constexpr char kSaveNoticeTitle[] = "设置未能保存到 SN.ini";

// Writes the values in one change of SN.ini. When that fails the change stays
// in force for this run only, and the user is told so by a tray notice: once
// for each run of failures, not once per click, so that a file held by another
// program does not bring a notice with every click. A save that succeeds ends
// the run; the next failure is told again. True when saved.
bool SaveSettings(Keypad& k, const std::string& section, const SettingValues& values);

// What the notice says: the reason, then what it means for the change.
std::string SaveNoticeText(SaveError error);

}  // namespace keypad
