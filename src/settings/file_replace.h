// How SN.ini is loaded and replaced, as decisions over a handful of file
// operations, so that what happens when any one of them fails can be tested
// without a disk.
//
// A replace writes the new bytes to a file of their own beside SN.ini and
// flushes them to the disk; then one rename puts that file in the place of the
// old one. The rename replaces the old file in one step (an NTFS rename with
// replace, rename(2) under Wine), so at every moment, also when the process is
// killed or the power goes, the name holds the whole old file or the whole new
// one. (Not ReplaceFileW: it moves the old file aside first, and a reader or a
// kill between its two renames finds no SN.ini at all; under Wine a kill at a
// random moment of a burst of writes did so one time in seven.) Nothing that
// holds the settings is ever deleted; on a failure only the new file goes.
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
  // disk, with the attributes and creation time of `beside` if it exists; its
  // name goes to `*made`. On failure no such file is left behind.
  virtual FileError WriteTemp(const std::wstring& beside, const std::string& content, std::wstring* made) = 0;
  // A rename that replaces `to` in one step if it exists.
  virtual FileError Move(const std::wstring& from, const std::wstring& to) = 0;
  virtual FileError Remove(const std::wstring& path) = 0;
};

// Puts `content` in place of the file: kNone when the file now holds it; on
// any failure it holds its old bytes (or is still absent).
FileError ReplaceSettingsFile(FileSteps& steps, const std::wstring& file, const std::string& content);

}  // namespace keypad
