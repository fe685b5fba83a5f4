// A hook library the driver places into the keypad's user-interface thread to
// read what only that process can read: the fonts of its controls (a font
// handle means nothing in another process), its own view of the window's
// extended style, its GDI object count and which system icon a message box
// shows. The driver installs the hook on
// that thread and sends the main window the registered message below; the hook
// runs before the window procedure, in the keypad's process, and writes what
// it found into a shared memory block the driver reads afterwards.
#include "probe_hook.h"

#include "gdi_objects.h"

#include <windows.h>

namespace {

UINT ReportMessage() {
  return RegisterWindowMessageW(probe_hook::kReportMessage);
}

struct Collect {
  probe_hook::Report* report;
};

BOOL CALLBACK CollectChild(HWND child, LPARAM lparam) {
  auto* report = reinterpret_cast<Collect*>(lparam)->report;
  if (report->count >= probe_hook::kMaxControls) return FALSE;
  probe_hook::ControlFont& out = report->controls[report->count++];
  out.id = GetDlgCtrlID(child);
  HFONT font = reinterpret_cast<HFONT>(SendMessageW(child, WM_GETFONT, 0, 0));
  out.handle = reinterpret_cast<UINT_PTR>(font);
  out.is_stock_gui_font = font == GetStockObject(DEFAULT_GUI_FONT);
  out.readable = font && GetObjectW(font, sizeof out.font, &out.font) == sizeof out.font;
  return TRUE;
}

BOOL CALLBACK FindIcon(HWND child, LPARAM lparam) {
  if ((GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) != SS_ICON) return TRUE;
  *reinterpret_cast<HICON*>(lparam) = reinterpret_cast<HICON>(SendMessageW(child, STM_GETICON, 0, 0));
  return FALSE;
}

// The system icons are shared within a process, so a message box's icon is
// the very handle LoadIcon gives here.
int SystemIconOf(HWND window) {
  HICON icon = nullptr;
  EnumChildWindows(window, FindIcon, reinterpret_cast<LPARAM>(&icon));
  if (icon == nullptr) return probe_hook::kNoSystemIcon;
  if (icon == LoadIconW(nullptr, IDI_ERROR)) return probe_hook::kErrorIcon;
  const LPCWSTR others[] = {IDI_WARNING, IDI_INFORMATION, IDI_QUESTION, IDI_APPLICATION};
  for (LPCWSTR other : others) {
    if (icon == LoadIconW(nullptr, other)) return probe_hook::kOtherSystemIcon;
  }
  return probe_hook::kNoSystemIcon;
}

void WriteReport(HWND window) {
  HANDLE mapping = OpenFileMappingW(FILE_MAP_WRITE, FALSE, probe_hook::kMappingName);
  if (!mapping) return;
  auto* report = static_cast<probe_hook::Report*>(
      MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, sizeof(probe_hook::Report)));
  if (report) {
    report->count = 0;
    report->ex_style = GetWindowLongW(window, GWL_EXSTYLE);
    report->gdi_objects = gdi_objects::Count();
    report->system_icon = SystemIconOf(window);
    Collect collect{report};
    EnumChildWindows(window, CollectChild, reinterpret_cast<LPARAM>(&collect));
    report->done = 1;
    UnmapViewOfFile(report);
  }
  CloseHandle(mapping);
}

}  // namespace

extern "C" __declspec(dllexport) LRESULT CALLBACK ProbeCallWndProc(int code, WPARAM wparam, LPARAM lparam) {
  if (code == HC_ACTION) {
    const auto* message = reinterpret_cast<const CWPSTRUCT*>(lparam);
    if (message->message == ReportMessage()) WriteReport(message->hwnd);
  }
  return CallNextHookEx(nullptr, code, wparam, lparam);
}
