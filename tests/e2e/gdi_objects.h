// The GDI objects the calling process holds, for the leak checks of the probe
// hook (inside the keypad) and of the skin engine's own demo.
#pragma once

#include <windows.h>

#include <cstddef>

namespace gdi_objects {

// The process environment block, read from the thread's segment register:
// NtCurrentTeb() would do, but GCC misreads its inline access as out of bounds.
inline const BYTE* CurrentPeb() {
  const BYTE* peb;
#if defined(__x86_64__)
  asm("movq %%gs:0x60, %0" : "=r"(peb));
#elif defined(__i386__)
  asm("movl %%fs:0x30, %0" : "=r"(peb));
#else
#error "no PEB access for this processor"
#endif
  return peb;
}

// GetGuiResources answers 0 under Wine; there the process's GDI handle table
// (PEB->GdiSharedHandleTable: 24-byte entries on both architectures, byte 14
// the object type, 0 for a free slot) counts them. Returns -1 when neither works.
inline int Count() {
  int n = static_cast<int>(GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS));
  if (n > 0) return n;
  constexpr std::size_t kGdiSharedHandleTable = sizeof(void*) == 8 ? 0xF8 : 0x94;
  const BYTE* table = *reinterpret_cast<const BYTE* const*>(CurrentPeb() + kGdiSharedHandleTable);
  if (table == nullptr) return -1;
  for (int i = 0; i < 0x10000; ++i) n += table[i * 24 + 14] != 0;
  return n;
}

}  // namespace gdi_objects
