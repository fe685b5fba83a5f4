// Where the program takes libraries from at run time. It runs elevated
// (requireAdministrator), so any DLL it loads runs with administrator rights:
// it must never be one that somebody without those rights could put where the
// system's loader looks. That rules out the current directory and the folders
// of PATH for everything, and the exe's own folder for the system's libraries
// (anything not pinned as a "known DLL" is looked for there first). The skin
// engine is ours and lives beside the exe; it is taken from there and from
// nowhere else. The imports of whatever is loaded are looked for in its own
// folder and the system folder only; the engine imports nothing but the
// system's known DLLs (tests/binaries/check-build holds it to that), which
// are never looked for at all.
#pragma once

#include <string>

namespace keypad {

// The system's library loader, reduced to what the program needs.
class LibraryLoader {
 public:
  using Module = void*;

  // Where the imports of a library being loaded are looked for.
  enum class Imports {
    kOwnAndSystemFolder,  // the library's folder, then the system folder
    kAlteredSearchPath,   // the library's folder, then the system's old search order (older systems)
  };

  virtual ~LibraryLoader() = default;
  // Whether the loader can be told to search the system folder only (Windows
  // 8 and later; Windows 7 and Vista with update KB2533623); if not, only
  // kAlteredSearchPath works.
  virtual bool CanRestrictSearch() = 0;
  // From now on, loads by a bare name look in the system folder only.
  virtual bool SearchSystemFolderByDefault() = 0;
  // Takes the current directory out of the search order (older systems).
  virtual void DropCurrentDirectoryFromSearch() = 0;
  // The system folder, without a trailing backslash; empty if unknown.
  virtual std::wstring SystemFolder() = 0;
  // Loads the file at `path`; null if it cannot.
  virtual Module Load(const std::wstring& path, Imports imports) = 0;
  virtual void* Find(Module module, const std::string& entry) = 0;
  virtual void Free(Module module) = 0;
};

// The first thing the process does: every later load by a bare name (also
// those the system's own libraries make for us) searches the system folder
// alone where the system can do that, and at least never the current
// directory where it cannot.
void RestrictLibrarySearch(LibraryLoader& loader);

// `entry` of the library file `file` in `folder` (a full path), loaded from
// there alone; null when it is not there or lacks the entry (it is then
// freed again). A file name without an extension gets ".dll".
void* BindOwnLibrary(LibraryLoader& loader, const std::wstring& folder, const std::wstring& file,
                     const std::string& entry);

// `entry` of the system's library `file`, loaded from the system folder
// alone; null when that fails.
void* BindSystemLibrary(LibraryLoader& loader, const std::wstring& file, const std::string& entry);

// Whether `path` names a file without any search: a drive letter, a colon and
// a backslash, or a UNC path (two backslashes). A relative path ("x.dll",
// "run\x.dll") or one relative to the current drive ("\x.dll", "C:x.dll")
// would be found through the current directory.
bool IsFullPath(const std::wstring& path);

}  // namespace keypad
