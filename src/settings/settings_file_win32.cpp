#include "settings/settings_file_win32.h"

#include <windows.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "settings/lock_name.h"
#include "settings/run_directory.h"

namespace keypad {
namespace {

// SN.ini holds a few short keys; anything this large is not a settings file we could
// rewrite safely in memory, so it is left alone (reads get their defaults).
constexpr LONGLONG kLargestFile = 64LL * 1024 * 1024;

// The attributes of the old file that the new one takes over.
constexpr DWORD kSettableAttributes =
    FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

class Handle {
 public:
  explicit Handle(HANDLE h) : h_(h) {}
  ~Handle() { Close(); }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  bool Valid() const { return h_ != INVALID_HANDLE_VALUE; }
  HANDLE Get() const { return h_; }
  bool Close() {
    if (!Valid()) return true;
    const bool ok = CloseHandle(h_) != 0;
    h_ = INVALID_HANDLE_VALUE;
    return ok;
  }

 private:
  HANDLE h_;
};

FileError Classify(DWORD error) {
  switch (error) {
    case ERROR_SUCCESS:
      return FileError::kFailed;  // failed without saying why
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_USER_MAPPED_FILE:
      return FileError::kInUse;
    case ERROR_ACCESS_DENIED:
    case ERROR_PRIVILEGE_NOT_HELD:
      return FileError::kDenied;
    case ERROR_WRITE_PROTECT:
      return FileError::kReadOnly;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return FileError::kDiskFull;
    default:
      return FileError::kFailed;
  }
}

FileError LastError() {
  return Classify(GetLastError());
}

std::uint64_t Join(DWORD high, DWORD low) {
  return (static_cast<std::uint64_t>(high) << 32) | low;
}

bool WriteAll(HANDLE file, const std::string& content) {
  size_t done = 0;
  while (done < content.size()) {
    const DWORD chunk = static_cast<DWORD>(std::min<size_t>(content.size() - done, 1 << 20));
    DWORD written = 0;
    if (!WriteFile(file, content.data() + done, chunk, &written, nullptr) || written == 0) return false;
    done += written;
  }
  return true;
}

// The settings file's path as every process spells it alike: absolute, its
// folder resolved through links, substituted drives and short names, and in
// capitals (paths are compared without regard to case).
std::wstring ResolvedPath(const std::wstring& path) {
  std::vector<wchar_t> full(MAX_PATH);
  DWORD n = GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
  if (n >= full.size()) {
    full.resize(n + 1);
    n = GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
  }
  std::wstring result = n > 0 && n < full.size() ? std::wstring(full.data(), n) : path;
  const size_t slash = result.rfind(L'\\');
  if (slash != std::wstring::npos) {
    const std::wstring folder = result.substr(0, slash + 1);
    Handle dir(CreateFileW(folder.c_str(), FILE_READ_ATTRIBUTES,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                           FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (dir.Valid()) {
      std::vector<wchar_t> final_path(32768);
      const DWORD m = GetFinalPathNameByHandleW(dir.Get(), final_path.data(),
                                                static_cast<DWORD>(final_path.size()), FILE_NAME_NORMALIZED);
      if (m > 0 && m < final_path.size()) {
        std::wstring resolved(final_path.data(), m);
        if (resolved.empty() || resolved.back() != L'\\') resolved += L'\\';
        result = resolved + result.substr(slash + 1);
      }
    }
  }
  if (!result.empty()) CharUpperBuffW(&result[0], static_cast<DWORD>(result.size()));
  return result;
}

}  // namespace

FileSteps::Kind Win32FileSteps::Look(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD error = GetLastError();
    // Anything else (no right to look) is left to the steps that follow to report.
    return (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) ? Kind::kMissing : Kind::kFile;
  }
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) return Kind::kOther;
  return (attributes & FILE_ATTRIBUTE_READONLY) ? Kind::kReadOnlyFile : Kind::kFile;
}

SettingsFile::Contents Win32FileSteps::Read(const std::wstring& path, const SettingsFile::Stamp* known) {
  using State = SettingsFile::State;
  SettingsFile::Contents result;
  Handle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                          nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.Valid()) {
    const DWORD error = GetLastError();
    result.state = (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) ? State::kAbsent
                                                                                    : State::kUnreadable;
    result.error = Classify(error);
    return result;
  }
  result.state = State::kUnreadable;
  BY_HANDLE_FILE_INFORMATION info;
  if (!GetFileInformationByHandle(file.Get(), &info)) {
    result.error = LastError();
    return result;
  }
  // Taken before the bytes: a change while they are read shows at the next look.
  SettingsFile::Stamp stamp;
  stamp.size = Join(info.nFileSizeHigh, info.nFileSizeLow);
  stamp.written = Join(info.ftLastWriteTime.dwHighDateTime, info.ftLastWriteTime.dwLowDateTime);
  stamp.created = Join(info.ftCreationTime.dwHighDateTime, info.ftCreationTime.dwLowDateTime);
  stamp.identity = Join(info.nFileIndexHigh, info.nFileIndexLow);
  stamp.volume = info.dwVolumeSerialNumber;
  stamp.generation = generation;
  if (known && *known == stamp) {
    result.state = State::kUnchanged;
    return result;
  }
  if (stamp.size > static_cast<std::uint64_t>(kLargestFile)) return result;
  std::string bytes(static_cast<size_t>(stamp.size), '\0');
  size_t done = 0;
  // Read to the end of the file even if it grew since its size was taken.
  while (true) {
    if (done == bytes.size()) bytes.resize(done + 4096);
    if (bytes.size() > static_cast<size_t>(kLargestFile)) return result;
    DWORD got = 0;
    if (!ReadFile(file.Get(), &bytes[done], static_cast<DWORD>(bytes.size() - done), &got, nullptr)) {
      result.error = LastError();
      return result;
    }
    if (got == 0) break;
    done += got;
  }
  bytes.resize(done);
  result.state = State::kPresent;
  result.bytes = std::move(bytes);
  result.stamp = stamp;
  return result;
}

FileError Win32FileSteps::WriteTemp(const std::wstring& beside, const std::string& content,
                                    std::wstring* made) {
  // The new file takes over what the old one had beyond its bytes: a hidden
  // or system SN.ini stays so, and keeps its creation time. (Not the archive bit: the new file has changed
  // since any backup.)
  WIN32_FILE_ATTRIBUTE_DATA old;
  const bool had_old = GetFileAttributesExW(beside.c_str(), GetFileExInfoStandard, &old) != 0;
  const DWORD kept = had_old ? old.dwFileAttributes & kSettableAttributes : 0;

  // In the target's own folder, so that the rename never crosses volumes.
  std::wstring temp;
  HANDLE raw = INVALID_HANDLE_VALUE;
  for (unsigned attempt = 0; attempt < 16 && raw == INVALID_HANDLE_VALUE; ++attempt) {
    temp = TempName(beside, GetCurrentProcessId(), GetTickCount(), attempt);
    raw = CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                      (kept ? kept : FILE_ATTRIBUTE_NORMAL) | FILE_FLAG_WRITE_THROUGH, nullptr);
    if (raw == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS) return LastError();
  }
  if (raw == INVALID_HANDLE_VALUE) return FileError::kFailed;

  Handle file(raw);
  // The new bytes are on the disk before any name points at them.
  bool ok = WriteAll(file.Get(), content) && FlushFileBuffers(file.Get());
  if (ok && had_old) SetFileTime(file.Get(), &old.ftCreationTime, nullptr, nullptr);
  const FileError error = ok ? FileError::kNone : LastError();
  ok = file.Close() && ok;
  if (!ok) {
    DeleteFileW(temp.c_str());
    return error == FileError::kNone ? FileError::kFailed : error;
  }
  *made = temp;
  return FileError::kNone;
}

FileError Win32FileSteps::Move(const std::wstring& from, const std::wstring& to) {
  if (MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    return FileError::kNone;
  }
  const DWORD error = GetLastError();
  if (error == ERROR_ACCESS_DENIED) {
    // Also what a rename over a file another program holds open gets; tell
    // that apart from a real lack of rights, which the user would fix otherwise.
    Handle target(CreateFileW(to.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, 0, nullptr));
    if (!target.Valid() && GetLastError() == ERROR_SHARING_VIOLATION) return FileError::kInUse;
  }
  return Classify(error);
}

FileError Win32FileSteps::Remove(const std::wstring& path) {
  return DeleteFileW(path.c_str()) ? FileError::kNone : LastError();
}

std::wstring TempName(const std::wstring& target, unsigned long process, unsigned long tick,
                      unsigned attempt) {
  return target + L".new-" + std::to_wstring(process) + L"-" + std::to_wstring(tick) + L"-" +
         std::to_wstring(attempt);
}

std::wstring TempPattern(const std::wstring& target) {
  return target + L".new-*";
}

Win32SettingsFile::Win32SettingsFile(std::wstring path) : path_(std::move(path)) {
  const std::wstring resolved = ResolvedPath(path_);
  // Without these (the system refuses them) the file is used as before, unlocked.
  mutex_ = CreateMutexW(nullptr, FALSE, SharedObjectName(resolved, L"lock").c_str());
  mapping_ = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(std::uint64_t),
                                SharedObjectName(resolved, L"changes").c_str());
  if (mapping_) {
    generation_ = static_cast<volatile std::uint64_t*>(
        MapViewOfFile(mapping_, FILE_MAP_WRITE, 0, 0, sizeof(std::uint64_t)));
  }
}

Win32SettingsFile::~Win32SettingsFile() {
  if (generation_) UnmapViewOfFile(const_cast<std::uint64_t*>(generation_));
  if (mapping_) CloseHandle(mapping_);
  if (mutex_) CloseHandle(mutex_);
}

bool Win32SettingsFile::Lock() {
  if (!mutex_) return true;
  const DWORD result = WaitForSingleObject(mutex_, lock_waits_.NextWaitMs());
  // An abandoned lock (its holder was killed) is ours now; the file is whole,
  // as a replace never leaves it torn.
  const bool had = result == WAIT_OBJECT_0 || result == WAIT_ABANDONED;
  lock_waits_.Record(had);
  return had;
}

void Win32SettingsFile::Unlock() {
  if (mutex_) ReleaseMutex(mutex_);
}

SettingsFile::Contents Win32SettingsFile::Load(const Stamp* known) {
  steps_.generation = generation_ ? *generation_ : 0;
  return steps_.Read(path_, known);
}

FileError Win32SettingsFile::Replace(const std::string& content) {
  // With the lock held no other replace is under way: a new file still lying
  // beside SN.ini is one a killed replace left. (Without a lock there is no
  // telling, and they stay.)
  if (mutex_) {
    const std::wstring folder = DirectoryOf(path_);
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(TempPattern(path_).c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
      do {
        DeleteFileW((folder + L"\\" + found.cFileName).c_str());
      } while (FindNextFileW(search, &found));
      FindClose(search);
    }
  }
  const FileError result = ReplaceSettingsFile(steps_, path_, content);
  // Even a failed replace may have changed the file: no one may trust an old stamp.
  if (generation_) *generation_ = *generation_ + 1;
  return result;
}

std::wstring ExeRunDirectory() {
  // GetModuleFileNameW fills the buffer to the brim when the path does not fit.
  std::vector<wchar_t> buffer(MAX_PATH);
  while (true) {
    const DWORD n = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (n == 0) return std::wstring();
    if (n < buffer.size()) return DirectoryOf(std::wstring(buffer.data(), n));
    if (buffer.size() >= 32768 * 2) return std::wstring();
    buffer.resize(buffer.size() * 2);
  }
}

}  // namespace keypad
