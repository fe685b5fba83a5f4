// How the help link is opened. The program runs elevated, and the program a
// "tencent://" link starts is whatever is registered for that scheme, which
// any program running as the user can register for the user alone, without
// administrator rights. Started by us, that program would get our rights; so
// the desktop's shell is asked to open the link, and it runs with the
// desktop's user's rights, as if the user had opened it from there.
#pragma once

#include <atomic>
#include <string>

namespace keypad {

// At most one opening of the link at a time. The desktop's shell may be busy
// or hung; a trader who clicks the help button again meanwhile gets nothing
// more than the first click gave, rather than another thread stuck behind it.
class OneOpeningAtATime {
 public:
  // True if no opening is in flight; that one is then in flight until Done().
  bool TryBegin() { return !busy_.exchange(true); }
  void Done() { busy_.store(false); }

 private:
  std::atomic<bool> busy_{false};
};

class LinkOpener {
 public:
  virtual ~LinkOpener() = default;
  // Whether this process runs with raised rights; true when that cannot be
  // told.
  virtual bool RunningElevated() = 0;
  // Asks the desktop's shell to open `url` in its own process, with the
  // default verb and SW_SHOWNORMAL. Nothing happens when there is no shell
  // that does so; that is not looked at.
  virtual void OpenInDesktopShell(const std::string& url) = 0;
  // Opens `url` from this process (ShellExecute).
  virtual void OpenHere(const std::string& url) = 0;
};

// A link opened with no more rights than the desktop's user has: from this
// process only when it runs without raised rights itself, else by the
// desktop's shell or not at all.
void OpenLinkAsDesktopUser(LinkOpener& opener, const std::string& url);

}  // namespace keypad
