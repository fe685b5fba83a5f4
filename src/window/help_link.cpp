#include "window/help_link.h"

namespace keypad {

void OpenLinkAsDesktopUser(LinkOpener& opener, const std::string& url) {
  if (opener.RunningElevated()) {
    // Even when the shell does not take it: a link that no program opens
    // does nothing visible, which is what the user sees anyway when no
    // messenger is installed.
    opener.OpenInDesktopShell(url);
  } else {
    opener.OpenHere(url);
  }
}

}  // namespace keypad
