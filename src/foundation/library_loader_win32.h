// The system's library loader behind LibraryLoader.
#pragma once

#include "foundation/library_binding.h"

namespace keypad {

class Win32LibraryLoader : public LibraryLoader {
 public:
  bool CanRestrictSearch() override;
  bool SearchSystemFolderByDefault() override;
  void DropCurrentDirectoryFromSearch() override;
  std::wstring SystemFolder() override;
  Module Load(const std::wstring& path, Imports imports) override;
  void* Find(Module module, const std::string& entry) override;
  void Free(Module module) override;
};

// The one the program uses.
LibraryLoader& ProcessLibraryLoader();

}  // namespace keypad
