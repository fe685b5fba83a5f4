// A Windows test tool for SkinH_EL.dll on its own, without the keypad: it makes
// windows like the keypad's (push buttons, an auto check box, a self-drawn
// "MirevakLabel", a static text, the button editor with its edit boxes, a
// message box), loads the DLL by name as the program does and calls
// SkinH_AttachRes.
//
//   skin_demo check <SkinH_EL.dll> <folder of skinN.she> [classic]
//       behaviour checks; prints one line per check and "N passed, M failed",
//       exit code 0 when all pass
//   skin_demo show <SkinH_EL.dll> <skin file or -> <seconds> [box] [classic]
//       shows the windows with that skin ("-" for none), button "9" held down,
//       the editor focused, optionally a message box; ends after <seconds>.
//       For screenshots.
//
// Windows use common controls 6 (as the keypad's manifest asks) unless
// "classic" is given. Under Wine: a prefix of its own architecture, LC_ALL=zh_CN.UTF-8, an X
// display, and `import -window root` for a screenshot.
#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "foundation/shared_names.h"
#include "gdi_objects.h"
#include "window_properties.h"

namespace {

using AttachFn = int(__stdcall*)(const unsigned char*, int, const char*, int, int, int);
AttachFn g_attach;
int g_rbutton_ups = 0, g_late_rbutton_ups = 0, g_label_downs = 0, g_clicks = 0;
HWND g_main, g_label, g_code_button, g_check, g_editor, g_name_box;
HFONT g_font16, g_font14;

LRESULT CALLBACK LabelProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  switch (msg) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      RECT r;
      GetClientRect(hwnd, &r);
      FillRect(dc, &r, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
      wchar_t text[64];
      GetWindowTextW(hwnd, text, 64);
      HGDIOBJ old = SelectObject(dc, GetPropW(hwnd, L"font"));
      SetBkMode(dc, TRANSPARENT);
      DrawTextW(dc, text, -1, &r, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
      SelectObject(dc, old);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_SETFONT:
      SetPropW(hwnd, L"font", reinterpret_cast<HANDLE>(wparam));
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(GetPropW(hwnd, L"font"));
    case WM_LBUTTONDOWN:
      ++g_label_downs;
      return 0;
  }
  return DefWindowProcW(hwnd, msg, wparam, lparam);
}

// The keypad subclasses its code buttons the same way to see right clicks.
LRESULT CALLBACK CodeButtonSubclass(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam, UINT_PTR, DWORD_PTR) {
  if (msg == WM_RBUTTONUP) ++g_rbutton_ups;
  return DefSubclassProc(hwnd, msg, wparam, lparam);
}

// A subclass the program adds while a skin is on, in front of the engine's procedure.
LRESULT CALLBACK LateSubclass(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam, UINT_PTR, DWORD_PTR) {
  if (msg == WM_RBUTTONUP) ++g_late_rbutton_ups;
  return DefSubclassProc(hwnd, msg, wparam, lparam);
}

LRESULT CALLBACK MainProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (msg == WM_COMMAND && HIWORD(wparam) == BN_CLICKED) ++g_clicks;
  if (msg == WM_MOUSEACTIVATE) return MA_NOACTIVATE;
  return DefWindowProcW(hwnd, msg, wparam, lparam);
}

HWND Child(HWND parent, const wchar_t* cls, const wchar_t* text, DWORD style, DWORD ex, int x, int y, int w,
           int h, HFONT font, int id) {
  HWND c =
      CreateWindowExW(ex, cls, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent,
                      reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
  SendMessageW(c, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
  return c;
}

HFONT BoldFont(int height) {
  LOGFONTW lf = {};
  lf.lfHeight = height;
  lf.lfWeight = 700;
  lf.lfCharSet = DEFAULT_CHARSET;
  lf.lfQuality = PROOF_QUALITY;
  return CreateFontIndirectW(&lf);
}

constexpr int kNineId = 105;
constexpr int kSevenId = 103;
constexpr int kEightId = 104;

void MakeMain() {
  const DWORD button = WS_CLIPSIBLINGS | WS_TABSTOP | BS_PUSHBUTTON | BS_CENTER | BS_VCENTER | BS_MULTILINE;
  g_main = CreateWindowExW(WS_EX_TOPMOST, L"SkinDemoMain", L"Mirevak3.2",
                           WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, 20, 20, 317, 300,
                           nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  const wchar_t* captions[] = {L"ESC", L"自定义", L"F3上证", L"7", L"8", L"9", L"F4深证", L"4"};
  const int columns[] = {4, 80, 156, 235};
  for (int i = 0; i < 8; ++i) {
    HWND b = Child(g_main, L"Button", captions[i], button, 0, columns[i % 4], 4 + (i / 4) * 44, 72, 40,
                   g_font16, 100 + i);
    if (i == 1) g_code_button = b;
  }
  SetWindowSubclass(g_code_button, CodeButtonSubclass, 1, 0);
  Child(g_main, L"Button", L"F6自选股", button, 0, 4, 92, 72, 40, g_font14, 120);
  EnableWindow(Child(g_main, L"Button", L"DEL", button, 0, 80, 92, 72, 40, g_font16, 121), FALSE);
  Child(g_main, L"Button", L"回车键", button, 0, 156, 92, 72, 84, g_font16, 122);
  Child(g_main, L"Button", L"F12打开交易委托", button, 0, 4, 136, 148, 34, g_font16, 123);
  Child(g_main, L"Button", L"▲", button, 0, 16, 180, 32, 24, g_font14, 124);
  g_label = Child(g_main, keypad::kLabelClass, L"皮肤28", 0, 0, 53, 180, 51, 24, g_font14, 0);
  Child(g_main, L"Button", L"▼", button, 0, 103, 180, 32, 24, g_font14, 125);
  const DWORD check = WS_CLIPSIBLINGS | WS_TABSTOP | BS_AUTOCHECKBOX | BS_MULTILINE;
  g_check = Child(g_main, L"Button", L"提示音", check, 0, 77, 214, 78, 16, g_font16, 126);
  SendMessageW(g_check, BM_SETCHECK, BST_CHECKED, 0);
  Child(g_main, L"Button", L"提示音", check, 0, 160, 214, 78, 16, g_font16, 127);
  Child(g_main, L"Static", L"Static 文本", 0, 0, 4, 236, 150, 20, g_font14, 0);
  ShowWindow(g_main, SW_SHOWNOACTIVATE);
  UpdateWindow(g_main);
}

void MakeEditor() {
  g_editor =
      CreateWindowExW(WS_EX_TOPMOST, L"SkinDemoMain", L"自定义按钮", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU,
                      360, 20, 177, 171, g_main, nullptr, GetModuleHandleW(nullptr), nullptr);
  HFONT f = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  const DWORD edit = WS_TABSTOP | ES_AUTOHSCROLL;
  Child(g_editor, keypad::kLabelClass, L"按钮名称：", 0, 0, 15, 17, 72, 24, f, 0);
  g_name_box = Child(g_editor, L"Edit", L"浦发银行", edit, WS_EX_CLIENTEDGE, 75, 14, 85, 24, f, 1001);
  Child(g_editor, L"Static", L"股票代码：", 0, 0, 15, 49, 64, 24, f, 0);
  Child(g_editor, L"Edit", L"600000", edit, WS_EX_CLIENTEDGE, 75, 46, 85, 24, f, 1002);
  Child(g_editor, L"Button", L"确定", BS_PUSHBUTTON | WS_TABSTOP, 0, 16, 104, 56, 24, f, IDOK);
  Child(g_editor, L"Button", L"取消", BS_PUSHBUTTON | WS_TABSTOP, 0, 96, 104, 56, 24, f, IDCANCEL);
  ShowWindow(g_editor, SW_SHOW);
  SetFocus(g_name_box);
  SendMessageW(g_name_box, EM_SETSEL, 2, 2);
}

void Pump() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

std::vector<unsigned char> ReadBytes(const std::wstring& path) {
  std::vector<unsigned char> bytes;
  HANDLE f = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (f == INVALID_HANDLE_VALUE) return bytes;
  DWORD size = GetFileSize(f, nullptr), got = 0;
  bytes.resize(size);
  if (size == 0 || !ReadFile(f, bytes.data(), size, &got, nullptr) || got != size) bytes.clear();
  CloseHandle(f);
  return bytes;
}

int Attach(const std::vector<unsigned char>& d) {
  return g_attach(d.empty() ? nullptr : d.data(), static_cast<int>(d.size()), "", 0, 0, 0);
}
int Detach() {
  return g_attach(nullptr, 0, "", 0, 0, 0);
}

// What the window shows now, without asking it to paint first.
COLORREF PixelShown(HWND hwnd, int x, int y) {
  HDC dc = GetDC(hwnd);
  COLORREF c = GetPixel(dc, x, y);
  ReleaseDC(hwnd, dc);
  return c;
}

COLORREF PixelOf(HWND hwnd, int x, int y) {
  RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  HDC dc = GetDC(hwnd);
  COLORREF c = GetPixel(dc, x, y);
  ReleaseDC(hwnd, dc);
  return c;
}

// Runs common controls 6 for the windows made from here on, as a manifest would.
void UseCommonControls6() {
  wchar_t dir[MAX_PATH], path[MAX_PATH];
  GetTempPathW(MAX_PATH, dir);
  GetTempFileNameW(dir, L"skn", 0, path);
  const char manifest[] =
      "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
      "<assembly xmlns=\"urn:schemas-microsoft-com:asm.v1\" manifestVersion=\"1.0\"><dependency>"
      "<dependentAssembly><assemblyIdentity type=\"win32\" name=\"Microsoft.Windows.Common-Controls\" "
      "version=\"6.0.0.0\" processorArchitecture=\"*\" publicKeyToken=\"6595b64144ccf1df\" language=\"*\"/>"
      "</dependentAssembly></dependency></assembly>";
  HANDLE f = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  DWORD written;
  WriteFile(f, manifest, sizeof manifest - 1, &written, nullptr);
  CloseHandle(f);
  ACTCTXW ctx = {};
  ctx.cbSize = sizeof ctx;
  ctx.lpSource = path;
  HANDLE actctx = CreateActCtxW(&ctx);
  ULONG_PTR cookie;
  if (actctx != INVALID_HANDLE_VALUE) ActivateActCtx(actctx, &cookie);
  DeleteFileW(path);
}

void CALLBACK EndTimer(HWND, UINT, UINT_PTR, DWORD) {
  ExitProcess(0);
}
void CALLBACK BoxTimer(HWND, UINT, UINT_PTR id, DWORD) {
  KillTimer(nullptr, id);
  MessageBoxW(nullptr, L"请先右键点击按钮设置自定义股票代码信息！", L"提示",
              MB_OK | MB_TASKMODAL | MB_TOPMOST);
}

int Show(const std::wstring& skin, int seconds, bool box) {
  MakeMain();
  Pump();
  int rc = Attach(skin == L"-" ? std::vector<unsigned char>() : ReadBytes(skin));
  printf("SkinH_AttachRes: %d\n", rc);
  fflush(stdout);
  MakeEditor();  // made after the call: the engine must catch it as it is created
  SendMessageW(GetDlgItem(g_main, kNineId), BM_SETSTATE, TRUE, 0);
  if (box) SetTimer(nullptr, 0, 300, BoxTimer);
  SetTimer(nullptr, 0, static_cast<UINT>(seconds) * 1000, EndTimer);
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    if (!IsDialogMessageW(g_editor, &msg)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }
  return 0;
}

struct Checks {
  int passed = 0, failed = 0;
  void Expect(bool ok, const char* what) {
    printf("%s %s\n", ok ? "ok  " : "FAIL", what);
    ++(ok ? passed : failed);
  }
};

Checks* g_checks;
COLORREF g_box_background;
void CALLBACK ProbeBox(HWND, UINT, UINT_PTR id, DWORD) {
  KillTimer(nullptr, id);
  HWND box = FindWindowW(L"#32770", L"提示");
  g_checks->Expect(box != nullptr, "message box is up");
  if (box == nullptr) return;
  g_box_background = PixelOf(box, 3, 3);
  PostMessageW(box, WM_COMMAND, IDOK, 0);
}

int Check(const std::wstring& folder, bool classic) {
  Checks c;
  g_checks = &c;
  std::vector<std::vector<unsigned char>> skins;
  for (int n = 1; n <= 33; ++n) skins.push_back(ReadBytes(folder + L"\\skin" + std::to_wstring(n) + L".she"));
  for (const auto& s : skins) {
    if (s.empty()) {
      printf("cannot read the skins in the folder given\n");
      return 2;
    }
  }
  MakeMain();
  Pump();
  HWND seven = GetDlgItem(g_main, kSevenId);
  const COLORREF plain_background = PixelOf(g_main, 200, 250);
  const COLORREF plain_face = PixelOf(seven, 8, 20);
  HWND active = GetActiveWindow(), focus = GetFocus(), foreground = GetForegroundWindow();
  const int seven_properties = window_properties::Count(seven);

  c.Expect(Attach(skins[27]) == 0, "skin 28 attaches");
  // A click passes through the engine several times; finding its record of
  // the button must not cost a call to the window manager each time.
  c.Expect(window_properties::Count(seven) == seven_properties,
           "the engine keeps its record of a button to itself");
  Pump();
  c.Expect(GetActiveWindow() == active && GetFocus() == focus && GetForegroundWindow() == foreground,
           "attaching leaves activation, focus and foreground alone");
  const COLORREF background28 = PixelOf(g_main, 200, 250);
  const COLORREF face28 = PixelOf(seven, 8, 20);
  c.Expect(background28 != plain_background && face28 != plain_face,
           "skin 28 changes background and button face");

  SendMessageW(g_code_button, WM_RBUTTONUP, 0, MAKELPARAM(5, 5));
  c.Expect(g_rbutton_ups == 1, "the program's own subclass still gets WM_RBUTTONUP");
  SendMessageW(g_label, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  c.Expect(g_label_downs == 1, "the label's own window procedure still gets WM_LBUTTONDOWN");
  SendMessageW(g_code_button, BM_CLICK, 0, 0);
  Pump();
  c.Expect(g_clicks == 1, "a click still reaches the parent");
  SendMessageW(g_check, BM_CLICK, 0, 0);
  c.Expect(SendMessageW(g_check, BM_GETCHECK, 0, 0) == BST_UNCHECKED, "the auto check box still toggles");

  // The keypad sends its keystroke from inside the click's messages, so the
  // engine draws nothing there: a press shows at the next quiet moment. (The
  // classic buttons of user32 draw their press themselves, engine or not.)
  if (!classic) {
    Pump();
    const COLORREF released = PixelShown(seven, 8, 20);
    SendMessageW(seven, BM_SETSTATE, TRUE, 0);
    const COLORREF inside = PixelShown(seven, 8, 20);
    Pump();
    const COLORREF after = PixelShown(seven, 8, 20);
    SendMessageW(seven, BM_SETSTATE, FALSE, 0);
    Pump();
    c.Expect(released == face28 && inside == face28 && after != face28 && PixelShown(seven, 8, 20) == face28,
             "a press is drawn at the next quiet moment, not inside its message");
  }

  MakeEditor();
  Pump();
  c.Expect(PixelOf(g_editor, 5, 140) == background28, "a window made later gets the skin");
  DestroyWindow(g_editor);
  SetTimer(nullptr, 0, 200, ProbeBox);
  MessageBoxW(nullptr, L"请先右键点击按钮设置自定义股票代码信息！", L"提示", MB_OK | MB_TASKMODAL);
  c.Expect(g_box_background == background28, "a message box gets the skin");

  std::vector<unsigned char> junk(300);
  for (std::size_t i = 0; i < junk.size(); ++i) junk[i] = static_cast<unsigned char>(i * 37 + 11);
  std::vector<unsigned char> bad_magic = skins[0];
  bad_magic[1] = 's';
  std::vector<unsigned char> truncated(skins[0].begin(), skins[0].begin() + 50);
  std::vector<unsigned char> oversized = skins[0];
  oversized.resize(5000, 0);
  c.Expect(Attach(junk) != 0, "random bytes are refused");
  c.Expect(Attach(bad_magic) != 0, "a wrong magic is refused");
  c.Expect(Attach(truncated) != 0, "a truncated skin is refused");
  c.Expect(Attach(oversized) != 0, "an oversized skin is refused");
  c.Expect(g_attach(nullptr, 10, "", 0, 0, 0) != 0, "a null pointer with a length is refused");
  c.Expect(g_attach(skins[0].data(), -1, "", 0, 0, 0) != 0, "a negative length is refused");
  c.Expect(PixelOf(g_main, 200, 250) == background28 && PixelOf(seven, 8, 20) == face28,
           "refused calls leave skin 28 in force");

  std::set<COLORREF> backgrounds, faces;
  for (const auto& s : skins) {
    Attach(s);
    backgrounds.insert(PixelOf(g_main, 200, 250));
    faces.insert(PixelOf(seven, 8, 20));
  }
  c.Expect(backgrounds.size() == 33 && faces.size() == 33,
           "33 skins give 33 backgrounds and 33 button faces");

  // Warm up once: Wine keeps a few objects for the first edit boxes it makes.
  Attach(skins[27]);
  MakeEditor();
  Pump();
  DestroyWindow(g_editor);
  Pump();
  const int gdi_before = gdi_objects::Count();
  int refused = 0;
  for (int i = 0; i < 300; ++i) {
    int rc = i % 3 == 0 ? Attach(skins[(i / 3) % 33]) : i % 3 == 1 ? Detach() : Attach(skins[27]);
    if (rc != 0) ++refused;
    if (i % 10 == 0) {  // windows come and go between the calls
      MakeEditor();
      Pump();
      DestroyWindow(g_editor);
    }
    Attach(junk);
    Pump();
  }
  const int gdi_after = gdi_objects::Count();
  printf("     GDI objects before %d, after 300 calls %d\n", gdi_before, gdi_after);
  c.Expect(refused == 0, "300 valid calls succeed");
  c.Expect(gdi_before > 0 && gdi_after <= gdi_before, "300 calls leak no GDI object");

  c.Expect(Detach() == 0, "null, 0 detaches");
  c.Expect(PixelOf(g_main, 200, 250) == plain_background && PixelOf(seven, 8, 20) == plain_face,
           "after detaching, background and button face are the system's again");
  SendMessageW(g_code_button, WM_RBUTTONUP, 0, MAKELPARAM(5, 5));
  c.Expect(g_rbutton_ups == 2, "the program's own subclass still works after detaching");

  // A subclass put in front of the engine while a skin is on: taking the skin
  // off must neither cut it off nor leave the skin drawn, and a new skin and
  // the subclass's removal must find both procedures still in order.
  HWND eight = GetDlgItem(g_main, kEightId);
  Attach(skins[27]);
  SetWindowSubclass(eight, LateSubclass, 2, 0);
  Detach();
  SendMessageW(eight, WM_RBUTTONUP, 0, MAKELPARAM(5, 5));
  const bool plain_while_behind = PixelOf(eight, 8, 20) == plain_face;
  Attach(skins[27]);
  const bool skinned_again = PixelOf(eight, 8, 20) == face28;
  SendMessageW(eight, WM_RBUTTONUP, 0, MAKELPARAM(5, 5));
  RemoveWindowSubclass(eight, LateSubclass, 2);
  SendMessageW(eight, WM_RBUTTONUP, 0, MAKELPARAM(5, 5));
  const bool skinned_alone = PixelOf(eight, 8, 20) == face28;
  Detach();
  c.Expect(g_late_rbutton_ups == 2 && plain_while_behind && skinned_again && skinned_alone &&
               PixelOf(eight, 8, 20) == plain_face,
           "a subclass added while a skin is on keeps working through detaching and a new skin");

  printf("%d passed, %d failed\n", c.passed, c.failed);
  return c.failed == 0 ? 0 : 1;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 4) {
    printf(
        "usage: skin_demo check <dll> <skin folder> [classic] | show <dll> <skin|-> <seconds> [box] "
        "[classic]\n");
    return 2;
  }
  const std::wstring mode = argv[1];
  bool classic = false, box = false;
  for (int i = 4; i < argc; ++i) {
    classic = classic || std::wstring(argv[i]) == L"classic";
    box = box || std::wstring(argv[i]) == L"box";
  }
  if (!classic) UseCommonControls6();
  INITCOMMONCONTROLSEX icc = {};
  icc.dwSize = sizeof icc;
  icc.dwICC = ICC_STANDARD_CLASSES;
  InitCommonControlsEx(&icc);
  WNDCLASSW wc = {};
  wc.lpfnWndProc = MainProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = L"SkinDemoMain";
  RegisterClassW(&wc);
  wc.lpfnWndProc = LabelProc;
  wc.lpszClassName = keypad::kLabelClass;
  RegisterClassW(&wc);
  g_font16 = BoldFont(-16);
  g_font14 = BoldFont(-14);

  HMODULE dll = LoadLibraryW(argv[2]);
  g_attach = dll ? reinterpret_cast<AttachFn>(reinterpret_cast<void*>(GetProcAddress(dll, "SkinH_AttachRes")))
                 : nullptr;
  if (g_attach == nullptr) {
    printf("cannot bind SkinH_AttachRes in %ls\n", argv[2]);
    return 3;
  }
  if (mode == L"show" && argc >= 5) return Show(argv[3], _wtoi(argv[4]), box);
  if (mode == L"check") return Check(argv[3], classic);
  return 2;
}
