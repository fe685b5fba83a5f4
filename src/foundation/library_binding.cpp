/*
 * Turns a library name into a full path, under a given folder or the loader's system folder, and
 * loads it only by that path through LibraryLoader, keeping the module only when the entry is
 * found.
 */
#include "foundation/library_binding.h"

namespace keypad {
namespace {

// "user32" is the file user32.dll, as the loader itself would take it.
std::wstring FileName(const std::wstring& library) {
  // Any dot counts as an extension: "winmm.dll" stays as it is, while "user32" becomes
  // "user32.dll".
  return library.find(L'.') == std::wstring::npos ? library + L".dll" : library;
}

// Never by a bare name or a relative path: those are searched for.
void* BindFile(LibraryLoader& loader, const std::wstring& path, const std::string& entry) {
  if (!IsFullPath(path)) return nullptr;
  const auto imports = loader.CanRestrictSearch() ? LibraryLoader::Imports::kOwnAndSystemFolder
                                                  : LibraryLoader::Imports::kAlteredSearchPath;
  LibraryLoader::Module module = loader.Load(path, imports);
  if (!module) return nullptr;
  void* found = loader.Find(module, entry);
  // When the entry is found the module stays loaded, so the returned address remains valid.
  if (!found) loader.Free(module);
  return found;
}

}  // namespace

bool IsFullPath(const std::wstring& path) {
  if (path.size() >= 3 && path[1] == L':' && path[2] == L'\\') {
    const wchar_t drive = path[0];
    return (drive >= L'A' && drive <= L'Z') || (drive >= L'a' && drive <= L'z');
  }
  // A UNC path needs more than the two backslashes themselves.
  return path.size() > 2 && path[0] == L'\\' && path[1] == L'\\';
}

void RestrictLibrarySearch(LibraryLoader& loader) {
  // Where restricting is not available or fails, at least the current directory is taken out of
  // the search.
  if (loader.CanRestrictSearch() && loader.SearchSystemFolderByDefault()) return;
  loader.DropCurrentDirectoryFromSearch();
}

void* BindOwnLibrary(LibraryLoader& loader, const std::wstring& folder, const std::wstring& file,
                     const std::string& entry) {
  return BindFile(loader, folder + L"\\" + FileName(file), entry);
}

void* BindSystemLibrary(LibraryLoader& loader, const std::wstring& file, const std::string& entry) {
  return BindFile(loader, loader.SystemFolder() + L"\\" + FileName(file), entry);
}

}  // namespace keypad
