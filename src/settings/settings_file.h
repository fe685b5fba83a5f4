// The one place where SN.ini meets the disk: load its bytes, or replace them
// whole, inside a lock that every process using the file shares.
#pragma once

#include <cstdint>
#include <string>

#include "settings/settings.h"

namespace keypad {

class SettingsFile {
 public:
  enum class State {
    kPresent,     // `bytes` holds the whole file
    kAbsent,      // there is no file (nor, maybe, its folder): every read gets its default
    kUnreadable,  // it exists but cannot be read now (locked, no access, a folder)
    kUnchanged,   // still the version the caller knows: nothing was read
  };

  // What tells one version of the file from the next without reading it. Two
  // loads with equal stamps saw the same bytes.
  struct Stamp {
    std::uint64_t size = 0;
    std::uint64_t written = 0;     // last-write time
    std::uint64_t created = 0;     // creation time
    std::uint64_t identity = 0;    // the file's own number on its volume (a new file gets a new one)
    std::uint64_t volume = 0;      // the volume's serial number
    std::uint64_t generation = 0;  // counts every replace made by any keypad running now
    bool operator==(const Stamp& o) const {
      return size == o.size && written == o.written && created == o.created && identity == o.identity &&
             volume == o.volume && generation == o.generation;
    }
    bool operator!=(const Stamp& o) const { return !(*this == o); }
  };

  struct Contents {
    State state = State::kAbsent;
    std::string bytes;
    Stamp stamp;                           // of `bytes`, when kPresent
    FileError error = FileError::kFailed;  // why, when kUnreadable
  };

  virtual ~SettingsFile() = default;

  // Holds off every other load and replace of this file, in this process and
  // in any other (both builds in one folder, two copies started together),
  // until Unlock. False when the file could not be had in reasonable time (a
  // hung keypad holding it); the caller then decides whether to go on.
  virtual bool Lock() = 0;
  virtual void Unlock() = 0;

  // The whole file; kUnchanged, with nothing read, when `known` is given and
  // the file still has that stamp.
  virtual Contents Load(const Stamp* known) = 0;

  // Puts `content` in place of the file. On success the file holds `content`;
  // on failure it holds what it held before. At no moment is it torn or gone.
  virtual FileError Replace(const std::string& content) = 0;
};

// Lock() and Unlock() for one scope.
class SettingsFileLock {
 public:
  explicit SettingsFileLock(SettingsFile& file) : file_(file), held_(file.Lock()) {}
  ~SettingsFileLock() {
    if (held_) file_.Unlock();
  }
  SettingsFileLock(const SettingsFileLock&) = delete;
  SettingsFileLock& operator=(const SettingsFileLock&) = delete;
  bool held() const { return held_; }

 private:
  SettingsFile& file_;
  bool held_;
};

}  // namespace keypad
