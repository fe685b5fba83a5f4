// SN.ini on a Windows disk, written crash-safe and shared safely: a new file is
// built beside the old one and renamed over it (file_replace.h), so a crash or
// a power cut leaves the old file or the new one, never a torn one and never
// none; and a named mutex, the same for every process using the file, makes
// each load and each load-change-replace one step as seen by the others.
#pragma once

#include <cstdint>
#include <string>

#include "settings/file_replace.h"
#include "settings/lock_wait.h"
#include "settings/settings_file.h"

namespace keypad {

// The file operations of file_replace.h, on the disk.
class Win32FileSteps : public FileSteps {
 public:
  Kind Look(const std::wstring& path) override;
  SettingsFile::Contents Read(const std::wstring& path, const SettingsFile::Stamp* known) override;
  FileError WriteTemp(const std::wstring& beside, const std::string& content, std::wstring* made) override;
  FileError Move(const std::wstring& from, const std::wstring& to) override;
  FileError Remove(const std::wstring& path) override;

  // Goes into every stamp Read makes: the change count of the moment.
  std::uint64_t generation = 0;
};

// The name of the new file a replace of `target` writes first: "SN.ini.new-"
// and what makes it unique. Under the lock, any such file is one a killed
// replace left behind.
std::wstring TempName(const std::wstring& target, unsigned long process, unsigned long tick,
                      unsigned attempt);
std::wstring TempPattern(const std::wstring& target);

class Win32SettingsFile : public SettingsFile {
 public:
  explicit Win32SettingsFile(std::wstring path);
  ~Win32SettingsFile() override;
  Win32SettingsFile(const Win32SettingsFile&) = delete;
  Win32SettingsFile& operator=(const Win32SettingsFile&) = delete;

  bool Lock() override;
  void Unlock() override;
  Contents Load(const Stamp* known) override;
  FileError Replace(const std::string& content) override;

 private:
  std::wstring path_;
  Win32FileSteps steps_;
  void* mutex_ = nullptr;    // HANDLE of the lock shared by every user of the file
  void* mapping_ = nullptr;  // HANDLE of the shared change count
  volatile std::uint64_t* generation_ = nullptr;
  LockWaits lock_waits_;
};

// The folder of the running executable, without a trailing backslash (DirectoryOf of
// its full path, however long). Empty if the system cannot tell the path.
std::wstring ExeRunDirectory();

}  // namespace keypad
