// The program's load configuration: the DLLs that the loader maps to resolve
// the program's imports, and the DLLs those import in turn, are looked for in
// the system folder only, never in the program's own folder, where somebody
// without administrator rights might have put a DLL of the same name for the
// elevated keypad to run before its first line. SetDefaultDllDirectories at
// the start of the program covers only what is loaded after it.
//
// Windows (10 version 1607 and later) reads this from the PE load-configuration
// directory, which points at the structure named `_load_config_used`. The
// linker leaves that directory empty, so the build points it here after the
// link (tools/set_load_config); tests/binaries/check-build reads the field back
// from the finished programs. Older Windows ignore the field.
#include <windows.h>

#include <cstddef>

namespace {

// Everything else stays zero, as in a program built without /GS, /SAFESEH or
// /guard:cf: no security cookie, no table of exception handlers (on x86 the
// loader then treats every handler as before), no control-flow guard. Size
// covers the fields Windows 7 knew, the SafeSEH ones included.
constexpr IMAGE_LOAD_CONFIG_DIRECTORY LoadConfiguration() {
  IMAGE_LOAD_CONFIG_DIRECTORY config{};
  config.Size = sizeof config;
  // DependentLoadFlags, called Reserved1 in this MinGW-w64's winnt.h.
  config.Reserved1 = LOAD_LIBRARY_SEARCH_SYSTEM32;
  return config;
}

// Where Windows and tests/binaries/check-build read the field.
static_assert(offsetof(IMAGE_LOAD_CONFIG_DIRECTORY, Reserved1) == (sizeof(void*) == 8 ? 0x4E : 0x36),
              "DependentLoadFlags is at 0x36 (x86) or 0x4E (x86-64)");
static_assert(sizeof(IMAGE_LOAD_CONFIG_DIRECTORY) == (sizeof(void*) == 8 ? 0x70 : 0x48),
              "the structure ends with SEHandlerTable and SEHandlerCount");

}  // namespace

// The name the linkers look for (with the leading underscore of C names on x86).
extern "C" const IMAGE_LOAD_CONFIG_DIRECTORY _load_config_used = LoadConfiguration();
