/*
 * Resolves an exported function by library and entry name, from a system library (already loaded,
 * or loaded from System32 only) or from one looked for beside the program first. Every failure
 * goes to FailBinding, so a caller gets back either a non-null pointer or no return at all.
 */
#include "app/bind_by_name_win32.h"

#include "app/text_win32.h"

namespace keypad {

FARPROC BindSystemFunction(const char* library, const char* entry) {
  const std::wstring name = Widen(library);
  HMODULE module = GetModuleHandleW(name.c_str());
  if (!module) module = LoadLibraryExW(name.c_str(), nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  FARPROC proc = module ? GetProcAddress(module, entry) : nullptr;
  if (!proc) FailBinding(library, entry);
  return proc;
}

FARPROC BindLibraryFunction(const std::wstring& run_directory, const char* library, const char* entry) {
  const std::wstring name = Widen(library);
  // The file in the run directory is tried before the search order, so for L"C:\k" and "x.dll" it
  // tries L"C:\k\x.dll" first, then "x.dll".
  HMODULE module = LoadLibraryW((run_directory + L"\\" + name).c_str());
  if (!module) module = LoadLibraryW(name.c_str());
  FARPROC proc = module ? GetProcAddress(module, entry) : nullptr;
  if (!proc) {
    // The library this call just loaded has no entry of that name, so it is released before the
    // process ends.
    if (module) FreeLibrary(module);
    FailBinding(library, entry);
  }
  return proc;
}

void FailBinding(const char* library, const char* entry) {
  const std::string text = std::string("运行时出错!\r\n\r\n错误信息：无法找到指定DLL库文件“") + library +
                           "”中的输出命令“" + entry + "”\r\n";
  MessageBoxW(nullptr, Widen(text).c_str(), Widen("错误").c_str(), MB_OK | MB_ICONERROR);
  ExitProcess(static_cast<UINT>(-1));
}

}  // namespace keypad
