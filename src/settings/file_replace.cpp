#include "settings/file_replace.h"

namespace keypad {

SaveError ReplaceSettingsFile(FileSteps& steps, const std::wstring& file, const std::string& content) {
  switch (steps.Look(file)) {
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
  const SaveError written = steps.WriteTemp(file, content, &temp);
  if (written != SaveError::kNone) return written;
  const SaveError moved = steps.Move(temp, file);
  if (moved != SaveError::kNone) {
    // The old file never left its name; the new one is of no use now.
    steps.Remove(temp);
    return moved;
  }
  return SaveError::kNone;
}

}  // namespace keypad
