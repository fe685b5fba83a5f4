#include "foundation/library_loader_win32.h"

#include <windows.h>

namespace keypad {
namespace {

// kernel32 is in every process from its start and cannot be replaced by a
// file of the same name, so asking it for its functions by name is safe.
FARPROC Kernel32Function(const char* name) {
  HMODULE kernel32 = GetModuleHandleW(L"kernel32.dll");
  return kernel32 ? GetProcAddress(kernel32, name) : nullptr;
}

}  // namespace

bool Win32LibraryLoader::CanRestrictSearch() {
  // The update that brought the LOAD_LIBRARY_SEARCH_* flags to Windows 7 and
  // Vista brought AddDllDirectory with them: its presence is the documented
  // test for the flags.
  static const bool available = Kernel32Function("AddDllDirectory") != nullptr;
  return available;
}

bool Win32LibraryLoader::SearchSystemFolderByDefault() {
  using SetDefaultDllDirectoriesFn = BOOL(WINAPI*)(DWORD);
  const auto set_default = reinterpret_cast<SetDefaultDllDirectoriesFn>(
      reinterpret_cast<void*>(Kernel32Function("SetDefaultDllDirectories")));
  return set_default && set_default(LOAD_LIBRARY_SEARCH_SYSTEM32);
}

void Win32LibraryLoader::DropCurrentDirectoryFromSearch() {
  SetDllDirectoryW(L"");
}

std::wstring Win32LibraryLoader::SystemFolder() {
  wchar_t folder[MAX_PATH];
  const UINT n = GetSystemDirectoryW(folder, MAX_PATH);
  if (n == 0 || n >= MAX_PATH) return std::wstring();
  std::wstring text(folder, n);
  if (!text.empty() && text.back() == L'\\') text.pop_back();
  return text;
}

LibraryLoader::Module Win32LibraryLoader::Load(const std::wstring& path, Imports imports) {
  const DWORD flags = imports == Imports::kOwnAndSystemFolder
                          ? LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32
                          : LOAD_WITH_ALTERED_SEARCH_PATH;
  return LoadLibraryExW(path.c_str(), nullptr, flags);
}

void* Win32LibraryLoader::Find(Module module, const std::string& entry) {
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(module), entry.c_str()));
}

void Win32LibraryLoader::Free(Module module) {
  FreeLibrary(static_cast<HMODULE>(module));
}

LibraryLoader& ProcessLibraryLoader() {
  static Win32LibraryLoader loader;
  return loader;
}

}  // namespace keypad
