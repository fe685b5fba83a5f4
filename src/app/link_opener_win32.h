// Opening a link through the desktop's shell (the Win32 side of help_link.h).
#pragma once

#include "app/help_link.h"
#include "app/shell.h"

namespace keypad {

class Win32LinkOpener : public LinkOpener {
 public:
  bool RunningElevated() override;
  void OpenInDesktopShell(const std::string& url) override;
  void OpenHere(const std::string& url) override;
};

// The help link, opened as the desktop's user (OpenLinkAsDesktopUser).
class Win32Shell : public Shell {
 public:
  void OpenLink(const std::string& url) override;
};

}  // namespace keypad
