#include "settings/settings_file_win32.h"

#include <windows.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "settings/run_directory.h"

namespace keypad {
namespace {

// SN.ini holds a few short keys; anything this large is not a settings file we could
// rewrite safely in memory, so it is left alone (reads get their defaults).
constexpr LONGLONG kLargestFile = 64LL * 1024 * 1024;

// The attributes of the old file that the new one takes over.
// (Not the archive bit: the new file has changed since any backup.)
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

// A name in the target's own folder (a rename never crosses volumes) that no other
// writer, not even a second copy of the keypad, is using at the same moment.
std::wstring TempName(const std::wstring& target, unsigned attempt) {
  return target + L"." + std::to_wstring(GetCurrentProcessId()) + L"." + std::to_wstring(GetTickCount()) +
         L"." + std::to_wstring(attempt) + L".tmp";
}

}  // namespace

SettingsFile::Contents Win32SettingsFile::Load() {
  Contents result;
  Handle file(CreateFileW(path_.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                          nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.Valid()) {
    const DWORD error = GetLastError();
    result.state = (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) ? State::kAbsent
                                                                                    : State::kUnreadable;
    return result;
  }
  result.state = State::kUnreadable;
  LARGE_INTEGER size;
  if (!GetFileSizeEx(file.Get(), &size) || size.QuadPart > kLargestFile) return result;
  std::string bytes(static_cast<size_t>(size.QuadPart), '\0');
  size_t done = 0;
  // Read to the end of the file even if it grew since its size was taken.
  while (true) {
    if (done == bytes.size()) bytes.resize(done + 4096);
    if (bytes.size() > static_cast<size_t>(kLargestFile)) return result;
    DWORD got = 0;
    if (!ReadFile(file.Get(), &bytes[done], static_cast<DWORD>(bytes.size() - done), &got, nullptr)) {
      return result;
    }
    if (got == 0) break;
    done += got;
  }
  bytes.resize(done);
  result.state = State::kPresent;
  result.bytes = std::move(bytes);
  return result;
}

bool Win32SettingsFile::Replace(const std::string& content) {
  // The old file is kept as it is when it is read-only: this is the user's way to
  // freeze the settings, and a rename would get past it on some systems.
  const DWORD attributes = GetFileAttributesW(path_.c_str());
  const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
  if (exists && (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY))) return false;

  std::wstring temp;
  HANDLE raw = INVALID_HANDLE_VALUE;
  for (unsigned attempt = 0; attempt < 16 && raw == INVALID_HANDLE_VALUE; ++attempt) {
    temp = TempName(path_, attempt);
    raw = CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                      FILE_ATTRIBUTE_NORMAL | FILE_FLAG_WRITE_THROUGH, nullptr);
    if (raw == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS) return false;
  }
  if (raw == INVALID_HANDLE_VALUE) return false;

  Handle file(raw);
  // The new bytes are on the disk before any name points at them.
  bool ok = WriteAll(file.Get(), content) && FlushFileBuffers(file.Get());
  ok = file.Close() && ok;
  if (ok) {
    if (exists) {
      // Keeps the old file's attributes, security and creation time on the new one.
      ok = ReplaceFileW(path_.c_str(), temp.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr,
                        nullptr) != 0;
      // The old file was moved out of the way but the new one not renamed yet: finish
      // the move, or no file would be left under the settings name.
      const DWORD error = ok ? ERROR_SUCCESS : GetLastError();
      if (error == ERROR_UNABLE_TO_MOVE_REPLACEMENT || error == ERROR_UNABLE_TO_MOVE_REPLACEMENT_2) {
        ok =
            MoveFileExW(temp.c_str(), path_.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
      }
      // Not every ReplaceFileW carries the attributes over (Wine's does not); a hidden
      // or system SN.ini stays so.
      const DWORD kept = attributes & kSettableAttributes;
      const DWORD now = ok ? GetFileAttributesW(path_.c_str()) : INVALID_FILE_ATTRIBUTES;
      if (now != INVALID_FILE_ATTRIBUTES && (now & kSettableAttributes) != kept) {
        const DWORD wanted = (now & ~kSettableAttributes) | kept;
        SetFileAttributesW(path_.c_str(), wanted != 0 ? wanted : FILE_ATTRIBUTE_NORMAL);
      }
    } else {
      ok = MoveFileExW(temp.c_str(), path_.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
    }
  }
  if (!ok) DeleteFileW(temp.c_str());
  return ok;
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
