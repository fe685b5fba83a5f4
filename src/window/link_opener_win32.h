// Opening a link through the desktop's shell (the Win32 side of help_link.h).
#pragma once

#include <memory>
#include <utility>

#include "seam/shell.h"
#include "window/help_link.h"

namespace keypad {

class Win32LinkOpener : public LinkOpener {
 public:
  explicit Win32LinkOpener(std::shared_ptr<OneOpeningAtATime> in_flight) : in_flight_(std::move(in_flight)) {}
  bool RunningElevated() override;
  // On a worker thread; nothing while an earlier opening is still in flight.
  void OpenInDesktopShell(const std::string& url) override;
  void OpenHere(const std::string& url) override;

 private:
  std::shared_ptr<OneOpeningAtATime> in_flight_;
};

// The help link, opened as the desktop's user (OpenLinkAsDesktopUser).
class Win32Shell : public Shell {
 public:
  void OpenLink(const std::string& url) override;

 private:
  // Shared with each worker, which may still be waiting for a hung shell
  // when this is gone.
  std::shared_ptr<OneOpeningAtATime> in_flight_ = std::make_shared<OneOpeningAtATime>();
};

}  // namespace keypad
