// The window the keypad types into during the end-to-end runs: an ordinary
// top-level window holding one edit box that keeps the focus. It logs nothing;
// the driver reads the edit box's text with WM_GETTEXT, and the lParam of the
// last key messages its thread got with kKeyMessageLParam.
//
//   target.exe [--at X Y W H] [--topmost] [--keep-on-top]
//
// --at places it (by default at the bottom left, below the keypad); --topmost
// makes it behave like a trading terminal that puts itself into the topmost
// band, above everything, each time it is activated; --keep-on-top makes it
// a program that will not be covered: ten times a second it raises itself
// above any window that overlaps it, and counts the raises in its caption
// ("E2E target raised N").
//
// Posted kOpenPassingWindow, it opens what every terminal opens above other
// windows for a moment: a context menu (TrackPopupMenu), a drop-down or
// candidate list (an unowned topmost pop-up tool window), a tooltip, an alert
// (a topmost, system-modal message box), a bare pop-up, or a window of the
// kinds a terminal's main window may be (a form owned by an empty application
// window, a borderless full-screen window), at a given point of the screen;
// kClosePassingWindow closes it. Sent kLoadLayout, its thread takes another
// keyboard layout, as a user picks one for this program alone.
#include <windows.h>
// After windows.h, which they need.
#include <commctrl.h>
#include <shellapi.h>

#include <cstring>
#include <cwchar>
#include <string>

#include "target.h"

namespace {

using e2e_target::kEditId;
HWND g_edit = nullptr;
HWND g_passing = nullptr;      // the open list, tooltip, pop-up or form
HWND g_empty_owner = nullptr;  // the 0 x 0 application window that owns the form
// The lParam of the last key message of each virtual key: [0] down, [1] up.
LPARAM g_key_lparams[2][256] = {};
bool g_topmost = false;
bool g_keep_on_top = false;
int g_raises = 0;
constexpr UINT_PTR kKeepOnTopTimer = 1;

// Any visible window above this one in the z-order that overlaps it.
bool Covered(HWND window) {
  RECT mine, theirs, common;
  GetWindowRect(window, &mine);
  for (HWND above = GetWindow(window, GW_HWNDPREV); above; above = GetWindow(above, GW_HWNDPREV)) {
    if (IsWindowVisible(above) && GetWindowRect(above, &theirs) && IntersectRect(&common, &mine, &theirs)) {
      return true;
    }
  }
  return false;
}

void OpenMenu(HWND window, POINT at) {
  HMENU menu = CreatePopupMenu();
  AppendMenuW(menu, MF_STRING, 1, L"买入 (buy)");
  AppendMenuW(menu, MF_STRING, 2, L"卖出 (sell)");
  AppendMenuW(menu, MF_STRING, 3, L"撤单 (cancel order)");
  AppendMenuW(menu, MF_STRING, 4, L"加入自选股 (add to watch list)");
  // Returns when the menu closes: a choice, a click elsewhere, or EndMenu.
  TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RETURNCMD | TPM_NONOTIFY, at.x, at.y, 0, window,
                 nullptr);
  DestroyMenu(menu);
}

// As a combo box's list or an input method's candidate window: a bordered
// pop-up of its own, topmost, a tool window, owned by nobody, never active.
HWND OpenList(POINT at) {
  HWND list = CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, L"ListBox", L"",
                              WS_POPUP | WS_BORDER | WS_VSCROLL, at.x, at.y, 160, 120, nullptr, nullptr,
                              GetModuleHandleW(nullptr), nullptr);
  for (const wchar_t* item :
       {L"600000 浦发银行", L"600036 招商银行", L"601318 中国平安", L"000001 平安银行"}) {
    SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
  }
  ShowWindow(list, SW_SHOWNOACTIVATE);
  return list;
}

// A tracking tooltip of the window, shown at a point, as over a quote.
HWND OpenTooltip(HWND window, POINT at) {
  INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_WIN95_CLASSES};
  InitCommonControlsEx(&controls);
  HWND tip = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP,
                             0, 0, 0, 0, window, nullptr, GetModuleHandleW(nullptr), nullptr);
  static wchar_t text[] = L"浦发银行 600000  最新 8.88  涨幅 +1.25%";
  TOOLINFOW info = {};
  info.cbSize = TTTOOLINFOW_V1_SIZE;
  info.uFlags = TTF_TRACK | TTF_ABSOLUTE | TTF_IDISHWND;
  info.hwnd = window;
  info.uId = reinterpret_cast<UINT_PTR>(window);
  info.lpszText = text;
  SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info));
  SendMessageW(tip, TTM_TRACKPOSITION, 0, MAKELPARAM(at.x, at.y));
  SendMessageW(tip, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&info));
  return tip;
}

// A window class of the target's own for the windows below.
const wchar_t* PlainClass() {
  static const wchar_t kPlain[] = L"KeypadE2EPlain";
  static bool registered = false;
  if (!registered) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = kPlain;
    registered = RegisterClassW(&wc) != 0;
  }
  return kPlain;
}

// As an older Delphi program: a shown application window of no size owns
// the main form, which makes itself topmost and is worked in.
HWND OpenFormOfEmptyOwner(POINT at) {
  g_empty_owner = CreateWindowExW(0, PlainClass(), L"E2E application",
                                  WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPSIBLINGS, 0, 0,
                                  0, 0, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  ShowWindow(g_empty_owner, SW_SHOWNOACTIVATE);
  HWND form = CreateWindowExW(WS_EX_TOPMOST, PlainClass(), L"E2E main form", WS_OVERLAPPEDWINDOW, at.x, at.y,
                              220, 160, g_empty_owner, nullptr, GetModuleHandleW(nullptr), nullptr);
  ShowWindow(form, SW_SHOW);
  SetForegroundWindow(form);
  return form;
}

HWND OpenBarePopup(POINT at) {
  HWND popup = CreateWindowExW(WS_EX_TOPMOST, PlainClass(), L"", WS_POPUP | WS_BORDER, at.x, at.y, 200, 120,
                               nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  ShowWindow(popup, SW_SHOWNOACTIVATE);
  return popup;
}

HWND OpenFullScreen() {
  HWND full = CreateWindowExW(WS_EX_TOPMOST, PlainClass(), L"E2E full screen", WS_POPUP, 0, 0,
                              GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), nullptr, nullptr,
                              GetModuleHandleW(nullptr), nullptr);
  ShowWindow(full, SW_SHOW);
  SetForegroundWindow(full);
  return full;
}

void OpenPassingWindow(HWND window, WPARAM which, LPARAM where) {
  const POINT at{static_cast<short>(LOWORD(where)), static_cast<short>(HIWORD(where))};
  switch (which) {
    case e2e_target::kMenu:
      OpenMenu(window, at);
      break;
    case e2e_target::kDropDownList:
      g_passing = OpenList(at);
      break;
    case e2e_target::kTooltip:
      g_passing = OpenTooltip(window, at);
      break;
    case e2e_target::kAlert:
      // Returns when the box is dismissed (ClosePassingWindow, from its loop).
      MessageBoxW(nullptr, L"委托已提交：买入 600000 浦发银行 1000 股", L"交易确认",
                  MB_OK | MB_ICONINFORMATION | MB_TOPMOST | MB_SYSTEMMODAL);
      break;
    case e2e_target::kFormOfEmptyOwner:
      g_passing = OpenFormOfEmptyOwner(at);
      break;
    case e2e_target::kBarePopup:
      g_passing = OpenBarePopup(at);
      break;
    case e2e_target::kFullScreen:
      g_passing = OpenFullScreen();
      break;
  }
}

// Dismisses an open message box of this thread with its OK button.
BOOL CALLBACK DismissMessageBox(HWND window, LPARAM) {
  wchar_t cls[16] = L"";
  GetClassNameW(window, cls, 16);
  if (std::wcscmp(cls, L"#32770") == 0) EndDialog(window, IDOK);
  return TRUE;
}

void ClosePassingWindow() {
  EndMenu();  // nothing when no menu is open
  EnumThreadWindows(GetCurrentThreadId(), DismissMessageBox, 0);
  if (g_passing) DestroyWindow(g_passing);
  g_passing = nullptr;
  if (g_empty_owner) DestroyWindow(g_empty_owner);
  g_empty_owner = nullptr;
}

// This thread's keyboard layout made the one of number `id` ("0000040C" for
// 0x40C), as the user picks another layout for one program.
HKL LoadLayout(WPARAM id) {
  wchar_t name[KL_NAMELENGTH];
  std::swprintf(name, KL_NAMELENGTH, L"%08X", static_cast<unsigned>(id));
  return LoadKeyboardLayoutW(name, KLF_ACTIVATE);
}

LRESULT CALLBACK TargetProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_CREATE: {
      g_edit = CreateWindowExW(WS_EX_CLIENTEDGE, L"Edit", L"", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 10, 10,
                               260, 30, window, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kEditId)),
                               nullptr, nullptr);
      // A font of this process's own, so the driver can check that it reads
      // another process's fonts the way it reads the keypad's.
      LOGFONTW font{};
      font.lfHeight = -16;
      font.lfWeight = FW_BOLD;
      font.lfQuality = PROOF_QUALITY;
      SendMessageW(g_edit, WM_SETFONT, reinterpret_cast<WPARAM>(CreateFontIndirectW(&font)), TRUE);
      return 0;
    }
    case WM_SETFOCUS:
      SetFocus(g_edit);
      return 0;
    case WM_ACTIVATE:
      if (g_topmost && LOWORD(wparam) != WA_INACTIVE) {
        SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
      }
      return DefWindowProcW(window, message, wparam, lparam);
    case WM_TIMER:
      if (wparam == kKeepOnTopTimer && Covered(window)) {
        SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        SetWindowTextW(window, (L"E2E target raised " + std::to_wstring(++g_raises)).c_str());
      }
      return 0;
    case e2e_target::kOpenPassingWindow:
      OpenPassingWindow(window, wparam, lparam);
      return 0;
    case e2e_target::kClosePassingWindow:
      ClosePassingWindow();
      return 0;
    case e2e_target::kKeyMessageLParam:
      return g_key_lparams[lparam ? 1 : 0][wparam & 0xFF];
    case e2e_target::kForgetKeys:
      std::memset(g_key_lparams, 0, sizeof g_key_lparams);
      return 0;
    case e2e_target::kLoadLayout:
      return reinterpret_cast<LRESULT>(LoadLayout(wparam));
    case e2e_target::kThreadLayout:
      return reinterpret_cast<LRESULT>(GetKeyboardLayout(0));
    case e2e_target::kStopAnswering:
      Sleep(static_cast<DWORD>(wparam));
      return 0;
    case e2e_target::kScanCodeInThreadLayout:
      return MapVirtualKeyExW(static_cast<UINT>(wparam & 0xFF), MAPVK_VK_TO_VSC, GetKeyboardLayout(0));
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcW(window, message, wparam, lparam);
  }
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR command_line, int) {
  int x = 0, y = GetSystemMetrics(SM_CYSCREEN) - 150, width = 300, height = 100;
  int argc = 0;
  wchar_t** argv = CommandLineToArgvW(command_line, &argc);
  for (int i = 0; argv && i < argc; ++i) {
    if (std::wcscmp(argv[i], L"--topmost") == 0) {
      g_topmost = true;
    } else if (std::wcscmp(argv[i], L"--keep-on-top") == 0) {
      g_keep_on_top = true;
    } else if (std::wcscmp(argv[i], L"--at") == 0 && i + 4 < argc) {
      x = _wtoi(argv[i + 1]);
      y = _wtoi(argv[i + 2]);
      width = _wtoi(argv[i + 3]);
      height = _wtoi(argv[i + 4]);
      i += 4;
    }
  }
  if (argv) LocalFree(argv);
  WNDCLASSW wc{};
  wc.lpfnWndProc = TargetProc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  wc.lpszClassName = e2e_target::kClass;
  RegisterClassW(&wc);
  // At the bottom left, below the keypad on every desktop the tests use, so
  // the screenshots show the keypad alone.
  HWND window = CreateWindowExW(0, wc.lpszClassName, L"E2E target", WS_OVERLAPPEDWINDOW, x, y, width, height,
                                nullptr, nullptr, instance, nullptr);
  if (g_keep_on_top) SetTimer(window, kKeepOnTopTimer, 100, nullptr);
  ShowWindow(window, SW_SHOW);
  SetForegroundWindow(window);
  SetFocus(g_edit);
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    if (msg.message == WM_KEYDOWN || msg.message == WM_KEYUP) {
      g_key_lparams[msg.message == WM_KEYUP ? 1 : 0][msg.wParam & 0xFF] = msg.lParam;
    }
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return 0;
}
