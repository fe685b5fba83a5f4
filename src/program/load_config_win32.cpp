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
//
// The structure is written out here, field by field as Windows reads it,
// rather than taken from the toolchain's winnt.h, whose name for this field
// and whose length of the whole differ from one release to the next.
#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace {

// The fields Windows 7 knew, the SafeSEH ones included, for x86. Fields of
// pointer size follow the machine.
struct LoadConfig32 {
  std::uint32_t size;
  std::uint32_t time_date_stamp;
  std::uint16_t major_version, minor_version;
  std::uint32_t global_flags_clear, global_flags_set, critical_section_default_timeout;
  std::uint32_t de_commit_free_block_threshold, de_commit_total_free_threshold, lock_prefix_table;
  std::uint32_t maximum_allocation_size, virtual_memory_threshold;
  std::uint32_t process_heap_flags;
  std::uint32_t process_affinity_mask;
  std::uint16_t csd_version;
  std::uint16_t dependent_load_flags;
  std::uint32_t edit_list, security_cookie, se_handler_table, se_handler_count;
};

// The same for x86-64, where the affinity mask comes before the heap flags.
struct LoadConfig64 {
  std::uint32_t size;
  std::uint32_t time_date_stamp;
  std::uint16_t major_version, minor_version;
  std::uint32_t global_flags_clear, global_flags_set, critical_section_default_timeout;
  std::uint64_t de_commit_free_block_threshold, de_commit_total_free_threshold, lock_prefix_table;
  std::uint64_t maximum_allocation_size, virtual_memory_threshold;
  std::uint64_t process_affinity_mask;
  std::uint32_t process_heap_flags;
  std::uint16_t csd_version;
  std::uint16_t dependent_load_flags;
  std::uint64_t edit_list, security_cookie, se_handler_table, se_handler_count;
};

using LoadConfig = std::conditional_t<sizeof(void*) == 8, LoadConfig64, LoadConfig32>;

// Where Windows and tests/binaries/check-build read the field.
static_assert(offsetof(LoadConfig32, dependent_load_flags) == 0x36 && sizeof(LoadConfig32) == 0x48,
              "x86: DependentLoadFlags at 0x36, the structure 0x48 bytes long");
static_assert(offsetof(LoadConfig64, dependent_load_flags) == 0x4E && sizeof(LoadConfig64) == 0x70,
              "x86-64: DependentLoadFlags at 0x4E, the structure 0x70 bytes long");
static_assert(std::is_standard_layout_v<LoadConfig> && std::is_trivial_v<LoadConfig>, "laid out as written");

// Everything else stays zero, as in a program built without /GS, /SAFESEH or
// /guard:cf: no security cookie, no table of exception handlers (on x86 the
// loader then treats every handler as before), no control-flow guard.
constexpr LoadConfig LoadConfiguration() {
  LoadConfig config{};
  config.size = sizeof config;
  config.dependent_load_flags = LOAD_LIBRARY_SEARCH_SYSTEM32;
  return config;
}

}  // namespace

// The name the linkers look for (with the leading underscore of C names on x86).
extern "C" const LoadConfig _load_config_used = LoadConfiguration();
