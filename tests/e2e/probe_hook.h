// What the hook library inside the keypad reports to the driver. Another
// process cannot read a font handle, and under Wine it does not see the
// topmost bit of a window leave when the window leaves the topmost band.
#pragma once

#include <windows.h>

namespace probe_hook {

constexpr wchar_t kReportMessage[] = L"KeypadE2EProbeReport";
constexpr wchar_t kMappingName[] = L"KeypadE2EProbeFonts";
constexpr int kMaxControls = 128;

struct ControlFont {
  int id;
  UINT_PTR handle;
  int readable;
  int is_stock_gui_font;
  LOGFONTW font;
};

struct Report {
  int done;
  LONG ex_style;  // of the window the message went to, as its own process sees it
  int count;
  ControlFont controls[kMaxControls];
};

}  // namespace probe_hook
