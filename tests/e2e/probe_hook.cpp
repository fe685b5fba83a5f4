// A hook library the driver places into the keypad's user-interface thread to
// read what only that process can read: the fonts of its controls (a font
// handle means nothing in another process), its own view of the window's
// extended style, its GDI object count, which system icon a message box
// shows and its thread's keyboard layout. The driver installs the hook on
// that thread and sends the main window the registered message below; the hook
// runs before the window procedure, in the keypad's process, and writes what
// it found into a shared memory block the driver reads afterwards.
#include "probe_hook.h"

#include <windows.h>

#include "gdi_objects.h"
#include "process_windows.h"
// After windows.h, which it needs.
#include <psapi.h>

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

BOOL CALLBACK CountChildWindow(HWND, LPARAM lparam) {
  ++*reinterpret_cast<int*>(lparam);
  return TRUE;
}

// Windows are what most USER objects are, and the ones Wine lets us count.
int UserObjects(int* from_windows) {
  const int n = static_cast<int>(GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS));
  *from_windows = n > 0 ? 0 : 1;
  if (n > 0) return n;
  int count = 0;
  process_windows::ForEachTopWindow(GetCurrentProcessId(), [&](HWND window) {
    ++count;
    EnumChildWindows(window, CountChildWindow, reinterpret_cast<LPARAM>(&count));
    return true;
  });
  return count;
}

// The system's list of every open handle, as NtQuerySystemInformation gives
// it (SystemHandleInformation): Wine answers GetProcessHandleCount with 0 but
// keeps this list in its server.
struct SystemHandle {
  ULONG process;
  BYTE type;
  BYTE flags;
  USHORT value;
  void* object;
  ULONG access;
};
struct SystemHandles {
  ULONG count;
  SystemHandle handles[1];
};
using QuerySystemInformation = LONG(WINAPI*)(int, void*, ULONG, ULONG*);

int HandlesFromSystemList() {
  constexpr int kSystemHandleInformation = 16;
  constexpr LONG kInfoLengthMismatch = static_cast<LONG>(0xC0000004);
  const auto query = reinterpret_cast<QuerySystemInformation>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtQuerySystemInformation")));
  if (!query) return -1;
  for (ULONG size = 1 << 16; size <= (1u << 26); size *= 2) {
    void* buffer = VirtualAlloc(nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    if (!buffer) return -1;
    ULONG needed = 0;
    const LONG status = query(kSystemHandleInformation, buffer, size, &needed);
    int count = -1;
    if (status == 0) {
      const auto* list = static_cast<const SystemHandles*>(buffer);
      count = 0;
      for (ULONG i = 0; i < list->count; ++i) count += list->handles[i].process == GetCurrentProcessId();
    }
    VirtualFree(buffer, 0, MEM_RELEASE);
    if (status != kInfoLengthMismatch) return count;
  }
  return -1;
}

void ReadCounts(probe_hook::Report* report) {
  DWORD handles = 0;
  report->handles = GetProcessHandleCount(GetCurrentProcess(), &handles) && handles > 0
                        ? static_cast<int>(handles)
                        : HandlesFromSystemList();
  report->user_objects = UserObjects(&report->user_from_windows);
  report->threads = process_windows::ThreadCount(GetCurrentProcessId());
  PROCESS_MEMORY_COUNTERS_EX memory{};
  memory.cb = sizeof memory;
  if (GetProcessMemoryInfo(GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&memory),
                           sizeof memory)) {
    report->working_set = memory.WorkingSetSize;
    // The commit charge; Wine fills in only its older name.
    report->private_bytes = memory.PrivateUsage ? memory.PrivateUsage : memory.PagefileUsage;
  } else {
    report->working_set = report->private_bytes = ~0ull;
  }
}

int IconWidth(HWND window, WPARAM which) {
  HICON icon = reinterpret_cast<HICON>(SendMessageW(window, WM_GETICON, which, 0));
  ICONINFO info{};
  if (!icon || !GetIconInfo(icon, &info)) return 0;
  BITMAP bitmap{};
  const HBITMAP picture = info.hbmColor ? info.hbmColor : info.hbmMask;
  const int width = GetObjectW(picture, sizeof bitmap, &bitmap) ? bitmap.bmWidth : 0;
  if (info.hbmColor) DeleteObject(info.hbmColor);
  if (info.hbmMask) DeleteObject(info.hbmMask);
  return width;
}

// What painting the window's client area puts at `at`: its background
// (WM_ERASEBKGND), then the rest of it (WM_PRINTCLIENT), drawn into a bitmap
// of the area's size rather than onto the screen.
COLORREF PaintedPixel(HWND window, POINT at) {
  RECT client{};
  GetClientRect(window, &client);
  if (at.x < 0 || at.y < 0 || at.x >= client.right || at.y >= client.bottom) return CLR_INVALID;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = client.right;
  info.bmiHeader.biHeight = -client.bottom;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HDC dc = CreateCompatibleDC(nullptr);
  COLORREF colour = CLR_INVALID;
  if (bitmap && dc) {
    HGDIOBJ before = SelectObject(dc, bitmap);
    SendMessageW(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    SendMessageW(window, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
    GdiFlush();
    colour = GetPixel(dc, at.x, at.y);
    SelectObject(dc, before);
  }
  if (dc) DeleteDC(dc);
  if (bitmap) DeleteObject(bitmap);
  return colour;
}

void ListModules(probe_hook::Report* report) {
  HMODULE modules[probe_hook::kMaxModules];
  DWORD needed = 0;
  report->module_count = 0;
  if (!EnumProcessModules(GetCurrentProcess(), modules, sizeof modules, &needed)) return;
  const int count = static_cast<int>(needed / sizeof(HMODULE));
  for (int i = 0; i < count && i < probe_hook::kMaxModules; ++i) {
    wchar_t* path = report->modules[report->module_count];
    if (GetModuleFileNameW(modules[i], path, MAX_PATH) > 0) ++report->module_count;
  }
}

// This thread's keyboard layout and the scan code of every virtual key in it.
void ReadLayout(probe_hook::Report* report) {
  const HKL layout = GetKeyboardLayout(0);
  report->layout = reinterpret_cast<UINT_PTR>(layout);
  for (UINT vk = 0; vk < 256; ++vk) {
    report->layout_scans[vk] = static_cast<BYTE>(MapVirtualKeyExW(vk, MAPVK_VK_TO_VSC, layout));
  }
}

// ---- a touch screen ----------------------------------------------------------------

// GetPointerType as Windows answers it on a machine with a touch screen.
BOOL WINAPI TouchScreenPointerType(UINT32 pointer, DWORD* type) {
  if (!type) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  constexpr DWORD kTouch = 2, kMouse = 4;  // PT_TOUCH, PT_MOUSE
  *type = pointer >= probe_hook::kFirstTouchPointer && pointer <= probe_hook::kLastTouchPointer ? kTouch : kMouse;
  return TRUE;
}

// Makes the system's own GetPointerType in this process jump to the one
// above, however the program reached it (by name or by import). This library
// is pinned first: the jump must not outlive it when the driver unhooks.
bool StandInForTouchScreen() {
  HMODULE self = nullptr;
  if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_PIN,
                          reinterpret_cast<LPCWSTR>(&TouchScreenPointerType), &self)) {
    return false;
  }
  auto* entry = reinterpret_cast<BYTE*>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetPointerType")));
  if (!entry) return false;
  const auto target = reinterpret_cast<ULONG_PTR>(&TouchScreenPointerType);
#ifdef _WIN64
  // mov rax, target; jmp rax
  BYTE jump[12] = {0x48, 0xB8};
  memcpy(jump + 2, &target, sizeof target);
  jump[10] = 0xFF;
  jump[11] = 0xE0;
#else
  // jmp rel32
  BYTE jump[5] = {0xE9};
  const auto relative = static_cast<LONG>(target - (reinterpret_cast<ULONG_PTR>(entry) + sizeof jump));
  memcpy(jump + 1, &relative, sizeof relative);
#endif
  DWORD old = 0;
  if (!VirtualProtect(entry, sizeof jump, PAGE_EXECUTE_READWRITE, &old)) return false;
  memcpy(entry, jump, sizeof jump);
  VirtualProtect(entry, sizeof jump, old, &old);
  FlushInstructionCache(GetCurrentProcess(), entry, sizeof jump);
  return true;
}

void WriteReport(HWND window) {
  HANDLE mapping = OpenFileMappingW(FILE_MAP_WRITE, FALSE, probe_hook::kMappingName);
  if (!mapping) return;
  auto* report = static_cast<probe_hook::Report*>(
      MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, sizeof(probe_hook::Report)));
  if (report && report->ask == probe_hook::kPaint) {
    report->painted = PaintedPixel(window, report->paint_at);
    report->done = 1;
  } else if (report && report->ask == probe_hook::kModules) {
    ListModules(report);
    report->done = 1;
  } else if (report && report->ask == probe_hook::kTouchScreen) {
    report->touch_screen = StandInForTouchScreen() ? 1 : 0;
    report->done = 1;
    UnmapViewOfFile(report);
  } else if (report && report->ask == probe_hook::kLayout) {
    ReadLayout(report);
    report->done = 1;
    UnmapViewOfFile(report);
  } else if (report) {
    if (report->change_dpi > 0) {
      RECT suggested = report->suggested;
      constexpr UINT kDpiChanged = 0x02E0;  // WM_DPICHANGED
      SendMessageW(window, kDpiChanged, MAKEWPARAM(report->change_dpi, report->change_dpi),
                   reinterpret_cast<LPARAM>(&suggested));
    }
    report->count = 0;
    report->ex_style = GetWindowLongW(window, GWL_EXSTYLE);
    report->gdi_objects = gdi_objects::Count();
    report->system_icon = SystemIconOf(window);
    report->big_icon = IconWidth(window, ICON_BIG);
    report->small_icon = IconWidth(window, ICON_SMALL);
    ReadCounts(report);
    Collect collect{report};
    EnumChildWindows(window, CollectChild, reinterpret_cast<LPARAM>(&collect));
    report->done = 1;
    UnmapViewOfFile(report);
  }
  CloseHandle(mapping);
}

// Counts a move of the watched window in the driver's block, opened anew each
// time: each watch of the driver is a block of its own.
void CountZOrderMove(HWND window) {
  HANDLE mapping = OpenFileMappingW(FILE_MAP_WRITE, FALSE, probe_hook::kZOrderMappingName);
  if (!mapping) return;
  auto* block = static_cast<probe_hook::ZOrderMoves*>(
      MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, sizeof(probe_hook::ZOrderMoves)));
  if (block) {
    if (block->window == window) InterlockedIncrement(&block->moves);
    UnmapViewOfFile(block);
  }
  CloseHandle(mapping);
}

}  // namespace

extern "C" __declspec(dllexport) LRESULT CALLBACK ProbeWatchZOrder(int code, WPARAM wparam, LPARAM lparam) {
  if (code == HC_ACTION) {
    const auto* message = reinterpret_cast<const CWPSTRUCT*>(lparam);
    if (message->message == WM_WINDOWPOSCHANGING) {
      const auto* pos = reinterpret_cast<const WINDOWPOS*>(message->lParam);
      if (!(pos->flags & SWP_NOZORDER)) CountZOrderMove(message->hwnd);
    }
  }
  return CallNextHookEx(nullptr, code, wparam, lparam);
}

extern "C" __declspec(dllexport) LRESULT CALLBACK ProbeCallWndProc(int code, WPARAM wparam, LPARAM lparam) {
  if (code == HC_ACTION) {
    const auto* message = reinterpret_cast<const CWPSTRUCT*>(lparam);
    if (message->message == ReportMessage()) WriteReport(message->hwnd);
  }
  return CallNextHookEx(nullptr, code, wparam, lparam);
}
