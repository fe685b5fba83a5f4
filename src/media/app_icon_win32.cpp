#include "media/app_icon_win32.h"

#include "media/resource_ids.h"

namespace keypad {

HICON LoadAppIcon(HINSTANCE instance, int size) {
  return static_cast<HICON>(
      LoadImageW(instance, MAKEINTRESOURCEW(IDI_KEYPAD), IMAGE_ICON, size, size, LR_DEFAULTCOLOR));
}

}  // namespace keypad
