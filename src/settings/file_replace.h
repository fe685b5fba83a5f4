// How SN.ini is loaded and replaced, as decisions over a handful of file
// operations, so that what happens when any one of them fails can be tested
// without a disk.
//
// A replace writes the new bytes to a file of their own beside SN.ini, then
// swaps it in with the old file kept under a backup name (ReplaceFileW), and
// removes the backup. A swap can fail half-way, with the old file already
// moved to the backup name and the new one not yet in place. Then the new file
// is moved in, or else the old one is moved back; a file that is the last copy
// of the settings is never removed. Should even the move back fail, the old
// file stays under the backup name, where a load looks when SN.ini is missing.
#pragma once

#include <string>

#include "settings/settings_file.h"

namespace keypad {

class FileSteps {
 public:
  enum class Kind { kMissing, kFile, kReadOnlyFile, kOther };

  virtual ~FileSteps() = default;
  virtual Kind Look(const std::wstring& path) = 0;
  // The whole file, or kUnchanged when `known` is its stamp.
  virtual SettingsFile::Contents Read(const std::wstring& path, const SettingsFile::Stamp* known) = 0;
  // A new file in the folder of `beside`, holding `content` and flushed to the
  // disk; its name goes to `*made`. On failure no such file is left behind.
  virtual SaveError WriteTemp(const std::wstring& beside, const std::string& content, std::wstring* made) = 0;
  // `target` gets the file `replacement` (which loses its name), and the old
  // target is kept as `backup`; as ReplaceFileW, it may stop half-way.
  virtual SaveError Swap(const std::wstring& target, const std::wstring& replacement,
                         const std::wstring& backup) = 0;
  // A rename that replaces `to` if it exists.
  virtual SaveError Move(const std::wstring& from, const std::wstring& to) = 0;
  virtual SaveError Remove(const std::wstring& path) = 0;
};

struct SettingsPaths {
  std::wstring file;
  std::wstring backup;  // where the old file waits during a swap
};
// "SN.ini" gives the backup "SN.ini.replacing".
SettingsPaths PathsOf(const std::wstring& file);

// The file, or when it is missing the old file a failed swap left under the
// backup name (the settings live on there until the next replace).
SettingsFile::Contents LoadSettingsFile(FileSteps& steps, const SettingsPaths& paths,
                                        const SettingsFile::Stamp* known);

// Puts `content` in place of the file: kNone when the file now holds it; on
// any failure its old bytes are still what LoadSettingsFile finds.
SaveError ReplaceSettingsFile(FileSteps& steps, const SettingsPaths& paths, const std::string& content);

}  // namespace keypad
