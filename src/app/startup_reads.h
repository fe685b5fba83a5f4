// Reading SN.ini at start-up, when a file held for a moment by another
// program must not cost the user a stored setting.
#pragma once

#include <string>

#include "app/keypad.h"

namespace keypad {

constexpr char kUnreadNoticeTitle[] = "未能读取 SN.ini 中的设置";

// One read of the start-up. A file that is there but cannot be read (held
// open, sharing no reading, by a backup, a virus scanner or an editor saving
// it) is tried again a few times, briefly. If it stays unreadable, the result
// says so and holds the fallbacks, which are in force for this run; the user
// is told once, from the tray icon, and the reads of the start-up that follow
// try only once each, so that a file held for long holds up the start-up once.
StoredValues ReadAtStartup(Keypad& k, const std::string& section, const SettingValues& keys);

// What that notice says: why, and that the stored settings are kept.
std::string UnreadNoticeText(SaveError why);

}  // namespace keypad
