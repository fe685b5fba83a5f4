#include "app/stay_on_top.h"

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

}  // namespace

bool ShouldRiseAbove(const WindowAbove& window) {
  if (IsPassingClass(window.class_name)) return false;
  if (window.tool_window || window.owned_by_visible || window.no_activate || window.click_through)
    return false;
  // A main window has a title bar, or (full screen, borderless) is the one
  // the user works in; a bare pop-up that is neither is some program's
  // passing window: a candidate list, a balloon, a splash.
  return window.has_caption || window.foreground;
}

bool TopmostGuard::Allow(std::uint32_t now) {
  if (standing_down_) {
    // Differences of the tick count are taken modulo 2^32, across its wrap.
    const bool still_fighting = now - last_request_ < kStandDownMs;
    last_request_ = now;
    if (still_fighting) return false;
    standing_down_ = false;
    count_ = 0;
  }
  int kept = 0;
  for (int i = 0; i < count_; ++i) {
    if (now - raises_[i] < kBurstMs) raises_[kept++] = raises_[i];
  }
  count_ = kept;
  if (count_ == kBurst) {
    standing_down_ = true;
    last_request_ = now;
    return false;
  }
  raises_[count_++] = now;
  return true;
}

}  // namespace keypad
