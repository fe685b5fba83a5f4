// Entry points of outside libraries taken by name at their first call. When a
// binding cannot be made the program shows the failure box and ends with -1.
#pragma once

#include <windows.h>

#include <string>

namespace keypad {

// A function of the system's own user32, which every GUI process has loaded.
// Never loaded from the exe's folder: the program runs elevated, and a DLL
// planted beside it must not run with administrator rights.
FARPROC BindSystemFunction(const char* library, const char* entry);

// A function of a library of ours: first the file in `run_directory`, then
// the bare name through the system's search order.
FARPROC BindLibraryFunction(const std::wstring& run_directory, const char* library, const char* entry);

// "运行时出错!" ... with the library and entry names; ends the process with -1.
[[noreturn]] void FailBinding(const char* library, const char* entry);

}  // namespace keypad
