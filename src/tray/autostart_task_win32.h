// The start-with-Windows task on the system's side: Task Scheduler 2.0
// through its COM interface (ITaskService), and who and where the keypad is.
#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "tray/autostart_task.h"

namespace keypad {

// Each call connects anew and lets go at its end: the menu asks seldom, and
// a service restarted meanwhile is found again.
class Win32TaskScheduler : public TaskScheduler {
 public:
  bool RegisteredXml(const std::string& folder, const std::string& name, std::string* xml) override;
  TaskFailure Register(const std::string& folder, const std::string& name, const std::string& xml) override;
  TaskFailure Delete(const std::string& folder, const std::string& name) override;
};

// Answers the menu's requests on a thread of its own, with COM there, and
// posts each answer to the keypad's window (kAutostartAnswered, wParam: the
// packed answer). The thread starts at the first request and is left to end
// with the process: a scheduler that never answers must not hold the
// keypad's exit.
class Win32AutostartWorker : public AutostartWorker {
 public:
  explicit Win32AutostartWorker(std::string edition_id);
  ~Win32AutostartWorker() override;
  Win32AutostartWorker(const Win32AutostartWorker&) = delete;
  Win32AutostartWorker& operator=(const Win32AutostartWorker&) = delete;

  void SetWindow(HWND window);
  void Ask(AutostartRequest request) override;

  struct Shared;

 private:
  std::shared_ptr<Shared> shared_;
  bool started_ = false;
};

// This exe's full path, GBK.
std::string ThisExePath();

}  // namespace keypad
