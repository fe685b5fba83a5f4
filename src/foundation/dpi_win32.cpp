#include "foundation/dpi_win32.h"

#include "foundation/bind_by_name_win32.h"
#include "foundation/dpi_rule.h"

namespace keypad {

namespace {

using GetDpiForMonitorFn = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
using GetSystemMetricsForDpiFn = int(WINAPI*)(int, UINT);
using AdjustWindowRectExForDpiFn = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
constexpr int kEffectiveDpi = 0;  // MDT_EFFECTIVE_DPI

// Taken by name from the system folder: they are missing on older Windows,
// where the program must still start.
template <typename Fn>
Fn SystemFunction(const char* library, const char* entry) {
  Fn function;
  FindSystemFunction(&function, library, entry);
  return function;
}

}  // namespace

int SystemDpi() {
  static const int dpi = [] {
    HDC screen = GetDC(nullptr);
    const int value = screen ? GetDeviceCaps(screen, LOGPIXELSY) : kBaseDpi;
    if (screen) ReleaseDC(nullptr, screen);
    return value > 0 ? value : kBaseDpi;
  }();
  return dpi;
}

// Windows 8.1 and later; else the system DPI (Windows 7 knows no other).
int MonitorDpi(HMONITOR monitor) {
  static const auto get_dpi = SystemFunction<GetDpiForMonitorFn>("shcore", "GetDpiForMonitor");
  UINT x = 0, y = 0;
  if (get_dpi && monitor && get_dpi(monitor, kEffectiveDpi, &x, &y) == S_OK && y > 0)
    return static_cast<int>(y);
  return SystemDpi();
}

int PrimaryMonitorDpi() {
  return MonitorDpi(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY));
}

int WindowDpi(HWND window) {
  // Windows 10 (1607) and later know each window's own; before, the monitor's.
  static const auto get_dpi = SystemFunction<GetDpiForWindowFn>("user32", "GetDpiForWindow");
  const UINT dpi = get_dpi ? get_dpi(window) : 0;
  return dpi > 0 ? static_cast<int>(dpi) : MonitorDpi(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST));
}

int SystemMetricForDpi(int index, int dpi) {
  static const auto get_metric = SystemFunction<GetSystemMetricsForDpiFn>("user32", "GetSystemMetricsForDpi");
  if (get_metric) return get_metric(index, static_cast<UINT>(dpi));
  return ScaleBetweenDpis(GetSystemMetrics(index), SystemDpi(), dpi);
}

// Windows 10 (1607) and later draw a per-monitor aware window's frame at the
// window's DPI. Before, at the system's on every monitor (Windows 8.1 scales
// no frame, Windows 7 knows one DPI), which is what the plain call gives.
FrameThickness WindowFrameAt(HWND window, int dpi) {
  static const auto adjust = SystemFunction<AdjustWindowRectExForDpiFn>("user32", "AdjustWindowRectExForDpi");
  const DWORD style = static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE));
  const DWORD ex_style = static_cast<DWORD>(GetWindowLongW(window, GWL_EXSTYLE));
  RECT r{0, 0, 0, 0};
  const BOOL adjusted = adjust ? adjust(&r, style, FALSE, ex_style, static_cast<UINT>(dpi))
                               : AdjustWindowRectEx(&r, style, FALSE, ex_style);
  if (!adjusted) return {};
  return {-r.left, -r.top, r.right, r.bottom};
}

HFONT CreateGuiFontForDpi(int dpi) {
  LOGFONTW lf = {};
  if (dpi == SystemDpi() || !GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof lf, &lf)) return nullptr;
  lf.lfHeight = ScaleBetweenDpis(lf.lfHeight, SystemDpi(), dpi);
  lf.lfWidth = 0;
  return CreateFontIndirectW(&lf);
}

}  // namespace keypad
