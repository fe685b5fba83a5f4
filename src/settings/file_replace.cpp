#include "settings/file_replace.h"

namespace keypad {
namespace {

bool Exists(FileSteps& steps, const std::wstring& path) {
  return steps.Look(path) != FileSteps::Kind::kMissing;
}

// After a failed swap: whatever the swap did, end with the old file or the
// new one under the settings name, and say which.
SaveError RecoverFromSwap(FileSteps& steps, const SettingsPaths& paths, const std::wstring& temp,
                          const std::string& content, SaveError swap_error) {
  const bool file = Exists(steps, paths.file);
  const bool fresh = Exists(steps, temp);
  const bool backup = Exists(steps, paths.backup);
  if (file) {
    if (!fresh) {
      // The new file took the name and only a later part of the swap failed;
      // believe it only after reading it back.
      const SettingsFile::Contents now = steps.Read(paths.file, nullptr);
      if (now.state == SettingsFile::State::kPresent && now.bytes == content) {
        if (backup) steps.Remove(paths.backup);
        return SaveError::kNone;
      }
      return swap_error;
    }
    // Nothing moved (or the system put the old file back): the new one goes.
    steps.Remove(temp);
    if (backup) steps.Remove(paths.backup);  // a copy; the old file is in place
    return swap_error;
  }
  if (fresh) {
    // The old file is out of the way: finish the swap by hand.
    if (steps.Move(temp, paths.file) == SaveError::kNone) {
      if (backup) steps.Remove(paths.backup);
      return SaveError::kNone;
    }
    // Put the old file back; only once it is back is the new one expendable.
    if (backup && steps.Move(paths.backup, paths.file) == SaveError::kNone) steps.Remove(temp);
    // Otherwise both stay: the old one under the backup name (loads find it
    // there), the new one under its own, the only copy of this change.
    return swap_error;
  }
  // The new file is gone and no file has the name: bring the old one back.
  if (backup) steps.Move(paths.backup, paths.file);
  return swap_error;
}

}  // namespace

SettingsPaths PathsOf(const std::wstring& file) {
  return {file, file + L".replacing"};
}

SettingsFile::Contents LoadSettingsFile(FileSteps& steps, const SettingsPaths& paths,
                                        const SettingsFile::Stamp* known) {
  SettingsFile::Contents contents = steps.Read(paths.file, known);
  if (contents.state != SettingsFile::State::kAbsent) return contents;
  SettingsFile::Contents left = steps.Read(paths.backup, known);
  return left.state == SettingsFile::State::kAbsent ? contents : left;
}

SaveError ReplaceSettingsFile(FileSteps& steps, const SettingsPaths& paths, const std::string& content) {
  const FileSteps::Kind kind = steps.Look(paths.file);
  switch (kind) {
    case FileSteps::Kind::kReadOnlyFile:
      // The user's way to freeze the settings; a rename would get past it.
      return SaveError::kReadOnly;
    case FileSteps::Kind::kOther:
      return SaveError::kFailed;
    case FileSteps::Kind::kMissing:
    case FileSteps::Kind::kFile:
      break;
  }
  std::wstring temp;
  const SaveError written = steps.WriteTemp(paths.file, content, &temp);
  if (written != SaveError::kNone) return written;

  if (kind == FileSteps::Kind::kMissing) {
    // No file to keep: the new one simply takes the name.
    const SaveError moved = steps.Move(temp, paths.file);
    if (moved != SaveError::kNone) {
      steps.Remove(temp);
      return moved;
    }
    // An old file a failed swap had left is now out of date.
    if (Exists(steps, paths.backup)) steps.Remove(paths.backup);
    return SaveError::kNone;
  }

  const SaveError swapped = steps.Swap(paths.file, temp, paths.backup);
  if (swapped == SaveError::kNone) {
    steps.Remove(paths.backup);
    return SaveError::kNone;
  }
  return RecoverFromSwap(steps, paths, temp, content, swapped);
}

}  // namespace keypad
