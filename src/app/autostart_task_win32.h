// The start-with-Windows task on the system's side: Task Scheduler 2.0
// through its COM interface (ITaskService), and who and where the keypad is.
#pragma once

#include <string>

#include "app/autostart_task.h"

namespace keypad {

// Each call connects anew and lets go at its end: the menu asks seldom, and
// a service restarted meanwhile is found again.
class Win32TaskScheduler : public TaskScheduler {
 public:
  bool RegisteredXml(const std::string& folder, const std::string& name, std::string* xml) override;
  TaskFailure Register(const std::string& folder, const std::string& name, const std::string& xml) override;
  TaskFailure Delete(const std::string& folder, const std::string& name) override;
};

// The user this process runs as (elevated, still the signed-in user).
TaskUser CurrentTaskUser();
// This exe's full path, GBK.
std::string ThisExePath();

}  // namespace keypad
