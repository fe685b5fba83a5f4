#include "target/target_line_win32.h"

#include "controls/label_win32.h"
#include "foundation/dpi_rule.h"
#include "foundation/shared_names.h"
#include "foundation/text_win32.h"
#include "foundation/window_messages.h"
#include "foundation/wine_win32.h"
#include "other_windows/window_in_front_win32.h"
#include "place/scale_win32.h"

namespace keypad {

namespace {

// How long a notice stays on the line: long enough to be read after the tap
// that caused it.
constexpr UINT kNoticeMs = 4000;
// Under Wine the look that stands in for the system's reports: a change shows
// within this, well inside the tenth of a second a trader would notice.
constexpr UINT kWineLookMs = 50;
// Room at each end of the line, at 96 DPI.
constexpr int kMarginPx = 2;

// Without the skin engine the line paints itself in the system's colours;
// pinned, inverted, as the engine paints it in the skin's.
void Paint(HWND hwnd, HDC dc) {
  RECT rc;
  GetClientRect(hwnd, &rc);
  const bool pinned = GetPropW(hwnd, kPinnedProperty) != nullptr;
  FillRect(dc, &rc, GetSysColorBrush(pinned ? COLOR_BTNTEXT : COLOR_BTNFACE));
  DrawOwnText(hwnd, dc, GetSysColor(pinned ? COLOR_BTNFACE : COLOR_BTNTEXT));
}

LRESULT CALLBACK LineProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  LRESULT result = 0;
  if (OwnTextMessage(hwnd, msg, wp, lp, Paint, &result)) return result;
  switch (msg) {
    case WM_ERASEBKGND:
      return 1;  // painted whole in WM_PAINT
    case WM_LBUTTONDOWN:
      // Unlike the keypad's background, the line does not move the keypad:
      // a tap on it pins, at the lift, as a key goes out at its lift.
      return 0;
    case WM_LBUTTONUP:
      PostMessageW(GetParent(hwnd), kTargetLineTapped, 0, 0);
      return 0;
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
}

void RegisterLineClass(HINSTANCE instance) {
  RegisterOwnTextClass(instance, kTargetLineClass, LineProc, IDC_HAND);
}

bool operator==(const WindowInFront& a, const WindowInFront& b) {
  return a.id == b.id && a.title == b.title && a.class_name == b.class_name && a.ours == b.ours &&
         a.keypad == b.keypad;
}

// What the title hook reads on the keypad: the pinned window, and whether a
// look is already on its way.
constexpr wchar_t kLinePinnedProperty[] = L"MirevakLinePinned";
constexpr wchar_t kLookAskedProperty[] = L"MirevakLineLookAsked";

BOOL CALLBACK AskKeypadToLook(HWND window, LPARAM changed) {
  wchar_t class_name[32] = L"";
  GetClassNameW(window, class_name, 32);
  if (lstrcmpW(class_name, kMainClass) != 0) return TRUE;
  const auto pinned = reinterpret_cast<std::uintptr_t>(GetPropW(window, kLinePinnedProperty));
  const bool asked = GetPropW(window, kLookAskedProperty) != nullptr;
  const auto in_front = reinterpret_cast<std::uintptr_t>(GetForegroundWindow());
  if (TitleChangeNeedsLook(static_cast<std::uintptr_t>(changed), in_front, pinned, asked)) {
    SetPropW(window, kLookAskedProperty, reinterpret_cast<HANDLE>(1));
    PostMessageW(window, kTargetLineLook, 0, 0);
  }
  return FALSE;
}

// A title changed somewhere. Only a top-level window's own name can be the
// line's. Out of context, the call comes between this thread's messages and
// carries no data of ours: the keypad is found among this thread's windows.
void CALLBACK OnTitleChanged(HWINEVENTHOOK, DWORD, HWND window, LONG object, LONG child, DWORD, DWORD) {
  if (window == nullptr || object != OBJID_WINDOW || child != CHILDID_SELF) return;
  if (GetAncestor(window, GA_ROOT) != window) return;
  EnumThreadWindows(GetCurrentThreadId(), AskKeypadToLook, reinterpret_cast<LPARAM>(window));
}

}  // namespace

TargetLineWin32::~TargetLineWin32() {
  Stop();
  if (font_) DeleteObject(font_);
}

void TargetLineWin32::Create(HWND keypad, HINSTANCE instance, const Edition& edition) {
  keypad_ = keypad;
  desk_.Attach(keypad);
  RegisterLineClass(instance);
  line_ = CreateWindowExW(0, kTargetLineClass, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, 0, 0, 0,
                          keypad, nullptr, instance, nullptr);
  LayOut(edition);
}

void TargetLineWin32::LayOut(const Edition& edition) {
  dpi_ = edition.dpi;
  height_ = edition.line_height;
  HFONT old = font_;
  font_ = MakeFont(edition.line_font, edition.dpi);
  HFONT font = font_ ? font_ : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  SendMessageW(line_, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
  if (old) DeleteObject(old);
  Place();
}

void TargetLineWin32::Place() {
  if (!line_) return;
  RECT client;
  GetClientRect(keypad_, &client);
  // Above the controls of the rows the line covers at the normal height.
  SetWindowPos(line_, HWND_TOP, 0, client.bottom - height_, client.right, height_, SWP_NOACTIVATE);
  Show();
}

void TargetLineWin32::Start() {
  Stop();
  title_hook_ = SetWinEventHook(EVENT_OBJECT_NAMECHANGE, EVENT_OBJECT_NAMECHANGE, nullptr, OnTitleChanged, 0,
                                0, WINEVENT_OUTOFCONTEXT | WINEVENT_SKIPOWNPROCESS);
  // Wine reports no other program's new foreground window or title to an
  // out-of-context hook; there the line looks for itself.
  if (RunningUnderWine()) SetTimer(keypad_, kTargetLineTimer, kWineLookMs, nullptr);
  Look();
  KeepPinnedForHook();
}

void TargetLineWin32::Stop() {
  if (title_hook_) UnhookWinEvent(title_hook_);
  title_hook_ = nullptr;
  if (!keypad_) return;
  KillTimer(keypad_, kTargetLineTimer);
  RemovePropW(keypad_, kLookAskedProperty);
  RemovePropW(keypad_, kLinePinnedProperty);
}

void TargetLineWin32::Look() {
  RemovePropW(keypad_, kLookAskedProperty);
  bool changed = false;
  const HWND in_front = GetForegroundWindow();
  const WindowInFront front = DescribeWindowInFront(in_front, keypad_);
  desk_.Seen(in_front, front);
  if (!(front == front_)) {
    front_ = front;
    model_.InFront(front);
    changed = true;
  }
  if (const std::uintptr_t pinned = model_.pinned()) {
    const bool there = desk_.IsWindowThere(pinned);
    WindowInFront seen =
        there ? DescribeWindowInFront(reinterpret_cast<HWND>(pinned), keypad_) : WindowInFront();
    seen.id = pinned;
    if (!(seen == pinned_) || there != pinned_there_) {
      pinned_ = seen;
      pinned_there_ = there;
      model_.PinnedSeen(seen, there);
      changed = true;
    }
  }
  if (changed) Show();
}

void TargetLineWin32::KeepPinnedForHook() {
  if (const std::uintptr_t pinned = model_.pinned()) {
    SetPropW(keypad_, kLinePinnedProperty, reinterpret_cast<HANDLE>(pinned));
  } else {
    RemovePropW(keypad_, kLinePinnedProperty);
  }
}

void TargetLineWin32::Tapped() {
  Look();
  KillTimer(keypad_, kTargetLineNoticeTimer);
  if (!model_.Tap()) return Show();
  pinned_ = model_.pinned() ? front_ : WindowInFront();
  pinned_there_ = model_.pinned() != 0;
  Show();
}

void TargetLineWin32::Tell(Notice notice) {
  model_.Tell(notice);
  if (!model_.pinned()) pinned_ = WindowInFront();
  SetTimer(keypad_, kTargetLineNoticeTimer, kNoticeMs, nullptr);
  Show();
}

bool TargetLineWin32::OnTimer(UINT_PTR timer) {
  if (timer != kTargetLineNoticeTimer) return false;
  NoticeOver();
  return true;
}

void TargetLineWin32::NoticeOver() {
  KillTimer(keypad_, kTargetLineNoticeTimer);
  model_.NoticeOver();
  Look();
  Show();
}

void TargetLineWin32::Show() {
  if (!line_) return;
  RECT client;
  GetClientRect(line_, &client);
  HDC dc = GetDC(line_);
  HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(line_, WM_GETFONT, 0, 0)));
  const auto measure = [dc](const std::string& text) {
    const std::wstring wide = Widen(text);
    SIZE size = {};
    GetTextExtentPoint32W(dc, wide.c_str(), static_cast<int>(wide.size()), &size);
    return static_cast<int>(size.cx);
  };
  const LineLook look = model_.Look(client.right - 2 * ScaleToDpi(kMarginPx, dpi_), measure);
  SelectObject(dc, old);
  ReleaseDC(line_, dc);
  if (look.pinned != shown_.pinned) {
    if (look.pinned) {
      SetPropW(line_, kPinnedProperty, reinterpret_cast<HANDLE>(1));
    } else {
      RemovePropW(line_, kPinnedProperty);
    }
    InvalidateRect(line_, nullptr, FALSE);
  }
  if (look.text != shown_.text) SetWindowTextW(line_, Widen(look.text).c_str());
  shown_ = look;
  KeepPinnedForHook();
}

}  // namespace keypad
