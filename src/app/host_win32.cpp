/*
 * Implements Host by handing each service to its Win32 helper: the main window goes to the click
 * queue and the button editor, and the run directory goes to the skin engine file and the skin
 * attachment.
 */
#include "app/host_win32.h"

#include "app/help_link.h"
#include "app/link_opener_win32.h"
#include "app/startup_clock_win32.h"
#include "app/text_win32.h"
#include "keys/button_editor_win32.h"
#include "keys/wait_win32.h"
#include "media/click_queue_win32.h"
#include "media/resource_ids.h"
#include "media/resources_win32.h"
#include "media/skin_engine_win32.h"

namespace keypad {

void Win32Host::StartClick() {
  QueueClick(main_window_);
}

void Win32Host::ShowMessage(const std::string& text, const std::string& title, bool topmost) {
  // A message box takes the foreground; give it back to the terminal afterwards
  // so that the rest of a code still goes there.
  HWND previous = GetForegroundWindow();
  MessageBoxW(nullptr, Widen(text).c_str(), Widen(title).c_str(),
              MB_OK | MB_TASKMODAL | (topmost ? MB_TOPMOST : 0));
  // IsWindow rules out a window that closed while the modal box was up. The foreground is only
  // handed back when something else holds it.
  if (previous && IsWindow(previous) && GetForegroundWindow() != previous) SetForegroundWindow(previous);
}

void Win32Host::WaitWithMessages(int ms) {
  PumpMessagesFor(ms);
}

bool Win32Host::RunButtonEditor(EditorTexts& texts) {
  return RunButtonEditorWindow(main_window_, texts);
}

void Win32Host::OpenLink(const std::string& url) {
  // A fresh opener is made for each link; its class declares no fields to keep between calls.
  Win32LinkOpener opener;
  OpenLinkAsDesktopUser(opener, url);
}

void Win32Host::EnsureSkinEngine() {
  EnsureSkinEngineFile(run_directory_);
}

std::vector<std::uint8_t> Win32Host::SkinData(int number) {
  // Skin resources follow IDR_SKIN_BASE one after another, so skin 1 is IDR_SKIN_BASE + 1. The
  // number is not range-checked here.
  return ResourceBytes(IDR_SKIN_BASE + number);
}

void Win32Host::AttachSkin(const std::uint8_t* data, std::size_t length) {
  AttachSkinResource(run_directory_, data, length);
}

void Win32Host::StartupPhaseReached(StartupPhase phase) {
  // Forwards each phase to the start-up clock that the benchmark reads.
  MarkStartupPhase(phase);
}

}  // namespace keypad
