/*
 * Win32 side of library_binding: every call goes through ProcessLibraryLoader, widens the narrow
 * library name, and casts the address found to FARPROC. The Bind functions end the process through
 * FailBinding when the address is null, while FindSystemFunction hands the null back.
 */
#include "foundation/bind_by_name_win32.h"

#include "foundation/library_binding.h"
#include "foundation/library_loader_win32.h"
#include "foundation/text_win32.h"

namespace keypad {

void RestrictLibrarySearch() {
  RestrictLibrarySearch(ProcessLibraryLoader());
}

FARPROC FindSystemFunction(const char* library, const char* entry) {
  return reinterpret_cast<FARPROC>(BindSystemLibrary(ProcessLibraryLoader(), Widen(library), entry));
}

FARPROC BindSystemFunction(const char* library, const char* entry) {
  FARPROC proc = FindSystemFunction(library, entry);
  if (!proc) FailBinding(library, entry);
  return proc;
}

FARPROC BindLibraryFunction(const std::wstring& run_directory, const char* library, const char* entry) {
  FARPROC proc =
      reinterpret_cast<FARPROC>(BindOwnLibrary(ProcessLibraryLoader(), run_directory, Widen(library), entry));
  if (!proc) FailBinding(library, entry);
  return proc;
}

void FailBinding(const char* library, const char* entry) {
  const std::string text = std::string("运行时出错!\r\n\r\n错误信息：无法找到指定DLL库文件“") + library +
                           "”中的输出命令“" + entry + "”\r\n";
  MessageBoxW(nullptr, Widen(text).c_str(), Widen("错误").c_str(), MB_OK | MB_ICONERROR);
  // The exit code is 0xFFFFFFFF, which reads as -1 when taken as a signed int.
  ExitProcess(static_cast<UINT>(-1));
}

}  // namespace keypad
