// The skin engine's library beside the exe and its one entry point.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "seam/skin_engine.h"

namespace keypad {

// Anything named SkinH_EL.dll in the run directory (a file of any content, a
// folder) counts as present and is left alone; otherwise the embedded library
// is written there, hidden.
void EnsureSkinEngineFile(const std::wstring& run_directory);

// SkinH_AttachRes(data, length, "", 0, 0, 0), bound by name at the first call.
void AttachSkinResource(const std::wstring& run_directory, const std::uint8_t* data, std::size_t length);

// The engine beside the exe in `run_directory`, the skins embedded as RCDATA.
class Win32SkinEngine : public SkinEngine {
 public:
  explicit Win32SkinEngine(std::wstring run_directory) : run_directory_(std::move(run_directory)) {}
  void EnsureSkinEngine() override { EnsureSkinEngineFile(run_directory_); }
  std::vector<std::uint8_t> SkinData(int number) override;
  void AttachSkin(const std::uint8_t* data, std::size_t length) override {
    AttachSkinResource(run_directory_, data, length);
  }

 private:
  std::wstring run_directory_;
};

}  // namespace keypad
