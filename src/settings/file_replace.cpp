#include "settings/file_replace.h"

namespace keypad {

FileError ReplaceSettingsFile(FileSteps& steps, const std::wstring& file, const std::string& content) {
  switch (steps.Look(file)) {
    case FileSteps::Kind::kReadOnlyFile:
      // The user's way to freeze the settings; a rename would get past it.
      return FileError::kReadOnly;
    case FileSteps::Kind::kOther:
      return FileError::kFailed;
    case FileSteps::Kind::kMissing:
    case FileSteps::Kind::kFile:
      break;
  }
  std::wstring temp;
  const FileError written = steps.WriteTemp(file, content, &temp);
  if (written != FileError::kNone) return written;
  const FileError moved = steps.Move(temp, file);
  if (moved != FileError::kNone) {
    // The old file never left its name; the new one is of no use now.
    steps.Remove(temp);
    return moved;
  }
  return FileError::kNone;
}

}  // namespace keypad
