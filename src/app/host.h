// The platform services handlers use besides the window: sound device, message
// boxes, the message-pumping wait, the button editor, the shell and the skin engine.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/startup_phases.h"

namespace keypad {

struct EditorTexts {
  std::string name;
  std::string code;
};

class Host {
 public:
  virtual ~Host() = default;
  // The device side of PlayClick: start one playing of the click, return at once.
  virtual void StartClick() = 0;
  // A task-modal message box with an OK button only and no icon.
  virtual void ShowMessage(const std::string& text, const std::string& title, bool topmost) = 0;
  // Returns after more than `ms` milliseconds, having dispatched every message meanwhile.
  virtual void WaitWithMessages(int ms) = 0;
  // Shows the modal button editor filled with `texts`; true and the boxes' texts on OK.
  virtual bool RunButtonEditor(EditorTexts& texts) = 0;
  virtual void OpenLink(const std::string& url) = 0;

  // Skins: writes the engine file beside the exe when missing.
  virtual void EnsureSkinEngine() = 0;
  // The embedded bytes of skin `number` (1..33).
  virtual std::vector<std::uint8_t> SkinData(int number) = 0;
  // Hands a skin (or nothing: null, 0) to the engine's SkinH_AttachRes.
  virtual void AttachSkin(const std::uint8_t* data, std::size_t length) = 0;

  // The start-up has got this far; only a benchmark looks.
  virtual void StartupPhaseReached(StartupPhase) {}
};

}  // namespace keypad
