// The main window as it comes up: caption, place, styles, owner and every
// control with its id, kind, place, caption and font (read inside the keypad
// by the probe hook); and a screenshot of it for people to look at.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "foundation/dpi_rule.h"
#include "helpers.h"
#include "probe_hook.h"
#include "window_properties.h"

namespace e2e {
namespace {

// The caption the window must show: written here, apart from the program, so
// that a wrong one fails.
constexpr wchar_t kCaption[] = L"Mirevak3.2";

// ---- the main window ----------------------------------------------------------

std::wstring ExpectedCaption(const ControlSpec& control) {
  return FromGbk(control.caption);
}

using Fonts = std::map<int, probe_hook::ControlFont>;

void CheckControl(Run& run, size_t index, const Fonts& fonts, std::set<UINT_PTR>& handles) {
  const ControlSpec& spec = run.edition.controls[index];
  const std::string name = Name(spec);
  HWND control = run.Control(index);
  if (!run.checks.Expect(control != nullptr,
                         name + ": exists with id " + std::to_string(kFirstControlId + index))) {
    return;
  }
  auto& c = run.checks;
  c.Expect(GetParent(control) == run.main, name + ": is a child of the main window");

  // Kind and styles.
  const std::wstring cls = probe::ClassOf(control);
  const LONG style = GetWindowLongW(control, GWL_STYLE);
  const LONG type = style & BS_TYPEMASK;
  switch (spec.kind) {
    case ControlKind::kButton:
      c.Expect(lstrcmpiW(cls.c_str(), L"Button") == 0 && type == BS_PUSHBUTTON &&
                   (style & BS_CENTER) == BS_CENTER && (style & BS_VCENTER) == BS_VCENTER &&
                   (style & BS_MULTILINE) && (style & WS_TABSTOP) && (style & WS_CLIPSIBLINGS),
               name + ": a centred multi-line push button", Utf8(cls) + " " + probe::Hex(style));
      break;
    case ControlKind::kCheckBox:
      c.Expect(lstrcmpiW(cls.c_str(), L"Button") == 0 && type == BS_AUTOCHECKBOX && (style & BS_MULTILINE) &&
                   (style & WS_TABSTOP) && (style & WS_CLIPSIBLINGS),
               name + ": a multi-line automatic check box", Utf8(cls) + " " + probe::Hex(style));
      break;
    case ControlKind::kLabel:
      c.Expect(cls == kLabelClass && !(style & WS_BORDER) && !(style & WS_TABSTOP),
               name + ": a borderless label of its own class", Utf8(cls) + " " + probe::Hex(style));
      break;
  }
  c.Expect(IsWindowVisible(control) && IsWindowEnabled(control), name + ": visible and enabled");

  // Place and size, in the main window's client coordinates.
  RECT r = probe::ClientRectInParent(control);
  RECT want{spec.left, spec.top, spec.left + spec.width, spec.top + spec.height};
  c.Expect(EqualRect(&r, &want), name + ": at " + RectText(want), RectText(r));

  // Caption: the table's, except where start-up writes its own (the skin
  // number into the label).
  std::wstring text = probe::TextOf(control);
  if (spec.kind == ControlKind::kLabel) {
    bool skin = text.size() > 2 && text.compare(0, 2, L"\x76AE\x80A4") == 0 &&  // 皮肤
                text.find_first_not_of(L"0123456789", 2) == std::wstring::npos;
    c.Expect(skin, name + ": shows 皮肤 and a skin number", Utf8(text));
  } else {
    c.Expect(text == ExpectedCaption(spec), name + ": caption \"" + Utf8(ExpectedCaption(spec)) + "\"",
             Utf8(text));
  }

  // Font: one of its own, as the table describes it (read inside the keypad).
  auto found = fonts.find(kFirstControlId + static_cast<int>(index));
  const bool readable = found != fonts.end() && found->second.readable;
  const LOGFONTW lf = readable ? found->second.font : LOGFONTW{};
  if (spec.font.stock) {
    c.Expect(readable && found->second.is_stock_gui_font, name + ": the system's GUI font");
  } else {
    char seen[160];
    std::snprintf(seen, sizeof seen, "height %ld weight %ld quality %d charset %d italic %d face '%s'",
                  lf.lfHeight, lf.lfWeight, lf.lfQuality, lf.lfCharSet, lf.lfItalic,
                  Utf8(lf.lfFaceName).c_str());
    c.Expect(readable && lf.lfHeight == spec.font.height && lf.lfWeight == spec.font.weight &&
                 lf.lfWidth == 0 && lf.lfEscapement == 0 && lf.lfOrientation == 0 && !lf.lfItalic &&
                 !lf.lfUnderline && !lf.lfStrikeOut && lf.lfCharSet == DEFAULT_CHARSET &&
                 lf.lfQuality == PROOF_QUALITY && lf.lfFaceName[0] == 0,
             name + ": font height " + std::to_string(spec.font.height) + " weight " +
                 std::to_string(spec.font.weight) + ", proof quality, no face",
             readable ? seen : "no font");
    c.Expect(readable && !found->second.is_stock_gui_font && handles.insert(found->second.handle).second,
             name + ": a font of its own");
  }
}

struct ChildCount {
  HWND parent;
  int count;
};

BOOL CALLBACK CountChild(HWND child, LPARAM lparam) {
  auto* state = reinterpret_cast<ChildCount*>(lparam);
  if (GetParent(child) == state->parent) ++state->count;
  return TRUE;
}

int CountChildren(HWND parent) {
  ChildCount state{parent, 0};
  EnumChildWindows(parent, CountChild, reinterpret_cast<LPARAM>(&state));
  return state.count;
}

void ScenarioWindow(Run& run) {
  auto& c = run.checks;
  const int cx = GetSystemMetrics(SM_CXSCREEN), cy = GetSystemMetrics(SM_CYSCREEN);
  c.Expect(cx == run.desktop_width && cy == run.desktop_height,
           "the screen is " + std::to_string(run.desktop_width) + " x " + std::to_string(run.desktop_height),
           std::to_string(cx) + " x " + std::to_string(cy));
  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  c.Expect(dpi == run.edition.dpi, "the display is at " + std::to_string(run.edition.dpi) + " DPI",
           std::to_string(dpi));
  if (!StartKeypad(run)) return;
  HWND main = run.main;

  c.Expect(probe::TextOf(main) == kCaption, "caption \"Mirevak3.2\"", Utf8(probe::TextOf(main)));

  HWND owner = GetWindow(main, GW_OWNER);
  c.Expect(owner && probe::ClassOf(owner) == kOwnerClass &&
               (GetWindowLongW(owner, GWL_EXSTYLE) & WS_EX_TOOLWINDOW) && !IsWindowVisible(owner),
           "owned by an invisible tool window, so no taskbar button");

  const LONG style = GetWindowLongW(main, GWL_STYLE);
  c.Expect((style & WS_CAPTION) == WS_CAPTION && (style & WS_SYSMENU) && (style & WS_CLIPCHILDREN) &&
               !(style & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX)) && (style & WS_VISIBLE),
           "a visible fixed-border window with caption and close box only", probe::Hex(style));

  // Windows itself keeps WS_EX_TOPMOST and WS_EX_WINDOWEDGE in the word; the
  // program's own bits must be WS_EX_NOACTIVATE alone.
  static probe_hook::Report report;
  const bool inside = probe::ReadInside(main, &report);
  c.Expect(inside, "the probe reads the window inside the keypad");
  const LONG ex = report.ex_style;
  c.Expect((ex & ~(WS_EX_TOPMOST | WS_EX_WINDOWEDGE)) == WS_EX_NOACTIVATE,
           "extended style is exactly WS_EX_NOACTIVATE", probe::Hex(ex));
  c.Expect((ex & WS_EX_TOPMOST) != 0, "topmost");
  // Icons picked for the display's scale from the icon's five images (16 and
  // 32 pixels at 96 DPI, 24 and 48 at 144).
  const int big = keypad::ScaleToDpi(32, run.edition.dpi), small = keypad::ScaleToDpi(16, run.edition.dpi);
  c.Expect(report.big_icon == big && report.small_icon == small,
           "window icons " + std::to_string(big) + " and " + std::to_string(small) + " pixels wide",
           std::to_string(report.big_icon) + " and " + std::to_string(report.small_icon));
  DWORD_PTR answer = 0;
  SendMessageTimeoutW(main, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(main),
                      MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN), SMTO_ABORTIFHUNG, 2000, &answer);
  c.Expect(answer == MA_NOACTIVATE, "a mouse press does not activate it (MA_NOACTIVATE)",
           std::to_string(answer));

  // Centred by its design size (signed division, truncating), then resized;
  // where that leaves part of it off the work area (the compact build's
  // title bar 6 pixels above an 800 x 600 screen), moved just onto it.
  const Edition& e = run.edition;
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoW(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &monitor);
  const RECT& work = monitor.rcWork;
  const int left = std::clamp((cx - e.design_width) / 2, static_cast<int>(work.left),
                              static_cast<int>(work.right) - e.width);
  const int top = std::clamp((cy - e.design_height) / 2, static_cast<int>(work.top),
                             static_cast<int>(work.bottom) - e.normal_height);
  RECT r = probe::WindowRect(main);
  RECT want{left, top, left + e.width, top + e.normal_height};
  c.Expect(EqualRect(&r, &want), "outer rectangle " + RectText(want), RectText(r));

  c.Note("the " + std::to_string(e.controls.size()) + " controls");
  Fonts fonts;
  for (int i = 0; i < report.count; ++i) fonts[report.controls[i].id] = report.controls[i];
  std::set<UINT_PTR> handles;
  for (size_t i = 0; i < e.controls.size(); ++i) CheckControl(run, i, fonts, handles);
  // And the target line along the bottom edge, below the keys' own height.
  HWND line = TargetLine(run);
  c.Expect(CountChildren(main) == static_cast<int>(e.controls.size()) + 1 && line != nullptr,
           "no other child windows but the target line", std::to_string(CountChildren(main)));
  if (line) {
    RECT client{};
    GetClientRect(main, &client);
    const RECT at = probe::ClientRectInParent(line);
    const RECT want_line{0, client.bottom - e.line_height, client.right, client.bottom};
    c.Expect(EqualRect(&at, &want_line), "the target line at " + RectText(want_line), RectText(at));
  }

  // The keypad watches its code buttons for right clicks from in front of
  // their own procedure. Whatever sits there runs on every message of a
  // click, so it must find its data without asking the window manager (under
  // Wine a round trip to the server): a code button carries no more window
  // properties than a fixed key.
  const int code = keypad::FindControl(e, Gbk("自定义1")), key = keypad::FindControl(e, Gbk("按钮9"));
  if (c.Expect(code >= 0 && key >= 0, "the edition has 自定义1 and the key 7")) {
    const int code_properties = window_properties::Count(run.Control(static_cast<size_t>(code)));
    const int key_properties = window_properties::Count(run.Control(static_cast<size_t>(key)));
    c.Expect(code_properties == key_properties, "a code button carries no window property of its own",
             std::to_string(code_properties) + " against " + std::to_string(key_properties));
  }
}

// ---- screenshot ---------------------------------------------------------------------

void ScenarioScreenshot(Run& run) {
  auto& c = run.checks;
  if (!StartTarget(run) || !StartKeypad(run) || !FocusTarget(run)) return;
  probe::Settle(run.main);
  Sleep(300);  // let the last paint reach the screen
  RECT r = probe::WindowRect(run.main);
  char request[160];
  std::snprintf(request, sizeof request, "screenshot %s-keypad%s %ld %ld %ld %ld", run.edition.id,
                DpiSuffix(run).c_str(), r.left, r.top, r.right - r.left, r.bottom - r.top);
  std::string reply = probe::AskHost(request);
  c.Expect(reply.rfind("ok", 0) == 0, "a screenshot of the keypad is saved", reply);
  c.Note(reply);
}

[[maybe_unused]] const bool kAdded = AddScenarios({
    {"window", ScenarioWindow, "caption, place, styles and every control"},
    {"window-800x600", ScenarioWindow, "the same on an 800 x 600 screen", Runs::kEachEdition,
     "--desktop 800x600"},
    {"window-en-us", ScenarioWindow, "the same under a Western code page (1252)", Runs::kEachEdition,
     "--locale en_US.UTF-8"},
    {"screenshot", ScenarioScreenshot, "a picture of the keypad for people to look at"},
    // 150 % display scale, on a screen big enough for the keypad's design size.
    {"window-144dpi", ScenarioWindow, "the same at 144 DPI: every size, place and font scaled",
     Runs::kEachEdition, "--dpi 144 --desktop 1280x1024"},
    {"screenshot-144dpi", ScenarioScreenshot, "a picture of the keypad at 144 DPI", Runs::kEachEdition,
     "--dpi 144 --desktop 1280x1024"},
});

}  // namespace
}  // namespace e2e
