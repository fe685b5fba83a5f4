// Entry points of outside libraries taken by name at their first call. When a
// binding cannot be made the program shows the failure box and ends with -1.
// Where each library may come from: foundation/library_binding.h.
#pragma once

#include <windows.h>

#include <string>

namespace keypad {

// At process start, before any library is loaded at run time.
void RestrictLibrarySearch();

// A function of a system library ("user32", "winmm.dll"), loaded from the
// system folder alone: the program runs elevated, and a DLL planted beside it
// must not run with administrator rights.
FARPROC BindSystemFunction(const char* library, const char* entry);
// The same without the failure box: null when it cannot be bound.
FARPROC FindSystemFunction(const char* library, const char* entry);

// FindSystemFunction into a typed pointer (`decltype(&::waveOutOpen)` ...):
// false, and the pointer null, when it cannot be bound.
template <typename Function>
bool FindSystemFunction(Function* function, const char* library, const char* entry) {
  *function = reinterpret_cast<Function>(reinterpret_cast<void*>(FindSystemFunction(library, entry)));
  return *function != nullptr;
}

// A function of a library of ours, loaded from `run_directory` alone: never
// by its bare name, which would search the current directory and PATH.
FARPROC BindLibraryFunction(const std::wstring& run_directory, const char* library, const char* entry);

// "运行时出错!" ... with the library and entry names; ends the process with -1.
[[noreturn]] void FailBinding(const char* library, const char* entry);

}  // namespace keypad
