#include "controls/pointer_kind_win32.h"

#include <windows.h>

#include "foundation/bind_by_name_win32.h"

namespace keypad {

pointer::Kind PointerKindOf(std::uint32_t pointer_id) {
  // Bound by name: the program must start on Windows 7, whose user32 has no
  // such entry.
  using GetPointerTypeFn = BOOL(WINAPI*)(UINT32, DWORD*);
  static const GetPointerTypeFn get_type = [] {
    GetPointerTypeFn found = nullptr;
    FindSystemFunction(&found, "user32", "GetPointerType");
    return found;
  }();
  if (!get_type) return pointer::Kind::kOther;
  DWORD type = 0;
  if (!get_type(pointer_id, &type)) return pointer::Kind::kOther;
  return pointer::KindOfInputType(type);
}

}  // namespace keypad
