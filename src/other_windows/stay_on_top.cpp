#include "other_windows/stay_on_top.h"

#include <cctype>

namespace keypad {

namespace {

// Classes of windows that come and go above other programs, or belong to the
// shell, whatever their styles say: some of them carry no tool-window bit and
// are owned by nobody.
constexpr const char* kPassingClasses[] = {
    // menus (the system menu too), a combo box's drop-down list, the shell's
    // auto-complete list, tooltips, and the shadow under a menu or tooltip
    "#32768",
    "ComboLBox",
    "Auto-Suggest Dropdown",
    "tooltips_class32",
    "tooltips_class",
    "SysShadow",
    // what a drag carries
    "SysDragImage",
    // the input method's own windows: status, composition, candidates
    "IME",
    "MSCTFIME UI",
    "MSCTFIME Composition",
    "Microsoft.IME.UIManager.CandidateWindow.Host",
    // the taskbar, the tray's overflow, toasts, the start menu, the action
    // centre and Alt+Tab
    "Shell_TrayWnd",
    "Shell_SecondaryTrayWnd",
    "NotifyIconOverflowWindow",
    "Windows.UI.Core.CoreWindow",
    "Xaml_WindowedPopupClass",
    "XamlExplorerHostIslandWindow",
    "TaskSwitcherWnd",
    "MultitaskingViewFrame",
    "ForegroundStaging",
};

bool SameClassName(const std::string& a, const char* b) {
  size_t i = 0;
  for (; i < a.size() && b[i]; ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return i == a.size() && !b[i];
}

bool IsPassingClass(const std::string& class_name) {
  for (const char* passing : kPassingClasses) {
    if (SameClassName(class_name, passing)) return true;
  }
  return false;
}

// An alert or a dialog of its own: a message box, an order confirmation, a
// connection warning, a program's modal dialog even where nothing owns it.
// Such a window has a title bar and no minimize box, and is a dialog by its
// class, its frame or its pop-up style. A program whose main window is
// itself a dialog gives it a minimize box or a taskbar button of its own
// asking (WS_EX_APPWINDOW); a message box has neither.
bool IsAlertOrDialog(const WindowAbove& window) {
  using namespace window_style;
  if ((window.style & kCaption) != kCaption || (window.style & kMinimizeBox) ||
      (window.ex_style & window_ex_style::kAppWindow)) {
    return false;
  }
  return SameClassName(window.class_name, "#32770") || (window.ex_style & window_ex_style::kDialogFrame) ||
         (window.style & kPopup);
}

}  // namespace

bool ShouldRiseAbove(const WindowAbove& window) {
  using namespace window_ex_style;
  if (IsPassingClass(window.class_name)) return false;
  const bool click_through = (window.ex_style & (kLayered | kTransparent)) == (kLayered | kTransparent);
  if ((window.ex_style & (kToolWindow | kNoActivate)) || click_through || window.owner_on_screen)
    return false;
  if (IsAlertOrDialog(window)) return false;
  // A main window has a title bar, or (full screen, borderless) is the one
  // the user works in; a bare pop-up that is neither is some program's
  // passing window: a candidate list, a balloon, a splash.
  const bool has_caption = (window.style & window_style::kCaption) == window_style::kCaption;
  return has_caption || window.foreground;
}

void TopmostGuard::ForgetRaisesBefore(std::uint32_t now) {
  // Differences of the tick count are taken modulo 2^32, across its wrap.
  int kept = 0;
  for (int i = 0; i < count_; ++i) {
    if (now - raises_[i] < kBurstMs) raises_[kept++] = raises_[i];
  }
  count_ = kept;
}

bool TopmostGuard::MayRaise(std::uint32_t now) {
  if (standing_down_) {
    const bool still_fighting = now - last_request_ < kStandDownMs;
    last_request_ = now;
    if (still_fighting) return false;
    standing_down_ = false;
    count_ = 0;
  }
  ForgetRaisesBefore(now);
  if (count_ == kBurst) {
    standing_down_ = true;
    last_request_ = now;
    return false;
  }
  return true;
}

void TopmostGuard::Raised(std::uint32_t now) {
  ForgetRaisesBefore(now);
  if (count_ < kBurst) raises_[count_++] = now;
}

namespace {

// Where a look at the z-order puts the keypad: below the window at the
// index returned, at the top (-1), or nowhere (-2: nothing buries it).
constexpr int kToTop = -1;
constexpr int kStay = -2;

int PlaceAfterLook(const std::vector<WindowOverKeypad>& above) {
  for (size_t i = 0; i < above.size(); ++i) {
    const WindowOverKeypad& w = above[i];
    if (w.overlaps && !w.ours && ShouldRiseAbove(w.window)) return static_cast<int>(i) - 1;
  }
  return kStay;
}

// How many looks a raise may take while windows close under it.
constexpr int kLooks = 3;

}  // namespace

bool RiseAboveBuryingWindow(ZOrder& z_order, TopmostGuard& guard, std::uint32_t now) {
  bool asked = false;
  for (int look = 0; look < kLooks; ++look) {
    const std::vector<WindowOverKeypad> above = z_order.WindowsAbove();
    const int place = PlaceAfterLook(above);
    if (place == kStay) return false;
    // One request per raise, however many looks it takes.
    if (!asked && !guard.MayRaise(now)) return false;
    asked = true;
    const bool moved = place == kToTop ? z_order.MoveToTop() : z_order.MoveJustBelow(above[place].id);
    if (moved) {
      guard.Raised(now);
      return true;
    }
  }
  return false;
}

}  // namespace keypad
