// What the help button hands a link to (help_link.h: opened with no more
// rights than the desktop's user has).
#pragma once

#include <string>

namespace keypad {

class Shell {
 public:
  virtual ~Shell() = default;
  virtual void OpenLink(const std::string& url) = 0;
};

}  // namespace keypad
