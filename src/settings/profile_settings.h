// ReadSetting and WriteSettings over SN.ini, shared with other processes.
//
// Every call looks at the file, under the lock all users of the file share, so
// a change made by the other build or by hand is seen at the next call. What
// is read is kept parsed together with the file's stamp and parsed again only
// when the file has changed: a start-up makes 26 reads, and a hostile 10 MiB
// file must not be parsed 26 times.
#pragma once

#include <memory>

#include "settings/ini.h"
#include "settings/settings.h"
#include "settings/settings_file.h"

namespace keypad {

class ProfileSettings : public Settings {
 public:
  explicit ProfileSettings(SettingsFile& file) : file_(file) {}

  // Each stored value (cut as IniLookup cuts it), or its fallback when the
  // file, the section or the key is absent, and also when the file cannot be
  // read, which the result then says. All of them from one look at the file
  // under one lock: a start-up's 24 code-button values cost one open of it.
  StoredValues ReadStored(const std::string& section, const SettingValues& keys) override;

  // Under the lock: loads the file, changes the keys and replaces the file, so
  // no other writer can come between the load and the replace. Fails with the
  // file untouched when it exists but cannot be read (writing then would throw
  // away all the other settings), when a name cannot be stored, when the lock
  // cannot be had, or when the replacement fails.
  FileError WriteSettings(const std::string& section, const SettingValues& values) override;

  // How many times the file has been parsed so far.
  int parses() const { return parses_; }

 private:
  // The file as it is now, parsed; null when it is absent or unreadable. Call
  // with the lock held (or when it cannot be had).
  const IniIndex* Current();
  // Why the file could not be read, after Current() found it so.
  FileError Unreadable() const;

  SettingsFile& file_;
  SettingsFile::Stamp stamp_;
  std::unique_ptr<IniIndex> parsed_;  // of the file with `stamp_`
  bool unreadable_ = false;           // what the last load found, when it found no bytes
  FileError unreadable_because_ = FileError::kNone;
  int parses_ = 0;
};

}  // namespace keypad
