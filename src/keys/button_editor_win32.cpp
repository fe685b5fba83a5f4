#include "keys/button_editor_win32.h"

#include <string>

#include "foundation/dpi_rule.h"
#include "foundation/dpi_win32.h"
#include "foundation/text_win32.h"

namespace keypad {

namespace {

constexpr int kWidth = 177;
constexpr int kHeight = 171;

struct EditorState {
  EditorTexts* texts;
  int dpi;     // the editor's sizes and font are scaled to it
  HFONT font;  // the GUI font at that DPI, or null for the stock one
  bool done = false;
  bool accepted = false;
};

std::string BoxText(HWND editor, int id) {
  HWND box = GetDlgItem(editor, id);
  std::wstring text(GetWindowTextLengthW(box) + 1, L'\0');
  text.resize(GetWindowTextW(box, text.data(), static_cast<int>(text.size())));
  return Narrow(text);
}

// Places and sizes are pixels at 96 DPI, scaled by their edges like the
// keypad's own controls.
void AddControl(HWND editor, const EditorState& state, const wchar_t* cls, const std::string& text,
                DWORD style, DWORD ex_style, int x, int y, int w, int h, int id) {
  HWND c = CreateWindowExW(
      ex_style, cls, Widen(text).c_str(), WS_CHILD | WS_VISIBLE | style, ScaleToDpi(x, state.dpi),
      ScaleToDpi(y, state.dpi), ScaleExtentToDpi(x, w, state.dpi), ScaleExtentToDpi(y, h, state.dpi), editor,
      reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
  HGDIOBJ font = state.font ? state.font : GetStockObject(DEFAULT_GUI_FONT);
  SendMessageW(c, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
}

void OnCreate(HWND editor, const EditorState& state) {
  const EditorTexts& texts = *state.texts;
  AddControl(editor, state, L"STATIC", "按钮名称：", SS_LEFT, 0, 15, 17, 72, 24, kEditorNameLabel);
  AddControl(editor, state, L"EDIT", texts.name, WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, 75, 14, 85,
             24, kEditorNameBox);
  AddControl(editor, state, L"STATIC", "股票代码：", SS_LEFT, 0, 15, 49, 64, 24, kEditorCodeLabel);
  AddControl(editor, state, L"EDIT", texts.code, WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, 75, 46, 85,
             24, kEditorCodeBox);
  AddControl(editor, state, L"BUTTON", "确定", WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 16, 104, 56, 24, IDOK);
  AddControl(editor, state, L"BUTTON", "取消", WS_TABSTOP | BS_PUSHBUTTON, 0, 96, 104, 56, 24, IDCANCEL);
}

LRESULT CALLBACK EditorProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  auto* state = reinterpret_cast<EditorState*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  switch (msg) {
    case WM_CREATE: {
      state = static_cast<EditorState*>(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams);
      SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(state));
      OnCreate(hwnd, *state);
      return 0;
    }
    case WM_COMMAND:
      if (LOWORD(wp) == IDOK) {
        state->texts->name = BoxText(hwnd, kEditorNameBox);
        state->texts->code = BoxText(hwnd, kEditorCodeBox);
        state->accepted = true;
        state->done = true;
      } else if (LOWORD(wp) == IDCANCEL) {
        state->done = true;
      }
      return 0;
    case WM_CLOSE:
      state->done = true;
      return 0;
    case WM_LBUTTONDOWN:
      // Moved by its background too, like the keypad itself.
      PostMessageW(hwnd, WM_NCLBUTTONDOWN, HTCAPTION, 0);
      break;
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
}

void RegisterEditorClass() {
  static bool registered = false;
  if (registered) return;
  WNDCLASSEXW wc = {};
  wc.cbSize = sizeof(wc);
  wc.lpfnWndProc = EditorProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.hIcon = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1));
  wc.lpszClassName = kEditorClass;
  registered = RegisterClassExW(&wc) != 0;
}

}  // namespace

bool RunButtonEditorWindow(HWND owner, EditorTexts& texts) {
  RegisterEditorClass();
  // The terminal normally has the foreground; it gets it back when the editor
  // closes, so the next click types there and not into the keypad.
  HWND previous = GetForegroundWindow();
  // It comes up centred on the primary screen, so at that monitor's scale,
  // wherever the keypad itself stands.
  const int dpi = PrimaryMonitorDpi();
  EditorState state{&texts, dpi, CreateGuiFontForDpi(dpi)};
  const int width = ScaleToDpi(kWidth, dpi), height = ScaleToDpi(kHeight, dpi);
  const int x = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
  const int y = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
  HWND editor = CreateWindowExW(WS_EX_TOPMOST | WS_EX_DLGMODALFRAME, kEditorClass,
                                Widen("自定义按钮").c_str(), WS_POPUP | WS_CAPTION | WS_SYSMENU, x, y, width,
                                height, owner, nullptr, GetModuleHandleW(nullptr), &state);
  if (!editor) {
    if (state.font) DeleteObject(state.font);
    return false;
  }
  const bool owner_was_enabled = !EnableWindow(owner, FALSE);
  ShowWindow(editor, SW_SHOW);
  SetForegroundWindow(editor);
  SetFocus(GetDlgItem(editor, kEditorNameBox));

  MSG msg;
  bool quit = false;
  while (!state.done) {
    if (GetMessageW(&msg, nullptr, 0, 0) <= 0) {
      quit = true;
      break;
    }
    // Esc and Enter are the dialog keys here: Esc cancels, Enter is OK, and
    // neither moves the focus; Tab steps between the boxes and buttons.
    if (!IsDialogMessageW(editor, &msg)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }
  // Enable the owner before the editor goes, so activation does not jump elsewhere.
  if (owner_was_enabled) EnableWindow(owner, TRUE);
  DestroyWindow(editor);
  if (state.font) DeleteObject(state.font);
  if (quit) PostQuitMessage(static_cast<int>(msg.wParam));
  if (previous && previous != editor && IsWindow(previous)) SetForegroundWindow(previous);
  return state.accepted;
}

}  // namespace keypad
