// The Win32 side of the handlers' services.
#pragma once

#include <windows.h>

#include <string>

#include "app/host.h"

namespace keypad {

// Holds the two pieces of context its services pass on, both fixed at construction; no member
// reassigns them.
class Win32Host : public Host {
 public:
  Win32Host(HWND main_window, std::wstring run_directory)
      : main_window_(main_window), run_directory_(std::move(run_directory)) {}

  void StartClick() override;
  void ShowMessage(const std::string& text, const std::string& title, bool topmost) override;
  void WaitWithMessages(int ms) override;
  bool RunButtonEditor(EditorTexts& texts) override;
  void OpenLink(const std::string& url) override;
  void EnsureSkinEngine() override;
  std::vector<std::uint8_t> SkinData(int number) override;
  void AttachSkin(const std::uint8_t* data, std::size_t length) override;
  void StartupPhaseReached(StartupPhase phase) override;

 private:
  // Owner window for the click queue and the button editor; only stored, never destroyed here.
  HWND main_window_;
  // Folder where the skin engine file is written and from which the skin is attached.
  std::wstring run_directory_;
};

}  // namespace keypad
