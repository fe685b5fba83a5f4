#include "settings/profile_settings.h"

#include <optional>
#include <utility>

namespace keypad {

FileError ProfileSettings::Unreadable() const {
  // A store that fails without saying why still failed.
  return unreadable_because_ == FileError::kNone ? FileError::kFailed : unreadable_because_;
}

const IniIndex* ProfileSettings::Current() {
  SettingsFile::Contents now = file_.Load(parsed_ ? &stamp_ : nullptr);
  if (now.state == SettingsFile::State::kUnchanged) return parsed_.get();
  parsed_.reset();
  unreadable_ = now.state == SettingsFile::State::kUnreadable;
  unreadable_because_ = now.error;
  if (now.state != SettingsFile::State::kPresent) return nullptr;
  parsed_ = std::make_unique<IniIndex>(std::move(now.bytes));
  stamp_ = now.stamp;
  ++parses_;
  return parsed_.get();
}

StoredValues ProfileSettings::ReadStored(const std::string& section, const SettingValues& keys) {
  // Without the lock (a hung keypad holding it) the file is still read: a
  // replace never leaves it torn, and a start-up should not stall on it.
  SettingsFileLock lock(file_);
  const IniIndex* index = Current();
  StoredValues stored;
  if (!index && unreadable_) stored.unreadable = Unreadable();
  stored.values.reserve(keys.size());
  for (const auto& [key, fallback] : keys) {
    std::optional<std::string> value = index ? index->Lookup(section, key) : std::nullopt;
    stored.values.push_back(value ? *std::move(value) : fallback);
  }
  return stored;
}

FileError ProfileSettings::WriteSettings(const std::string& section, const SettingValues& values) {
  SettingsFileLock lock(file_);
  if (!lock.held()) return FileError::kInUse;
  const IniIndex* index = Current();
  if (!index && unreadable_) return Unreadable();
  std::string bytes = index ? index->file() : std::string();
  for (const auto& [key, value] : values) {
    std::optional<std::string> updated = IniUpdate(bytes, section, key, value);
    if (!updated) return FileError::kBadName;
    bytes = *std::move(updated);
  }
  const FileError result = file_.Replace(bytes);
  // The file is new (or, after a failure, in doubt): parse it afresh next time.
  parsed_.reset();
  return result;
}

}  // namespace keypad
